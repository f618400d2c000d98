/*
 * Sets the default axis font and series colours once; further calls do nothing until
 * ResetPlotUnitForTests clears the flag.
 */
#include "plot/plot_unit_startup.h"

#include "core/model/axis_defaults.h"
#include "plot/serie_colors.h"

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
