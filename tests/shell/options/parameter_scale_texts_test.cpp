/*
 * Checks the text helpers for axis scales in both directions: from a scale or limit to its display
 * text, and from typed text back to a limit. Each helper receives its number format as an
 * argument, so the same calls run with default settings and with a decimal comma. Nothing is
 * shared between the tests.
 */
#include "shell/options/parameter_scale_texts.h"

#include "shell/options/parameter_axis_scale.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

FormatSettings Comma()
{
    FormatSettings settings;
    settings.DecimalSeparator = QLatin1Char(',');
    return settings;
}

TParameterAxisScale Preset(bool AutoMin, bool AutoMax, double Min, double Max)
{
    TParameterAxisScale preset;
    preset.AutomaticMinScale = AutoMin;
    preset.AutomaticMaxScale = AutoMax;
    preset.PresetAxisMin = Min;
    preset.PresetAxisMax = Max;
    return preset;
}

TEST(ParameterScaleTexts, TheScaleTextNamesEachLimitOrTheAutomaticScale)
{
    struct Row
    {
        TParameterAxisScale Preset;
        FormatSettings Settings;
        QString Text;
    };
    // Two automatic flags collapse the text to a single "Auto", so the 5 and 50 of the third row
    // must not appear. In the last row 1e20 has to switch to exponent form without a plus sign.
    const Row rows[] = {
        {Preset(true, false, 0, 100), FormatSettings(), "Auto Min - 100"},
        {Preset(false, true, 0, 100), FormatSettings(), "0 - Auto Max"},
        {Preset(true, true, 5, 50), FormatSettings(), "Auto"},
        {Preset(false, false, 0, 100), FormatSettings(), "0 - 100"},
        {Preset(false, false, 0, 12.5), Comma(), "0 - 12,5"},
        {Preset(false, false, -0.25, 1e20), FormatSettings(), "-0.25 - 1E20"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ScaleText(row.Preset, row.Settings), row.Text) << row.Text.toStdString();
}

TEST(ParameterScaleTexts, AnAxisLimitShowsAutoOrItsValueInFourDigits)
{
    EXPECT_EQ(AxisLimitText(true, 12, FormatSettings()), "Auto");
    // Four significant digits, not four decimals: 12.34567 rounds to 12.35.
    EXPECT_EQ(AxisLimitText(false, 12.34567, FormatSettings()), "12.35");
    EXPECT_EQ(AxisLimitText(false, 12.5, Comma()), "12,5");
}

TEST(ParameterScaleTexts, OnlyAutoOrAFiniteNumberInTheUsersFormIsAnEntry)
{
    for (const char *automatic : {"Auto", "auto", "AUTO", " aUtO "}) {
        const auto entry = ParseAxisLimit(automatic, FormatSettings());
        // An empty optional must not be dereferenced, so a failed parse has to end the test here.
        ASSERT_TRUE(entry.has_value()) << automatic;
        EXPECT_TRUE(entry->Automatic) << automatic;
    }
    const auto comma = ParseAxisLimit("12,5", Comma());
    ASSERT_TRUE(comma.has_value());
    EXPECT_FALSE(comma->Automatic);
    EXPECT_DOUBLE_EQ(comma->Value, 12.5);
    const auto point = ParseAxisLimit("-3.5", FormatSettings());
    ASSERT_TRUE(point.has_value());
    EXPECT_DOUBLE_EQ(point->Value, -3.5);
    // 1e999 exceeds the range of a double, and "Automatic" shows that a mere beginning of "Auto"
    // is not enough.
    for (const char *refused : {"abc", "", "1e999", "-1e999", "NAN", "INF", "12.5.1", "Automatic"})
        EXPECT_FALSE(ParseAxisLimit(refused, FormatSettings()).has_value()) << refused;
    EXPECT_FALSE(ParseAxisLimit("12.5", Comma()).has_value()) << "the user's separator only";
}

} // namespace
