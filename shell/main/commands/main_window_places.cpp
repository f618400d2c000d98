// The order of every menu, pop-up and tool bar of the main window, one list a place: the names
// of the rows that stand there (the rows are in the menus' tables, one file a menu), "-" for a
// separator, and how an entry stands where it is not a plain one (InSubmenu: an entry of the
// submenu of the heading before it; DropDownButton, WasteBasketButton). An entry is added to a
// place by writing its row's name here where it shows; the plot window's places are in
// shell/plot_window/plot_window_places.cpp.

#include "shell/main/commands/menu_tables.h"

namespace {

using P = TPlace;

// One entry a line, in the order it shows.
// clang-format off

// The File menu.
constexpr TPlaceEntry FileMenu[] = {
    "actionFileNewSeries",
    "actionFileNewEventSeries",
    "actionFileNewCommentFile",
    "actionFileRegisterNewPatient",
    "-",
    "actionFileOpen",
    "actionFileImportMain",
    InSubmenu("actionFileImportQyv600Data"),
    InSubmenu("actionFileImportFile"),
    "actionFileExportMain",
    InSubmenu("actionFileExportData"),
    InSubmenu("actionFileExportGeneralXML"),
    InSubmenu("actionFileGeneratePLEXADemoData"),
    "actionFileSave",
    "actionFileSaveAs",
    "actionFileClearAll",
    "-",
    "actionFilePrint",
    "actionFileMakePicture",
    "-",
    "actionFileProperties",
    "-",
    "actionFileExit",
};

// The Edit menu.
constexpr TPlaceEntry EditMenu[] = {
    "actionEditUndo",
    "-",
    "actionEditCopy",
    "actionEditPaste",
    "actionEditPasteWizard",
};

// The View menu, with the tool-bar toggles in its "Toolbars" submenu.
constexpr TPlaceEntry ViewMenu[] = {
    "actionFileExplore",
    "actionViewToolbars",
    InSubmenu("actionViewToolbarGeneral"),
    InSubmenu("actionViewToolbarXScale"),
    InSubmenu("actionViewToolbarPlotTools"),
    InSubmenu("actionViewToolbarPlot"),
    InSubmenu("actionViewToolbarJux"),
    InSubmenu("actionViewToolbarRichText"),
    "actionViewAnimationControl",
    "actionViewHistory",
    "-",
    "actionViewZoomOut",
    "actionViewZoomIn",
    "actionViewZoomInMarkedArea",
    "actionViewOptions",
};

// The Explorer menu (the data browser's), whose "New" submenu its heading fills.
constexpr TPlaceEntry ExplorerMenu[] = {
    "actionViewRefresh",
    "actionTreeViewStopCollectingDataForPatient",
    "actionTreeViewRegisterPatient",
    "-",
    "actionTreeViewAddPath",
    "actionTreeViewRemoveBrowser",
    "actionTreeViewBrowseFromHere",
    "-",
    "actionTreeViewSaveTreeItem",
    "actionTreeViewMailTreeItemTo",
    "-",
    "actionTreeViewDeleteItem",
    "actionTreeViewRenameItem",
    "-",
    "actionTreeViewNew",
    InSubmenu("actionTreeViewEmpty"),
};

// The Tools menu: the plot tools.
constexpr TPlaceEntry ToolsMenu[] = {
    "actionToolPointer",
    "actionToolLine",
    "actionToolMoveX",
    "actionToolMoveY",
    "actionToolSelect",
    "actionToolEvents",
    "actionToolAddPoints",
    "actionToolZoomIn",
    "actionToolZoomOut",
};

// The Monitors menu; its builder adds the monitors' placeholder at its end.
constexpr TPlaceEntry MonitorsMenu[] = {
    "actionMonitorsSetUp",
    "-",
    "actionMonitorsStartAll",
    "actionMonitorsStopCollectingAllData",
};

// The Templates menu.
constexpr TPlaceEntry TemplatesMenu[] = {
    "actionJuxCategory",
    "-",
    "actionJuxReloadCurrent",
    "actionJuxSetup",
};

// The Window menu; its heading lists the children after these.
constexpr TPlaceEntry WindowMenu[] = {
    "actionWindowCascade",
    "actionWindowTileHorizontal",
    "actionWindowTileVertical",
    "-",
    "actionWindowMinimizeAll",
    "actionWindowArrange",
    "-",
    "actionWindowClose",
};

// The Help menu.
constexpr TPlaceEntry HelpMenu[] = {
    "actionHelpContents",
    "actionHelpSearch",
    "actionHelpHowToUseHelp",
    "actionHelpTutorial",
    "-",
    "actionHelpQyvHomepage",
    "-",
    "actionHelpAbout",
};

// The work area's pop-up.
constexpr TPlaceEntry WorkAreaPopup[] = {
    "actionViewHistory",
    "actionFileNewSeries",
    "actionFileNewCommentFile",
    "actionEditPaste",
    "-",
    "actionWindowArrange",
    "actionWindowCascade",
    "actionWindowTileHorizontal",
    "actionWindowTileVertical",
    "actionWindowMinimizeAll",
    "-",
    "actionHelpContents",
    "actionFileProperties",
};

// The data browser's pop-up.
constexpr TPlaceEntry TreeViewPopup[] = {
    "actionViewRefresh",
    "actionTreeViewStopCollectingDataForPatient",
    "actionTreeViewRegisterPatient",
    "-",
    "actionTreeViewAddPath",
    "actionTreeViewRemoveBrowser",
    "actionTreeViewBrowseFromHere",
    "-",
    "actionTreeViewSaveTreeItem",
    "actionTreeViewMailTreeItemTo",
    "actionTreeViewExport",
    "-",
    "actionTreeViewDeleteItem",
    "actionTreeViewRenameItem",
    "-",
    "actionTreeViewNew",
    InSubmenu("actionTreeViewEmpty"),
};

// The monitors' pop-up (the Monitors button's), which ends with the placeholder too.
constexpr TPlaceEntry MonitorsPopup[] = {
    "actionMonitorsStopCollectingAllData",
};

// The calculations' pop-up, which the Calculate buttons drop.
constexpr TPlaceEntry CalculationsPopup[] = {
    "actionAdd",
    "actionSubtract",
    "actionDivide",
    "actionMultiply",
    "-",
    "actionAddConstant",
    "actionMultiplyWithConstant",
    "-",
    "actionMedian",
    "actionMean",
    "actionSEM",
    "actionStdDev",
    "actionAnova",
    "-",
    "actionRegression",
    "actionHistogram",
    "actionDependentHistogram",
    "-",
    "actionCluster",
    "actionMergeSeries",
    "actionAdverseEvent",
    "actionAdverseEventTimeWindow",
};

// The X scale's pop-up, which the Scale button drops.
constexpr TPlaceEntry XScalePopup[] = {
    "actionPlotXScale1900DateTime",
    "actionPlotXScaleRelativeTime",
    "actionPlotXScaleOrdinal",
    "actionPlotXScaleValue",
};

// The tool-bar area's pop-up.
constexpr TPlaceEntry ToolbarsPopup[] = {
    "actionViewToolbarGeneral",
    "actionViewToolbarXScale",
    "actionViewToolbarPlotTools",
    "actionViewToolbarPlot",
    "actionViewToolbarJux",
    "actionViewToolbarRichText",
};

// The general tool bar.
constexpr TPlaceEntry GeneralBar[] = {
    "actionFileNewSeries",
    "actionFileNewCommentFile",
    "actionEditCopy",
    "actionEditPaste",
    "actionFileEnterEpisodicData",
    "actionFileEnterOnceOnlyData",
};

// The plot tools' bar.
constexpr TPlaceEntry PlotToolsBar[] = {
    "actionToolPointer",
    "actionToolLine",
    "actionToolMoveX",
    "actionToolMoveY",
    "actionToolSelect",
    "actionToolEvents",
    "actionToolAddPoints",
    "actionToolZoomIn",
    "actionToolZoomOut",
};

// The Plot tool bar.
constexpr TPlaceEntry PlotBar[] = {
    "actionViewAutoZoom",
    WasteBasketButton("actionWasteBasket"),
    "actionPlotIndex100",
    "actionPlotNoIndex100",
    "actionPlotSynchronize",
    "actionPlotNoSynchronise",
    DropDownButton("actionPlotCalculate", P::CalculationsPopup),
};

// The X scale's tool bar.
constexpr TPlaceEntry XScaleBar[] = {
    DropDownButton("actionXScale", P::XScalePopup),
};

// The JUX bar.
constexpr TPlaceEntry JuxBar[] = {
    "actionFileExplore",
    "actionJuxRegisterPatient",
    "actionJuxUnregisterPatient",
    "-",
    "actionToolPointer",
    "actionToolLine",
    "actionToolMoveY",
    "actionToolMoveX",
    "actionToolZoomIn",
    "actionToolZoomOut",
    "-",
    "actionViewAutoZoom",
    WasteBasketButton("actionWasteBasket"),
    DropDownButton("actionPlotCalculate", P::CalculationsPopup),
    "-",
    "actionJuxReloadCurrent",
    "actionJuxEvent",
    "-",
    DropDownButton("actionJuxActiveMonitorConnections", P::ActiveConnectionsPopup),
    "actionJuxPatientDemographics",
};

// clang-format on

constexpr TPlaceList MainWindowLists[] = {
    {P::FileMenu, FileMenu},
    {P::EditMenu, EditMenu},
    {P::ViewMenu, ViewMenu},
    {P::ExplorerMenu, ExplorerMenu},
    {P::ToolsMenu, ToolsMenu},
    {P::MonitorsMenu, MonitorsMenu},
    {P::TemplatesMenu, TemplatesMenu},
    {P::WindowMenu, WindowMenu},
    {P::HelpMenu, HelpMenu},
    {P::WorkAreaPopup, WorkAreaPopup},
    {P::TreeViewPopup, TreeViewPopup},
    {P::MonitorsPopup, MonitorsPopup},
    {P::CalculationsPopup, CalculationsPopup},
    {P::XScalePopup, XScalePopup},
    {P::ToolbarsPopup, ToolbarsPopup},
    {P::GeneralBar, GeneralBar},
    {P::PlotToolsBar, PlotToolsBar},
    {P::PlotBar, PlotBar},
    {P::XScaleBar, XScaleBar},
    {P::JuxBar, JuxBar},
};

} // namespace

std::span<const TPlaceList> MainWindowPlaces() { return MainWindowLists; }
