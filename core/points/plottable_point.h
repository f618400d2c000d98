#pragma once

#include "core/points/xy_point.h"

#include <cmath>

// Whether the point has a place in a plot: a NaN or infinite X or Y (a derived series' 0/0, a
// value beyond the doubles) has none, and painting and the extremes the axes are scaled to pass
// over it.
inline bool IsPlottable(const TXYPoint &Point) { return std::isfinite(Point.XValue) && std::isfinite(Point.YValue); }
