/*
 * Combines the values that all inputs have at a common X into one result point: sum, mean, mean
 * with spread, product or median. Each Calculate first settles the unit conversions and then
 * starts a single walk, which calls CalculatePoint at every X. Sum and product need a value from
 * each active input and skip an X that lacks one when interpolation is off, while the others work
 * with the values that remain.
 */
#include "plot/math/series_math_operations_combined.h"

#include "core/points/std_dev_point.h"
#include "core/series/std_sem_serie.h"
#include "plot/math/serie_math.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Values must not be empty, as the count is the divisor; the callers check this first.
double Mean(const std::vector<double> &Values)
{
    return std::accumulate(Values.begin(), Values.end(), 0.0) / static_cast<double>(Values.size());
}

} // namespace

bool TSMSummation::Calculate()
{
    // Has to precede the walk, because the cursors convert their values with the slopes and
    // offsets set here.
    if (!WorkInFirstUnit())
        return false;
    CalculateCombined(QStringLiteral("Sum"));
    return true;
}

void TSMSummation::CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X)
{
    if (SkipsInterpolated(InterpolatedCount))
        return;
    double sum = 0;
    for (const TQyvDataSetPointInfo *cursor : PointInfos)
        sum += cursor->ConvertedValue();
    AddResultPoint(std::make_unique<TXYPoint>(X, sum));
}

std::unique_ptr<TSerieObject> TSMAverage::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    return std::make_unique<TMeanSerie>(ADataSet);
}

bool TSMAverage::Calculate()
{
    if (!WorkInFirstUnit())
        return false;
    CalculateCombined(QStringLiteral("Mean"));
    return true;
}

void TSMAverage::CalculatePoint(const TPointInfoList &PointInfos, int32_t, double X)
{
    const std::vector<double> &values = UsedValues(PointInfos);
    if (!values.empty())
        AddResultPoint(std::make_unique<TXYPoint>(X, Mean(values)));
}

TSMMeanAndStdDevAndSEM::TSMMeanAndStdDevAndSEM(TSerieMath &ASerieMath)
    : TSMAverage(ASerieMath), SEM(ASerieMath.GetCalcType() == ctMeanSEM)
{
}

std::unique_ptr<TSerieObject> TSMMeanAndStdDevAndSEM::NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet)
{
    auto series = std::make_unique<TStdSEMSerie>(ADataSet);
    series->SetShowSD(CalcType == ctMeanStdDev);
    series->SetShowSEM(CalcType == ctMeanSEM);
    return series;
}

bool TSMMeanAndStdDevAndSEM::Calculate()
{
    if (!WorkInFirstUnit())
        return false;
    CalculateCombined(SEM ? QStringLiteral("Mean, SEM") : QStringLiteral("Mean, StdDev"));
    return true;
}

void TSMMeanAndStdDevAndSEM::CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X)
{
    const std::vector<double> &values = UsedValues(PointInfos);
    if (values.empty())
        return;
    const double mean = Mean(values);
    auto point = std::make_unique<TStdDevPoint>(X, mean);
    // A single value would make the divisor n - 1 zero, so the point then keeps its initial
    // deviations. For 2, 4 and 6 the mean is 4, the squares add up to 8, the deviation is sqrt(8 /
    // 2) = 2 and the error 2 / sqrt(3), about 1.15.
    if (values.size() > 1) {
        double squares = 0;
        for (double value : values)
            squares += (mean - value) * (mean - value);
        point->StandardDev = std::sqrt(squares / static_cast<double>(values.size() - 1));
        point->StandardErrorOfTheMean = point->StandardDev / std::sqrt(static_cast<double>(values.size()));
    }
    // In this mode UsedValues has already dropped the interpolated values, so n counts real points
    // only. Otherwise n includes them and their number is stored beside it.
    if (GetSerieMath().DoNotInterpolate) {
        point->n = static_cast<int32_t>(values.size());
        point->OfWhichInterploated = 0;
    } else {
        point->n = static_cast<int32_t>(PointInfos.size());
        point->OfWhichInterploated = InterpolatedCount;
    }
    AddResultPoint(std::move(point));
}

bool TSMMultiplication::Calculate()
{
    // A product of different quantities is sound; only its unit is unknown then.
    const bool converted = ConvertToFirstUnit(false);
    // Three inputs in m give m^3. After a failed conversion all conversions are identities, so the
    // values are multiplied as read.
    ResultingUnit =
        converted ? DataSetsIn().front()->GetUnitInUseY() + QLatin1Char('^') + QString::number(DataSetsIn().size())
                  : QString();
    CalculateCombined(QStringLiteral("Multiplied"));
    return true;
}

void TSMMultiplication::CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X)
{
    if (SkipsInterpolated(InterpolatedCount))
        return;
    double product = 1;
    for (const TQyvDataSetPointInfo *cursor : PointInfos)
        product *= cursor->ConvertedValue();
    AddResultPoint(std::make_unique<TXYPoint>(X, product));
}

bool TSMMedian::Calculate()
{
    if (!WorkInFirstUnit())
        return false;
    CalculateCombined(QStringLiteral("Median"));
    return true;
}

void TSMMedian::CalculatePoint(const TPointInfoList &PointInfos, int32_t, double X)
{
    std::vector<double> &values = UsedValues(PointInfos);
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    // For 1, 3, 7, 9 middle is 2 and the median (3 + 7) / 2 = 5; for 1, 3, 7 middle is 1 and the
    // median 3.
    const size_t middle = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    AddResultPoint(std::make_unique<TXYPoint>(X, median));
}
