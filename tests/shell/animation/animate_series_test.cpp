/*
 * Drives the animation control window through its actions, track bar and timer handler, and checks
 * how many points the data sets count as the shown moment moves. The form publishes that moment in
 * AnimationTime and raises AnimationRunning; while the flag is up, Count() on a data set covers
 * just the points up to the moment. The first fixture has a history canvas with series of its own
 * under a fixed clock, and the derived one adds a plot window whose X axis supplies the limits.
 * Both values outlive the form, so each test has to end with the flag down.
 */
#include "shell/animation/animate_series.h"

#include "core/axis/axis.h"
#include "core/controls/relative_time_edit.h"
#include "core/datasets/animation_state.h"
#include "core/format/date_time_format.h"
#include "core/format/format_settings.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/x_value_editors.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace {

// Both days have fractions that a double holds exactly, so positions such as Now - 2 carry no
// rounding of their own.
constexpr double Now = 46010.5;
constexpr double S = 46000.25;

class AnimateSeriesTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetClock(std::make_unique<TFixedClock>(Now));
        History = std::make_unique<TfrmSerieCanvas>(*Main);
    }
    void TearDown() override
    {
        // The form goes first, as its destruction switches the animation off. The history canvas
        // is built on Main and has to be gone before the base fixture takes the main window down.
        // The flag is also cleared by hand, so that it cannot leak into the next test.
        Form.reset();
        Main->ClearAll(true);
        History.reset();
        SetClock(nullptr);
        AnimationRunning = false;
        MainWindowTest::TearDown();
    }

    TVeltrascanDataMotor &Motor() const { return *History->VeltrascanDataMotor1; }
    // A series of the history alone, with points at the given days.
    TQyvDataSet *AddMotorSerie(const QString &Caption, const std::vector<double> &Days)
    {
        std::vector<std::pair<double, double>> points;
        for (const double day : Days)
            points.emplace_back(day, 1);
        // The list is read straight after the add, so its last entry is the new series. The
        // returned data set is borrowed and must not be used once History is reset.
        Motor().AddSerie(MakeSerie(Caption, points), 0, false);
        return Motor().GetSerieList().back()->GetDataSet();
    }
    void Open()
    {
        Form = std::make_unique<TfrmAnimateSeries>(*Main);
        Form->show();
    }
    // The limits as the user types them into the editors.
    void EnterLimits(double Start, double Stop)
    {
        Form->StartEditors->SetValue(Start);
        Form->StopEditors->SetValue(Stop);
    }
    // Calls the timer's handler directly instead of waiting for the timer, so the number of ticks
    // is exact and no real time passes.
    void Tick(int Times)
    {
        for (int i = 0; i < Times; ++i)
            Form->Timer1Timer();
    }

    std::unique_ptr<TfrmSerieCanvas> History;
    std::unique_ptr<TfrmAnimateSeries> Form;
};

TEST_F(AnimateSeriesTest, WithoutAPlotWindowItCoversTheLastTwoDaysOfEveryHistorySeries)
{
    // The start, Now - 2, is 46008.5: of A only 46007.0 lies before it, with 46008.6 just after,
    // and B has nothing to show yet.
    TQyvDataSet *a = AddMotorSerie("A", {46007.0, 46008.6, 46009.0, 46010.0});
    TQyvDataSet *b = AddMotorSerie("B", {46009.5});
    Open();
    EXPECT_EQ(Form->windowTitle(), "Animation Control");
    EXPECT_EQ(Form->HelpContext, 1018);
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Form->isModal());
    EXPECT_EQ(Form->GetXAxisFormat(), sac1900DateTime);
    EXPECT_DOUBLE_EQ(Form->GetStopAnimateValue(), Now);
    EXPECT_DOUBLE_EQ(Form->GetStartAnimateValue(), Now - 2);
    EXPECT_TRUE(Form->StartEditors->GetDatePicker()->isVisible());
    EXPECT_NEAR(Form->StartEditors->GetValue(), Now - 2, 1e-8);
    EXPECT_NEAR(Form->StopEditors->GetValue(), Now, 1e-8);
    EXPECT_EQ(Form->GetAnimationState(), Rewinded);
    EXPECT_DOUBLE_EQ(Form->GetSpeedFactor(), 0.001);
    EXPECT_TRUE(AnimationRunning);
    EXPECT_DOUBLE_EQ(AnimationTime, Now - 2);
    EXPECT_EQ(a->Count(), 1) << "only the point before the start";
    EXPECT_EQ(b->Count(), 0);
    EXPECT_EQ(Form->lblTime->text(), FormatDateTime("ddddd tt", Now - 2, SystemFormatSettings()));
    EXPECT_FALSE(Form->Timer1->isActive());

    // The user drags the bar to its end: the whole span is shown.
    Form->TrackBar1->setValue(100);
    EXPECT_EQ(Form->GetAnimationState(), Ended);
    EXPECT_DOUBLE_EQ(Form->GetFakedNow(), Now);
    EXPECT_EQ(a->Count(), 4);
    EXPECT_EQ(b->Count(), 1);
    // Half-way: the points up to a day before now.
    Form->TrackBar1->setValue(50);
    EXPECT_EQ(Form->GetAnimationState(), Pause);
    EXPECT_DOUBLE_EQ(Form->GetFakedNow(), Now - 1);
    // The moment is 46009.5. A shows 46007.0, 46008.6 and 46009.0, and B's single point lies
    // exactly on the moment, so the bound is inclusive.
    EXPECT_EQ(a->Count(), 3);
    EXPECT_EQ(b->Count(), 1);
}

