/*
 * Attaches series with known points to axes, rescales the axes and compares the limits, colours
 * and hit results they derive from the series with worked numbers. Attaching and detaching both go
 * through the series' axis setters, and the axis keeps the matching list. The fixture's axes
 * outlive the series made in a test, so those tests detach their series before ending; the last
 * test lets the axes go first instead.
 */
#include "axis_time_steps.h"
#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/multivalue_point.h"
#include "core/points/xy_point.h"
#include "core/series/multibar_series.h"
#include "core/series/serie.h"
#include "platform/base/tdatetime.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A series with points (x, y) attached to the given axes.
std::unique_ptr<TSerie> SeriesOn(TAxis *x, TAxis *y, std::initializer_list<std::pair<double, double>> points)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    for (const auto &[px, py] : points)
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(px, py));
    // Runs after the points are added and before attaching, so that the axis scales from extremes
    // that include them.
    serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    serie->SetUseXAxis(x);
    serie->SetUseYAxis(y);
    return serie;
}

class AxisSeriesTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAxisDefaults(); }
    TAxis X{nullptr, Point(50, 250), Point(450, 250)};
    TAxis Y{nullptr, Point(50, 250), Point(50, 50)};
};

} // namespace

TEST_F(AxisSeriesTest, LinearValueAxisScalesWithPercentHeadroom)
{
    Y.SetAxisFormat(sacValue);
    auto positive = SeriesOn(&X, &Y, {{1, 2}, {2, 8}});
    // The default 110 percent applies to the largest value, 8 * 1.1 = 8.8, and the start is 0
    // rather than the smallest value 2.
    Y.ChangeScaleAccordingToTheAutomaticScaleSettings();
    EXPECT_DOUBLE_EQ(Y.GetStartValue(), 0);
    EXPECT_NEAR(Y.GetInterval(), 8.8, 1e-12);

    // Only the vertical axis is released, so its next scaling sees just the negative points: -4 *
    // 1.1 = -4.4, and the interval 4.4 puts the upper limit at 0.
    positive->SetUseYAxis(nullptr);
    auto negative = SeriesOn(&X, &Y, {{1, -4}, {2, -1}});
    Y.ChangeScaleAccordingToTheAutomaticScaleSettings();
    EXPECT_NEAR(Y.GetStartValue(), -4.4, 1e-12);
    EXPECT_NEAR(Y.GetInterval(), 4.4, 1e-12);
    positive->SetUseXAxis(nullptr);
    negative->SetUseXAxis(nullptr);
    negative->SetUseYAxis(nullptr);
}

TEST_F(AxisSeriesTest, LogarithmicAxisDoublesTheMaximumAndHalvesTheMinimum)
{
    auto serie = SeriesOn(&X, &Y, {{1, 0.5}, {2, 20}});
    // Switching to logarithmic rescales by itself, so no scaling call follows.
    Y.SetLogarithmic(true);
    EXPECT_DOUBLE_EQ(Y.GetAxisMax(), 40);
    EXPECT_DOUBLE_EQ(Y.GetAxisMin(), 0.25);
    serie->SetUseXAxis(nullptr);
    serie->SetUseYAxis(nullptr);
}

TEST_F(AxisSeriesTest, TimeAxisFollowsTheNewestValue)
{
    const double t0 = EncodeDate(2022, 1, 10) + 8 * kHour;
    auto serie = SeriesOn(&X, &Y, {{t0, 1}, {t0 + kHour, 2}});
    X.ChangeScaleAccordingToTheAutomaticScaleSettings();
    // One hour of data times 1.1 is 66 minutes. The start lies 5 % of that, 3.3 minutes, before
    // the oldest value, leaving 2.7 minutes after the newest.
    EXPECT_NEAR(X.GetInterval(), 1.1 * kHour, 1e-9); // times are whole milliseconds
    EXPECT_NEAR(X.GetStartValue(), t0 - 3.3 * kMinute, 1e-9);

    serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(t0 + 3 * kHour, 3));
    serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    // The interval now stays at one hour and the start moves: 3 minutes remain free after the
    // newest point, so the axis begins at t0 + 2 h 3 min, past the older points.
    X.SetAutomaticScale({TAxisAutomaticScaleTypes::TimeAutomaticMinLast});
    X.SetInterval(kHour);
    X.ChangeScaleAccordingToTheAutomaticScaleSettings();
    EXPECT_NEAR(X.GetAxisMax(), t0 + 3 * kHour + 3 * kMinute, 1e-9);

    // Date-time data can also be shown as elapsed time.
    EXPECT_TRUE(X.GetPossibleAxisFormats().Contains(sacElapsedTime));
    serie->SetUseXAxis(nullptr);
    serie->SetUseYAxis(nullptr);
}

