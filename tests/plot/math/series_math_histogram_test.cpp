/*
 * Checks how a histogram divides the time of a series over bands of its Y values, and how the
 * result is shown on a plot. The band width follows from the range of the values; each line
 * between two neighbouring points then shares its duration among the bands it crosses, in
 * proportion to the height it covers in each. The points run from the lowest band to the highest
 * with no band left out, and each input gets a result of its own.
 */
#include "series_math_test_support.h"

#include "core/axis/axis.h"
#include "core/series/histogram_serie.h"
#include "platform/canvas/recording_canvas.h"
#include "plot/math/series_math_operations_histogram.h"

TEST(SeriesMathHistogramBands, WidthIsOneTwoOrFiveTimesAPowerOfTen)
{
    // The nonzero cases agree with a fiftieth of the range, rounded down to such a width: 300 / 50
    // = 6 gives 5, and 4 / 50 = 0.08 gives 0.05. A range of zero gets 0.01, so that the width
    // stays usable as a divisor.
    const std::vector<std::pair<double, double>> cases = {{50, 1},  {0, 0.01}, {1000, 20},
                                                          {300, 5}, {4, 0.05}, {1e6, 20000}};
    for (const auto &[range, width] : cases)
        EXPECT_DOUBLE_EQ(TSMHistogram::BandWidth(range), width) << range;
}

TEST_F(SeriesMathTest, HistogramSpreadsTheTimeOverTheBandsEachLineCrosses)
{
    const double hour = 1.0 / 24;
    // The values span 2 to 50 and 0 to 50 in turn, so bands are crossed upwards as well as
    // downwards; the range of 50 makes them 1 wide.
    auto A = MakeSerie("A", {{0, 0}, {hour, 50}, {2 * hour, 2}, {3 * hour, 4}}, "mmol/L");
    ASSERT_TRUE(Run(ctHistogram, {A.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    const auto *result = dynamic_cast<const THistogramDataSet *>(&Result());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetCaption(), "Histogram A");
    EXPECT_DOUBLE_EQ(result->YStepSize, 1);
    EXPECT_EQ(result->GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacValue}));
    EXPECT_EQ(result->GetAncestorDataSets(), std::vector<TQyvDataSet *>{A->GetDataSet()});
    // 0 to 50: a fiftieth of the hour per band; 50 to 2: a forty-eighth per band from 2 up;
    // 2 to 4: half an hour each to bands 2 and 3, nothing to band 4. The top band gets nothing.
    ASSERT_EQ(result->Count(), 50);
    for (int32_t band = 0; band < 50; ++band) {
        SCOPED_TRACE(band);
        double expected = 0.02;
        if (band >= 2)
            expected += 1.0 / 48;
        if (band == 2 || band == 3)
            expected += 0.5;
        // Position and band number agree just because the lowest band here is 0 and no band is
        // skipped.
        const TXYPoint &point = *result->Get(band);
        EXPECT_EQ(point.OrdinalNo, band);
        EXPECT_DOUBLE_EQ(point.XValue, band + 0.5);
        EXPECT_NEAR(point.YValue, expected, 1e-12);
    }
}

TEST_F(SeriesMathTest, HistogramFillsGapsBetweenBandsAndGivesOneResultPerInput)
{
    const double hour = 1.0 / 24;
    // Range 0.5: bands of 0.01. The line stays in band 10, then in band 14.
    auto A = MakeSerie("A", {{0, 0.105}, {2 * hour, 0.105}, {3 * hour, 0.145}, {4 * hour, 0.145}});
    // A single point has no line and therefore no duration, so its result stays empty just like
    // that of the empty input.
    auto single = MakeSerie("S", {{0, 7}});
    auto empty = MakeSerie("E", {});
    ASSERT_TRUE(Run(ctHistogram, {A.get(), single.get(), empty.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 3u);
    EXPECT_DOUBLE_EQ(dynamic_cast<const THistogramDataSet &>(Result(0)).YStepSize, 0.01);
    // Bands 10 to 14, including the three the line merely passes through.
    ASSERT_EQ(Result(0).Count(), 5);
    // The rise covers 0.04 in an hour, a quarter of an hour per band. It starts in the middle of
    // band 10 and so adds 0.125 to the two flat hours there.
    EXPECT_NEAR(Result(0).Get(0)->YValue, 2 + 0.125, 1e-9);
    EXPECT_NEAR(Result(0).Get(1)->YValue, 0.25, 1e-9);
    // The last band gets the other half band of the rise and the flat hour at the end.
    EXPECT_NEAR(Result(0).Get(4)->YValue, 1 + 0.125, 1e-9);
    EXPECT_NEAR(Result(0).Get(0)->XValue, 0.105, 1e-12);
    EXPECT_EQ(Result(1).GetCaption(), "Histogram S");
    ExpectPoints(Result(1), {});
    EXPECT_EQ(Result(2).GetCaption(), "Histogram E");
    ExpectPoints(Result(2), {});
    std::unique_ptr<TSerieObject> shown = CreateSeriesObject(ctHistogram, nullptr);
    EXPECT_EQ(shown->ClassName(), "THistogramSerie");
}

TEST_F(SeriesMathTest, AHistogramsXAxisShowsTheUnitOfTheSeriesItIsMadeOf)
{
    auto A = MakeSerie("A", {{0, 2}, {1.0 / 24, 6}}, "mmol/L");
    ASSERT_TRUE(Run(ctHistogram, {A.get()}));
    // The series needs the real data set here, since the unit on the axis comes from it.
    std::unique_ptr<TSerieObject> shown = CreateSeriesObject(ctHistogram, Math.GetResulTQyvDataSets().at(0));
    ASSERT_NE(shown, nullptr);
    RecordingCanvas canvas;
    TAxis x(&canvas, Point(50, 250), Point(450, 250));
    x.SetAxisFormatOnly(sacValue);
    x.SetShowAxisLabel(true); // as a plot shows a value X axis's title
    shown->SetUseXAxis(&x);
    EXPECT_EQ(x.GetAxisUnitText(), QStringLiteral("mmol/L"));
    // Drops what was recorded so far, so that the search below finds just what Paint draws.
    canvas.ClearCalls();
    x.Paint();
    bool painted = false;
    for (const TCanvasCall &call : canvas.Calls())
        painted = painted || (call.Kind == cckTextOut && call.Text.contains(QStringLiteral("mmol/L")));
    EXPECT_TRUE(painted) << "the X axis shows the unit";
    // The axis is declared after the series and so destroyed before it; detaching it first keeps
    // the series from pointing at an axis that is gone.
    shown->SetUseXAxis(nullptr);
}
