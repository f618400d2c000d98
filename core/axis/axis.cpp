/*
 * Maps values to pixels along a line between two points, and keeps the scale, tics, colours and
 * stored record that belong to it. The visible range is a start value plus an interval; the
 * setters limit both and report changes. Attached series, which the axis does not own, supply the
 * extremes for automatic scaling as well as the colour, title and unit texts. A change of format
 * resets the automatic settings, rescales from the series and picks new tics. Reading a record and
 * assigning write many fields directly, so that stored values are not recomputed on the way.
 */
#include "core/axis/axis.h"

#include "core/axis/axis_defaults.h"
#include "core/axis/axis_painter.h"
#include "core/axis/axis_ticks.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "platform/messages/messages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Date and elapsed time values count in days, so a second is this fraction of one.
constexpr double kOneSecond = 1.0 / SecsPerDay;

bool IsTimeOrOrdinal(TSerieAxisCapabilities f) { return f != sacValue; }

// What the layout reserves for labels when there is no canvas to measure with.
int32_t ScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

QString JoinDistinct(QStringList texts)
{
    // Trimming comes first, so that " kg" and "kg" count as one text and a blank one disappears.
    // The result is in sorted order, not in the order of the series.
    for (QString &t : texts)
        t = t.trimmed();
    texts.removeAll(QString());
    texts.sort();
    texts.removeDuplicates();
    return texts.join(QStringLiteral(", "));
}

} // namespace

TAxisAutomaticScale DefaultAxisAutomaticScale()
{
    using enum TAxisAutomaticScaleTypes;
    // One set serves every format: value axes look at the minimum and maximum members, the others
    // at the interval and time members.
    return {AutomaticMin, AutomaticMax, TimeAutomaticMinLast, AutomaticInterval};
}

TAxis::TAxis(TCanvas *ACanvas, TPoint AStartPoint, TPoint AStopPoint)
    : StartPoint(AStartPoint), StopPoint(AStopPoint), FAutomaticScale(DefaultAxisAutomaticScale()),
      FPercent(GetDefaultAxisPercent()), FUseCanvas(ACanvas), FFormatSettings(SystemFormatSettings())
{
    FLabelFont.Name = GetDefaultAxisFontName();
    if (ACanvas)
        FLabelFont.PixelsPerInch = ACanvas->GetPixelsPerInch();
    FLabelFont.SetSize(GetDefaultAxisFontSize());
    // The orientation picks the defaults once, from the points given here; moving the points later
    // does not run this choice again.
    if (GetHorizontal()) {
        FLabelPosition = lpUnder;
        FAxisValueScaleType = avstHHMM;
        FAxisDateScaleType = adstDay;
        FShowAxisLabel = false;
    } else {
        FLabelPosition = lpLeft;
        FAxisValueScaleType = avstValue;
        FAxisDateScaleType = adstNone;
        FShowAxisLabel = true;
    }
    // Comes last because the tic lengths are measured with the label font set up above.
    UpdateWidthOfTics();
}

TAxis::~TAxis()
{
    // Attached series outlive their axis in a plot being torn down: they must not call it later.
    for (TSerieObject *series : FAttachedSeries)
        series->ForgetAxis(this);
}

// Attached series ----------------------------------------------------------------------------

void TAxis::AddAttachedSeries(TObject *ASeries)
{
    auto *series = dynamic_cast<TSerieObject *>(ASeries);
    if (!series)
        throw Exception(QStringLiteral("Exception:Not a TSerieObject. kljsad8nd8"));
    // The pointer is kept without ownership, and nothing prevents a second entry for the same
    // series.
    FAttachedSeries.push_back(series);
    UpdateColor();
}

void TAxis::RemoveAttachedSeries(TObject *ASeries)
{
    // ASeries is only compared by address. An object that is not attached changes nothing in the
    // list.
    const auto it = std::find_if(FAttachedSeries.begin(), FAttachedSeries.end(),
                                 [&](TSerieObject *s) { return static_cast<TObject *>(s) == ASeries; });
    if (it != FAttachedSeries.end())
        FAttachedSeries.erase(it);
    UpdateColor();
}

