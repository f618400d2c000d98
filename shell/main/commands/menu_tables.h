#pragma once

#include "shell/main/commands/command_table.h"
#include "shell/main/commands/place_list.h"

// The tables, one a menu, each in the file named after it; MenuTables() lists them in order.
extern const TMenuTable FileMenuTable;
extern const TMenuTable EditMenuTable;
extern const TMenuTable ViewMenuTable;
extern const TMenuTable ExplorerMenuTable;
extern const TMenuTable PlotCommandsTable;
extern const TMenuTable ToolsMenuTable;
extern const TMenuTable CalculateMenuTable;
extern const TMenuTable MonitorsMenuTable;
extern const TMenuTable JuxBarTable;
extern const TMenuTable TemplatesMenuTable;
extern const TMenuTable WindowMenuTable;
extern const TMenuTable HelpMenuTable;

// The order of the main window's places: main_window_places.cpp.
std::span<const TPlaceList> MainWindowPlaces();
