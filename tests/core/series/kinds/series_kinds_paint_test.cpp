/*
 * Paints three series kinds onto a recording canvas and checks the drawing calls that were
 * recorded, not pixels. In each test Prepare connects the series to the fixture's axes and canvas,
 * points go straight into the data set, a full UpdateDataInformation follows, and only then comes
 * Paint. The expected coordinates come from the fixed axes: 100 pixels for each X unit, and 5 for
 * each Y unit counted upwards from 500.
 */
#include "core/datasets/yy_data_set.h"
#include "core/points/multivalue_point.h"
#include "core/points/std_dev_point.h"
#include "core/points/yy_point.h"
#include "core/series/multibar_series.h"
#include "core/series/std_sem_serie.h"
#include "core/series/yy_serie.h"
#include "platform/canvas/recording_canvas.h"
#include "support/core/series_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Kinds painted on the series tests' axes: X 0..10 over pixels 0..1000, Y 0..100 over 500..0.
class SeriesKindPaint : public ::testing::Test
{
protected:
    // The series works with the fixture's own axes and canvas, so it must not outlive them; a
    // series local to the test body meets this.
    void Prepare(TSerieObject &Series)
    {
        Axes.Attach(Series);
        Series.SetUseCanvas(&Canvas);
        Series.SetColor(clBlue);
        Series.SetPointSize(3);
    }
    // The leading :: reaches the free helper; without it the member would find its own name. The
    // result is a copy, so it stays valid after the canvas is cleared.
    std::vector<TCanvasCall> CallsOf(TCanvasCallKind Kind) const { return ::CallsOf(Canvas, Kind); }
    bool HasLine(TPoint From, TPoint To) const { return ::HasLine(Canvas, From, To); }

    SeriesAxes Axes;
    RecordingCanvas Canvas{1100, 600};
};

TEST_F(SeriesKindPaint, MultibarStacksOnlyPositiveParts)
{
    TMultibarSeries series(nullptr);
    Prepare(series);
    series.SetPartCount(3);
    for (int32_t part = 0; part < 3; ++part)
        series.SetColor(part, TColor(0x10 + part));
    auto point = std::make_unique<TMultivaluePoint>(5.0, 0.0);
    // Only the middle part is above zero, so one bar is expected, in the colour of part 1, 0x10 +
    // 1 = 0x11.
    point->Value = {0.0, 2.5, -1.0};
    series.GetDataSet()->AppendPoint(std::move(point));
    series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    series.Paint();

    const std::vector<TCanvasCall> bars = CallsOf(cckRectangle);
    ASSERT_EQ(bars.size(), 1u);
    // The axis is asked for the top edge because 500 - 2.5 * 5 = 487.5 is no whole pixel. The bar
    // stands on Y = 0, row 500, as the zero part adds no height.
    const int32_t top = Axes.Y.GetYValue(5.0, 2.5);
    EXPECT_EQ(bars[0].Rect, (TRect{494, top, 507, 500}));
    EXPECT_EQ(bars[0].Brush.Color, 0x11u);
    EXPECT_EQ(bars[0].Brush.Style, bsSolid);
    EXPECT_EQ(bars[0].Pen.Color, clBlue);

    // Without filling each part is only framed, in its own colour.
    series.PlotTypesSet = {ptypBar};
    // Without this the rectangle of the first painting would be counted again.
    Canvas.ClearCalls();
    series.Paint();
    const std::vector<TCanvasCall> framed = CallsOf(cckRectangle);
    ASSERT_EQ(framed.size(), 1u);
    EXPECT_EQ(framed[0].Brush.Style, bsClear);
    EXPECT_EQ(framed[0].Pen.Color, 0x11u);
}

