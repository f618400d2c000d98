/*
 * Compares the pixels a series' pixel map gives with the same pixels reached another way: through
 * ValuesToXY, the axes' own GetXValue and GetYValue, the linear formula, or the lines a painted
 * series leaves on a recording canvas. Pixels are whole numbers and must match exactly, so many of
 * the inputs crowd around the values where rounding turns from one pixel to the next. A table of X
 * axes drives three of the tests; there the axis and any offset are set first and the map is built
 * from them afterwards.
 */
#include "core/points/plottable_point.h"
#include "core/series/serie.h"
#include "support/core/series_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

namespace {

struct TFormatCase
{
    const char *Name;
    TSerieAxisCapabilities Format;
    bool Synchronised;
    bool ElapsedFrom1900;
    bool Index100;
    bool LogarithmicY;
};

// The X value the X axis maps, written out per format.
double AxisXValue(const TSerie &Series, double Ordinal, double X)
{
    const TQyvDataSet &dataSet = *Series.GetDataSet();
    const bool synchronised = Series.GetSynchronizeState() != ssNormal;
    switch (Series.GetUsedPlotFormat()) {
    case sacValue:
        // With the sync point 40000.25 and offset 0.6 used below, X 40000.5 becomes 0.85 when
        // synchronised and 40001.1 when not.
        return (synchronised ? X - dataSet.GetTheSyncPoint() : X) + dataSet.GetOffSetX();
    case sacOrdinal:
        // Ordinals ignore X and stay whole numbers: the offset is rounded before it is added, so
        // 0.6 moves ordinal 3 to 4, not to 3.6.
        return static_cast<double>(Round(dataSet.GetOffSetX())) + Ordinal -
               (synchronised ? dataSet.GetTheSyncPointOrdinal() : 0);
    default: {
        // Dates are counted from the sync point only when synchronised. Elapsed time is also
        // counted from it without synchronising, as soon as the data set supports the 1900 date
        // format.
        const bool fromSyncPoint = synchronised || (Series.GetUsedPlotFormat() == sacElapsedTime &&
                                                    dataSet.GetSupportedAxisFormats_X().Contains(sac1900DateTime));
        return (fromSyncPoint ? X - dataSet.GetTheSyncPoint() : X) + dataSet.GetOffSetX();
    }
    }
}

// X axes of every direction and scale, for the pixel maps of plain X.
struct TPixelMapAxisCase
{
    const char *Name;
    TPoint Start;
    TPoint Stop;
    double StartValue;
    // Signed: the axis runs from StartValue to StartValue + Interval, so a negative interval makes
    // values fall from Start to Stop.
    double Interval;
    bool Logarithmic;

    // Sets the scale only. Start and Stop go to the TAxis constructor, so a test has to pass them
    // there itself.
    void Apply(TAxis &XAxis) const
    {
        XAxis.SetAxisFormat(sacValue);
        XAxis.SetLogarithmic(Logarithmic);
        XAxis.SetStartValue(StartValue);
        XAxis.SetInterval(Interval);
    }
};

// "Fine scale" puts 700 pixels on 1e-7, about 1.43e-10 a pixel, while neighbouring doubles near
// 1e6 lie about 1.16e-10 apart, so a pixel there is hardly wider than one double. "No span" starts
// and stops on the same pixel, which is why the tests take a length of at least 1 before dividing
// by it.
const TPixelMapAxisCase kPixelMapAxisCases[] = {
    {"plain", {0, 0}, {1000, 0}, 0, 10, false},
    {"days", {50, 0}, {1970, 0}, 46000, 30, false},
    {"right to left", {1000, 0}, {0, 0}, 0, 10, false},
    {"falling interval", {0, 0}, {1000, 0}, 10, -10, false},
    {"fine scale on large values", {0, 0}, {700, 0}, 1e6, 1e-7, false},
    {"no span", {300, 0}, {300, 0}, 0, 10, false},
    {"logarithmic", {0, 0}, {1000, 0}, 1, 999, true},
};

} // namespace

