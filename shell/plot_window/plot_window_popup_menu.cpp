// The plot window's pop-up's own entries: on the points, the selected series and axes, the
// time scale's unit and the help lines.

#include "shell/plot_window/plot_window_menu_tables.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/help_line.h"
#include "core/series/serie.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/plot_window_command_checks.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QAction>

namespace {

// The selection is exactly one object and it is an axis.
TAxis *TheOneSelectedAxis(const TQyvObjectPlot &Plot)
{
    // The size is tested before front() is read, since an empty selection has no front. No object,
    // several objects or one object of another kind give nullptr, so callers have a single pointer
    // to test.
    const auto &selected = Plot.GetActivePlotObjectsList();
    return selected.size() == 1 ? dynamic_cast<TAxis *>(selected.front()->ActiveObject) : nullptr;
}

// The cast decides which series count: a plot that is empty or holds just other kinds of
// TSerieObject answers false.
bool HasOrdinarySeries(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i)
        if (dynamic_cast<const TSerie *>(Plot.GetSeries().Get(i)))
            return true;
    return false;
}

// A series may have no data set; it then counts as one without hidden points.
bool HasHiddenPoints(const TSerieObject &Series)
{
    return Series.GetDataSet() && !Series.GetDataSet()->GetHiddenPoints().empty();
}

// One series with hidden points is enough, whether or not they are being shown at the moment.
bool SomeSeriesHasHiddenPoints(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i)
        if (HasHiddenPoints(*Plot.GetSeries().Get(i)))
            return true;
    return false;
}

// Series without hidden points do not count against the answer, so a plot that hides nothing
// answers true. With series A hiding 2 points and showing them, B hiding none and C hiding 1 with
// its flag off, C alone makes the answer false.
bool EverySeriesShowsItsHiddenPoints(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i) {
        const TSerieObject &series = *Plot.GetSeries().Get(i);
        // HasHiddenPoints has to stand first: it also proves that there is a data set for the
        // second half to read.
        if (HasHiddenPoints(series) && !series.GetDataSet()->GetHiddenPointsAreVisible())
            return false;
    }
    return true;
}

// Axes in these two formats are scaled by the time flags in AutoscaleSelectedAxis, and
// CopyScaleToAllAxes does not take them as a source.
bool IsTimeScaleFormat(TSerieAxisCapabilities Format) { return Format == sac1900DateTime || Format == sacElapsedTime; }

bool HasOffsetToClear(const TSerieObject &Series)
{
    const TQyvDataSet *dataSet = Series.GetDataSet();
    return dataSet && dataSet->GetOffSetX() != -dataSet->GetAnalysisDelay();
}

// The plot window the plot is shown in; nullptr for a plot of another window.
TPlotMDIChild *PlotWindowOf(const TQyvObjectPlot &Plot)
{
    // The search climbs the QObject parents, beginning above the plot itself, and takes the
    // nearest plot window.
    for (QObject *parent = Plot.parent(); parent; parent = parent->parent())
        if (auto *child = dynamic_cast<TPlotMDIChild *>(parent))
            return child;
    return nullptr;
}

// This gives the tick of "Autoscale Axis" and also the direction in which AutoscaleSelectedAxis
// switches, so the two agree. Without a settings object the option about the default time interval
// counts as off.
bool SelectionAutoscaled(TfrmMain &Main, const TQyvObjectPlot &Plot)
{
    const TAxis *axis = TheOneSelectedAxis(Plot);
    const TVorelStateControl *settings = Main.GetVorelStateControl();
    return axis && axis->IsAutoscaled(settings && settings->GetDisplayDefaultTimeIntervalWhenAutoscaling());
}

// Works as a switch. An autoscaled axis has its automatic flags taken away; otherwise the plot
// window sets the axis up from the series template. Both ways end in the same rescale and repaint.
void AutoscaleSelectedAxis(const TCommandCall &Call)
{
    const auto &selected = Call.Plot->GetActivePlotObjectsList();
    TAxis *axis = selected.empty() ? nullptr : dynamic_cast<TAxis *>(selected.front()->ActiveObject);
    if (!axis)
        return;
    if (SelectionAutoscaled(Call.Main, *Call.Plot)) {
        // The flags are changed in a local copy, which takes effect through SetAutomaticScale
        // below. Flags not named here stay as they were.
        TAxisAutomaticScale scale = axis->GetAutomaticScale();
        // The two kinds of axis are fixed by different flags. A time axis gives up both of its
        // automatic minimum flags and the automatic interval; another axis gives up minimum and
        // maximum and keeps its interval flag.
        if (IsTimeScaleFormat(axis->GetAxisFormat())) {
            scale.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinFirst);
            scale.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinLast);
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticInterval);
        } else {
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
        }
        axis->SetAutomaticScale(scale);
    } else if (TPlotMDIChild *child = PlotWindowOf(*Call.Plot)) {
        // A plot outside a plot window has no child to ask, so its flags stay unchanged and just
        // the rescale below runs.
        child->SetThisAxisAccordingToSerieTemplate(axis);
    }
    // Has to follow the change of the flags, since it scales by what they say now.
    axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Call.Plot->Invalidate();
}

