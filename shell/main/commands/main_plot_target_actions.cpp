// The actions on the focused plot control: each row its update and execute, both given the
// plot (the updater keeps them off while no plot has the focus).

#include "shell/main/commands/main_actions.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/actions/qyv_actions.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QAction>

namespace {

// Binds the commands on one plot's selection, scales, points and annotations to named actions
// through a static table. TMainActions::AttachPlotTargetHandlers walks that table and gives each
// action a pair of closures: one packs the plot, the main window and the action into a
// TPlotTargetCall for the execute function, the other hands them to the update function. The rows
// hold no state, so each call reads the selection, axes and series afresh from the plot. An update
// and its execute test their conditions separately, so a change to one usually needs the same
// change in the other. Executes that alter the drawing end with Invalidate, or hand the series to
// the main window's update.
struct TPlotTargetCall
{
    // Filled by position as {FMain, *Plot, *Sender}, so the order of these members must stay. They
    // are references valid for the running call only.
    TfrmMain &Main;
    TQyvObjectPlot &Plot;
    QAction &Action;
};

using TPlotTargetExecute = void (*)(const TPlotTargetCall &Call);
using TPlotTargetUpdate = void (*)(QAction &Action, TfrmMain &Main, const TQyvObjectPlot &Plot);

struct TPlotTargetActionRow
{
    // The key for PlotAction, read as Latin-1.
    const char *Name;
    // Plain function pointers: a lambda in a row can't capture, so whatever it needs has to come
    // in through its parameters.
    TPlotTargetExecute Execute;
    TPlotTargetUpdate Update;
};

// Ties both flags to one condition, so an action that can't run disappears instead of standing
// greyed. Callers also pass pointers here, where nullptr means off.
void ShowAndEnable(QAction &Action, bool Value)
{
    Action.setVisible(Value);
    Action.setEnabled(Value);
}

// The selection is exactly one object and it is an axis.
TAxis *TheOneSelectedAxis(const TQyvObjectPlot &Plot)
{
    const auto &selected = Plot.GetActivePlotObjectsList();
    // The size is tested first, so front() isn't reached on an empty selection. Two selected axes
    // give nullptr, just as one selected series does.
    return selected.size() == 1 ? dynamic_cast<TAxis *>(selected.front()->ActiveObject) : nullptr;
}

// Follows the order of the selection list and skips other kinds of objects. With several
// annotations selected, the commands that use it act on the first one alone.
TAnnotationObject *FirstSelectedAnnotation(const TQyvObjectPlot &Plot)
{
    for (const auto &item : Plot.GetActivePlotObjectsList())
        if (auto *annotation = dynamic_cast<TAnnotationObject *>(item->ActiveObject))
            return annotation;
    return nullptr;
}

// Decided by the run-time type, because the list hands out TSerieObject and not each of them need
// be a TSerie.
bool HasOrdinarySeries(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i)
        if (dynamic_cast<const TSerie *>(Plot.GetSeries().Get(i)))
            return true;
    return false;
}

// A series without a data set counts as having no hidden points.
bool HasHiddenPoints(const TSerieObject &Series)
{
    return Series.GetDataSet() && !Series.GetDataSet()->GetHiddenPoints().empty();
}

bool SomeSeriesHasHiddenPoints(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i)
        if (HasHiddenPoints(*Plot.GetSeries().Get(i)))
            return true;
    return false;
}

// Series without hidden points don't count against the answer, so a plot with none at all gives
// true. With three series of which one has hidden points, that one alone decides.
bool EverySeriesShowsItsHiddenPoints(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i) {
        const TSerieObject &series = *Plot.GetSeries().Get(i);
        if (HasHiddenPoints(series) && !series.GetDataSet()->GetHiddenPointsAreVisible())
            return false;
    }
    return true;
}

// These two formats carry their automatic ends in the Time flags of the scale, which is why
// AutoscaleSelectedAxis has to tell them apart.
bool IsTimeFormat(TSerieAxisCapabilities Format) { return Format == sac1900DateTime || Format == sacElapsedTime; }

