#pragma once

#include "core/points/xy_point.h"

#include <deque>
#include <memory>

// A point list in sort order. Leading points leave often (reduced online series), so removal
// from the front is cheap.
using TPointList = std::deque<std::unique_ptr<TXYPoint>>;
using TControlPointList = std::deque<std::unique_ptr<TControlPoint>>;
