#include "platform/canvas/rect_geometry.h"

#include <algorithm>

bool IntersectRect(TRect &Dest, const TRect &R1, const TRect &R2)
{
    const TRect common{std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
                       std::min(R1.Bottom, R2.Bottom)};
    Dest = common.IsEmpty() ? TRect{} : common;
    return !common.IsEmpty();
}
