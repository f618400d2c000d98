/*
 * Drives a plot window of the main window with mouse events and tool changes and reads the result
 * from the plot's axes, switches and markings. The fixture opens one window with two series, each
 * on a Y axis of its own, and lays it out so that pixels can be converted to axis values. Choosing
 * the current tool again returns to the pointer, which the tests use to leave a tool. Windows
 * close by deferred deletion, so the tests about closing deliver those events themselves before
 * they look.
 */
#include "core/axis/axis.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_caption.h"
#include "plot/motor/plot_registry.h"
#include "plot/table/series_table.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"

#include "core/controls/qyv_table.h"

#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <optional>
#include <utility>

namespace {

class PlotWindowTest : public MainWindowTest
{
protected:
    // The order matters: the window is sized and filled, then shown, and the axes are arranged
    // after the pending layout events have run. Arranged earlier, they would be placed for another
    // size, and the pixel positions in the tests would not fit.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Child = Main->CreateMDIChild();
        Child->resize(500, 420);
        A = Child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
        B = Child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 10, 0));
        Main->show();
        QApplication::processEvents();
        Child->Plot->ArrangeAllAxis();
    }

    // Follows Qt's convention for the two button arguments: a move names no causing button but has
    // the left one held, and a release names the left one with none held any more. The event is
    // sent and not posted, so the plot has handled it on return.
    void Mouse(QEvent::Type Type, QPoint P, Qt::KeyboardModifiers Modifiers = {})
    {
        const Qt::MouseButtons buttons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(Type, QPointF(P), Child->Plot->mapToGlobal(QPointF(P)), button, buttons, Modifiers);
        QApplication::sendEvent(Child->Plot, &event);
    }
    // A single move is enough, as it goes straight to the end point, where the button is also
    // released.
    void Drag(QPoint From, QPoint To, Qt::KeyboardModifiers Modifiers = {})
    {
        Mouse(QEvent::MouseButtonPress, From, Modifiers);
        Mouse(QEvent::MouseMove, To, Modifiers);
        Mouse(QEvent::MouseButtonRelease, To, Modifiers);
    }
    // Lies 50 pixels left of and 40 above the middle, so that a drag by (100, 80) is centred in
    // the plot area. For an area of 400 by 300 at the origin this is (150, 110), and the drag ends
    // at (250, 190).
    QPoint Centre() const
    {
        const TRect r = Child->Plot->GetPlotArea().GetBoundsRect();
        return {(r.Left + r.Right) / 2 - 50, (r.Top + r.Bottom) / 2 - 40};
    }
    TAxis &XAxis() const { return *Child->Plot->GetXAxis().Get(0); }
    TAxis &YAxisOf(TSerieObject *Serie) const { return *Serie->GetUseYAxis(); }

    TPlotMDIChild *Child = nullptr;
    TSerieObject *A = nullptr;
    TSerieObject *B = nullptr;
};

} // namespace

TEST_F(PlotWindowTest, EachToolSetsThePlotSwitches)
{
    // Hints, vertical line, caption values, horizontal line, move X, move Y, mark area, find
    // object, multi-select, events, adding points, mark rectangle, X hint, Y hint, partial table.
    struct Case
    {
        TPlotTools Tool;
        const char *Switches;
    };
    // One character per switch in the order listed above. ptMoveX, for example, differs from
    // ptPointer only in the fifth character, which is the move X switch.
    const Case cases[] = {
        {ptPointer, "100000011000001"},   {ptLine, "011000101000100"},   {ptMoveX, "100010011000001"},
        {ptMoveY, "100001011000001"},     {ptSelect, "000000000001111"}, {ptEvents, "000000000100101"},
        {ptAddPoints, "010100011010111"}, {ptZoomIn, "000000001001101"}, {ptZoomOut, "000000001001101"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Tool));
        // Setting the tool that is already current would switch it off, so it is set only when it
        // differs.
        if (Main->GetCurrentTool() != c.Tool)
            Main->SetCurrentTool(c.Tool);
        const TQyvObjectPlot &p = *Child->Plot;
        QString got;
        for (bool b :
             {p.ShowHint, p.VerticalLineShouldShow, p.GetShowSerieCaptionValues(), p.HorizontalLineShouldShow,
              p.EnableMoveSerieX, p.EnableMoveSerieY, p.EnableMarkPlotArea, p.EnableFindObjectOnPlotArea,
              p.GetMultiSelect(), p.GetUsingEvents(), p.GetAddingPointsGraphically(), p.GetEnableMarkRect(),
              p.GetShowXAxisHintWindow(), p.GetShowYAxisHintWindow(), Child->SeriesTable1->GetBuildOnlyPartOfTable()})
            got += b ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(got.toStdString(), c.Switches);
        EXPECT_FALSE(p.AllowEditAnnotations);
        if (c.Tool != ptPointer)
            Main->SetCurrentTool(c.Tool); // back to the pointer
    }
}

