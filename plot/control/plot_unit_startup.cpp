/*
 * Sets the plot's default axis font and series colours behind a flag, so that a repeated call
 * cannot undo later changes.
 */
#include "plot/control/plot_unit_startup.h"

#include "core/axis/axis_defaults.h"
#include "plot/control/serie_colors.h"

namespace {
bool Initialized = false;
}

void InitializePlotUnit()
{
    if (Initialized)
        return;
    Initialized = true;
    SetDefaultAxisFontName(QStringLiteral("Arial"));
    SetDefaultAxisFontSize(10);
    InitDefaultSerieColors();
}

void ResetPlotUnitForTests() { Initialized = false; }
