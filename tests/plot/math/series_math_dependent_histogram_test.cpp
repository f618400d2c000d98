/*
 * Checks the histogram that depends on a first input: the time each further input spends in its
 * bands is split by whether the first input is below the splitter or at least at it. Result 0 is
 * the first input's own histogram, followed by a minor and a major result for each further input.
 * The two helpers turn a result into a map from band number to hours, so that a test names just
 * the bands it expects. The splitter is a field of the math and has to be set before the run that
 * uses it.
 */
#include "series_math_test_support.h"

#include "core/series/histogram_serie.h"
#include "plot/math/series_math_operations_dependent_histogram.h"

#include <map>

namespace {

// X values are days while the bands hold hours, so a step of this size on X must come out as 1 in
// a result.
constexpr double DependentHour = 1.0 / 24;

using TBandHoursSeen = std::map<int32_t, double>;

// The hours of each band point of a histogram result, by band.
TBandHoursSeen BandHoursOf(const TQyvDataSet &Result)
{
    TBandHoursSeen hours;
    // The cast is to a reference, so a result of another type throws std::bad_cast and ends the
    // test instead of reading a wrong width.
    const double width = dynamic_cast<const THistogramDataSet &>(Result).YStepSize;
    for (const auto &point : Result.GetPoints()) {
        // Each point stands in the middle of its band: band 10 of width 10 runs from 100 to 110
        // and has its X at 105.
        EXPECT_DOUBLE_EQ(point->XValue, point->OrdinalNo * width + width / 2);
        hours[point->OrdinalNo] = point->YValue;
    }
    return hours;
}

// The sizes are compared first, so a band too many fails as well as one too few. A failed ASSERT
// leaves just this helper; the calling test goes on.
void ExpectBandHours(const TQyvDataSet &Result, const TBandHoursSeen &Expected)
{
    const TBandHoursSeen actual = BandHoursOf(Result);
    ASSERT_EQ(actual.size(), Expected.size()) << Result.GetCaption().toStdString();
    for (const auto &[band, hours] : Expected) {
        // Must come before at(), which would throw for a band the result does not have.
        ASSERT_TRUE(actual.count(band)) << "band " << band;
        EXPECT_NEAR(actual.at(band), hours, 1e-12) << "band " << band;
    }
}

} // namespace

TEST_F(SeriesMathTest, DependentHistogramsSplitTheSecondInputsTimeAtTheFirstInputsSplitter)
{
    // The dependent input rises from 100 to 140 over the two hours both have data; its later
    // point (600) widens its range to 500, so its bands are 10 wide. The first input's line
    // crosses the splitter where the dependent one stands at 120 (or 130 in the last case).
    struct TDependentCase
    {
        const char *Name;
        std::vector<TestPoint> Independent;
        double Splitter;
        // Hours while the first input is below the splitter. In the falling case that is the
        // second hour, when the dependent input goes from 120 to 140: bands 12 and 13.
        TBandHoursSeen Minor;
        // Hours while it is at or above the splitter; an empty map means that the result is there
        // but has no points.
        TBandHoursSeen Major;
    };
    const double h = DependentHour;
    // The dependent input rises 20 per hour, so each band of 10 takes half an hour. Touching the
    // splitter for one instant, as in the fourth case, adds no time to the major part. In the last
    // case the first input reaches 25 after 1.5 hours, and the hour before it starts is not
    // counted.
    const TDependentCase cases[] = {
        {"rising through the splitter", {{0, 0}, {2 * h, 50}}, 25, {{10, 0.5}, {11, 0.5}}, {{12, 0.5}, {13, 0.5}}},
        {"falling through the splitter", {{0, 50}, {2 * h, 0}}, 25, {{12, 0.5}, {13, 0.5}}, {{10, 0.5}, {11, 0.5}}},
        {"below it all the time", {{0, 0}, {2 * h, 50}}, 60, {{10, 0.5}, {11, 0.5}, {12, 0.5}, {13, 0.5}}, {}},
        {"leaving it at once", {{0, 25}, {2 * h, 0}}, 25, {{10, 0.5}, {11, 0.5}, {12, 0.5}, {13, 0.5}}, {}},
        {"starting an hour later", {{h, 0}, {2 * h, 50}}, 25, {{12, 0.5}}, {{13, 0.5}}},
    };
    for (const TDependentCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto A = MakeSerie("A", c.Independent, "mmHg");
        auto B = MakeSerie("B", {{0, 100}, {2 * h, 140}, {3 * h, 600}}, "/min");
        Math.HistogramDependencySplitter = c.Splitter;
        // The order counts: the first series is the one compared with the splitter, the second is
        // the one whose time is split.
        ASSERT_TRUE(Run(ctDependentHistogram, {A.get(), B.get()}));
        ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 3u);
        // Starts at 1, since result 0 is the first input's own histogram and has that input alone
        // as its ancestor.
        for (size_t i = 1; i < 3; ++i) {
            const auto *result = dynamic_cast<const THistogramDataSet *>(&Result(i));
            ASSERT_NE(result, nullptr);
            EXPECT_DOUBLE_EQ(result->YStepSize, 10);
            EXPECT_EQ(result->GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacValue}));
            EXPECT_EQ(result->GetAncestorDataSets(), (std::vector<TQyvDataSet *>{A->GetDataSet(), B->GetDataSet()}));
        }
        ExpectBandHours(Result(1), c.Minor);
        ExpectBandHours(Result(2), c.Major);
    }
}

