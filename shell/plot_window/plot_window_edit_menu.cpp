// The plot window's Edit menu's own entries: its panes, the selections and deleting series.

#include "shell/plot_window/plot_window_menu_tables.h"

#include "core/controls/qyv_table.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/plot_window_command_checks.h"

#include <QAction>
#include <QSplitter>
#include <QTextEdit>

namespace {

// Defines the window's own Edit menu commands as rows of a table, each with an Execute step that
// acts and an Update step that sets the action's state. Update can run without a plot window, so
// it tests the pointer before using it, while Execute uses the window or plot directly. The two
// pane commands take a height above 1 as open, and read that state back from the pane instead of
// keeping a flag.
void DeleteSelectedSeries(const TCommandCall &Call)
{
    Call.Main.actionPlotDeleteSeriesExecutePlotTarget(&Call.Action, Call.Plot);
}

using K = TActionKind;

// The names tie these rows to the place lists, which also set the order in the menus, so a renamed
// row must be renamed there too.
constexpr TCommandRow PlotWindowEditRows[] = {
    {.Name = "actionPlotEditComment",
     .Caption = "Comment",
     .ImageIndex = 52,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute =
         [](const TCommandCall &Call) {
             TogglePane(*Call.PlotWindow->splitterEditor, *Call.PlotWindow->Editor,
                        Call.PlotWindow->widget()->height());
             // Runs after the toggle, because the toolbar's visibility is to follow the pane's new
             // state.
             Call.Main.UpdateToolbarRichTextVisibility();
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow);
             // The check mark comes from the pane's height, so a pane closed by dragging the
             // splitter is unchecked as well.
             Call.Action.setChecked(Call.PlotWindow && Call.PlotWindow->Editor->height() > 1);
         }},
    {.Name = "actionPlotEditDataSet",
     .Caption = "Spreadsheet",
     .ImageIndex = 53,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute =
         [](const TCommandCall &Call) {
             TogglePane(*Call.PlotWindow->splitterEditor, *Call.PlotWindow->DataTable,
                        Call.PlotWindow->widget()->height());
             // The toggle may have opened or closed the table, so the window is told afterwards
             // and works from the new height.
             Call.PlotWindow->DataTableVisibilityMaybeChanged();
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow);
             Call.Action.setChecked(Call.PlotWindow && Call.PlotWindow->DataTable->height() > 1);
         }},
    {.Name = "actionPlotSelectAll",
     .Caption = "Select All",
     .Shortcut = "Ctrl+A",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.Plot->SelectAllSeries(); },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionPlotSelectInterval",
     .Caption = "Select Interval",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { SelectPlotInterval(*Call.Plot, &Call.Main); },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionPlotSelectAllSeries",
     .Caption = "Select All Series",
     .Shortcut = "Ctrl+Alt+A",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.Plot->SelectAllSeries(); },
     .Update =
         [](const TCommandCall &Call) {
             // Selecting every series needs a plot that allows more than one to be selected.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetMultiSelect());
         }},
    {.Name = "actionPlotDeleteSeries",
     .Caption = "Delete Series",
     .Kind = K::Plot,
     .Execute = DeleteSelectedSeries,
     .Update = UpdateForSelectedSeries},
};

} // namespace

// The header's extern declaration gives this const table external linkage; without it the table
// would be local to this file. The 1 is the group number by which the menu merges into the main
// window's bar.
const TMenuTable PlotWindowEditMenuTable{"Plot", TActionListId::Main, nullptr, TPlace::PlotWindowEditMenu,
                                         1,      PlotWindowEditRows};
