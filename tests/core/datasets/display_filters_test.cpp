/*
 * Checks how the candlestick display filter groups points into candles, and how a data set creates
 * and drops its filter handler. CandleDataSet builds the input and runs the update; CandlesOf
 * copies the handler's list into values that compare with ==. With sync point s and interval
 * length L, bucket n = round((X − s) / L) starts at s + n·L − L/2.
 */
#include "data_set_fixtures.h"

#include "core/datasets/data_set_display_filters.h"

#include <gtest/gtest.h>

namespace {

struct Candle
{
    double X, Open, High, Low, Close;
    bool operator==(const Candle &) const = default;
};

// The candlestick filter must be set on ds, because the result of the cast is used unchecked.
std::vector<Candle> CandlesOf(const TQyvDataSet &ds)
{
    const auto *handler = dynamic_cast<const TDatasetFilterHandler_CandleStick *>(ds.GetDataSetDisplayFilterHandler());
    std::vector<Candle> candles;
    for (const auto &c : handler->GetList())
        candles.push_back({c->XValue, c->OpenPrice, c->HighPrice, c->LowPrice, c->ClosePrice});
    return candles;
}

TQyvDataSetPtr CandleDataSet(std::initializer_list<std::pair<double, double>> points)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->SetTheSyncPoint(10);
    for (auto [x, y] : points)
        ds->AppendPoint(Point(x, y));
    ds->SetDatasetDisplayFilter(dsdfCandleStick);
    ds->UpdateDataInformation(nullptr, nullptr); // runs the filter first
    return ds;
}

TEST(CandleStickFilter, PointsGoIntoIntervalsAroundTheSyncPoint)
{
    // Buckets round((X − s) / 1): 0.4 → 0, 0.6 → 1.
    TQyvDataSetPtr ds = CandleDataSet({{10.4, 3}, {10.6, 5}});
    EXPECT_EQ(CandlesOf(*ds), (std::vector<Candle>{{9.5, 3, 3, 3, 3}, {10.5, 5, 5, 5, 5}}));
}

TEST(CandleStickFilter, EachCandleHasOpenHighLowAndItsOwnLastValueAsClose)
{
    // Offsets −0.4 to 0.2 round to bucket 0, which opens with the first Y 4 and closes with its
    // last, 5, not with the 6 that opens bucket 1.
    TQyvDataSetPtr ds = CandleDataSet({{9.6, 4}, {9.8, 7}, {10.0, 2}, {10.2, 5}, {11.0, 6}});
    EXPECT_EQ(CandlesOf(*ds), (std::vector<Candle>{{9.5, 4, 7, 2, 5}, {10.5, 6, 6, 6, 6}}));
}

TEST(CandleStickFilter, HalvesGoToTheEvenBucketAndTheIntervalIsAdjustable)
{
    // 0.5 rounds to 0 and 1.5 to 2, so bucket 1 gets no point and yields no candle.
    TQyvDataSetPtr ds = CandleDataSet({{10.5, 1}, {11.5, 2}});
    EXPECT_EQ(CandlesOf(*ds), (std::vector<Candle>{{9.5, 1, 1, 1, 1}, {11.5, 2, 2, 2, 2}}));
    auto *handler = dynamic_cast<TDatasetFilterHandler_CandleStick *>(ds->GetDataSetDisplayFilterHandler());
    // 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75 now round without a tie; the starts are 10 − 1 = 9 and 12
    // − 1 = 11.
    handler->IntervalLegth = 2; // buckets 0 and 1
    handler->Update();
    EXPECT_EQ(CandlesOf(*ds), (std::vector<Candle>{{9, 1, 1, 1, 1}, {11, 2, 2, 2, 2}}));
}

TEST(CandleStickFilter, AnEmptyDataSetHasNoCandles)
{
    TQyvDataSetPtr ds = CandleDataSet({});
    EXPECT_TRUE(CandlesOf(*ds).empty());
}

TEST(DisplayFilterSetting, CreatesTheHandlerOfTheKindAndDropsItForNone)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    EXPECT_EQ(ds->GetDatasetDisplayFilter(), dsdfNone);
    EXPECT_EQ(ds->GetDataSetDisplayFilterHandler(), nullptr);
    ds->SetDatasetDisplayFilter(dsdfBarChart);
    EXPECT_NE(dynamic_cast<TDatasetFilterHandler_BarChart *>(ds->GetDataSetDisplayFilterHandler()), nullptr);
    ds->SetDatasetDisplayFilter(dsdfCandleStick);
    auto *candles = dynamic_cast<TDatasetFilterHandler_CandleStick *>(ds->GetDataSetDisplayFilterHandler());
    ASSERT_NE(candles, nullptr);
    EXPECT_EQ(candles->IntervalLegth, 1);
    ds->SetDatasetDisplayFilter(dsdfCandleStick); // no change: the same handler
    EXPECT_EQ(ds->GetDataSetDisplayFilterHandler(), candles);
    ds->SetDatasetDisplayFilter(dsdfNone);
    EXPECT_EQ(ds->GetDataSetDisplayFilterHandler(), nullptr);
}

} // namespace
