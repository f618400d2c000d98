/*
 * Turns a line of values over time into hours per value band. WalkCommonXValues takes the band
 * width from the input's value range, spreads each stretch between neighbouring points with
 * SpreadOverBands into a map keyed by band number, and AddBandPoints writes the map out as points.
 * The same width must be used for spreading and for writing, since a band number means nothing
 * without it.
 */
#include "plot/math/series_math_operations_histogram.h"

#include "core/series/histogram_serie.h"
#include "plot/math/serie_math.h"

#include <algorithm>
#include <cmath>

TQyvDataSetPtr TSMHistogram::NewDataSetInstance() { return TQyvDataSetPtr(new THistogramDataSet()); }

std::unique_ptr<TSerieObject> TSMHistogram::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    return std::make_unique<THistogramSerie>(ADataSet);
}

bool TSMHistogram::Calculate()
{
    TSeriesMathFunction::Calculate();
    CalculateEachSeparately(QStringLiteral("Histogram %s"));
    return true;
}

double TSMHistogram::BandWidth(double Range)
{
    // The 0.01 keeps the logarithm defined for a range of 0. A range of 100 gives limit 2.01 and
    // power 1; 5 is too large, 2 fits, so the width is 2. Trying 5 before 2 finds the largest
    // step.
    const double limit = Range / 50 + 0.01;
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    double width = power;
    for (double factor : {5.0, 2.0})
        if (factor * power <= limit) {
            width = factor * power;
            break;
        }
    return std::max(width, 0.001);
}

// Each band gets time in proportion to the part of the line inside it. From 1 to 7 in half a day
// with width 2: 12 hours over a span of 6, so band 0 gets 2, bands 1 and 2 get 4 each, band 3 gets
// 2.
void TSMHistogram::SpreadOverBands(TBandHours &Hours, double A, double B, double Duration, double Width)
{
    const double hours = Duration * 24;
    const double lower = std::min(A, B);
    const double upper = std::max(A, B);
    // Floor, not truncation, keeps bands equally wide below zero: -0.5 with width 2 belongs to
    // band -1, not 0.
    const auto lowerBand = static_cast<int64_t>(std::floor(lower / Width));
    const auto upperBand = static_cast<int64_t>(std::floor(upper / Width));
    if (lowerBand == upperBand) {
        Hours[lowerBand] += hours;
        return;
    }
    const double span = upper - lower;
    const double lowerShare = hours * (static_cast<double>(lowerBand + 1) * Width - lower) / span;
    const double upperShare = hours * (upper - static_cast<double>(upperBand) * Width) / span;
    Hours[lowerBand] += lowerShare;
    // A line ending exactly on a band's lower edge spends no time in it, and an entry of 0 would
    // lengthen the histogram by an empty band.
    if (upperShare > 0)
        Hours[upperBand] += upperShare;
    const int64_t between = upperBand - lowerBand - 1;
    if (between > 0) {
        const double share = (hours - lowerShare - std::max(upperShare, 0.0)) / static_cast<double>(between);
        for (int64_t band = lowerBand + 1; band < upperBand; ++band)
            Hours[band] += share;
    }
}

double TSMHistogram::BandWidthOf(const TQyvDataSet &Input)
{
    const TPointList &points = Input.GetPoints();
    if (points.empty())
        return BandWidth(0);
    // Taken from the points: the data set's running statistics may lag behind its points.
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](const auto &a, const auto &b) { return a->YValue < b->YValue; });
    return BandWidth((*highest)->YValue - (*lowest)->YValue);
}

THistogramDataSet *TSMHistogram::PrepareResult(const TQyvDataSet &Input, double Width)
{
    auto *result = dynamic_cast<THistogramDataSet *>(GetResultDataSet());
    // The result must have been made by NewDataSetInstance; another type has no band width to set,
    // and callers get null.
    if (result == nullptr)
        return nullptr;
    result->SetSupportedAxisFormats_X({sacValue});
    result->SetUnitInUseX(Input.GetUnitInUseY());
    result->YStepSize = Width;
    return result;
}

void TSMHistogram::AddBandPoints(const TBandHours &Hours, double Width)
{
    if (Hours.empty())
        return;
    // The map is ordered, so its ends are the lowest and highest band. A point stands in the
    // middle of its band: band 3 of width 2 covers 6 to 8 and is placed at 7.
    for (int64_t band = Hours.begin()->first; band <= Hours.rbegin()->first; ++band) {
        const auto found = Hours.find(band);
        auto point = std::make_unique<TXYPoint>(static_cast<double>(band) * Width + Width / 2,
                                                found == Hours.end() ? 0.0 : found->second);
        point->OrdinalNo = static_cast<int32_t>(band);
        AddResultPoint(std::move(point));
    }
}

void TSMHistogram::WalkCommonXValues(const std::vector<TQyvDataSet *> &DataSets)
{
    const TQyvDataSet &input = *DataSets.front();
    const TPointList &points = input.GetPoints();
    const double width = BandWidthOf(input);
    if (PrepareResult(input, width) == nullptr || points.empty())
        return;
    const bool ordinal = GetSerieMath().GetOrdinal();
    TBandHours hours;
    // Time lies between points, so an input with a single point yields no hours and no bands.
    for (size_t i = 1; i < points.size(); ++i) {
        const TXYPoint &p = *points[i - 1];
        const TXYPoint &q = *points[i];
        const double duration = q.UsedXValue(ordinal) - p.UsedXValue(ordinal);
        if (duration != 0)
            SpreadOverBands(hours, p.YValue, q.YValue, duration, width);
    }
    AddBandPoints(hours, width);
}
