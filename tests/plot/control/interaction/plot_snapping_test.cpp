/*
 * Checks the arithmetic behind the drags: snapping of times and values to steps that fit the size
 * of a pixel, the choice of the rule by axis format, and the stretching and panning of an axis.
 * Most of it needs no plot and calls the functions directly.
 */
#include "interaction_fixture.h"
#include "platform/base/exception.h"
#include "plot/control/axis_snapping.h"
#include "plot/control/value_axis_drag.h"

namespace {

// Times are in days, so a second is 1 / 86400.
constexpr double Second = 1.0 / 86400;
constexpr double Minute = 60 * Second;
constexpr double Hour = 60 * Minute;

TEST(Snapping, TheTimeRuleCutsTheTimeToTheFirstStepLongerThanAPixel)
{
    struct Case
    {
        const char *Name;
        double V;
        double P;
        double Expected;
    };
    // 6:01:40 plus the pixel of 36 s is 6:02:16, cut to 6:02. The pixel is added with its sign:
    // -6:01:40 plus 36 s is -6:01:04, and cutting towards zero leaves -6:01.
    const double sixOhOneForty = 6 * Hour + 1 * Minute + 40 * Second;
    const std::vector<Case> cases = {
        {"36 s a pixel: whole minutes, the pixel added first", 46000 + sixOhOneForty, 36 * Second,
         46000 + 6 * Hour + 2 * Minute},
        {"a second a pixel: 5 s steps", 2 * Second + 0.4 * Second, 1 * Second, 0},
        {"3 h a pixel: 6 h steps", 46000 + 7 * Hour, 3 * Hour, 46000 + 6 * Hour},
        {"12 h a pixel drops the time", 46000.3, 0.5, 46000},
        {"a day a pixel keeps multiples of 7 days", 10.2, 1, 7},
        {"negative values keep their sign", -sixOhOneForty, 36 * Second, -(6 * Hour + 1 * Minute)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(SnapToTime(c.V, c.P), c.Expected, 1e-9);
    }
}

TEST(Snapping, TheValueRuleTakesTwoFiveOrTenTimesThePowerOfTen)
{
    struct Case
    {
        const char *Name;
        double V;
        double P;
        bool Ordinal;
        double Expected;
    };
    // The leading digits of p choose the step: 3.7 gives 2, 4 gives 5 and 7 gives 10 times the
    // power of ten. The value goes to the nearest multiple: 1.234 / 0.02 = 61.7, so 62 steps,
    // 1.24.
    const std::vector<Case> cases = {
        {"p = 0.037: step 0.02", 1.234, 0.037, false, 1.24}, {"p = 0.04: step 0.05", 1.234, 0.04, false, 1.25},
        {"p = 0.07: step 0.1", 1.234, 0.07, false, 1.2},     {"p = 30: step 20", 1234, 30, false, 1240},
        {"negative", -1.234, 0.037, false, -1.24},           {"ordinal axes give whole numbers", 7.3, 0.03, true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(SnapToValue(c.V, c.P, c.Ordinal), c.Expected, 1e-9);
    }
    try {
        SnapToValue(1, 0, false);
        ADD_FAILURE() << "p = 0 must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error hgsd987as89y"));
    }
}

using AxisSnappingTest = InteractionTest;

TEST_F(AxisSnappingTest, TheAxisFormatChoosesTheRule)
{
    const TAxis &x = XAxis();
    const double p = std::abs(x.GetValueFromPixel(1, 0) - x.GetValueFromPixel(0, 0));
    const double v = 46000.4321;
    EXPECT_DOUBLE_EQ(SnapOnAxis(x, v, false), SnapToTime(v, p)) << "date-time";
    XAxis().SetAxisFormatOnly(sacElapsedTime);
    EXPECT_DOUBLE_EQ(SnapOnAxis(x, 0.4321, false), SnapToValue(0.4321, p, false)) << "elapsed, shown";
    EXPECT_DOUBLE_EQ(SnapOnAxis(x, 0.4321, true), SnapToTime(0.4321, p)) << "elapsed, applied";
    TAxis &y = *Plot.GetYAxis().Get(0);
    y.SetLogarithmic(true);
    EXPECT_DOUBLE_EQ(SnapOnAxis(y, 3.14159, false), 3.14159) << "logarithmic";
}

TEST(ValueAxisDrag, StretchesAboutTheStartOrPans)
{
    // Start 0, interval 10, from pixel 100 to 500. Pressed 100 pixels from the start and dragged
    // to 200, the interval is 10 * 100 / 200 = 5. At pixel 50 the pointer counts as 101, so 10 *
    // 100 / 1 = 1000.
    const TValueAxisDrag x{0, 10, 100, 500, true};
    EXPECT_DOUBLE_EQ(x.StretchedInterval(200, 300), 5);
    EXPECT_DOUBLE_EQ(x.StretchedInterval(200, 50), 1000) << "the pointer is kept one pixel past the start";
    EXPECT_DOUBLE_EQ(x.StretchedInterval(80, 300), 10) << "a press before the start stretches nothing";
    EXPECT_DOUBLE_EQ(x.PannedStart(200, 300), 10 * 100 / -400.0);
    const TValueAxisDrag y{0, 10, 400, 100, false};
    EXPECT_DOUBLE_EQ(y.StretchedInterval(300, 200), 5);
    EXPECT_DOUBLE_EQ(y.StretchedInterval(300, 450), 1000) << "kept one pixel above the start";
    EXPECT_DOUBLE_EQ(y.PannedStart(300, 330), 10 * 30 / 300.0);
}

} // namespace
