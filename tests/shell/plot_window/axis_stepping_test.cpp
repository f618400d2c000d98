/*
 * Checks the ways to rescale the axes of a plot window: the mouse wheel, the two pairs of arrow
 * buttons, the fast rescale that shows those arrows at the ends of an axis, and one maximum
 * entered for the Y axes together. Wheel, arrows and fast rescale act on the plot's active
 * objects, so the tests select something first and then compare limits and flags with values
 * worked out here. The wheel and arrow tables rebuild the window for each case, so that steps do
 * not add up.
 */
#include "plot_window_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>

namespace {

using enum TAxisAutomaticScaleTypes;

class PlotWindowAxisSteppingTest : public PlotWindowFixture
{
protected:
    void SetUp() override
    {
        PlotWindowFixture::SetUp();
        MakeChild();
    }
    // A window afresh (the last one closed).
    void MakeChild()
    {
        if (Child)
            Child->close();
        // A value axis scaled automatically to [0, 11]; a time axis over [2, 12].
        Child = Window({});
        Child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 0, 10));
        TAxis &y = YAxisOf(*Child, 0);
        y.SetPercent(110);
        y.SetAutomaticScale({AutomaticMin, AutomaticMax});
        y.ChangeScaleAccordingToTheAutomaticScaleSettings();
        TAxis &x = XAxisOf(*Child);
        x.SetStartValue(2);
        x.SetInterval(10);
        x.SetAutomaticScale({AutomaticMin, TimeAutomaticMinFirst, TimeAutomaticMinLast, AutomaticInterval});
        Child->Plot->ArrangeAllAxis();
    }
    // The share of the interval that a wheel delta of 120 moves: on a screen 1200 pixels high 120
    // / 2400 = 0.05. It is taken from the window's own screen, so the expected values follow the
    // resolution.
    double WheelStep() const { return 120.0 / (2.0 * Child->screen()->geometry().height()); }

    TPlotMDIChild *Child = nullptr;
};

