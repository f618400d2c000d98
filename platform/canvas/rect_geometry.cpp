/*
 * Intersects and joins rectangles, giving the all-zero rectangle when nothing is left.
 */
#include "platform/canvas/rect_geometry.h"

#include <algorithm>

bool IntersectRect(TRect &Dest, const TRect &R1, const TRect &R2)
{
    // Worked out in full before Dest is written, so Dest may be the same object as R1 or R2.
    const TRect common{std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
                       std::min(R1.Bottom, R2.Bottom)};
    Dest = common.IsEmpty() ? TRect{} : common;
    return !common.IsEmpty();
}

TRect UnionRect(const TRect &R1, const TRect &R2)
{
    if (R1.IsEmpty())
        return R2.IsEmpty() ? TRect{} : R2;
    if (R2.IsEmpty())
        return R1;
    return {std::min(R1.Left, R2.Left), std::min(R1.Top, R2.Top), std::max(R1.Right, R2.Right),
            std::max(R1.Bottom, R2.Bottom)};
}
