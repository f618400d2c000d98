#pragma once

#include "plot/math/series_math_function.h"

// The mean of each input per fixed interval (the engine's constant, in days), on a grid through
// the input's synchronisation point.
class TSMCluster : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctCluster; }
    bool Calculate() override;

protected:
    void WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets) override;
};