TEST_F(AxisSeriesTest, FullWidthBarsOnATimeAxisBeginWhereTheirFirstBarIsPainted)
{
    // Bars dated by the end of their period (the adverse-event summary's): the axis begins at the
    // first period's start, a day before a lone bar, the gap to the second bar before the first.
    const double end = EncodeDate(2026, 12, 18) + 6 * kHour;
    struct BarCase
    {
        const char *Name;
        std::vector<double> Xs;
        bool FullWidth;
        double Min;
    };
    const BarCase cases[] = {
        {"a lone daily bar", {end}, true, end - 1},
        {"hourly bars", {end, end + kHour, end + 2 * kHour}, true, end - kHour},
        {"narrow bars", {end}, false, end},
    };
    for (const BarCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TMultibarSeries bars(nullptr);
        for (const double x : c.Xs) {
            auto bar = std::make_unique<TMultivaluePoint>(x, 100);
            bar->Value = {100, 0, 0};
            bars.GetDataSet()->AddPoint(std::move(bar));
        }
        bars.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        bars.SetFullBarWidth(c.FullWidth);
        bars.SetUsedPlotFormat(sac1900DateTime);
        bars.SetUseXAxis(&X);
        EXPECT_NEAR(X.GetMinValueOfAttachedSerie(), c.Min, 1e-9);
        EXPECT_NEAR(X.GetMaxValueOfAttachedSerie(), c.Xs.back(), 1e-9);
        // X serves each case in turn, so these bars must leave it before the next case reads the
        // extremes.
        bars.SetUseXAxis(nullptr);
    }
}

TEST_F(AxisSeriesTest, AttachedSeriesColourTheVerticalAxisAndAreHitByTheirSquares)
{
    auto a = SeriesOn(&X, &Y, {{1, 1}});
    auto b = SeriesOn(&X, &Y, {{1, 1}});
    a->SetColor(clBlue);
    EXPECT_EQ(Y.GetColor(), clBlue);
    EXPECT_NE(X.GetColor(), clBlue);
    ASSERT_EQ(Y.AttachedSeriesCount(), 2);
    THitPosition where = hpNoHit;
    const TRect second = Y.SeriesColorSquare(1);
    // The top left corner itself belongs to the square of the series at index 1.
    EXPECT_EQ(Y.HitTest(Point(second.Left, second.Top), where), b.get());
    // Naming b alone is enough to move it to index 0, where a was.
    Y.SortAttachedSeries({b.get()});
    EXPECT_EQ(Y.GetAttachedSeries(0), b.get());
    a->SetUseXAxis(nullptr);
    a->SetUseYAxis(nullptr);
    b->SetUseXAxis(nullptr);
    b->SetUseYAxis(nullptr);
    EXPECT_EQ(Y.AttachedSeriesCount(), 0);
}

TEST(AxisLifetime, AnAxisGoingBeforeItsSeriesLeavesThemWithoutAxis)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    {
        // The inner scope destroys both axes while the series still points to them.
        TAxis x{nullptr, Point(0, 100), Point(100, 100)};
        TAxis y{nullptr, Point(0, 100), Point(0, 0)};
        serie->SetUseXAxis(&x);
        serie->SetUseYAxis(&y);
    }
    EXPECT_EQ(serie->GetUseXAxis(), nullptr);
    EXPECT_EQ(serie->GetUseYAxis(), nullptr);
    serie.reset(); // must not reach the freed axes
}
