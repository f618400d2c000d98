/*
 * Checks that text is written as Windows-1252 when those bytes decode back to the same text, else
 * as UTF-8 with its mark, and that line breaks come out as CR LF. The cases are also decoded
 * again, which ties the encoder's choice to the decoder's.
 */
#include "core/text/text_file_encoding.h"

#include "core/text/text_file_decoding.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(TextFileEncoding, Windows1252WhereItHoldsTheTextElseUtf8WithItsMark)
{
    struct TCase
    {
        QString Text;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {QString::fromUtf8("Händelse 5 µmol/l\r\nTemp °C"), "H\xE4ndelse 5 \xB5mol/l\r\nTemp \xB0"
                                                            "C"},
        {QString::fromUtf8("Kostnad 5 €"), "Kostnad 5 \x80"},
        {QString::fromUtf8("Δ glukos"), "\xEF\xBB\xBF\xCE\x94 glukos"},
        {QString::fromUtf8("😀"), "\xEF\xBB\xBF\xF0\x9F\x98\x80"},
        // In Windows-1252 these would be the UTF-8 bytes of "é" and read as such.
        {QString::fromUtf8("Ã©"), "\xEF\xBB\xBF\xC3\x83\xC2\xA9"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(EncodeTextFileBytes(c.Text), c.Bytes) << c.Text.toStdString();
        // The round trip is exact because these texts hold no lone CR or LF, which the encoder
        // would widen.
        EXPECT_EQ(DecodeTextFileBytes(EncodeTextFileBytes(c.Text)), c.Text) << c.Text.toStdString();
    }
}

TEST(TextFileEncoding, EveryLineBreakBecomesCrLf)
{
    EXPECT_EQ(EncodeTextFileBytes("a\nb\rc\r\nd\n"), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_EQ(EncodeTextFileBytes("\n\n"), QByteArray("\r\n\r\n"));
    // Breaks are widened in the UTF-8 form too, and the mark stands once, at the start.
    EXPECT_EQ(EncodeTextFileBytes(QString::fromUtf8("α\nβ")), QByteArray("\xEF\xBB\xBF\xCE\xB1\r\n\xCE\xB2"));
}
