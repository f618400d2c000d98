// The actions on the active plot window: each row its update and execute, which run only with
// a plot window (the update then switches the action off).

#include "shell/main/commands/main_actions.h"

#include "core/axis/axis.h"
#include "core/controls/qyv_table.h"
#include "core/series/help_line.h"
#include "core/series/serie.h"
#include "platform/shell/image_list.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/actions/action_updater.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Supplies the commands of the active plot window, among them synchronizing, indexing, the X scale
// format, zooming and the editor and table panes. TMainActions::AttachPlotWindowHandlers turns
// each table row into two closures that look up the active plot window at the moment they run. An
// execute gets that window and its plot as references and is skipped when there is none; an update
// gets a pointer and must test it before reading the plot. Nothing is remembered between calls
// except the image number kept as a property on two of the actions.
struct TPlotWindowCall
{
    TfrmMain &Main;
    TPlotMDIChild &Child;
    // The plot of Child itself, taken from it as the call is built, so the two belong together.
    TQyvObjectPlot &Plot;
};

using TPlotWindowExecute = void (*)(const TPlotWindowCall &Call);
// Child is nullptr without an active plot window.
using TPlotWindowUpdate = void (*)(QAction &Action, TfrmMain &Main, TPlotMDIChild *Child);

struct TPlotWindowActionRow
{
    const char *Name;
    TPlotWindowExecute Execute;
    TPlotWindowUpdate Update;
};

// These three tests answer false without a plot window, so an update may pass its Child straight
// on.
bool PlotWindowHasYAxes(const TPlotMDIChild *Child) { return Child && Child->Plot->GetYAxis().Count() > 0; }
bool PlotWindowIsMarked(const TPlotMDIChild *Child) { return Child && Child->Plot->GetPlotAreaHasBeenMarked(); }
bool PlotWindowHasAntRect(const TPlotMDIChild *Child) { return Child && !Child->Plot->GetAntRect().IsEmpty(); }

// Covers the X and the Y axes. A list without axes doesn't count against the answer.
bool EveryAxisIsAutoscaled(const TQyvObjectPlot &Plot)
{
    for (const TAxisList *list : {&Plot.GetXAxis(), &Plot.GetYAxis()})
        for (int32_t i = 0; i < list->Count(); ++i)
            if (!list->Get(i)->IsAutoscaled(false))
                return false;
    return true;
}

// The one selected help line of an ordinary series, else nullptr.
THelpLine *SelectedHelpLine(const TQyvObjectPlot &Plot)
{
    const auto &selected = Plot.GetActivePlotObjectsList();
    // Guards front() below and makes a selection of several objects count as none.
    if (selected.size() != 1)
        return nullptr;
    auto *line = dynamic_cast<THelpLine *>(selected.front()->ActiveObject);
    // The owner is required because deleting the line goes through it.
    return line && line->GetOwner() ? line : nullptr;
}

// The format is set first, so the zoom works on the new one. The two time formats ask for the
// zoom, ordinal and value don't.
void SetXFormatAndMaybeAutoZoom(const TPlotWindowCall &Call, TSerieAxisCapabilities Format, bool AutoZoom)
{
    Call.Plot.SetXAxisFormat(Format);
    if (AutoZoom)
        Call.Child.DoAutoZoom();
}

// The two states are independent: enabled says the format is possible, ticked says it is in use.
// Without a plot window both are off.
void UpdateXFormatAction(QAction &Action, TPlotMDIChild *Child, TSerieAxisCapabilities Format)
{
    Action.setEnabled(Child && Child->Plot->GetPossibleXAxisFormat().Contains(Format));
    Action.setChecked(Child && Child->Plot->GetXAxisFormat() == Format);
}

