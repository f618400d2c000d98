/*
 * Checks the low-level conversions for analyzer files against values worked out by hand: six-byte
 * reals, day and second counts, zero-padded text fields and the trimming of text lines. Binary
 * input is written as hexadecimal text and decoded just before the call.
 */
#include "sources/readers/analyzer/analyzer_binary_values.h"
#include "sources/readers/analyzer/analyzer_text_routines.h"

#include "support/qstring_print.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *text) { return QByteArray::fromHex(text); }

} // namespace

TEST(AnalyzerBinaryValues, SixByteRealsWorkedOutByHand)
{
    struct Case
    {
        const char *Bytes;
        double Expected;
    };
    // Exponent byte first (bias 129), then the mantissa low byte to high, the sign on top.
    const Case cases[] = {
        {"810000000000", 1.0},
        {"8200000000A0", -2.5},      // 1.25 · 2^1, sign bit set
        {"800000000040", 0.75},      // 1.5 · 2^-1
        {"940000002474", 1000000.0}, // 1.9073486328125 · 2^19
        {"00FFFFFFFF7F", 0.0},       // exponent 0 is zero whatever the mantissa
        {"0012345678FF", 0.0},       // also with the sign bit
        {"FF0000000000", std::ldexp(1.0, 126)},
    };
    // These values are exact in binary, so plain equality is right. The largest exponent byte, FF,
    // gives 2^(255 - 129) = 2^126.
    for (const Case &c : cases)
        EXPECT_EQ(Real48ToDouble(Hex(c.Bytes).constData()), c.Expected) << c.Bytes;
    // 0.1 = 1.6 · 2^-4: mantissa 0.6 · 2^39 rounded is 0x4CCCCCCCCD.
    EXPECT_NEAR(Real48ToDouble(Hex("7DCDCCCCCC4C").constData()), 0.1, 1e-12);
}

TEST(AnalyzerBinaryValues, DayAndSecondsPairsCountFromTheFirstOf1600)
{
    EXPECT_EQ(AnalyzerDayAndSecondsToDateTime(0, 0), -109571.0);        // 1 January 1600
    EXPECT_EQ(AnalyzerDayAndSecondsToDateTime(109571, 0), 0.0);         // 30 December 1899
    EXPECT_EQ(AnalyzerDayAndSecondsToDateTime(144570, 0), 34999.0);     // 27 October 1995
    EXPECT_EQ(AnalyzerDayAndSecondsToDateTime(153000, 43200), 43429.5); // 25 November 2018, noon
    EXPECT_DOUBLE_EQ(AnalyzerDayAndSecondsToDateTime(153000, 3600), 43429.0 + 1.0 / 24);
    // The seconds are added as a positive fraction before day zero as well: 109570 - 109571 +
    // 64800 / 86400 = -1 + 0.75 = -0.25.
    EXPECT_EQ(AnalyzerDayAndSecondsToDateTime(109570, 64800), -0.25); // 29 December 1899, 18:00
}

TEST(AnalyzerBinaryValues, FixedFieldsStopAtTheirZeroAndAreZeroPadded)
{
    EXPECT_EQ(FixedFieldText("abc\0def", 7), "abc");
    EXPECT_EQ(FixedFieldText("abcdef", 4), "abcd");
    EXPECT_EQ(FixedFieldText("\xC4ndrad\0", 7), "Ändrad");
    EXPECT_EQ(StringToFixedField("Karin", 8), Hex("4B6172696E000000"));
    // The last byte is reserved for the zero, so a field of 6 holds five characters.
    EXPECT_EQ(StringToFixedField("1234567890", 6), Hex("3132333435") + Hex("00"));
    // Each character takes one byte in the Windows-1252 code page, where the euro sign is 80. A
    // character outside it becomes a question mark, 3F.
    EXPECT_EQ(StringToFixedField("Ä€", 4), Hex("C48000") + Hex("00"));
    EXPECT_EQ(StringToFixedField("日", 3), Hex("3F0000"));
    EXPECT_EQ(StringToFixedField("", 3), Hex("000000"));
}

TEST(AnalyzerTextRoutines, TextAfterColonAndTrimBlanks)
{
    EXPECT_EQ(TextAfterColon("A: Muskel "), "Muskel");
    // Only the first colon separates; later ones belong to the text.
    EXPECT_EQ(TextAfterColon("Machine: 600: two"), "600: two");
    EXPECT_EQ(TextAfterColon("  none "), "none");
    EXPECT_EQ(TrimBlanks(" \t Svensson \t"), "Svensson");
    EXPECT_EQ(TrimBlanks("\t"), "");
}
