/*
 * Drives the calculations through their actions and checks when they are enabled, what they ask
 * and what they produce. The fixture opens plot windows and swaps in a dialog service that answers
 * input boxes from a queue. A test queues its answers, triggers an action, then reads the recorded
 * prompts, the calculation type in the shared SerieMath1 and the number of child windows, which
 * grows by one for a shown result. The analysis of variance differs: a modal runner operates its
 * dialog, and the result arrives as a message.
 */
#include "care/adverse_events/adverse_event_series.h"
#include "care/dialogs/modal_runner.h"
#include "core/environment/settings_paths.h"
#include "plot/math/serie_math.h"
#include "shell/actions/action_updater.h"
#include "shell/anova/anova_groups_dialog.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_window_fixture.h"
#include "shell/settings/vorel_state_control.h"
#include "support/qstring_print.h"

#include <QMdiArea>
#include <deque>

namespace {

// Input boxes answered from a queue (Cancel once it is empty), with the text each one offered.
class CalcQueuedInputBoxes : public TRecordingDialogServices
{
public:
    std::optional<QString> InputBox(const QString &Caption, const QString &Prompt, const QString &Default) override
    {
        // Recorded before the queue is looked at, so a prompt that gets cancelled still counts.
        // Title and prompt are joined by a bar, the form the tests compare with.
        InputBoxes << Caption + QStringLiteral("|") + Prompt;
        InputDefaults << Default;
        // An empty queue must mean Cancel, as that ends an action that keeps asking until it gets
        // a usable value. A queued nullopt does the same explicitly.
        if (Answers.empty())
            return std::nullopt;
        std::optional<QString> answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // Answers are used up from the front, one for each box. The recorded prompts and defaults pile
    // up instead, so a test has to clear them between triggers it wants to tell apart.
    std::deque<std::optional<QString>> Answers;
};

// EnabledCalcActions reports in this order and the tests compare whole lists, so expected names
// must follow it. A calculation missing here is not noticed by those comparisons.
const char *const CalcActionNames[] = {"actionAdd",
                                       "actionSubtract",
                                       "actionDivide",
                                       "actionMultiply",
                                       "actionAddConstant",
                                       "actionMultiplyWithConstant",
                                       "actionMedian",
                                       "actionMean",
                                       "actionSEM",
                                       "actionStdDev",
                                       "actionRegression",
                                       "actionHistogram",
                                       "actionDependentHistogram",
                                       "actionMergeSeries",
                                       "actionCluster",
                                       "actionAdverseEvent",
                                       "actionAdverseEventTimeWindow",
                                       "actionAnova"};

class CalculateMenuTest : public PlotWindowFixture
{
protected:
    void SetUp() override
    {
        PlotWindowFixture::SetUp();
        auto inputs = std::make_unique<CalcQueuedInputBoxes>();
        // The raw pointer is taken before the move, because the service is handed over to
        // SetDialogServices below. Inputs does not own it.
        Inputs = inputs.get();
        Dialogs = nullptr;
        SetDialogServices(std::move(inputs));
    }
    QAction *CalcAction(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
    // CalcWindow(2) opens a window with series S1 and S2, built from the same numbers, and
    // activates it, so that enabling and calculations apply to it.
    TPlotMDIChild *CalcWindow(int Series)
    {
        std::vector<std::unique_ptr<TSerie>> series;
        for (int i = 0; i < Series; ++i)
            series.push_back(Line(QStringLiteral("S%1").arg(i + 1), 1, 6));
        TPlotMDIChild *child = Window(std::move(series));
        Main->Frame().ActivateChild(child);
        return child;
    }
    QStringList EnabledCalcActions() const
    {
        // Enabled states are only as fresh as the last update, so one is run before they are read.
        Main->Frame().RunActionUpdates();
        QStringList enabled;
        for (const char *name : CalcActionNames)
            if (CalcAction(name)->isEnabled())
                enabled << QString::fromLatin1(name);
        return enabled;
    }
    qsizetype CalcWindowCount() const { return Main->Frame().Children().size(); }
    // The constant the newest window's result was calculated with.
    double CalcResultConstant() const
    {
        // Relies on the last child being the plot window that a calculation has just opened. The
        // cast gives null for another kind of window, so call this only after a calculation that
        // shows a plot.
        const auto *newest = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
        return newest->Plot->GetSeries().Get(0)->GetDataSet()->GetCalcConstant();
    }

    CalcQueuedInputBoxes *Inputs = nullptr;
};

} // namespace

TEST_F(CalculateMenuTest, EnablingFollowsTheActiveWindowsSeries)
{
    EXPECT_FALSE(CalcAction("actionDependentHistogram")->isVisible());
    EXPECT_FALSE(CalcAction("actionAnova")->isVisible());
    // The updater passes hidden actions by: shown, as an edition with them would, they follow
    // their rules.
    CalcAction("actionDependentHistogram")->setVisible(true);
    CalcAction("actionAnova")->setVisible(true);
    // Before the test opens a plot window nothing is enabled, not even the two actions just shown.
    EXPECT_EQ(EnabledCalcActions(), QStringList());

    TPlotMDIChild *one = CalcWindow(1);
    // One series is enough for the constants, the histogram, the cluster and the adverse event.
    // Calculations that combine series stay disabled.
    EXPECT_EQ(EnabledCalcActions(), (QStringList{"actionAddConstant", "actionMultiplyWithConstant", "actionHistogram",
                                                 "actionCluster", "actionAdverseEvent"}));
    EXPECT_EQ(Main->GetActivePlotChild(), one);

    // With two series in the active window, the expected list holds all the names in
    // CalcActionNames but actionAdverseEventTimeWindow.
    CalcWindow(2);
    // Two windows with a series each enable the analysis of variance too.
    EXPECT_EQ(EnabledCalcActions(),
              (QStringList{"actionAdd", "actionSubtract", "actionDivide", "actionMultiply", "actionAddConstant",
                           "actionMultiplyWithConstant", "actionMedian", "actionMean", "actionSEM", "actionStdDev",
                           "actionRegression", "actionHistogram", "actionDependentHistogram", "actionMergeSeries",
                           "actionCluster", "actionAdverseEvent", "actionAnova"}));

    TPlotMDIChild *three = CalcWindow(3);
    // Subtract, divide and regression were enabled for two series and must not be for three, while
    // adding still is.
    QStringList withThree = EnabledCalcActions();
    EXPECT_FALSE(withThree.contains("actionSubtract"));
    EXPECT_FALSE(withThree.contains("actionDivide"));
    EXPECT_FALSE(withThree.contains("actionRegression"));
    EXPECT_TRUE(withThree.contains("actionAdd"));

    // An adverse-event series enables its summary; it is no ordinary series.
    three->Plot->AttachNewSerieToNewYAxis(std::make_unique<TAdverseEventSeries>(nullptr));
    EXPECT_TRUE(EnabledCalcActions().contains("actionAdverseEventTimeWindow"));
    EXPECT_FALSE(EnabledCalcActions().contains("actionSubtract"));
}

TEST_F(CalculateMenuTest, ConstantPromptsAskAgainUntilTheyGetAUsableNumber)
{
    // One run of a prompt: what the user enters in turn, the default each box has to offer, and
    // the constant the result should carry. Here answers and offered are equally long, as the last
    // answer ends the asking.
    struct CalcPromptCase
    {
        const char *action;
        std::vector<std::optional<QString>> answers;
        QStringList offered;
        std::optional<double> constant; // nothing: nothing calculated
    };
    const QString addBox =
        QStringLiteral("Add constant value|Enter a constant value to add to all points in the series.");
    const QString multiplyBox = QStringLiteral(
        "Multiply with constant value|Enter a constant value to multiply with all points in the series.");
    // A refused answer comes back as the next default. In the first case the box opens blank, then
    // offers 0, abc and the blank answer in turn, and accepts 5 the fourth time. Adding 0 and
    // multiplying by 1 would change nothing and are refused; so is multiplying by 0. A negative
    // fraction such as -2.5 is accepted for adding.
    const CalcPromptCase cases[] = {
        {"actionAddConstant", {"0", "abc", "", "5"}, {"", "0", "abc", ""}, 5.0},
        {"actionAddConstant", {"-2.5"}, {""}, -2.5},
        {"actionAddConstant", {"abc", std::nullopt}, {"", "abc"}, std::nullopt},
        {"actionAddConstant", {std::nullopt}, {""}, std::nullopt},
        {"actionMultiplyWithConstant", {"1", "0", "2"}, {"", "1", "0"}, 2.0},
        {"actionMultiplyWithConstant", {"1", std::nullopt}, {"", "1"}, std::nullopt},
    };
    CalcWindow(1);
    for (const CalcPromptCase &c : cases) {
        // SerieMath1 is shared by the cases, so it is reset to values that no case expects from a
        // calculation. Finding ctNOP afterwards then shows that a cancelled prompt set no type.
        Main->DataRoad().SerieMath1().SetCalcType(ctNOP);
        Main->DataRoad().SerieMath1().Constant = -99;
        Inputs->InputBoxes.clear();
        Inputs->InputDefaults.clear();
        Inputs->Answers.assign(c.answers.begin(), c.answers.end());
        // Result windows of earlier cases stay open, so the count is compared with the one just
        // before the trigger.
        const qsizetype windowsBefore = CalcWindowCount();
        CalcAction(c.action)->trigger();
        const bool add = QLatin1String(c.action) == QLatin1String("actionAddConstant");
        EXPECT_EQ(Inputs->InputDefaults, c.offered) << c.action;
        // The same box must appear once for each offered default, for instance four times in the
        // first case.
        EXPECT_EQ(Inputs->InputBoxes, QStringList(c.offered.size(), add ? addBox : multiplyBox)) << c.action;
        if (c.constant) {
            EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), add ? ctAddConstant : ctMultiplyWithConstant)
                << c.action;
            // Read from the result's data set and not from SerieMath1, so it shows that the
            // constant reached the calculated series.
            EXPECT_DOUBLE_EQ(CalcResultConstant(), *c.constant) << c.action;
            EXPECT_EQ(CalcWindowCount(), windowsBefore + 1) << c.action;
        } else {
            EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), ctNOP) << c.action;
            EXPECT_EQ(CalcWindowCount(), windowsBefore) << c.action;
        }
    }
}

