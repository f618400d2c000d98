/*
 * Builds one plain histogram of the first input, then a pair of histograms for each further input,
 * split by which side of the splitter the first input is on. Calculate drives it: the base class
 * walk hands CalculatePoint the values at common X, SpreadStretch books the time between two such
 * points into the minor or major hours, and FinishDependentResult turns each map into a result.
 * The maps, the band width and the previous point are members shared by these steps, so they must
 * be reset before each further input.
 */
#include "plot/math/series_math_operations_dependent_histogram.h"

#include "core/series/histogram_serie.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_operations_constant.h"

namespace {

// A cursor's value at the common X as its data set stores it: histograms band the stored values,
// as the splitter is taken from them.
double StoredValue(const TQyvDataSetPointInfo &Cursor)
{
    // Undoes index and offset: with Index100 200, an indexed YValue of 50 and an offset of 5, the
    // stored value is 50 * 200 / 100 - 5 = 95.
    const double shown = Cursor.Indexed ? Cursor.YValue * Cursor.Index100 / 100 : Cursor.YValue;
    return shown - Cursor.OffSetY;
}

} // namespace

bool TSMDependentHistogram::Calculate()
{
    TSeriesMathFunction::Calculate();
    const std::vector<TQyvDataSet *> inputs = DataSetsIn();
    if (inputs.empty())
        return true;
    TQyvDataSet &independent = *inputs.front();
    WalkCommonXValues({&independent});
    FinishResult(QStringLiteral("Histogram ") + independent.GetCaption(), {&independent});

    const QString splitter = ConstantCaptionText(GetSerieMath().HistogramDependencySplitter);
    for (size_t i = 1; i < inputs.size(); ++i) {
        TQyvDataSet &dependent = *inputs[i];
        FWidth = BandWidthOf(dependent);
        FMinorHours.clear();
        FMajorHours.clear();
        FHasPrevious = false;
        // The qualified call goes past TSMHistogram's override, which reads only the first data
        // set, to the walk that visits both inputs.
        TSeriesMathFunction::WalkCommonXValues({&independent, &dependent});
        const QString caption =
            QStringLiteral("Histogram ") + dependent.GetCaption() + QStringLiteral(" (") + independent.GetCaption();
        // A recalculation has just these two ancestors, so its results are 0 for the first input,
        // 1 minor and 2 major, also for a pair that stands third and fourth here.
        FinishDependentResult(caption + QStringLiteral(" < ") + splitter + QLatin1Char(')'), dependent, FMinorHours,
                              MinorResultNumber);
        FinishDependentResult(caption + QStringLiteral(" >= ") + splitter + QLatin1Char(')'), dependent, FMajorHours,
                              MajorResultNumber);
    }
    return true;
}

void TSMDependentHistogram::FinishDependentResult(const QString &Caption, TQyvDataSet &Dependent,
                                                  const TBandHours &Hours, int32_t ResultNumber)
{
    StartResultDataSet();
    if (THistogramDataSet *result = PrepareResult(Dependent, FWidth))
        result->SetAfterCalcUseDataSetNumber(ResultNumber);
    AddBandPoints(Hours, FWidth);
    FinishResult(Caption, {DataSetsIn().front(), &Dependent});
}

void TSMDependentHistogram::CalculatePoint(const TPointInfoList &PointInfos, int32_t, double X)
{
    // Where only one of the two has data, the other's side of the splitter is not known.
    if (PointInfos.size() != 2) {
        // Breaks the chain, so that no stretch is drawn across the gap.
        FHasPrevious = false;
        return;
    }
    const double independent = StoredValue(*PointInfos[0]);
    const double dependent = StoredValue(*PointInfos[1]);
    if (FHasPrevious)
        SpreadStretch(X, independent, dependent);
    FHasPrevious = true;
    FPreviousX = X;
    FPreviousIndependent = independent;
    FPreviousDependent = dependent;
}

void TSMDependentHistogram::SpreadStretch(double X, double Independent, double Dependent)
{
    const double splitter = GetSerieMath().HistogramDependencySplitter;
    const double duration = X - FPreviousX;
    // Spreading zero hours would still create a band entry, and that could widen the range
    // AddBandPoints fills.
    if (duration == 0)
        return;
    const bool startsLow = FPreviousIndependent < splitter;
    const bool endsLow = Independent < splitter;
    TBandHours &startSide = startsLow ? FMinorHours : FMajorHours;
    if (startsLow == endsLow) {
        SpreadOverBands(startSide, FPreviousDependent, Dependent, duration, FWidth);
        return;
    }
    // Both lines are straight over the stretch: the first input crosses the splitter once.
    const double part = (splitter - FPreviousIndependent) / (Independent - FPreviousIndependent);
    // With splitter 10, a first input going from 8 to 12 gives part 0.5; a dependent value going
    // from 20 to 30 is then cut at 25, half the time to each side.
    const double crossing = FPreviousDependent + (Dependent - FPreviousDependent) * part;
    // Part is 0 when the stretch starts exactly on the splitter and falls, 1 when it rises to end
    // exactly on it; the empty side then gets no entry.
    if (part > 0)
        SpreadOverBands(startSide, FPreviousDependent, crossing, duration * part, FWidth);
    if (part < 1)
        SpreadOverBands(endsLow ? FMinorHours : FMajorHours, crossing, Dependent, duration * (1 - part), FWidth);
}
