// The zoom commands of the mark rectangle and the text of the X value box.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/format/time_routines.h"
#include "core/series/histogram_serie.h"
#include "platform/base/rounding.h"
#include "plot/control/marching_ants_rect.h"

#include <cmath>

namespace {

// A rectangle this wide or high or less zooms nowhere.
constexpr int32_t ZoomThreshold = 4;
constexpr double ZoomOutFactor = 1.5;

// Replaces the axis range. Automatic scaling is reset first, and SelfAdjustScale runs last, when
// start and interval are both in place.
void TakeRange(TAxis &Axis, double Start, double Interval)
{
    Axis.SetAutomaticScale(TAxisAutomaticScale{});
    Axis.SetStartValue(Start);
    Axis.SetInterval(Interval);
    Axis.SelfAdjustScale();
}

} // namespace

void TQyvObjectPlot::ZoomInSelectedArea()
{
    const TRect rect = GetAntRect();
    TAxis *xAxis = FXAxis.Get(0);
    if (!FMarchingAntsRect || FMarchingAntsRect->AntRect == TRect{} || !xAxis)
        return;
    // Both sides must exceed the threshold: 5 by 5 pixels zooms, 4 by 100 does not. The mark is
    // removed either way.
    if (rect.Width() > ZoomThreshold && rect.Height() > ZoomThreshold) {
        for (TAxis *yAxis : FYAxis.Items()) {
            // Both edges are read before TakeRange changes the axis they are read from. A bottom
            // of 20 and a top of 50 give start 20 and interval 30.
            const double bottom = yAxis->GetValueFromPixel(rect.Left, rect.Bottom);
            TakeRange(*yAxis, bottom, yAxis->GetValueFromPixel(rect.Left, rect.Top) - bottom);
        }
        const double left = xAxis->GetValueFromPixel(rect.Left, rect.Top);
        TakeRange(*xAxis, left, xAxis->GetValueFromPixel(rect.Right, rect.Top) - left);
    }
    EraseMarchingAnts();
    // Emptied only after the erasing; an empty AntRect makes both zoom commands return at once.
    FMarchingAntsRect->AntRect = TRect{};
    Invalidate();
}

// Widens each axis around the middle of the mark. The size of the mark does not matter here, so
// there is no threshold.
void TQyvObjectPlot::ZoomOutSelectedArea()
{
    TAxis *xAxis = FXAxis.Get(0);
    if (!FMarchingAntsRect || FMarchingAntsRect->AntRect == TRect{} || !xAxis)
        return;
    const TRect rect = GetAntRect();
    const auto widen = [](TAxis &Axis, double A, double B) {
        const double interval = Axis.GetInterval() * ZoomOutFactor;
        // With interval 10 and edges 4 and 8 the new interval is 15, and the start is 6 - 7.5 =
        // -1.5, which leaves the middle of the mark at the centre of the axis.
        TakeRange(Axis, (A + B) / 2 - interval / 2, interval);
    };
    for (TAxis *yAxis : FYAxis.Items())
        widen(*yAxis, yAxis->GetValueFromPixel(rect.Left, rect.Bottom), yAxis->GetValueFromPixel(rect.Left, rect.Top));
    widen(*xAxis, xAxis->GetValueFromPixel(rect.Left, rect.Top), xAxis->GetValueFromPixel(rect.Right, rect.Top));
    EraseMarchingAnts();
    FMarchingAntsRect->AntRect = TRect{};
    Invalidate();
}

// The X value, followed by the length of the band on a second line while one is marked. The
// carriage return between them is where DrawAxisHintBox splits its text.
QString TQyvObjectPlot::XAxisHintText(double XValue) const
{
    const QString text = XValueText(XValue);
    const TAxis *xAxis = FXAxis.Get(0);
    if (!FPlotAreaHasBeenMarked || !xAxis)
        return text;
    const FormatSettings &settings = xAxis->GetFormatSettings();
    // The absolute value allows for a band whose last end lies before its first: 7 to 3 has length
    // 4.
    const double length = std::fabs(FPlotAreaMarkTimeLast - FPlotAreaMarkTimeFirst);
    // Values and ordinals have no days: the band is as long as the axis counts.
    const TSerieAxisCapabilities format = xAxis->GetAxisFormat();
    if (format == sacValue || format == sacOrdinal)
        return text + QStringLiteral("\r") + FloatToStrF(length, ffGeneral, 4, 0, settings);
    // Lengths on the time axes count in days: 2.25 splits into 2 days and a rest of 0.25, which is
    // six hours.
    const auto days = static_cast<int32_t>(std::floor(length));
    return text + QStringLiteral("\r") +
           Format(QStringLiteral("%d %s"), {days, TimeToHHNNSS(length - days, settings)}, settings);
}

QString TQyvObjectPlot::XValueText(double XValue) const
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis)
        return QString();
    const FormatSettings &settings = xAxis->GetFormatSettings();
    // Null without active series; the cast below then yields null too, and the plain value is
    // shown.
    const TSerieObject *first = FActiveSeriesList.empty() ? nullptr : FActiveSeriesList.front();
    switch (xAxis->GetAxisFormat()) {
    case sac1900DateTime:
        return DateTimeToStr(XValue, settings);
    case sacValue:
        // A histogram shown with its caption values tracks the class under the line.
        if (const auto *histogram = dynamic_cast<const THistogramSerie *>(first);
            histogram && GetShowSerieCaptionValues()) {
            // The value is taken as the middle of a class: 10 with a step of 4 reads "8 - 12".
            const double half = histogram->GetYStepSize() / 2;
            return FloatToStrF(XValue - half, ffGeneral, 4, 0, settings) + QStringLiteral(" - ") +
                   FloatToStrF(XValue + half, ffGeneral, 4, 0, settings);
        }
        return FloatToStrF(XValue, ffGeneral, 4, 0, settings);
    case sacOrdinal:
        return QString::number(Round(XValue));
    case sacElapsedTime:
        // A single series that is not synchronized can show real dates: adding its sync point
        // turns elapsed time back into a date and time. The size test comes first, as it also
        // guarantees that first is not null. Otherwise the duration is shown.
        if (FActiveSeriesList.size() == 1 && first->GetSynchronizeState() != ssSynchronized &&
            first->GetDataSet()->GetSupportedAxisFormats_X().Contains(sac1900DateTime))
            return DateTimeToStr(XValue + first->GetDataSet()->GetTheSyncPoint(), settings);
        return DurationToText(XValue);
    }
    return QString();
}
