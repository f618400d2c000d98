#pragma once

#include "plot/annotations/annotation_object.h"

#include <memory>
#include <vector>

class IAnnotationPlotHost;
class TAnnotationPlot;

// The annotations of one plot in z-order: index 0 lies at the back, the last entry in front.
// Annotations are painted from the first to the last and hit from the last to the first. The
// list owns its annotations; those that draw something of the plot get the list's plot.
class TAnnotationObjectsList
{
public:
    explicit TAnnotationObjectsList(IAnnotationPlotHost *Plot) : FPlot(Plot) {}

    // Appends on top; answers the annotation.
    TAnnotationObject *AddAnnotationObject(std::unique_ptr<TAnnotationObject> AnnotationObject);
    // Takes the annotation out of the list without freeing it; nullptr when it is not there.
    std::unique_ptr<TAnnotationObject> RemoveAnnotationObject(TAnnotationObject *AnnotationObject);
    // To the end of the list (in front of everything) and to index 0 (behind everything).
    void BringToFront(TAnnotationObject *AnnotationObject);
    void SendToBack(TAnnotationObject *AnnotationObject);

    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    TAnnotationObject *Get(int32_t Index) const;
    // Replaces (and frees) the entry at Index.
    void Put(int32_t Index, std::unique_ptr<TAnnotationObject> AnnotationObject);
    int32_t IndexOf(const TAnnotationObject *AnnotationObject) const;

    // A new annotation of the kind of fold RecordType (150 to 156), with the default bounds of
    // an annotation being read, put on top; nullptr for any other record type.
    TAnnotationObject *AddAnnotationForRecordType(int32_t RecordType);

    // The first entry that is the plot's own annotation; nullptr when there is none.
    TAnnotationPlot *PlotAnnotation() const;
    // Sets every pixel box from its percent box and paints, from the first entry to the last,
    // either those up to and including the plot annotation (behind the plot) or those after it
    // (in front). Without a plot annotation everything counts as in front.
    void PaintAnnotations(TCanvas &Canvas, bool InFront, int32_t ClientWidth, int32_t ClientHeight,
                          int32_t CaptionHeight);
    // The same inside Target of another canvas (pictures, printouts), its strip at the top
    // CaptionHeight high.
    void PaintAnnotations(TCanvas &Canvas, bool InFront, const TRect &Target, int32_t CaptionHeight);
    // Nothing is painted behind the plot: the only annotation there is the plot's own, unselected.
    bool PaintsNothingBehindThePlot() const;
    // The front-most annotation hit at APoint; nullptr (HitPosition untouched) when none.
    TAnnotationObject *HitTest(TPoint APoint, THitPosition &HitPosition) const;
    // Shows the texts that annotations collected while reading a stream.
    void ShowUserMessagesRead();

private:
    void Adopt(TAnnotationObject &AnnotationObject) const;
    std::unique_ptr<TAnnotationObject> Take(TAnnotationObject *AnnotationObject);

    std::vector<std::unique_ptr<TAnnotationObject>> FList;
    IAnnotationPlotHost *FPlot = nullptr;
};

// A new annotation of the kind stored in fold RecordType (150 to 156) with the bounds given;
// nullptr for any other record type.
std::unique_ptr<TAnnotationObject> CreateAnnotationObject(int32_t RecordType, int32_t LeftPercent, int32_t TopPercent,
                                                          int32_t WidthPercent, int32_t HeightPercent);
