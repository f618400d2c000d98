/*
 * Runs the functions that word axis labels over tables of values and compares the texts exactly.
 * They need no axis or canvas, since value, unit, tick distance and settings all come in as
 * arguments. Times are counted in days, as in TDateTime, so kSecond, kMinute and kHour are
 * fractions of 1 and a plain 3 means three days.
 */
#include "axis_time_steps.h"
#include "core/axis/axis_labels.h"
#include "platform/base/tdatetime.h"
#include "support/core/pinned_settings.h"

#include <gtest/gtest.h>

namespace {

// The slashes in the date pattern stand for the date separator, so dates come out as 2021-03-04.
// Clock times use the point, while elapsed times keep their colon whatever is set here.
const FormatSettings kLabelSettings =
    Pinned().Decimal(',').DateSeparator('-').TimeSeparator('.').ShortDate("yyyy/mm/dd");

} // namespace

TEST(AxisLabels, ElapsedTimesInEachUnit)
{
    struct Case
    {
        double v;
        TIncreasingTimeScaleUnit unit;
        const char *expected;
    };
    // The unit sets the largest part shown, so 26 hours stay "26" and do not become a day. Smaller
    // parts appear only when they are needed: 150 minutes give "02:30", and 10 seconds more give
    // "02:30:10". A minus sign goes before the whole text.
    const Case cases[] = {
        {90 * kSecond, itsuSeconds, "90"},
        {1.5 * kSecond, itsuSeconds, "1,5"},
        {90 * kSecond, itsuMinutes, "01:30"},
        {3 * kMinute, itsuMinutes, "3"},
        {150 * kMinute + 10 * kSecond, itsuHours, "02:30:10"},
        {150 * kMinute, itsuHours, "02:30"},
        {5 * kHour, itsuHours, "5"},
        {26 * kHour, itsuHours, "26"},
        {2 + 6 * kHour + 5 * kMinute + 1 * kSecond, itsuDays, "2 days 06:05:01"},
        {2 + 6 * kHour + 5 * kMinute, itsuDays, "2 days 06:05"},
        {2 + 6 * kHour, itsuDays, "2 days 06 hours"},
        {3, itsuDays, "3"},
        {-90 * kSecond, itsuMinutes, "-01:30"},
        {0, itsuMinutes, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ElapsedTimeAxisLabel(c.v, c.unit, kLabelSettings), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(AxisLabels, ValueAndTimeLabelsWithDates)
{
    const double day = EncodeDate(2021, 3, 4);
    struct Case
    {
        double v;
        TSerieAxisCapabilities format;
        TAxisValueScaleType value;
        TAxisDateScaleType date;
        double major;
        double start;
        const char *first;
        const char *second;
    };
    // The tick distance can add detail: with ticks every 30 minutes an hours-only label becomes
    // "14.30", as two ticks would otherwise both read "14". Steps of 30 seconds add the seconds
    // and steps of a tenth add milliseconds. Among plain values, 1e-17 is rounding noise beside
    // ticks of 0.2 and reads "0". Day -700000 lies before year 1, so it is numbered instead of
    // being written as a date.
    const Case cases[] = {
        {2.5, sacValue, avstValue, adstNone, 1, 0, "2,5", ""},
        {1e-17, sacValue, avstValue, adstNone, 0.2, 0, "0", ""},
        {1234567.8, sacValue, avstValue, adstNone, 100000, 0, "1234568", ""},
        {12345678, sacValue, avstValue, adstNone, 1e6, 0, "1,234568E0007", ""},
        {day + 14.5 * kHour, sac1900DateTime, avstHHMM, adstDay, kHour, day, "14.30", ""},
        {day + 14.5 * kHour, sac1900DateTime, avstHHMM, adstDate, kHour, day, "14.30", "2021-03-04"},
        {day + 14.5 * kHour, sac1900DateTime, avstHH, adstNone, 2 * kHour, day, "14", ""},
        {day + 14.5 * kHour, sac1900DateTime, avstHH, adstNone, 30 * kMinute, day, "14.30", ""},
        {day + 14.5 * kHour, sac1900DateTime, avstHHMM, adstNone, 30 * kSecond, day, "14.30.00", ""},
        {day + 14.5 * kHour, sac1900DateTime, avstHHMMSS, adstNone, 0.1 * kSecond, day, "14.30.00.000", ""},
        {-700000.5, sac1900DateTime, avstHHMM, adstDate, kHour, -700001, "12.00", "day -700000"},
    };
    for (const Case &c : cases) {
        const TAxisLabelText label =
            MajorTicLabel(c.v, c.format, c.value, c.date, itsuSeconds, c.major, c.start, kLabelSettings);
        EXPECT_EQ(label.First, QString::fromLatin1(c.first)) << c.first;
        EXPECT_EQ(label.Second, QString::fromLatin1(c.second)) << c.first;
    }
    // An elapsed time follows its unit, here minutes and seconds, although a date was asked for as
    // well.
    EXPECT_EQ(
        MajorTicLabel(90 * kSecond, sacElapsedTime, avstValue, adstDate, itsuMinutes, kMinute, 0, kLabelSettings).First,
        "01:30");
}

TEST(AxisLabels, IntervalBoxAndUnitWords)
{
    EXPECT_EQ(AxisIntervalBoxText(1, true, kLabelSettings), QString("1 day"));
    EXPECT_EQ(AxisIntervalBoxText(2, true, kLabelSettings), QString("2 days"));
    // Passing false adds the ">" after the text; the number and unit are formed as before.
    EXPECT_EQ(AxisIntervalBoxText(6 * kHour, false, kLabelSettings), QString("6 hours>"));
    EXPECT_EQ(AxisIntervalBoxText(30 * kMinute, true, kLabelSettings), QString("30 minutes"));
    EXPECT_EQ(AxisIntervalBoxText(10 * kSecond, true, kLabelSettings), QString("10 seconds"));
    // Half a second is below the smallest unit that has a wording, so the result is empty and not
    // "0 seconds".
    EXPECT_FALSE(AxisIntervalBoxText(0.5 * kSecond, true, kLabelSettings).has_value());
    // The words are compared letter for letter, including the small first letter of "days".
    EXPECT_EQ(ElapsedTimeUnitWord(itsuSeconds), "Seconds");
    EXPECT_EQ(ElapsedTimeUnitWord(itsuMinutes), "Minutes");
    EXPECT_EQ(ElapsedTimeUnitWord(itsuHours), "Hours");
    EXPECT_EQ(ElapsedTimeUnitWord(itsuDays), "days");
}
