/*
 * Reduces each input to one point per occupied interval. Calculate starts a separate walk for each
 * input, and the override of that walk appends to the result itself instead of going through
 * CalculatePoint. Points gather in a running cluster that is closed when the next point falls into
 * another.
 */
#include "plot/math/series_math_operations_cluster.h"

#include "platform/base/rounding.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_operations_constant.h"

bool TSMCluster::Calculate()
{
    TSeriesMathFunction::Calculate();
    // The constant is in days: 0.25 becomes 0.25 * 24 * 60 = 360 minutes.
    const QString minutes = ConstantCaptionText(GetSerieMath().Constant * 24 * 60);
    CalculateEachSeparately(QStringLiteral("Cluster( %s, ") + minutes + QStringLiteral(" minutes)"));
    return true;
}

void TSMCluster::WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets)
{
    const TQyvDataSet &input = *DataSets.front();
    const double interval = GetSerieMath().Constant;
    // Without a positive interval there is no grid to cluster on.
    if (input.Count() == 0 || !(interval > 0))
        return;
    const bool ordinal = GetSerieMath().GetOrdinal();
    const double reference = input.GetTheSyncPoint();
    const double base = GetSerieMath().GetDataSetCalculationBase().Contains(dsciSynchronized) ? 0 : reference;
    TQyvDataSet &result = *GetResultDataSet();
    result.SetTheSyncPoint(base);

    const TXYPoint *first = nullptr;
    int32_t count = 0;
    double sum = 0;
    int64_t cluster = 0;
    // Closes the running cluster; Following is the index of the cluster after it.
    const auto close = [&](int64_t Following) {
        const double x = static_cast<double>(cluster) * interval + base;
        std::unique_ptr<TXYPoint> point;
        if (count == 1) {
            point = first->Create(0, 0);
            point->Assign(*first);
            point->XValue = x;
            point->OrdinalNo = static_cast<int32_t>(Round(static_cast<double>(cluster) * interval));
        } else {
            point = std::make_unique<TXYPoint>(x, sum / count);
            point->OrdinalNo = static_cast<int32_t>(Following);
        }
        result.AppendPoint(std::move(point));
    };
    for (const auto &point : input.GetPoints()) {
        // The nearest grid position wins. With reference 10 and interval 0.5, X 11.2 gives 2.4, so
        // k is 2 and the result lies at 11, or at 1 when synchronised.
        const int64_t k = Round((point->UsedXValue(ordinal) - reference) / interval);
        // Only neighbouring points are compared, so the input must be in X order, or one interval
        // could give several results.
        if (count > 0 && k != cluster) {
            close(k);
            count = 0;
            sum = 0;
        }
        if (count == 0) {
            first = point.get();
            cluster = k;
        }
        ++count;
        sum += point->YValue;
    }
    // The loop closes a cluster only on meeting the next one, so the last is still open here.
    close(cluster);
}
