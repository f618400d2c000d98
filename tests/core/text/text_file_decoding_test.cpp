/*
 * Checks that the bytes of a text file decode to the same QString whether they are UTF-8, UTF-8
 * with a byte order mark or Windows-1252, and that text splits into lines at CR, LF or CR LF.
 */
#include "core/text/text_file_decoding.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(TextFileDecoding, UTF8WithAndWithoutMarkAndWindows1252GiveTheSameText)
{
    const QString expected = "Glucose (µmol/l)\r\nTemp °C\nHändelse";
    // The literal is split before the C because a hex escape takes in the hex digits that follow,
    // so \xB0C would be one escape.
    const QByteArray utf8 = "Glucose (\xC2\xB5mol/l)\r\nTemp \xC2\xB0"
                            "C\nH\xC3\xA4ndelse";
    const QByteArray marked = "\xEF\xBB\xBF" + utf8;
    const QByteArray ansi = "Glucose (\xB5mol/l)\r\nTemp \xB0"
                            "C\nH\xE4ndelse";
    EXPECT_EQ(DecodeTextFileBytes(utf8), expected);
    EXPECT_EQ(DecodeTextFileBytes(marked), expected);
    EXPECT_EQ(DecodeTextFileBytes(ansi), expected);
    EXPECT_EQ(DecodeTextFileBytes("plain"), "plain");
    EXPECT_EQ(DecodeTextFileBytes(""), "");
}

TEST(TextFileDecoding, OneInvalidSequenceMakesTheWholeFileWindows1252)
{
    // Valid UTF-8 "µ" first, then a lone 0xE4: every byte is read as Windows-1252.
    EXPECT_EQ(DecodeTextFileBytes("\xC2\xB5 H\xE4ndelse"), "Âµ Händelse");
    // A sequence cut at the end of the file is invalid too.
    EXPECT_EQ(DecodeTextFileBytes("ok \xC3"), "ok Ã");
}

TEST(TextFileDecoding, LinesEndAtEveryBreak)
{
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    // LF then CR is not a pair, so it counts as two breaks with an empty line between them.
    EXPECT_EQ(SplitTextLines("a\n\rb"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitTextLines("\n"), QStringList({""}));
    EXPECT_EQ(SplitTextLines(""), QStringList());
}
