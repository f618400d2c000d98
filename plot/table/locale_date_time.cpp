/*
 * Turns text written in a locale's short form into a TDateTime and raises one error for what it
 * can't read. StrToDateTime sorts the blank-separated tokens into marker, time and date and hands
 * the pieces to ParseDate and ParseTime. Both also get the full text, so that Invalid can quote
 * the whole input. Calendar limits are left to TryEncodeDate, and the two parts are joined at the
 * end.
 */
#include "plot/table/locale_date_time.h"

#include "core/util/float_format.h"
#include "core/util/qyv_str_to_date_time.h"
#include "core/util/sysutils_format.h"
#include "platform/base/exception.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

[[noreturn]] void Invalid(const QString &Text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(Text));
}

bool IsMarker(const QString &Token, const QString &Own, const char *Default)
{
    return (!Own.isEmpty() && Token.compare(Own, Qt::CaseInsensitive) == 0) ||
           Token.compare(QLatin1String(Default), Qt::CaseInsensitive) == 0;
}

// The order of day, month and year in the short date format, as the letters 'd', 'm', 'y'.
std::array<char, 3> DateOrder(const QString &ShortDateFormat)
{
    // Takes each letter at its first appearance, so "dd.mm.yyyy" gives d, m, y. The search covers
    // just the n slots filled so far.
    std::array<char, 3> order{};
    size_t n = 0;
    for (const QChar c : ShortDateFormat.toLower()) {
        const char letter = c.toLatin1();
        if ((letter == 'd' || letter == 'm' || letter == 'y') && n < 3 &&
            std::find(order.begin(), order.begin() + n, letter) == order.begin() + n)
            order[n++] = letter;
    }
    if (n < 3)
        return {'m', 'd', 'y'};
    return order;
}

// Places a year below 100 in the hundred years that begin Window years before the current one.
// With a current year of 2024 and a window of 50 the pivot is 1974: 74 becomes 1974, while 73
// first gives 1973, falls below the pivot and becomes 2073.
int ExpandYear(int Year, int Window)
{
    if (Year >= 100)
        return Year;
    const int pivot = CurrentYear() - Window;
    int year = pivot / 100 * 100 + Year;
    if (year < pivot)
        year += 100;
    return year;
}

TDateTime ParseDate(const QString &DateText, const QString &Text, const FormatSettings &Settings)
{
    const QStringList fields = DateText.split(Settings.DateSeparator);
    if (fields.size() < 2 || fields.size() > 3)
        Invalid(Text);
    std::array<int32_t, 3> numbers{};
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].isEmpty() || !TryStrToInt(fields[i], numbers[static_cast<size_t>(i)]))
            Invalid(Text);
    int day = 0;
    int month = 0;
    int year = CurrentYear();
    const std::array<char, 3> order = DateOrder(Settings.ShortDateFormat);
    // Moves on only when a number is used. With two fields the year's place is skipped, so "5/6"
    // in the order y, m, d gives month 5 and day 6.
    size_t next = 0;
    for (const char letter : order) {
        if (letter == 'y' && fields.size() == 2)
            continue;
        const int value = numbers[next++];
        if (letter == 'd')
            day = value;
        else if (letter == 'm')
            month = value;
        else
            year = ExpandYear(value, Settings.TwoDigitYearCenturyWindow);
    }
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        Invalid(Text);
    return date;
}

TDateTime ParseTime(const QString &TimeText, int AmPm, const QString &Text, const FormatSettings &Settings)
{
    const QStringList fields = TimeText.split(Settings.TimeSeparator);
    if (fields.size() < 2 || fields.size() > 3)
        Invalid(Text);
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t milliSecond = 0;
    if (!TryStrToInt(fields[0], hour) || !TryStrToInt(fields[1], minute))
        Invalid(Text);
    if (fields.size() == 3) {
        const QStringList parts = fields[2].split(Settings.DecimalSeparator);
        if (parts.size() > 2 || !TryStrToInt(parts[0], second))
            Invalid(Text);
        // The digits are read as a decimal fraction: "5" becomes 0.5 and so 500 ms, "05" becomes
        // 50 ms.
        if (parts.size() == 2) {
            double fraction = 0;
            if (!TryStrToFloat(QStringLiteral("0") + Settings.DecimalSeparator + parts[1], fraction, Settings))
                Invalid(Text);
            milliSecond = static_cast<int32_t>(std::lround(fraction * 1000));
        }
    }
    if (AmPm != 0) {
        if (hour < 1 || hour > 12)
            Invalid(Text);
        // The modulo turns 12 into 0 first, so 12 AM is hour 0 and 12 PM is 0 + 12 = 12.
        hour %= 12;
        if (AmPm > 0)
            hour += 12;
    }
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, milliSecond, time))
        Invalid(Text);
    return time;
}

} // namespace

TDateTime StrToDateTime(const QString &Text, const FormatSettings &Settings)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList tokens = Text.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString dateText;
    QString timeText;
    int amPm = 0; // -1 AM, 1 PM
    // A slot is filled once, so a second time ends in Invalid. The date must come before the time.
    for (const QString &token : tokens) {
        if (amPm == 0 && IsMarker(token, Settings.TimeAMString, "AM"))
            amPm = -1;
        else if (amPm == 0 && IsMarker(token, Settings.TimePMString, "PM"))
            amPm = 1;
        else if (timeText.isEmpty() && token.contains(Settings.TimeSeparator))
            timeText = token;
        else if (dateText.isEmpty() && timeText.isEmpty() && token.contains(Settings.DateSeparator))
            dateText = token;
        else
            Invalid(Text);
    }
    if (dateText.isEmpty() && timeText.isEmpty())
        Invalid(Text);
    if (amPm != 0 && timeText.isEmpty())
        Invalid(Text);
    const TDateTime date = dateText.isEmpty() ? 0 : ParseDate(dateText, Text, Settings);
    const TDateTime time = timeText.isEmpty() ? 0 : ParseTime(timeText, amPm, Text, Settings);
    // Before the epoch the time of day still counts forward from midnight.
    return date < 0 ? date - time : date + time;
}
