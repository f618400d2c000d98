#pragma once

#include "plot/math/series_math_operations_histogram.h"

// The histogram of the first input, then for each further input two histograms of its values:
// one over the time the first input lies below the engine's HistogramDependencySplitter
// ("minor"), one over the time it lies at or above it ("major"). Only where both have data.
class TSMDependentHistogram : public TSMHistogram
{
public:
    using TSMHistogram::TSMHistogram;
    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctDependentHistogram; }
    bool Calculate() override;

    // Where each result stands among the results of its own ancestors, so that a recalculation
    // from them picks it again.
    static constexpr int32_t MinorResultNumber = 1;
    static constexpr int32_t MajorResultNumber = 2;

protected:
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;

private:
    // Splits the straight stretch from the previous common X to X of both inputs at the splitter
    // and spreads each part of the dependent input's line over the bands of its side.
    void SpreadStretch(double X, double Independent, double Dependent);
    void FinishDependentResult(const QString &Caption, TQyvDataSet &Dependent, const TBandHours &Hours,
                               int32_t ResultNumber);

    double FWidth = 0;
    TBandHours FMinorHours;
    TBandHours FMajorHours;
    bool FHasPrevious = false;
    double FPreviousX = 0;
    double FPreviousIndependent = 0;
    double FPreviousDependent = 0;
};
