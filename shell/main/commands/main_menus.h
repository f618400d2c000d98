#pragma once

class QMenu;
class TfrmMain;

// The menu bar of the main window, bound to its actions, each menu with its group number for
// merging (the "GroupIndex" property of its heading).
void BuildMainMenus(TfrmMain &Main);
// The pop-ups of the work area, the data browser, the monitors, the calculations, the X scale
// and the active connections.
void BuildPopupMenus(TfrmMain &Main);
// The buttons of the tool bars; needs the pop-ups for the drop-down buttons.
void FillToolBars(TfrmMain &Main);
// The tool-bar area's pop-up: the six tool-bar toggles, freshly updated (the caller owns it).
QMenu *NewToolbarPopup(TfrmMain &Main);