// The neutral offset is minus the analysis delay, not zero: with a delay of 5, an offset of -5 has
// nothing to clear, while 0 has. The exact comparison fits ClearOffsets, which sets the very same
// expression.
bool HasOffsetToClear(const TSerieObject &Series)
{
    const TQyvDataSet *dataSet = Series.GetDataSet();
    return dataSet && dataSet->GetOffSetX() != -dataSet->GetAnalysisDelay();
}

// The plot window the plot is shown in; nullptr for a plot of another window.
TPlotMDIChild *PlotWindowOf(const TQyvObjectPlot &Plot)
{
    // Climbs the chain of QObject parents, so widgets placed between the plot and its window don't
    // matter. The chain ends at an object without a parent.
    for (QObject *parent = Plot.parent(); parent; parent = parent->parent())
        if (auto *child = dynamic_cast<TPlotMDIChild *>(parent))
            return child;
    return nullptr;
}

// Gives both the tick of the autoscale action and the direction in which its execute switches, so
// the two can't disagree. Without a settings object the axis is asked with false.
bool SelectionAutoscaled(TfrmMain &Main, const TQyvObjectPlot &Plot)
{
    const TAxis *axis = TheOneSelectedAxis(Plot);
    const TVorelStateControl *settings = Main.GetVorelStateControl();
    return axis && axis->IsAutoscaled(settings && settings->GetDisplayDefaultTimeIntervalWhenAutoscaling());
}

// Works as a switch: an autoscaled axis has its automatic flags taken away, any other axis gets
// its settings back from the series template of its plot window.
void AutoscaleSelectedAxis(const TPlotTargetCall &Call)
{
    const auto &selected = Call.Plot.GetActivePlotObjectsList();
    TAxis *axis = selected.empty() ? nullptr : dynamic_cast<TAxis *>(selected.front()->ActiveObject);
    if (!axis)
        return;
    if (SelectionAutoscaled(Call.Main, Call.Plot)) {
        // A copy of the set; the exclusions reach the axis only through SetAutomaticScale below.
        TAxisAutomaticScale scale = axis->GetAutomaticScale();
        // A time axis must lose its own pair of minimum flags and the automatic interval; taking
        // away the plain minimum and maximum would leave those in force.
        if (IsTimeFormat(axis->GetAxisFormat())) {
            scale.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinFirst);
            scale.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinLast);
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticInterval);
        } else {
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
        }
        axis->SetAutomaticScale(scale);
    } else if (TPlotMDIChild *child = PlotWindowOf(Call.Plot)) {
        // A plot outside a plot window has no template to ask, so its flags stay as they are and
        // only the rescaling below runs.
        child->SetThisAxisAccordingToSerieTemplate(axis);
    }
    // Needed in both directions: the flags have changed, and the scale has to be worked out from
    // them before the repaint.
    axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Call.Plot.Invalidate();
}

void CopyScaleToAllAxes(const TPlotTargetCall &Call)
{
    const TAxis *source = TheOneSelectedAxis(Call.Plot);
    // The ends of a time axis are times, which mean nothing on the Y axes. The action's update
    // leaves out the same formats.
    if (!source || IsTimeFormat(source->GetAxisFormat()))
        return;
    // Read before the loop, because the source may itself be one of the Y axes adjusted there.
    const double min = source->GetAxisMin();
    const double max = source->GetAxisMax();
    TAxisList &yAxes = Call.Plot.GetYAxis();
    for (int32_t i = 0; i < yAxes.Count(); ++i) {
        TAxis &axis = *yAxes.Get(i);
        TAxisAutomaticScale scale = axis.GetAutomaticScale();
        // With these flags left in, the next automatic rescaling could replace the copied ends.
        // The other flags of each axis are kept.
        scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
        scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
        axis.SetAutomaticScale(scale);
        // With a source running from 0 to 200, an axis from 50 to 80 is given 0 and 200 here, and
        // then adjusts itself from those ends.
        axis.SetAxisMin(min);
        axis.SetAxisMax(max);
        axis.SelfAdjustScale();
    }
    Call.Plot.Invalidate();
}