TEST_F(PlotWindowAxisSteppingTest, TheWheelStepsTheSelectedAxes)
{
    struct Case
    {
        const char *Name;
        bool SelectSeries;
        bool SelectX;
        bool Ctrl;
    };
    const Case cases[] = {
        {"series, upper limit", true, false, false},      {"series, lower limit", true, false, true},
        {"value axis, upper limit", false, false, false}, {"time axis, interval", false, true, false},
        {"time axis, start", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        MakeChild();
        // With a series selected the wheel moves the value axis it belongs to, which is why the
        // series cases read Y axis 0 as well.
        TAxis &axis = c.SelectX ? XAxisOf(*Child) : YAxisOf(*Child, 0);
        TSerieObject *serie = Child->Plot->GetSeries().Get(0);
        if (c.SelectSeries)
            Child->Plot->AddActivePlotObjects(serie, serie);
        else
            Child->Plot->AddActivePlotObjects(&axis, nullptr);
        const double start = axis.GetStartValue();
        const double interval = axis.GetInterval();
        const TAxisAutomaticScale flags = axis.GetAutomaticScale();
        Child->PlotMouseWheel(c.Ctrl ? Qt::ControlModifier : Qt::NoModifier, 120);
        const double d = WheelStep();
        TAxisAutomaticScale wanted = flags;
        // The time axis loses these three flags with or without Ctrl and keeps AutomaticMin; a
        // value axis loses just the flag of the limit that moved.
        if (c.SelectX)
            wanted = flags - TAxisAutomaticScale{TimeAutomaticMinFirst, TimeAutomaticMinLast, AutomaticInterval};
        else
            wanted.Exclude(c.Ctrl ? AutomaticMin : AutomaticMax);
        EXPECT_TRUE(axis.GetAutomaticScale() == wanted);
        if (c.Ctrl) {
            // With Ctrl the upper end stays and the start moves out: at a step of 0.05, [0, 11]
            // becomes [-0.55, 11].
            EXPECT_NEAR(axis.GetStartValue(), start - d * interval, 1e-9);
            EXPECT_NEAR(axis.GetAxisMax(), start + interval, 1e-9);
        } else {
            // Without Ctrl the start stays and the interval shrinks: 11 becomes 10.45 at the same
            // step.
            EXPECT_NEAR(axis.GetStartValue(), start, 1e-9);
            EXPECT_NEAR(axis.GetInterval(), interval - interval * d, 1e-9);
        }
    }
}

TEST_F(PlotWindowAxisSteppingTest, TheWheelOfThePlotReachesTheWindow)
{
    TAxis &y = YAxisOf(*Child, 0);
    Child->Plot->AddActivePlotObjects(&y, nullptr);
    const double interval = y.GetInterval();
    const QPointF at(Inside(*Child));
    // The empty point is the pixel delta, the next one the angle delta, where 120 is one notch of
    // a usual wheel. The event goes to the plot widget, so this covers the way from there to the
    // window's own handling.
    QWheelEvent wheel(at, Child->Plot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Child->Plot, &wheel);
    EXPECT_NEAR(y.GetInterval(), interval - interval * WheelStep(), 1e-9);
}

TEST_F(PlotWindowAxisSteppingTest, WithoutASelectionTheWheelAndTheArrowsChangeNothing)
{
    const TAxis &y = YAxisOf(*Child, 0);
    const double start = y.GetStartValue(), interval = y.GetInterval();
    // Nothing is selected in a window just made, so each of these calls has to return without
    // touching the axis or showing the arrows.
    Child->PlotMouseWheel(Qt::NoModifier, 120);
    Child->updownAxisClick(btPrev);
    Child->updownAxisOffsetClick(btNext);
    Child->StartFastRescale();
    EXPECT_EQ(y.GetStartValue(), start);
    EXPECT_EQ(y.GetInterval(), interval);
    EXPECT_FALSE(Child->updownAxis->isVisible());
}

TEST_F(PlotWindowAxisSteppingTest, TheArrowButtonsStepTheLimitsByAFifthOfTheInterval)
{
    struct Case
    {
        bool Upper;
        TUDBtnType Button;
        double Min, Max;
    };
    // [0, 11]: the upper arrows move the maximum, the lower ones the minimum; down/left widens.
    const Case cases[] = {
        {true, btPrev, 0, 11.55},
        {true, btNext, 0, 10.45},
        {false, btNext, -0.55, 11},
        {false, btPrev, 0.55, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Upper ? "upper " : "lower ") << int(c.Button));
        MakeChild();
        TAxis &y = YAxisOf(*Child, 0);
        Child->Plot->AddActivePlotObjects(&y, nullptr);
        if (c.Upper)
            Child->updownAxisClick(c.Button);
        else
            Child->updownAxisOffsetClick(c.Button);
        // One click moves a limit by 0.05 of the interval: 0.05 x 11 = 0.55, hence 11.55, 10.45,
        // -0.55 and 0.55.
        EXPECT_NEAR(y.GetAxisMin(), c.Min, 1e-9);
        EXPECT_NEAR(y.GetAxisMax(), c.Max, 1e-9);
        EXPECT_FALSE(y.GetAutomaticScale().Contains(c.Upper ? AutomaticMax : AutomaticMin));
        EXPECT_TRUE(y.GetAutomaticScale().Contains(c.Upper ? AutomaticMin : AutomaticMax));
    }
}

