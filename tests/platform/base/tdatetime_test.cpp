/*
 * Tests dates held as a double: whole days since 30 December 1899, with the time of day as the
 * fraction. Encoding, decoding and the conversion to Qt's types are compared with literals and
 * with QDate's own day count. The clock behind Now, Date and Time is shared by the process, so a
 * test that replaces it must put it back.
 */
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(TDateTimeNumbers, EncodeAndDecodeAroundTheEpoch)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2024, 2, 29), 45351.0);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);

    // Before the epoch the fraction still counts forward from midnight.
    const TDateParts d = DecodeDate(-1.25);
    EXPECT_EQ(d.Year, 1899);
    EXPECT_EQ(d.Month, 12);
    EXPECT_EQ(d.Day, 29);
    EXPECT_EQ(DecodeTime(-1.25).Hour, 6);

    // Rounding to the millisecond carries into the next day.
    const TDateTime almostMidnight = 45351.0 + (MSecsPerDay - 0.2) / MSecsPerDay;
    // 0.2 ms before midnight rounds to a full day, so 29 February 2024 becomes 1 March at hour 0;
    // date and time must carry alike.
    EXPECT_EQ(DecodeDate(almostMidnight).Day, 1);
    EXPECT_EQ(DecodeDate(almostMidnight).Month, 3);
    EXPECT_EQ(DecodeTime(almostMidnight).Hour, 0);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1); // a Sunday
}

TEST(TDateTimeNumbers, EveryDayOfTheCalendarEncodesAsQDateCountsIt)
{
    // The arithmetic against Qt's own calendar, leap centuries and both ends of the range included.
    const QDate epoch(1899, 12, 30);
    for (QDate day(1, 1, 1); day <= QDate(9999, 12, 31); day = day.addDays(1)) {
        // No date in the range encodes to -1e9, so an output left unwritten shows.
        TDateTime encoded = -1e9;
        ASSERT_TRUE(TryEncodeDate(day.year(), day.month(), day.day(), encoded)) << day.toString().toStdString();
        ASSERT_EQ(encoded, static_cast<double>(epoch.daysTo(day))) << day.toString().toStdString();
    }
    // A refused date leaves the output as it was, here 7. 1900 and 2100 are no leap years, and the
    // years stop at 1 and 9999.
    TDateTime untouched = 7;
    for (const auto &[year, month, day] : {std::tuple{1900, 2, 29},
                                           {2100, 2, 29},
                                           {0, 12, 31},
                                           {10000, 1, 1},
                                           {2024, 13, 1},
                                           {2024, 4, 31},
                                           {2024, 1, 0}})
        EXPECT_FALSE(TryEncodeDate(year, month, day, untouched)) << year << '-' << month << '-' << day;
    EXPECT_EQ(untouched, 7);
}

TEST(TDateTimeNumbers, ConvertToAndFromQDateTimeInLocalTime)
{
    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(13, 45, 30, 250);
    const QDateTime q = DateTimeToQDateTime(t);
    EXPECT_EQ(q.date(), QDate(2024, 3, 5));
    EXPECT_EQ(q.time(), QTime(13, 45, 30, 250));
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(q), t);
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(DateTimeToQDateTime(-1.25)), -1.25);
}

TEST(TDateTimeClock, AnInstalledClockAnswersNow)
{
    // 0.75 of a day is 18:00; Date takes the whole part and Time the fraction.
    SetClock(std::make_unique<TFixedClock>(45351.75));
    EXPECT_EQ(Now(), 45351.75);
    EXPECT_EQ(Date(), 45351.0);
    EXPECT_EQ(Time(), 0.75);
    SetClock(nullptr);
    EXPECT_GT(Now(), 45351.0);
}
