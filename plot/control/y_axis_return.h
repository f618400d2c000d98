#pragma once

#include "core/axis/axis.h"

#include <cstdint>
#include <memory>

// How a series that left a plot can come back as it stood: on the Y axis it shared with other
// series (YAxisNo, that axis' place once the series had gone) or, when it was its axis' last
// series, on a copy of that axis, scale and all.
struct TYAxisReturn
{
    int32_t YAxisNo = -1;
    std::unique_ptr<TAxis> FreedYAxis;
};