TEST_F(AnimateSeriesTest, TicksMoveTheWholeSpanInAThousandStepsAndEndAtTheStop)
{
    Open();
    EnterLimits(S, S + 1);
    Form->actionRewind->trigger();
    ASSERT_EQ(Form->GetAnimationState(), Rewinded);
    EXPECT_DOUBLE_EQ(Form->GetFakedNow(), S);
    EXPECT_EQ(Form->TrackBar1->value(), 0);
    EXPECT_EQ(Form->TrackBar1->maximum(), 100);
    EXPECT_EQ(Form->TrackBar1->tickInterval(), 10);

    Form->actionPlay->trigger();
    ASSERT_EQ(Form->GetAnimationState(), Playing);
    EXPECT_TRUE(Form->Timer1->isActive());
    EXPECT_EQ(Form->Timer1->interval(), 100);
    // Ten ticks of a thousandth of the one-day span give 0.01 day, which is one of the bar's 100
    // units.
    Tick(10);
    EXPECT_NEAR(Form->GetFakedNow(), S + 0.01, 1e-9);
    EXPECT_EQ(Form->TrackBar1->value(), 1);
    EXPECT_DOUBLE_EQ(AnimationTime, Form->GetFakedNow());
    EXPECT_EQ(Form->GetAnimationState(), Playing);

    Form->actionPause->trigger();
    EXPECT_EQ(Form->GetAnimationState(), Pause);
    EXPECT_FALSE(Form->Timer1->isActive());
    Form->actionPlay->trigger();
    // Starts at 10 because the ticks before the pause count towards the span. The bound of 2000
    // ends the loop if Ended is never reached, so the checks below fail instead of the test
    // hanging.
    int ticks = 10;
    while (Form->GetAnimationState() == Playing && ticks < 2000) {
        Form->Timer1Timer();
        ++ticks;
    }
    EXPECT_EQ(Form->GetAnimationState(), Ended);
    // Adding a thousandth over and over gathers rounding errors, so the sum can fall just short of
    // the stop and need one more tick.
    EXPECT_NEAR(ticks, 1000, 1) << "the whole span in a thousand ticks";
    EXPECT_GE(Form->GetFakedNow(), S + 1 - 1e-9);
    EXPECT_FALSE(Form->Timer1->isActive());
}

TEST_F(AnimateSeriesTest, TheActionsAreEnabledAsTheStateAllows)
{
    Open();
    EnterLimits(S, S + 1);
    struct Row
    {
        TAnimationState State;
        bool Play, Pause, Step, StepBack, Rewind;
    };
    // The flags follow the order of Row's members. At the start there is nothing behind to step
    // back or rewind to, and at the end nothing ahead to play or step to.
    const Row rows[] = {{Rewinded, true, false, true, false, false},
                        {Playing, false, true, false, false, false},
                        {Pause, true, false, true, true, true},
                        {Ended, false, false, false, true, true}};
    for (const Row &row : rows) {
        Form->SetAnimationState(row.State);
        ASSERT_EQ(Form->GetAnimationState(), row.State);
        const std::string state = std::to_string(row.State);
        EXPECT_EQ(Form->actionPlay->isEnabled(), row.Play) << state;
        EXPECT_EQ(Form->actionPause->isEnabled(), row.Pause) << state;
        EXPECT_EQ(Form->actionStep->isEnabled(), row.Step) << state;
        EXPECT_EQ(Form->actionStepBack->isEnabled(), row.StepBack) << state;
        EXPECT_EQ(Form->actionRewind->isEnabled(), row.Rewind) << state;
        EXPECT_TRUE(Form->actionDetails->isEnabled()) << state;
        EXPECT_TRUE(Form->actionDetails->isChecked()) << state;
    }
}