TEST_F(CalculateMenuTest, ClusterSizeIsProposedFromTheStoreAndStoredBack)
{
    CalcWindow(1);
    TVorelStateControl &state = *Main->GetVorelStateControl();
    double stored = 0;
    const QString clusterBox = QStringLiteral("Cluster Size|Enter cluster size in minutes.");

    // Refusals on a fresh store: nothing stored, nothing calculated.
    Inputs->Answers = {"abc", "0", "-5", std::nullopt};
    // The first box proposes 30. After abc, which is no number, 30 is proposed again, whereas 0
    // and -5 are numbers and come back as typed although they are refused. The fourth box is
    // cancelled.
    CalcAction("actionCluster")->trigger();
    EXPECT_EQ(Inputs->InputDefaults, (QStringList{"30", "30", "0", "-5"}));
    EXPECT_EQ(Inputs->InputBoxes.value(0), clusterBox);
    // GetFloat tells by its return value whether there is a stored number, so false means that the
    // refused sizes were not written.
    EXPECT_FALSE(state.GetFloat(HKEY_CURRENT_USER, RegPathGeneral, QStringLiteral("Cluster Size"), stored));
    EXPECT_NE(Main->DataRoad().SerieMath1().GetCalcType(), ctCluster);

    Inputs->InputDefaults.clear();
    Inputs->Answers = {"15"};
    CalcAction("actionCluster")->trigger();
    EXPECT_EQ(Inputs->InputDefaults, QStringList{"30"});
    EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), ctCluster);
    // The user enters minutes but the data set holds a fraction of a day: 15 of 1440 minutes is
    // about 0.0104.
    EXPECT_DOUBLE_EQ(CalcResultConstant(), 15.0 / 1440.0);
    ASSERT_TRUE(state.GetFloat(HKEY_CURRENT_USER, RegPathGeneral, QStringLiteral("Cluster Size"), stored));
    // The store keeps the minutes as typed, not the fraction of a day, so they can be proposed
    // again unconverted.
    EXPECT_EQ(stored, 15.0);

    Inputs->InputDefaults.clear();
    Inputs->Answers = {"7.5"};
    CalcAction("actionCluster")->trigger();
    EXPECT_EQ(Inputs->InputDefaults, QStringList{"15"});
    Inputs->InputDefaults.clear();
    // The empty queue cancels the box at once; it is opened just to see that 7.5 was stored and is
    // proposed with its fraction.
    Inputs->Answers = {};
    CalcAction("actionCluster")->trigger();
    EXPECT_EQ(Inputs->InputDefaults, QStringList{"7.5"});
}

