#pragma once

#include <QDateTime>
#include <cstdint>
#include <memory>

// A point in local wall-clock time as a day number: days since 1899-12-30, the fraction being the
// time of day. For days before the epoch the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00), as on the original platform.
using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr double SecsPerDay = 86400.0;
constexpr double MinsPerDay = 1440.0;
constexpr double HoursPerDay = 24.0;

struct TDateParts
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

struct TTimeParts
{
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Raise EConvertError for a date or time outside the calendar.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond);
bool TryEncodeDate(int year, int month, int day, TDateTime &result);
bool TryEncodeTime(int hour, int minute, int second, int milliSecond, TDateTime &result);

// Whether a day number is a time of the calendar (years 1 to 9999), as every date routine
// needs; not so for NaN, the infinities and numbers far outside.
bool IsPossibleTime(TDateTime value);

// Split rounding the time to the nearest millisecond, carrying into the date.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
// 1 = Sunday … 7 = Saturday.
int DayOfWeek(TDateTime value);

QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime &value);
TDateTime QDateToDateTime(const QDate &value);

// The source of "now"; tests install a fixed one.
class TClock
{
public:
    virtual ~TClock() = default;
    virtual TDateTime Now() const = 0;
};

class TSystemClock : public TClock
{
public:
    TDateTime Now() const override;
};

class TFixedClock : public TClock
{
public:
    explicit TFixedClock(TDateTime now) : FNow(now) {}
    TDateTime Now() const override { return FNow; }
    void SetNow(TDateTime now) { FNow = now; }

private:
    TDateTime FNow;
};

// Installs a clock for the whole process; nullptr restores the system clock.
void SetClock(std::unique_ptr<TClock> clock);
const TClock &Clock();

TDateTime Now();
TDateTime Date();
TDateTime Time();
