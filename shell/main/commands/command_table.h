#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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

// The menus, pop-ups and tool bars an entry stands in.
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

// How an entry stands in its place.
enum class TStanding : uint8_t {
    Entry,
    // An entry of the submenu of the heading that stands before it.
    InSubmenu,
    // A tool-bar button whose arrow drops a pop-up.
    DropDownButton,
    // A tool-bar button of its own that takes the drags of series to delete.
    WasteBasketButton,
    // A pop-up entry that shows with others of its group: whether the separators around the
    // group show is left to them.
    ShowsWithItsGroup,
};

// One place of an entry: where, its position there (counted without separators, from 0), whether
// a separator comes before it, how it stands and, for a drop-down button, the pop-up it drops.
struct TSpot
{
    TPlace Place = TPlace::None;
    uint8_t Position = 0;
    bool AfterSeparator = false;
    TStanding Standing = TStanding::Entry;
    TPlace DropsDown = TPlace::None;
};

constexpr TSpot At(TPlace Place, uint8_t Position) { return {Place, Position}; }
constexpr TSpot AfterSeparator(TPlace Place, uint8_t Position) { return {Place, Position, true}; }
constexpr TSpot InSubmenu(TPlace Place, uint8_t Position) { return {Place, Position, false, TStanding::InSubmenu}; }
constexpr TSpot DropDownButton(TPlace Bar, uint8_t Position, TPlace Popup, bool SeparatorBefore = false)
{
    return {Bar, Position, SeparatorBefore, TStanding::DropDownButton, Popup};
}
constexpr TSpot WasteBasketButton(TPlace Bar, uint8_t Position)
{
    return {Bar, Position, false, TStanding::WasteBasketButton};
}
constexpr TSpot ShowsWithItsGroup(TPlace Popup, uint8_t Position)
{
    return {Popup, Position, false, TStanding::ShowsWithItsGroup};
}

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
// part -, shortcut, image number or -1, kind, checkability, edition rule), its places, its
// execute and update, and what is done to it once when it is made. Category nullptr is the table's.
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
    std::array<TSpot, 5> Places{};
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

// One entry of a place: its row and how it stands there.
struct TPlacedEntry
{
    const TCommandRow *Row;
    TSpot Spot;
};
// The entries the tables give the place, in their order there.
std::vector<TPlacedEntry> EntriesOf(TPlace Place);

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