// Creates a new Y axis modelled on that of the first selected series and moves the whole selection
// to it, so the order of selection decides whose settings win.
void UseSameAxis(const TPlotTargetCall &Call)
{
    const std::vector<TSerieObject *> &selected = Call.Plot.GetActiveSeriesList();
    // Sharing needs at least two series, and the first must have a Y axis to serve as the model.
    if (selected.size() < 2 || !selected.front()->GetUseYAxis())
        return;
    const TAxis &model = *selected.front()->GetUseYAxis();
    TAxis *axis = Call.Plot.CreateNewYAxis();
    // Copied before the move, while the model is still the axis in use by the first series.
    axis->Assign(model);
    axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Call.Plot.MoveActiveSeriesToYAxis(axis);
    axis->UpdateColor();
    Call.Plot.Invalidate();
}

void ClearOffsets(const TPlotTargetCall &Call)
{
    // May be nullptr; the offsets are then still reset and only the queueing is left out.
    TfrmSerieCanvas *history = GetSerieCanvas();
    for (TSerieObject *series : Call.Plot.GetActiveSeriesList()) {
        TQyvDataSet *dataSet = series->GetDataSet();
        if (!dataSet)
            continue;
        dataSet->SetOffSetX(-dataSet->GetAnalysisDelay());
        if (history)
            history->VeltrascanDataMotor1->AddDataSetToWorkList(dataSet);
    }
    // Asked for once after the loop, when the work list holds every data set concerned.
    Call.Main.DoDelayedUpdateSeries(false, false);
}

void ReloadSelectedSeries(const TPlotTargetCall &Call)
{
    if (Call.Plot.GetActivePlotObjectsList().empty())
        return;
    // Without the canvas nothing is queued, but the update below is still asked for.
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        for (TSerieObject *series : Call.Plot.GetActiveSeriesList())
            if (series->GetDataSet())
                history->VeltrascanDataMotor1->AddDataSetToWorkList(series->GetDataSet());
    Call.Main.DoDelayedUpdateSeries(true, false);
}

void DeleteSelectedSeries(const TPlotTargetCall &Call)
{
    Call.Main.actionPlotDeleteSeriesExecutePlotTarget(&Call.Action, &Call.Plot);
}

// Moves the X axis to the first format in a fixed order that is possible and not the current one.
// With all four possible, ordinal goes to sac1900DateTime, and each of the other three goes back
// to ordinal.
void ChooseNextOrdinal(const TPlotTargetCall &Call)
{
    TQyvObjectPlot &plot = Call.Plot;
    if (plot.GetXAxis().Count() == 0)
        return;
    TAxis &x = *plot.GetXAxis().Get(0);
    TTheSerieAxisCapabilities possible = x.GetPossibleAxisFormats();
    possible.Exclude(x.GetAxisFormat());
    // Outside the normal state the plot isn't offered calendar dates.
    if (plot.GetPlotSynchronizeState() != ssNormal)
        possible.Exclude(sac1900DateTime);
    // The order of this list is the order of preference; if no format is left, the plot stays
    // unchanged.
    for (TSerieAxisCapabilities format : {sacOrdinal, sac1900DateTime, sacValue, sacElapsedTime}) {
        if (!possible.Contains(format))
            continue;
        plot.SetXAxisFormat(format);
        // The scale is recalculated in the new format first, and only then are the axes arranged
        // and repainted.
        x.ChangeScaleAccordingToTheAutomaticScaleSettings();
        plot.ArrangeAllAxis();
        plot.Invalidate();
        return;
    }
}

void SetTimeScaleUnit(TQyvObjectPlot &Plot, TIncreasingTimeScaleUnit Unit)
{
    if (Plot.GetXAxis().Count() == 0)
        return;
    Plot.GetXAxis().Get(0)->SetIncreasingTimeScaleUnit(Unit);
    Plot.Invalidate();
}

// Shared by the days, hours and minutes rows; the axis has one unit, so at most one of them is
// ticked. A nullptr axis makes elapsed false, which keeps the tick test from reading it.
void UpdateTimeScaleUnit(QAction &Action, const TQyvObjectPlot &Plot, TIncreasingTimeScaleUnit Unit)
{
    const TAxis *axis = TheOneSelectedAxis(Plot);
    const bool elapsed = axis && axis->GetAxisFormat() == sacElapsedTime;
    ShowAndEnable(Action, elapsed);
    Action.setChecked(elapsed && axis->GetIncreasingTimeScaleUnit() == Unit);
}