TEST_F(AnimateSeriesTest, TheDetailsShowAndHideWithTheWindowSizedToWhatShows)
{
    Open();
    EXPECT_TRUE(Form->GetDetailsVisible());
    // QRect::right() and bottom() give the last pixel inside, so 1 is added to reach the edge and
    // 10 for the margin. A bar at x 10 with width 200 has right() 209 and asks for a window 220
    // wide.
    const QRect bar(Form->TrackBar1->mapTo(Form.get(), QPoint(0, 0)), Form->TrackBar1->size());
    EXPECT_EQ(Form->width(), bar.right() + 1 + 10);
    EXPECT_EQ(Form->height(), bar.bottom() + 1 + 10);

    Form->actionDetails->trigger();
    EXPECT_FALSE(Form->GetDetailsVisible());
    EXPECT_FALSE(Form->actionDetails->isChecked());
    EXPECT_FALSE(Form->panelDetails->isVisible());
    EXPECT_EQ(Form->height(), Form->ControlBar1->height());
    EXPECT_EQ(Form->width(),
              std::max(Form->ToolBarMenu->sizeHint().width(), Form->ToolBarButtons->sizeHint().width()) + 5);
    Form->actionDetails->trigger();
    EXPECT_TRUE(Form->panelDetails->isVisible());
}

TEST_F(AnimateSeriesTest, StepsMoveAQuarterOfAnHourAndStepBackFromTheStartRewinds)
{
    Open();
    EnterLimits(S, S + 1);
    Form->actionRewind->trigger();
    // A step is 15 of the day's 1440 minutes, about 0.0104 day; on a one-day span that is 1.04
    // units of the bar, shown as 1.
    Form->actionStep->trigger();
    EXPECT_EQ(Form->GetAnimationState(), Pause);
    EXPECT_NEAR(Form->GetFakedNow(), S + 15.0 / 1440, 1e-9);
    EXPECT_EQ(Form->TrackBar1->value(), 1);

    Form->actionStepBack->trigger();
    EXPECT_EQ(Form->GetAnimationState(), Rewinded);
    EXPECT_EQ(Form->TrackBar1->value(), 0);
    EXPECT_DOUBLE_EQ(Form->GetFakedNow(), S);

    // Paused at the start itself, a step back goes before it: the bar stays at its minimum.
    Form->SetAnimationState(Pause);
    Form->actionStepBack->trigger();
    EXPECT_EQ(Form->GetAnimationState(), Rewinded);
    EXPECT_EQ(Form->TrackBar1->value(), Form->TrackBar1->minimum());
    EXPECT_DOUBLE_EQ(Form->GetFakedNow(), S);
    EXPECT_DOUBLE_EQ(AnimationTime, S);
}

TEST_F(AnimateSeriesTest, AStopNotAfterTheStartLeavesTheStateRewindedAndPlayDoesNothing)
{
    AddMotorSerie("A", {S - 1, S, S + 1});
    Open();
    // Covers an empty span and a negative one, where the stop lies half a day before the start.
    for (const double stop : {S, S - 0.5}) {
        EnterLimits(S, stop);
        Form->SetAnimationState(Rewinded);
        Form->actionPlay->trigger();
        EXPECT_EQ(Form->GetAnimationState(), Rewinded) << stop;
        EXPECT_FALSE(Form->Timer1->isActive()) << stop;
        EXPECT_DOUBLE_EQ(Form->GetFakedNow(), S) << stop;
        EXPECT_EQ(Form->TrackBar1->value(), 0) << stop;
        // From a pause too.
        Form->SetAnimationState(Pause);
        Form->actionPlay->trigger();
        EXPECT_EQ(Form->GetAnimationState(), Rewinded) << stop;
        EXPECT_FALSE(Form->Timer1->isActive()) << stop;
        // The handler is called although the timer is stopped. With stop equal to start the span
        // is 0, and a position taken as a share of it would be 0/0, which is NaN.
        Form->Timer1Timer();
        EXPECT_FALSE(std::isnan(Form->GetFakedNow())) << stop;
        EXPECT_EQ(Form->TrackBar1->value(), 0) << stop;
    }
}

