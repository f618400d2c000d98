#pragma once

#include "shell/main/commands/command_table.h"
#include "shell/main/commands/place_list.h"

// The tables of the plot window's Edit and Plot menus and of its pop-up, each in the file named
// after it, with the entries of the window's own commands; MenuTables() lists them with the main
// window's tables. The order of the window's places, its own entries among the main window's,
// is their lists' (plot_window_places.cpp).
extern const TMenuTable PlotWindowEditMenuTable;
extern const TMenuTable PlotWindowPlotMenuTable;
extern const TMenuTable PlotWindowPopupTable;

std::span<const TPlaceList> PlotWindowPlaces();
