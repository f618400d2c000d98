#pragma once

#include <cstdint>
#include <span>

class QAction;
class TPlotMDIChild;
class TQyvObjectPlot;
class TTreeNode;
class TfrmMain;

// What an action is, which decides its class and what its execute and update are given.
enum class TActionKind : uint8_t {
    // A command of its own.
    Plain,
    // A menu or button heading: its execute (if it does anything) fills its submenu.
    Heading,
    // Acts on the MDI children.
    Window,
    // Lives only through the data browser's selected node, which its handlers are given.
    TreeItem,
    // Lives only through the focused plot control, which its handlers are given.
    Plot,
    // Acts on the active plot window: its execute runs only with one; its update, given the window
    // or nullptr, decides whether it shows and so runs while the action is hidden too.
    PlotWindow,
};

// When an action is shown in this build, decided by the edition's switches.
enum class TShownWhen : uint8_t {
    Always,
    Never,
    IntensiveCare,
    NotIntensiveCare,
    NotUS,
    PatientSupport,
    PatientSupportNotUS,
    TemplateTabs,
    DemoData,
    AdverseEvents,
    NotHideHistory,
};

// The three action lists of the main window.
enum class TActionListId : uint8_t { Main, Calculate, Jux };

// The menus, pop-ups and tool bars, each with the list of its entries (place_list.h).
enum class TPlace : uint8_t {
    None,
    FileMenu,
    EditMenu,
    ViewMenu,
    ExplorerMenu,
    ToolsMenu,
    MonitorsMenu,
    TemplatesMenu,
    WindowMenu,
    HelpMenu,
    WorkAreaPopup,
    TreeViewPopup,
    MonitorsPopup,
    CalculationsPopup,
    XScalePopup,
    ActiveConnectionsPopup,
    ToolbarsPopup,
    GeneralBar,
    PlotToolsBar,
    PlotBar,
    XScaleBar,
    JuxBar,
    // The plot window's Edit and Plot menus, which join the main window's bar, and its pop-up.
    PlotWindowEditMenu,
    PlotWindowPlotMenu,
    PlotWindowPopup,
};

// What a command's execute and update are given: the window, the action and the target its kind
// has (the focused plot for Plot; the active plot window and its plot for PlotWindow, both
// nullptr in an update without one; the selected node for TreeItem).
struct TCommandCall
{
    TfrmMain &Main;
    QAction &Action;
    TQyvObjectPlot *Plot = nullptr;
    TPlotMDIChild *PlotWindow = nullptr;
    TTreeNode *Node = nullptr;
};

using TCommandHandler = void (*)(const TCommandCall &Call);

// One entry: its action (name, caption, hint - the status tip, a "|" splits a short from a long
// part -, shortcut, image number or -1, kind, checkability, edition rule), its execute and
// update, and what is done to it once when it is made. Category nullptr is the table's. Where it
// stands is for the places' lists to say (place_list.h).
struct TCommandRow
{
    const char *Name;
    const char *Caption;
    const char *Hint = nullptr;
    const char *Shortcut = nullptr;
    int32_t ImageIndex = -1;
    TActionKind Kind = TActionKind::Plain;
    bool Checkable = false;
    TShownWhen ShownWhen = TShownWhen::Always;
    TCommandHandler Execute = nullptr;
    TCommandHandler Update = nullptr;
    TCommandHandler Prepare = nullptr;
    const char *Category = nullptr;
};

// The entries of one menu, or of a list of its own: their category and list; the row heading the
// menu on the main window's menu bar (nullptr for a table not on it) with the menu's place and
// group number for merging (the "GroupIndex" property of its heading). The plot window's tables
// give the place and group of its own menus, which it builds.
struct TMenuTable
{
    const char *Category;
    TActionListId List;
    const char *Heading;
    TPlace Menu;
    int GroupIndex;
    std::span<const TCommandRow> Rows;
};

// Every table, in the order the actions are made and the menus stand on the bar.
std::span<const TMenuTable *const> MenuTables();
// Whether an action is shown in this build.
bool IsShownInEdition(TShownWhen When);

// The named handlers of entries without a command of their own, so that every row has both.
void DoesNothing(const TCommandCall &Call);
// A heading's execute that only opens its submenu.
inline constexpr TCommandHandler OpensItsSubmenu = DoesNothing;
// An update that leaves the state to whoever sets it.
inline constexpr TCommandHandler KeepsItsState = DoesNothing;
void AlwaysEnabled(const TCommandCall &Call);
void EnabledWithPlotWindow(const TCommandCall &Call);
// Turns the action off: the start of an action whose state others set, and the update of an entry
// without a command yet.
void Disable(const TCommandCall &Call);
// A preparation: the update decides whether the action shows, so it runs while it is hidden too.
void UpdatedWhileHidden(const TCommandCall &Call);