TEST_F(PlotWindowTest, TheZoomToolZoomsIntoTheDraggedRectangleAndOutWithCtrl)
{
    struct Case
    {
        TPlotTools Tool;
        Qt::KeyboardModifiers Modifiers;
        bool In;
    };
    // Ctrl turns each tool into its opposite, so the four combinations give two zooms in and two
    // out.
    for (const Case &c : {Case{ptZoomIn, {}, true}, Case{ptZoomIn, Qt::ControlModifier, false},
                          Case{ptZoomOut, {}, false}, Case{ptZoomOut, Qt::ControlModifier, true}})
    {
        SCOPED_TRACE(testing::Message() << int(c.Tool) << " ctrl " << bool(c.Modifiers));
        // Returns the axes to the full range, so a case does not build on the zoom of the one
        // before.
        Child->DoAutoZoom();
        Main->SetCurrentTool(c.Tool);
        const QPoint from = Centre();
        const QPoint to = from + QPoint(100, 80);
        // The edges are converted before the drag, because afterwards the same pixels stand for
        // other values.
        const double left = XAxis().GetValueFromPixel(from.x(), 0);
        const double right = XAxis().GetValueFromPixel(to.x(), 0);
        const double top = YAxisOf(A).GetValueFromPixel(0, from.y());
        const double bottom = YAxisOf(A).GetValueFromPixel(0, to.y());
        const double xInterval = XAxis().GetInterval();
        const double yInterval = YAxisOf(B).GetInterval();
        Drag(from, to, c.Modifiers);
        if (c.In) {
            EXPECT_NEAR(XAxis().GetStartValue(), left, 1e-9);
            EXPECT_NEAR(XAxis().GetInterval(), right - left, 1e-9);
            // Values grow upwards while pixels grow downwards: the lower edge of the rectangle
            // gives the start and the upper edge the end.
            EXPECT_NEAR(YAxisOf(A).GetStartValue(), bottom, 1e-9);
            EXPECT_NEAR(YAxisOf(A).GetInterval(), top - bottom, 1e-9);
        } else {
            // Zooming out ignores the size of the rectangle and widens the interval by half, so 2
            // becomes 3.
            EXPECT_DOUBLE_EQ(XAxis().GetInterval(), 1.5 * xInterval);
            EXPECT_DOUBLE_EQ(YAxisOf(B).GetInterval(), 1.5 * yInterval);
        }
        // The rubber band must be gone once the button is released.
        EXPECT_TRUE(Child->Plot->GetAntRect().IsEmpty());
        Main->SetCurrentTool(c.Tool);
    }
}

// A drag of 4 by 4 pixels with the zoom tool counts as a click and narrows the X interval to two
// thirds, 3 to 2 for example, while the Y axis stays. With the pointer even a drag of 100 by 80
// changes neither axis.
TEST_F(PlotWindowTest, ASmallRectangleIsAClickZoomAndOtherToolsLeaveTheAxes)
{
    for (TPlotTools tool : {ptZoomIn, ptPointer}) {
        SCOPED_TRACE(int(tool));
        Child->DoAutoZoom();
        if (Main->GetCurrentTool() != tool)
            Main->SetCurrentTool(tool);
        const double xStart = XAxis().GetStartValue();
        const double xInterval = XAxis().GetInterval();
        const double yStart = YAxisOf(A).GetStartValue();
        const QPoint from = Centre();
        Drag(from, from + (tool == ptZoomIn ? QPoint(4, 4) : QPoint(100, 80)));
        if (tool == ptZoomIn) {
            // Only the X axis zooms, about the release point.
            EXPECT_NEAR(XAxis().GetInterval(), xInterval * 2 / 3, 1e-9);
        } else {
            // Compared exactly, as an untouched axis keeps its very numbers.
            EXPECT_EQ(XAxis().GetStartValue(), xStart);
            EXPECT_EQ(XAxis().GetInterval(), xInterval);
        }
        EXPECT_EQ(YAxisOf(A).GetStartValue(), yStart);
        if (tool != ptPointer)
            Main->SetCurrentTool(tool);
    }
}

