// The Plot menus' actions: those on the focused plot control (its pop-up), given the plot, and
// those on the active plot window, given the window and its plot; the X scale and the wastebasket.

#include "shell/main/commands/menu_tables.h"

#include "core/axis/axis.h"
#include "core/controls/qyv_table.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/help_line.h"
#include "core/series/serie.h"
#include "platform/shell/image_list.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Hides and disables together, for entries that vanish when they do not apply. Disabling matters
// beyond the look: a disabled QAction does not react to its shortcut, such as Ctrl+1 of Use Same
// Axis.
void ShowAndEnable(QAction &Action, bool Value)
{
    Action.setVisible(Value);
    Action.setEnabled(Value);
}

// The selection is exactly one object and it is an axis.
TAxis *TheOneSelectedAxis(const TQyvObjectPlot &Plot)
{
    // The size is tested before front() is called, since front() of an empty list is undefined. An
    // axis selected together with anything else, even a second axis, gives nullptr.
    const auto &selected = Plot.GetActivePlotObjectsList();
    return selected.size() == 1 ? dynamic_cast<TAxis *>(selected.front()->ActiveObject) : nullptr;
}

// Takes the first annotation in the order of the selection list and ignores further ones, so the
// order commands move one annotation at a time. Returns nullptr when none is selected.
TAnnotationObject *FirstSelectedAnnotation(const TQyvObjectPlot &Plot)
{
    for (const auto &item : Plot.GetActivePlotObjectsList())
        if (auto *annotation = dynamic_cast<TAnnotationObject *>(item->ActiveObject))
            return annotation;
    return nullptr;
}

// One series that casts to TSerie is enough; series objects of other types do not count, and a
// plot without series gives false.
bool HasOrdinarySeries(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i)
        if (dynamic_cast<const TSerie *>(Plot.GetSeries().Get(i)))
            return true;
    return false;
}

// Asks whether the data set holds hidden points, not whether they are being displayed at the
// moment. A series without a data set has none.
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

// Series without hidden points are passed over, so a plot that has none at all gives true. With
// one series showing its hidden points and another not, the result is false, which makes Show
// Hidden Points turn them on for both.
bool EverySeriesShowsItsHiddenPoints(const TQyvObjectPlot &Plot)
{
    for (int32_t i = 0; i < Plot.GetSeries().SerieCount(); ++i) {
        const TSerieObject &series = *Plot.GetSeries().Get(i);
        if (HasHiddenPoints(series) && !series.GetDataSet()->GetHiddenPointsAreVisible())
            return false;
    }
    return true;
}

// Date-time and elapsed time count as time; ordinal and value do not. Autoscaling uses this to
// choose the flags it clears, and copying a scale uses it to refuse the axis.
bool IsTimeFormat(TSerieAxisCapabilities Format) { return Format == sac1900DateTime || Format == sacElapsedTime; }

// The neutral offset is minus the analysis delay, not zero. With a delay of 5 an offset of -5
// counts as cleared, while 0 still leaves something to clear. The exact comparison fits because
// ClearOffsets stores the same expression.
bool HasOffsetToClear(const TSerieObject &Series)
{
    const TQyvDataSet *dataSet = Series.GetDataSet();
    return dataSet && dataSet->GetOffSetX() != -dataSet->GetAnalysisDelay();
}

// The plot window the plot is shown in; nullptr for a plot of another window.
TPlotMDIChild *PlotWindowOf(const TQyvObjectPlot &Plot)
{
    // Climbs the QObject parents and stops at the nearest plot window, so the plot may sit any
    // number of widgets deep inside it.
    for (QObject *parent = Plot.parent(); parent; parent = parent->parent())
        if (auto *child = dynamic_cast<TPlotMDIChild *>(parent))
            return child;
    return nullptr;
}

// False unless exactly one axis is selected. The display setting is passed on to IsAutoscaled, and
// missing settings count as the setting being off. AutoscaleSelectedAxis uses the result to choose
// its direction and the menu entry uses it for its tick, so both must keep asking here.
bool SelectionAutoscaled(TfrmMain &Main, const TQyvObjectPlot &Plot)
{
    const TAxis *axis = TheOneSelectedAxis(Plot);
    const TVorelStateControl *settings = Main.GetVorelStateControl();
    return axis && axis->IsAutoscaled(settings && settings->GetDisplayDefaultTimeIntervalWhenAutoscaling());
}

// Works as a toggle: an autoscaled axis loses its automatic flags, any other takes its settings
// from the serie template of its plot window. Both ways end in the same rescale and repaint.
void AutoscaleSelectedAxis(const TCommandCall &Call)
{
    // Looks at the first selected object and does not ask for a selection of one. With an axis
    // first and a series second, SelectionAutoscaled is false, so the template branch runs; the
    // entry's Update offers the command for a single axis.
    const auto &selected = Call.Plot->GetActivePlotObjectsList();
    TAxis *axis = selected.empty() ? nullptr : dynamic_cast<TAxis *>(selected.front()->ActiveObject);
    if (!axis)
        return;
    if (SelectionAutoscaled(Call.Main, *Call.Plot)) {
        TAxisAutomaticScale scale = axis->GetAutomaticScale();
        // Time axes keep their automatic limits in flags of their own and also give up the
        // automatic interval. Other axes lose the automatic minimum and maximum, and their
        // interval flag stays as it was.
        if (IsTimeFormat(axis->GetAxisFormat())) {
            scale.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinFirst);
            scale.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinLast);
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticInterval);
        } else {
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
            scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
        }
        // The flags were changed in a local copy, so without this call the axis would keep its old
        // ones.
        axis->SetAutomaticScale(scale);
    } else if (TPlotMDIChild *child = PlotWindowOf(*Call.Plot)) {
        // A plot outside a plot window has no template to follow; its axis keeps its settings and
        // is just rescaled below.
        child->SetThisAxisAccordingToSerieTemplate(axis);
    }
    // Must follow the change of the flags in either branch, because the scale is worked out from
    // them.
    axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Call.Plot->Invalidate();
}

