#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

struct TPoint
{
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(const TPoint &, const TPoint &) = default;
    QPoint ToQPoint() const { return QPoint(X, Y); }
};

// A rectangle as the original platform has it: Right and Bottom lie just outside.
struct TRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const TRect &, const TRect &) = default;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    // PtInRect: the left and top edges are inside, the right and bottom edges are not.
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect FromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }
inline TPoint Point(int32_t x, int32_t y) { return {x, y}; }
