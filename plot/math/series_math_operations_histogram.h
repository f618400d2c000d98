#pragma once

#include "plot/math/series_math_function.h"

class THistogramDataSet;

#include <cstdint>
#include <map>

// The hours each input spent in each value band, one result per input.
class TSMHistogram : public TSeriesMathFunction
{
public:
    using TSeriesMathFunction::TSeriesMathFunction;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctHistogram; }
    static TQyvDataSetPtr NewDataSetInstance();
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);
    bool Calculate() override;

    // The band width for values spanning Range: the largest 1, 2 or 5 times a power of ten not
    // above Range / 50 + 0.01, at least 0.001.
    static double BandWidth(double Range);

protected:
    using TBandHours = std::map<int64_t, double>;

    void WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets) override;

    // The band width of the stored values of Input.
    static double BandWidthOf(const TQyvDataSet &Input);
    // Spreads the time Duration (days) of a straight line from A to B over the bands it crosses.
    static void SpreadOverBands(TBandHours &Hours, double A, double B, double Duration, double Width);
    // Makes the current result a histogram of Input's values: its X formats, unit and band width.
    THistogramDataSet *PrepareResult(const TQyvDataSet &Input, double Width);
    // One point per band from the lowest to the highest reached, bands between at 0 hours.
    void AddBandPoints(const TBandHours &Hours, double Width);
};