// Gives the limits of the one selected axis to the plot's Y axes as fixed limits. The source need
// not be a Y axis itself, but it may not be a time scale.
void CopyScaleToAllAxes(const TCommandCall &Call)
{
    const TAxis *source = TheOneSelectedAxis(*Call.Plot);
    if (!source || IsTimeScaleFormat(source->GetAxisFormat()))
        return;
    // The source may be one of the Y axes changed below. Reading both limits before the loop gives
    // each axis the same two numbers, whatever the loop does to the source.
    const double min = source->GetAxisMin();
    const double max = source->GetAxisMax();
    TAxisList &yAxes = Call.Plot->GetYAxis();
    for (int32_t i = 0; i < yAxes.Count(); ++i) {
        TAxis &axis = *yAxes.Get(i);
        TAxisAutomaticScale scale = axis.GetAutomaticScale();
        // The limits are to be fixed ones, so automatic minimum and maximum go off before the
        // values are set; left on, they would let automatic scaling work out other limits.
        scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
        scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
        axis.SetAutomaticScale(scale);
        axis.SetAxisMin(min);
        axis.SetAxisMax(max);
        axis.SelfAdjustScale();
    }
    Call.Plot->Invalidate();
}

// Puts the selected series on one new Y axis that starts as a copy of the first selected series'
// axis. The old axes are not reused, so series outside the selection keep theirs.
void UseSameAxis(const TCommandCall &Call)
{
    const std::vector<TSerieObject *> &selected = Call.Plot->GetActiveSeriesList();
    // One series has nothing to share an axis with, and without a Y axis on the first series there
    // is no model to copy.
    if (selected.size() < 2 || !selected.front()->GetUseYAxis())
        return;
    // This is a reference to the axis the first series still uses, not a copy. It is read by
    // Assign before the series are moved away and must not be used after that.
    const TAxis &model = *selected.front()->GetUseYAxis();
    TAxis *axis = Call.Plot->CreateNewYAxis();
    axis->Assign(model);
    axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Call.Plot->MoveActiveSeriesToYAxis(axis);
    // Comes after the move, when the new axis has its series.
    axis->UpdateColor();
    Call.Plot->Invalidate();
}

// Sets the selected series back to their neutral offset and queues their data sets with the
// history window's data motor. Series without a data set are passed over.
void ClearOffsets(const TCommandCall &Call)
{
    // There may be no history window. The offsets are cleared all the same; just the queueing is
    // left out.
    TfrmSerieCanvas *history = GetSerieCanvas();
    for (TSerieObject *series : Call.Plot->GetActiveSeriesList()) {
        TQyvDataSet *dataSet = series->GetDataSet();
        if (!dataSet)
            continue;
        // Must stay the same expression that HasOffsetToClear compares with, or the entry would
        // remain enabled after it has run.
        dataSet->SetOffSetX(-dataSet->GetAnalysisDelay());
        if (history)
            history->VeltrascanDataMotor1->AddDataSetToWorkList(dataSet);
    }
    // Called once after the loop, when the whole selection has been changed and queued.
    Call.Main.DoDelayedUpdateSeries(false, false);
}

void ReloadSelectedSeries(const TCommandCall &Call)
{
    // This asks for a selected object of any kind, not for a series. The update below therefore
    // runs even when the loop found no data set to queue.
    if (Call.Plot->GetActivePlotObjectsList().empty())
        return;
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        for (TSerieObject *series : Call.Plot->GetActiveSeriesList())
            if (series->GetDataSet())
                history->VeltrascanDataMotor1->AddDataSetToWorkList(series->GetDataSet());
    Call.Main.DoDelayedUpdateSeries(true, false);
}

