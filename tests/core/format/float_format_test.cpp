/*
 * Checks number formatting and parsing in both directions, mostly with point and comma settings
 * side by side. Doubles go out through the general form, its range-limited variant, the fixed set
 * of styles of FloatToStrF and the patterns of FormatFloat. Text comes back through StrToFloat and
 * its variants, which must be given the same settings that wrote it. The tables pin the choice
 * between fixed and exponent notation, the rounding and the treatment of the sign at zero.
 */
#include "core/format/float_format.h"

#include "platform/base/exception.h"
#include "support/core/pinned_settings.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One value with the text expected under PointSettings and under CommaSettings.
struct FloatCase
{
    double Value;
    const char *Point;
    const char *Comma;
};

TEST(FloatToStr, GeneralFormTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A value is rounded to 15 significant digits first, and the notation is chosen from the
    // result. So 999999999999999.9 becomes 1E15, though it has 15 integer digits before rounding.
    // Trailing zeros are dropped, and negative zero loses its sign.
    const FloatCase cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1.0, "1", "1"},
        {-1.5, "-1.5", "-1,5"},
        {100.0, "100", "100"},
        {1234.5, "1234.5", "1234,5"},
        {0.1, "0.1", "0,1"},
        {0.1 + 0.2, "0.3", "0,3"}, // 15 significant digits hide the binary error
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        // fixed notation while the value has at most 15 integer digits ...
        {1e14, "100000000000000", "100000000000000"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        // ... and beyond that the exponent form, without "+" or leading zeros
        {1e15, "1E15", "1E15"},
        {1e20, "1E20", "1E20"},
        {999999999999999.9, "1E15", "1E15"}, // rounding carries into a new digit
        {123456789012345678.0, "1.23456789012346E17", "1,23456789012346E17"},
        {1.23456789012345e30, "1.23456789012345E30", "1,23456789012345E30"},
        {1.7976931348623157e308, "1.79769313486232E308", "1,79769313486232E308"},
        // down to 0.0001 fixed, below that "E-"
        {0.0001, "0.0001", "0,0001"},
        {0.00012345, "0.00012345", "0,00012345"},
        {0.00001, "1E-5", "1E-5"},
        {1.5e-5, "1.5E-5", "1,5E-5"},
        {-2.5e-10, "-2.5E-10", "-2,5E-10"},
        {5e-324, "4.94065645841247E-324", "4,94065645841247E-324"},
        {inf, "INF", "INF"},
        {-inf, "-INF", "-INF"},
        {std::nan(""), "NAN", "NAN"},
    };
    for (const FloatCase &c : cases) {
        EXPECT_EQ(FloatToStr(c.Value, PointSettings()), QString::fromUtf8(c.Point)) << c.Point;
        EXPECT_EQ(FloatToStr(c.Value, CommaSettings()), QString::fromUtf8(c.Comma)) << c.Comma;
    }
}

// The general form kept in range: only where 15 digits rounded to nearest would read back beyond
// the largest double are they cut toward zero, with the settings' decimal separator.
TEST(FloatToStrInRange, TheLargestDoublesAreCutTowardZero)
{
    // The largest double is about 1.7976931348623157E308. Rounded to 15 digits it would end in
    // 232, which is above the maximum and cannot be read back; cut toward zero it ends in 231.
    const double largest = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    // Values whose rounded form still fits keep the general form. The smallest normal double shows
    // 14 digits because the fifteenth is a zero.
    const FloatCase cases[] = {
        {largest, "1.79769313486231E308", "1,79769313486231E308"},
        {-largest, "-1.79769313486231E308", "-1,79769313486231E308"},
        {1.7976931348623e308, "1.7976931348623E308", "1,7976931348623E308"},
        {1e308, "1E308", "1E308"},
        {std::numeric_limits<double>::min(), "2.2250738585072E-308", "2,2250738585072E-308"},
        {-1.5, "-1.5", "-1,5"},
        {inf, "INF", "INF"},
    };
    for (const FloatCase &c : cases) {
        EXPECT_EQ(FloatToStrInRange(c.Value, PointSettings()), QString::fromUtf8(c.Point)) << c.Point;
        EXPECT_EQ(FloatToStrInRange(c.Value, CommaSettings()), QString::fromUtf8(c.Comma)) << c.Comma;
    }
}

