/*
 * Checks the ways to zoom a plot window: its own zoom in and out, a marked area, a click or a
 * dragged rectangle with a zoom tool, and automatic scale. Two things are followed throughout: the
 * start and interval of the axes, in days, and the "Zoom" records in the undo list. The tests with
 * a tool set it, send the mouse events and then set the same tool again, which puts the pointer
 * back for the next step.
 */
#include "plot_window_fixture.h"

#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"

#include <QAction>

namespace {

using PlotWindowZoomTest = PlotWindowFixture;

// Zooming in multiplies the interval by 2/3 and zooming out by 1.5, keeping the center at its
// place: from 10 with interval 9 about 15, in gives 15 - 5 * 2/3 = 11.67 and 6, out gives 15 - 5 *
// 1.5 = 7.5 and 13.5. In the first row the new interval 20 exceeds the series' span of 10, so the
// view is centred on 15 and starts at 5. In the last, 450 days would pass both limits, 356 and 10
// * 20.
TEST_F(PlotWindowZoomTest, TheWindowsOwnZoomsFollowTheirArithmeticAndEachLeaveOneRecord)
{
    struct Case
    {
        double Start, Interval;
        int SeriesFrom, SeriesTo;
        double Center;
        bool In;
        double WantedStart, WantedInterval;
    };
    const Case cases[] = {
        // The new interval is wider than the series: the data are centred.
        {0, 30, 10, 20, 5, true, 5, 20},
        {10, 9, 10, 20, 15, true, 11.0 + 2.0 / 3, 6},
        {10, 9, 10, 20, 15, false, 7.5, 13.5},
        // Beyond 356 days and ten times the span: refused, the record stays.
        {0, 300, 10, 30, 0, false, 0, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " " << c.Interval << (c.In ? " in" : " out"));
        TPlotMDIChild *child = Window({});
        child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), c.SeriesFrom, c.SeriesTo));
        TAxis &x = XAxisOf(*child);
        x.SetStartValue(c.Start);
        x.SetInterval(c.Interval);
        // Counted anew for each case, since the undo list is shared by the windows of the whole
        // loop and keeps the records of those already closed.
        const size_t before = Records(QStringLiteral("Zoom")).size();
        if (c.In)
            child->DoZoomIn(c.Center);
        else
            child->DoZoomOut(c.Center);
        EXPECT_NEAR(x.GetStartValue(), c.WantedStart, 1e-9);
        EXPECT_NEAR(x.GetInterval(), c.WantedInterval, 1e-9);
        EXPECT_EQ(Records(QStringLiteral("Zoom")).size(), before + 1);
        // A zoom that moved the axis must also switch its automatic scale off. The refused case
        // changes nothing, so its automatic scale is not looked at.
        if (c.Start != c.WantedStart || c.Interval != c.WantedInterval) {
            EXPECT_TRUE(x.GetAutomaticScale() == TAxisAutomaticScale{});
        }
        child->close();
    }
}

TEST_F(PlotWindowZoomTest, AMarkedAreaUnderAMinuteShowsOnePointOneMinutesFromThreeSecondsBefore)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    const double first = 46000.5;
    // Axis values are days, so this marks half a minute. The view then spans 1.1 minutes, or 66
    // seconds, from 3 seconds before the mark to 63 after its start.
    child->Plot->SelectInterval(first, first + 0.5 / 1440);
    child->DoZoomInMarkedArea();
    const TAxis &x = XAxisOf(*child);
    EXPECT_NEAR(x.GetInterval(), 1.1 / 1440, 1e-12);
    // The tolerance is wider than for the interval because doubles near 46000 lie about 7e-12
    // apart; 1e-9 of a day is still under a tenth of a millisecond.
    EXPECT_NEAR(x.GetStartValue(), first - 3.0 / 86400, 1e-9);

    // Without a marked area nothing happens, not even a record.
    child->Plot->DeSelect();
    const size_t records = Records(QStringLiteral("Zoom")).size();
    child->DoZoomInMarkedArea();
    EXPECT_EQ(Records(QStringLiteral("Zoom")).size(), records);
}

// Control reverses the tool: with it ptZoomIn widens the interval by 1.5 and ptZoomOut narrows it
// to 2/3.
TEST_F(PlotWindowZoomTest, AZoomToolClickZoomsAboutTheValueUnderThePointer)
{
    struct Case
    {
        TPlotTools Tool;
        Qt::KeyboardModifiers Modifiers;
        double Factor;
    };
    for (const Case c : {Case{ptZoomIn, {}, 2.0 / 3}, Case{ptZoomIn, Qt::ControlModifier, 1.5},
                         Case{ptZoomOut, {}, 1.5}, Case{ptZoomOut, Qt::ControlModifier, 2.0 / 3}})
    {
        SCOPED_TRACE(testing::Message() << int(c.Tool) << " ctrl " << bool(c.Modifiers));
        TPlotMDIChild *child = Window({});
        // The series spans 30, more than the widest interval reached here, 10 * 1.5 = 15, so the
        // view is not centred on the data and the clicked value decides the start.
        child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 0, 30));
        TAxis &x = XAxisOf(*child);
        x.SetStartValue(10);
        x.SetInterval(10);
        // Automatic scale goes off before the axes are arranged, as arranging could otherwise fit
        // the axis to the data and lose the view from 10 to 20.
        x.SetAutomaticScale({});
        child->Plot->ArrangeAllAxis();
        Main->SetCurrentTool(c.Tool);
        const int pixel = x.GetXValue(15, 0);
        const QPoint at(pixel, Inside(*child).y());
        // A pixel is a whole number, so the value under it is near 15 but rarely 15 itself. The
        // expected start is worked out from the value read back, or the 1e-9 tolerance could not
        // hold.
        const double center = x.GetValueFromPixel(pixel, at.y());
        ASSERT_NEAR(center, 15, 0.1);
        Mouse(*child, QEvent::MouseButtonPress, at, c.Modifiers);
        Mouse(*child, QEvent::MouseButtonRelease, at, c.Modifiers);
        EXPECT_NEAR(x.GetInterval(), 10 * c.Factor, 1e-9);
        EXPECT_NEAR(x.GetStartValue(), center - (center - 10) * c.Factor, 1e-9);
        Main->SetCurrentTool(c.Tool); // back to the pointer
        child->close();
    }
}

