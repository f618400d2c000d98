/*
 * Parses a date with an optional time by the locale's settings, from left to right. The scan
 * functions share one position: each moves it past what it accepted, and the next goes on from
 * there. The date comes first and is required; whatever text is left after the time makes the
 * whole parse fail.
 */
#include "sources/readers/monitoring/locale_date_time.h"

#include "platform/base/string_helpers.h"

#include <array>

namespace {

// Reads the digits at Pos; false when there are none or too many.
bool ScanNumber(const QString &S, qsizetype &Pos, int &Number, int &Digits)
{
    Number = 0;
    Digits = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number; hence the ASCII test.
    while (Pos < S.size() && S[Pos].isDigit() && S[Pos].unicode() < 128) {
        // Four digits are enough for a year, and the limit keeps Number from overflowing; "20240"
        // is refused.
        if (++Digits > 4)
            return false;
        Number = Number * 10 + (S[Pos].unicode() - '0');
        ++Pos;
    }
    return Digits > 0;
}

// Leaves Pos alone on a mismatch, so that callers can try another character at the same place.
bool ScanChar(const QString &S, qsizetype &Pos, QChar Ch)
{
    if (Pos < S.size() && S[Pos] == Ch) {
        ++Pos;
        return true;
    }
    return false;
}

void SkipBlanks(const QString &S, qsizetype &Pos)
{
    while (Pos < S.size() && S[Pos] == QLatin1Char(' '))
        ++Pos;
}

// The order of day, month and year by the first of them in the short date format.
enum TDateOrder { doMDY, doDMY, doYMD };

TDateOrder DateOrder(const QString &ShortDateFormat)
{
    // Separators and other letters are passed over: "yyyy-MM-dd" gives doYMD at its first
    // character.
    for (const QChar ch : ShortDateFormat) {
        const QChar c = ch.toLower();
        if (c == QLatin1Char('d'))
            return doDMY;
        if (c == QLatin1Char('y'))
            return doYMD;
        if (c == QLatin1Char('m'))
            return doMDY;
    }
    return doMDY;
}

// A month written as a name of the settings (long names first, so "June" is not taken as "Jun").
bool ScanMonthName(const QString &S, qsizetype &Pos, int &Month, const FormatSettings &Settings)
{
    for (const QStringList *names : {&Settings.LongMonthNames, &Settings.ShortMonthNames})
        for (qsizetype i = 0; i < names->size(); ++i) {
            const QString &name = (*names)[i];
            if (!name.isEmpty() && QStringView(S).mid(Pos).startsWith(name, Qt::CaseInsensitive)) {
                Pos += name.size();
                Month = static_cast<int>(i) + 1;
                return true;
            }
        }
    return false;
}

bool ScanDate(const QString &S, qsizetype &Pos, TDateTime &Date, const FormatSettings &Settings)
{
    const TDateOrder order = DateOrder(Settings.ShortDateFormat);
    // The month stands second in both doDMY and doYMD; a name is accepted only at the month's
    // place.
    const int monthPart = order == doMDY ? 0 : 1;
    std::array<int, 3> n{};
    std::array<int, 3> digits{};
    int parts = 0;
    for (; parts < 3; ++parts) {
        // Locales whose short date is written with blanks ("d MMM yyyy") part it with them.
        if (parts > 0 && !ScanChar(S, Pos, Settings.DateSeparator) && !ScanChar(S, Pos, QLatin1Char(' ')))
            break;
        const auto part = static_cast<size_t>(parts);
        if (parts == monthPart && Pos < S.size() && S[Pos].isLetter()) {
            if (!ScanMonthName(S, Pos, n[part], Settings))
                return false;
            digits[part] = 2;
        } else if (!ScanNumber(S, Pos, n[part], digits[part])) {
            return false;
        }
    }
    if (parts < 2)
        return false;
    int year = DecodeDate(Now()).Year;
    int yearDigits = 4;
    int month;
    int day;
    // Two parts hold no year, so doYMD reads them as month and day, just like doMDY: "3/5" is 5
    // March.
    if (parts == 2) {
        if (order == doDMY) {
            day = n[0];
            month = n[1];
        } else {
            month = n[0];
            day = n[1];
        }
    } else if (order == doMDY) {
        month = n[0];
        day = n[1];
        year = n[2];
        yearDigits = digits[2];
    } else if (order == doDMY) {
        day = n[0];
        month = n[1];
        year = n[2];
        yearDigits = digits[2];
    } else {
        year = n[0];
        yearDigits = digits[0];
        month = n[1];
        day = n[2];
    }
    if (yearDigits <= 2) {
        // The century that puts the year within the window before now.
        const int current = DecodeDate(Now()).Year;
        const int windowStart = current - Settings.TwoDigitYearCenturyWindow;
        // Starts from the century of the window's first year. With 2024 as the current year and a
        // window of 50, the window starts at 1974: 80 becomes 1980, while 30 becomes 1930, lies
        // before the window and moves on to 2030. With a window of 0 the current century is kept.
        year += windowStart / 100 * 100;
        if (Settings.TwoDigitYearCenturyWindow > 0 && year < windowStart)
            year += 100;
    }
    return TryEncodeDate(year, month, day, Date);
}

bool ScanTime(const QString &S, qsizetype &Pos, TDateTime &Time, const FormatSettings &Settings)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    int digits = 0;
    // Hours and minutes are both required; a lone number is no time.
    if (!ScanNumber(S, Pos, hour, digits) || !ScanChar(S, Pos, Settings.TimeSeparator) ||
        !ScanNumber(S, Pos, minute, digits))
        return false;
    if (ScanChar(S, Pos, Settings.TimeSeparator)) {
        if (!ScanNumber(S, Pos, second, digits))
            return false;
        if (ScanChar(S, Pos, Settings.DecimalSeparator) && !ScanNumber(S, Pos, msec, digits))
            return false;
    }
    SkipBlanks(S, Pos);
    const QString rest = S.mid(Pos);
    // The locale's own markers are tried before the plain "AM" and "PM", and an empty one is
    // skipped, since every text starts with it.
    for (const auto &[marker, pm] : {std::pair{Settings.TimeAMString, false}, std::pair{Settings.TimePMString, true},
                                     std::pair{QStringLiteral("AM"), false}, std::pair{QStringLiteral("PM"), true}})
    {
        if (!marker.isEmpty() && rest.startsWith(marker, Qt::CaseInsensitive)) {
            // With a marker the hour must be 1 to 12, so "15:00 PM" is refused.
            if (hour > 12 || hour == 0)
                return false;
            // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 3 PM gives
            // 15.
            hour = hour % 12 + (pm ? 12 : 0);
            Pos += marker.size();
            break;
        }
    }
    return TryEncodeTime(hour, minute, second, msec, Time);
}

} // namespace

// Value is written only on success; after false it still holds what the caller put there.
bool TryStrToDateTimeByLocale(const QString &Text, TDateTime &Value, const FormatSettings &Settings)
{
    const QString s = Trim(Text);
    qsizetype pos = 0;
    TDateTime date = 0;
    if (!ScanDate(s, pos, date, Settings))
        return false;
    SkipBlanks(s, pos);
    TDateTime time = 0;
    if (pos < s.size() && !ScanTime(s, pos, time, Settings))
        return false;
    SkipBlanks(s, pos);
    if (pos != s.size())
        return false;
    // Days before the epoch count their time forward from midnight.
    Value = date < 0 ? date - time : date + time;
    return true;
}
