#pragma once

class TfrmMain;
class TPlotMDIChild;

// The plot window's Edit and Plot menus, which join the main window's menu bar, and its pop-up
// with the four separators; all made of the main window's actions, in the order of their lists
// (plot_window_places.cpp).
void BuildPlotWindowMenus(TPlotMDIChild &Child, TfrmMain &Main);
