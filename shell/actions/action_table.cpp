/*
 * Describes the program's menu and toolbar actions as constant data and answers two questions
 * about a row: which action list it belongs to, and whether this edition shows it. MainActionTable
 * hands out all rows unfiltered; a row's category string is what ListOfCategory takes, and its
 * last value is what IsShownInEdition takes. The two answers are independent of each other, and
 * nothing here changes any state, so the functions can be called in any order. An edition differs
 * from another through the switches in edition_switches.h, not through a table of its own.
 */
#include "shell/actions/action_table.h"

#include "core/environment/edition_switches.h"

#include <cstring>

namespace {

using K = TActionKind;
using W = TShownWhen;

// Grouped as the menus are; the category decides the list (Calculate and JUX have their own).
constexpr TActionRow Rows[] = {
    {"actionFile", "File", nullptr, nullptr, "File", -1, K::Heading, false, W::Always},
    {"actionFileNewSeries", "New Series", nullptr, nullptr, "File", 28, K::Plain, false, W::Always},
    {"actionFileNewEventSeries", "New Event Series", nullptr, nullptr, "File", -1, K::Plain, false, W::Always},
    {"actionFileNewCommentFile", "New Comment File", nullptr, nullptr, "File", 27, K::Plain, false, W::Always},
    {"actionFileRegisterNewPatient", "Activate Patient", "Activate Patient", nullptr, "File", 39, K::Plain, false,
     W::PatientSupportNotUS},
    {"actionFileOpen", "Open", nullptr, "Ctrl+O", "File", 43, K::Plain, false, W::Always},
    {"actionFileImportMain", "Import", nullptr, nullptr, "File", -1, K::Heading, false, W::Always},
    {"actionFileImportQyv600Data", "Import QYV600 Data", nullptr, nullptr, "File", 41, K::Plain, false,
     W::PatientSupport},
    {"actionFileImportFile", "Import file...", "Import a text file using a wizard", nullptr, "File", 43, K::Plain,
     false, W::Always},
    {"actionFileExportMain", "Export", nullptr, nullptr, "File", 42, K::Heading, false, W::Always},
    {"actionFileExportData", "Export Active Plot...", nullptr, nullptr, "File", -1, K::Plain, false, W::Always},
    {"actionFileExportGeneralXML", "Export active patient...", nullptr, nullptr, "File", -1, K::Plain, false,
     W::IntensiveCare},
    {"actionFileGeneratePLEXADemoData", "Generate PLEXA Demo data from Active Plot...",
     "Opens a dialog that let you generate PLEXA demo data from this plot", nullptr, "File", -1, K::Plain, false,
     W::DemoData},
    {"actionFileSave", "Save", nullptr, "Ctrl+S", "File", 44, K::Plain, false, W::Always},
    {"actionFileSaveAs", "Save As...", nullptr, nullptr, "File", -1, K::Plain, false, W::Always},
    {"actionFileClearAll", "Clear All", nullptr, nullptr, "File", -1, K::Plain, false, W::Always},
    {"actionFilePrint", "Print", "Print", "Ctrl+P", "File", 45, K::Plain, false, W::Always},
    {"actionFileMakePicture", "Make Picture", nullptr, nullptr, "File", -1, K::Plain, false, W::Always},
    {"actionFileProperties", "Properties", nullptr, nullptr, "File", 48, K::Plain, false, W::Always},
    {"actionFileExit", "Exit", nullptr, nullptr, "File", -1, K::Plain, false, W::Always},
    {"actionFileEnterEpisodicData", "Episodic Data", "Enter episodic data", nullptr, "File", 34, K::Plain, false,
     W::NotIntensiveCare},
    {"actionFileEnterOnceOnlyData", "Once-Only Data", "Enter once-only data", nullptr, "File", 43, K::Plain, false,
     W::NotIntensiveCare},
    {"actionEdit", "Edit", nullptr, nullptr, "Edit", -1, K::Heading, false, W::Always},
    {"actionEditUndo", "Undo", "Undo", "Ctrl+Z", "Edit", 46, K::Plain, false, W::Always},
    {"actionEditCopy", "Copy", "Copy", "Ctrl+C", "Edit", 30, K::Plain, false, W::Always},
    {"actionEditPaste", "Paste", "Paste", "Ctrl+V", "Edit", 29, K::Plain, false, W::Always},
    {"actionEditPasteWizard", "Paste Wizard...", nullptr, nullptr, "Edit", -1, K::Plain, false, W::Always},
    {"actionView", "View", nullptr, nullptr, "View", -1, K::Heading, false, W::Always},
    {"actionFileExplore", "Explore", "Explore", nullptr, "View", 0, K::Plain, true, W::Always},
    {"actionViewRefresh", "Refresh", nullptr, "F5", "View", -1, K::Plain, false, W::Always},
    {"actionViewToolbars", "Toolbars", nullptr, nullptr, "View", -1, K::Heading, false, W::Always},
    {"actionViewToolbarGeneral", "Explore", nullptr, nullptr, "View", -1, K::Plain, true, W::NotIntensiveCare},
    {"actionViewToolbarXScale", "Scale", nullptr, nullptr, "View", -1, K::Plain, true, W::NotIntensiveCare},
    {"actionViewToolbarPlotTools", "Tools", nullptr, nullptr, "View", -1, K::Plain, true, W::NotIntensiveCare},
    {"actionViewToolbarPlot", "Plot", nullptr, nullptr, "View", -1, K::Plain, true, W::NotIntensiveCare},
    {"actionViewToolbarJux", "JUX", nullptr, nullptr, "View", -1, K::Plain, true, W::IntensiveCare},
    {"actionViewToolbarRichText", "Rich Text", nullptr, nullptr, "View", -1, K::Plain, true, W::Always},
    {"actionViewAnimationControl", "Animation Control", nullptr, nullptr, "View", -1, K::Plain, false,
     W::NotIntensiveCare},
    {"actionViewHistory", "History", nullptr, nullptr, "View", -1, K::Plain, true, W::NotHideHistory},
    {"actionViewZoom", "Zoom", nullptr, nullptr, "View", -1, K::Heading, false, W::Always},
    {"actionViewZoomOut", "Zoom Out", nullptr, "F8", "View", 4, K::Plain, false, W::Always},
    {"actionViewZoomIn", "Zoom In", nullptr, "F7", "View", 3, K::Plain, false, W::Always},
    {"actionViewZoomInMarkedArea", "Zoom In Marked Area", nullptr, "F6", "View", 2, K::Plain, false, W::Always},
    {"actionViewAutoZoom", "Auto Scale", nullptr, nullptr, "View", 1, K::Plain, false, W::Always},
    {"actionViewOptions", "Options", nullptr, nullptr, "View", -1, K::Plain, false, W::Always},
    {"actionTreeView", "Explorer", "Explorer", nullptr, "Tree View", -1, K::Heading, false, W::Always},
    {"actionTreeViewAddTreeItemActions", "New", nullptr, nullptr, "Tree View", -1, K::TreeItem, false, W::Always},
    {"actionTreeViewNew", "New", nullptr, nullptr, "Tree View", -1, K::Heading, false, W::Always},
    {"actionTreeViewEmpty", "(Empty)", nullptr, nullptr, "Tree View", -1, K::Plain, false, W::Always},
    {"actionTreeViewAddPath", "Add Branch", "Add Branch", nullptr, "Tree View", 54, K::Plain, false, W::Always},
    {"actionTreeViewRemoveBrowser", "Remove Branch", "Remove Branch", nullptr, "Tree View", 55, K::TreeItem, false,
     W::Always},
    {"actionTreeViewBrowseFromHere", "Browse From Here...", nullptr, nullptr, "Tree View", -1, K::TreeItem, false,
     W::Always},
    {"actionTreeViewSaveTreeItem", "Save tree item as...", nullptr, nullptr, "Tree View", -1, K::TreeItem, false,
     W::Always},
    {"actionTreeViewMailTreeItemTo", "Mail tree item to", nullptr, nullptr, "Tree View", 56, K::TreeItem, false,
     W::NotIntensiveCare},
    {"actionTreeViewExport", "Export...", nullptr, nullptr, "Tree View", -1, K::TreeItem, false, W::Always},
    {"actionTreeViewDeleteItem", "Delete item", nullptr, nullptr, "Tree View", -1, K::TreeItem, false, W::Always},
    {"actionTreeViewRenameItem", "Rename item", nullptr, nullptr, "Tree View", -1, K::TreeItem, false, W::Always},
    {"actionTreeViewStopCollectingDataForPatient", "Stop collecting data for Patient", nullptr, nullptr, "Tree View",
     -1, K::TreeItem, false, W::NotUS},
    {"actionTreeViewRegisterPatient", "Activate Patient", nullptr, nullptr, "Tree View", -1, K::TreeItem, true,
     W::Always},
    {"actionTreeViewArchivePatient", "Archive", nullptr, nullptr, "Tree View", -1, K::TreeItem, true, W::Always},
    {"actionTreeViewDepersonalize", "Depersonalize", nullptr, nullptr, "Tree View", -1, K::TreeItem, false, W::Always},
    {"actionPlot", "Plot", nullptr, nullptr, "Plot", -1, K::Heading, false, W::Always},
    {"actionPlotHidePoints", "Hide Points", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotUnhidePoints", "Unhide Points", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotShowHiddenPoints", "Show Hidden Points", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Always},
    {"actionPlotCopyScaleToAllAxis", "Copy Scale to all Axis", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotReload", "Reload", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotToOneAxis", "Use Same Axis", nullptr, "Ctrl+1", "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotSortSeries", "Sort Series", nullptr, "Ctrl+Q", "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotNoOffset", "No Offset", nullptr, "Ctrl+N", "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotDeleteSeries", "Delete Series", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotAutoscaleAxis", "Autoscale Axis", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Always},
    {"actionPlotShowAxisGrid", "Show Grid", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Always},
    {"actionPlotFastRescale", "Fast scale", nullptr, "Ctrl+R", "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotAxisTimeScaleDays", "Days", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Always},
    {"actionPlotAxisTimeScaleHours", "Hours", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Always},
    {"actionPlotAxisTimeScaleMinutes", "Minutes", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Always},
    {"actionPlotOrdinalTime", "Ordinals", nullptr, nullptr, "Plot", -1, K::Plot, true, W::Never},
    {"actionPlotAnnotationSendToBack", "Send to Back", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotAnnotationBringToFront", "Bring to Front", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotDelete", "Delete", nullptr, nullptr, "Plot", -1, K::Plot, false, W::Always},
    {"actionPlotCalculate", "Calculate", nullptr, nullptr, "Plot", 20, K::Plain, false, W::Always},
    {"actionPlotChangeWindowCaption", "Change Window Caption", nullptr, nullptr, "Plot", -1, K::Plain, false,
     W::Always},
    {"actionPlotSeparateCurves", "Separate Curves", nullptr, nullptr, "Plot", -1, K::Plain, true, W::Always},
    {"actionPlotNoSeparateCurves", "Auto Scale", nullptr, nullptr, "Plot", 1, K::Plain, true, W::Always},
    {"actionPlotSynchronizeAllScales", "Synchronize Axis Scales", nullptr, nullptr, "Plot", -1, K::Plain, false,
     W::Always},
    {"actionPlotIndex100", "Normalization", nullptr, nullptr, "Plot", 15, K::Plain, false, W::Always},
    {"actionPlotNoIndex100", "No Normalization", nullptr, nullptr, "Plot", 16, K::Plain, false, W::Always},
    {"actionPlotSynchronize", "Synchronize", nullptr, nullptr, "Plot", 18, K::Plain, false, W::Always},
    {"actionPlotNoSynchronise", "No Synchronize", nullptr, nullptr, "Plot", 19, K::Plain, false, W::Always},
    {"actionPlotSyncPointsInAntsRect", "Synchronize", nullptr, nullptr, "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotSelectAll", "Select All", nullptr, "Ctrl+A", "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotSelectAllSeries", "Select All Series", nullptr, "Ctrl+Alt+A", "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotSelectInterval", "Select Interval", nullptr, nullptr, "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotDeletePoints", "Delete Points", nullptr, nullptr, "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotEditComment", "Comment", nullptr, nullptr, "Plot", 52, K::Plain, true, W::Always},
    {"actionPlotEditDataSet", "Spreadsheet", nullptr, nullptr, "Plot", 53, K::Plain, true, W::Always},
    {"actionPlotAddHelpLine", "Add Regression", nullptr, nullptr, "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotDeleteHelpLine", "Delete Line", nullptr, nullptr, "Plot", -1, K::Plain, false, W::Always},
    {"actionPlotXScale", "X-Scale", nullptr, nullptr, "Plot", -1, K::Heading, false, W::Always},
    {"actionPlotXScale1900DateTime", "Date-Time", nullptr, nullptr, "Plot", 25, K::Plain, true, W::Always},
    {"actionPlotXScaleRelativeTime", "Elapsed Time", nullptr, nullptr, "Plot", 24, K::Plain, true, W::Always},
    {"actionPlotXScaleOrdinal", "Ordinal", nullptr, nullptr, "Plot", 23, K::Plain, true, W::Always},
    {"actionPlotXScaleValue", "Value", nullptr, nullptr, "Plot", 26, K::Plain, true, W::Always},
    {"actionXScale", "Scale", "Current x-scale", nullptr, "", 31, K::Plain, false, W::Always},
    {"actionWasteBasket", "Wastebasket", nullptr, nullptr, "", 12, K::Heading, false, W::Always},
    {"actionTools", "Tools", nullptr, nullptr, "Tools", -1, K::Heading, false, W::Always},
    {"actionToolPointer", "Pointer", nullptr, nullptr, "Tools", 5, K::Plain, true, W::Always},
    {"actionToolLine", "Display Value", nullptr, nullptr, "Tools", 6, K::Plain, true, W::Always},
    {"actionToolMoveX", "Move Curve", nullptr, nullptr, "Tools", 7, K::Plain, true, W::Always},
    {"actionToolMoveY", "Scale Curve", nullptr, nullptr, "Tools", 8, K::Plain, true, W::Always},
    {"actionToolSelect", "Select", nullptr, nullptr, "Tools", 10, K::Plain, true, W::Always},
    {"actionToolEvents", "Add Event", nullptr, nullptr, "Tools", 11, K::Plain, true, W::NotUS},
    {"actionToolAddPoints", "Add/Edit Point", nullptr, nullptr, "Tools", 22, K::Plain, true, W::Always},
    {"actionToolZoomIn", "Zoom In", nullptr, nullptr, "Tools", 3, K::Plain, true, W::Always},
    {"actionToolZoomOut", "Zoom Out", nullptr, nullptr, "Tools", 4, K::Plain, true, W::Always},
    {"actionAdd", "Add Series", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionSubtract", "Subtract Series", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionDivide", "Divide Series", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionMultiply", "Multiply Series", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionAddConstant", "Add Constant", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionMultiplyWithConstant", "Multiply with Constant", nullptr, nullptr, "Calculate", -1, K::Plain, false,
     W::Always},
    {"actionMedian", "Median", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionMean", "Mean", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionSEM", "SEM", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionStdDev", "Std Deviation", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionRegression", "Regression", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionHistogram", "Histogram", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionDependentHistogram", "Dependent Histograms", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Never},
    {"actionMergeSeries", "Merge Series", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionCluster", "Cluster Series", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Always},
    {"actionAdverseEvent", "Adverse Event", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::AdverseEvents},
    {"actionAdverseEventTimeWindow", "Adverse Event Summary", nullptr, nullptr, "Calculate", -1, K::Plain, false,
     W::AdverseEvents},
    {"actionAnova", "Anova", nullptr, nullptr, "Calculate", -1, K::Plain, false, W::Never},
    {"actionMonitors", "Monitors", nullptr, nullptr, "Monitors", -1, K::Heading, false, W::PatientSupportNotUS},
    {"actionMonitorsSetUp", "Setup", nullptr, nullptr, "Monitors", -1, K::Plain, false, W::Always},
    {"actionMonitorsStartAll", "Start All", nullptr, nullptr, "Monitors", -1, K::Plain, false, W::Always},
    {"actionMonitorsStopCollectingAllData", "Abort All", nullptr, nullptr, "Monitors", -1, K::Plain, false, W::Always},
    {"actionMonitorsButton", "Monitors", nullptr, nullptr, "Monitors", 14, K::Heading, false, W::Always},
    {"actionJuxRegisterPatient", "Activate Patient", nullptr, nullptr, "JUX", 35, K::Plain, false, W::Always},
    {"actionJuxUnregisterPatient", "Deactivate Patient", nullptr, nullptr, "JUX", 36, K::Plain, false, W::Always},
    {"actionJuxEvent", "Add Event", nullptr, nullptr, "JUX", 34, K::Plain, false, W::Always},
    {"actionJuxPatientDemographics", "Patient Demographics", "Data entered only once per patient", nullptr, "JUX", 43,
     K::Plain, false, W::Always},
    {"actionJuxActiveMonitorConnections", "Active Connections", nullptr, nullptr, "JUX", 37, K::Plain, false,
     W::Always},
    {"actionJuxReloadCurrent", "Reload Template", "Reload Template", nullptr, "JUX", 32, K::Plain, false, W::Always},
    {"actionJuxTemplatesMainMenu", "Templates", nullptr, nullptr, "JUX", -1, K::Heading, false, W::TemplateTabs},
    {"actionJuxSetup", "JUX Templates Setup", nullptr, nullptr, "JUX", -1, K::Plain, true, W::Always},
    {"actionJuxCategory", "Templates...", nullptr, nullptr, "JUX", -1, K::Heading, false, W::Always},
    {"actionJuxTemplates", "Templates", nullptr, nullptr, "JUX", 33, K::Heading, false, W::Always},
    {"actionWindow", "Window", nullptr, nullptr, "Window", -1, K::Heading, false, W::Always},
    {"actionWindowCascade", "Cascade", nullptr, nullptr, "Window", -1, K::Window, false, W::Always},
    {"actionWindowTileHorizontal", "Tile Horizontal", nullptr, nullptr, "Window", -1, K::Window, false, W::Always},
    {"actionWindowTileVertical", "Tile Vertical", nullptr, nullptr, "Window", -1, K::Window, false, W::Always},
    {"actionWindowMinimizeAll", "Minimize All", nullptr, nullptr, "Window", -1, K::Window, false, W::Always},
    {"actionWindowArrange", "Arrange", nullptr, nullptr, "Window", -1, K::Window, false, W::Always},
    {"actionWindowClose", "Close", nullptr, nullptr, "Window", -1, K::Window, false, W::Always},
    {"actionHelp", "Help", nullptr, nullptr, "Help", -1, K::Heading, false, W::Always},
    {"actionHelpContents", "Contents", nullptr, "F1", "Help", 40, K::Plain, false, W::Always},
    {"actionHelpSearch", "Search", nullptr, nullptr, "Help", -1, K::Plain, false, W::Never},
    {"actionHelpHowToUseHelp", "How to use Help", nullptr, nullptr, "Help", -1, K::Plain, false, W::Never},
    {"actionHelpTutorial", "Tutorial", nullptr, nullptr, "Help", -1, K::Plain, false, W::Always},
    {"actionHelpQyvHomepage", "Vorel on the Web", nullptr, nullptr, "Help", -1, K::Plain, false, W::Always},
    {"actionHelpAbout", "About", nullptr, nullptr, "Help", -1, K::Plain, false, W::Always},
};

} // namespace

// The span refers to the constant array itself, so it stays valid for the whole run and nothing
// has to be freed. Rows that this edition does not show are included, so the caller has to ask
// IsShownInEdition about each one. The third and fourth strings, such as "Paste" and "Ctrl+V", are
// null in many rows and need a check before use. Captions do not identify a row: "Activate
// Patient" stands under File, Tree View and JUX, and "Synchronize" twice under Plot. The first
// string tells such rows apart, as actionPlotSynchronize and actionPlotSyncPointsInAntsRect.
std::span<const TActionRow> MainActionTable() { return Rows; }

// Goes by the category alone, not by a row's name or caption, and these can point elsewhere.
// actionPlotCalculate has the caption "Calculate" but the category "Plot", and
// actionViewToolbarJux has the category "View", so both belong to Main. Likewise actionFileExplore
// is a View row in spite of its name. Category must not be null, since strcmp reads through it;
// the rows keep to this by using an empty string where they have no category.
TActionListId ListOfCategory(const char *Category)
{
    // Compares the characters, because two equal string literals need not share an address and
    // comparing the pointers could fail. actionMedian and actionHistogram, for example, come out
    // here.
    if (std::strcmp(Category, "Calculate") == 0)
        return TActionListId::Calculate;
    // The match is exact, upper and lower case included: "JUX" is found, while "Jux", as the
    // enumerator is spelled, would end up in Main.
    if (std::strcmp(Category, "JUX") == 0)
        return TActionListId::Jux;
    // Whatever is left belongs to Main: File, Edit, View, Tree View, Plot, Tools, Monitors, Window
    // and Help, as well as the empty category of actionXScale and actionWasteBasket. A misspelt
    // category also lands here without any sign of it, so a new row for one of the other two lists
    // needs its category spelled exactly as above.
    return TActionListId::Main;
}

// Turns a row's condition into yes or no for the edition at hand. Each row is judged by itself,
// and hiding a heading does not hide the rows of its category: actionMonitors depends on patient
// support, while actionMonitorsSetUp and actionMonitorsStartAll are marked Always. Rows with the
// same caption can differ as well: "Activate Patient" is conditional under File but Always under
// Tree View and JUX. A condition therefore has to be set on every row it is meant for.
bool IsShownInEdition(TShownWhen When)
{
    // There is no default label, so a compiler that checks switches over enums can point out an
    // enumerator added to TShownWhen without a case here.
    switch (When) {
    case W::Always:
        return true;
    // Such rows, actionAnova and actionHelpSearch among them, are hidden in every edition but
    // still part of what MainActionTable returns, so a search by name finds them.
    case W::Never:
        return false;
    // Together with the next case this splits the toolbar entries in two: with
    // IntensiveCareEdition set, the View rows offer the JUX toolbar, otherwise Explore, Scale,
    // Tools and Plot. The Rich Text entry is marked Always and appears either way.
    case W::IntensiveCare:
        return IntensiveCareEdition;
    // The exact opposite of the case above, so a pair of rows marked with these two values shows
    // one of them in any edition. The entries for episodic and once-only data are among those that
    // go away in intensive care.
    case W::NotIntensiveCare:
        return !IntensiveCareEdition;
    // Looks at the US switch alone; actionToolEvents is therefore shown outside the US edition
    // whether or not there is patient support.
    case W::NotUS:
        return !USEdition;
    // Patient support is enough here, even in a US edition, so the import row marked with it can
    // be shown where the rows of the next case are not.
    case W::PatientSupport:
        return PatientSupportEdition;
    // Needs both: with patient support on and USEdition set the answer is no, and without patient
    // support it is no whatever USEdition says. actionFileRegisterNewPatient and the
    // actionMonitors heading depend on it.
    case W::PatientSupportNotUS:
        return PatientSupportEdition && !USEdition;
    // Has a switch of its own, separate from IntensiveCareEdition. It governs
    // actionJuxTemplatesMainMenu, while actionJuxTemplates and actionJuxCategory are marked Always
    // and stay.
    case W::TemplateTabs:
        return TemplateAndPatientTabs;
    case W::DemoData:
        return DemoDataGenerator;
    // Governs both adverse event rows in the Calculate category, the single one and the summary,
    // so they come and go together.
    case W::AdverseEvents:
        return AdverseEventActions;
    // The switch says when to hide, the condition when to show, hence the negation: HideHistory
    // set means that actionViewHistory is not shown.
    case W::NotHideHistory:
        return !HideHistory;
    }
    // Reached only with a value that none of the cases names. It counts as shown, so an action
    // with an unhandled condition turns up in the menus rather than going missing unnoticed. Every
    // path needs a result, as running off the end of a function that returns a value is undefined.
    return true;
}