// Gives the limits of the one selected axis to the plot's Y axes and fixes them there. The X axes
// are not changed.
void CopyScaleToAllAxes(const TCommandCall &Call)
{
    const TAxis *source = TheOneSelectedAxis(*Call.Plot);
    // Limits of a time axis are refused, since dates or durations would make no sense as limits
    // for the Y values.
    if (!source || IsTimeFormat(source->GetAxisFormat()))
        return;
    // Both limits are read before the loop because the source is normally one of the Y axes and is
    // itself rewritten and adjusted there. Reading them inside could hand later axes a range that
    // has already been altered.
    const double min = source->GetAxisMin();
    const double max = source->GetAxisMax();
    TAxisList &yAxes = Call.Plot->GetYAxis();
    for (int32_t i = 0; i < yAxes.Count(); ++i) {
        TAxis &axis = *yAxes.Get(i);
        TAxisAutomaticScale scale = axis.GetAutomaticScale();
        // The automatic limits are switched off first, so that a later automatic rescale does not
        // replace the copied ones. With a source running from 0 to 50, each Y axis is given the
        // fixed limits 0 and 50.
        scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
        scale.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
        axis.SetAutomaticScale(scale);
        axis.SetAxisMin(min);
        axis.SetAxisMax(max);
        // Called once both limits are in place, so that the adjustment never works with a new
        // minimum and an old maximum.
        axis.SelfAdjustScale();
    }
    Call.Plot->Invalidate();
}

// Moves the selected series onto a new Y axis modelled on that of the first selected series. The
// old axis is not reused, so unselected series that share it stay where they are.
void UseSameAxis(const TCommandCall &Call)
{
    const std::vector<TSerieObject *> &selected = Call.Plot->GetActiveSeriesList();
    // Fewer than two series have nothing to share, and without a Y axis on the first one there is
    // no model to copy. This return comes before the new axis is created, so no unused axis is
    // left behind.
    if (selected.size() < 2 || !selected.front()->GetUseYAxis())
        return;
    const TAxis &model = *selected.front()->GetUseYAxis();
    TAxis *axis = Call.Plot->CreateNewYAxis();
    // The model is held by reference, so its settings are copied while the series still use it,
    // before they are moved.
    axis->Assign(model);
    axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Call.Plot->MoveActiveSeriesToYAxis(axis);
    // Comes after the move, when the new axis already has its series.
    axis->UpdateColor();
    Call.Plot->Invalidate();
}

// Resets the offset of each selected series that has a data set and queues those data sets in the
// history's work list. The delayed update is requested once, after the loop, rather than once per
// series.
void ClearOffsets(const TCommandCall &Call)
{
    // May be nullptr. The offsets are then still cleared, but nothing is added to the work list.
    TfrmSerieCanvas *history = GetSerieCanvas();
    for (TSerieObject *series : Call.Plot->GetActiveSeriesList()) {
        TQyvDataSet *dataSet = series->GetDataSet();
        if (!dataSet)
            continue;
        // Neutral means minus the delay: a data set with a delay of 5 gets the offset -5.
        // HasOffsetToClear compares against the same value, so the entry is disabled after a
        // successful run; change the two together.
        dataSet->SetOffSetX(-dataSet->GetAnalysisDelay());
        if (history)
            history->VeltrascanDataMotor1->AddDataSetToWorkList(dataSet);
    }
    Call.Main.DoDelayedUpdateSeries(false, false);
}

// Queues the data sets of the selected series and then asks for the delayed update. It differs
// from ClearOffsets in passing true as the first argument and in leaving the data sets themselves
// unchanged.
void ReloadSelectedSeries(const TCommandCall &Call)
{
    // Tests the selected objects, not the selected series. With just an axis selected the loop
    // finds nothing to queue, but the update is still requested.
    if (Call.Plot->GetActivePlotObjectsList().empty())
        return;
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        for (TSerieObject *series : Call.Plot->GetActiveSeriesList())
            if (series->GetDataSet())
                history->VeltrascanDataMotor1->AddDataSetToWorkList(series->GetDataSet());
    Call.Main.DoDelayedUpdateSeries(true, false);
}

void DeleteSelectedSeries(const TCommandCall &Call)
{
    // Hands over the plot of the call explicitly, so the deletion works on the plot the command
    // was given.
    Call.Main.actionPlotDeleteSeriesExecutePlotTarget(&Call.Action, Call.Plot);
}