TEST(FloatToStrF, FormsAndPrecisions)
{
    const FormatSettings s = PointSettings();
    struct Case
    {
        double Value;
        TFloatFormat Format;
        // Number of significant digits. The fixed styles switch to an exponent when the integer
        // part needs more than this.
        int Precision;
        // For ffExponent and ffGeneral the least number of exponent digits, for ffFixed and
        // ffNumber the number of decimals.
        int Digits;
        const char *Expected;
    };
    // With ffExponent the mantissa is padded to the precision: 15 gives one digit and 14 decimals.
    // It also writes a plus sign in the exponent, which ffGeneral leaves out, so 1234.5 at
    // precision 3 is 1.23E+03 in one and 1.23E003 in the other. A rounding carry can add a group,
    // as 999.5 becomes 1,000.
    const Case cases[] = {
        {1.5, ffExponent, 15, 3, "1.50000000000000E+000"},
        {1234.5, ffExponent, 3, 2, "1.23E+03"},
        {-0.00012, ffExponent, 4, 0, "-1.200E-4"},
        {0.0, ffExponent, 3, 3, "0.00E+000"},
        {1234.5, ffGeneral, 3, 3, "1.23E003"}, // more integer digits than the precision
        {1e-6, ffGeneral, 15, 3, "1E-006"},
        {0.125, ffFixed, 15, 2, "0.13"}, // halves away from zero
        {-0.125, ffFixed, 15, 2, "-0.13"},
        {2.5, ffFixed, 15, 0, "3"},
        {-0.001, ffFixed, 15, 2, "0.00"}, // no "-0.00"
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {999.5, ffNumber, 15, 0, "1,000"},
        {1e16, ffFixed, 15, 2, "1E16"}, // more integer digits than the precision
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits, s), QString::fromUtf8(c.Expected))
            << c.Expected;
    // Covers grouping under the comma settings, where the point separates thousands and the comma
    // the decimals.
    EXPECT_EQ(FloatToStrF(-1234.5, ffNumber, 15, 2, CommaSettings()), QStringLiteral("-1.234,50"));
}

TEST(FormatFloat, PatternTable)
{
    struct Case
    {
        const char *Format;
        double Value;
        const char *Point;
        const char *Comma;
    };
    // A 0 forces a digit and # shows one only if needed, so 0.5 is ".5" under "#.##". Up to three
    // sections serve positive, negative and zero values, and the section is chosen after rounding.
    // A negative section of its own gets no automatic minus: -5 gives "(5)". The percent sign is
    // plain text and does not scale the value. An empty pattern, or a value as large as 1e20,
    // gives the general form.
    const Case cases[] = {
        {"0.00", 3.14159, "3.14", "3,14"},
        {"0.00", 0.0, "0.00", "0,00"},
        {"0.00", -2.5, "-2.50", "-2,50"},
        {"0.00", 1.005, "1.00", "1,00"},  // 1.005 is slightly less in binary
        {"0.00", -0.001, "0.00", "0,00"}, // rounds to zero: no sign
        {"#,##0.0", 1234567.89, "1,234,567.9", "1.234.567,9"},
        {"#,##0.0", -1234.56, "-1,234.6", "-1.234,6"},
        {"#,##0.0", 0.05, "0.1", "0,1"},
        {"#,##0.0", 12.0, "12.0", "12,0"},
        {"#,##0", 1e6, "1,000,000", "1.000.000"},
        {"#,##0", 999.0, "999", "999"},
        {"000", 7.0, "007", "007"},
        {"#", 1234.5, "1235", "1235"},
        {"#.##", 0.5, ".5", ",5"},
        {"#.##", 1.0, "1", "1"},
        {"0.##", 1.5, "1.5", "1,5"},
        {"0.0#", 2.0, "2.0", "2,0"},
        {"0.###E+00", 12345.0, "1.235E+04", "1,235E+04"},
        {"0.###E+00", 0.00012346, "1.235E-04", "1,235E-04"},
        {"0.###E+00", 0.00012345, "1.234E-04", "1,234E-04"}, // just under the half in binary
        {"0.###E+00", 1.0, "1E+00", "1E+00"},
        {"0.###E+00", 0.0, "0E+00", "0E+00"},
        {"0.###E+00", -12345.0, "-1.235E+04", "-1,235E+04"},
        {"0.00E-0", 12345.0, "1.23E4", "1,23E4"},
        {"0.00e-0", 0.0012, "1.20e-3", "1,20e-3"},
        {"0;(0);'zero'", 5.0, "5", "5"},
        {"0;(0);'zero'", -5.0, "(5)", "(5)"},
        {"0;(0);'zero'", 0.0, "zero", "zero"},
        {"0;(0);'zero'", -0.4, "zero", "zero"},  // rounds to zero: the zero section
        {"0.0;;\"nil\"", -1.25, "-1.3", "-1,3"}, // empty negative section: the first, with "-"
        {"'Value: '0.0", 2.0, "Value: 2.0", "Value: 2,0"},
        {"0.0 \"kg\"", 2.0, "2.0 kg", "2,0 kg"},
        {"0.0 'a;b'", 2.0, "2.0 a;b", "2,0 a;b"}, // a quoted ";" separates nothing
        {"0.0%", 0.5, "0.5%", "0,5%"},
        {"", 1.5, "1.5", "1,5"},
        {"0.00", 1e20, "1E20", "1E20"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Format), c.Value, PointSettings()), QString::fromUtf8(c.Point))
            << c.Format << " " << c.Value;
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Format), c.Value, CommaSettings()), QString::fromUtf8(c.Comma))
            << c.Format << " " << c.Value;
    }
}