TSerieObject *TAxis::GetAttachedSeries(int32_t Index) const
{
    if (Index < 0 || Index >= AttachedSeriesCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FAttachedSeries[static_cast<size_t>(Index)];
}

void TAxis::SortAttachedSeries(const std::vector<TSerieObject *> &seriesOrder)
{
    size_t front = 0;
    for (TSerieObject *wanted : seriesOrder) {
        // Each wanted series is swapped into the next front place. With A, B, C attached and the
        // order C, A, the list becomes C, B, A and then C, A, B. Series missing from seriesOrder
        // end up behind the sorted ones, though the swaps may change their order among themselves.
        const auto it =
            std::find(FAttachedSeries.begin() + static_cast<std::ptrdiff_t>(front), FAttachedSeries.end(), wanted);
        if (it == FAttachedSeries.end())
            continue;
        std::iter_swap(FAttachedSeries.begin() + static_cast<std::ptrdiff_t>(front), it);
        ++front;
    }
}

void TAxis::UpdateColor()
{
    // A vertical axis wears the colour of its first series. When the last one is removed, the axis
    // keeps the colour it had.
    if (!GetHorizontal() && !FAttachedSeries.empty())
        SetColor(FAttachedSeries.front()->GetColor());
}

std::optional<double> TAxis::ExtremeOfAttachedSeries(bool Maximum) const
{
    std::optional<double> result;
    for (TSerieObject *s : FAttachedSeries) {
        // A series without points has no extremes and must not pull the range towards a made-up
        // one.
        if (s->GetDataSet()->Count() == 0)
            continue;
        double v;
        // The values come from the dimension this axis serves for the series; a series that uses
        // it for neither is passed over. The result stays empty when no series contributes.
        if (s->GetUseYAxis() == this)
            v = Maximum ? s->GetMaxY() : s->GetMinY();
        else if (s->GetUseXAxis() == this)
            v = Maximum ? s->GetMaxX() : s->GetLeftmostDrawnX();
        else
            continue;
        result = !result ? v : (Maximum ? std::max(*result, v) : std::min(*result, v));
    }
    return result;
}

double TAxis::GetMaxValueOfAttachedSerie() const
{
    if (const std::optional<double> found = ExtremeOfAttachedSeries(true))
        return *found;
    // Without data a date axis spans the day around the present moment: at 45000.7 the rounded
    // 45001 gives 45000.5 to 45001.5 together with the minimum below. Other formats fall back to 0
    // to 10.
    return FAxisFormat == sac1900DateTime ? static_cast<double>(Round(Now())) + 0.5 : 10.0;
}

double TAxis::GetMinValueOfAttachedSerie() const
{
    if (const std::optional<double> found = ExtremeOfAttachedSeries(false))
        return *found;
    return FAxisFormat == sac1900DateTime ? static_cast<double>(Round(Now())) - 0.5 : 0.0;
}

TTheSerieAxisCapabilities TAxis::GetPossibleAxisFormats() const
{
    const TTheSerieAxisCapabilities all{sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime};
    if (FAttachedSeries.empty())
        return all;
    TTheSerieAxisCapabilities result = all;
    bool everyTimeLike = true;
    for (TSerieObject *s : FAttachedSeries) {
        const TTheSerieAxisCapabilities f = s->GetDataSet()->GetSupportedAxisFormats_X();
        // Only formats shared by all series survive the intersection.
        result = result * f;
        everyTimeLike = everyTimeLike && (f.Contains(sac1900DateTime) || f.Contains(sacElapsedTime));
    }
    // The two time formats stand in for each other. If one series supports only dates and another
    // only elapsed time, the intersection is empty, yet both time formats are offered.
    if (everyTimeLike)
        result = result + TTheSerieAxisCapabilities{sac1900DateTime, sacElapsedTime};
    return result;
}

QString TAxis::GetAxisUnitText() const
{
    QStringList units;
    for (TSerieObject *s : FAttachedSeries) {
        const auto *serie = dynamic_cast<const TSerie *>(s);
        // A series with GetUseIndex100 set adds no unit, nor does one that is not a TSerie.
        if (serie && !serie->GetUseIndex100())
            units << s->GetAxisUnit(this);
    }
    return JoinDistinct(units);
}

QString TAxis::GetAxisTitleText() const
{
    QStringList texts;
    for (TSerieObject *s : FAttachedSeries)
        texts << s->GetAxisText(this);
    // Names come before units, and an empty part is removed so that no stray comma remains:
    // "Weight" and "kg" give "Weight, kg".
    QStringList parts{JoinDistinct(texts), GetAxisUnitText()};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

std::vector<TColor> TAxis::GetAttachedSeriesColors() const
{
    std::vector<TColor> colors;
    // One colour per attached series, in the same order as the squares of SeriesColorSquare.
    for (TSerieObject *s : FAttachedSeries)
        colors.push_back(s->GetColor());
    return colors;
}

TAxis *TAxis::GetGridPartnerAxis() const
{
    if (FAttachedSeries.empty())
        return nullptr;
    // Only the first series is asked, so the order of attachment, or SortAttachedSeries, decides
    // which axis the grid pairs with.
    TSerieObject *first = FAttachedSeries.front();
    if (first->GetUseXAxis() == this)
        return first->GetUseYAxis();
    if (first->GetUseYAxis() == this)
        return first->GetUseXAxis();
    return nullptr;
}

// Geometry -----------------------------------------------------------------------------------

bool TAxis::GetHorizontal() const
{
    // Equal extents count as vertical, which includes an axis whose two points coincide. The
    // 64-bit difference cannot overflow for far apart coordinates.
    return std::abs(int64_t{StartPoint.X} - StopPoint.X) > std::abs(int64_t{StartPoint.Y} - StopPoint.Y);
}

int32_t TAxis::GetLength() const
{
    const double dx = double(StartPoint.X) - StopPoint.X;
    const double dy = double(StartPoint.Y) - StopPoint.Y;
    // This is the straight distance between the points, so a slanted axis is longer than either of
    // its extents.
    return SafeRound(std::sqrt(dx * dx + dy * dy));
}

int32_t TAxis::GetCenterX() const { return static_cast<int32_t>((int64_t{StartPoint.X} + StopPoint.X) / 2); }
int32_t TAxis::GetCenterY() const { return static_cast<int32_t>((int64_t{StartPoint.Y} + StopPoint.Y) / 2); }

// A width of 0 or less means that the axis has none of its own and follows the program-wide one.
int32_t TAxis::GetUsedAxisWidth() const { return FAxisWidth > 0 ? FAxisWidth : GetAxisWidthInPixels(); }

// FMinorTics is the number of tics between two major ones, so 4 of them divide a distance of 10
// into steps of 2.
double TAxis::GetMinorTicsSemi() const { return FMajorTics / (FMinorTics + 1); }

bool TAxis::MeasureLabelText(const QString &Text, TSize &Extent) const
{
    if (!FUseCanvas)
        return false;
    // The canvas is shared with other drawing, so its font is put back after measuring. Without a
    // canvas Extent stays untouched and the caller must use its own estimate.
    const TFont saved = FUseCanvas->Font();
    FUseCanvas->SetFont(FLabelFont);
    Extent = FUseCanvas->TextExtent(Text);
    FUseCanvas->Font() = saved;
    return true;
}

void TAxis::UpdateWidthOfTics()
{
    const int32_t used = GetUsedAxisWidth();
    TSize zero;
    // Tics grow with the label font: a width of 1 and a zero 7 pixels wide give 4 for minor and 8
    // for major tics. Without a canvas the lengths are 2 and 3 times the width.
    if (MeasureLabelText(QStringLiteral("0"), zero)) {
        FMinorTicLenght = used + zero.cx / 2;
        FMajorTicLenght = used + zero.cx;
    } else {
        FMinorTicLenght = 2 * used;
        FMajorTicLenght = 3 * used;
    }
}

int32_t TAxis::GetHeight() const
{
    if (!GetHorizontal())
        return GetLength();
    TSize extent;
    const int32_t h = MeasureLabelText(QStringLiteral("1000000"), extent) ? extent.cy : ScreenWidth() / 40;
    // Both time formats reserve two lines of labels. With a text height of 12, major tics of 8 and
    // the axis label shown, a date axis needs 24 + 8 + 24 = 56 pixels.
    const bool twoLines = FAxisFormat == sac1900DateTime || FAxisFormat == sacElapsedTime;
    return (twoLines ? 2 * h : h) + FMajorTicLenght + (FShowAxisLabel ? 2 * h : 0);
}

int32_t TAxis::GetWidth() const
{
    if (GetHorizontal())
        return GetLength();
    TSize extent;
    int32_t w, h;
    if (MeasureLabelText(QStringLiteral("1000000"), extent)) {
        w = extent.cx;
        h = extent.cy;
    } else {
        w = ScreenWidth() * 7 / 80;
        h = ScreenWidth() / 40;
    }
    // Only the text height is added for the axis label, as room for one line of text running along
    // the axis.
    return w + FMajorTicLenght + FAxisWidth + (FShowAxisLabel ? h : 0);
}

// Value and pixel ----------------------------------------------------------------------------

int32_t TAxis::GetXValue(double XValue, double) const
{
    const double span = double(StopPoint.X) - StartPoint.X;
    if (!FLogarithmic)
        return TAxisPixelMap::LinearPixel(XValue, FStartValue, FInterval, span, StartPoint.X);
    // Zero and negative values have no logarithm, so they are answered with the rounded largest
    // double instead.
    if (XValue <= 0)
        return SafeRound(std::numeric_limits<double>::max());
    // Equal ratios take equal distances: on an axis from 1 to 100 over 200 pixels, the value 10
    // lands in the middle, 100 pixels from the start.
    return SafeRound(std::log(XValue / FStartValue) * span / std::log((FStartValue + FInterval) / FStartValue) +
                     StartPoint.X);
}

int32_t TAxis::GetYValue(double, double YValue) const
{
    // The span is negative when the stop point lies above the start point, which makes higher
    // values go up the screen.
    const double span = double(StopPoint.Y) - StartPoint.Y;
    if (!FLogarithmic)
        return TAxisPixelMap::LinearPixel(YValue, FStartValue, FInterval, span, StartPoint.Y);
    const double end = FStartValue + FInterval;
    if (YValue > 0 && end > 0)
        return SafeRound((std::log(YValue) - std::log(FStartValue)) * span / (std::log(end) - std::log(FStartValue)) +
                         StartPoint.Y);
    return SafeRound(std::numeric_limits<double>::max());
}

// The scale is copied once, so a map made before a change of the axis keeps the old copies. The
// last two members are computed from others, which therefore have to be declared before them in
// the class. A pixel rate that is zero, infinite or too small to be normal is stored as 0.
TAxisPixelMap::TAxisPixelMap(const TAxis &AAxis, bool Horizontal)
    : FAxis(&AAxis), FHorizontal(Horizontal), FLogarithmic(AAxis.GetLogarithmic()), FStartValue(AAxis.GetStartValue()),
      FInterval(AAxis.GetInterval()), FSpan(Horizontal ? double(AAxis.StopPoint.X) - AAxis.StartPoint.X
                                                       : double(AAxis.StopPoint.Y) - AAxis.StartPoint.Y),
      FStartPixel(Horizontal ? AAxis.StartPoint.X : AAxis.StartPoint.Y), FValuePerPixel(FInterval / FSpan),
      FPixelsPerValue(KeepsOrder() && std::isnormal(FSpan / FInterval) ? FSpan / FInterval : 0)
{
}

// Finds a value at or above Value that still falls on APixel, as close to the pixel's upper edge
// as the checks allow. For an axis from 0 to 100 over 200 pixels starting at 0, pixel 10 gives a
// first candidate of 10.5 * 0.5 = 5.25. Value itself comes back when no candidate passes.
double TAxisPixelMap::SamePixelUpTo(double Value, int32_t APixel) const
{
    if (!KeepsOrder() || !std::isfinite(Value))
        return Value;
    // The value at the pixel's edge in the direction of higher values, taken back by a few steps
    // while rounding lands it beyond; each candidate is checked with the formula itself.
    const bool rising = (FSpan > 0) == (FInterval > 0);
    double candidate = (APixel + (rising ? 0.5 : -0.5) - FStartPixel) * FValuePerPixel + FStartValue;
    for (int attempt = 0; attempt < 8 && candidate > Value; ++attempt) {
        if (Pixel(candidate) == APixel)
            return candidate;
        // The first two corrections go back by one representable number each, enough for plain
        // rounding; after that the distance to Value is halved each time.
        candidate = attempt < 2 ? std::nextafter(candidate, Value) : Value + (candidate - Value) / 2;
    }
    return Value;
}

double TAxis::GetValueFromPixel(int32_t x, int32_t y) const
{
    const int32_t length = GetLength();
    // Both formulas below divide by the length, so an axis without extent answers with its start
    // value.
    if (length == 0)
        return FStartValue;
    const bool horizontal = GetHorizontal();
    if (FLogarithmic) {
        const double f =
            horizontal ? double(x - int64_t{StartPoint.X}) / length : double(StartPoint.Y - int64_t{y}) / length;
        // The fraction of the length is applied to the logarithms: halfway along an axis from 1 to
        // 100 lies 10.
        return std::exp(std::log(FStartValue) + (std::log(FStartValue + FInterval) - std::log(FStartValue)) * f);
    }
    double d;
    // The distance is counted from the start point towards the stop point, whichever way the axis
    // runs. From y 300 up to y 100 with values 0 to 50, y 250 is 50 of 200 pixels along and gives
    // 12.5.
    if (horizontal)
        d = StartPoint.X < StopPoint.X ? double(x) - StartPoint.X : double(StartPoint.X) - x;
    else
        d = StopPoint.Y < StartPoint.Y ? double(StartPoint.Y) - y : double(y) - StartPoint.Y;
    return FStartValue + FInterval * d / length;
}

double TAxis::GetDeltaValue(bool OnAxisLimitUpper, bool IncreaseInterval, double PartOfInterval) const
{
    if (!FLogarithmic) {
        const double delta = PartOfInterval * FInterval;
        // The result is what to add to the chosen limit. Widening moves the lower limit down and
        // the upper limit up: a tenth of an interval of 100 gives -10 below and 10 above, and
        // narrowing turns the signs round.
        return OnAxisLimitUpper != IncreaseInterval ? -delta : delta;
    }
    const double end = FStartValue + FInterval;
    // On a logarithmic axis the limit is multiplied or divided by a factor. From 1 to 100 with a
    // part of 0.5 the factor is 10, so widening gives -0.9 at the lower limit and 900 at the upper
    // one.
    const double f = std::exp(PartOfInterval * (std::log(end) - std::log(FStartValue)));
    if (!OnAxisLimitUpper)
        return IncreaseInterval ? FStartValue / f - FStartValue : f * FStartValue - FStartValue;
    return IncreaseInterval ? f * end - end : end / f - end;
}

// Setters ------------------------------------------------------------------------------------

void TAxis::FireIntervalChanged()
{
    if (FOnAxisIntervalChanged)
        FOnAxisIntervalChanged(this);
}

void TAxis::SetInterval(double Value)
{
    // NaN has to be stopped here, since it passes through every comparison below and would end up
    // in the scale.
    if (Value == FInterval || std::isnan(Value))
        return;
    Value = EnsureRange(Value, 1e-100, kAxisLargestValue);
    // Each format has its own smallest interval: 1 for ordinals, 0.001 for linear values, one
    // second for times. Zero and negative input ends there too, so -5 on a linear value axis
    // becomes 0.001. A logarithmic axis keeps the general lower limit.
    if (FAxisFormat == sacOrdinal && Value <= 1)
        Value = 1;
    else if (FAxisFormat == sacValue && !FLogarithmic && Value < 0.001)
        Value = 0.001;
    else if ((FAxisFormat == sac1900DateTime || FAxisFormat == sacElapsedTime) && Value <= kOneSecond)
        Value = kOneSecond;
    FInterval = Value;
    FireIntervalChanged();
}

void TAxis::SetStartValue(double Value)
{
    if (Value == FStartValue || std::isnan(Value))
        return;
    Value = EnsureRange(Value, -kAxisLargestValue, kAxisLargestValue);
    // A logarithmic axis needs a positive start, as its logarithm is taken for every pixel.
    if (FLogarithmic && Value < 1e-100)
        Value = 1e-100;
    FStartValue = Value;
    FireIntervalChanged();
}

void TAxis::SetAxisMin(double Value)
{
    // The upper end is read before the start moves, so that it can stay where it is: 0 to 100 with
    // a new minimum of 20 becomes 20 with an interval of 80. Both setters may report a change.
    const double oldMax = GetAxisMax();
    SetStartValue(Value);
    SetInterval(oldMax - Value);
}

// The start stays put; a maximum at or below it leaves the smallest interval the format allows.
void TAxis::SetAxisMax(double Value) { SetInterval(Value - FStartValue); }

void TAxis::SetPercent(double Value)
{
    if (Value == FPercent || std::isnan(Value))
        return;
    // The percentage is only stored here and takes effect at the next automatic scaling.
    if (Value <= 0.001)
        Value = 0.001;
    else if (Value >= 1000000)
        Value = 1000000;
    FPercent = Value;
}

void TAxis::SetLogarithmic(bool Value)
{
    if (Value == FLogarithmic)
        return;
    // The flag must be set before the format, because SetAxisFormat looks at it to make the start
    // value positive. Switching on thus also rescales the axis, while switching off changes the
    // flag alone.
    FLogarithmic = Value;
    if (Value)
        SetAxisFormat(sacValue);
}

void TAxis::SetAxisWidth(int32_t Value)
{
    FAxisWidth = Value;
    // The tic lengths include the width, so they have to follow it.
    UpdateWidthOfTics();
}

void TAxis::SetIncreasingTimeScaleUnit(TIncreasingTimeScaleUnit Value)
{
    FIncreasingTimeScaleUnit = Value;
    // From here on SetAxisFormat keeps the unit instead of choosing one from the data.
    UserDefinedIncreasingTimeScaleUnit = true;
    if (FOnAxisFormatChanged)
        FOnAxisFormatChanged(this);
}

void TAxis::SetAxisFormat(TSerieAxisCapabilities Value)
{
    // Only the value format can be logarithmic.
    if (Value != sacValue)
        FLogarithmic = false;
    if (Value == sacValue && FLogarithmic) {
        if (FStartValue <= 0)
            SetStartValue(0.1);
    } else if (Value == sacElapsedTime || FAxisFormat == sacElapsedTime) {
        // Set ahead of the unit choice, because that choice may use the fallback range, which
        // depends on the format, and fires the format event.
        FAxisFormat = Value;
        if (Value == sacElapsedTime && !UserDefinedIncreasingTimeScaleUnit)
            AutosetIncreasingTimeScaleUnit();
    }
    FAxisFormat = Value;
    // Scale types chosen earlier are replaced by the defaults of the format, even when the format
    // itself stays the same.
    if (Value == sac1900DateTime) {
        FAxisValueScaleType = avstHHMM;
        FAxisDateScaleType = adstDay;
    } else {
        FAxisValueScaleType = avstValue;
        FAxisDateScaleType = adstNone;
    }
    // Only series that use this axis as their X axis take over the format.
    for (TSerieObject *s : FAttachedSeries)
        if (s->GetUseXAxis() == this)
            s->SetUsedPlotFormat(Value);
    if (FOnAxisFormatChanged)
        FOnAxisFormatChanged(this);
    // Any manual scale settings are dropped, so the rescaling that follows starts from the default
    // automatic set.
    FAutomaticScale = DefaultAxisAutomaticScale();
    ChangeScaleAccordingToTheAutomaticScaleSettings();
}

void TAxis::SetColor(TColor Value)
{
    // Tics and labels take the same colour; to give them their own, set those after this call.
    TGlyph::SetColor(Value);
    FTicColor = Value;
    FLabelFont.Color = Value;
}

TColor TAxis::GetColor() const { return FDrawGrayed ? clSilver : FColor; }

// Scaling ------------------------------------------------------------------------------------

void TAxis::AutosetIncreasingTimeScaleUnit()
{
    // The larger absolute extreme decides, in days: above 7 gives days, above 4 hours gives hours,
    // above 10 seconds gives minutes. Half a day therefore shows in hours. Without data the
    // fallback maximum of 10 leads to days.
    const double m = std::max(std::fabs(GetMaxValueOfAttachedSerie()), std::fabs(GetMinValueOfAttachedSerie()));
    if (m > 7)
        SetIncreasingTimeScaleUnit(itsuDays);
    else if (m > 4.0 / HoursPerDay)
        SetIncreasingTimeScaleUnit(itsuHours);
    else if (m > 10 * kOneSecond)
        SetIncreasingTimeScaleUnit(itsuMinutes);
    else
        SetIncreasingTimeScaleUnit(itsuSeconds);
}

bool TAxis::IsAutoscaled(bool UseDefaultTimeIntervalForTimeAxis) const
{
    using enum TAxisAutomaticScaleTypes;
    // A value axis counts as automatic only when both ends are; the other formats need an
    // automatic interval, or the caller's flag in its place, and one of the two automatic starts.
    if (FAxisFormat == sacValue)
        return FAutomaticScale.Contains(AutomaticMax) && FAutomaticScale.Contains(AutomaticMin);
    return (UseDefaultTimeIntervalForTimeAxis || FAutomaticScale.Contains(AutomaticInterval)) &&
           (FAutomaticScale.Contains(TimeAutomaticMinFirst) || FAutomaticScale.Contains(TimeAutomaticMinLast));
}

void TAxis::ChangeScaleAccordingToTheAutomaticScaleSettings()
{
    using enum TAxisAutomaticScaleTypes;
    const double Max = GetMaxValueOfAttachedSerie();
    const double Min = GetMinValueOfAttachedSerie();
    if (IsTimeOrOrdinal(FAxisFormat)) {
        // The percentage scales the data's extent: 10 to 20 at 120 percent gives an interval of
        // 12. A single value has no extent and gets 0.5, which SetInterval raises to 1 on an
        // ordinal axis.
        if (FAutomaticScale.Contains(AutomaticInterval))
            SetInterval(Max == Min ? 0.5 : (Max - Min) * FPercent / 100);
        else
            SetInterval(GetAxisMax() - GetAxisMin());
        // The interval must be final at this point, since the margin is 5 percent of it. If both
        // time members are set, showing the first data wins.
        if (FAutomaticScale.Contains(TimeAutomaticMinFirst))
            FStartValue = Min - 0.05 * FInterval;
        else if (FAutomaticScale.Contains(TimeAutomaticMinLast))
            SetStartValue(Max - Min < 0.95 * FInterval ? Min - 0.05 * FInterval : Max - 0.95 * FInterval);
        else
            SetStartValue(GetAxisMin());
    } else if (FLogarithmic) {
        // The maximum goes first, because SetAxisMin then holds the upper end. Data from 2 to 500
        // lead to an axis from 1 to 1000.
        if (FAutomaticScale.Contains(AutomaticMax))
            SetAxisMax(2 * Max);
        if (GetAxisMax() == 0)
            SetAxisMax(1);
        if (FAutomaticScale.Contains(AutomaticMin))
            SetAxisMin(Min > 0 && Max / Min < 1e50 ? Min / 2 : Max / 100000);
        else if (GetAxisMin() <= 1e-100)
            SetAxisMin(GetAxisMax() / 1000000);
        const double axisMax = GetAxisMax();
        SetStartValue(GetAxisMin());
        SetInterval(axisMax - FStartValue);
    } else {
        if (FAutomaticScale.Contains(AutomaticMin))
            FStartValue = Min >= 0 ? 0 : Min * FPercent / 100;
        else
            SetStartValue(GetAxisMin());
        if (FAutomaticScale.Contains(AutomaticMax))
            SetInterval(Max >= 0 ? Max * FPercent / 100 - FStartValue : std::fabs(FStartValue));
        else
            SetInterval(GetAxisMax() - FStartValue);
    }
    // The tics are chosen last, since they depend on the interval just set.
    SelfAdjustScale();
}

int32_t TAxis::LabelCount() const
{
    TSize extent;
    const bool horizontal = GetHorizontal();
    // A horizontal axis allows one and a half label widths per label, a vertical one three text
    // heights. With 600 pixels, a label 40 wide gives 10 + 1 = 11, and a text 15 high gives 13 + 1
    // = 14. Without a measurement the count is 5.
    if (MeasureLabelText(horizontal ? QStringLiteral("HH:MM") : QStringLiteral("T"), extent)) {
        const int32_t size = horizontal ? extent.cx : extent.cy;
        if (size > 0)
            return static_cast<int32_t>(
                Round(horizontal ? GetLength() / double(size) / 1.5 : GetLength() / double(size) / 3) + 1);
    }
    return 5;
}

void TAxis::SelfAdjustScale()
{
    const TAxisTicChoice choice = ChooseAxisTics(FInterval, LabelCount(), FAxisFormat);
    FMajorTics = choice.MajorTics;
    FMinorTics = choice.MinorTics;
    FSemiMinorTics = choice.SemiMinorTics;
}

// Hit test and painting ----------------------------------------------------------------------

TRect TAxis::SeriesColorSquare(int32_t Index) const
{
    // The squares are 10 wide and 5 high and follow each other every 8 pixels from the stop point,
    // so index 2 begins 19 pixels further down.
    const int32_t top = StopPoint.Y + 3 + 8 * Index;
    return Rect(StopPoint.X - 5, top, StopPoint.X + 5, top + 5);
}

TObject *TAxis::HitTest(TPoint APoint, THitPosition &HitPosition)
{
    // The squares are tested before the axis, as they reach into its rectangle and would otherwise
    // be hidden by it. A hit there returns the series, not the axis.
    if (!GetHorizontal() && FAttachedSeries.size() >= 2) {
        for (int32_t i = 0; i < AttachedSeriesCount(); ++i) {
            const TRect r = SeriesColorSquare(i);
            // The margins make neighbouring squares overlap by a few pixels; the lower index wins
            // there.
            if (Rect(r.Left - 4, r.Top - 4, r.Right + 2, r.Bottom + 2).Contains(APoint)) {
                HitPosition = hpClient;
                return FAttachedSeries[static_cast<size_t>(i)];
            }
        }
    }
    const int32_t left = std::min(StartPoint.X, StopPoint.X);
    const int32_t right = std::max(StartPoint.X, StopPoint.X);
    const int32_t top = std::min(StartPoint.Y, StopPoint.Y);
    const int32_t bottom = std::max(StartPoint.Y, StopPoint.Y);
    if (Rect(left - 9, top - 9, right + 3, bottom + 3).Contains(APoint)) {
        HitPosition = hpClient;
        return this;
    }
    HitPosition = hpNoHit;
    return nullptr;
}

void TAxis::DrawActiveRect()
{
    if (!FUseCanvas)
        return;
    TCanvas &canvas = *FUseCanvas;
    // The frame is drawn with the brush, so its colour goes there and the caller's brush is put
    // back afterwards.
    const TBrush saved = canvas.Brush();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = GetColor();
    canvas.FrameRect(Rect(std::min(StartPoint.X, StopPoint.X) - 3, std::min(StartPoint.Y, StopPoint.Y) - 3,
                          std::max(StartPoint.X, StopPoint.X) + 4, std::max(StartPoint.Y, StopPoint.Y) + 4));
    canvas.Brush() = saved;
}

void TAxis::Paint()
{
    if (!FUseCanvas)
        return;
    FUseCanvas->Pen().Mode = pmCopy;
    ForcePaint(*FUseCanvas, FDrawGrayed ? clSilver : FColor, Point(0, 0));
}

void TAxis::ForcePaint(TCanvas &Canvas, TColor AColor, TPoint CanvasOffSet)
{
    if (!FVisible)
        return;
    // Canvas, colour and offset come from the caller, so the axis can also be painted on a canvas
    // other than its own.
    TAxisPainter(*this, Canvas, AColor, CanvasOffSet).Paint();
}

bool TAxis::HandleMessage(TMessageEvent &Message)
{
    switch (Message.Msg) {
    case WM_AXIS_OPTIONS_CHANGED:
        FLabelFont.Name = GetDefaultAxisFontName();
        FLabelFont.SetSize(GetDefaultAxisFontSize());
        return true;
    case WM_AXIS_WIDTH_CHANGED:
        // Needed because the tic lengths are stored, while the program-wide width is looked up
        // each time.
        UpdateWidthOfTics();
        return true;
    default:
        return false;
    }
}

// Record -------------------------------------------------------------------------------------

void TAxis::SaveToStream(TVeltWriter &VeltWriter)
{
    using enum TAxisAutomaticScaleTypes;
    // The fold's type carries the orientation. The order of the items matters on reading, because
    // several of them go through setters that overwrite other fields.
    VeltWriter.FoldBegin(GetHorizontal() ? 5 : 6);
    VeltWriter.WriteBoolean(100, FLogarithmic);
    VeltWriter.WriteDouble(101, FPercent);
    VeltWriter.WriteInteger(102, StartPoint.X);
    VeltWriter.WriteInteger(103, StartPoint.Y);
    VeltWriter.WriteInteger(105, StopPoint.X);
    VeltWriter.WriteInteger(104, StopPoint.Y);
    VeltWriter.WriteDouble(106, FInterval);
    VeltWriter.WriteDouble(107, FStartValue);
    VeltWriter.WriteDouble(108, FMajorTics);
    // The own colours, not the grey a greyed axis is drawn in: greying is a passing state.
    VeltWriter.WriteInteger(109, static_cast<int32_t>(FColor));
    VeltWriter.WriteInteger(110, static_cast<int32_t>(FTicColor));
    VeltWriter.WriteInteger(111, static_cast<int32_t>(FLabelFont.Color));
    VeltWriter.WriteDouble(112, GetAxisMin());
    VeltWriter.WriteDouble(113, GetAxisMax());
    VeltWriter.WriteInteger(114, FAxisWidth);
    VeltWriter.WriteBoolean(115, FAutomaticScale.Contains(AutomaticMin));
    VeltWriter.WriteBoolean(116, FAutomaticScale.Contains(AutomaticMax));
    VeltWriter.WriteBoolean(117, FAutomaticScale.Contains(TimeAutomaticMinFirst));
    VeltWriter.WriteBoolean(118, FAutomaticScale.Contains(TimeAutomaticMinLast));
    VeltWriter.WriteBoolean(119, FAutomaticScale.Contains(AutomaticInterval));
    VeltWriter.WriteInteger(120, FMajorTicLenght);
    VeltWriter.WriteInteger(121, FMinorTicLenght);
    VeltWriter.WriteInteger(122, FAxisDateScaleType);
    VeltWriter.WriteInteger(123, FAxisValueScaleType);
    VeltWriter.WriteInteger(126, FLabelPosition);
    VeltWriter.WriteInteger(124, FAxisFormat);
    VeltWriter.WriteInteger(137, FIncreasingTimeScaleUnit);
    VeltWriter.WriteBoolean(138, FShowAxisLabel);
    VeltWriter.FoldEnd();
}

namespace {

template <typename E>
E EnumFromStream(int32_t value, E last, E fallback)
{
    // Expects an enumeration that runs from 0 to last without gaps; a number outside it, such as
    // -1, gives the fallback.
    return value >= 0 && value <= static_cast<int32_t>(last) ? static_cast<E>(value) : fallback;
}

// No axis is drawn wider than a screen: a stored width outside 0 to this is damage, and the axis
// takes the program-wide width (0) instead of sizing its tics and the plot's layout from it.
constexpr int32_t kWidestStoredAxisWidth = 1000;

int32_t AxisWidthFromStream(int32_t value) { return value >= 0 && value <= kWidestStoredAxisWidth ? value : 0; }

} // namespace

void TAxis::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    using enum TAxisAutomaticScaleTypes;
    const auto automatic = [&](TAxisAutomaticScaleTypes member) {
        // The boolean is read in either case, so the flag ends up as stored whatever it was
        // before.
        if (VeltReader.ReadBoolean())
            FAutomaticScale.Include(member);
        else
            FAutomaticScale.Exclude(member);
    };
    switch (id) {
    case 100:
        // Set directly, since SetLogarithmic would go through SetAxisFormat and rescale the axis
        // in the middle of reading.
        FLogarithmic = VeltReader.ReadBoolean();
        break;
    case 101:
        SetPercent(VeltReader.ReadDouble());
        break;
    case 102:
        StartPoint.X = VeltReader.ReadInteger();
        break;
    case 103:
        StartPoint.Y = VeltReader.ReadInteger();
        break;
    case 104:
        StopPoint.Y = VeltReader.ReadInteger();
        break;
    case 105:
        StopPoint.X = VeltReader.ReadInteger();
        break;
    case 106:
        SetInterval(VeltReader.ReadDouble());
        break;
    case 107:
        SetStartValue(VeltReader.ReadDouble());
        break;
    case 108:
        FMajorTics = VeltReader.ReadDouble();
        break;
    case 109:
        // This colours tics and labels as well, so their own colours must follow in the record, as
        // SaveToStream writes them.
        SetColor(static_cast<TColor>(VeltReader.ReadInteger()));
        break;
    case 110:
        FTicColor = static_cast<TColor>(VeltReader.ReadInteger());
        break;
    case 111:
        FLabelFont.Color = static_cast<TColor>(VeltReader.ReadInteger());
        break;
    case 112:
        SetAxisMin(VeltReader.ReadDouble());
        break;
    case 113:
        SetAxisMax(VeltReader.ReadDouble());
        break;
    case 114:
        // The tic lengths are recomputed here; the stored ones come later in the record and
        // replace them.
        SetAxisWidth(AxisWidthFromStream(VeltReader.ReadInteger()));
        break;
    case 115:
        automatic(AutomaticMin);
        break;
    case 116:
        automatic(AutomaticMax);
        break;
    case 117:
        automatic(TimeAutomaticMinFirst);
        break;
    case 118:
        automatic(TimeAutomaticMinLast);
        break;
    case 119:
        automatic(AutomaticInterval);
        break;
    case 120:
        FMajorTicLenght = VeltReader.ReadInteger();
        break;
    case 121:
        FMinorTicLenght = VeltReader.ReadInteger();
        break;
    case 122:
        FAxisDateScaleType = EnumFromStream(VeltReader.ReadInteger(), adstDay, adstNone);
        break;
    case 123:
        FAxisValueScaleType = EnumFromStream(VeltReader.ReadInteger(), avstHHMMSS, avstValue);
        break;
    case 124:
        // Goes past SetAxisFormat, which would reset the scale types and automatic settings
        // already read and rescale the axis.
        FAxisFormat = EnumFromStream(VeltReader.ReadInteger(), sacElapsedTime, sacValue);
        break;
    case 126:
        FLabelPosition = EnumFromStream(VeltReader.ReadInteger(), lpUnder, lpLeft);
        break;
    case 137:
        // The setter also marks the unit as chosen, so a later change to elapsed time keeps the
        // stored one.
        SetIncreasingTimeScaleUnit(EnumFromStream(VeltReader.ReadInteger(), itsuDays, itsuSeconds));
        break;
    case 138:
        FShowAxisLabel = VeltReader.ReadBoolean();
        break;
    default:
        TGlyph::ReadItemFromStream(id, VeltReader);
    }
}

void TAxis::AssignTo(TPersistent &Dest) const
{
    auto *axis = dynamic_cast<TAxis *>(&Dest);
    if (!axis) {
        TGlyph::AssignTo(Dest);
        return;
    }
    // The format goes first because the smallest interval depends on it: a target still set to
    // ordinals would raise an interval of half a day to 1.
    axis->FAxisFormat = FAxisFormat;
    axis->FAxisDateScaleType = FAxisDateScaleType;
    axis->FAxisValueScaleType = FAxisValueScaleType;
    axis->FDrawGrid = FDrawGrid;
    axis->FLabelFont = FLabelFont;
    axis->SetInterval(FInterval);
    axis->FMajorTics = FMajorTics;
    axis->FSemiMinorTics = FSemiMinorTics;
    axis->FMinorTics = FMinorTics;
    axis->SetStartValue(FStartValue);
    axis->FTicColor = FTicColor;
    // Recomputes the target's tic lengths with its own canvas, which is why the source's lengths
    // are copied only further down.
    axis->SetAxisWidth(FAxisWidth);
    axis->FLabelPosition = FLabelPosition;
    axis->FShowAxisLabel = FShowAxisLabel;
    axis->FWidthConstraint = FWidthConstraint;
    axis->StartPoint = StartPoint;
    axis->StopPoint = StopPoint;
    axis->FIncreasingTimeScaleUnit = FIncreasingTimeScaleUnit;
    axis->UserDefinedIncreasingTimeScaleUnit = UserDefinedIncreasingTimeScaleUnit;
    axis->FShowUnitOfAxis = FShowUnitOfAxis;
    axis->FMajorTicLenght = FMajorTicLenght;
    axis->FMinorTicLenght = FMinorTicLenght;
    axis->FIndicateDaysWithColor = FIndicateDaysWithColor;
    axis->FAutomaticScale = FAutomaticScale;
    axis->FPercent = FPercent;
    axis->FLogarithmic = FLogarithmic;
    axis->FAxisNumberTag = FAxisNumberTag;
    // The base class adds its share at the end. The attached series and the canvas are not copied
    // here, so the target keeps its own.
    TGlyph::AssignTo(Dest);
}