// Switches the X axis to the first other format that is possible, in a fixed order of preference.
// Despite the name, ordinal is the first choice and not the sole result.
void ChooseNextOrdinal(const TCommandCall &Call)
{
    TQyvObjectPlot &plot = *Call.Plot;
    if (plot.GetXAxis().Count() == 0)
        return;
    TAxis &x = *plot.GetXAxis().Get(0);
    // A local set, so the exclusions below narrow the choice for this call without touching the
    // axis.
    TTheSerieAxisCapabilities possible = x.GetPossibleAxisFormats();
    // Without this an axis that is already ordinal would choose ordinal again and nothing would
    // change.
    possible.Exclude(x.GetAxisFormat());
    // Date-time is offered just while the plot is not synchronized in any way.
    if (plot.GetPlotSynchronizeState() != ssNormal)
        possible.Exclude(sac1900DateTime);
    // The order is the preference. If all four formats are possible and the plot is in the normal
    // state, ordinal goes to date-time and date-time goes back to ordinal. In another synchronize
    // state date-time is left out, so ordinal goes to value instead.
    for (TSerieAxisCapabilities format : {sacOrdinal, sac1900DateTime, sacValue, sacElapsedTime}) {
        if (!possible.Contains(format))
            continue;
        // The format is set before the scale is recalculated and the axes are arranged, as both
        // have to work with the new format. The return keeps the loop from applying a second one;
        // if no format is left, the plot stays unchanged.
        plot.SetXAxisFormat(format);
        x.ChangeScaleAccordingToTheAutomaticScaleSettings();
        plot.ArrangeAllAxis();
        plot.Invalidate();
        return;
    }
}

// Sets the unit on the first X axis, whatever is selected, and does nothing on a plot without X
// axes.
void SetTimeScaleUnit(TQyvObjectPlot &Plot, TIncreasingTimeScaleUnit Unit)
{
    if (Plot.GetXAxis().Count() == 0)
        return;
    Plot.GetXAxis().Get(0)->SetIncreasingTimeScaleUnit(Unit);
    Plot.Invalidate();
}

// Shared by Days, Hours and Minutes. They show for a single selected axis in elapsed time, and
// since an axis has one unit, at most one of the three is ticked.
void UpdateTimeScaleUnit(QAction &Action, const TQyvObjectPlot &Plot, TIncreasingTimeScaleUnit Unit)
{
    const TAxis *axis = TheOneSelectedAxis(Plot);
    const bool elapsed = axis && axis->GetAxisFormat() == sacElapsedTime;
    ShowAndEnable(Action, elapsed);
    // The test of elapsed comes first and also protects the access to axis, which may be nullptr
    // here.
    Action.setChecked(elapsed && axis->GetIncreasingTimeScaleUnit() == Unit);
}

// The pointer is turned into a bool: an axis shows and enables the entry, nullptr hides and
// disables it.
void UpdateForOneSelectedAxis(const TCommandCall &Call) { ShowAndEnable(Call.Action, TheOneSelectedAxis(*Call.Plot)); }

void UpdateForSelectedSeries(const TCommandCall &Call)
{
    ShowAndEnable(Call.Action, !Call.Plot->GetActiveSeriesList().empty());
}

// Disables without hiding, unlike the updates that go through ShowAndEnable.
void UpdateForAnnotation(const TCommandCall &Call) { Call.Action.setEnabled(FirstSelectedAnnotation(*Call.Plot)); }

void UpdateForAntRect(const TCommandCall &Call) { ShowAndEnable(Call.Action, !Call.Plot->GetAntRect().IsEmpty()); }

// This test and the two after it accept nullptr and answer false, so the Update functions of the
// window's entries can call them when there is no plot window.
bool PlotWindowHasYAxes(const TPlotMDIChild *Child) { return Child && Child->Plot->GetYAxis().Count() > 0; }
bool PlotWindowIsMarked(const TPlotMDIChild *Child) { return Child && Child->Plot->GetPlotAreaHasBeenMarked(); }
bool PlotWindowHasAntRect(const TPlotMDIChild *Child) { return Child && !Child->Plot->GetAntRect().IsEmpty(); }

// Covers the X axes as well as the Y axes and stops at the first one that is not autoscaled. It
// passes false where SelectionAutoscaled passes the display setting, so the two can disagree about
// the same axis. A plot without axes gives true.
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
    if (selected.size() != 1)
        return nullptr;
    auto *line = dynamic_cast<THelpLine *>(selected.front()->ActiveObject);
    // A line without an owner is rejected because deleting it goes through the owner. Callers can
    // therefore use GetOwner() on the result without a further test.
    return line && line->GetOwner() ? line : nullptr;
}

// The rows pass true for date-time and elapsed time and false for ordinal and value. The format is
// set before the zoom, so that the zoom works on the new scale.
void SetXFormatAndMaybeAutoZoom(const TCommandCall &Call, TSerieAxisCapabilities Format, bool AutoZoom)
{
    Call.Plot->SetXAxisFormat(Format);
    if (AutoZoom)
        Call.PlotWindow->DoAutoZoom();
}

void UpdateXFormatAction(QAction &Action, TPlotMDIChild *Child, TSerieAxisCapabilities Format)
{
    // Enabled depends on what the plot can show, the tick on what it shows now. Without a plot
    // window the entry is neither enabled nor ticked.
    Action.setEnabled(Child && Child->Plot->GetPossibleXAxisFormat().Contains(Format));
    Action.setChecked(Child && Child->Plot->GetXAxisFormat() == Format);
}

