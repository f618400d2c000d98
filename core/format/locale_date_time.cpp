#include "core/format/locale_date_time.h"

#include "core/format/qyv_str_to_date_time.h"
#include "platform/base/exception.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int MaxDigits = 9;

// A run of ASCII digits at Pos; false when there is none or it is too long for a field.
bool ScanNumber(const QString &S, qsizetype &Pos, int &Number, int &Digits)
{
    Number = 0;
    Digits = 0;
    while (Pos < S.size() && S[Pos] >= u'0' && S[Pos] <= u'9') {
        if (++Digits > MaxDigits)
            return false;
        Number = Number * 10 + (S[Pos].unicode() - u'0');
        ++Pos;
    }
    return Digits > 0;
}

// Skips blanks; true when there were any.
bool SkipBlanks(const QString &S, qsizetype &Pos)
{
    const qsizetype start = Pos;
    while (Pos < S.size() && S[Pos] == u' ')
        ++Pos;
    return Pos > start;
}

// The separator Ch at Pos, blanks allowed around it.
bool ScanSeparator(const QString &S, qsizetype &Pos, QChar Ch)
{
    qsizetype pos = Pos;
    SkipBlanks(S, pos);
    if (pos >= S.size() || S[pos] != Ch)
        return false;
    ++pos;
    SkipBlanks(S, pos);
    Pos = pos;
    return true;
}

// The order of day, month and year in the short date format, as the letters 'd', 'm', 'y'.
std::array<char, 3> DateOrder(const QString &ShortDateFormat)
{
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

// A year of one or two digits: the century that puts it within the window before now; without a
// window, the current century.
int ExpandYear(int Year, int Digits, int Window)
{
    if (Digits > 2)
        return Year;
    const int windowStart = CurrentYear() - Window;
    int year = windowStart / 100 * 100 + Year;
    if (Window > 0 && year < windowStart)
        year += 100;
    return year;
}

bool ScanDate(const QString &S, qsizetype &Pos, TDateTime &Date, const FormatSettings &Settings,
              TLocaleDateTimeOptions Options)
{
    const std::array<char, 3> order = DateOrder(Settings.ShortDateFormat);
    const auto monthField = static_cast<size_t>(std::find(order.begin(), order.end(), 'm') - order.begin());
    std::array<int, 3> n{};
    std::array<int, 3> digits{};
    size_t fields = 0;
    for (; fields < 3; ++fields) {
        const qsizetype beforeSeparator = Pos;
        bool byBlank = false;
        if (fields > 0 && !ScanSeparator(S, Pos, Settings.DateSeparator)) {
            byBlank = Options.WrittenDates && SkipBlanks(S, Pos);
            if (!byBlank)
                break;
        }
        if (Options.WrittenDates && fields == monthField && Pos < S.size() && S[Pos].isLetter()) {
            if (!ScanMonthName(S, Pos, n[fields], Settings))
                return false;
            digits[fields] = 2;
        } else if (!ScanNumber(S, Pos, n[fields], digits[fields])) {
            if (!byBlank)
                return false;
            Pos = beforeSeparator;
            break;
        }
        // "15.03 10:00": what a blank led to was the hour of the time, not the year.
        if (byBlank && fields == 2 && ScanSeparator(S, Pos, Settings.TimeSeparator)) {
            Pos = beforeSeparator;
            break;
        }
    }
    if (fields < 2)
        return false;
    int day = 0;
    int month = 0;
    // Asking the clock costs a look at the time zone: only a date without its year needs it.
    int year = fields == 2 ? CurrentYear() : 0;
    size_t next = 0;
    for (const char letter : order) {
        if (letter == 'y' && fields == 2)
            continue;
        const int value = n[next];
        if (letter == 'd')
            day = value;
        else if (letter == 'm')
            month = value;
        else
            year = ExpandYear(value, digits[next], Settings.TwoDigitYearCenturyWindow);
        ++next;
    }
    return TryEncodeDate(year, month, day, Date);
}

// An AM or PM marker at Pos (the settings' texts or "AM"/"PM", any case); 0 none, -1 AM, 1 PM.
int ScanAmPm(const QString &S, qsizetype &Pos, const FormatSettings &Settings)
{
    qsizetype pos = Pos;
    SkipBlanks(S, pos);
    const QStringView rest = QStringView(S).mid(pos);
    for (const auto &[marker, kind] : {std::pair{Settings.TimeAMString, -1}, std::pair{Settings.TimePMString, 1},
                                       std::pair{QStringLiteral("AM"), -1}, std::pair{QStringLiteral("PM"), 1}})
    {
        if (!marker.isEmpty() && rest.startsWith(marker, Qt::CaseInsensitive)) {
            Pos = pos + marker.size();
            return kind;
        }
    }
    return 0;
}

bool ScanTime(const QString &S, qsizetype &Pos, TDateTime &Time, const FormatSettings &Settings)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliSecond = 0;
    int digits = 0;
    if (!ScanNumber(S, Pos, hour, digits))
        return false;
    const bool hasMinutes = ScanSeparator(S, Pos, Settings.TimeSeparator);
    if (hasMinutes) {
        if (!ScanNumber(S, Pos, minute, digits))
            return false;
        if (ScanSeparator(S, Pos, Settings.TimeSeparator)) {
            if (!ScanNumber(S, Pos, second, digits))
                return false;
            if (Pos < S.size() && S[Pos] == Settings.DecimalSeparator) {
                ++Pos;
                int fraction = 0;
                if (!ScanNumber(S, Pos, fraction, digits))
                    return false;
                // The digits are a fraction of the second: ".5" is half of it.
                milliSecond = static_cast<int>(std::lround(fraction * 1000.0 / std::pow(10.0, digits)));
            }
        }
    }
    const int amPm = ScanAmPm(S, Pos, Settings);
    // A bare number is no time.
    if (!hasMinutes && amPm == 0)
        return false;
    if (amPm != 0) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (amPm > 0 ? 12 : 0);
    }
    if (milliSecond == 1000) {
        // A fraction that rounds up to a whole second.
        milliSecond = 999;
    }
    return TryEncodeTime(hour, minute, second, milliSecond, Time);
}

} // namespace

bool TryLocaleStrToDateTime(const QString &Text, TDateTime &Value, const FormatSettings &Settings,
                            TLocaleDateTimeOptions Options)
{
    const QString s = Text.trimmed();
    qsizetype pos = 0;
    TDateTime date = 0;
    TDateTime time = 0;
    if (ScanDate(s, pos, date, Settings, Options)) {
        SkipBlanks(s, pos);
        if (pos < s.size() && !ScanTime(s, pos, time, Settings))
            return false;
    } else {
        pos = 0;
        if (!Options.TimeAlone || !ScanTime(s, pos, time, Settings))
            return false;
    }
    SkipBlanks(s, pos);
    if (pos != s.size())
        return false;
    // Before the epoch the time of day still counts forward from midnight.
    Value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime LocaleStrToDateTime(const QString &Text, const FormatSettings &Settings, TLocaleDateTimeOptions Options)
{
    TDateTime value = 0;
    if (!TryLocaleStrToDateTime(Text, value, Settings, Options))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(Text));
    return value;
}