TEST_F(SeriesKindPaint, OnlyTheSpreadThatIsShownAndAboveZeroGetsWhiskers)
{
    TStdSEMSerie series(nullptr);
    Prepare(series);
    series.PlotTypesSet = {ptypPoints};
    series.SetShowSD(true);
    series.SetShowSEM(true);
    auto point = std::make_unique<TStdDevPoint>(5.0, 50.0);
    // SD is switched on but is 0, so only the SEM of 10 may be drawn.
    point->StandardDev = 0;
    point->StandardErrorOfTheMean = 10;
    series.GetDataSet()->AppendPoint(std::move(point));
    series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    series.Paint();

    // The point is at row 250. The whiskers start 3 pixels away from it, the point size, and end
    // at Y 60 and 40, rows 200 and 300, with caps reaching 4 pixels to each side.
    EXPECT_TRUE(HasLine({500, 247}, {500, 200}));
    EXPECT_TRUE(HasLine({496, 200}, {504, 200}));
    EXPECT_TRUE(HasLine({500, 253}, {500, 300}));
    EXPECT_TRUE(HasLine({496, 300}, {504, 300}));
    int32_t whiskers = 0;
    for (const TCanvasCall &call : CallsOf(cckLine))
        whiskers += call.Points[0].X == 500 && call.Points[1].X == 500;
    // One line up and one down; a whisker for SD would raise the count.
    EXPECT_EQ(whiskers, 2);
}

TEST_F(SeriesKindPaint, StacksAndWhiskersOfAPointWithoutAPlaceInThePlotAreNotDrawn)
{
    // A NaN Y would put the whiskers on the top edge; a NaN X the bar on the left edge.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    TStdSEMSerie spread(nullptr);
    Prepare(spread);
    spread.PlotTypesSet = {ptypPoints};
    spread.SetShowSD(true);
    auto deviation = std::make_unique<TStdDevPoint>(5.0, nan);
    // The deviation is above zero, so only the missing position can keep the whiskers away. The
    // same goes for the value 2.5 in the stack below.
    deviation->StandardDev = 10;
    spread.GetDataSet()->AppendPoint(std::move(deviation));
    spread.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    spread.Paint();
    EXPECT_TRUE(Canvas.Calls().empty());

    TMultibarSeries bars(nullptr);
    Prepare(bars);
    bars.SetPartCount(1);
    auto stack = std::make_unique<TMultivaluePoint>(nan, 0.0);
    stack->Value = {2.5};
    bars.GetDataSet()->AppendPoint(std::move(stack));
    bars.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    bars.Paint();
    EXPECT_TRUE(CallsOf(cckRectangle).empty());
}

TEST_F(SeriesKindPaint, TrendLineOnlyOnLinearAxes)
{
    // Each call paints a fresh series and returns its lines, so the runs differ only in the two
    // arguments.
    auto lineCount = [this](bool showTrendLine, bool logarithmic) {
        TYYSerie series(nullptr);
        Prepare(series);
        auto &dataSet = static_cast<TYYDataSet &>(*series.GetDataSet());
        // Pairs on Y = 10 + 2X: the update fits that line to them.
        for (const double x : {2.0, 5.0, 8.0})
            dataSet.AppendPoint(std::make_unique<TYYPoint>(x, 10 + 2 * x));
        dataSet.UpdateDataInformation(nullptr, nullptr);
        series.SetShowTrendLine(showTrendLine);
        Axes.X.SetLogarithmic(logarithmic);
        Canvas.ClearCalls();
        series.Paint();
        // The axes belong to the fixture and are used by the next call as well, so the scale is
        // put back.
        Axes.X.SetLogarithmic(false);
        return CallsOf(cckLine);
    };
    const std::vector<TCanvasCall> trend = lineCount(true, false);
    // Points may draw lines of their own, so the trend line is found as exactly one more than the
    // same painting without it, and it is the last one drawn.
    ASSERT_EQ(trend.size(), lineCount(false, false).size() + 1);
    const TCanvasCall &line = trend.back();
    // The line runs from the first to the last X of the data: 10 + 2 * 2 = 14 at X 2 and 10 + 2 *
    // 8 = 26 at X 8.
    EXPECT_EQ(line.Points[0], (TPoint{200, Axes.Y.GetYValue(2, 14)}));
    EXPECT_EQ(line.Points[1], (TPoint{800, Axes.Y.GetYValue(8, 26)}));
    EXPECT_EQ(lineCount(true, true).size(), lineCount(false, true).size());
}

} // namespace
