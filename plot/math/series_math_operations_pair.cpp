/*
 * Combines two inputs into one result, as a difference, a quotient or a Y-versus-Y series. Each
 * Calculate settles the units first and then starts CalculatePair, which leads to CalculatePoint
 * for the common X values; there a point is added only when both inputs have a value and
 * SkipsInterpolated does not reject it. The unit must be settled first because the points are made
 * from ConvertedValue.
 */
#include "plot/math/series_math_operations_pair.h"

#include "core/datasets/yy_data_set.h"
#include "core/points/infinite_points.h"
#include "core/points/yy_point.h"
#include "core/series/yy_serie.h"

bool TSMSubtract::Calculate()
{
    // Values of different quantities cannot be subtracted, so without a common unit there is no
    // result.
    if (!WorkInFirstUnit())
        return false;
    CalculatePair(QStringLiteral("Subtraction"));
    return true;
}

void TSMSubtract::CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X)
{
    if (PointInfos.size() != 2 || SkipsInterpolated(InterpolatedCount))
        return;
    AddResultPoint(std::make_unique<TXYPoint>(X, PointInfos[0]->ConvertedValue() - PointInfos[1]->ConvertedValue()));
}

bool TSMDivision::Calculate()
{
    // A quotient of different quantities is sound; its unit then says what was divided.
    const bool converted = ConvertToFirstUnit(false);
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    // Inputs in mg and ml that could not be converted give the unit "mg/ml". The size test keeps
    // inputs[1] from being read when there is only one input.
    ResultingUnit = converted || inputs.size() < 2
                        ? QString()
                        : inputs[0]->GetUnitInUseY() + QLatin1Char('/') + inputs[1]->GetUnitInUseY();
    CalculatePair(QStringLiteral("Division"));
    return true;
}

void TSMDivision::CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X)
{
    if (PointInfos.size() != 2 || SkipsInterpolated(InterpolatedCount))
        return;
    // A zero divisor gets its own kind of point, so the result still shows something at this X
    // instead of leaving it out.
    if (PointInfos[1]->YValue == 0)
        AddResultPoint(std::make_unique<TInfinitePoint>(X, 0));
    else
        AddResultPoint(
            std::make_unique<TXYPoint>(X, PointInfos[0]->ConvertedValue() / PointInfos[1]->ConvertedValue()));
}

TQyvDataSetPtr TSMRegression::NewDataSetInstance() { return TQyvDataSetPtr(new TYYDataSet()); }

std::unique_ptr<TSerieObject> TSMRegression::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    return std::make_unique<TYYSerie>(ADataSet);
}

bool TSMRegression::Calculate()
{
    TSeriesMathFunction::Calculate();
    ResultingUnit = DataSetsIn().front()->GetUnitInUseY();
    // The X axis carries the second input's values here, not times, so only the value format is
    // offered.
    GetResultDataSet()->SetSupportedAxisFormats_X({sacValue});
    // The engine's update of the result's information fits its straight line (recalculations
    // too, so the line follows the pairs).
    CalculatePair(QStringLiteral("Regression"));
    return true;
}

void TSMRegression::CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X)
{
    if (PointInfos.size() != 2 || SkipsInterpolated(InterpolatedCount))
        return;
    // The second input supplies X and the first supplies Y, matching the result's unit, which is
    // the first input's. The common time would be lost in such a point and is kept in DateTime.
    auto point = std::make_unique<TYYPoint>(PointInfos[1]->ConvertedValue(), PointInfos[0]->ConvertedValue());
    point->DateTime = X;
    AddResultPoint(std::move(point));
}
