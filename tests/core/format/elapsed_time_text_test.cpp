/*
 * Checks the text and the split fields made from a span of time given in days, and that the text
 * can be parsed back. The unit sets the largest field: whatever exceeds it stays there, so 1.5
 * days in hours is 36 and not 12. The last test feeds the texts to TQyvStrToDateTime under
 * matching masks, so a change of layout here has to be matched there.
 */
#include "core/format/elapsed_time_text.h"

#include "core/format/qyv_str_to_date_time.h"

#include <gtest/gtest.h>

namespace {

struct ElapsedCase
{
    double Value; // days
    TIncreasingTimeScaleUnit Unit;
    // Drops the seconds when they are 0; other seconds are still written.
    bool OmitZeroSeconds;
    const char *Text;
    int32_t Days, Hours, Minutes, Seconds;
};

// One second as a fraction of a day; 3723 of them are 1 h 2 min 3 s.
constexpr double kSecond = 1.0 / 86400;

TEST(ElapsedTimeToText, WritesEveryUnitsLayout)
{
    // The sign appears in the text alone, while the fields hold magnitudes: -1.25 gives days 1 and
    // hours 6. Rounding to the second comes before the split, so 59.6 s carries into one minute
    // and 0 seconds.
    const ElapsedCase cases[] = {
        {1.5, itsuDays, true, "1  12:00", 1, 12, 0, 0},
        {1.5, itsuDays, false, "1  12:00:00", 1, 12, 0, 0},
        {1.5, itsuHours, false, "36:00:00", 0, 36, 0, 0},
        {1.5, itsuHours, true, "36:00", 0, 36, 0, 0},
        {3723 * kSecond, itsuHours, true, "01:02:03", 0, 1, 2, 3}, // seconds are not 0: kept
        {-3723 * kSecond, itsuHours, false, "-01:02:03", 0, 1, 2, 3},
        {-1.25, itsuDays, false, "-1  06:00:00", 1, 6, 0, 0},
        {125 * kSecond, itsuMinutes, false, "02m05s", 0, 0, 2, 5},
        {7200 * kSecond, itsuMinutes, false, "120m00s", 0, 0, 120, 0},
        {5 * kSecond, itsuSeconds, false, "05s", 0, 0, 0, 5},
        {1.0, itsuSeconds, false, "86400s", 0, 0, 0, 86400},
        {59.6 * kSecond, itsuMinutes, false, "01m00s", 0, 0, 1, 0}, // rounded to the second
        {59.4 * kSecond, itsuMinutes, false, "00m59s", 0, 0, 0, 59},
        {0.0, itsuHours, false, "00:00:00", 0, 0, 0, 0},
    };
    for (const ElapsedCase &c : cases) {
        const TElapsedTimeText r = ElapsedTimeToText(c.Value, c.Unit, c.OmitZeroSeconds, FormatSettings());
        EXPECT_EQ(r.Text, QString::fromUtf8(c.Text)) << c.Text;
        EXPECT_EQ(r.Days, c.Days) << c.Text;
        EXPECT_EQ(r.Hours, c.Hours) << c.Text;
        EXPECT_EQ(r.Minutes, c.Minutes) << c.Text;
        EXPECT_EQ(r.Seconds, c.Seconds) << c.Text;
    }
}

TEST(ElapsedTimeToText, JoinsHoursWithTheSettingsTimeSeparator)
{
    FormatSettings settings;
    settings.TimeSeparator = u'.';
    EXPECT_EQ(ElapsedTimeToText(1.5, itsuHours, false, settings).Text, QStringLiteral("36.00.00"));
    EXPECT_EQ(ElapsedTimeToText(1.5, itsuDays, true, settings).Text, QStringLiteral("1  12.00"));
}

// The series table reads its elapsed-time cells back with these masks.
TEST(ElapsedTimeToText, TextsReadBackThroughTheirMasks)
{
    const struct
    {
        TIncreasingTimeScaleUnit Unit;
        const char *Mask;
    } layouts[] = {{itsuSeconds, "sss#s"}, {itsuMinutes, "mmm#mss#s"}, {itsuHours, "HHH:mm:ss"}};
    for (const auto &layout : layouts) {
        TQyvStrToDateTime converter{FormatSettings()};
        converter.SetFormatString(QString::fromUtf8(layout.Mask));
        // A mask not recognized as relative time would be read as a clock time, where 36 hours has
        // no place.
        ASSERT_EQ(converter.GetFormatMaskType(), fmtRelativeTime) << layout.Mask;
        for (const double value : {1.5, -(3723 * kSecond), 0.0, 125 * kSecond}) {
            const QString text = ElapsedTimeToText(value, layout.Unit, false, FormatSettings()).Text;
            // No input equals 99, so a parser that reports success without storing a value fails
            // the next check.
            double back = 99;
            EXPECT_TRUE(converter.ConvertStringToDateTime(text, back)) << text.toStdString();
            // The tolerance is in days, about 0.09 ms.
            EXPECT_NEAR(back, value, 1e-9) << text.toStdString();
        }
    }
}

} // namespace
