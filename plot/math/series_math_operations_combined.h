#pragma once

#include "plot/math/series_math_function.h"

// Operations over all inputs at once, point by point along the common X values, in the first
// input's unit.

// The sum of the values; ctPlus keeps to the interval every input covers.
class TSMSummation : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctPlus || CalcType == ctSum; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The mean of the values that count.
class TSMAverage : public TSMSummation
{
public:
    using TSMSummation::TSMSummation;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMean; }
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The mean with its standard deviation and standard error.
class TSMMeanAndStdDevAndSEM : public TSMAverage
{
public:
    // The engine's calculation type decides whether the standard error is asked for.
    explicit TSMMeanAndStdDevAndSEM(TSerieMath &ASerieMath);
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMeanStdDev || CalcType == ctMeanSEM; }
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);
    bool Calculate() override;

    bool SEM = false;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The product of the values; the result's unit is the first unit to the number of inputs.
class TSMMultiplication : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMultiply; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The median of the values that count; of an even number, the mean of the two middle ones.
class TSMMedian : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMedian; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};
