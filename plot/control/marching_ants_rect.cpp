#include "plot/control/marching_ants_rect.h"

#include "platform/canvas/canvas.h"

#include <algorithm>

uint16_t NextAntPattern(uint16_t Pattern)
{
    const auto shifted = static_cast<uint16_t>(Pattern << 2);
    return static_cast<uint16_t>(((shifted & 0xFF) + (shifted >> 8)) & 0xFF);
}

TRect NormalizedRect(const TRect &Rect)
{
    return {std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
            std::max(Rect.Top, Rect.Bottom)};
}

namespace {

bool PhaseIn(uint16_t Mask, int32_t X, int32_t Y)
{
    const int32_t phase = ((X + Y) % 8 + 8) % 8;
    return (Mask & (1u << phase)) != 0;
}

// One pixel in the pen's mode: a line of length one leaves out its end point.
void TogglePixel(TCanvas &Canvas, int32_t X, int32_t Y)
{
    Canvas.MoveTo(X, Y);
    Canvas.LineTo(X + 1, Y);
}

// The pixels from (X, Y) towards the end, stepping (DX, DY), Count of them.
void ToggleEdge(TCanvas &Canvas, int32_t X, int32_t Y, int32_t DX, int32_t DY, int32_t Count, uint16_t Mask)
{
    for (int32_t i = 0; i < Count; ++i, X += DX, Y += DY)
        if (PhaseIn(Mask, X, Y))
            TogglePixel(Canvas, X, Y);
}

} // namespace

void ToggleAntPixels(TCanvas &Canvas, const TRect &Rect, uint16_t Mask)
{
    if ((Mask & 0xFF) == 0)
        return;
    const int32_t w = Rect.Right - Rect.Left;
    const int32_t h = Rect.Bottom - Rect.Top;
    ToggleEdge(Canvas, Rect.Left, Rect.Top, 1, 0, w, Mask);
    ToggleEdge(Canvas, Rect.Right, Rect.Top, 0, 1, h, Mask);
    ToggleEdge(Canvas, Rect.Right, Rect.Bottom, -1, 0, w, Mask);
    ToggleEdge(Canvas, Rect.Left, Rect.Bottom, 0, -1, h, Mask);
}
