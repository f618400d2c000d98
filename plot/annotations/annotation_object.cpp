/*
 * Keeps an annotation's box in percent, derives its pixel box, and handles selection, dragging,
 * previews and storage for the derived kinds. UpdatePixelBounds must run before painting or hit
 * tests, which use the pixel box. During a drag, AnimateChange draws XOR previews and leaves both
 * boxes alone; ApplyDrag then changes the percent box, and the next UpdatePixelBounds brings the
 * pixels into line. Hit zones link these steps: GetHitZone names the part under the start of the
 * drag, and MovedEdges turns it into the edges that follow.
 */
#include "plot/annotations/annotation_object.h"

#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/canvas.h"

#include <array>
#include <utility>

namespace {

struct THandle
{
    THitPosition Zone;
    TPoint At;
};

// The eight handle points of a box in the order hit tests try them.
std::array<THandle, 8> Handles(const TRect &Box)
{
    const int32_t midX = Box.Left + Box.Width() / 2;
    const int32_t midY = Box.Top + Box.Height() / 2;
    // The order matters when a box is so small that the hit squares overlap, as the first match
    // wins. In a box 6 px wide, a press exactly on the top right corner also lies in the square of
    // hpN and sizes the top edge.
    return {{{hpN, {midX, Box.Top}},
             {hpNE, {Box.Right, Box.Top}},
             {hpW, {Box.Left, midY}},
             {hpSW, {Box.Left, Box.Bottom}},
             {hpE, {Box.Right, midY}},
             {hpSE, {Box.Right, Box.Bottom}},
             {hpS, {midX, Box.Bottom}},
             {hpNW, {Box.Left, Box.Top}}}};
}

// Which edges of a box follow a drag started on a zone.
struct TMovedEdges
{
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
};

bool MovedEdges(THitPosition Zone, TMovedEdges &Edges)
{
    switch (Zone) {
    case hpClient:
        // Moving the four edges together keeps the size.
        Edges = {true, true, true, true};
        return true;
    case hpN:
        Edges = {false, true, false, false};
        return true;
    case hpNW:
        Edges = {true, true, false, false};
        return true;
    case hpW:
        Edges = {true, false, false, false};
        return true;
    case hpSW:
        Edges = {true, false, false, true};
        return true;
    case hpS:
        Edges = {false, false, false, true};
        return true;
    case hpSE:
        Edges = {false, false, true, true};
        return true;
    case hpE:
        Edges = {false, false, true, false};
        return true;
    case hpNE:
        Edges = {false, true, true, false};
        return true;
    // Zones without edges to move, such as hpNoHit and hpAll, leave Edges untouched and make the
    // callers give up.
    default:
        return false;
    }
}

} // namespace

TAnnotationObject::TAnnotationObject(int32_t LeftPercent, int32_t TopPercent, int32_t WidthPercent,
                                     int32_t HeightPercent)
    : FLeftPercent(LeftPercent), FTopPercent(TopPercent),
      FRightPercent(static_cast<double>(LeftPercent) + WidthPercent),
      FBottomPercent(static_cast<double>(TopPercent) + HeightPercent)
{
}

// EndEdit is virtual: the kinds with an editor close it in their own destructors, where their
// override is still in force.
TAnnotationObject::~TAnnotationObject() = default;

// The early return keeps an open editor alive when the value is set again unchanged. A real change
// in either direction closes it and forgets the last preview without erasing it from a canvas, so
// EndAnimation must come first if one is still showing.
void TAnnotationObject::SetSelected(bool Value)
{
    if (Value == FSelected)
        return;
    FSelected = Value;
    FLastAnimateRect = TRect{};
    EndEdit();
}

void TAnnotationObject::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    if (ALeft == fLeft && ATop == fTop && AWidth == fWidth && AHeight == fHeight)
        return;
    fLeft = ALeft;
    fTop = ATop;
    fWidth = AWidth;
    fHeight = AHeight;
    BoundsChanged();
}

void TAnnotationObject::UpdatePixelBounds(int32_t ClientWidth, int32_t ClientHeight, int32_t CaptionHeight)
{
    UpdatePixelBounds(TRect{0, 0, ClientWidth, ClientHeight}, CaptionHeight);
}