TEST_F(CalculateMenuTest, AnUnusableStoredClusterSizeProposes30)
{
    CalcWindow(1);
    TVorelStateControl &state = *Main->GetVorelStateControl();
    const QString name = QStringLiteral("Cluster Size");
    // Text, a negative number, NaN and infinity, written under the same name, so each replaces the
    // one before. NaN and infinity are doubles that a plain check for a number could let through.
    const std::function<void()> stores[] = {
        [&] { state.SetString(HKEY_CURRENT_USER, RegPathGeneral, name, QStringLiteral("fifteen")); },
        [&] { state.SetFloat(HKEY_CURRENT_USER, RegPathGeneral, name, -4.0); },
        [&] { state.SetFloat(HKEY_CURRENT_USER, RegPathGeneral, name, std::numeric_limits<double>::quiet_NaN()); },
        [&] { state.SetFloat(HKEY_CURRENT_USER, RegPathGeneral, name, std::numeric_limits<double>::infinity()); },
    };
    // No answers are queued, so each box is cancelled after showing its default, and one recorded
    // default per round is expected.
    for (const std::function<void()> &store : stores) {
        store();
        Inputs->InputDefaults.clear();
        CalcAction("actionCluster")->trigger();
        EXPECT_EQ(Inputs->InputDefaults, QStringList{"30"});
    }
}