TEST(SeriePixelMap, PixelsOfEveryFormatAreTheAxesPixelsOfTheShownValues)
{
    const TFormatCase cases[] = {
        {"value", sacValue, false, false, false, false},
        {"value synchronised", sacValue, true, false, false, false},
        {"ordinal", sacOrdinal, false, false, false, false},
        {"ordinal synchronised", sacOrdinal, true, false, false, false},
        {"date", sac1900DateTime, false, false, false, false},
        {"elapsed from a date", sacElapsedTime, false, true, false, false},
        {"elapsed", sacElapsedTime, false, false, false, false},
        {"index 100", sacValue, false, false, true, false},
        {"logarithmic Y", sacValue, false, false, false, true},
        {"logarithmic Y, index 100", sacValue, true, false, true, true},
    };
    for (const TFormatCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SeriesAxes axes(c.Format, 40000, 3);
        TSerie series(nullptr);
        axes.Attach(series);
        AddPoints(series, {{40000.5, 20}, {40001.25, 40}, {40002, 5}});
        series.SetUsedPlotFormat(c.Format);
        TQyvDataSet &dataSet = *series.GetDataSet();
        if (c.ElapsedFrom1900)
            dataSet.SetSupportedAxisFormats_X({sac1900DateTime, sacElapsedTime});
        // A fraction that rounds to 1, so that an ordinal axis using the unrounded offset would
        // give other pixels.
        dataSet.SetOffsetXNoEvent(0.6);
        dataSet.SetOffSetY(2.5);
        // Set in the unsynchronised rows too, where a map that subtracted it by mistake would be
        // found out. For ordinals it is given as an ordinal, not as an X.
        series.SetSyncPoint(c.Format == sacOrdinal ? 2 : 40000.25);
        if (c.Synchronised)
            series.SetSynchronizeState(ssSynchronized);
        if (c.Index100) {
            dataSet.SetIndex100(37);
            series.SetUseIndex100(true);
        }
        if (c.LogarithmicY) {
            axes.Y.SetLogarithmic(true);
            axes.Y.SetStartValue(1);
            axes.Y.SetInterval(199);
        }
        // Neither in order nor taken from the series' points. Y -4 is shown as -1.5 after the
        // offset, which has no logarithm, and still both ways must agree on its pixel.
        const double values[][3] = {{1, 40000.5, 20}, {3, 40002.75, -4}, {2, 39999, 250}, {7, 40001.1, 0}};
        for (const auto &[ordinal, x, y] : values) {
            // The offset is added before the index is applied: y 20 gives 22.5 * 100 / 37, about
            // 60.8.
            const double shownY = c.Index100 ? (y + 2.5) * 100 / 37 : y + 2.5;
            int32_t px = 0;
            int32_t py = 0;
            series.ValuesToXY(ordinal, x, y, px, py);
            EXPECT_EQ(px, axes.X.GetXValue(AxisXValue(series, ordinal, x), 0)) << x;
            EXPECT_EQ(py, axes.Y.GetYValue(0, shownY)) << y;
            // The map takes index 100 as an argument, while ValuesToXY is called on a series that
            // had it switched on above; both need the same setting to give the same pixel.
            const TSeriePixelMap map(series, c.Index100);
            EXPECT_EQ(map.XY(ordinal, x, y), (TPoint{px, py}));
        }
    }
}