// On a target 800 by 620 at (0, 0) with a strip of 20, a percent box of 10, 25, 60, 75 becomes
// left 80, top 20 + 150 = 170, width 400 and height 300. The size comes from the percent
// differences, not from the rounded edges.
void TAnnotationObject::UpdatePixelBounds(const TRect &Target, int32_t CaptionHeight)
{
    const double w = Target.Width();
    const double h = static_cast<double>(Target.Height()) - CaptionHeight;
    SetBounds(Target.Left + SafeRound(w * FLeftPercent / 100),
              Target.Top + CaptionHeight + SafeRound(h * FTopPercent / 100),
              SafeRound(w * (FRightPercent - FLeftPercent) / 100), SafeRound(h * (FBottomPercent - FTopPercent) / 100));
}

// Handles come before the inside, and their squares reach 4 px beyond the box, so a point just
// outside it can still hit.
THitPosition TAnnotationObject::GetHitZone(TPoint P)
{
    for (const THandle &handle : Handles(GetClientRect())) {
        const TRect square{handle.At.X - 4, handle.At.Y - 4, handle.At.X + 4, handle.At.Y + 4};
        if (square.Contains(P))
            return handle.Zone;
    }
    return GetClientRect().Contains(P) ? hpClient : hpNoHit;
}

TObject *TAnnotationObject::HitTest(TPoint APoint, THitPosition &HitPosition)
{
    const THitPosition zone = GetHitZone(APoint);
    // On a miss HitPosition keeps the caller's value.
    if (zone == hpNoHit)
        return nullptr;
    HitPosition = zone;
    return this;
}

// The pen mode is left to the caller, so the same code serves normal painting and XOR previews.
// The brush style is put back, while the pen keeps its new colour, width and solid style.
void TAnnotationObject::DrawSelectionFrame(TCanvas &Canvas, const TRect &Rect, TColor Color)
{
    const TBrushStyle oldBrush = Canvas.Brush().Style;
    Canvas.Brush().Style = bsClear;
    Canvas.Pen().Color = Color;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psDash;
    Canvas.Rectangle(Rect);
    Canvas.Pen().Style = psSolid;
    for (const THandle &handle : Handles(Rect))
        Canvas.Rectangle(handle.At.X - 2, handle.At.Y - 2, handle.At.X + 2, handle.At.Y + 2);
    Canvas.Brush().Style = oldBrush;
}

void TAnnotationObject::PaintAnnotation(TCanvas &Canvas)
{
    if (FSelected)
        DrawSelectionFrame(Canvas, GetClientRect(), clBlack);
}

void TAnnotationObject::DoStartEdit(QWidget *) {}

void TAnnotationObject::AnimateChange(TCanvas &Canvas, TPoint StartDragPos, TPoint EndDragPos)
{
    if (!FSelected)
        return;
    TMovedEdges edges;
    if (!MovedEdges(GetHitZone(StartDragPos), edges))
        return;
    // The offset is the whole drag, applied to the unmoved pixel box, so repeated calls do not add
    // up.
    const int32_t dx = EndDragPos.X - StartDragPos.X;
    const int32_t dy = EndDragPos.Y - StartDragPos.Y;
    TRect frame = GetClientRect();
    if (edges.Left)
        frame.Left += dx;
    if (edges.Right)
        frame.Right += dx;
    if (edges.Top)
        frame.Top += dy;
    if (edges.Bottom)
        frame.Bottom += dy;
    Canvas.Pen().Mode = pmXor;
    // XOR erases the previous frame before the new one is drawn; an empty rectangle means there is
    // none. The frame is not normalised, so an edge dragged past its opposite simply crosses it.
    if (FLastAnimateRect != TRect{})
        DrawAnimationShape(Canvas, FLastAnimateRect);
    DrawAnimationShape(Canvas, frame);
    FLastAnimateRect = frame;
    Canvas.Pen().Mode = pmCopy;
}

