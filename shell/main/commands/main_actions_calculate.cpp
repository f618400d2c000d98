// The series calculations of the Calculate menus: each sets the main window's series math and
// has the active plot window calculate; the enabling counts the window's series.

#include "care/adverse_events/adverse_event_series.h"
#include "care/dialogs/modal_runner.h"
#include "core/datasets/calc_type.h"
#include "core/series/serie.h"
#include "platform/base/ui_services.h"
#include "plot/math/serie_math.h"
#include "shell/anova/anova_groups_dialog.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/calculation_prompts.h"
#include "shell/main/data_road/data_road_part.h"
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

// Ties one action name to its calculation, the rule that enables it and the constant it asks for.
// The handlers keep references to these rows, so they must live as long as the actions do.
struct TCalcActionRow
{
    const char *Name;
    TCalcType Type;
    TCalcEnabling Enabling;
    TCalcPrompt Prompt;
};

// A row is all a further calculation needs, provided its name is that of an action in the menu
// tables: AttachCalculationHandlers looks each name up and uses the result.
constexpr TCalcActionRow CalcActionRows[] = {
    {"actionAdd", ctPlus, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionSubtract", ctMinus, TCalcEnabling::ExactlyTwo, TCalcPrompt::None},
    {"actionDivide", ctDivide, TCalcEnabling::ExactlyTwo, TCalcPrompt::None},
    {"actionMultiply", ctMultiply, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionAddConstant", ctAddConstant, TCalcEnabling::AtLeastOne, TCalcPrompt::AddConstant},
    {"actionMultiplyWithConstant", ctMultiplyWithConstant, TCalcEnabling::AtLeastOne, TCalcPrompt::MultiplyConstant},
    {"actionMedian", ctMedian, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionMean", ctMean, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionSEM", ctMeanSEM, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionStdDev", ctMeanStdDev, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionRegression", ctYvsY, TCalcEnabling::ExactlyTwo, TCalcPrompt::None},
    {"actionHistogram", ctHistogram, TCalcEnabling::AtLeastOne, TCalcPrompt::None},
    {"actionMergeSeries", ctMerge, TCalcEnabling::MoreThanOne, TCalcPrompt::None},
    {"actionCluster", ctCluster, TCalcEnabling::AtLeastOne, TCalcPrompt::ClusterLength},
    {"actionAdverseEvent", ctAdverseEvent, TCalcEnabling::AtLeastOne, TCalcPrompt::None},
    {"actionAdverseEventTimeWindow", ctAdverseEventSummary, TCalcEnabling::AdverseEventSeries, TCalcPrompt::None},
};

// False without a plot window. With three series, AtLeastOne and MoreThanOne hold but ExactlyTwo
// fails; with two, all three hold.
bool CalcEnabled(const TPlotMDIChild *Child, TCalcEnabling Enabling)
{
    if (!Child)
        return false;
    // Counts a class of its own, so it is settled before the general count: a window full of other
    // series still leaves the action disabled.
    if (Enabling == TCalcEnabling::AdverseEventSeries)
        return Child->CalculateNoOfSeries<TAdverseEventSeries>() > 0;
    const int32_t n = Child->CalculateNoOfSeries<TSerie>();
    switch (Enabling) {
    case TCalcEnabling::AtLeastOne:
        return n > 0;
    case TCalcEnabling::MoreThanOne:
        return n > 1;
    default:
        // Stands for ExactlyTwo, the one value left here; a new enabling value without its own
        // case would silently get this rule.
        return n == 2;
    }
}

// Other kinds of child window are skipped by the cast. The pointers belong to the MDI area, so use
// the list at once and don't store it.
std::vector<TPlotMDIChild *> CalcPlotWindows(const TfrmMain &Main)
{
    std::vector<TPlotMDIChild *> windows;
    for (QMdiSubWindow *child : Main.MDIArea->subWindowList())
        if (auto *plot = dynamic_cast<TPlotMDIChild *>(child))
            windows.push_back(plot);
    return windows;
}

// An empty result tells CalcRun to stop.
std::optional<double> CalcAskConstant(TCalcPrompt Prompt, TfrmMain &Main)
{
    const FormatSettings settings = SystemFormatSettings();
    switch (Prompt) {
    case TCalcPrompt::AddConstant:
        return AskConstantToAdd(settings);
    case TCalcPrompt::MultiplyConstant:
        return AskConstantToMultiplyWith(settings);
    case TCalcPrompt::ClusterLength:
        return AskClusterLength(*Main.GetVorelStateControl(), settings);
    default:
        // A value rather than an empty optional, since empty would cancel the calculations that
        // need no constant. CalcRun doesn't pass this zero on.
        return 0.0;
    }
}

// With a plot window active: the constant asked for where the action needs one, then the
// calculation.
void CalcRun(TfrmMain &Main, const TCalcActionRow &Row)
{
    // Checked before prompting, so no question appears when there is no window to calculate in.
    TPlotMDIChild *child = Main.GetActivePlotChild();
    if (!child)
        return;
    // Asked before the series math is touched: leaving without a constant keeps its earlier type
    // and constant.
    const std::optional<double> constant = CalcAskConstant(Row.Prompt, Main);
    if (!constant)
        return;
    // The series math is shared by the main window's calculations, so type and constant must both
    // be set before Calculate is called.
    Main.DataRoad().SerieMath1()->SetCalcType(Row.Type);
    // Rows without a prompt leave the constant of an earlier calculation standing.
    if (Row.Prompt != TCalcPrompt::None)
        Main.DataRoad().SerieMath1()->Constant = *constant;
    child->Calculate();
}

void CalcShowAnova(TfrmMain &Main)
{
    // Takes every plot window, including those without series, and not just the active one.
    TfrmAnovaGroupsDialog dialog(CalcPlotWindows(Main), SystemFormatSettings(), &Main);
    // The result is read from the dialog while it still exists; any other outcome shows nothing.
    if (RunModal(dialog) == QDialog::Accepted)
        UIServices().ShowMessage(dialog.AnovaResult, mtInformation);
}

} // namespace

// Needs the actions already created from the tables, as each is found by name. Every action gets
// an execute and an update; the update reads the active window afresh each time, so the enabling
// follows window changes and added or removed series.
void TMainActions::AttachCalculationHandlers()
{
    for (const TCalcActionRow &row : CalcActionRows) {
        QAction *action = Action(QString::fromLatin1(row.Name));
        Handle(
            action, [this, &row] { CalcRun(FMain, row); },
            [this, action, enabling = row.Enabling] {
                // The enabling is captured by value, while the execute above refers to the row in
                // the static table.
                action->setEnabled(CalcEnabled(FMain.GetActivePlotChild(), enabling));
            });
    }
    // Hidden by the edition and never run; it follows the rule of the other many-series actions.
    QAction *dependent = Action(QStringLiteral("actionDependentHistogram"));
    Handle(dependent, nullptr, [this, dependent] {
        dependent->setEnabled(CalcEnabled(FMain.GetActivePlotChild(), TCalcEnabling::MoreThanOne));
    });
    QAction *anova = Action(QStringLiteral("actionAnova"));
    Handle(
        anova, [this] { CalcShowAnova(FMain); },
        [this, anova] {
            // Counts windows rather than series, so CalcEnabled doesn't fit, and no plot window
            // has to be active. Windows with 4, 0 and 1 series count as two and enable the action;
            // a single window with five series doesn't.
            int32_t windows = 0;
            for (const TPlotMDIChild *child : CalcPlotWindows(FMain))
                if (child->CalculateNoOfSeries<TSerie>() > 0)
                    ++windows;
            anova->setEnabled(windows >= 2);
        });
}
