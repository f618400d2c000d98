/*
 * Converts between calendar dates, times of day and a day count stored as a double, whose whole
 * part counts days from 1899-12-30 and whose fraction is the time. Decoding goes through one split
 * into days and milliseconds, so date and time parts agree on rounding. The current time comes
 * from a replaceable clock, with the system's as the fallback.
 */
#include "platform/base/tdatetime.h"

#include "platform/base/exception.h"

#include <cmath>

namespace {

// Constant-initialised, so static initialisers of other files may already convert dates.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019); // 1899-12-30

// A local static is built on first use, so it is ready even when another file's static initialiser
// asks for the time.
std::unique_ptr<TClock> &InstalledClock()
{
    static std::unique_ptr<TClock> clock;
    return clock;
}

// Whole days and milliseconds of the day, with the time rounded to the millisecond.
void Split(TDateTime value, int64_t &days, int64_t &msecs)
{
    // Before the epoch the fraction still counts forward from midnight: -1.25 is day -1 at 06:00,
    // that is 1899-12-29 06:00.
    days = static_cast<int64_t>(std::trunc(value));
    double frac = std::fabs(value - static_cast<double>(days));
    msecs = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
    // Rounding can reach a full day: 1.9999999999 gives 86400000 milliseconds and becomes day 2 at
    // midnight.
    if (msecs >= static_cast<int64_t>(MSecsPerDay)) {
        msecs -= static_cast<int64_t>(MSecsPerDay);
        days += 1; // the next calendar day, before the epoch as after it
    }
}

} // namespace

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // Days of the proleptic Gregorian calendar counted in 400-year eras from 0000-03-01, with
    // March first so that the leap day ends a year: plain arithmetic, for readers that encode a
    // date per sample. 693899 days lie between that start and 1899-12-30.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400; // y >= 0
    const int yearOfEra = y - era * 400;
    // The 153/5 term gives the days before the month, counted from March: for May it is (153 * 2 +
    // 2) / 5 = 61, the 31 of March and 30 of April.
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Check with 1899-12-30: era 4, year 299 of it, day of year 304, day of era 109511; 584388 +
    // 109511 - 693899 = 0.
    result = static_cast<double>(era * 146097 + dayOfEra - 693899);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int milliSecond, TDateTime &result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || milliSecond < 0 ||
        milliSecond > 999)
        return false;
    // 18:00 is 64800000 milliseconds, so 0.75.
    result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + milliSecond) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond)
{
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, milliSecond, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

TDateParts DecodeDate(TDateTime value)
{
    int64_t days = 0, msecs = 0;
    Split(value, days, msecs);
    const QDate d = kEpoch.addDays(days);
    return {d.year(), d.month(), d.day()};
}

TTimeParts DecodeTime(TDateTime value)
{
    int64_t days = 0, msecs = 0;
    Split(value, days, msecs);
    const int ms = static_cast<int>(msecs);
    // 3723004 milliseconds give 1, 2, 3 and 4: 01:02:03.004.
    return {ms / 3600000, (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000};
}

// Counts from 1 for Sunday to 7 for Saturday: Qt's Sunday, 7, becomes 0 + 1, and its Saturday, 6,
// becomes 7. Day 0 was a Saturday.
int DayOfWeek(TDateTime value)
{
    int64_t days = 0, msecs = 0;
    Split(value, days, msecs);
    // QDate: 1 = Monday … 7 = Sunday.
    return kEpoch.addDays(days).dayOfWeek() % 7 + 1;
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    int64_t days = 0, msecs = 0;
    Split(value, days, msecs);
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

TDateTime QDateToDateTime(const QDate &value) { return static_cast<double>(kEpoch.daysTo(value)); }

TDateTime QDateTimeToDateTime(const QDateTime &value)
{
    // The day count carries no time zone, so a value in another zone is first turned into local
    // time.
    const QDateTime local = value.toLocalTime();
    const double days = QDateToDateTime(local.date());
    const double frac = local.time().msecsSinceStartOfDay() / MSecsPerDay;
    // The mirror of Split: 1899-12-29 06:00 is day -1 less 0.25, so -1.25.
    return days < 0 ? days - frac : days + frac;
}

TDateTime TSystemClock::Now() const { return QDateTimeToDateTime(QDateTime::currentDateTime()); }

// Replacing the clock destroys the one installed before, so a reference got earlier from Clock()
// must not be kept across this call. A null pointer brings the system clock back.
void SetClock(std::unique_ptr<TClock> clock) { InstalledClock() = std::move(clock); }

const TClock &Clock()
{
    static const TSystemClock systemClock;
    const auto &installed = InstalledClock();
    if (installed)
        return *installed;
    return systemClock;
}

TDateTime Now() { return Clock().Now(); }

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time()
{
    // Read once, so the day taken off belongs to the same instant even around midnight.
    const TDateTime now = Now();
    return now - std::trunc(now);
}

bool IsPossibleTime(TDateTime value)
{
    // 0001-01-01 and the end of 9999-12-31.
    constexpr TDateTime firstDay = -693593.0;
    // Exclusive: 9999-12-31 is day 2958465, and its times lie below this bound.
    constexpr TDateTime endOfLastDay = 2958466.0;
    return std::isfinite(value) && value >= firstDay && value < endOfLastDay;
}
