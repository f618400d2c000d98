/*
 * Turns tick values, measured in days for times, into the texts drawn at an axis. Elapsed times
 * are first rounded to whole milliseconds and split into integer parts, and the unit then decides
 * which parts appear. Dates and clock times go through a format pattern chosen from the tick
 * distance, plain numbers through the general number format. The functions keep no state between
 * calls.
 */
#include "core/axis/axis_labels.h"

#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <cmath>

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;

// The parts of an elapsed time; the counts above a remainder are whole numbers of their unit.
struct TElapsedParts
{
    QString Sign;
    int64_t TotalMs = 0;
    int64_t Hours = 0;   // of the time of day
    int64_t Minutes = 0; // of the hour
    int64_t Seconds = 0; // of the minute
};

// Rounding to milliseconds comes before the split, so a value a hair below a full hour still
// counts as that hour. The sign is taken off first because % on a negative count would give
// negative parts. For 2.25 days TotalMs is 194400000, the remainder after two days is 21600000,
// and Hours becomes 6.
TElapsedParts SplitElapsed(double v)
{
    TElapsedParts p;
    const int64_t ms = Round(v * MSecsPerDay);
    p.Sign = ms < 0 ? QStringLiteral("-") : QString();
    p.TotalMs = ms < 0 ? -ms : ms;
    p.Hours = p.TotalMs % kMsPerDay / kMsPerHour;
    p.Minutes = p.TotalMs % kMsPerHour / kMsPerMinute;
    p.Seconds = p.TotalMs % kMsPerMinute / kMsPerSecond;
    return p;
}

// The scale type sets the coarsest pattern, and a tick distance below its smallest unit adds finer
// parts, since neighbouring ticks would otherwise read the same. With avstHH, ticks half an hour
// apart give "hh:mm".
QString TimePattern(TAxisValueScaleType ValueScaleType, double MajorTics)
{
    const double second = 1 / SecsPerDay;
    const double minute = 1 / MinsPerDay;
    const double hour = 1 / HoursPerDay;
    switch (ValueScaleType) {
    case avstHH:
        if (MajorTics < second)
            return QStringLiteral("hh:mm:ss.zzz");
        if (MajorTics < minute)
            return QStringLiteral("hh:mm:ss");
        return MajorTics < hour ? QStringLiteral("hh:mm") : QStringLiteral("hh");
    case avstHHMM:
        if (MajorTics < second)
            return QStringLiteral("hh:mm:ss.zzz");
        return MajorTics < minute ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm");
    case avstHHMMSS:
        return MajorTics < second ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss");
    case avstValue:
        break;
    }
    return QString();
}

} // namespace

QString AxisNumberText(double v, const FormatSettings &Settings) { return FloatToStrF(v, ffGeneral, 7, 4, Settings); }

// The leading count is taken from the total and does not wrap: 26.5 hours in itsuHours reads
// "26:30". Parts that are zero at the fine end are dropped, so the same axis can mix "2" and
// "02:30".
QString ElapsedTimeAxisLabel(double v, TIncreasingTimeScaleUnit Unit, const FormatSettings &Settings)
{
    const TElapsedParts p = SplitElapsed(v);
    const auto text = [&](const char *pattern, TFormatArgs args) {
        return p.Sign + Format(QString::fromLatin1(pattern), args, Settings);
    };
    switch (Unit) {
    case itsuSeconds:
        // Seconds keep their fraction and take their sign from the number itself, so p.Sign is not
        // added.
        return AxisNumberText(v * SecsPerDay, Settings);
    case itsuMinutes:
        if (p.Seconds != 0)
            return text("%.2d:%.2d", {p.TotalMs / kMsPerMinute, p.Seconds});
        return IntToStr(Round(v * MinsPerDay));
    case itsuHours:
        if (p.Seconds != 0)
            return text("%.2d:%.2d:%.2d", {p.TotalMs / kMsPerHour, p.Minutes, p.Seconds});
        if (p.Minutes != 0)
            return text("%.2d:%.2d", {p.TotalMs / kMsPerHour, p.Minutes});
        return IntToStr(Round(v * HoursPerDay));
    case itsuDays: {
        const int64_t days = p.TotalMs / kMsPerDay;
        if (p.Seconds != 0)
            return text("%d days %.2d:%.2d:%.2d", {days, p.Hours, p.Minutes, p.Seconds});
        if (p.Minutes != 0)
            return text("%d days %.2d:%.2d", {days, p.Hours, p.Minutes});
        if (p.Hours != 0)
            return text("%d days %.2d hours", {days, p.Hours});
        return IntToStr(Round(v));
    }
    }
    return QString();
}

TAxisLabelText MajorTicLabel(double v, TSerieAxisCapabilities Format, TAxisValueScaleType ValueScaleType,
                             TAxisDateScaleType DateScaleType, TIncreasingTimeScaleUnit Unit, double MajorTics,
                             double StartValue, const FormatSettings &Settings)
{
    TAxisLabelText label;
    if (Format == sacElapsedTime) {
        label.First = ElapsedTimeAxisLabel(v, Unit, Settings);
        return label;
    }
    if (DateScaleType == adstDate) {
        // The test looks at the start of the axis and not at v, so the ticks of one axis all get
        // the same kind of second line.
        if (StartValue < EncodeDate(1, 1, 1))
            label.Second = QStringLiteral("day ") + IntToStr(Trunc(v));
        else
            label.Second = FormatDateTime(QStringLiteral("ddddd"), v, Settings);
    }
    // Stepping in fractions can leave the zero tick at something like 1E-17. With ticks 0.1 apart,
    // anything closer to zero than 0.00001 is written as "0".
    if (ValueScaleType == avstValue)
        label.First = std::fabs(v) < MajorTics / 10000 ? QStringLiteral("0") : AxisNumberText(v, Settings);
    else
        label.First = FormatDateTime(TimePattern(ValueScaleType, MajorTics), v, Settings);
    return label;
}

QString ElapsedTimeUnitWord(TIncreasingTimeScaleUnit Unit)
{
    switch (Unit) {
    case itsuSeconds:
        return QStringLiteral("Seconds");
    case itsuMinutes:
        return QStringLiteral("Minutes");
    case itsuHours:
        return QStringLiteral("Hours");
    case itsuDays:
        return QStringLiteral("days");
    }
    return QString();
}

// Units are tried from the largest down, and the first that divides the interval without remainder
// wins: 36 hours is no whole number of days and gives "36 hours", 90 minutes gives "90 minutes". A
// negative interval or one with a fraction of a second yields no text.
std::optional<QString> AxisIntervalBoxText(double Interval, bool FollowsNewest, const FormatSettings &Settings)
{
    const int64_t ms = Round(Interval * MSecsPerDay);
    if (ms < 0)
        return std::nullopt;
    QString text;
    if (ms % kMsPerDay == 0) {
        const int64_t days = ms / kMsPerDay;
        text = Format(days <= 1 ? QStringLiteral("%d day") : QStringLiteral("%d days"), {days}, Settings);
    } else if (ms % kMsPerHour == 0) {
        text = Format(QStringLiteral("%d hours"), {ms / kMsPerHour}, Settings);
    } else if (ms % kMsPerMinute == 0) {
        text = Format(QStringLiteral("%d minutes"), {ms / kMsPerMinute}, Settings);
    } else if (ms % kMsPerSecond == 0) {
        text = Format(QStringLiteral("%d seconds"), {ms / kMsPerSecond}, Settings);
    } else {
        return std::nullopt;
    }
    if (!FollowsNewest)
        text += QLatin1Char('>');
    return text;
}
