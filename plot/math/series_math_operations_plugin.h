#pragma once

#include "plot/math/series_math_function.h"

class TPlugIn;
class TMathPluginOutput;

// Hands the inputs as one table to a function of a math plug-in and makes a result of every
// column the function returns.
class TSMPlugin : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctPlugIn; }
    // False when the plug-in is not loaded or its output has the wrong shape.
    bool Calculate() override;

private:
    TPlugIn *UsedPlugIn() const;
    void MakeResults(const TPlugIn &PlugIn, const TMathPluginOutput &Output);
};