void UpdateForOneSelectedAxis(QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot)
{
    ShowAndEnable(Action, TheOneSelectedAxis(Plot));
}

void UpdateForSelectedSeries(QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot)
{
    ShowAndEnable(Action, !Plot.GetActiveSeriesList().empty());
}

// Changes only the enabled state; visibility is left as it was.
void UpdateForAnnotation(QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot)
{
    Action.setEnabled(FirstSelectedAnnotation(Plot));
}

void UpdateForAntRect(QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot)
{
    ShowAndEnable(Action, !Plot.GetAntRect().IsEmpty());
}

// The order of the rows sets only the order in which the actions join the updater.
const TPlotTargetActionRow PlotTargetActionRows[] = {
    {"actionPlotHidePoints",
     [](const TPlotTargetCall &Call) {
         Call.Plot.RemovePoints(raHide);
         QueueAllSeriesAfterPointChange(Call.Main, Call.Plot);
     },
     UpdateForAntRect},
    {"actionPlotUnhidePoints",
     [](const TPlotTargetCall &Call) {
         Call.Plot.RemovePoints(raUnHide);
         QueueAllSeriesAfterPointChange(Call.Main, Call.Plot);
     },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         ShowAndEnable(Action, SomeSeriesHasHiddenPoints(Plot));
     }},
    {"actionPlotShowHiddenPoints",
     [](const TPlotTargetCall &Call) {
         // Decided before the loop, since the first change would alter the answer. With one series
         // showing its hidden points and another not, show is true and both show them; the next
         // run hides them in both.
         const bool show = !EverySeriesShowsItsHiddenPoints(Call.Plot);
         for (int32_t i = 0; i < Call.Plot.GetSeries().SerieCount(); ++i)
             if (TQyvDataSet *dataSet = Call.Plot.GetSeries().Get(i)->GetDataSet())
                 dataSet->SetHiddenPointsAreVisible(show);
         Call.Main.UpdateAllMDIChildPlots(false);
     },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         Action.setEnabled(HasOrdinarySeries(Plot));
         Action.setVisible(SomeSeriesHasHiddenPoints(Plot));
         Action.setChecked(EverySeriesShowsItsHiddenPoints(Plot));
     }},
    {"actionPlotCopyScaleToAllAxis", CopyScaleToAllAxes,
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         const TAxis *axis = TheOneSelectedAxis(Plot);
         // Repeats the guard of CopyScaleToAllAxes, and also asks for an ordinary series.
         ShowAndEnable(Action, axis && !IsTimeFormat(axis->GetAxisFormat()) && HasOrdinarySeries(Plot));
     }},
    {"actionPlotReload", ReloadSelectedSeries, UpdateForSelectedSeries},
    {"actionPlotToOneAxis", UseSameAxis,
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         ShowAndEnable(Action, Plot.GetActiveSeriesList().size() > 1);
     }},
    {"actionPlotSortSeries",
     [](const TPlotTargetCall &Call) {
         if (Call.Plot.GetSeries().SerieCount() > 1)
             Call.Plot.SortSeries();
     },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         ShowAndEnable(Action, Plot.GetSeries().SerieCount() > 1);
     }},
    {"actionPlotNoOffset", ClearOffsets,
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         const std::vector<TSerieObject *> &selected = Plot.GetActiveSeriesList();
         // Stays visible for any selected series and is merely greyed when none of them has an
         // offset to clear.
         Action.setVisible(!selected.empty());
         bool any = false;
         for (const TSerieObject *series : selected)
             any = any || HasOffsetToClear(*series);
         Action.setEnabled(any);
     }},
    {"actionPlotDeleteSeries", DeleteSelectedSeries, UpdateForSelectedSeries},
    {"actionPlotAutoscaleAxis", AutoscaleSelectedAxis,
     [](QAction &Action, TfrmMain &Main, const TQyvObjectPlot &Plot) {
         ShowAndEnable(Action, TheOneSelectedAxis(Plot));
         Action.setChecked(SelectionAutoscaled(Main, Plot));
     }},
    {"actionPlotShowAxisGrid",
     [](const TPlotTargetCall &Call) {
         // Each selected axis is switched from its own state, not set to a common one.
         for (const auto &item : Call.Plot.GetActivePlotObjectsList())
             if (auto *axis = dynamic_cast<TAxis *>(item->ActiveObject))
                 axis->SetDrawGrid(!axis->GetDrawGrid());
         Call.Plot.Invalidate();
     },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         const TAxis *axis = TheOneSelectedAxis(Plot);
         ShowAndEnable(Action, axis);
         Action.setChecked(axis && axis->GetDrawGrid());
     }},
    {"actionPlotFastRescale",
     [](const TPlotTargetCall &Call) {
         if (TPlotMDIChild *child = PlotWindowOf(Call.Plot))
             child->StartFastRescale();
     },
     UpdateForOneSelectedAxis},
    {"actionPlotAxisTimeScaleDays", [](const TPlotTargetCall &Call) { SetTimeScaleUnit(Call.Plot, itsuDays); },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) { UpdateTimeScaleUnit(Action, Plot, itsuDays); }},
    {"actionPlotAxisTimeScaleHours", [](const TPlotTargetCall &Call) { SetTimeScaleUnit(Call.Plot, itsuHours); },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) { UpdateTimeScaleUnit(Action, Plot, itsuHours); }},
    {"actionPlotAxisTimeScaleMinutes", [](const TPlotTargetCall &Call) { SetTimeScaleUnit(Call.Plot, itsuMinutes); },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) { UpdateTimeScaleUnit(Action, Plot, itsuMinutes); }},
    // Hidden by the action table in every edition; only ticked here.
    {"actionPlotOrdinalTime", ChooseNextOrdinal,
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         // Reads the plot's own format, so the tick needs no selected axis.
         Action.setChecked(Plot.GetXAxisFormat() == sacOrdinal);
     }},
    {"actionPlotAnnotationSendToBack",
     [](const TPlotTargetCall &Call) {
         if (TAnnotationObject *annotation = FirstSelectedAnnotation(Call.Plot))
             Call.Plot.GetAnnotationObjectsList().SendToBack(annotation);
         Call.Plot.Invalidate();
     },
     UpdateForAnnotation},
    {"actionPlotAnnotationBringToFront",
     [](const TPlotTargetCall &Call) {
         if (TAnnotationObject *annotation = FirstSelectedAnnotation(Call.Plot))
             Call.Plot.GetAnnotationObjectsList().BringToFront(annotation);
         Call.Plot.Invalidate();
     },
     UpdateForAnnotation},
    {"actionPlotDelete", [](const TPlotTargetCall &Call) { Call.Plot.Delete(); },
     [](QAction &Action, TfrmMain &, const TQyvObjectPlot &Plot) {
         Action.setEnabled(!Plot.GetActivePlotObjectsList().empty());
     }},
};

} // namespace

// Expects PlotAction to answer an action for every row name, since the result is used at once.
void TMainActions::AttachPlotTargetHandlers()
{
    for (const TPlotTargetActionRow &row : PlotTargetActionRows) {
        TQyvPlotAction *action = PlotAction(QString::fromLatin1(row.Name));
        // The row's function pointer is copied into the closure, but this is captured as a
        // pointer, so the TMainActions object must live as long as the handlers can be called.
        action->OnExecutePlotTarget = [this, execute = row.Execute](TQyvPlotAction *Sender, TQyvObjectPlot *Plot) {
            execute({FMain, *Plot, *Sender});
        };
        action->OnUpdatePlotTarget = [this, update = row.Update](TQyvPlotAction *Sender, TQyvObjectPlot *Plot) {
            update(*Sender, FMain, *Plot);
        };
        // Rows that hide their action rely on a later update to show it again, so the updates must
        // go on while it is hidden. An action already hidden at this point isn't registered for
        // that.
        if (action->isVisible())
            TActionUpdater::UpdateWhileHidden(*action);
        FUpdater.Add(action);
        FHandled.insert(action);
    }
}
