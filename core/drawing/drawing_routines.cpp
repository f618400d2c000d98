#include "core/drawing/drawing_routines.h"

#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The pixels a segment spans on one axis, both ends included; a horizontal or vertical segment
// spans a single pixel across.
std::pair<int32_t, int32_t> SegmentSpan(int32_t from, int32_t to) { return {std::min(from, to), std::max(from, to)}; }

// Both spans share a pixel, ends included: a line lying on an edge of the clip still meets it.
bool SpansMeet(int32_t low1, int32_t high1, int32_t low2, int32_t high2) { return low1 <= high2 && low2 <= high1; }

// Narrows [t0, t1] to where p + t·d lies within low..high; false when it never does.
bool ClipAxis(double p, double d, double low, double high, double &t0, double &t1)
{
    if (d == 0)
        return p >= low && p <= high;
    const double a = (low - p) / d;
    const double b = (high - p) / d;
    t0 = std::max(t0, std::min(a, b));
    t1 = std::min(t1, std::max(a, b));
    return true;
}

int32_t Interpolate(int32_t from, int32_t to, double t) { return SafeRound((1 - t) * from + t * to); }

// A one-pixel-pen stroke that covers both end points (LineTo leaves out its end pixel).
void Stroke(TCanvas &canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
    const int32_t sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2 + sx, y2 + sy);
}

void Outline(TCanvas &canvas, std::initializer_list<TPoint> corners)
{
    TPoint closed[5];
    std::copy(corners.begin(), corners.end(), closed);
    closed[corners.size()] = *corners.begin();
    canvas.Polyline(std::span<const TPoint>(closed, corners.size() + 1));
}

} // namespace

TPoint ClipPointToRect(TPoint point, const TRect &rect)
{
    return {std::clamp(point.X, std::min(rect.Left, rect.Right), std::max(rect.Left, rect.Right)),
            std::clamp(point.Y, std::min(rect.Top, rect.Bottom), std::max(rect.Top, rect.Bottom))};
}

void NormalizeRect(TRect &rect)
{
    if (rect.Left > rect.Right)
        std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom)
        std::swap(rect.Top, rect.Bottom);
}

bool ClipLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TRect &ClipRect, int32_t Distance, int32_t Flags,
              TLineSegment &Visible)
{
    const auto [left, right] = SegmentSpan(X1, X2);
    const auto [top, bottom] = SegmentSpan(Y1, Y2);
    const double dx = static_cast<double>(X2) - X1;
    const double dy = static_cast<double>(Y2) - Y1;
    double t0 = 0;
    double t1 = 1;
    const bool inside =
        left >= ClipRect.Left && right <= ClipRect.Right && top >= ClipRect.Top && bottom <= ClipRect.Bottom;
    // Wholly inside and not shortened (the common case of a plot's lines): the line as given,
    // which is what the interpolation gives at 0 and 1.
    if (inside && (Flags == 0 || Distance <= 0)) {
        Visible = {{X1, Y1}, {X2, Y2}};
        return true;
    }
    if (!inside) {
        if (!SpansMeet(left, right, ClipRect.Left, ClipRect.Right) ||
            !SpansMeet(top, bottom, ClipRect.Top, ClipRect.Bottom))
            return false;
        if (!ClipAxis(X1, dx, ClipRect.Left, ClipRect.Right, t0, t1) ||
            !ClipAxis(Y1, dy, ClipRect.Top, ClipRect.Bottom, t0, t1) || t0 > t1)
            return false;
    }
    if (Flags != 0 && Distance > 0) {
        const double length = std::max(std::abs(dx), std::abs(dy));
        if (length < Distance || (Flags == 3 && length < 2.0 * Distance))
            return false;
        if (Flags & 1)
            t0 += Distance / length;
        if (Flags & 2)
            t1 -= Distance / length;
        // Shortening the visible part past its other end would draw outside it.
        if (t0 > t1)
            return false;
    }
    if (t0 > 1 || t1 > 1)
        return false;
    Visible = {{Interpolate(X1, X2, t0), Interpolate(Y1, Y2, t0)}, {Interpolate(X1, X2, t1), Interpolate(Y1, Y2, t1)}};
    return true;
}

void DrawClippedLine(TCanvas &Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TRect &ClipRect,
                     int32_t Distance, int32_t Flags)
{
    TLineSegment visible;
    if (!ClipLine(X1, Y1, X2, Y2, ClipRect, Distance, Flags, visible))
        return;
    Canvas.MoveTo(visible.From.X, visible.From.Y);
    Canvas.LineTo(visible.To.X, visible.To.Y);
}

void DrawPointMarker(uint8_t Marker, TCanvas &Canvas, int32_t X, int32_t Y, int32_t Size)
{
    const int32_t s = Size;
    const auto plus = [&] {
        Stroke(Canvas, X, Y - s, X, Y + s);
        Stroke(Canvas, X - s, Y, X + s, Y);
    };
    const auto cross = [&] {
        Stroke(Canvas, X - s, Y - s, X + s, Y + s);
        Stroke(Canvas, X + s, Y - s, X - s, Y + s);
    };
    switch (Marker & 0x7F) {
    case pmCube:
        Outline(Canvas, {{X - s, Y - s}, {X + s, Y - s}, {X + s, Y + s}, {X - s, Y + s}});
        break;
    case pmTriangle:
        Outline(Canvas, {{X, Y - s}, {X + s, Y + s}, {X - s, Y + s}});
        break;
    case pmTopTriangle:
        Outline(Canvas, {{X, Y + s}, {X - s, Y - s}, {X + s, Y - s}});
        break;
    case pmCircle:
        Canvas.Ellipse(X - s, Y - s, X + s, Y + s);
        break;
    case pmPlus:
        plus();
        break;
    case pmX:
        cross();
        break;
    case pmStar:
        plus();
        cross();
        break;
    case pmDiamond:
        Outline(Canvas, {{X, Y - s}, {X + s, Y}, {X, Y + s}, {X - s, Y}});
        break;
    default: // pmNone and shapes this program does not know
        break;
    }
}

void DrawEventMarker(TCanvas &Canvas, int32_t X, int32_t Y, int32_t Size)
{
    const int32_t oldWidth = Canvas.Pen().Width;
    Canvas.Pen().Width = std::max(1, Size / 3);
    Canvas.MoveTo(X - Size / 2, Y - Size);
    Canvas.LineTo(X, Y + Size);
    Canvas.MoveTo(X + Size / 2, Y - Size);
    Canvas.LineTo(X, Y + Size);
    Canvas.Pen().Width = oldWidth;
    Canvas.MoveTo(X, Y);
}
