/*
 * Draws, hit-tests, drags and stores an arrow whose points sit on opposite corners of the
 * annotation's box. Two flags tell which corner is the start; StartPoint and EndPoint combine them
 * with the pixel box for painting, hit tests and the preview. GetHitZone also records which point
 * was hit, and AnimateChange and ApplyDrag read that record after calling it. A drag alters the
 * percent box and the flags, so the pixel box must be computed again before the new place shows.
 */
#include "plot/annotations/annotation_arrow.h"

#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace {

// The square of side 8 centred on a point (left and top inside, right and bottom outside).
TRect PointSquare(TPoint At) { return {At.X - 4, At.Y - 4, At.X + 4, At.Y + 4}; }

} // namespace

// In a box with left 10, top 20, width 100 and height 50, a start at the left but not at the top
// is (10, 70), and the end is (110, 20).
TPoint TAnnotationArrow::StartPoint() const
{
    return {FStartPointAtLeft ? fLeft : fLeft + fWidth, FStartPointAtTop ? fTop : fTop + fHeight};
}

TPoint TAnnotationArrow::EndPoint() const
{
    return {FStartPointAtLeft ? fLeft + fWidth : fLeft, FStartPointAtTop ? fTop + fHeight : fTop};
}

THitPosition TAnnotationArrow::GetHitZone(TPoint P)
{
    const TPoint S = StartPoint();
    const TPoint E = EndPoint();
    // The normalised box grown by 8 px and shifted 4 px left and up.
    const TRect near{std::min(S.X, E.X) - 12, std::min(S.Y, E.Y) - 12, std::max(S.X, E.X) + 4, std::max(S.Y, E.Y) + 4};
    if (!near.Contains(P))
        return hpNoHit;
    const int32_t dx = E.X - S.X;
    const int32_t dy = E.Y - S.Y;
    THitPosition zone = hpNoHit;
    // The distance is measured vertically: for a shaft from (0, 0) to (100, 50), the point (40,
    // 25) lies 5 px below the line and hits. A vertical arrow has no slope to divide by, so its
    // whole near box counts.
    if (dx == 0 || std::abs(P.Y - S.Y - static_cast<double>(P.X - S.X) * dy / dx) < 8)
        zone = hpClient;
    if (PointSquare(S).Contains(P)) {
        zone = hpAll;
        FStartPointWasHitLast = true;
    }
    // Tested last, so the end point wins where the squares overlap. A hit on the shaft alone
    // leaves the flag as it was.
    if (PointSquare(E).Contains(P)) {
        zone = hpAll;
        FStartPointWasHitLast = false;
    }
    return zone;
}

