#include "core/series/dense_column.h"
#include "core/series/line_batch.h"
#include "support/core/series_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Columns of a plain series on the test axes (Y value 0 at pixel 500, 5 pixels a unit), clipped to
// the plot area of the axes.
class DenseColumn : public ::testing::Test
{
protected:
    DenseColumn() { Axes.Attach(Series); }

    // The lines the columns have handed over so far, drawn.
    std::vector<TCanvasCall> Lines()
    {
        Batch.Flush();
        return CallsOf(Canvas, cckLine);
    }

    SeriesAxes Axes;
    TSerie Series{nullptr};
    RecordingCanvas Canvas{1100, 600};
    TLineBatch Batch{Canvas};
    const TRect Clip{0, 0, 1001, 501};
};

} // namespace

TEST_F(DenseColumn, AColumnIsOneVerticalFromItsHighestToItsLowestValue)
{
    struct Case
    {
        const char *Name;
        bool Filled;
        std::vector<double> Values;
        TPoint From, To; // the line drawn; its end pixel is left out, so it reaches one further
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"in any order", false, {40, 20, 60, 30}, {300, 200}, {300, 401}},
        {"one value", false, {20}, {300, 400}, {300, 401}},
        {"filled, above 0: down to the row of 0", true, {40, 20}, {300, 300}, {300, 501}},
        {"filled, below 0: up to the row of 0", true, {-10, -20}, {300, 500}, {300, 501}},
        {"beyond the plot: clipped", false, {50, 150}, {300, 0}, {300, 251}},
        {"NaN is mapped as it stands (to the row 0 here)", false, {40, nan, 60}, {300, 0}, {300, 301}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas.ClearCalls();
        const TSeriePixelMap map(Series, false);
        TDenseColumn column(Batch, Clip, map, c.Filled);
        column.Open(300, c.Values.front());
        for (size_t i = 1; i < c.Values.size(); ++i)
            column.Add(c.Values[i]);
        EXPECT_TRUE(Lines().empty()) << "nothing is drawn while the column is open";
        column.Flush();
        const std::vector<TCanvasCall> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Points[0], c.From);
        EXPECT_EQ(lines[0].Points[1], c.To);
    }
}

TEST_F(DenseColumn, OpeningTheNextColumnDrawsTheOpenOneAndFlushDrawsOnce)
{
    const TSeriePixelMap map(Series, false);
    TDenseColumn column(Batch, Clip, map, false);
    EXPECT_FALSE(column.IsOpenAt(0));
    column.Flush();
    EXPECT_TRUE(Lines().empty()) << "no column, nothing to draw";

    column.Open(10, 20);
    column.Add(40);
    EXPECT_TRUE(column.IsOpenAt(10));
    EXPECT_FALSE(column.IsOpenAt(11));
    column.Open(11, 60);
    EXPECT_TRUE(column.IsOpenAt(11));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(HasLine(Canvas, {10, 300}, {10, 401}));
    column.Flush();
    column.Flush();
    EXPECT_FALSE(column.IsOpenAt(11));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(HasLine(Canvas, {11, 200}, {11, 201}));
}

TEST_F(DenseColumn, OnAnAxisThatDoesNotKeepTheOrderEveryValueIsMapped)
{
    // Logarithmic Y from 1 to 100: a value of 0 or below lies off the axis, beyond its bottom.
    Axes.Y.SetLogarithmic(true);
    Axes.Y.SetStartValue(1);
    Axes.Y.SetInterval(99);
    const TSeriePixelMap map(Series, false);
    ASSERT_FALSE(map.KeepsYOrder());
    TDenseColumn column(Batch, Clip, map, false);
    column.Open(300, 10);
    column.Add(-5);
    column.Add(100);
    column.Flush();
    const std::vector<TCanvasCall> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points[0], (TPoint{300, 0}));   // 100 at the top
    EXPECT_EQ(lines[0].Points[1], (TPoint{300, 501})); // -5 clipped at the bottom of the plot
}

TEST_F(DenseColumn, IndexHundredAndTheOffsetMapAsTheSeriesDraws)
{
    Series.GetDataSet()->SetOffSetY(10);
    Series.GetDataSet()->SetIndex100(200);
    const TSeriePixelMap map(Series, true);
    TDenseColumn column(Batch, Clip, map, false);
    column.Open(300, 50); // (50 + 10) x 100 / 200 = 30
    column.Add(90);       // 50
    column.Flush();
    Batch.Flush();
    EXPECT_TRUE(HasLine(Canvas, {300, 250}, {300, 351}));
}
