#pragma once

#include "core/model/glyph.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TCanvas;

// Record types of the annotation folds inside fold 140; 150 stands for the base class and is
// read but never written.
constexpr int32_t AnnotationObjectRecordType = 150;
constexpr int32_t AnnotationLegendRecordType = 151;
constexpr int32_t AnnotationTextRecordType = 152;
constexpr int32_t AnnotationHighlightRecordType = 153;
constexpr int32_t AnnotationPlotRecordType = 154;
constexpr int32_t AnnotationMemoRecordType = 155;
constexpr int32_t AnnotationArrowRecordType = 156;

// Identifier of a text item ("QYV!") that is shown to the user once the stream has been read.
constexpr int32_t AnnotationUserMessageItemId = 0x21565951;

// A drawable object placed on a plot in front of or behind the plot rectangle. Its box is kept
// in percent of the control (left and right of the client width, top and bottom of the height
// below the caption strip) so that it follows resizing; the pixel box is computed from it before
// painting. It can be selected, moved and sized by eight handles, and some kinds are edited in
// place.
class TAnnotationObject : public TGlyph
{
public:
    // The box from LeftPercent to LeftPercent + WidthPercent and TopPercent to
    // TopPercent + HeightPercent.
    TAnnotationObject(int32_t LeftPercent, int32_t TopPercent, int32_t WidthPercent, int32_t HeightPercent);
    ~TAnnotationObject() override;
    TAnnotationObject(const TAnnotationObject &) = delete;
    TAnnotationObject &operator=(const TAnnotationObject &) = delete;

    QString ClassName() const override { return QStringLiteral("TAnnotationObject"); }

    // Moves or sizes the percent box by the drag from StartPos to EndPos, the handle under
    // StartPos deciding which edges follow; the box ends normalised.
    virtual void ApplyDrag(TPoint StartPos, TPoint EndPos, int32_t ControlWidth, int32_t ControlHeight);
    // The handle or inside hit at P.
    virtual THitPosition GetHitZone(TPoint P);
    // The selection frame while selected.
    virtual void PaintAnnotation(TCanvas &Canvas);
    virtual void BoundsChanged() {}
    // Opens the in-place editor of the kinds that have one, as a child of Parent.
    virtual void DoStartEdit(QWidget *Parent);
    // Takes the edited text and closes an open editor.
    virtual void EndEdit() {}
    // The preview of a drag from StartDragPos to EndDragPos, drawn in XOR so that drawing the
    // same frame again erases it.
    virtual void AnimateChange(TCanvas &Canvas, TPoint StartDragPos, TPoint EndDragPos);
    // The last preview drawn again in XOR: a fresh picture shows it, the shown one goes.
    void DrawLastAnimation(TCanvas &Canvas) const;
    // Takes the last preview off Canvas and forgets it: the drag is over.
    void EndAnimation(TCanvas &Canvas);

    // Nothing happens when the box is unchanged; otherwise BoundsChanged follows.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    // The pixel box from the percent box on a control of that client size whose caption strip
    // is CaptionHeight high; each value rounded to the nearest pixel.
    void UpdatePixelBounds(int32_t ClientWidth, int32_t ClientHeight, int32_t CaptionHeight);
    // The same inside Target, a rectangle of another canvas whose strip at the top is
    // CaptionHeight high: the percent box measured from Target's left and from below the strip.
    void UpdatePixelBounds(const TRect &Target, int32_t CaptionHeight);

    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override;
    void PaintOnCanvas(TCanvas &Canvas) override { PaintAnnotation(Canvas); }
    void StartEdit(QWidget *Sender) { DoStartEdit(Sender); }

    // The kind's own fold; the base class is never stored.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    int32_t RecordType() const override { return AnnotationObjectRecordType; }

    // Texts of "QYV!" items met while reading, kept until the reader of the stream shows them.
    const QStringList &GetUserMessagesRead() const { return FUserMessagesRead; }
    // Hands each collected text to the user-interface services and forgets them.
    void ShowUserMessagesRead();

    double GetLeftPercent() const { return FLeftPercent; }
    void SetLeftPercent(double Value) { FLeftPercent = Value; }
    double GetTopPercent() const { return FTopPercent; }
    void SetTopPercent(double Value) { FTopPercent = Value; }
    double GetRightPercent() const { return FRightPercent; }
    void SetRightPercent(double Value) { FRightPercent = Value; }
    double GetBottomPercent() const { return FBottomPercent; }
    void SetBottomPercent(double Value) { FBottomPercent = Value; }
    bool GetSelected() const { return FSelected; }
    // Only on a change; closes an open editor.
    void SetSelected(bool Value);
    // (FLeft, FTop, FLeft + FWidth, FTop + FHeight).
    TRect GetClientRect() const { return {fLeft, fTop, fLeft + fWidth, fTop + fHeight}; }
    const TRect &GetLastAnimateRect() const { return FLastAnimateRect; }

protected:
    // Items 141 to 145 and then the kind's own items, inside the fold of the record type when
    // OwnFold is set: a kind writes its fold only when the object is exactly of that kind, so
    // that a descendant can wrap the items in a fold of its own.
    void SaveAnnotationItems(TVeltWriter &VeltWriter, bool OwnFold);
    virtual void SaveOwnItems(TVeltWriter &) {}
    // A dashed frame along Rect with the eight handle squares, in Color.
    static void DrawSelectionFrame(TCanvas &Canvas, const TRect &Rect, TColor Color);
    // One preview shape kept in FLastAnimateRect, drawn with the canvas' pen mode.
    virtual void DrawAnimationShape(TCanvas &Canvas, const TRect &Shape) const;
    // The percent box normalised: left not right of right, top not below bottom.
    void NormalizePercentBox();

    double FLeftPercent = 0;
    double FTopPercent = 0;
    double FRightPercent = 0;
    double FBottomPercent = 0;
    bool FSelected = false;
    TRect FLastAnimateRect;

private:
    QStringList FUserMessagesRead;
};
