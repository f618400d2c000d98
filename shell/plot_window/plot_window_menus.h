#pragma once

class TfrmMain;
class TPlotMDIChild;

// The plot window's Edit and Plot menus, which join the main window's menu bar, and its pop-up
// with the four separators; all made of the main window's actions, placed as their rows say.
void BuildPlotWindowMenus(TPlotMDIChild &Child, TfrmMain &Main);