TEST_F(SeriesMathTest, DependentHistogramsGiveTheFirstInputsHistogramThenTwoPerFurtherInput)
{
    const double h = DependentHour;
    // The first input spends 2 hours rising from 0 to 50 (bands 1 wide), 2 hours at 50.
    auto A = MakeSerie("A", {{0, 0}, {h, 25}, {2 * h, 50}, {4 * h, 50}});
    // B's range of 500 makes its bands 10 wide. It is in band 10 during the first hour and then
    // lies flat at 110, the lower edge of band 11.
    auto B = MakeSerie("B", {{0, 100}, {h, 110}, {4 * h, 110}, {5 * h, 600}});
    // A flat line has no range but still gets bands, and all its time falls into band 0.
    auto C = MakeSerie("C", {{0, 0}, {4 * h, 0}});
    Math.HistogramDependencySplitter = 25;
    ASSERT_TRUE(Run(ctDependentHistogram, {A.get(), B.get(), C.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 5u);

    const auto &independent = dynamic_cast<const THistogramDataSet &>(Result(0));
    EXPECT_EQ(independent.GetCaption(), "Histogram A");
    EXPECT_EQ(independent.GetAncestorDataSets(), std::vector<TQyvDataSet *>{A->GetDataSet()});
    EXPECT_EQ(independent.GetAfterCalcUseDataSetNumber(), 0);
    EXPECT_DOUBLE_EQ(independent.YStepSize, 1);
    TBandHoursSeen rising;
    for (int32_t band = 0; band < 50; ++band)
        rising[band] = 2.0 / 50;
    // The flat part at 50 belongs to the band that starts there, so the top band is present here.
    rising[50] = 2;
    ExpectBandHours(independent, rising);

    // A is below 25 for the first hour, when B rises from 100 to 110; B's last hour is A's no more.
    const char *captions[] = {"Histogram B (A < 25)", "Histogram B (A >= 25)", "Histogram C (A < 25)",
                              "Histogram C (A >= 25)"};
    // A reaches 25 after one hour and has data up to the fourth, which leaves 1 hour for each
    // minor and 3 hours for each major result.
    const TBandHoursSeen hours[] = {{{10, 1}}, {{11, 3}}, {{0, 1}}, {{0, 3}}};
    for (size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Result(i).GetCaption(), captions[i - 1]);
        // The number is the position in a run over the result's own two ancestors. C's pair, at 3
        // and 4 here, therefore has the same numbers as B's pair at 1 and 2.
        EXPECT_EQ(Result(i).GetAfterCalcUseDataSetNumber(),
                  i % 2 == 1 ? TSMDependentHistogram::MinorResultNumber : TSMDependentHistogram::MajorResultNumber);
        ExpectBandHours(Result(i), hours[i - 1]);
    }
    EXPECT_EQ(Result(3).GetAncestorDataSets(), (std::vector<TQyvDataSet *>{A->GetDataSet(), C->GetDataSet()}));
    std::unique_ptr<TSerieObject> shown = CreateSeriesObject(ctDependentHistogram, nullptr);
    EXPECT_EQ(shown->ClassName(), "THistogramSerie");
}

TEST_F(SeriesMathTest, ADependentHistogramRecomputedFromItsAncestorsIsFoundAtItsNumber)
{
    const double h = DependentHour;
    auto A = MakeSerie("A", {{0, 0}, {2 * h, 50}});
    auto B = MakeSerie("B", {{0, 100}, {2 * h, 140}, {3 * h, 600}});
    Math.HistogramDependencySplitter = 25;
    ASSERT_TRUE(Run(ctDependentHistogram, {A.get(), B.get()}));
    // Taken out before the next calculation, which replaces the results.
    const std::vector<TQyvDataSet *> ancestors = Result(2).GetAncestorDataSets();
    const int32_t number = Result(2).GetAfterCalcUseDataSetNumber();
    // The splitter moved: the major part now starts where B stands at 110.
    Math.SetCalcType(ctDependentHistogram);
    // A climbs 25 per hour and so passes 12.5 after half an hour; band 10 then lies wholly in the
    // minor part.
    Math.HistogramDependencySplitter = 12.5;
    // The ancestors have to go in as they were listed, with the independent input first.
    for (TQyvDataSet *ancestor : ancestors)
        Math.AddDataSetIn(ancestor);
    ASSERT_TRUE(Math.DoCalc());
    ExpectBandHours(Result(static_cast<size_t>(number)), {{11, 0.5}, {12, 0.5}, {13, 0.5}});
    EXPECT_EQ(Result(static_cast<size_t>(number)).GetCaption(), "Histogram B (A >= 12.5)");
}