TEST(SeriePixelMap, AxisPixelsAreTheLinearFormulasAcrossEveryPixelEdge)
{
    for (const TPixelMapAxisCase &c : kPixelMapAxisCases) {
        // LinearPixel describes linear axes only, so the logarithmic row has nothing to be
        // compared with here.
        if (c.Logarithmic)
            continue;
        SCOPED_TRACE(c.Name);
        TAxis xAxis(nullptr, c.Start, c.Stop);
        c.Apply(xAxis);
        const TAxisPixelMap map(xAxis, true);
        // Signed, unlike length below: the axis from right to left has a span of -1000. The cast
        // comes first, so the subtraction is done in doubles.
        const double span = static_cast<double>(c.Stop.X) - c.Start.X;
        const auto formula = [&](double Value) {
            return TAxisPixelMap::LinearPixel(Value, xAxis.GetStartValue(), xAxis.GetInterval(), span, c.Start.X);
        };
        const double length = std::max(1, std::abs(c.Stop.X - c.Start.X));
        // The value of one pixel, with the sign of the interval: 10 / 1000 = 0.01 on the plain
        // axis, whose first edge at k = 0 is then 0.005.
        const double step = c.Interval / length;
        // The middles between two pixels and their neighbours, where a product in place of the
        // formula's division could round the other way, and values in thirds of a pixel.
        for (int k = -3; k < static_cast<int>(length) + 3; ++k) {
            const double edge = c.StartValue + (k + 0.5) * step;
            double below = edge;
            double above = edge;
            // The first round tests the edge itself, the other three the next representable
            // doubles on either side.
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(map.Pixel(below), formula(below)) << below;
                EXPECT_EQ(map.Pixel(above), formula(above)) << above;
                below = std::nextafter(below, -1e300);
                above = std::nextafter(above, 1e300);
            }
            for (int third = 0; third < 3; ++third) {
                const double value = c.StartValue + (k + third / 3.0) * step;
                EXPECT_EQ(map.Pixel(value), formula(value)) << value;
            }
        }
        for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300, 3e9, 0.0})
            EXPECT_EQ(map.Pixel(value), formula(value)) << value;
    }
}

TEST(SeriePixelMap, XOfPointsInOrderIsTheMappedXAcrossEveryPixelEdge)
{
    for (const TPixelMapAxisCase &c : kPixelMapAxisCases) {
        SCOPED_TRACE(c.Name);
        TAxis xAxis(nullptr, c.Start, c.Stop);
        c.Apply(xAxis);
        TSerie series(nullptr);
        series.SetUsedPlotFormat(sacValue);
        series.SetUseXAxis(&xAxis);
        // One map serves all the values of a case, so if an earlier XInOrder call spoiled a later
        // one, the comparison with X would show it.
        TSeriePixelMap map(series, false);
        const double length = std::max(1, std::abs(c.Stop.X - c.Start.X));
        const double step = c.Interval / length;
        // Three pixels before the lower end, whichever way the interval runs: the falling one
        // gives min(10, 0) - 0.03 = -0.03.
        const double low = std::min(c.StartValue, c.StartValue + c.Interval) - 3 * std::abs(step);
        // Values rising in eighths of a pixel with the pixel edges themselves, then some going
        // back and values no pixel has.
        for (int i = 0; i < 8 * (static_cast<int>(length) + 6); ++i) {
            const double value = low + std::abs(step) * i / 8;
            EXPECT_EQ(map.XInOrder(0, value), map.X(0, value)) << value;
        }
        for (int k = -2; k < static_cast<int>(length) + 2; ++k) {
            const double edge = c.StartValue + (k + 0.5) * step;
            for (double value : {edge, std::nextafter(edge, -1e300), std::nextafter(edge, 1e300)})
                EXPECT_EQ(map.XInOrder(0, value), map.X(0, value)) << value;
        }
        // Ordinary values follow the NaN and jump backwards, to show that neither leaves a wrong
        // pixel behind for the next call. On the logarithmic axis 0 and -1e300 have no logarithm.
        const double others[] = {c.StartValue + c.Interval / 2,
                                 c.StartValue,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 c.StartValue + c.Interval / 3,
                                 std::numeric_limits<double>::infinity(),
                                 1e300,
                                 -std::numeric_limits<double>::infinity(),
                                 -1e300,
                                 0};
        for (double value : others)
            EXPECT_EQ(map.XInOrder(0, value), map.X(0, value)) << value;
    }
}

