#pragma once

#include "shell/main/commands/command_table.h"

// The tables of the plot window's Edit and Plot menus and of its pop-up, each in the file named
// after it, with the entries of the window's own commands; the main window's actions join them
// there by their places. MenuTables() lists them with the main window's tables.
extern const TMenuTable PlotWindowEditMenuTable;
extern const TMenuTable PlotWindowPlotMenuTable;
extern const TMenuTable PlotWindowPopupTable;
