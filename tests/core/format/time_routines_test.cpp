/*
 * Checks small helpers for numbers and times: the largest of an array, clamped rounding, rounding
 * to milliseconds, texts for durations and clock times, and the step from UTC to local time. Times
 * are day numbers whose fraction is the time of day, so the expected values are built from parts
 * of a day. The last test depends on the process's time zone, which its fixture holds.
 */
#include "core/format/time_routines.h"

#include "platform/base/rounding.h"
#include "support/process_time_zone.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

TEST(MaxOfArray, LargestValueFirstOfEqual)
{
    const std::vector<double> values = {3.0, -1.0, 7.5, 7.5, 2.0};
    EXPECT_EQ(MaxOfArray(values), 7.5);
    const std::vector<double> negative = {-3.0, -1.0, -2.0};
    EXPECT_EQ(MaxOfArray(negative), -1.0);
    // 0.0 and -0.0 compare as equal, so only the sign bit can tell which of the two was returned.
    const std::vector<double> zeros = {0.0, -0.0};
    EXPECT_FALSE(std::signbit(MaxOfArray(zeros))); // the first of equal values
    EXPECT_EQ(MaxOfArray({}), 0.0);
}

// The clamp sits 10 inside the largest 32-bit integer and applies alike to both signs, so even
// 2147483640, which would fit, comes back as 2147483637. NaN gives 0.
TEST(SafeRound, ClampsBelowTheIntegerLimitsAndRoundsHalvesToEven)
{
    EXPECT_EQ(SafeRound(3e9), 2147483637);
    EXPECT_EQ(SafeRound(-3e9), -2147483637);
    EXPECT_EQ(SafeRound(2147483640.0), 2147483637);
    EXPECT_EQ(SafeRound(2.5), 2);
    EXPECT_EQ(SafeRound(3.5), 4);
    EXPECT_EQ(SafeRound(-2.5), -2);
    EXPECT_EQ(SafeRound(std::nan("")), 0);
}

TEST(RoundDateTimeToMs, DropsWhatIsFinerThanAMillisecondKeepingTheSign)
{
    const double ms = 1.0 / MSecsPerDay;
    EXPECT_DOUBLE_EQ(RoundDateTimeToMs(45000.0 + 1234.4 * ms), 45000.0 + 1234.0 * ms);
    EXPECT_DOUBLE_EQ(RoundDateTimeToMs(45000.0 + 1234.6 * ms), 45000.0 + 1235.0 * ms);
    EXPECT_DOUBLE_EQ(RoundDateTimeToMs(-(2.0 + 10.2 * ms)), -(2.0 + 10.0 * ms));
    EXPECT_DOUBLE_EQ(RoundDateTimeToMs(0.25), 0.25);
    // The last half millisecond of a day is the next midnight.
    EXPECT_DOUBLE_EQ(RoundDateTimeToMs(3.0 + (MSecsPerDay - 0.4) * ms), 4.0);
}

// The value is rounded to whole seconds before it is split into fields; rounding the seconds alone
// would show 59.6 as 60.
TEST(DurationToText, FieldsOfTheMagnitudeWithTheSignInFront)
{
    const double s = 1.0 / SecsPerDay;
    struct Case
    {
        double Value;
        const char *Expected;
    };
    const Case cases[] = {
        {0.0, "0 days 00 h 00 min 00 s"},
        {1.0 + (2 * 3600 + 3 * 60 + 4) * s, "1 days 02 h 03 min 04 s"},
        {-(1.0 + (2 * 3600 + 3 * 60 + 4) * s), "-1 days 02 h 03 min 04 s"},
        {(23 * 3600 + 59 * 60 + 59.6) * s, "1 days 00 h 00 min 00 s"}, // rounding carries into the day
        {12.5 * s, "0 days 00 h 00 min 12 s"},                         // halves to even
        {13.5 * s, "0 days 00 h 00 min 14 s"},
        {400.0, "400 days 00 h 00 min 00 s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DurationToText(c.Value), QString::fromUtf8(c.Expected)) << c.Expected;
}

// The whole days are ignored and 9.4 seconds become 09.
TEST(TimeToHHNNSS, UsesTheSettingsTimeSeparator)
{
    const double value = 45000.0 + (7 * 3600 + 5 * 60 + 9.4) / SecsPerDay;
    EXPECT_EQ(TimeToHHNNSS(value, FormatSettings()), QStringLiteral("07:05:09"));
    FormatSettings dotted;
    dotted.TimeSeparator = QLatin1Char('.');
    EXPECT_EQ(TimeToHHNNSS(value, dotted), QStringLiteral("07.05.09"));
}

// The process's zone is set for the test and put back afterwards.
class UTCToLocalTimeTest : public ::testing::Test
{
private:
    // As a member it is built before the test body runs and destroyed after it, also when the test
    // is skipped or fails.
    TProcessTimeZone FZone{"Europe/Stockholm"};
};

TEST_F(UTCToLocalTimeTest, FollowsWinterAndSummerTime)
{
    // Without zone data the one-hour and two-hour shifts below cannot be expected.
    if (!QTimeZone(QByteArrayLiteral("Europe/Stockholm")).isValid())
        GTEST_SKIP() << "no time-zone data for Europe/Stockholm";
    const double hour = 1.0 / HoursPerDay;
    const TDateTime winter = EncodeDate(2024, 1, 15) + 10 * hour;
    const TDateTime summer = EncodeDate(2024, 7, 15) + 10 * hour;
    EXPECT_NEAR(UTCToLocalTime(winter), winter + hour, 1e-9);
    EXPECT_NEAR(UTCToLocalTime(summer), summer + 2 * hour, 1e-9);
    // NaN comes back as NaN instead of turning into some date.
    EXPECT_TRUE(std::isnan(UTCToLocalTime(std::nan(""))));
}

} // namespace