TEST(SeriePixelMap, DenseColumnsSpanThePixelsOfTheirPoints)
{
    // 60 000 points over 1000 columns with a NaN among them, in percent of an index value and
    // with a Y offset; each column spans exactly from its highest to its lowest point's pixel,
    // the NaN left out (it has no pixel).
    SeriesAxes axes;
    RecordingCanvas canvas(1100, 600);
    TSerie series(nullptr);
    axes.Attach(series);
    series.SetUseCanvas(&canvas);
    series.PlotTypesSet = {ptypLine};
    TQyvDataSet &dataSet = *series.GetDataSet();
    for (int i = 0; i < 60000; ++i) {
        // The small addition to X keeps points off exact pixel middles: at 60 points a column, i =
        // 30 would otherwise fall on half a pixel and could round either way.
        const double y = i == 30017 ? std::numeric_limits<double>::quiet_NaN() : 30 + 25 * std::sin(i / 97.0);
        dataSet.AppendPoint(std::make_unique<TXYPoint>(i / 6000.0 + 1e-9, y));
    }
    dataSet.UpdateDataInformation(nullptr, nullptr);
    dataSet.SetOffSetY(3.3);
    dataSet.SetIndex100(70);
    series.SetUseIndex100(true);
    series.Paint();

    std::map<int32_t, std::pair<int32_t, int32_t>> columns;
    std::map<int32_t, int> pointsInColumn;
    for (const auto &point : dataSet.GetPoints()) {
        if (!IsPlottable(*point))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        series.ValuesToXY(point->OrdinalNo, point->XValue, point->YValue, x, y);
        auto [it, added] = columns.try_emplace(x, y, y);
        // Y pixels grow downwards, so the smaller one belongs to the highest point. A new column
        // starts with its first point as both ends.
        it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
        ++pointsInColumn[x];
    }
    EXPECT_GT(columns.at(500).first, 0); // not the top edge, where the NaN would map
    int checked = 0;
    for (const auto &[x, extent] : columns) {
        // Column 0 lies on the clip rectangle's left edge, where DrawClippedLine drops a vertical.
        if (pointsInColumn[x] < 2 || x <= 0 || x > 1000)
            continue;
        // The line ends one pixel below the lowest point, so a column whose points all share a
        // pixel still has a line of length 1.
        EXPECT_TRUE(HasLine(canvas, {x, extent.first}, {x, extent.second + 1})) << x;
        ++checked;
    }
    // Makes sure that the conditions above did not skip columns unnoticed.
    EXPECT_EQ(checked, 1000);
}

TEST(SeriePixelMap, LastXOfAPixelIsTheHighestXMappedToIt)
{
    for (const TPixelMapAxisCase &c : kPixelMapAxisCases) {
        // A third has no exact double, so adding it to X rounds, and the last X of a pixel has to
        // allow for that rounding.
        for (const double offset : {0.0, 1.0 / 3}) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(offset);
            TAxis xAxis(nullptr, c.Start, c.Stop);
            c.Apply(xAxis);
            TSerie series(nullptr);
            series.SetUsedPlotFormat(sacValue);
            series.SetUseXAxis(&xAxis);
            series.GetDataSet()->SetOffSetX(offset);
            const TSeriePixelMap map(series, false);
            if (!map.KeepsXOrder())
                continue; // no run of X shares a pixel column
            const double length = std::max(1, std::abs(c.Stop.X - c.Start.X));
            const double step = std::abs(c.Interval) / length;
            // The axis maps X + offset, so the offset is taken off to start three pixels before
            // its lower end.
            const double low = std::min(c.StartValue, c.StartValue + c.Interval) - offset - 3 * step;
            std::vector<double> values;
            for (int i = 0; i < 8 * (static_cast<int>(length) + 6); ++i)
                values.push_back(low + step * i / 8);
            for (int k = -2; k < static_cast<int>(length) + 2; ++k) {
                const double edge = low + (k + 0.5) * step;
                values.insert(values.end(), {edge, std::nextafter(edge, -1e300), std::nextafter(edge, 1e300)});
            }
            // The ends of the double range, where a pixel's run of X may go on to infinity. NaN is
            // left out because no comparison with it holds, not even last >= value.
            values.insert(values.end(), {1e300, -1e300, std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::lowest()});
            for (const double value : values) {
                const int32_t pixel = map.X(0, value);
                const double last = map.LastXOfPixel(value);
                ASSERT_GE(last, value);
                ASSERT_EQ(map.X(0, last), pixel) << value;
                // Infinity has no next double. Below it, the very next one must already lie on
                // another pixel, which proves that last is the highest.
                if (last < std::numeric_limits<double>::infinity()) {
                    ASSERT_NE(map.X(0, std::nextafter(last, std::numeric_limits<double>::infinity())), pixel) << value;
                }
            }
        }
    }
}
