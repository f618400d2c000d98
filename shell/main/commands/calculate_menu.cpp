// The series calculations of the Calculate menus (the calculations pop-up and the plot window's
// submenu, which list them): each sets the main window's series math and has the active plot
// window calculate; the enabling counts the window's series.

#include "care/adverse_events/adverse_event_series.h"

#include "care/dialogs/modal_runner.h"
#include "core/datasets/calc_type.h"
#include "core/series/serie.h"
#include "platform/base/ui_services.h"
#include "plot/math/serie_math.h"
#include "shell/anova/anova_groups_dialog.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/menu_tables.h"
#include "shell/main/data_road/calculation_prompts.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>

namespace {

// When an action is enabled, by the number of the active plot window's series of one class.
enum class TCalcEnabling : uint8_t { AtLeastOne, MoreThanOne, ExactlyTwo, AdverseEventSeries };

// The constant an action asks for before calculating.
enum class TCalcPrompt : uint8_t { None, AddConstant, MultiplyConstant, ClusterLength };

// Every series action except Anova takes its enabled state from here. Without a plot window the
// answer is false, so callers can pass on the result of GetActivePlotChild unchecked. With two
// TSerie in the window the three counting rules all hold; a third series turns ExactlyTwo off and
// leaves the other two on.
bool CalcEnabled(const TPlotMDIChild *Child, TCalcEnabling Enabling)
{
    if (!Child)
        return false;
    // Decided ahead of the switch because it counts TAdverseEventSeries rather than TSerie.
    if (Enabling == TCalcEnabling::AdverseEventSeries)
        return Child->CalculateNoOfSeries<TAdverseEventSeries>() > 0;
    const int32_t n = Child->CalculateNoOfSeries<TSerie>();
    switch (Enabling) {
    case TCalcEnabling::AtLeastOne:
        return n > 0;
    case TCalcEnabling::MoreThanOne:
        return n > 1;
    default:
        // ExactlyTwo is the one rule that gets here. An enumerator added without a case of its own
        // would silently follow the same rule.
        return n == 2;
    }
}

// The dynamic_cast drops children of other kinds, such as web browser windows. The pointers are
// borrowed from the MDI area, so the list is for immediate use and must not be kept; it is empty
// when no plot window is open.
std::vector<TPlotMDIChild *> CalcPlotWindows(const TfrmMain &Main)
{
    std::vector<TPlotMDIChild *> windows;
    for (QMdiSubWindow *child : Main.Frame().MDIArea().subWindowList())
        if (auto *plot = dynamic_cast<TPlotMDIChild *>(child))
            windows.push_back(plot);
    return windows;
}

// An empty result tells Calculate to stop, so a prompt that yields no constant ends the command
// before anything has changed.
std::optional<double> CalcAskConstant(TCalcPrompt Prompt, TfrmMain &Main)
{
    const FormatSettings settings = SystemFormatSettings();
    switch (Prompt) {
    case TCalcPrompt::AddConstant:
        return AskConstantToAdd(settings);
    case TCalcPrompt::MultiplyConstant:
        return AskConstantToMultiplyWith(settings);
    case TCalcPrompt::ClusterLength:
        return AskClusterLength(*Main.Frame().VorelStateControl(), settings);
    default:
        // For None the value merely has to be present, so that Calculate goes on without a
        // question; Calculate never stores this 0.0.
        return 0.0;
    }
}

// With a plot window active: the constant asked for where the action needs one, then the
// calculation.
template <TCalcType Type, TCalcPrompt Prompt>
void Calculate(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    TPlotMDIChild *child = main.ChildWindows().GetActivePlotChild();
    if (!child)
        return;
    // The question comes before ChooseCalculation, so giving it up leaves the main window's series
    // math as it was.
    const std::optional<double> constant = CalcAskConstant(Prompt, main);
    if (!constant)
        return;
    // The type and the constant must both be in place before child->Calculate(), since the series
    // math is shared by the main window and not passed along with the call.
    main.DataRoad().ChooseCalculation(Type);
    // Rows without a question skip this, so the 0.0 placeholder does not overwrite the stored
    // constant.
    if (Prompt != TCalcPrompt::None)
        main.DataRoad().SerieMath1().Constant = *constant;
    child->Calculate();
}

// The rule is a template argument because TCommandHandler is a plain function pointer and cannot
// carry data; each rule used in the table becomes a function of its own.
template <TCalcEnabling Enabling>
void EnabledBySeries(const TCommandCall &Call)
{
    Call.Action.setEnabled(CalcEnabled(Call.Main.ChildWindows().GetActivePlotChild(), Enabling));
}

// Works on all open plot windows, not just the active one, as the groups are compared across
// windows.
void CalcShowAnova(const TCommandCall &Call)
{
    TfrmMain &Main = Call.Main;
    TfrmAnovaGroupsDialog dialog(CalcPlotWindows(Main), SystemFormatSettings(), &Main);
    // The dialog is a local that outlives its modal run, so its result can still be read here. Any
    // outcome but Accepted shows nothing.
    if (RunModal(dialog) == QDialog::Accepted)
        UIServices().ShowMessage(dialog.AnovaResult, mtInformation);
}

// Counts windows that hold a series, not the series themselves: two windows with one series each
// enable the action, one window with five does not.
void UpdateAnova(const TCommandCall &Call)
{
    int32_t windows = 0;
    for (const TPlotMDIChild *child : CalcPlotWindows(Call.Main))
        if (child->CalculateNoOfSeries<TSerie>() > 0)
            ++windows;
    Call.Action.setEnabled(windows >= 2);
}

using W = TShownWhen;

// Each row pairs a calculation with the series count it needs, so a change to one side has to be
// checked against the other. The designated initializers must keep the order in which TCommandRow
// declares its fields; a field left out takes its default, such as ShownWhen Always.
constexpr TCommandRow CalculateRows[] = {
    {.Name = "actionAdd",
     .Caption = "Add Series",
     .Execute = Calculate<ctPlus, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionSubtract",
     .Caption = "Subtract Series",
     .Execute = Calculate<ctMinus, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::ExactlyTwo>},
    {.Name = "actionDivide",
     .Caption = "Divide Series",
     .Execute = Calculate<ctDivide, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::ExactlyTwo>},
    {.Name = "actionMultiply",
     .Caption = "Multiply Series",
     .Execute = Calculate<ctMultiply, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionAddConstant",
     .Caption = "Add Constant",
     .Execute = Calculate<ctAddConstant, TCalcPrompt::AddConstant>,
     .Update = EnabledBySeries<TCalcEnabling::AtLeastOne>},
    {.Name = "actionMultiplyWithConstant",
     .Caption = "Multiply with Constant",
     .Execute = Calculate<ctMultiplyWithConstant, TCalcPrompt::MultiplyConstant>,
     .Update = EnabledBySeries<TCalcEnabling::AtLeastOne>},
    {.Name = "actionMedian",
     .Caption = "Median",
     .Execute = Calculate<ctMedian, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionMean",
     .Caption = "Mean",
     .Execute = Calculate<ctMean, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionSEM",
     .Caption = "SEM",
     .Execute = Calculate<ctMeanSEM, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionStdDev",
     .Caption = "Std Deviation",
     .Execute = Calculate<ctMeanStdDev, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionRegression",
     .Caption = "Regression",
     .Execute = Calculate<ctYvsY, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::ExactlyTwo>},
    {.Name = "actionHistogram",
     .Caption = "Histogram",
     .Execute = Calculate<ctHistogram, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::AtLeastOne>},
    // Hidden by the edition and never run; it follows the rule of the other many-series actions.
    {.Name = "actionDependentHistogram",
     .Caption = "Dependent Histograms",
     .ShownWhen = W::Never,
     .Execute = DoesNothing,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionMergeSeries",
     .Caption = "Merge Series",
     .Execute = Calculate<ctMerge, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::MoreThanOne>},
    {.Name = "actionCluster",
     .Caption = "Cluster Series",
     .Execute = Calculate<ctCluster, TCalcPrompt::ClusterLength>,
     .Update = EnabledBySeries<TCalcEnabling::AtLeastOne>},
    {.Name = "actionAdverseEvent",
     .Caption = "Adverse Event",
     .ShownWhen = W::AdverseEvents,
     .Execute = Calculate<ctAdverseEvent, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::AtLeastOne>},
    {.Name = "actionAdverseEventTimeWindow",
     .Caption = "Adverse Event Summary",
     .ShownWhen = W::AdverseEvents,
     .Execute = Calculate<ctAdverseEventSummary, TCalcPrompt::None>,
     .Update = EnabledBySeries<TCalcEnabling::AdverseEventSeries>},
    {.Name = "actionAnova", .Caption = "Anova", .ShownWhen = W::Never, .Execute = CalcShowAnova, .Update = UpdateAnova},
};

} // namespace

// The null heading and TPlace::None keep this table off the menu bar. The rows are held as a span
// over CalculateRows, which has static storage and so stays valid as long as the table.
const TMenuTable CalculateMenuTable{"Calculate", TActionListId::Calculate, nullptr, TPlace::None, 0, CalculateRows};
