// The order of the plot window's Edit and Plot menus and of its pop-up, one list a place: the
// names of the rows that stand there, the window's own (in this folder's menu tables) and the
// main window's, "-" for a separator, and how an entry stands where it is not a plain one
// (InSubmenu, ShowsWithItsGroup). The main window's places are in
// shell/main/commands/main_window_places.cpp.

#include "shell/plot_window/plot_window_menu_tables.h"

namespace {

using P = TPlace;

// One entry a line, in the order it shows.
// clang-format off

// The Edit menu, which stands on the main window's bar while the window is active.
constexpr TPlaceEntry PlotWindowEditMenu[] = {
    "actionEditUndo",
    "actionEditCopy",
    "actionEditPaste",
    "actionEditPasteWizard",
    "actionPlotEditComment",
    "actionPlotEditDataSet",
    "actionPlotSelectAll",
    "actionPlotSelectInterval",
    "actionPlotSelectAllSeries",
    "actionPlotDeleteSeries",
};

// The Plot menu, likewise, with its X-Scale and Calculate submenus.
constexpr TPlaceEntry PlotWindowPlotMenu[] = {
    "actionPlotChangeWindowCaption",
    "actionPlotXScale",
    InSubmenu("actionPlotXScale1900DateTime"),
    InSubmenu("actionPlotXScaleRelativeTime"),
    InSubmenu("actionPlotXScaleOrdinal"),
    InSubmenu("actionPlotXScaleValue"),
    "actionPlotSeparateCurves",
    "actionPlotNoSeparateCurves",
    "actionPlotSynchronizeAllScales",
    "actionPlotIndex100",
    "actionPlotNoIndex100",
    "actionPlotSynchronize",
    "actionPlotNoSynchronise",
    "actionPlotCalculate",
    InSubmenu("actionAdd"),
    InSubmenu("actionSubtract"),
    InSubmenu("actionDivide"),
    InSubmenu("actionMultiply"),
    InSubmenu("actionAddConstant"),
    InSubmenu("actionMultiplyWithConstant"),
    InSubmenu("actionMedian"),
    InSubmenu("actionMean"),
    InSubmenu("actionSEM"),
    InSubmenu("actionStdDev"),
    InSubmenu("actionRegression"),
    InSubmenu("actionHistogram"),
    InSubmenu("actionDependentHistogram"),
    InSubmenu("actionMergeSeries"),
    InSubmenu("actionCluster"),
    InSubmenu("actionAdverseEvent"),
    InSubmenu("actionAdverseEventTimeWindow"),
    InSubmenu("actionAnova"),
};

// The pop-up; a separator shows only between groups that show, told by their plain entries.
constexpr TPlaceEntry PlotWindowPopup[] = {
    ShowsWithItsGroup("actionPlotSyncPointsInAntsRect"),
    "actionPlotDeletePoints",
    "actionPlotHidePoints",
    "actionPlotUnhidePoints",
    "actionPlotShowHiddenPoints",
    "actionPlotEditComment",
    "actionPlotEditDataSet",
    "actionPlotReload",
    "actionPlotNoOffset",
    "actionPlotShowAxisGrid",
    "actionPlotFastRescale",
    "actionPlotAutoscaleAxis",
    "actionPlotCopyScaleToAllAxis",
    ShowsWithItsGroup("actionPlotAddHelpLine"),
    ShowsWithItsGroup("actionPlotDeleteHelpLine"),
    "-",
    "actionPlotDeleteSeries",
    ShowsWithItsGroup("actionPlotSortSeries"),
    ShowsWithItsGroup("actionPlotToOneAxis"),
    "actionPlotAxisTimeScaleDays",
    "actionPlotAxisTimeScaleHours",
    "actionPlotAxisTimeScaleMinutes",
    ShowsWithItsGroup("actionPlotXScale"),
    InSubmenu("actionPlotXScale1900DateTime"),
    InSubmenu("actionPlotXScaleRelativeTime"),
    InSubmenu("actionPlotXScaleOrdinal"),
    InSubmenu("actionPlotXScaleValue"),
    "-",
    "actionEditCopy",
    "actionEditPaste",
    "-",
    "actionViewZoomOut",
    "actionViewZoomIn",
    ShowsWithItsGroup("actionPlotOrdinalTime"),
    "actionViewZoomInMarkedArea",
    "actionPlotNoSeparateCurves",
    "actionPlotSeparateCurves",
    "actionPlotSynchronizeAllScales",
    "-",
    "actionFileProperties",
};

// clang-format on

constexpr TPlaceList PlotWindowLists[] = {
    {P::PlotWindowEditMenu, PlotWindowEditMenu},
    {P::PlotWindowPlotMenu, PlotWindowPlotMenu},
    {P::PlotWindowPopup, PlotWindowPopup},
};

} // namespace

std::span<const TPlaceList> PlotWindowPlaces() { return PlotWindowLists; }
