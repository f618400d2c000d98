// The plot window's Plot menu: its caption, the X scale, the curves' layout, normalization and
// synchronization.

#include "shell/plot_window/plot_window_menu_tables.h"

#include "core/axis/axis.h"
#include "platform/shell/image_list.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/main/commands/plot_tools.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/plot_window_command_checks.h"

#include <QAction>

namespace {

// Defines the Plot menu's commands for the X scale, the layout of curves, normalization and
// synchronization. Each row pairs an Execute step, which changes the plot or its window, with an
// Update step, which reads the plot's present state back into the action. The plot thus holds the
// state, and the actions only mirror it. The helpers ahead of the table hold the tests and steps
// that several rows share, and those that take a window accept null and then leave the action
// disabled.
bool PlotWindowHasYAxes(const TPlotMDIChild *Child) { return Child && Child->Plot->GetYAxis().Count() > 0; }

// Walks the X axes and then the Y axes and stops at the first one that is not autoscaled. A plot
// without axes gives true, so the caller tests for Y axes separately when it enables the action.
bool EveryAxisIsAutoscaled(const TQyvObjectPlot &Plot)
{
    for (const TAxisList *list : {&Plot.GetXAxis(), &Plot.GetYAxis()})
        for (int32_t i = 0; i < list->Count(); ++i)
            if (!list->Get(i)->IsAutoscaled(false))
                return false;
    return true;
}

// The time formats scale the X axis once more on its new width; the Y axes keep their scale.
void SetXFormatAndMaybeAutoZoom(const TCommandCall &Call, TSerieAxisCapabilities Format, bool AutoZoom)
{
    // The format is set for all four scales; the ordinal and value scales stop here, with no
    // arranging or zooming.
    Call.Plot->SetXAxisFormat(Format);
    if (!AutoZoom)
        return;
    // Arranging must come before the zoom, since it settles the width on which the X axis is then
    // scaled.
    Call.Plot->ArrangeAllAxis();
    Call.Plot->AutoZoomXAxis();
}

// Shared by the four X-scale rows. The plot has one current format, so at most one of them is
// checked, and choosing another moves the mark at the next update. Without a window the action is
// both disabled and unchecked.
void UpdateXFormatAction(QAction &Action, TPlotMDIChild *Child, TSerieAxisCapabilities Format)
{
    // Which formats are possible depends on the plot, so the same action can be enabled in one
    // window and disabled in another.
    Action.setEnabled(Child && Child->Plot->GetPossibleXAxisFormat().Contains(Format));
    Action.setChecked(Child && Child->Plot->GetXAxisFormat() == Format);
}

using K = TActionKind;

constexpr TCommandRow PlotWindowPlotRows[] = {
    {.Name = "actionPlot", .Caption = "Plot", .Kind = K::Heading, .Execute = OpensItsSubmenu, .Update = KeepsItsState},
    {.Name = "actionPlotChangeWindowCaption",
     .Caption = "Change Window Caption",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->ChangeWindowCaption(); },
     .Update = AlwaysEnabled},
    {.Name = "actionPlotXScale",
     .Caption = "X-Scale",
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionPlotXScale1900DateTime",
     .Caption = "Date-Time",
     .ImageIndex = 25,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sac1900DateTime, true); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sac1900DateTime); }},
    {.Name = "actionPlotXScaleRelativeTime",
     .Caption = "Elapsed Time",
     .ImageIndex = 24,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacElapsedTime, true); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sacElapsedTime); }},
    {.Name = "actionPlotXScaleOrdinal",
     .Caption = "Ordinal",
     .ImageIndex = 23,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacOrdinal, false); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sacOrdinal); }},
    {.Name = "actionPlotXScaleValue",
     .Caption = "Value",
     .ImageIndex = 26,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { SetXFormatAndMaybeAutoZoom(Call, sacValue, false); },
     .Update = [](const TCommandCall &Call) { UpdateXFormatAction(Call.Action, Call.PlotWindow, sacValue); }},
    {.Name = "actionPlotSeparateCurves",
     .Caption = "Separate Curves",
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->SeparateCurves(!Call.Plot->GetSeparateCurves()); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(Call.PlotWindow);
             Call.Action.setEnabled(PlotWindowHasYAxes(Call.PlotWindow));
             // The check mark is set from the plot, and Execute inverts the plot's own setting,
             // not the action's mark. The two therefore cannot drift apart when the curves are
             // separated by another route.
             Call.Action.setChecked(Call.PlotWindow && Call.PlotWindow->Plot->GetSeparateCurves());
         }},
    {.Name = "actionPlotNoSeparateCurves",
     .Caption = "Auto Scale",
     .ImageIndex = 1,
     .Kind = K::PlotWindow,
     .Checkable = true,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->DoAutoZoom(); },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setVisible(Call.PlotWindow);
             Call.Action.setEnabled(PlotWindowHasYAxes(Call.PlotWindow));
             // One axis scaled by hand is enough to clear the mark: with one X axis and two Y
             // axes, all three must be autoscaled.
             Call.Action.setChecked(Call.PlotWindow && EveryAxisIsAutoscaled(*Call.PlotWindow->Plot));
         }},
    {.Name = "actionPlotSynchronizeAllScales",
     .Caption = "Synchronize Axis Scales",
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.PlotWindow->SyncAllScales(); },
     .Update = [](const TCommandCall &Call) { Call.Action.setEnabled(PlotWindowHasYAxes(Call.PlotWindow)); }},
    {.Name = "actionPlotIndex100",
     .Caption = "Normalization",
     .ImageIndex = 15,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { NormalizePlot(Call.Main, *Call.Plot); },
     .Update =
         [](const TCommandCall &Call) {
             // There are two ways to be enabled: the plot has Y axes and is not indexed yet, or
             // PlotWindowIsMarked holds. Through the second, a plot that is already indexed can be
             // normalized again.
             Call.Action.setEnabled(
                 (PlotWindowHasYAxes(Call.PlotWindow) && Call.PlotWindow->Plot->GetPlotIndex100State() != pisIndexed) ||
                 PlotWindowIsMarked(Call.PlotWindow));
         }},
    {.Name = "actionPlotNoIndex100",
     .Caption = "No Normalization",
     .ImageIndex = 16,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { Call.Plot->SetPlotIndex100State(pisNormal); },
     .Update =
         [](const TCommandCall &Call) {
             // Enabled only in the indexed state, so any other state leaves nothing to undo here.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetPlotIndex100State() == pisIndexed);
         }},
    {.Name = "actionPlotSynchronize",
     .Caption = "Synchronize",
     .ImageIndex = 18,
     .Kind = K::PlotWindow,
     .Execute = [](const TCommandCall &Call) { SynchronizePlot(Call.Main, *Call.Plot); },
     .Update =
         [](const TCommandCall &Call) {
             // A plot whose X axis shows plain values cannot be synchronized; the other formats
             // can.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetXAxisFormat() != sacValue);
             const bool synchronizing =
                 Call.PlotWindow && Call.PlotWindow->Plot->GetPlotSynchronizeState() == ssSynchronizing;
             // Image 17 stands while synchronizing is under way, and 18, the row's own image, at
             // other times.
             const int image = synchronizing ? 17 : 18;
             // The property remembers which image is shown, so the icon is fetched only when it
             // changes and not at every update. Property and icon must be set together, or a later
             // update would skip a change that is needed.
             if (Call.Action.property("ImageIndex").toInt() != image) {
                 Call.Action.setProperty("ImageIndex", image);
                 Call.Action.setIcon(Call.Main.Frame().MenuIcon(image));
             }
         }},
    {.Name = "actionPlotNoSynchronise",
     .Caption = "No Synchronize",
     .ImageIndex = 19,
     .Kind = K::PlotWindow,
     .Execute =
         [](const TCommandCall &Call) {
             Call.Plot->SetPlotSynchronizeState(ssNormal);
             const TPlotTools tool = Call.Main.GetCurrentTool();
             // Once the state is normal again, the X axis hint window is set by the current tool:
             // shown for the line and events tools, hidden for the rest.
             Call.Plot->SetShowXAxisHintWindow(tool == ptLine || tool == ptEvents);
         },
     .Update =
         [](const TCommandCall &Call) {
             // Enabled in every state but the normal one, which is wider than the test for image
             // 17, so synchronization can be ended after that phase too.
             Call.Action.setEnabled(Call.PlotWindow && Call.PlotWindow->Plot->GetPlotSynchronizeState() != ssNormal);
         }},
};

} // namespace

// Group number 7 places this menu after the Edit menu, which has 1, when both merge into the main
// window's bar.
const TMenuTable PlotWindowPlotMenuTable{"Plot", TActionListId::Main, nullptr, TPlace::PlotWindowPlotMenu,
                                         7,      PlotWindowPlotRows};