// Takes the first possible format in the order of the list that is not the current one, so it does
// not walk through all four. With all of them possible, ordinal goes to sac1900DateTime and that
// goes back to ordinal. In a plot whose synchronize state is not ssNormal, ordinal goes to
// sacValue instead.
void ChooseNextOrdinal(const TCommandCall &Call)
{
    TQyvObjectPlot &plot = *Call.Plot;
    if (plot.GetXAxis().Count() == 0)
        return;
    TAxis &x = *plot.GetXAxis().Get(0);
    TTheSerieAxisCapabilities possible = x.GetPossibleAxisFormats();
    // Without this the current format could be found first and the command would change nothing.
    possible.Exclude(x.GetAxisFormat());
    if (plot.GetPlotSynchronizeState() != ssNormal)
        possible.Exclude(sac1900DateTime);
    for (TSerieAxisCapabilities format : {sacOrdinal, sac1900DateTime, sacValue, sacElapsedTime}) {
        if (!possible.Contains(format))
            continue;
        // The format is set first, because the scaling and then the arranging of the axes build on
        // it. If no other format is possible, the loop ends with the plot untouched.
        plot.SetXAxisFormat(format);
        x.ChangeScaleAccordingToTheAutomaticScaleSettings();
        plot.ArrangeAllAxis();
        plot.Invalidate();
        return;
    }
}

// The unit goes to the first X axis; a plot without one is left alone.
void SetTimeScaleUnit(TQyvObjectPlot &Plot, TIncreasingTimeScaleUnit Unit)
{
    if (Plot.GetXAxis().Count() == 0)
        return;
    Plot.GetXAxis().Get(0)->SetIncreasingTimeScaleUnit(Unit);
    Plot.Invalidate();
}

// The three unit entries appear together for one selected axis in elapsed time, and the one whose
// unit the axis uses is ticked. For an axis in hours, Days and Minutes are shown without a tick.
void UpdateTimeScaleUnit(QAction &Action, const TQyvObjectPlot &Plot, TIncreasingTimeScaleUnit Unit)
{
    const TAxis *axis = TheOneSelectedAxis(Plot);
    const bool elapsed = axis && axis->GetAxisFormat() == sacElapsedTime;
    ShowAndEnable(Action, elapsed);
    // The test of elapsed stands first because it implies a non-null axis; without it the call on
    // axis could go through a null pointer.
    Action.setChecked(elapsed && axis->GetIncreasingTimeScaleUnit() == Unit);
}

void UpdateForOneSelectedAxis(const TCommandCall &Call) { ShowAndEnable(Call.Action, TheOneSelectedAxis(*Call.Plot)); }

void UpdateForAntRect(const TCommandCall &Call) { ShowAndEnable(Call.Action, !Call.Plot->GetAntRect().IsEmpty()); }

// Takes the window rather than the plot, because the command call may come without one; the entry
// is then hidden and disabled.
bool PlotWindowHasAntRect(const TPlotMDIChild *Child) { return Child && !Child->Plot->GetAntRect().IsEmpty(); }

// The one selected help line of an ordinary series, else nullptr.
THelpLine *SelectedHelpLine(const TQyvObjectPlot &Plot)
{
    const auto &selected = Plot.GetActivePlotObjectsList();
    if (selected.size() != 1)
        return nullptr;
    auto *line = dynamic_cast<THelpLine *>(selected.front()->ActiveObject);
    // A line without an owner is treated as not selected, because deleting goes through the owner.
    return line && line->GetOwner() ? line : nullptr;
}

using K = TActionKind;

