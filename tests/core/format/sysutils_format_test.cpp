/*
 * Checks the percent-sign formatter and the integer text routines by tables. Every format runs
 * once under settings with a decimal point and once under settings with a decimal comma, so
 * whatever depends on the separators shows up as a difference between two columns. The error table
 * separates a conversion that does not fit its argument from an argument that is missing; both
 * messages quote the whole format. The integer tests then go to the limits of 32 and 64 bits.
 */
#include "core/format/sysutils_format.h"

#include "platform/base/exception.h"
#include "support/core/pinned_settings.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Point and Comma differ only where a decimal or thousands separator is written; width, sign and
// digits must be the same in both.
struct FormatCase
{
    const char *Format;
    TFormatArgs Args;
    const char *Point;
    const char *Comma;
};

// The C++ type of an argument counts, not just its value: a plain -1 under %x is eight F, the same
// number as int64_t sixteen. An index also moves the position for what follows, so "%1:s %s" takes
// argument 1 and then argument 2. A * uses up an argument of its own before the value, as {5, 42}
// does for "%*d".
TEST(Format, ConversionTable)
{
    // Precision means something else for each conversion: the least number of digits for %d and
    // %x, the sign not counted, the most characters for %s, the decimals for %f and %n. For %e it
    // counts all significant digits, so %.3e turns 1234.5 into 1.23E+003. Halves go away from
    // zero, 2.5 to 3 and -2.5 to -3, and rounding comes before grouping, so 999.5 becomes 1,000.
    const FormatCase cases[] = {
        {"%d", {42}, "42", "42"},
        {"%5d|", {42}, "   42|", "   42|"},
        {"%-5d|", {42}, "42   |", "42   |"},
        {"%.3d", {-5}, "-005", "-005"},
        {"%D", {7}, "7", "7"},
        {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808", "-9223372036854775808"},
        {"%u", {-1}, "4294967295", "4294967295"},
        {"%x", {255}, "FF", "FF"},
        {"%.4x", {255}, "00FF", "00FF"},
        {"%x", {-1}, "FFFFFFFF", "FFFFFFFF"},
        {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
        {"%s", {"abc"}, "abc", "abc"},
        {"%5s|", {"abc"}, "  abc|", "  abc|"},
        {"%-5s|", {"abc"}, "abc  |", "abc  |"},
        {"%.2s", {"abc"}, "ab", "ab"},
        {"%s", {QChar(u'é')}, "é", "é"},
        {"%f", {1.5}, "1.50", "1,50"},
        {"%.1f", {0.05}, "0.1", "0,1"},
        {"%.0f", {2.5}, "3", "3"},
        {"%.0f", {-2.5}, "-3", "-3"},
        {"%.2f", {2.675}, "2.67", "2,67"}, // 2.675 is slightly less in binary
        {"%.2f", {3}, "3.00", "3,00"},     // an integer serves a float conversion
        {"%8.3f|", {3.14159}, "   3.142|", "   3,142|"},
        {"%e", {1.5}, "1.50000000000000E+000", "1,50000000000000E+000"},
        {"%.3e", {1234.5}, "1.23E+003", "1,23E+003"},
        {"%e", {-0.00012}, "-1.20000000000000E-004", "-1,20000000000000E-004"},
        {"%g", {1.5}, "1.5", "1,5"},
        {"%g", {0.0}, "0", "0"},
        {"%g", {1e20}, "1E020", "1E020"},
        {"%g", {1e-6}, "1E-006", "1E-006"},
        {"%.3g", {1234.5}, "1.23E003", "1,23E003"},
        {"%n", {1234567.891}, "1,234,567.89", "1.234.567,89"},
        {"%.0n", {999.5}, "1,000", "1.000"},
        {"%n", {-1234.5}, "-1,234.50", "-1.234,50"},
        {"%1:s %0:s", {"a", "b"}, "b a", "b a"},
        {"%1:s %s", {"a", "b", "c"}, "b c", "b c"},
        {"%0:s-%0:s", {"x"}, "x-x", "x-x"},
        {"%*d|", {5, 42}, "   42|", "   42|"},
        {"%-*d|", {4, 7}, "7   |", "7   |"},
        {"%.*f", {1, 2.25}, "2.3", "2,3"},
        {"%*.*f|", {8, 3, 3.14159}, "   3.142|", "   3,142|"},
        {"100%%", {}, "100%", "100%"},
        {"%d %s %.1f", {3, "items", 1.25}, "3 items 1.3", "3 items 1,3"},
        {"%s", {QVariant(QStringLiteral("v"))}, "v", "v"},
        {"%d", {QVariant(12)}, "12", "12"},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(Format(QString::fromUtf8(c.Format), c.Args, PointSettings()), QString::fromUtf8(c.Point)) << c.Format;
        EXPECT_EQ(Format(QString::fromUtf8(c.Format), c.Args, CommaSettings()), QString::fromUtf8(c.Comma)) << c.Format;
    }
}

// Conversion works in one direction only: an integer serves %f, but 1.5 is refused for %d and the
// text "1.5" for %f. A QVariant is judged by what it holds, so one with a bool is refused for %s.
// Indexes start at 0, which makes %2:s ask for a third argument.
TEST(Format, ErrorsNameTheFormat)
{
    struct Case
    {
        const char *Format;
        TFormatArgs Args;
        const char *Message;
    };
    const Case cases[] = {
        {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {"1.5"}, "Format '%f' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"abc%", {}, "Format 'abc%' invalid or incompatible with argument"},
        {"%s", {QVariant(true)}, "Format '%s' invalid or incompatible with argument"},
        {"%s %s", {"a"}, "No argument for format '%s %s'"},
        {"%2:s", {"a"}, "No argument for format '%2:s'"},
        {"%*d", {}, "No argument for format '%*d'"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { Format(QString::fromUtf8(c.Format), c.Args, PointSettings()); }),
                  QString::fromUtf8(c.Message))
            << c.Format << ": no exception";
    }
}

TEST(IntegerTexts, ReadAndWrite)
{
    EXPECT_EQ(IntToStr(-123), QStringLiteral("-123"));
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
    // The digits asked for are a minimum. The -1 is written as a 64-bit number, so all sixteen F
    // appear although only two were requested.
    EXPECT_EQ(IntToHex(-1, 2), QStringLiteral("FFFFFFFFFFFFFFFF"));

    struct Case
    {
        const char *Text;
        bool Ok;
        int32_t Value;
    };
    // A blank in front is accepted but one behind is not, and hexadecimal may start with $ or 0x.
    // The pairs around the 32-bit limits show that a number too large is refused and not wrapped.
    const Case cases[] = {
        {"42", true, 42},
        {" -17", true, -17},
        {"+5", true, 5},
        {"$FF", true, 255},
        {"0x1a", true, 26},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"12 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.0", false, 0},
        {"$", false, 0},
        {"12a", false, 0},
    };
    for (const Case &c : cases) {
        // The value is compared only after a success; what a failed call leaves in it is not
        // pinned.
        int32_t value = -99;
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.Text), value), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
    int64_t wide = 0;
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("-9223372036854775808"), wide));
    EXPECT_EQ(wide, std::numeric_limits<int64_t>::min());
    // One more than the largest 64-bit number, so this must fail where the lowest one above still
    // fits.
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808"), wide));
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 3), 3);
    EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(QStringLiteral("12x")); }),
              QStringLiteral("'12x' is not a valid integer value"))
        << "no exception";
}

} // namespace
