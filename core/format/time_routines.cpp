/*
 * Helpers on day numbers, where 1.0 is a day and the fraction is the time of day. They share no
 * state and do not call one another. The two converters return a NaN or infinity unchanged before
 * doing any arithmetic on it.
 */
#include "core/format/time_routines.h"

#include "core/format/date_time_format.h"
#include "core/format/sysutils_format.h"
#include "platform/base/rounding.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cmath>

double MaxOfArray(std::span<const double> values)
{
    if (values.empty())
        return 0.0;
    // Starting from the first value rather than 0 gives the right answer when all values are
    // negative.
    double result = values[0];
    for (const double v : values.subspan(1))
        if (v > result)
            result = v;
    return result;
}

TDateTime UTCToLocalTime(TDateTime x)
{
    if (!std::isfinite(x))
        return x;
    QDateTime utc = DateTimeToQDateTime(x);
    if (!utc.isValid())
        return x;
    // Only relabels the clock reading as UTC without shifting it; toLocalTime then does the shift.
    utc.setTimeSpec(Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    if (!local.isValid())
        return x;
    return QDateTimeToDateTime(local);
}

TDateTime RoundDateTimeToMs(TDateTime x)
{
    if (!std::isfinite(x))
        return x;
    // The sign is set aside so that day and fraction split the same way on both sides of zero:
    // -1.25 is handled as 1 and 0.25.
    const double magnitude = std::fabs(x);
    const double days = std::trunc(magnitude);
    // Decoding takes the time to the nearest millisecond, as the date and time routines do.
    const double msecs = std::round((magnitude - days) * MSecsPerDay);
    // A fraction that rounds up to a full day's milliseconds carries into the next day here.
    const double result = days + msecs / MSecsPerDay;
    return x < 0 ? -result : result;
}

QString DurationToText(TDateTime x)
{
    // Rounding to whole seconds comes before the split, so 59.6 s becomes 01 min 00 s and never 60
    // s. For 93784 s the split gives 1 day and 7384 s left, then 2 h, 3 min and 4 s.
    const int64_t total = Round(std::fabs(x) * SecsPerDay);
    const int64_t secondsPerDay = static_cast<int64_t>(SecsPerDay);
    const int64_t days = total / secondsPerDay;
    const int64_t second = total % secondsPerDay;
    const QString format = x < 0 ? QCoreApplication::translate("DurationToText", "-%d %s %.2d %s %.2d %s %.2d %s")
                                 : QCoreApplication::translate("DurationToText", "%d %s %.2d %s %.2d %s %.2d %s");
    // The arguments must keep the order of the pattern, each number followed by its unit.
    return Format(format,
                  {days, QCoreApplication::translate("DurationToText", "days"), second / 3600,
                   QCoreApplication::translate("DurationToText", "h"), second / 60 % 60,
                   QCoreApplication::translate("DurationToText", "min"), second % 60,
                   QCoreApplication::translate("DurationToText", "s")},
                  FormatSettings());
}

QString TimeToHHNNSS(TDateTime x, const FormatSettings &settings)
{
    return FormatDateTime(QCoreApplication::translate("TimeToHHNNSS", "hh:nn:ss"), x, settings);
}
