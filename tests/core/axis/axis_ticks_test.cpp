#include "axis_time_steps.h"
#include "core/axis/axis_ticks.h"
#include "platform/base/tdatetime.h"

#include <gtest/gtest.h>

TEST(AxisTicks, NiceNumbersAreOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case
    {
        double x, expected;
    };
    const Case cases[] = {{0.0004, 0.001}, {3.7, 2},    {7, 5},      {45, 20}, {1, 1},         {10, 10},
                          {100, 100},      {0.25, 0.2}, {19.99, 10}, {5, 5},   {1e6 * 3, 2e6}, {-3, 0.001}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(AxisNiceNumber(c.x), c.expected) << c.x;
}

TEST(AxisTicks, NiceTimeStepsFollowTheStepTableAndTheCalendar)
{
    struct Case
    {
        double x;
        TSerieAxisCapabilities format;
        double expected;
    };
    const Case cases[] = {
        {40 * kMinute, sac1900DateTime, 30 * kMinute},
        {3, sac1900DateTime, 2},
        {20, sac1900DateTime, 14},
        {400, sac1900DateTime, 365.25},
        {200, sac1900DateTime, 182.5},
        {100, sac1900DateTime, 91.25},
        {61, sac1900DateTime, 60},
        {40, sac1900DateTime, 31},
        {20, sacElapsedTime, 20},
        {45, sacElapsedTime, 20},
        {1, sac1900DateTime, 12 * kHour},
        {14, sac1900DateTime, 7},
        {kSecond / 2, sac1900DateTime, 0.1 * kSecond},
        {0.0005 * kSecond, sac1900DateTime, kSecond},
        {3000, sac1900DateTime, 5 * 365.25},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(AxisNiceTimeStep(c.x, c.format), c.expected) << c.x;
}

TEST(AxisTicks, TicChoiceForIntervalsAndLabelCounts)
{
    struct Case
    {
        double interval;
        int32_t labels;
        TSerieAxisCapabilities format;
        double major;
        int minor;
        int semi;
    };
    const Case cases[] = {
        // 5 labels: k = 2, major N(interval / 2); the minor step 1 is the first that divides 5.
        {10, 5, sacValue, 5, 4, 0},
        {8.8, 5, sacValue, 2, 1, 0},
        // 11 labels: k = 4, major 20, minor step 5, and 10 in between.
        {100, 11, sacValue, 20, 3, 2},
        {1, 5, sacValue, 0.5, 4, 0},
        // Ordinal axes never step below one point: major 1 with minor step 0.5 becomes 2 and 1.
        {3, 5, sacOrdinal, 2, 1, 0},
        {1, 5, sacOrdinal, 1, 0, 0},
        // Times: 1.1 hours over 5 labels gives 30 minute steps with 10 minute minor steps.
        {1.1 * kHour, 5, sac1900DateTime, 30 * kMinute, 2, 0},
        {2, 5, sac1900DateTime, 12 * kHour, 1, 0},
        {10, 8, sacElapsedTime, 2, 1, 0},
    };
    for (const Case &c : cases) {
        const TAxisTicChoice choice = ChooseAxisTics(c.interval, c.labels, c.format);
        EXPECT_DOUBLE_EQ(choice.MajorTics, c.major) << c.interval;
        EXPECT_EQ(choice.MinorTics, c.minor) << c.interval;
        EXPECT_EQ(choice.SemiMinorTics, c.semi) << c.interval;
    }
}

TEST(AxisTicks, SemiMinorTicsFindAStepBetweenMinorAndMajor)
{
    // Major 10 with nine minor ticks (step 1): 5 divides both, five minor steps.
    EXPECT_EQ(AxisSemiMinorTics(10, 9, sacValue), 5);
    // Minor step 5 of 10: nothing lies between.
    EXPECT_EQ(AxisSemiMinorTics(10, 1, sacValue), 0);
    // One hour with 5-minute minor steps: 30 minutes are six of them.
    EXPECT_EQ(AxisSemiMinorTics(kHour, 11, sac1900DateTime), 6);
    // The smallest nice number ends the search instead of repeating itself.
    EXPECT_EQ(AxisSemiMinorTics(0.001, 4, sacValue), 0);
}

TEST(AxisTicks, TicValuesStartOneMajorStepBeforeTheStartAndAreBounded)
{
    const std::vector<double> majors = AxisTicValues(3, 10, 2, 2, false);
    EXPECT_EQ(majors, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    const std::vector<double> minors = AxisTicValues(3, 5, 2, 0.5, false);
    EXPECT_EQ(minors, (std::vector<double>{0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}));
    // Date-time ticks count from the start day's midnight.
    const std::vector<double> days = AxisTicValues(40000.3, 40002, 2, 2, true);
    EXPECT_EQ(days, (std::vector<double>{39998, 40000, 40002}));
    EXPECT_EQ(AxisTicValues(0, 1e9, 1, 1, false).size(), 1000u);
    EXPECT_TRUE(AxisTicValues(0, 1, 0, 0, false).empty());
}