TEST_F(AnimateSeriesTest, TheFakedNowIsShownInTheXFormat)
{
    Open();
    const FormatSettings settings = SystemFormatSettings();
    // In each case the format is set before the moment, as the label is read after SetFakedNow.
    // Plain values are rounded to two decimals.
    Form->SetXAxisFormat(sacValue);
    Form->SetFakedNow(12.3456789);
    EXPECT_EQ(Form->lblTime->text(), QString("12") + settings.DecimalSeparator + "35");
    Form->SetXAxisFormat(sacOrdinal);
    Form->SetFakedNow(7.6);
    EXPECT_EQ(Form->lblTime->text(), "8");
    Form->SetXAxisFormat(sacElapsedTime);
    Form->StartEditors->SetTimeUnit(itsuHours);
    // 1.5 days are 36 hours: the hours run on past 24 instead of carrying over into days.
    Form->SetFakedNow(1.5);
    EXPECT_EQ(Form->lblTime->text(), QStringList({"36", "00", "00"}).join(settings.TimeSeparator));
    EXPECT_TRUE(Form->StartEditors->GetRelTimeEdit()->isVisible());
    EXPECT_FALSE(Form->StartEditors->GetDatePicker()->isVisible());
    Form->SetXAxisFormat(sac1900DateTime);
    Form->SetFakedNow(S);
    EXPECT_EQ(Form->lblTime->text(), FormatDateTime("ddddd tt", S, settings));
}

class AnimatedPlotTest : public AnimateSeriesTest
{
protected:
    void SetUp() override
    {
        // The order matters: the window is shown and activated, pending events are processed, and
        // then the axes are recalculated, because the form reads its limits from the active
        // window's X axis when it opens.
        AnimateSeriesTest::SetUp();
        Child = Main->CreateMDIChild();
        TGetDataResultList list;
        list.push_back(DaySerie("Rising", 0, 10));
        Main->ShowDataObjects(QString(), list, Child, gdrtSeries);
        Main->show();
        Main->Frame().ActivateChild(Child);
        QApplication::processEvents();
        Child->Plot->RecalcAllMaxAndMinsForTheAxes();
        Series = Child->Plot->GetSeries().Items().front();
    }
    // How many of the series' points lie at or before X.
    int32_t PointsUpTo(double X) const
    {
        // Compares the X values of the points themselves instead of relying on Count(), which
        // follows the running animation. A point exactly at X is included.
        int32_t count = 0;
        for (const auto &point : Series->GetDataSet()->GetPoints())
            count += point->XValue <= X ? 1 : 0;
        return count;
    }

    TPlotMDIChild *Child = nullptr;
    TSerieObject *Series = nullptr;
};

TEST_F(AnimatedPlotTest, WithAPlotWindowTheLimitsAreItsXAxisAndClosingShowsEveryPointAgain)
{
    ASSERT_EQ(Main->GetActivePlotChild(), Child);
    // The axis as the plot shows it before; while the animation runs it scales to what shows.
    const TAxis &axis = *Child->Plot->GetXAxis().Get(0);
    const double start = axis.GetStartValue();
    const double interval = axis.GetInterval();
    ASSERT_GT(interval, 0);
    Open();
    EXPECT_EQ(Form->GetXAxisFormat(), Child->Plot->GetXAxisFormat());
    EXPECT_DOUBLE_EQ(Form->GetStartAnimateValue(), start);
    EXPECT_DOUBLE_EQ(Form->GetStopAnimateValue(), start + interval);
    EXPECT_EQ(Series->GetDataSet()->Count(), PointsUpTo(start));

    Form->actionPlay->trigger();
    // Half of the thousand ticks bring the moment to about the middle of the axis, so play goes on
    // and some of the 25 points are still hidden.
    Tick(500);
    ASSERT_EQ(Form->GetAnimationState(), Playing);
    const int32_t shown = Series->GetDataSet()->Count();
    EXPECT_EQ(shown, PointsUpTo(Form->GetFakedNow()));
    EXPECT_LT(shown, 25);
    TQyvDataSet *copy = Motor().GetSerieList().front()->GetDataSet();
    EXPECT_EQ(copy, Series->GetDataSet()) << "the history's copy shares the data set";

    // Closing ends the animation but leaves the form object alive, so its state and timer can
    // still be read.
    Form->close();
    EXPECT_FALSE(AnimationRunning);
    EXPECT_EQ(Form->GetAnimationState(), Pause);
    EXPECT_FALSE(Form->Timer1->isActive());
    EXPECT_EQ(Series->GetDataSet()->Count(), 25);
    EXPECT_EQ(copy->Count(), 25);
}

TEST_F(AnimatedPlotTest, TheWindowGoingAwayWhilePlayingSwitchesTheAnimationOff)
{
    Open();
    Form->actionPlay->trigger();
    Tick(100);
    ASSERT_TRUE(AnimationRunning);
    ASSERT_LT(Series->GetDataSet()->Count(), 25);
    // Destroys the form in mid-play without closing it. A flag left up here would keep the data
    // sets cut with no window to end it.
    Form.reset();
    EXPECT_FALSE(AnimationRunning);
    EXPECT_EQ(Series->GetDataSet()->Count(), 25);
}

} // namespace
