#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class TfrmMain;
struct TFramePopupMenus;
struct TFrameWasteBaskets;
enum class TPlace : uint8_t;

// The menu bar of the main window, bound to its actions, each menu with its group number for
// merging (the "GroupIndex" property of its heading).
void BuildMainMenus(TfrmMain &Main);
// The pop-ups of the work area, the data browser, the monitors, the calculations, the X scale
// and the active connections, for the frame to keep.
TFramePopupMenus BuildPopupMenus(TfrmMain &Main);
// The buttons of the tool bars, answering the waste-basket buttons among them; needs the
// frame's pop-ups for the drop-down buttons.
TFrameWasteBaskets FillToolBars(TfrmMain &Main);
// The tool-bar area's pop-up: the six tool-bar toggles, freshly updated (the caller owns it).
QMenu *NewToolbarPopup(TfrmMain &Main);
// The window's action of a table row's name.
QAction *TableAction(const TfrmMain &Main, const char *Name);
// Puts the entries of Place's list into Menu in their order, with its separators.
// A heading whose next entries stand in its submenu goes in through AddSubmenu, which answers the
// submenu those entries join. Returns the separators, in order.
std::vector<QAction *> FillMenuWithEntries(QMenu &Menu, const TfrmMain &Main, TPlace Place,
                                           const std::function<QMenu *(QAction &Heading)> &AddSubmenu);
