/*
 * Fits a straight line to the owner's points, then draws, hit-tests, describes and stores it.
 * Update finds the points between start and stop and sets k, m and x0; drawing, hit-testing and
 * the text go through ValueAt and give nothing until IsFitted holds. The line works in the owner's
 * base X, so values are converted where the series lookup or the axis uses the shown X. The owner
 * may be null, and the methods that need it check for that first.
 */
#include "core/series/help_line.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/drawing/drawing_routines.h"
#include "core/format/sysutils_format.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "core/series/x_value_text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_geometry.h"

#include <cmath>
#include <cstdlib>
#include <typeinfo>

THelpLine::THelpLine(TSerie *AOwner) : FOwner(AOwner) {}

QString THelpLine::CoefficientsText() const
{
    if (!FOwner || !IsFitted())
        return {};
    const FormatSettings &settings = FOwner->GetFormatSettings();
    const TSerieAxisCapabilities format = FOwner->GetUsedPlotFormat();
    if (format == sac1900DateTime || format == sacElapsedTime) {
        const TAxis *xAxis = FOwner->GetUseXAxis();
        const QString at = XValueText(FOwner->ConvertBaseXValueToUsedXValue(start), format,
                                      xAxis ? xAxis->GetIncreasingTimeScaleUnit() : itsuHours, settings);
        // Base X counts days here, so a k of 48 per day is shown as 2 per hour.
        return Format(QStringLiteral("Slope: %g per hour, Intercept: %g at %s"), {k / 24, ValueAt(start), at},
                      settings);
    }
    return Format(QStringLiteral("Slope: %g, Intercept: %g"), {k, ValueAt(FOwner->ConvertUsedXValueToBaseXValue(0))},
                  settings);
}

void THelpLine::Update()
{
    if (!FOwner)
        return;
    // The points from the first at or after start to the last at or before stop. An interval
    // beyond the points is empty (counting from index 0 there would fit points outside it).
    int32_t first = 0;
    int32_t last = -1;
    FOwner->FindSeriesInterval(first, last, FOwner->ConvertBaseXValueToUsedXValue(start),
                               FOwner->ConvertBaseXValueToUsedXValue(stop));
    // The initial bounds 0 and -1 give n = 0, a single point gives 1; neither determines a slope.
    const int32_t n = last - first + 1;
    if (n < 2)
        return;

    x0 = FOwner->ConvertUsedXValueToBaseXValue((start + stop) / 2);
    const TQyvDataSet &dataSet = *FOwner->GetDataSet();
    double sxy = 0;
    double sy = 0;
    double sxx = 0;
    double sx = 0;
    for (int32_t i = first; i <= last; ++i) {
        const TXYPoint &point = *dataSet.Get(i);
        // The sums use X relative to x0, the reference ValueAt subtracts, which makes m the value
        // at x0. Offsets -1, 0, 1 with Y 1, 3, 5 give sxy 4, sy 9, sxx 2 and sx 0, so d is 6, k is
        // 12 / 6 = 2 and m is 9 / 3 = 3.
        const double dx = FOwner->GetUsedBaseXValue(point) - x0;
        const double y = point.YValue;
        sxy += dx * y;
        sy += y;
        sxx += dx * dx;
        sx += dx;
    }
    const double d = n * sxx - sx * sx;
    // d is 0 when the points share one X, where no slope exists and the formula would divide by
    // zero.
    if (d != 0) {
        k = (n * sxy - sy * sx) / d;
        m = (sy - sx * k) / n;
    } else {
        k = 0;
        m = 0;
    }
    // Needed because a fit may come out with k, m and x0 all 0, which IsFitted could not tell from
    // a line never fitted.
    FFitted = true;
}

TObject *THelpLine::HitTest(TPoint APoint, THitPosition &HitPosition)
{
    HitPosition = hpNoHit;
    if (!FOwner || !IsFitted() || !FOwner->GetUseXAxis() || !FOwner->GetUseYAxis())
        return nullptr;
    // The axis gives the X it shows; the line is a function of the owner's base X.
    const double used = FOwner->GetUseXAxis()->GetValueFromPixel(APoint.X, APoint.Y);
    const double base = FOwner->ConvertUsedXValueToBaseXValue(used);
    int32_t x = 0;
    int32_t y = 0;
    FOwner->ValuesToXY(base, base, ValueAt(base), x, y);
    // The distance is measured vertically, in 64 bits so that a row far outside the plot cannot
    // overflow the subtraction.
    if (std::abs(int64_t{y} - APoint.Y) >= kHitDistance)
        return nullptr;
    HitPosition = hpClient;
    return this;
}

void THelpLine::Paint()
{
    if (FOwner && FOwner->GetUseCanvas())
        PaintOnCanvas(*FOwner->GetUseCanvas());
}

void THelpLine::PaintOnCanvas(TCanvas &Canvas)
{
    if (!FOwner || !IsFitted())
        return;
    double from = start;
    double to = stop;
    // Both ends 0 stand for no interval: the line then spans the first to the last point.
    if (start == 0 && stop == 0) {
        const TQyvDataSet &dataSet = *FOwner->GetDataSet();
        if (dataSet.Count() < 2)
            return;
        from = FOwner->GetUsedBaseXValue(*dataSet.First());
        to = FOwner->GetUsedBaseXValue(*dataSet.Last());
    }
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    FOwner->ValuesToXY(from, from, ValueAt(from), x1, y1);
    FOwner->ValuesToXY(to, to, ValueAt(to), x2, y2);
    TRect clip;
    if (!IntersectRect(clip, Canvas.GetClipRect(), FOwner->GetPlotAreaInSuperCoordinates()))
        return;
    DrawClippedLine(Canvas, x1, y1, x2, y2, clip, 0, 0);
}

void THelpLine::SaveToStream(TVeltWriter &VeltWriter)
{
    // Only the class itself opens the fold; a derived line would write its items inside its own.
    const bool ownFold = typeid(*this) == typeid(THelpLine);
    if (ownFold)
        VeltWriter.FoldBegin(kHelpLineFold);
    // The fitted flag is not stored; a line read back counts as fitted through a non-zero k, m or
    // x0.
    VeltWriter.WriteDouble(160, k);
    VeltWriter.WriteDouble(161, m);
    VeltWriter.WriteDouble(162, x0);
    VeltWriter.WriteDouble(163, start);
    VeltWriter.WriteDouble(164, stop);
    if (ownFold)
        VeltWriter.FoldEnd();
}

void THelpLine::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 160:
        k = VeltReader.ReadDouble();
        break;
    case 161:
        m = VeltReader.ReadDouble();
        break;
    case 162:
        x0 = VeltReader.ReadDouble();
        break;
    case 163:
        start = VeltReader.ReadDouble();
        break;
    case 164:
        stop = VeltReader.ReadDouble();
        break;
    default:
        TGlyph::ReadItemFromStream(id, VeltReader);
    }
}

void THelpLine::AssignTo(TPersistent &Dest) const
{
    // The owner is left out, so the destination stays with the series it already belongs to.
    if (auto *line = dynamic_cast<THelpLine *>(&Dest)) {
        line->k = k;
        line->m = m;
        line->x0 = x0;
        line->start = start;
        line->stop = stop;
        line->FFitted = FFitted;
        return;
    }
    TGlyph::AssignTo(Dest);
}
