#pragma once

#include "plot/math/series_math_function.h"

// Operations over exactly two inputs, point by point where both have data; with another number
// of inputs they give no result.

// The first value minus the second, in the first input's unit.
class TSMSubtract : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMinus; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The first value divided by the second; an infinite point where the second is 0.
class TSMDivision : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctDivide; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The first input against the second: one Y-versus-Y point per common time.
class TSMRegression : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctYvsY; }
    static TQyvDataSetPtr NewDataSetInstance();
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};