// Drops the menu of every visible drop-down button of the action on the bars, in their order.
void DropDownButtonsOf(const QAction &Action, std::initializer_list<QToolBar *> Bars)
{
    for (QToolBar *bar : Bars) {
        // A missing bar is skipped like a hidden one, since a menu cannot usefully drop from a
        // button that is not on screen.
        if (!bar || !bar->isVisible())
            continue;
        // One action may have several buttons, so they are matched by their default action.
        // showMenu blocks until the menu is closed, so menus on two visible bars open one after
        // the other and not together.
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->defaultAction() == &Action && button->isVisible() && button->menu())
                button->showMenu();
    }
}

using P = TPlace;
using K = TActionKind;

// The kind of a row decides what its functions may use. Update functions of K::Plot rows
// dereference Call.Plot directly, while those of K::PlotWindow rows test Call.PlotWindow and reach
// the plot through it. The numbers in Places are separate for each place and differ from the order
// of the rows; within this table no place uses a number twice.
constexpr TCommandRow PlotRows[] = {
    {.Name = "actionPlot", .Caption = "Plot", .Kind = K::Heading, .Execute = OpensItsSubmenu, .Update = KeepsItsState},
    {.Name = "actionPlotHidePoints",
     .Caption = "Hide Points",
     .Kind = K::Plot,
     .Places = {At(P::PlotWindowPopup, 2)},
     .Execute =
         [](const TCommandCall &Call) {
             // The points are changed first and the series queued afterwards, so that the queued
             // work finds the new state. Unhide Points below follows the same order.
             Call.Plot->RemovePoints(raHide);
             QueueAllSeriesAfterPointChange(Call.Main, *Call.Plot);
         },
     .Update = UpdateForAntRect},
    {.Name = "actionPlotUnhidePoints",
     .Caption = "Unhide Points",
     .Kind = K::Plot,
     .Places = {At(P::PlotWindowPopup, 3)},
     .Execute =
         [](const TCommandCall &Call) {
             Call.Plot->RemovePoints(raUnHide);
             QueueAllSeriesAfterPointChange(Call.Main, *Call.Plot);
         },
     .Update = [](const TCommandCall &Call) { ShowAndEnable(Call.Action, SomeSeriesHasHiddenPoints(*Call.Plot)); }},
    {.Name = "actionPlotShowHiddenPoints",
     .Caption = "Show Hidden Points",
     .Kind = K::Plot,
     .Checkable = true,
     .Places = {At(P::PlotWindowPopup, 4)},
     .Execute =
         [](const TCommandCall &Call) {
             // Decided once before the loop, because the loop changes the very state that is asked
             // for. If any series still conceals its hidden points, the click shows them
             // everywhere; otherwise it conceals them everywhere.
             const bool show = !EverySeriesShowsItsHiddenPoints(*Call.Plot);
             for (int32_t i = 0; i < Call.Plot->GetSeries().SerieCount(); ++i)
                 if (TQyvDataSet *dataSet = Call.Plot->GetSeries().Get(i)->GetDataSet())
                     dataSet->SetHiddenPointsAreVisible(show);
             Call.Main.UpdateAllMDIChildPlots(false);
         },
     .Update =
         [](const TCommandCall &Call) {
             // Enabled and visible follow different tests: an ordinary series enables the entry,
             // hidden points make it visible. The tick would also be set on a plot without hidden
             // points, but there the entry does not show.
             Call.Action.setEnabled(HasOrdinarySeries(*Call.Plot));
             Call.Action.setVisible(SomeSeriesHasHiddenPoints(*Call.Plot));
             Call.Action.setChecked(EverySeriesShowsItsHiddenPoints(*Call.Plot));
         }},
    {.Name = "actionPlotCopyScaleToAllAxis",
     .Caption = "Copy Scale to all Axis",
     .Kind = K::Plot,
     .Places = {At(P::PlotWindowPopup, 12)},
     .Execute = CopyScaleToAllAxes,
     .Update =
         [](const TCommandCall &Call) {
             const TAxis *axis = TheOneSelectedAxis(*Call.Plot);
             // The time test repeats the one in CopyScaleToAllAxes, so the entry is not offered
             // where the command would return without effect.
             ShowAndEnable(Call.Action, axis && !IsTimeFormat(axis->GetAxisFormat()) && HasOrdinarySeries(*Call.Plot));
         }},
    {.Name = "actionPlotReload",
     .Caption = "Reload",
     .Kind = K::Plot,
     .Places = {At(P::PlotWindowPopup, 7)},
     .Execute = ReloadSelectedSeries,
     .Update = UpdateForSelectedSeries},
    {.Name = "actionPlotToOneAxis",
     .Caption = "Use Same Axis",
     .Shortcut = "Ctrl+1",
     .Kind = K::Plot,
     .Places = {ShowsWithItsGroup(P::PlotWindowPopup, 17)},
     .Execute = UseSameAxis,
     .Update =
         [](const TCommandCall &Call) { ShowAndEnable(Call.Action, Call.Plot->GetActiveSeriesList().size() > 1); }},
    {.Name = "actionPlotSortSeries",
     .Caption = "Sort Series",
     .Shortcut = "Ctrl+Q",
     .Kind = K::Plot,
     .Places = {ShowsWithItsGroup(P::PlotWindowPopup, 16)},
     .Execute =
         [](const TCommandCall &Call) {
             if (Call.Plot->GetSeries().SerieCount() > 1)
                 Call.Plot->SortSeries();
         },
     .Update = [](const TCommandCall &Call) { ShowAndEnable(Call.Action, Call.Plot->GetSeries().SerieCount() > 1); }},
    {.Name = "actionPlotNoOffset",
     .Caption = "No Offset",
     .Shortcut = "Ctrl+N",
     .Kind = K::Plot,
     .Places = {At(P::PlotWindowPopup, 8)},
     .Execute = ClearOffsets,
     .Update =
         [](const TCommandCall &Call) {
             // Visible as soon as a series is selected, but enabled just when at least one of them
             // has an offset other than its neutral one. The entry thus stays in the pop-up,
             // greyed, after the offsets have been cleared.
             const std::vector<TSerieObject *> &selected = Call.Plot->GetActiveSeriesList();
             Call.Action.setVisible(!selected.empty());
             bool any = false;
             for (const TSerieObject *series : selected)
                 any = any || HasOffsetToClear(*series);
             Call.Action.setEnabled(any);
         }},
    {.Name = "actionPlotDeleteSeries",
     .Caption = "Delete Series",
     .Kind = K::Plot,
     .Places = {At(P::PlotWindowEditMenu, 9), AfterSeparator(P::PlotWindowPopup, 15)},
     .Execute = DeleteSelectedSeries,
     .Update = UpdateForSelectedSeries},
    {.Name = "actionPlotAutoscaleAxis",
     .Caption = "Autoscale Axis",
     .Kind = K::Plot,
     .Checkable = true,
     .Places = {At(P::PlotWindowPopup, 11)},
     .Execute = AutoscaleSelectedAxis,
     .Update =
         [](const TCommandCall &Call) {
             ShowAndEnable(Call.Action, TheOneSelectedAxis(*Call.Plot));
             // Asks the same function that AutoscaleSelectedAxis branches on, so a ticked entry
             // means that the next click switches autoscaling off.
             Call.Action.setChecked(SelectionAutoscaled(Call.Main, *Call.Plot));
         }},
    {.Name = "actionPlotShowAxisGrid",
     .Caption = "Show Grid",
     .Kind = K::Plot,
     .Checkable = true,
     .Places = {At(P::PlotWindowPopup, 9)},
     .Execute =
         [](const TCommandCall &Call) {
             // Each selected axis is switched by its own state, so one with a grid and one without
             // would swap. Update offers the entry for a single axis, where this is a plain
             // toggle.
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
     .Places = {At(P::PlotWindowPopup, 10)},
     .Execute =
         [](const TCommandCall &Call) {
             // A plot that does not sit inside a plot window has nothing to start the rescale, so
             // the command does nothing there.
             if (TPlotMDIChild *child = PlotWindowOf(*Call.Plot))
                 child->StartFastRescale();
         },
     .Update = UpdateForOneSelectedAxis},
    {.Name = "actionPlotAxisTimeScaleDays",
     .Caption = "Days",
     .Kind = K::Plot,
     .Checkable = true,
     .Places = {At(P::PlotWindowPopup, 18)},
     .Execute = [](const TCommandCall &Call) { SetTimeScaleUnit(*Call.Plot, itsuDays); },
     .Update = [](const TCommandCall &Call) { UpdateTimeScaleUnit(Call.Action, *Call.Plot, itsuDays); }},
    {.Name = "actionPlotAxisTimeScaleHours",
     .Caption = "Hours",
     .Kind = K::Plot,
     .Checkable = true,
     .Places = {At(P::PlotWindowPopup, 19)},
     .Execute = [](const TCommandCall &Call) { SetTimeScaleUnit(*Call.Plot, itsuHours); },
     .Update = [](const TCommandCall &Call) { UpdateTimeScaleUnit(Call.Action, *Call.Plot, itsuHours); }},
    {.Name = "actionPlotAxisTimeScaleMinutes",
     .Caption = "Minutes",
     .Kind = K::Plot,
     .Checkable = true,
     .Places = {At(P::PlotWindowPopup, 20)},
     .Execute = [](const TCommandCall &Call) { SetTimeScaleUnit(*Call.Plot, itsuMinutes); },
     .Update = [](const TCommandCall &Call) { UpdateTimeScaleUnit(Call.Action, *Call.Plot, itsuMinutes); }},
    // Hidden in every edition; only ticked.
    {.Name = "actionPlotOrdinalTime",
     .Caption = "Ordinals",
     .Kind = K::Plot,
     .Checkable = true,
     .ShownWhen = TShownWhen::Never,
     .Places = {ShowsWithItsGroup(P::PlotWindowPopup, 30)},
     .Execute = ChooseNextOrdinal,
     .Update = [](const TCommandCall &Call) { Call.Action.setChecked(Call.Plot->GetXAxisFormat() == sacOrdinal); }},
    {.Name = "actionPlotAnnotationSendToBack",
     .Caption = "Send to Back",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             // Tested again here, as the command may find no annotation; the order is then left
             // alone and the plot is merely repainted.
             if (TAnnotationObject *annotation = FirstSelectedAnnotation(*Call.Plot))
                 Call.Plot->GetAnnotationObjectsList().SendToBack(annotation);
             Call.Plot->Invalidate();
         },
     .Update = UpdateForAnnotation},
    {.Name = "actionPlotAnnotationBringToFront",
     .Caption = "Bring to Front",
     .Kind = K::Plot,
     .Execute =
         [](const TCommandCall &Call) {
             if (TAnnotationObject *annotation = FirstSelectedAnnotation(*Call.Plot))
                 Call.Plot->GetAnnotationObjectsList().BringToFront(annotation);
             Call.Plot->Invalidate();
         },
     .Update = UpdateForAnnotation},
    {.Name = "actionPlotDelete",
     .Caption = "Delete",
     .Kind = K::Plot,
     .Execute = [](const TCommandCall &Call) { Call.Plot->Delete(); },
     .Update =
         [](const TCommandCall &Call) { Call.Action.setEnabled(!Call.Plot->GetActivePlotObjectsList().empty()); }},
    {.Name = "actionPlotCalculate",
     .Caption = "Calculate",
     .ImageIndex = 20,
     .Kind = K::PlotWindow,
     .Places = {DropDownButton(P::PlotBar, 6, P::CalculationsPopup),
                DropDownButton(P::JuxBar, 11, P::CalculationsPopup), At(P::PlotWindowPlotMenu, 13)},
     .Execute =
         [](const TCommandCall &Call) {
             // Filled before the menus are dropped, as showMenu holds up this function until the
             // user has closed the menu.
             Call.PlotWindow->FillMenuWithMathPlugins();
             DropDownButtonsOf(Call.Action, {Call.Main.toolbarPlot, Call.Main.toolbarJUX});
         },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionPlotChangeWindowCaption",
     .Caption = "Change Window Caption",
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotWindowPlotMenu, 0)},
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->ChangeWindowCaption(); },
     .Update = AlwaysEnabled},
    {.Name = "actionPlotSeparateCurves",
     .Caption = "Separate Curves",
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::PlotWindowPlotMenu, 6), At(P::PlotWindowPopup, 33)},
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->SeparateCurves(!Call.Plot->GetSeparateCurves()); },
     .Update =
         [](const TCommandCall &Call) {
             // Hidden without a plot window, but merely greyed in a window whose plot has no Y
             // axes.
             Call.Action.setVisible(Call.PlotWindow);
             Call.Action.setEnabled(PlotWindowHasYAxes(Call.PlotWindow));
             Call.Action.setChecked(Call.PlotWindow && Call.PlotWindow->Plot->GetSeparateCurves());
         }},
    {.Name = "actionPlotNoSeparateCurves",
     .Caption = "Auto Scale",
     .ImageIndex = 1,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::PlotWindowPlotMenu, 7), At(P::PlotWindowPopup, 32)},
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->DoAutoZoom(); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(Call.PlotWindow);
             Call.Action.setEnabled(PlotWindowHasYAxes(Call.PlotWindow));
             // The tick tells that each X and Y axis is autoscaled. Choosing the entry runs the
             // zoom in either case, so it does not work as a switch.
             Call.Action.setChecked(Call.PlotWindow && EveryAxisIsAutoscaled(*Call.PlotWindow->Plot));
         }},
    {.Name = "actionPlotSynchronizeAllScales",
     .Caption = "Synchronize Axis Scales",
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotWindowPlotMenu, 8), At(P::PlotWindowPopup, 34)},
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->SyncAllScales(); },
     .Update = [](const TCommandCall &Call) { Call.Action.setEnabled(PlotWindowHasYAxes(Call.PlotWindow)); }},
    {.Name = "actionPlotIndex100",
     .Caption = "Normalization",
     .ImageIndex = 15,
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotBar, 2), At(P::PlotWindowPlotMenu, 9)},
     .Execute = [](const TCommandCall &Call) { NormalizePlot(Call.Main, *Call.Plot); },
     .Update =
         [](const TCommandCall &Call) {
             // An indexed plot normally disables the entry, but a marked plot area enables it
             // again, so that the plot can be normalized anew from there. The marked area is
             // enough even without Y axes.
             Call.Action.setEnabled(
                 (PlotWindowHasYAxes(Call.PlotWindow) && Call.PlotWindow->Plot->GetPlotIndex100State() != pisIndexed) ||
                 PlotWindowIsMarked(Call.PlotWindow));
         }},
    {.Name = "actionPlotNoIndex100",
     .Caption = "No Normalization",
     .ImageIndex = 16,
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotBar, 3), At(P::PlotWindowPlotMenu, 10)},
     .Execute = [](const TCommandCall &Call) { Call.Plot->SetPlotIndex100State(pisNormal); },
     .Update =
         [](const TCommandCall &Call) {
             // The counterpart of Normalization: enabled just in the indexed state, which Execute
             // leaves for pisNormal.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetPlotIndex100State() == pisIndexed);
         }},
    {.Name = "actionPlotSynchronize",
     .Caption = "Synchronize",
     .ImageIndex = 18,
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotBar, 4), At(P::PlotWindowPlotMenu, 11)},
     .Execute = [](const TCommandCall &Call) { SynchronizePlot(Call.Main, *Call.Plot); },
     .Update =
         [](const TCommandCall &Call) {
             // Value is the one X format in which synchronizing is not offered.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetXAxisFormat() != sacValue);
             const bool synchronizing =
                 Call.PlotWindow && Call.PlotWindow->Plot->GetPlotSynchronizeState() == ssSynchronizing;
             // Image 17 stands for the running state and 18, the row's own ImageIndex, for
             // everything else, including no plot window. A state that is neither ssNormal nor
             // ssSynchronizing also shows 18, although No Synchronize is enabled for it.
             const int image = synchronizing ? 17 : 18;
             // Avoids setting the same icon again. The property is written together with the icon,
             // so without an image list both stay as they are and a later update tries again.
             if (Call.Action.property("ImageIndex").toInt() != image && Call.Main.imgMenu) {
                 Call.Action.setProperty("ImageIndex", image);
                 Call.Action.setIcon(Call.Main.imgMenu->GetIcon(image));
             }
         }},
    {.Name = "actionPlotNoSynchronise",
     .Caption = "No Synchronize",
     .ImageIndex = 19,
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotBar, 5), At(P::PlotWindowPlotMenu, 12)},
     .Execute =
         [](const TCommandCall &Call) {
             Call.Plot->SetPlotSynchronizeState(ssNormal);
             const TPlotTools tool = Call.Main.GetCurrentTool();
             // Leaving synchronization sets the X axis hint window again from the main window's
             // current tool: shown for the line and events tools, hidden for any other.
             Call.Plot->SetShowXAxisHintWindow(tool == ptLine || tool == ptEvents);
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetPlotSynchronizeState() != ssNormal);
         }},
    {.Name = "actionPlotSyncPointsInAntsRect",
     .Caption = "Synchronize",
     .Kind = K::PlotWindow,
     .Places = {ShowsWithItsGroup(P::PlotWindowPopup, 0)},
     .Execute =
         [](const TCommandCall &Call) {
             // The search for points in the rectangle comes after synchronizing has been started.
             // If the plot is already synchronizing, it is not started a second time.
             if (Call.Plot->GetPlotSynchronizeState() != ssSynchronizing)
                 SynchronizePlot(Call.Main, *Call.Plot);
             Call.Plot->FindSyncPointsInAntsRect();
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(PlotWindowHasAntRect(Call.PlotWindow));
             Call.Action.setEnabled(PlotWindowHasAntRect(Call.PlotWindow));
         }},
    {.Name = "actionPlotSelectAll",
     .Caption = "Select All",
     .Shortcut = "Ctrl+A",
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotWindowEditMenu, 6)},
     .Execute = [](const TCommandCall &Call) { Call.Plot->SelectAllSeries(); },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionPlotSelectAllSeries",
     .Caption = "Select All Series",
     .Shortcut = "Ctrl+Alt+A",
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotWindowEditMenu, 8)},
     .Execute = [](const TCommandCall &Call) { Call.Plot->SelectAllSeries(); },
     .Update =
         [](const TCommandCall &Call) {
             // Runs the same selection as Select All but also needs a plot that allows several
             // objects to be selected.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetMultiSelect());
         }},
    {.Name = "actionPlotSelectInterval",
     .Caption = "Select Interval",
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotWindowEditMenu, 7)},
     .Execute = [](const TCommandCall &Call) { SelectPlotInterval(*Call.Plot, &Call.Main); },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionPlotDeletePoints",
     .Caption = "Delete Points",
     .Kind = K::PlotWindow,
     .Places = {At(P::PlotWindowPopup, 1)},
     .Execute = [](const TCommandCall &Call) { Call.Main.actionPlotDeletePointsExecute(); },
     .Update =
         [](const TCommandCall &Call) {
             // Uses the same test as the synchronize entry of the pop-up: both work on the points
             // inside the rectangle and go away when it is empty.
             Call.Action.setVisible(PlotWindowHasAntRect(Call.PlotWindow));
             Call.Action.setEnabled(PlotWindowHasAntRect(Call.PlotWindow));
         }},
    {.Name = "actionPlotEditComment",
     .Caption = "Comment",
     .ImageIndex = 52,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::PlotWindowEditMenu, 4), At(P::PlotWindowPopup, 5)},
     .Execute =
         [](const TCommandCall &Call) {
             // The pane is opened and closed through the splitter it lies in, with the height of
             // the window's widget as the measure. The toolbar is updated afterwards, as it has to
             // see the pane's new state.
             TogglePane(*Call.PlotWindow->splitterEditor, *Call.PlotWindow->Editor,
                        Call.PlotWindow->widget()->height());
             Call.Main.UpdateToolbarRichTextVisibility();
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow);
             // The tick is read from the pane's actual height, so it also follows a splitter moved
             // by hand. A height of 0 or 1 counts as closed.
             Call.Action.setChecked(Call.PlotWindow && Call.PlotWindow->Editor->height() > 1);
         }},
    {.Name = "actionPlotEditDataSet",
     .Caption = "Spreadsheet",
     .ImageIndex = 53,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::PlotWindowEditMenu, 5), At(P::PlotWindowPopup, 6)},
     .Execute =
         [](const TCommandCall &Call) {
             TogglePane(*Call.PlotWindow->splitterEditor, *Call.PlotWindow->DataTable,
                        Call.PlotWindow->widget()->height());
             // Comes after the toggle so that the window can react to the table's new height; the
             // entry's tick uses the same limit of 1 as the comment pane.
             Call.PlotWindow->DataTableVisibilityMaybeChanged();
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow);
             Call.Action.setChecked(Call.PlotWindow && Call.PlotWindow->DataTable->height() > 1);
         }},
    {.Name = "actionPlotAddHelpLine",
     .Caption = "Add Regression",
     .Kind = K::PlotWindow,
     .Places = {ShowsWithItsGroup(P::PlotWindowPopup, 13)},
     .Execute = [](const TCommandCall &Call) { AddRegressionLines(*Call.Plot); },
     .Update =
         [](const TCommandCall &Call) {
             // Needs a marked plot area and goes away without one.
             Call.Action.setVisible(PlotWindowIsMarked(Call.PlotWindow));
             Call.Action.setEnabled(PlotWindowIsMarked(Call.PlotWindow));
         }},
    {.Name = "actionPlotDeleteHelpLine",
     .Caption = "Delete Line",
     .Kind = K::PlotWindow,
     .Places = {ShowsWithItsGroup(P::PlotWindowPopup, 14)},
     .Execute =
         [](const TCommandCall &Call) {
             // Looked up again at the time of the click, since the selection may have changed
             // after the last update. Without a single help line that has an owner, nothing is
             // removed.
             THelpLine *line = SelectedHelpLine(*Call.Plot);
             if (!line)
                 return;
             // The plot is told first, while the line still exists, so that it can let go of it
             // before the owner removes it. In the opposite order the plot could be handed a
             // pointer to a line that is already gone. The line must not be used after the owner's
             // call.
             Call.Plot->RemoveObjectNotification(line);
             line->GetOwner()->RemoveHelpLine(line);
             Call.Plot->Invalidate();
         },
     .Update =
         [](const TCommandCall &Call) {
             // The window is tested before its plot is read, and the result serves both calls so
             // that they cannot differ.
             const bool one = Call.PlotWindow && SelectedHelpLine(*Call.PlotWindow->Plot);
             Call.Action.setVisible(one);
             Call.Action.setEnabled(one);
         }},
    {.Name = "actionPlotXScale",
     .Caption = "X-Scale",
     .Kind = K::Heading,
     .Places = {At(P::PlotWindowPlotMenu, 1), ShowsWithItsGroup(P::PlotWindowPopup, 21)},
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionPlotXScale1900DateTime",
     .Caption = "Date-Time",
     .ImageIndex = 25,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::XScalePopup, 0), InSubmenu(P::PlotWindowPlotMenu, 2), InSubmenu(P::PlotWindowPopup, 22)},
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sac1900DateTime, true); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sac1900DateTime); }},
    {.Name = "actionPlotXScaleRelativeTime",
     .Caption = "Elapsed Time",
     .ImageIndex = 24,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::XScalePopup, 1), InSubmenu(P::PlotWindowPlotMenu, 3), InSubmenu(P::PlotWindowPopup, 23)},
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacElapsedTime, true); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sacElapsedTime); }},
    {.Name = "actionPlotXScaleOrdinal",
     .Caption = "Ordinal",
     .ImageIndex = 23,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::XScalePopup, 2), InSubmenu(P::PlotWindowPlotMenu, 4), InSubmenu(P::PlotWindowPopup, 24)},
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacOrdinal, false); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sacOrdinal); }},
    {.Name = "actionPlotXScaleValue",
     .Caption = "Value",
     .ImageIndex = 26,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Places = {At(P::XScalePopup, 3), InSubmenu(P::PlotWindowPlotMenu, 5), InSubmenu(P::PlotWindowPopup, 25)},
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacValue, false); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sacValue); }},
    {.Name = "actionXScale",
     .Caption = "Scale",
     .Hint = "Current x-scale",
     .ImageIndex = 31,
     .Kind = K::PlotWindow,
     .Places = {DropDownButton(P::XScaleBar, 0, P::XScalePopup)},
     .Execute = [](const TCommandCall &Call) { DropDownButtonsOf(Call.Action, {Call.Main.toolbarXScale}); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(Call.PlotWindow);
             // Indexed by the numeric value of the format. The images are those of the four
             // X-scale rows above, so the positions stand for date-time (25), value (26), ordinal
             // (23) and elapsed time (24). A change to the enumerators or to those rows' images
             // has to be repeated here.
             constexpr int FormatImages[] = {25, 26, 23, 24};
             // 31 is the row's own ImageIndex and is shown when there is no plot window. The array
             // is read just when there is one.
             const int image = Call.PlotWindow ? FormatImages[Call.PlotWindow->Plot->GetXAxisFormat()] : 31;
             if (Call.Action.property("ImageIndex").toInt() != image && Call.Main.imgMenu) {
                 Call.Action.setProperty("ImageIndex", image);
                 Call.Action.setIcon(Call.Main.imgMenu->GetIcon(image));
             }
         },
     .Category = ""},
    // Series dragged onto its buttons are handled by the main window's drag handlers.
    {.Name = "actionWasteBasket",
     .Caption = "Wastebasket",
     .ImageIndex = 12,
     .Kind = K::Heading,
     .Places = {WasteBasketButton(P::PlotBar, 1), WasteBasketButton(P::JuxBar, 10)},
     .Execute = DoesNothing,
     .Update = EnabledWithPlotWindow,
     .Category = ""},
};

} // namespace

// The one name this file offers to others; the rows and helpers above are private to it through
// the unnamed namespace.
const TMenuTable PlotMenuTable{"Plot", TActionListId::Main, nullptr, TPlace::None, 0, PlotRows};
