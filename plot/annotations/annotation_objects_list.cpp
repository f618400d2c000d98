/*
 * Keeps a plot's annotations in one vector whose order decides both painting and hit testing. New
 * entries come either ready-made or from a record type through the factory, and Adopt hands the
 * list's plot to those that need it before they are stored. Reordering and removal share Take,
 * which moves ownership out of the vector. Painting runs in two passes, split at the index of the
 * plot's own annotation. No null is ever stored, so the loops dereference entries unchecked.
 */
#include "plot/annotations/annotation_objects_list.h"

#include "plot/annotations/annotation_arrow.h"
#include "plot/annotations/annotation_highlight.h"
#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_memo.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/annotations/annotation_text.h"

#include <algorithm>

namespace {

template <typename T>
std::unique_ptr<TAnnotationObject> Make(int32_t l, int32_t t, int32_t w, int32_t h)
{
    return std::make_unique<T>(l, t, w, h);
}

} // namespace

std::unique_ptr<TAnnotationObject> CreateAnnotationObject(int32_t RecordType, int32_t LeftPercent, int32_t TopPercent,
                                                          int32_t WidthPercent, int32_t HeightPercent)
{
    using TMaker = std::unique_ptr<TAnnotationObject> (*)(int32_t, int32_t, int32_t, int32_t);
    // The position in this table is the record type's distance from the first one, so the order
    // must follow the record type constants. With types 150 to 156, 152 gives index 2 and makes a
    // TAnnotationText.
    static constexpr TMaker makers[] = {Make<TAnnotationObject>,    Make<TAnnotationLegend>, Make<TAnnotationText>,
                                        Make<TAnnotationHighlight>, Make<TAnnotationPlot>,   Make<TAnnotationMemo>,
                                        Make<TAnnotationArrow>};
    // Guards the table index below; a record type outside the range must not reach it.
    if (RecordType < AnnotationObjectRecordType || RecordType > AnnotationArrowRecordType)
        return nullptr;
    return makers[RecordType - AnnotationObjectRecordType](LeftPercent, TopPercent, WidthPercent, HeightPercent);
}

void TAnnotationObjectsList::Adopt(TAnnotationObject &AnnotationObject) const
{
    // Annotations of other classes fail the cast and are left as they are.
    if (auto *withPlot = dynamic_cast<TAnnotationObjectWithPlot *>(&AnnotationObject))
        withPlot->SetPlot(FPlot);
}

TAnnotationObject *TAnnotationObjectsList::AddAnnotationObject(std::unique_ptr<TAnnotationObject> AnnotationObject)
{
    if (!AnnotationObject)
        return nullptr;
    Adopt(*AnnotationObject);
    FList.push_back(std::move(AnnotationObject));
    return FList.back().get();
}

int32_t TAnnotationObjectsList::IndexOf(const TAnnotationObject *AnnotationObject) const
{
    const auto it =
        std::find_if(FList.begin(), FList.end(), [&](const auto &a) { return a.get() == AnnotationObject; });
    return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

std::unique_ptr<TAnnotationObject> TAnnotationObjectsList::Take(TAnnotationObject *AnnotationObject)
{
    const int32_t index = IndexOf(AnnotationObject);
    if (index < 0)
        return nullptr;
    // Ownership leaves the slot first, because erase destroys whatever the slot still holds.
    std::unique_ptr<TAnnotationObject> taken = std::move(FList[static_cast<size_t>(index)]);
    FList.erase(FList.begin() + index);
    return taken;
}

std::unique_ptr<TAnnotationObject> TAnnotationObjectsList::RemoveAnnotationObject(TAnnotationObject *AnnotationObject)
{
    return Take(AnnotationObject);
}

void TAnnotationObjectsList::BringToFront(TAnnotationObject *AnnotationObject)
{
    // An annotation that is not in the list yields null here, so nothing is appended and the order
    // stays as it was.
    if (std::unique_ptr<TAnnotationObject> taken = Take(AnnotationObject))
        FList.push_back(std::move(taken));
}

void TAnnotationObjectsList::SendToBack(TAnnotationObject *AnnotationObject)
{
    if (std::unique_ptr<TAnnotationObject> taken = Take(AnnotationObject))
        FList.insert(FList.begin(), std::move(taken));
}

TAnnotationObject *TAnnotationObjectsList::Get(int32_t Index) const
{
    return Index >= 0 && Index < Count() ? FList[static_cast<size_t>(Index)].get() : nullptr;
}

void TAnnotationObjectsList::Put(int32_t Index, std::unique_ptr<TAnnotationObject> AnnotationObject)
{
    // A bad index or a null leaves the list unchanged; an annotation passed with a bad index is
    // freed when the parameter goes out of scope.
    if (Index < 0 || Index >= Count() || !AnnotationObject)
        return;
    Adopt(*AnnotationObject);
    FList[static_cast<size_t>(Index)] = std::move(AnnotationObject);
}

TAnnotationObject *TAnnotationObjectsList::AddAnnotationForRecordType(int32_t RecordType)
{
    // An unknown record type makes the factory return null, which AddAnnotationObject passes on
    // without adding an entry.
    return AddAnnotationObject(CreateAnnotationObject(RecordType, 0, 0, 10, 10));
}

TAnnotationPlot *TAnnotationObjectsList::PlotAnnotation() const
{
    for (const auto &a : FList)
        if (auto *plot = dynamic_cast<TAnnotationPlot *>(a.get()))
            return plot;
    return nullptr;
}

void TAnnotationObjectsList::PaintAnnotations(TCanvas &Canvas, bool InFront, int32_t ClientWidth, int32_t ClientHeight,
                                              int32_t CaptionHeight)
{
    PaintAnnotations(Canvas, InFront, TRect{0, 0, ClientWidth, ClientHeight}, CaptionHeight);
}

void TAnnotationObjectsList::PaintAnnotations(TCanvas &Canvas, bool InFront, const TRect &Target, int32_t CaptionHeight)
{
    // Without a plot annotation this is IndexOf(nullptr), which is -1, so every index counts as in
    // front.
    const int32_t plotIndex = IndexOf(PlotAnnotation());
    for (int32_t i = 0; i < Count(); ++i) {
        // With five entries and the plot annotation at index 2, the pass behind paints 0, 1 and 2
        // and the pass in front paints 3 and 4.
        if ((i > plotIndex) != InFront)
            continue;
        TAnnotationObject &a = *FList[static_cast<size_t>(i)];
        a.UpdatePixelBounds(Target, CaptionHeight);
        a.PaintOnCanvas(Canvas);
    }
}

bool TAnnotationObjectsList::PaintsNothingBehindThePlot() const
{
    const TAnnotationPlot *plot = PlotAnnotation();
    // Index 0 means the pass behind the plot reaches no entry but the plot annotation itself.
    // Without a plot annotation the answer is false.
    return plot && IndexOf(plot) == 0 && !plot->GetSelected();
}

TAnnotationObject *TAnnotationObjectsList::HitTest(TPoint APoint, THitPosition &HitPosition) const
{
    // Runs backwards so that, where boxes overlap, the annotation painted last is the one hit.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        if ((*it)->HitTest(APoint, HitPosition))
            return it->get();
    return nullptr;
}

void TAnnotationObjectsList::ShowUserMessagesRead()
{
    for (const auto &a : FList)
        a->ShowUserMessagesRead();
}
