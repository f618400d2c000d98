#pragma once

#include "platform/base/trect.h"

// GDI's IntersectRect: Dest becomes the common part of R1 and R2, or the empty rectangle (all
// zero) when they share no pixel; answers whether they do.
bool IntersectRect(TRect &Dest, const TRect &R1, const TRect &R2);

// GDI's UnionRect: the smallest rectangle holding both; an empty one adds nothing.
TRect UnionRect(const TRect &R1, const TRect &R2);