TEST_F(CalculateMenuTest, PlainCalculationsSetTheirTypeAndRun)
{
    CalcWindow(2);
    const std::pair<const char *, TCalcType> cases[] = {
        {"actionAdd", ctPlus},
        {"actionSubtract", ctMinus},
        {"actionDivide", ctDivide},
        {"actionMean", ctMean},
        {"actionRegression", ctYvsY},
        {"actionMergeSeries", ctMerge},
        {"actionHistogram", ctHistogram},
    };
    for (const auto &[name, type] : cases) {
        // Each calculation gets a new source window, so that the result window of the previous one
        // does not serve as its input.
        TPlotMDIChild *source = CalcWindow(2);
        // Counted after the source window is opened, so the one extra window expected below is the
        // result.
        const qsizetype before = CalcWindowCount();
        CalcAction(name)->trigger();
        EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), type) << name;
        EXPECT_EQ(CalcWindowCount(), before + 1) << name;
        EXPECT_TRUE(Inputs->InputBoxes.isEmpty()) << name;
        Main->Frame().ActivateChild(source);
    }
}

TEST_F(CalculateMenuTest, AnovaShowsTheResultOfOkAndNothingAfterCancel)
{
    // Replicates that differ, so that there is variation within the groups.
    for (int w = 0; w < 2; ++w) {
        // P1 is built from 1 and 6 in both windows, P2 from 2 and 7 in the first and from 3 and 8
        // in the second, so the P2 replicates differ.
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(Line(QStringLiteral("P1"), 1, 6));
        series.push_back(Line(QStringLiteral("P2"), 2 + w, 7 + w));
        Window(std::move(series));
    }
    for (const bool ok : {false, true}) {
        UI->Entries.clear();
        QString result;
        // Stands in for the user: the runner gets the dialog, presses OK or Cancel through its
        // handlers and returns the dialog's result code. The cast throws if another dialog turns
        // up.
        SetModalRunner([&](QDialog &Dialog) {
            auto &dialog = dynamic_cast<TfrmAnovaGroupsDialog &>(Dialog);
            dialog.show();
            if (ok)
                dialog.actionOKExecute();
            else
                dialog.actionCancelExecute();
            // Copied out while the dialog is at hand, to be compared with the message text after
            // the trigger.
            result = dialog.AnovaResult;
            return dialog.result();
        });
        CalcAction("actionAnova")->trigger();
        // The runner holds references to ok and result, which end with this round, so it must be
        // removed before they do.
        SetModalRunner(nullptr);
        if (ok) {
            // Has to stop the test if there is no message, because the next lines index the first
            // entry.
            ASSERT_EQ(UI->Entries.size(), 1);
            EXPECT_EQ(UI->Entries[0].Text, result);
            EXPECT_EQ(UI->Entries[0].Type, mtInformation);
            EXPECT_TRUE(result.contains(QStringLiteral("Source of Variation")));
        } else {
            EXPECT_TRUE(UI->Entries.isEmpty());
        }
    }
}