void TAnnotationArrow::DrawArrow(TCanvas &Canvas, TPoint S, TPoint E, TColor Color) const
{
    const int32_t dx = E.X - S.X;
    const int32_t dy = E.Y - S.Y;
    // Widened before multiplying, since squares of large distances overflow 32 bits. L = 450 gives
    // a shaft 3 wide and a head 6 wide.
    const int32_t L = SafeRound(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    Canvas.Pen().Color = Color;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = L / 200 + 1;
    if (FSelected) {
        const TBrushStyle oldBrush = Canvas.Brush().Style;
        Canvas.Brush().Style = bsClear;
        Canvas.Rectangle(S.X - 2, S.Y - 2, S.X + 2, S.Y + 2);
        Canvas.Rectangle(E.X - 2, E.Y - 2, E.X + 2, E.Y + 2);
        Canvas.Brush().Style = oldBrush;
    }
    Canvas.MoveTo(S.X, S.Y);
    Canvas.LineTo(E.X, E.Y);
    Canvas.Pen().Width = (L / 200) * 2 + 2;
    Canvas.MoveTo(E.X, E.Y);
    Canvas.LineTo(E.X - dx / 10, E.Y - dy / 15);
    Canvas.MoveTo(E.X, E.Y);
    Canvas.LineTo(E.X - dx / 15, E.Y - dy / 10);
}

void TAnnotationArrow::PaintAnnotation(TCanvas &Canvas) { DrawArrow(Canvas, StartPoint(), EndPoint(), clBlack); }

void TAnnotationArrow::DrawAnimationShape(TCanvas &Canvas, const TRect &Shape) const
{
    DrawArrow(Canvas, Shape.TopLeft(), Shape.BottomRight(), clSilver);
}

void TAnnotationArrow::AnimateChange(TCanvas &Canvas, TPoint StartDragPos, TPoint EndDragPos)
{
    if (!FSelected)
        return;
    // Must precede the reads of FStartPointWasHitLast below, because a hit on a point sets it.
    const THitPosition zone = GetHitZone(StartDragPos);
    if (zone != hpClient && zone != hpAll)
        return;
    const int32_t dx = EndDragPos.X - StartDragPos.X;
    const int32_t dy = EndDragPos.Y - StartDragPos.Y;
    TPoint S = StartPoint();
    TPoint E = EndPoint();
    if (zone == hpClient || FStartPointWasHitLast)
        S = {S.X + dx, S.Y + dy};
    if (zone == hpClient || !FStartPointWasHitLast)
        E = {E.X + dx, E.Y + dy};
    Canvas.Pen().Mode = pmXor;
    if (FLastAnimateRect != TRect{})
        DrawAnimationShape(Canvas, FLastAnimateRect);
    // Keeps direction, not a normalised box: left and top may exceed right and bottom.
    FLastAnimateRect = {S.X, S.Y, E.X, E.Y};
    DrawAnimationShape(Canvas, FLastAnimateRect);
    Canvas.Pen().Mode = pmCopy;
}

void TAnnotationArrow::ApplyDrag(TPoint StartPos, TPoint EndPos, int32_t ControlWidth, int32_t ControlHeight)
{
    if (ControlWidth <= 0 || ControlHeight <= 0)
        return;
    const THitPosition zone = GetHitZone(StartPos);
    if (zone != hpClient && zone != hpAll)
        return;
    const double dxp = static_cast<double>(EndPos.X - StartPos.X) / ControlWidth * 100;
    const double dyp = static_cast<double>(EndPos.Y - StartPos.Y) / ControlHeight * 100;
    if (zone == hpClient) {
        FLeftPercent += dxp;
        FRightPercent += dxp;
        FTopPercent += dyp;
        FBottomPercent += dyp;
        NormalizePercentBox();
        return;
    }
    // One side in each direction: the side the dragged point lies on.
    (FStartPointWasHitLast == FStartPointAtLeft ? FLeftPercent : FRightPercent) += dxp;
    (FStartPointWasHitLast == FStartPointAtTop ? FTopPercent : FBottomPercent) += dyp;
    // Read after the move but before normalising, while the sides still belong to their points. A
    // start at left 20 dragged to 70, past an end at 60, makes the flag false; the swap then gives
    // 60 to 70 with the start at the right, still at 70.
    const double sx = FStartPointAtLeft ? FLeftPercent : FRightPercent;
    const double ex = FStartPointAtLeft ? FRightPercent : FLeftPercent;
    const double sy = FStartPointAtTop ? FTopPercent : FBottomPercent;
    const double ey = FStartPointAtTop ? FBottomPercent : FTopPercent;
    FStartPointAtLeft = sx < ex;
    FStartPointAtTop = sy < ey;
    NormalizePercentBox();
}

void TAnnotationArrow::SaveToStream(TVeltWriter &VeltWriter)
{
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationArrow));
}

void TAnnotationArrow::SaveOwnItems(TVeltWriter &VeltWriter)
{
    VeltWriter.WriteBoolean(147, FStartPointAtTop);
    VeltWriter.WriteBoolean(148, FStartPointAtLeft);
}

void TAnnotationArrow::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 147:
        FStartPointAtTop = VeltReader.ReadBoolean();
        break;
    case 148:
        FStartPointAtLeft = VeltReader.ReadBoolean();
        break;
    default:
        TAnnotationObject::ReadItemFromStream(id, VeltReader);
    }
}
