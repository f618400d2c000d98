#pragma once

#include "platform/base/tcolor.h"

#include <array>
#include <cstdint>

// The default colours of series by plot position and the two general plot colours of the
// options dialog. Entry number n (as the settings name them, "Color n") is index n - 1.
using TSerieColors = std::array<TColor, 15>;
using TPlotColors = std::array<TColor, 2>;

extern TSerieColors SerieColors;
extern TPlotColors PlotColors;

// Colours 1 to 10 fixed (black, blue, red, green, navy, purple, lime, olive, fuchsia, teal),
// 11 to 15 random, both plot colours white.
void InitDefaultSerieColors();

// The colour a series at plot position Position takes when it has none of its own: colour number
// Position + 1 for positions 0 to 14, a random colour below $FFFFFF after them.
TColor DefaultSerieColor(int32_t Position);
