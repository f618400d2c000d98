#pragma once

#include "plot/math/series_math_function.h"

// Operations of each input with the engine's constant, one result per input.

class TSMAddConstant : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctAddConstant; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

class TSMMultiplyWithConstant : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMultiplyWithConstant; }
    bool Calculate() override;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;
};

// The shortest text of a constant in a caption, independent of the user's separators.
QString ConstantCaptionText(double Value);