TEST_F(PlotWindowAxisSteppingTest, FastRescaleShowsTheArrowsAtTheAxisEndsAndMovesToTheNextAxis)
{
    Child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("B"), 0, 5));
    Child->Plot->ArrangeAllAxis();
    TAxis &first = YAxisOf(*Child, 0);
    TAxis &second = YAxisOf(*Child, 1);
    Child->Plot->AddActivePlotObjects(&first, nullptr);
    Child->StartFastRescale();
    ASSERT_TRUE(Child->updownAxis->isVisible());
    ASSERT_TRUE(Child->updownAxisOffset->isVisible());
    const QSize screen = Child->screen()->geometry().size();
    // The buttons are sized from the screen with integer division: 1080 / 20 = 54 high and 1920 /
    // 50 = 38 wide on a screen of 1920 x 1080.
    EXPECT_EQ(Child->updownAxis->height(), screen.height() / 20);
    EXPECT_EQ(Child->updownAxis->width(), screen.width() / 50);
    EXPECT_FALSE(Child->updownAxis->GetHorizontal());
    const QPoint plotAt = Child->Plot->pos();
    // Button positions are relative to the window and axis positions to the plot, so the plot's
    // own offset is taken off. The axis' upper end lies half its length above its centre.
    EXPECT_EQ(Child->updownAxis->y() - plotAt.y(), first.GetCenterY() - first.GetLength() / 2);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge that
    // meets the axis' lower end.
    EXPECT_EQ(Child->updownAxisOffset->geometry().bottom() + 1 - plotAt.y(),
              first.GetCenterY() + first.GetLength() / 2);

    // Again: the next Y axis, then back to the first.
    Child->StartFastRescale();
    // The size of 1 shows that the selection moved on rather than grew, and makes front() valid.
    ASSERT_EQ(Child->Plot->GetActivePlotObjectsList().size(), 1U);
    EXPECT_EQ(Child->Plot->GetActivePlotObjectsList().front()->ActiveObject, &second);
    Child->StartFastRescale();
    EXPECT_EQ(Child->Plot->GetActivePlotObjectsList().front()->ActiveObject, &first);

    // A press on the plot hides them.
    Mouse(*Child, QEvent::MouseButtonPress, Inside(*Child));
    Mouse(*Child, QEvent::MouseButtonRelease, Inside(*Child));
    EXPECT_FALSE(Child->updownAxis->isVisible());
    EXPECT_FALSE(Child->updownAxisOffset->isVisible());
}

TEST_F(PlotWindowAxisSteppingTest, FastRescaleOnTheTimeAxisLaysTheArrowsFlatAtItsEnds)
{
    TAxis &x = XAxisOf(*Child);
    Child->Plot->AddActivePlotObjects(&x, nullptr);
    Child->StartFastRescale();
    const QSize screen = Child->screen()->geometry().size();
    EXPECT_TRUE(Child->updownAxis->GetHorizontal());
    EXPECT_EQ(Child->updownAxis->size(), QSize(screen.width() / 26, screen.height() / 38));
    const QPoint plotAt = Child->Plot->pos();
    // This button ends at the axis' far end, so its left edge lies one button width before
    // StopPoint; the other one begins at StartPoint.
    EXPECT_EQ(Child->updownAxis->pos() - plotAt, QPoint(x.StopPoint.X - screen.width() / 26, x.StopPoint.Y));
    EXPECT_EQ(Child->updownAxisOffset->pos() - plotAt, QPoint(x.StartPoint.X, x.StartPoint.Y));
}

TEST_F(PlotWindowAxisSteppingTest, SynchronizingTheScalesGivesEveryYAxisOneMaximum)
{
    Child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("B"), 0, 5));
    struct Case
    {
        std::optional<QString> Answer;
        bool Changes;
    };
    for (const Case &c :
         {Case{std::nullopt, false}, Case{QStringLiteral("abc"), false}, Case{QStringLiteral("42"), true}}) {
        SCOPED_TRACE(c.Answer.value_or(QStringLiteral("cancel")).toStdString());
        Dialogs->InputBoxes.clear();
        Dialogs->InputAnswer = c.Answer;
        Dialogs->InputDefaults.clear();
        // The limit is set afresh each round so that the proposed default is the same each time:
        // 110.5 + 0.1 = 110.6, rounded to 111, gives 11.1.
        YAxisOf(*Child, 0).SetAxisMax(11.05);
        const double firstMax = YAxisOf(*Child, 0).GetAxisMax();
        Child->SyncAllScales();
        ASSERT_EQ(Dialogs->InputBoxes,
                  QStringList{QStringLiteral("Axes Synchronization|Enter new axis max for all axes!")});
        // Round(11.05 x 10 + 0.1) / 10.
        EXPECT_EQ(Dialogs->InputDefaults, QStringList{QStringLiteral("11.1")});
        for (int i = 0; i < 2; ++i) {
            const TAxis &y = YAxisOf(*Child, i);
            if (c.Changes) {
                EXPECT_EQ(y.GetAxisMin(), 0);
                EXPECT_EQ(y.GetAxisMax(), 42);
                EXPECT_FALSE(y.GetAutomaticScale().Contains(AutomaticMin));
                EXPECT_FALSE(y.GetAutomaticScale().Contains(AutomaticMax));
            } else if (i == 0) {
                EXPECT_EQ(y.GetAxisMax(), firstMax);
            }
        }
    }
}

} // namespace