// The zooms run one after another on the same window, each from the view the last one left.
// Whatever its way in, a zoom must add a single record under the current group number and then
// raise that number, so that undo takes back one zoom at a time.
TEST_F(PlotWindowZoomTest, EveryZoomIsOneRecordInAGroupOfItsOwn)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 10, 0));
    child->Plot->ArrangeAllAxis();
    const auto rectangle = [&] {
        Main->SetCurrentTool(ptZoomIn);
        const QPoint from = Inside(*child);
        Drag(*child, from, from + QPoint(100, 80));
        Main->SetCurrentTool(ptZoomIn);
    };
    const auto click = [&] {
        Main->SetCurrentTool(ptZoomOut);
        const QPoint at = Inside(*child);
        Mouse(*child, QEvent::MouseButtonPress, at);
        Mouse(*child, QEvent::MouseButtonRelease, at);
        Main->SetCurrentTool(ptZoomOut);
    };
    const std::pair<const char *, std::function<void()>> zooms[] = {
        {"auto", [&] { child->DoAutoZoom(); }},
        {"rectangle", rectangle},
        {"click", click},
        {"in", [&] { child->DoZoomIn(46000.5); }},
        {"out", [&] { child->DoZoomOut(46000.5); }},
        {"marked",
         [&] {
             child->Plot->SelectInterval(46000.2, 46000.4);
             child->DoZoomInMarkedArea();
         }},
    };
    for (const auto &[name, zoom] : zooms) {
        SCOPED_TRACE(name);
        const int32_t count = Main->DataRoad().UndoList().Count();
        const int32_t group = Main->DataRoad().UndoList().GetCurrentGroupNumber();
        zoom();
        // The whole list is counted here, not just the "Zoom" records, so a zoom that left any
        // other record would fail too. The new record then sits at index count.
        ASSERT_EQ(Main->DataRoad().UndoList().Count(), count + 1);
        const auto *record = dynamic_cast<const TZoomUndo *>(Main->DataRoad().UndoList().Get(count));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Caption, QStringLiteral("Zoom"));
        EXPECT_EQ(record->GroupIndex, group);
        EXPECT_EQ(record->PlotUndoHandle, child->GetPlotUndoHandle());
        EXPECT_NE(record->XAxis, nullptr);
        // Both Y axes are recorded for each kind of zoom, also for those given nothing but a time.
        EXPECT_EQ(record->YAxes.size(), 2U);
        EXPECT_EQ(Main->DataRoad().UndoList().GetCurrentGroupNumber(), group + 1);
    }
}

TEST_F(PlotWindowZoomTest, AutoScaleRestoresTheAutomaticScaleAfterARectangleZoom)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    Main->Frame().ActivateChild(child);
    // The automatic zoom made first gives the reference values; x and y are references to the live
    // axes, so reading them again later shows the new state.
    child->DoAutoZoom();
    const TAxis &x = XAxisOf(*child);
    const TAxis &y = YAxisOf(*child, 0);
    const double xStart = x.GetStartValue(), xInterval = x.GetInterval();
    const double yStart = y.GetStartValue(), yInterval = y.GetInterval();

    Main->SetCurrentTool(ptZoomIn);
    const QPoint from = Inside(*child);
    Drag(*child, from, from + QPoint(100, 80));
    Main->SetCurrentTool(ptZoomIn);
    // If the drag had not changed the axis, the comparisons at the end would pass without proving
    // anything.
    ASSERT_GT(std::abs(x.GetInterval() - xInterval), 1e-6);

    QAction *autoScale = Main->Frame().Action(QStringLiteral("actionViewAutoZoom"));
    // The enabled state is brought up to date by hand before it is read. The check on it matters,
    // because triggering a disabled action does nothing.
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(autoScale->isEnabled());
    autoScale->trigger();
    EXPECT_NEAR(x.GetStartValue(), xStart, 1e-9);
    EXPECT_NEAR(x.GetInterval(), xInterval, 1e-9);
    EXPECT_NEAR(y.GetStartValue(), yStart, 1e-9);
    EXPECT_NEAR(y.GetInterval(), yInterval, 1e-9);
}

} // namespace