void TAnnotationObject::ApplyDrag(TPoint StartPos, TPoint EndPos, int32_t ControlWidth, int32_t ControlHeight)
{
    // A control without size has no percent to move by.
    if (ControlWidth <= 0 || ControlHeight <= 0)
        return;
    TMovedEdges edges;
    if (!MovedEdges(GetHitZone(StartPos), edges))
        return;
    // The cast comes before the division, which would otherwise drop the fraction: 40 px on a
    // control 800 wide is 5 percent, but 40 / 800 in integers is 0.
    const double dxp = static_cast<double>(EndPos.X - StartPos.X) / ControlWidth * 100;
    const double dyp = static_cast<double>(EndPos.Y - StartPos.Y) / ControlHeight * 100;
    if (edges.Left)
        FLeftPercent += dxp;
    if (edges.Right)
        FRightPercent += dxp;
    if (edges.Top)
        FTopPercent += dyp;
    if (edges.Bottom)
        FBottomPercent += dyp;
    // A right edge at 40 dragged by -30 past a left edge at 20 lands at 10; the swap makes the box
    // 10 to 20.
    NormalizePercentBox();
}

void TAnnotationObject::NormalizePercentBox()
{
    if (FLeftPercent > FRightPercent)
        std::swap(FLeftPercent, FRightPercent);
    if (FTopPercent > FBottomPercent)
        std::swap(FTopPercent, FBottomPercent);
}

// A kind that can be stored must override this; reaching the base version is an error.
void TAnnotationObject::SaveToStream(TVeltWriter &)
{
    throw Exception(QStringLiteral("Skapa alltid härledda klasser!"));
}

// The ids here must match those in ReadItemFromStream. RecordType is virtual, so the fold carries
// the type of the actual kind.
void TAnnotationObject::SaveAnnotationItems(TVeltWriter &VeltWriter, bool OwnFold)
{
    if (OwnFold)
        VeltWriter.FoldBegin(RecordType());
    VeltWriter.WriteDouble(141, FLeftPercent);
    VeltWriter.WriteDouble(142, FTopPercent);
    VeltWriter.WriteDouble(143, FRightPercent);
    VeltWriter.WriteDouble(144, FBottomPercent);
    VeltWriter.WriteInteger(145, static_cast<int32_t>(GetColor()));
    SaveOwnItems(VeltWriter);
    if (OwnFold)
        VeltWriter.FoldEnd();
}

// Values are stored as they arrive, without normalising, so the four sides may come in any order.
// A repeated side or colour replaces the earlier one, while message texts are collected.
void TAnnotationObject::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 141:
        SetLeftPercent(VeltReader.ReadDouble());
        break;
    case 142:
        SetTopPercent(VeltReader.ReadDouble());
        break;
    case 143:
        SetRightPercent(VeltReader.ReadDouble());
        break;
    case 144:
        SetBottomPercent(VeltReader.ReadDouble());
        break;
    case 145:
        SetColor(static_cast<TColor>(VeltReader.ReadInteger()));
        break;
    case AnnotationUserMessageItemId:
        FUserMessagesRead.append(VeltReader.ReadString());
        break;
    default:
        TGlyph::ReadItemFromStream(id, VeltReader);
    }
}

void TAnnotationObject::ShowUserMessagesRead()
{
    // The list is emptied before the first message shows, so a call back into this method
    // meanwhile does not show the texts twice.
    const QStringList texts = std::exchange(FUserMessagesRead, {});
    for (const QString &text : texts)
        UIServices().ShowMessage(text, mtInformation);
}

void TAnnotationObject::DrawAnimationShape(TCanvas &Canvas, const TRect &Shape) const
{
    DrawSelectionFrame(Canvas, Shape, clSilver);
}

// Keeps FLastAnimateRect, so that the preview can still be erased or continued afterwards.
void TAnnotationObject::DrawLastAnimation(TCanvas &Canvas) const
{
    if (FLastAnimateRect == TRect{})
        return;
    Canvas.Pen().Mode = pmXor;
    DrawAnimationShape(Canvas, FLastAnimateRect);
    Canvas.Pen().Mode = pmCopy;
}

// Canvas must be the one showing the preview, since XOR on another would draw the frame instead of
// erasing it. A second call does nothing.
void TAnnotationObject::EndAnimation(TCanvas &Canvas)
{
    DrawLastAnimation(Canvas);
    FLastAnimateRect = TRect{};
}