// Each row joins what an entry does with the test that shows, enables or ticks it. The handlers
// are plain functions or lambdas without captures, which lets the table be constexpr, so all they
// need must come in through the TCommandCall. The designated fields have to keep the order in
// which TCommandRow declares them.
constexpr TCommandRow PlotWindowPopupRows[] = {
    {.Name = "actionPlotSyncPointsInAntsRect",
     .Caption = "Synchronize",
     .Kind = K::PlotWindow,
     .Execute =
         [](const TCommandCall &Call) {
             // The plot has to be synchronizing before the points in the rectangle are looked up;
             // a plot already in that state is not started again.
             if (Call.Plot->GetPlotSynchronizeState() != ssSynchronizing)
                 SynchronizePlot(Call.Main, *Call.Plot);
             Call.Plot->FindSyncPointsInAntsRect();
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(PlotWindowHasAntRect(Call.PlotWindow));
             Call.Action.setEnabled(PlotWindowHasAntRect(Call.PlotWindow));
         }},
    {.Name = "actionPlotDeletePoints",
     .Caption = "Delete Points",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.Main.actionPlotDeletePointsExecute(); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(PlotWindowHasAntRect(Call.PlotWindow));
             Call.Action.setEnabled(PlotWindowHasAntRect(Call.PlotWindow));
         }},
    {.Name = "actionPlotHidePoints",
     .Caption = "Hide Points",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             Call.Plot->RemovePoints(raHide);
             QueueAllSeriesAfterPointChange(Call.Main, *Call.Plot);
         },
     .Update = UpdateForAntRect},
    {.Name = "actionPlotUnhidePoints",
     .Caption = "Unhide Points",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             // Hiding needs a marked rectangle to be offered, but this entry is offered as soon as
             // some series has hidden points.
             Call.Plot->RemovePoints(raUnHide);
             QueueAllSeriesAfterPointChange(Call.Main, *Call.Plot);
         },
     .Update = [](const TCommandCall &Call) { ShowAndEnable(Call.Action, SomeSeriesHasHiddenPoints(*Call.Plot)); }},
    {.Name = "actionPlotShowHiddenPoints",
     .Caption = "Show Hidden Points",
     .Kind = K::Plot,
     .Checkable = true,
     .Execute =
         [](const TCommandCall &Call) {
             // Worked out once before the loop, because the loop changes the very flags it is read
             // from. If just one of two series shows its hidden points, the result is true and
             // both show them; the next call then turns both off.
             const bool show = !EverySeriesShowsItsHiddenPoints(*Call.Plot);
             // The flag is also set on data sets that hide nothing at present, so the series of
             // the plot stay alike.
             for (int32_t i = 0; i < Call.Plot->GetSeries().SerieCount(); ++i)
                 if (TQyvDataSet *dataSet = Call.Plot->GetSeries().Get(i)->GetDataSet())
                     dataSet->SetHiddenPointsAreVisible(show);
             Call.Main.UpdateAllMDIChildPlots(false);
         },
     .Update =
         [](const TCommandCall &Call) {
             // Three separate tests: an ordinary series enables the entry, hidden points make it
             // visible, and the tick says that none of them is kept from view.
             Call.Action.setEnabled(HasOrdinarySeries(*Call.Plot));
             Call.Action.setVisible(SomeSeriesHasHiddenPoints(*Call.Plot));
             Call.Action.setChecked(EverySeriesShowsItsHiddenPoints(*Call.Plot));
         }},
    {.Name = "actionPlotReload",
     .Caption = "Reload",
     .Kind = K::Plot,
     .Execute = ReloadSelectedSeries,
     .Update = UpdateForSelectedSeries},
    {.Name = "actionPlotNoOffset",
     .Caption = "No Offset",
     .Shortcut = "Ctrl+N",
     .Kind = K::Plot,
     .Execute = ClearOffsets,
     .Update =
         [](const TCommandCall &Call) {
             const std::vector<TSerieObject *> &selected = Call.Plot->GetActiveSeriesList();
             Call.Action.setVisible(!selected.empty());
             // With a selection the entry stays visible and is merely greyed when no offset is
             // left to clear; one series with an offset is enough to enable it.
             bool any = false;
             for (const TSerieObject *series : selected)
                 any = any || HasOffsetToClear(*series);
             Call.Action.setEnabled(any);
         }},
    {.Name = "actionPlotShowAxisGrid",
     .Caption = "Show Grid",
     .Kind = K::Plot,
     .Checkable = true,
     .Execute =
         [](const TCommandCall &Call) {
             // Each selected axis is switched by its own state, so one with a grid and one without
             // would change places. Other selected objects are skipped.
             for (const auto &item : Call.Plot->GetActivePlotObjectsList())
                 if (auto *axis = dynamic_cast<TAxis *>(item->ActiveObject))
                     axis->SetDrawGrid(!axis->GetDrawGrid());
             Call.Plot->Invalidate();
         },
     .Update =
         [](const TCommandCall &Call) {
             const TAxis *axis = TheOneSelectedAxis(*Call.Plot);
             ShowAndEnable(Call.Action, axis);
             Call.Action.setChecked(axis && axis->GetDrawGrid());
         }},
    {.Name = "actionPlotFastRescale",
     .Caption = "Fast scale",
     .Shortcut = "Ctrl+R",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             // A plot outside a plot window has nothing to start the rescale, and the command does
             // nothing.
             if (TPlotMDIChild *child = PlotWindowOf(*Call.Plot))
                 child->StartFastRescale();
         },
     .Update = UpdateForOneSelectedAxis},
    {.Name = "actionPlotAutoscaleAxis",
     .Caption = "Autoscale Axis",
     .Kind = K::Plot,
     .Checkable = true,
     .Execute = AutoscaleSelectedAxis,
     .Update =
         [](const TCommandCall &Call) {
             ShowAndEnable(Call.Action, TheOneSelectedAxis(*Call.Plot));
             Call.Action.setChecked(SelectionAutoscaled(Call.Main, *Call.Plot));
         }},
    {.Name = "actionPlotCopyScaleToAllAxis",
     .Caption = "Copy Scale to all Axis",
     .Kind = K::Plot,
     .Execute = CopyScaleToAllAxes,
     .Update =
         [](const TCommandCall &Call) {
             const TAxis *axis = TheOneSelectedAxis(*Call.Plot);
             // Repeats the conditions of CopyScaleToAllAxes and also asks for an ordinary series,
             // so the entry is not offered where the command would return at once.
             ShowAndEnable(Call.Action,
                           axis && !IsTimeScaleFormat(axis->GetAxisFormat()) && HasOrdinarySeries(*Call.Plot));
         }},
    {.Name = "actionPlotAddHelpLine",
     .Caption = "Add Regression",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { AddRegressionLines(*Call.Plot); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(PlotWindowIsMarked(Call.PlotWindow));
             Call.Action.setEnabled(PlotWindowIsMarked(Call.PlotWindow));
         }},
    {.Name = "actionPlotDeleteHelpLine",
     .Caption = "Delete Line",
     .Kind = K::PlotWindow,
     .Execute =
         [](const TCommandCall &Call) {
             // The selection is looked up again here instead of relying on the last Update, as it
             // may have changed since.
             THelpLine *line = SelectedHelpLine(*Call.Plot);
             if (!line)
                 return;
             // The plot is told while the line still exists; then the owner removes it. After that
             // the pointer is not used again.
             Call.Plot->RemoveObjectNotification(line);
             line->GetOwner()->RemoveHelpLine(line);
             Call.Plot->Invalidate();
         },
     .Update =
         [](const TCommandCall &Call) {
             // The window is tested first, since its plot is read through it.
             const bool one = Call.PlotWindow && SelectedHelpLine(*Call.PlotWindow->Plot);
             Call.Action.setVisible(one);
             Call.Action.setEnabled(one);
         }},
    {.Name = "actionPlotSortSeries",
     .Caption = "Sort Series",
     .Shortcut = "Ctrl+Q",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             if (Call.Plot->GetSeries().SerieCount() > 1)
                 Call.Plot->SortSeries();
         },
     .Update = [](const TCommandCall &Call) { ShowAndEnable(Call.Action, Call.Plot->GetSeries().SerieCount() > 1); }},
    {.Name = "actionPlotToOneAxis",
     .Caption = "Use Same Axis",
     .Shortcut = "Ctrl+1",
     .Kind = K::Plot,
     .Execute = UseSameAxis,
     .Update =
         [](const TCommandCall &Call) { ShowAndEnable(Call.Action, Call.Plot->GetActiveSeriesList().size() > 1); }},
    {.Name = "actionPlotAxisTimeScaleDays",
     .Caption = "Days",
     .Kind = K::Plot,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetTimeScaleUnit(*Call.Plot, itsuDays); },
     .Update = [](const TCommandCall &Call) { UpdateTimeScaleUnit(Call.Action, *Call.Plot, itsuDays); }},
    {.Name = "actionPlotAxisTimeScaleHours",
     .Caption = "Hours",
     .Kind = K::Plot,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetTimeScaleUnit(*Call.Plot, itsuHours); },
     .Update = [](const TCommandCall &Call) { UpdateTimeScaleUnit(Call.Action, *Call.Plot, itsuHours); }},
    {.Name = "actionPlotAxisTimeScaleMinutes",
     .Caption = "Minutes",
     .Kind = K::Plot,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetTimeScaleUnit(*Call.Plot, itsuMinutes); },
     .Update = [](const TCommandCall &Call) { UpdateTimeScaleUnit(Call.Action, *Call.Plot, itsuMinutes); }},
    // Hidden in every edition; only ticked.
    {.Name = "actionPlotOrdinalTime",
     .Caption = "Ordinals",
     .Kind = K::Plot,
     .Checkable = true,
     .ShownWhen = TShownWhen::Never,
     .Execute = ChooseNextOrdinal,
     .Update = [](const TCommandCall &Call) { Call.Action.setChecked(Call.Plot->GetXAxisFormat() == sacOrdinal); }},
};

} // namespace

// The rows are private to this file and are reached through this table.
const TMenuTable PlotWindowPopupTable{"Plot", TActionListId::Main, nullptr, TPlace::PlotWindowPopup,
                                      0,      PlotWindowPopupRows};
