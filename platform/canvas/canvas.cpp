/*
 * Keeps the drawing state and leaves the pixels to the virtual DoLine and DoTextOut. Line and text
 * calls draw first and then move the pen, so a following LineTo continues from there. Clip changes
 * end in SetClipRect or ClearClipRect, which tell the subclass through ClipRectChanged.
 */
#include "platform/canvas/canvas.h"

#include "platform/canvas/rect_geometry.h"

#include <cstdlib>

namespace {

// a × b / c rounded to the nearest integer, halves away from zero (the platform's MulDiv).
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // Half the divisor is added before dividing: 8 points at 96 per inch give (768 + 36) / 72 =
    // 11, so Height becomes -11.
    const int64_t half = std::llabs(c) / 2;
    const int64_t q = ((product < 0) != (c < 0)) ? -((std::llabs(product) + half) / std::llabs(c))
                                                 : (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int32_t>(q);
}

} // namespace

int32_t TFont::GetSize() const { return -MulDiv(Height, 72, PixelsPerInch); }

void TFont::SetSize(int32_t points) { Height = -MulDiv(points, PixelsPerInch, 72); }

TCanvas::TCanvas(int32_t Width, int32_t Height, int32_t PixelsPerInch)
    : FWidth(Width), FHeight(Height), FPixelsPerInch(PixelsPerInch > 0 ? PixelsPerInch : 96)
{
    FFont.PixelsPerInch = FPixelsPerInch;
    FFont.SetSize(8);
}

void TCanvas::SetFont(const TFont &font)
{
    FFont = font;
    if (font.PixelsPerInch != FPixelsPerInch) {
        // The resolution must be set before SetSize, which reads it; the points come from the
        // untouched argument. Height -11 at 96 is 8 points, so -67 at 600.
        FFont.PixelsPerInch = FPixelsPerInch;
        FFont.SetSize(font.GetSize());
    }
}

void TCanvas::LineTo(int32_t X, int32_t Y)
{
    DoLine(FPenPos, {X, Y});
    FPenPos = {X, Y};
}

void TCanvas::Lines(std::span<const TLineSegment> Segments)
{
    for (const TLineSegment &segment : Segments)
        DoLine(segment.From, segment.To);
    if (!Segments.empty())
        FPenPos = Segments.back().To;
}

void TCanvas::TextOut(int32_t X, int32_t Y, const QString &Text)
{
    DoTextOut(X, Y, Text);
    MoveTo(X + TextWidth(Text), Y);
}

TRect TCanvas::GetClipRect() const
{
    if (!FHasClipRect)
        return GetBoundsRect();
    TRect visible;
    IntersectRect(visible, FClipRect, GetBoundsRect());
    return visible;
}

void TCanvas::SetClipRect(const TRect &Rect)
{
    FHasClipRect = true;
    // An empty rectangle becomes all zeros but still counts as set, unlike no clip, which means
    // the whole surface.
    FClipRect = Rect.IsEmpty() ? TRect{} : Rect;
    ClipRectChanged();
}

void TCanvas::IntersectClipRect(const TRect &Rect)
{
    TRect common;
    IntersectRect(common, GetClipRect(), Rect);
    SetClipRect(common);
}

void TCanvas::ClearClipRect()
{
    FHasClipRect = false;
    FClipRect = {};
    ClipRectChanged();
}
