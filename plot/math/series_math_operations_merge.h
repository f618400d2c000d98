#pragma once

#include "plot/math/series_math_function.h"

// All points of all inputs in one series, in the first input's unit and in X order.
class TSMMerge : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctMerge; }
    bool Calculate() override;
};
