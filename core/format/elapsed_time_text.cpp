/*
 * Turns a span in days into text for a chosen largest unit. The span is first rounded to whole
 * seconds and then split by integer division, so a carry reaches the higher fields: 59.6 seconds
 * in minutes give "01m00s", not 60 seconds. The sign is added to the text at the very end.
 */
#include "core/format/elapsed_time_text.h"

#include "core/format/sysutils_format.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <cmath>

namespace {

QString HoursText(const TElapsedTimeText &parts, bool omitZeroSeconds, const FormatSettings &settings)
{
    const QString separator(settings.TimeSeparator);
    if (parts.Seconds == 0 && omitZeroSeconds)
        return Format(QStringLiteral("%0:.2d%3:s%1:.2d"), {parts.Hours, parts.Minutes, parts.Seconds, separator},
                      settings);
    // The numbers before the colons pick arguments by position, which lets the separator, argument
    // 3, be used twice.
    return Format(QStringLiteral("%0:.2d%3:s%1:.2d%3:s%2:.2d"), {parts.Hours, parts.Minutes, parts.Seconds, separator},
                  settings);
}

} // namespace

TElapsedTimeText ElapsedTimeToText(double value, TIncreasingTimeScaleUnit unit, bool omitZeroSeconds,
                                   const FormatSettings &settings)
{
    // Adding half a second and cutting is rounding to the nearest second.
    const int64_t totalSeconds = Trunc(std::fabs(value) * SecsPerDay + 0.5);
    const int64_t secondsPerDay = static_cast<int64_t>(SecsPerDay);
    const int64_t days = totalSeconds / secondsPerDay;
    // For 1.5 days, 129600 seconds, this leaves 43200 seconds beside 1 day, shown as "1  12:00:00"
    // with ":" as separator.
    const int64_t secondOfDay = totalSeconds % secondsPerDay;

    TElapsedTimeText result;
    switch (unit) {
    case itsuSeconds:
        // The unit's own field has no upper bound, so it is clamped; the remainders of the other
        // fields always fit.
        result.Seconds = ClampToInt32(totalSeconds);
        result.Text = Format(QStringLiteral("%.2d"), {result.Seconds}, settings) + QStringLiteral("s");
        break;
    case itsuMinutes:
        result.Minutes = ClampToInt32(totalSeconds / 60);
        result.Seconds = static_cast<int32_t>(totalSeconds % 60);
        result.Text = Format(QStringLiteral("%.2d%s%.2d%s"), {result.Minutes, "m", result.Seconds, "s"}, settings);
        break;
    case itsuHours:
        result.Hours = ClampToInt32(totalSeconds / 3600);
        result.Minutes = static_cast<int32_t>(totalSeconds / 60 % 60);
        result.Seconds = static_cast<int32_t>(totalSeconds % 60);
        result.Text = HoursText(result, omitZeroSeconds, settings);
        break;
    case itsuDays:
        result.Days = ClampToInt32(days);
        result.Hours = static_cast<int32_t>(secondOfDay / 3600);
        result.Minutes = static_cast<int32_t>(secondOfDay / 60 % 60);
        result.Seconds = static_cast<int32_t>(secondOfDay % 60);
        result.Text = IntToStr(result.Days) + QStringLiteral("  ") + HoursText(result, omitZeroSeconds, settings);
        break;
    }
    // The number fields stay magnitudes; callers that need the sign must take it from value.
    if (value < 0)
        result.Text.prepend(u'-');
    return result;
}