TEST_F(PlotWindowTest, TheWindowClosesWhenItsLastSeriesGoes)
{
    // A QPointer turns null when the window is destroyed, whereas the fixture's plain Child
    // pointer would be left dangling.
    const QPointer<TPlotMDIChild> window = Child;
    Child->Plot->RemoveSerieAndMaybeRemoveAxis(A);
    // Delivered after the first removal too, so a window that had already scheduled its deletion
    // with one series left would be caught here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    Child->Plot->RemoveSerieAndMaybeRemoveAxis(B);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Both series are still in the plot: the notice alone has to close the window.
TEST_F(PlotWindowTest, APlotTheMotorLeftEmptyClosesItsWindow)
{
    const QPointer<TPlotMDIChild> window = Child;
    PlotLeftEmpty(Child->Plot);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PlotWindowTest, TheDesignSettingsAndCollapsedPanes)
{
    const TQyvObjectPlot &p = *Child->Plot;
    EXPECT_TRUE(p.AutomaticUpdatePlot);
    EXPECT_TRUE(p.EnableGraphicalChangeSeriesOrder);
    EXPECT_TRUE(p.GetShowEntirePlotSymbol());
    EXPECT_TRUE(p.ShowEventText);
    EXPECT_TRUE(p.GetShowAxisLabel()); // the main window's setting, on for an empty store
    EXPECT_TRUE(p.GetSerieCaption().GetVisible());
    EXPECT_EQ(p.GetSerieCaption().GetFont().Height, -13);
    // "Plot" until its series came; then its own caption, the first series' ("A" and "B" share
    // no word).
    EXPECT_EQ(Child->windowTitle(), QStringLiteral("A"));
    // The editor and the table exist from the start but are collapsed, so their height is checked
    // and not their presence.
    EXPECT_LE(Child->Editor->height(), 1);
    EXPECT_LE(Child->DataTable->height(), 1);
    EXPECT_FALSE(Child->panelXInterval->isVisible());
    EXPECT_FALSE(Child->SeriesTable1->GetActive());
}

// A band marked by the mouse in one window marks the windows whose X axis has the same format;
// a window of another X quantity keeps its own marking, when the band comes and when it goes.
TEST_F(PlotWindowTest, AMarkedBandReachesOnlyTheWindowsOfTheSameXFormat)
{
    // Opens a further window with one series and the given X format. For sacValue the data set has
    // to support that format before the series is attached and the axis is switched to it.
    const auto window = [this](TSerieAxisCapabilities Format) {
        TPlotMDIChild *child = Main->CreateMDIChild();
        child->resize(400, 300);
        std::unique_ptr<TSerie> series = DaySerie(QStringLiteral("C"), 0, 5);
        // A concentration on the X axis, say: its values are no times.
        if (Format == sacValue)
            series->GetDataSet()->SetSupportedAxisFormats_X({sacValue});
        child->Plot->AttachNewSerieToNewYAxis(std::move(series));
        child->Plot->SetXAxisFormat(Format);
        EXPECT_EQ(child->Plot->GetXAxisFormat(), Format);
        return child;
    };
    TPlotMDIChild *sameFormat = window(sac1900DateTime);
    TPlotMDIChild *elapsed = window(sacElapsedTime);
    TPlotMDIChild *values = window(sacValue);
    // This window gets a marking of its own first, so the test notices a foreign band that
    // overwrites it as well as an unmarking that clears it.
    values->Plot->SelectInterval(2, 5);
    // Gives the marked range, or nothing when no area is marked, so that one comparison covers
    // both the state and the limits.
    const auto marking = [](const TPlotMDIChild &Child) {
        const TQyvObjectPlot &plot = *Child.Plot;
        return plot.GetPlotAreaHasBeenMarked()
                   ? std::optional(std::pair(plot.GetFirstMarkedTime(), plot.GetLastMarkedTime()))
                   : std::nullopt;
    };
    const std::optional<std::pair<double, double>> ownMarking = marking(*values);
    ASSERT_TRUE(ownMarking);
    // Three windows were opened since the fixture's, so it is activated again and its axes are
    // arranged anew before pixels are used.
    Main->Frame().ActivateChild(Child);
    Main->SetCurrentTool(ptLine);
    QApplication::processEvents();
    Child->Plot->ArrangeAllAxis();

    Drag(Centre(), Centre() + QPoint(120, 0));
    const std::optional<std::pair<double, double>> band = marking(*Child);
    ASSERT_TRUE(band);
    // The band is passed on with exactly the same limits, so no tolerance is needed.
    EXPECT_EQ(marking(*sameFormat), band);
    EXPECT_EQ(marking(*elapsed), std::nullopt);
    EXPECT_EQ(marking(*values), ownMarking) << "no time band over a concentration axis";

    // A press unmarks the band, there and in the windows it reached.
    Mouse(QEvent::MouseButtonPress, Centre() + QPoint(-60, 0));
    Mouse(QEvent::MouseButtonRelease, Centre() + QPoint(-60, 0));
    EXPECT_EQ(marking(*Child), std::nullopt);
    EXPECT_EQ(marking(*sameFormat), std::nullopt);
    EXPECT_EQ(marking(*values), ownMarking);
}