TEST(StrToFloat, UsesTheSettingsDecimalSeparator)
{
    // The value beside a false flag is a filler and is not compared.
    struct Case
    {
        const char *Text;
        bool PointOk;
        double PointValue;
        bool CommaOk;
        double CommaValue;
    };
    // Blanks are accepted around the number but not inside it. A missing digit on one side of the
    // separator is allowed, on both sides not. Too large an exponent is refused, while 1e-400 is
    // accepted as 0. Text without a separator, such as "+3", is valid under both settings.
    const Case cases[] = {
        {"1.5", true, 1.5, false, 0},
        {"1,5", false, 0, true, 1.5},
        {" -2.5E3 ", true, -2500, false, 0},
        {"-2,5e-3", false, 0, true, -0.0025},
        {"+3", true, 3, true, 3},
        {".5", true, 0.5, false, 0},
        {"5.", true, 5, false, 0},
        {"1e400", false, 0, false, 0},
        {"1e-400", true, 0, true, 0},
        {"", false, 0, false, 0},
        {"  ", false, 0, false, 0},
        {".", false, 0, false, 0},
        {"1e", false, 0, false, 0},
        {"1.5.2", false, 0, false, 0},
        {"1 000", false, 0, false, 0},
        {"1,000.5", false, 0, false, 0}, // no thousand separators
        {"0x10", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"abc", false, 0, false, 0},
    };
    for (const Case &c : cases) {
        // No row expects -99, so a success that stores nothing is caught.
        double value = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.Text), value, PointSettings()), c.PointOk) << c.Text;
        if (c.PointOk) {
            EXPECT_DOUBLE_EQ(value, c.PointValue) << c.Text;
        }
        // Set back so that the result of the first parse cannot pass for that of the second.
        value = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.Text), value, CommaSettings()), c.CommaOk) << c.Text;
        if (c.CommaOk) {
            EXPECT_DOUBLE_EQ(value, c.CommaValue) << c.Text;
        }
    }
}

TEST(StrToFloat, RaisesOnBadTextAndRoundTripsTheGeneralForm)
{
    // Under the point settings a comma is no separator, so "1,5" raises, and the message quotes
    // the text as given.
    EXPECT_EQ(MessageOf<EConvertError>([&] { StrToFloat(QStringLiteral("1,5"), PointSettings()); }),
              QStringLiteral("'1,5' is not a valid floating point value"))
        << "no exception";
    EXPECT_EQ(StrToFloatDef(QStringLiteral("x"), 7.0, PointSettings()), 7.0);
    // These values have at most 15 significant digits, so the text loses nothing. 1.5e-5 and 1e20
    // go through the exponent form, the other two through fixed notation.
    for (const double v : {1.5e-5, 1e20, -123.456, 0.1})
        for (const FormatSettings &s : {PointSettings(), CommaSettings()})
            EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v, s), s), v);
}

} // namespace
