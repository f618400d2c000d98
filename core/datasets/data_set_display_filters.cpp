/*
 * Folds the data set's points, in list order, into candles, one per run of neighbouring points in
 * the same interval. Each update rebuilds the list, so candle pointers taken from GetList earlier
 * become invalid.
 */
#include "core/datasets/data_set_display_filters.h"

#include "core/datasets/qyv_data_set.h"
#include "platform/base/rounding.h"

std::unique_ptr<TXYPoint> TCandleStickPoint::Create(double X, double Y) const
{
    return std::make_unique<TCandleStickPoint>(X, Y);
}

void TDatasetFilterHandler_CandleStick::DoUpdate()
{
    FList.clear();
    const double s = theDataSet->GetTheSyncPoint();
    TCandleStickPoint *candle = nullptr;
    int64_t previousBucket = 0;
    for (const auto &p : theDataSet->GetPoints()) {
        const double y = p->YValue;
        const int64_t bucket = Round((p->XValue - s) / IntervalLegth);
        // Only the previous bucket is compared, so points must come in X order for one candle per
        // bucket.
        if (candle == nullptr || bucket != previousBucket) {
            // With sync point 10 and interval 1, X 12.3 falls in bucket 2 and its candle stands at
            // 11.5.
            auto made = std::make_unique<TCandleStickPoint>(s + IntervalLegth * (static_cast<double>(bucket) - 0.5), 0);
            made->OpenPrice = made->HighPrice = made->LowPrice = y;
            candle = made.get();
            FList.push_back(std::move(made));
        } else if (y > candle->HighPrice)
            candle->HighPrice = y;
        else if (y < candle->LowPrice)
            candle->LowPrice = y;
        // Every candle closes with its own last value.
        candle->ClosePrice = y;
        previousBucket = bucket;
    }
}
