/*
 * Holds the shared colour tables and hands out default series colours from them.
 * InitDefaultSerieColors must run first, as the tables start out all zero.
 */
#include "plot/control/serie_colors.h"

#include <QRandomGenerator>

TSerieColors SerieColors = {};
TPlotColors PlotColors = {};

namespace {

TColor RandomSerieColor() { return QRandomGenerator::global()->bounded(0xFFFFFFu); }

} // namespace

void InitDefaultSerieColors()
{
    // Blue is the high byte, so 0xFF0000 is blue and 0x0000FF red.
    constexpr std::array<TColor, 10> fixed = {0x000000, 0xFF0000, 0x0000FF, 0x008000, 0x800000,
                                              0x800080, 0x00FF00, 0x008080, 0xFF00FF, 0x808000};
    for (size_t i = 0; i < fixed.size(); ++i)
        SerieColors[i] = fixed[i];
    for (size_t i = fixed.size(); i < SerieColors.size(); ++i)
        SerieColors[i] = RandomSerieColor();
    PlotColors.fill(clWhite);
}

TColor DefaultSerieColor(int32_t Position)
{
    if (Position >= 0 && Position < static_cast<int32_t>(SerieColors.size()))
        return SerieColors[static_cast<size_t>(Position)];
    // Drawn anew on each call, so a caller that needs a stable colour must keep it.
    return RandomSerieColor();
}
