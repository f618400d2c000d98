#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(DecodeDate(almostMidnight).Day, 1);
    EXPECT_EQ(DecodeDate(almostMidnight).Month, 3);
    EXPECT_EQ(DecodeTime(almostMidnight).Hour, 0);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1); // a Sunday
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
    SetClock(std::make_unique<TFixedClock>(45351.75));
    EXPECT_EQ(Now(), 45351.75);
    EXPECT_EQ(Date(), 45351.0);
    EXPECT_EQ(Time(), 0.75);
    SetClock(nullptr);
    EXPECT_GT(Now(), 45351.0);
}