// Drops the menu of every visible drop-down button of the action on the bars, in their order.
void DropDownButtonsOf(const QAction &Action, std::initializer_list<QToolBar *> Bars)
{
    for (QToolBar *bar : Bars) {
        if (!bar || !bar->isVisible())
            continue;
        // Buttons are matched by their default action, since one action may stand on several bars.
        // QToolButton::showMenu returns only once the menu has closed, so a second visible button
        // drops its menu after the first is done.
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->defaultAction() == &Action && button->isVisible() && button->menu())
                button->showMenu();
    }
}

void EnableWithPlotWindow(QAction &Action, TfrmMain &, TPlotMDIChild *Child) { Action.setEnabled(Child); }

// Not every row sets the visibility; those that don't leave it as it was.
const TPlotWindowActionRow PlotWindowActionRows[] = {
    {"actionPlotCalculate",
     [](const TPlotWindowCall &Call) {
         // The menu is filled before it drops, so it opens with the entries made for this window.
         Call.Child.FillMenuWithMathPlugins();
         // The Calculate button stands on both of these bars; hidden bars are passed over.
         DropDownButtonsOf(*Call.Main.ActionList->Action(QStringLiteral("actionPlotCalculate")),
                           {Call.Main.toolbarPlot, Call.Main.toolbarJUX});
     },
     EnableWithPlotWindow},
    {"actionPlotChangeWindowCaption", [](const TPlotWindowCall &Call) { Call.Child.ChangeWindowCaption(); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *) { Action.setEnabled(true); }},
    {"actionPlotSeparateCurves",
     [](const TPlotWindowCall &Call) { Call.Child.SeparateCurves(!Call.Plot.GetSeparateCurves()); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         // Shown with any plot window, but greyed while the plot has no Y axes to separate.
         Action.setVisible(Child);
         Action.setEnabled(PlotWindowHasYAxes(Child));
         Action.setChecked(Child && Child->Plot->GetSeparateCurves());
     }},
    {"actionPlotNoSeparateCurves", [](const TPlotWindowCall &Call) { Call.Child.DoAutoZoom(); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setVisible(Child);
         Action.setEnabled(PlotWindowHasYAxes(Child));
         // The tick tells that all axes are autoscaled, which is not the opposite of separate
         // curves: with separation off and one axis scaled by hand, neither of the two actions is
         // ticked.
         Action.setChecked(Child && EveryAxisIsAutoscaled(*Child->Plot));
     }},
    {"actionPlotSynchronizeAllScales", [](const TPlotWindowCall &Call) { Call.Child.SyncAllScales(); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) { Action.setEnabled(PlotWindowHasYAxes(Child)); }},
    {"actionPlotIndex100", [](const TPlotWindowCall &Call) { NormalizePlot(Call.Main, Call.Plot); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         // A marked area enables the action on its own, even on a plot that is already indexed.
         // Without one it needs Y axes and a plot not yet indexed.
         Action.setEnabled((PlotWindowHasYAxes(Child) && Child->Plot->GetPlotIndex100State() != pisIndexed) ||
                           PlotWindowIsMarked(Child));
     }},
    {"actionPlotNoIndex100", [](const TPlotWindowCall &Call) { Call.Plot.SetPlotIndex100State(pisNormal); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setEnabled(Child && Child->Plot->GetPlotIndex100State() == pisIndexed);
     }},
    {"actionPlotSynchronize", [](const TPlotWindowCall &Call) { SynchronizePlot(Call.Main, Call.Plot); },
     [](QAction &Action, TfrmMain &Main, TPlotMDIChild *Child) {
         Action.setEnabled(Child && Child->Plot->GetXAxisFormat() != sacValue);
         // The icon follows the state: image 17 while synchronizing, 18 otherwise.
         const bool synchronizing = Child && Child->Plot->GetPlotSynchronizeState() == ssSynchronizing;
         const int image = synchronizing ? 17 : 18;
         // The property holds the last image set, so repeated updates replace the icon only on a
         // change. If the image list is missing the property stays untouched, and a later update
         // tries again.
         if (Action.property("ImageIndex").toInt() != image && Main.imgMenu) {
             Action.setProperty("ImageIndex", image);
             Action.setIcon(Main.imgMenu->GetIcon(image));
         }
     }},
    {"actionPlotNoSynchronise",
     [](const TPlotWindowCall &Call) {
         Call.Plot.SetPlotSynchronizeState(ssNormal);
         // Back in the normal state, whether the X axis hint shows depends on the tool in hand:
         // only the line and events tools want it.
         const TPlotTools tool = Call.Main.GetCurrentTool();
         Call.Plot.SetShowXAxisHintWindow(tool == ptLine || tool == ptEvents);
     },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setEnabled(Child && Child->Plot->GetPlotSynchronizeState() != ssNormal);
     }},
    {"actionPlotSyncPointsInAntsRect",
     [](const TPlotWindowCall &Call) {
         // An already synchronizing plot is not put through the step again; the search below then
         // runs in either case.
         if (Call.Plot.GetPlotSynchronizeState() != ssSynchronizing)
             SynchronizePlot(Call.Main, Call.Plot);
         Call.Plot.FindSyncPointsInAntsRect();
     },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setVisible(PlotWindowHasAntRect(Child));
         Action.setEnabled(PlotWindowHasAntRect(Child));
     }},
    {"actionPlotSelectAll", [](const TPlotWindowCall &Call) { Call.Plot.SelectAllSeries(); }, EnableWithPlotWindow},
    {"actionPlotSelectAllSeries", [](const TPlotWindowCall &Call) { Call.Plot.SelectAllSeries(); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         // Stricter than actionPlotSelectAll, which has the same execute but asks only for a plot
         // window.
         Action.setEnabled(Child && Child->Plot->GetMultiSelect());
     }},
    {"actionPlotSelectInterval", [](const TPlotWindowCall &Call) { SelectPlotInterval(Call.Plot, &Call.Main); },
     EnableWithPlotWindow},
    {"actionPlotDeletePoints", [](const TPlotWindowCall &Call) { Call.Main.actionPlotDeletePointsExecute(); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setVisible(PlotWindowHasAntRect(Child));
         Action.setEnabled(PlotWindowHasAntRect(Child));
     }},
    {"actionPlotEditComment",
     [](const TPlotWindowCall &Call) {
         TogglePane(*Call.Child.splitterEditor, *Call.Child.Editor, Call.Child.widget()->height());
         // Comes after the toggle, so the tool bar is judged by the pane's new state.
         Call.Main.UpdateToolbarRichTextVisibility();
     },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setEnabled(Child);
         // The pane's height serves as its open state: 0 or 1 counts as closed, 120 as open.
         Action.setChecked(Child && Child->Editor->height() > 1);
     }},
    {"actionPlotEditDataSet",
     [](const TPlotWindowCall &Call) {
         TogglePane(*Call.Child.splitterEditor, *Call.Child.DataTable, Call.Child.widget()->height());
         // Tells the window once the pane has been toggled, since the table may have just appeared
         // or gone.
         Call.Child.DataTableVisibilityMaybeChanged();
     },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setEnabled(Child);
         Action.setChecked(Child && Child->DataTable->height() > 1);
     }},
    {"actionPlotAddHelpLine", [](const TPlotWindowCall &Call) { AddRegressionLines(Call.Plot); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         Action.setVisible(PlotWindowIsMarked(Child));
         Action.setEnabled(PlotWindowIsMarked(Child));
     }},
    {"actionPlotDeleteHelpLine",
     [](const TPlotWindowCall &Call) {
         // Looked up again, because the selection may have changed since the last update.
         THelpLine *line = SelectedHelpLine(Call.Plot);
         if (!line)
             return;
         // The plot is told first, while the pointer is surely good; after the owner has removed
         // the line it must not be used again.
         Call.Plot.RemoveObjectNotification(line);
         line->GetOwner()->RemoveHelpLine(line);
         Call.Plot.Invalidate();
     },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) {
         const bool one = Child && SelectedHelpLine(*Child->Plot);
         Action.setVisible(one);
         Action.setEnabled(one);
     }},
    {"actionPlotXScale1900DateTime",
     [](const TPlotWindowCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sac1900DateTime, true); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) { UpdateXFormatAction(Action, Child, sac1900DateTime); }},
    {"actionPlotXScaleRelativeTime",
     [](const TPlotWindowCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacElapsedTime, true); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) { UpdateXFormatAction(Action, Child, sacElapsedTime); }},
    {"actionPlotXScaleOrdinal",
     [](const TPlotWindowCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacOrdinal, false); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) { UpdateXFormatAction(Action, Child, sacOrdinal); }},
    {"actionPlotXScaleValue", [](const TPlotWindowCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacValue, false); },
     [](QAction &Action, TfrmMain &, TPlotMDIChild *Child) { UpdateXFormatAction(Action, Child, sacValue); }},
    {"actionXScale",
     [](const TPlotWindowCall &Call) {
         // Only opens the menu; the format itself is chosen by the four X scale rows above.
         DropDownButtonsOf(*Call.Main.ActionList->Action(QStringLiteral("actionXScale")), {Call.Main.toolbarXScale});
     },
     [](QAction &Action, TfrmMain &Main, TPlotMDIChild *Child) {
         Action.setEnabled(Child);
         // Indexed by the numeric value of the format, so the images must stand in the order of
         // that enumeration and each format needs an entry: value 2 gives image 23. Without a plot
         // window image 31 is used.
         constexpr int FormatImages[] = {25, 26, 23, 24};
         const int image = Child ? FormatImages[Child->Plot->GetXAxisFormat()] : 31;
         // Replaces the icon only on a change, as for actionPlotSynchronize.
         if (Action.property("ImageIndex").toInt() != image && Main.imgMenu) {
             Action.setProperty("ImageIndex", image);
             Action.setIcon(Main.imgMenu->GetIcon(image));
         }
     }},
    {"actionViewZoomInMarkedArea", [](const TPlotWindowCall &Call) { Call.Child.DoZoomInMarkedArea(); },
     [](QAction &Action, TfrmMain &Main, TPlotMDIChild *Child) {
         // Visibility asks for any active child window while enabling asks for a marked plot, so
         // the action can stand greyed beside other kinds of windows.
         Action.setVisible(Main.GetActiveMDIChild());
         Action.setEnabled(PlotWindowIsMarked(Child));
     }},
    {"actionViewZoomIn", [](const TPlotWindowCall &Call) { Call.Child.DoZoomIn(XAxisCentre(Call.Plot)); },
     [](QAction &Action, TfrmMain &Main, TPlotMDIChild *Child) {
         Action.setVisible(Main.GetActiveMDIChild());
         Action.setEnabled(Child);
     }},
    {"actionViewZoomOut", [](const TPlotWindowCall &Call) { Call.Child.DoZoomOut(XAxisCentre(Call.Plot)); },
     [](QAction &Action, TfrmMain &Main, TPlotMDIChild *Child) {
         Action.setVisible(Main.GetActiveMDIChild());
         Action.setEnabled(Child);
     }},
};

} // namespace

// Expects Action to answer an action for every row name, as the result is dereferenced at once.
void TMainActions::AttachPlotWindowHandlers()
{
    for (const TPlotWindowActionRow &row : PlotWindowActionRows) {
        QAction *action = Action(QString::fromLatin1(row.Name));
        // Its update decides whether it shows, so it runs while the action is hidden too.
        TActionUpdater::UpdateWhileHidden(*action);
        // The closures look up the active window on each run instead of capturing it, because it
        // changes while the handlers stay. They do keep this and the action as plain pointers, so
        // both must outlive the handlers.
        Handle(
            action,
            [this, execute = row.Execute] {
                // The window may have gone between the update and the execute.
                if (TPlotMDIChild *child = FMain.GetActivePlotChild())
                    execute({FMain, *child, *child->Plot});
            },
            [this, action, update = row.Update] { update(*action, FMain, FMain.GetActivePlotChild()); });
    }
}
