/*
 * Pins down what the RTF reader makes of small documents written out by hand, sound and malformed.
 * Each test passes bytes to RtfToDocument, checks the TRtfReading it returns, and compares the
 * filled QTextDocument through DescribeDocument. Expected runs are composed from Plain, Bold,
 * Italic and Coloured, while tests that care for text alone use TextsOf or TextOfBody. Many tests
 * are tables of cases, whose name or input is printed when a check fails.
 */
#include "platform/rtf/rtf_reader.h"

#include "document_description.h"
#include "support/qstring_print.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// \fs counts half points, so \fs24 is 12 pt. The colour table begins with an empty entry, which
// makes red number 1. Of the two blanks after \b0 the first ends the control word and the second
// is text, hence the run " thereé".
const QByteArray kCentredHi = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                              "{\\colortbl ;\\red255\\green0\\blue0;}"
                              "\\pard\\qc\\f0\\fs24\\cf1\\b Hi\\b0  there\\'e9\\par}";

constexpr QRgb kRed = 0xFFFF0000;

// Sets only text, family and size; the other fields keep the defaults of TRunDescription. The
// helpers below take a run by value and return the changed copy, so that calls can be nested, as
// in Coloured(Bold(Plain(...)), kRed).
TRunDescription Plain(const QString &Text, const QString &Family, double Points)
{
    TRunDescription run;
    run.Text = Text;
    run.Family = Family;
    run.Points = Points;
    return run;
}

TRunDescription Bold(TRunDescription Run)
{
    Run.Bold = true;
    return Run;
}

TRunDescription Italic(TRunDescription Run)
{
    Run.Italic = true;
    return Run;
}

TRunDescription Coloured(TRunDescription Run, QRgb Colour)
{
    Run.Colour = Colour;
    return Run;
}

// Gives one string a paragraph. A QTextDocument has at least one block, so an empty document is
// expected as {""} and not as an empty list.
QStringList TextsOf(const QTextDocument &Document)
{
    QStringList texts;
    for (const TParagraphDescription &paragraph : DescribeDocument(Document))
        texts << paragraph.Text();
    return texts;
}

// The text of a document whose body is Body, behind a head with one font.
QString TextOfBody(const QByteArray &Body, TRtfReading *Reading = nullptr)
{
    QTextDocument document;
    // The blank after \f0 ends that control word, so a Body that begins with a letter or digit
    // does not run into it. The closing brace is added here, so Body has to balance its own braces
    // to be read as Whole.
    const TRtfReading reading =
        RtfToDocument("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0 " + Body + "}", document);
    if (Reading)
        *Reading = reading;
    // Newlines stand between paragraphs, not after them: "a" is one paragraph, and "a\n" is two
    // with the second empty.
    return TextsOf(document).join(u'\n');
}

} // namespace

TEST(RtfReader, ARichEditDocumentReadsWithItsFormats)
{
    QTextDocument document;
    ASSERT_EQ(RtfToDocument(kCentredHi, document), TRtfReading::Whole);
    const std::vector<TParagraphDescription> paragraphs = DescribeDocument(document);
    // An assertion that stops the test, because the lines below index the first paragraph.
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0].Alignment, Qt::AlignHCenter);
    EXPECT_FALSE(paragraphs[0].Bullet);
    const std::vector<TRunDescription> runs = {Coloured(Bold(Plain("Hi", "Arial", 12)), kRed),
                                               Coloured(Plain(" thereé", "Arial", 12), kRed)};
    EXPECT_EQ(paragraphs[0].Runs, runs);
}

TEST(RtfReader, TheAnswerTellsNoRtfDamagedAndWhole)
{
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        TRtfReading Reading;
        QStringList Texts;
    };
    // Five bytes, "{\rtf", are enough to be taken for RTF, so that input is Damaged and not
    // NotRtf. The unbalanced case opens a group before \pard, which the last brace then closes,
    // leaving the outermost group open. After the end zeros are accepted, but other text makes the
    // answer Damaged and is not shown.
    const TCase cases[] = {
        {"whole", kCentredHi, TRtfReading::Whole, {"Hi thereé"}},
        {"blanks before the head", "  \r\n\t" + kCentredHi, TRtfReading::Whole, {"Hi thereé"}},
        {"plain text", "plain text", TRtfReading::NotRtf, {""}},
        {"blanks and text", "   plain {\\rtf1 text}", TRtfReading::NotRtf, {""}},
        {"empty", "", TRtfReading::NotRtf, {""}},
        {"head of another kind", "{\\rtx1 a}", TRtfReading::NotRtf, {""}},
        {"cut before the last brace", kCentredHi.chopped(1), TRtfReading::Damaged, {"Hi thereé"}},
        {"an unbalanced brace",
         QByteArray(kCentredHi).insert(kCentredHi.indexOf("\\pard"), '{'),
         TRtfReading::Damaged,
         {"Hi thereé"}},
        {"only the head", "{\\rtf", TRtfReading::Damaged, {""}},
        {"zeros of a padded buffer after the end", kCentredHi + QByteArray(6, '\0'), TRtfReading::Whole, {"Hi thereé"}},
        {"text after the end", kCentredHi + " more", TRtfReading::Damaged, {"Hi thereé"}},
    };
    for (const TCase &c : cases) {
        QTextDocument document;
        // Old content shows that the reader replaces what the document held, even when it answers
        // NotRtf: those cases expect one empty paragraph.
        document.setPlainText("left from before");
        EXPECT_EQ(RtfToDocument(c.Bytes, document), c.Reading) << c.Name;
        EXPECT_EQ(TextsOf(document), c.Texts) << c.Name;
    }
}

TEST(RtfReader, EscapesAndSpecialCharactersGiveTheirCharacters)
{
    struct TCase
    {
        QByteArray Body;
        QString Text;
    };
    const TCase cases[] = {
        {"a\\\\b\\{c\\}", "a\\b{c}"},
        {"1\\~2\\-3\\_4", QString::fromUtf16(u"1\u00A02\u00AD3\u20114")},
        {"\\emdash\\endash\\bullet", QString::fromUtf16(u"\u2014\u2013\u2022")},
        {"\\lquote x\\rquote \\ldblquote y\\rdblquote", QString::fromUtf16(u"\u2018x\u2019\u201Cy\u201D")},
        {"a\\tab b\\line c", QString::fromUtf16(u"a\tb\u2028c")},
        {"a\tb", "a\tb"},
        {"line\r\nbreaks\nare no text", "linebreaksare no text"},
        {"\\'80 \\'e9\\'E9", "€ éé"},
        // \u with its stand-ins: one by default, as many as \uc says, a \' escape counting as one.
        {"\\u937?x", "Ωx"},
        {"\\uc0\\u937 x", "Ωx"},
        {"\\uc2\\u937\\'3f?x", "Ωx"},
        {"\\u-3913?", QString(QChar(0xF0B7))},
        {"\\u-10179?\\u-8704?", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"{\\uc2 \\u937??}x", "Ωx"},
        {"\\u8364\\'80x", "€x"},
        {"\\unknownword x\\unknown-12 y", "xy"},
        {"{\\*\\unknowndestination hidden}shown", "shown"},
        {"{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}", "link"},
    };
    for (const TCase &c : cases) {
        TRtfReading reading;
        EXPECT_EQ(TextOfBody(c.Body, &reading), c.Text) << c.Body.constData();
        EXPECT_EQ(reading, TRtfReading::Whole) << c.Body.constData();
    }
}

TEST(RtfReader, ParagraphsTakeThePropertiesInForceAtTheirMark)
{
    QTextDocument document;
    // The second paragraph starts under \qr, but \qc stands before its mark and wins. Without a
    // \pard the indents carry over to "still indented". The last paragraph has no mark, and its
    // group closes before the document does, so it has to keep the group's \qc although the brace
    // brings back the outer \qj.
    ASSERT_EQ(RtfToDocument("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20"
                            "\\pard\\qr right\\par centred\\qc\\par"
                            "\\pard\\li1440\\ri720\\fi-360 indented\\par "
                            "still indented\\par"
                            "\\pard\\qj\\par"
                            "{\\pard\\qc in a group}}",
                            document),
              TRtfReading::Whole);
    const std::vector<TParagraphDescription> paragraphs = DescribeDocument(document);
    ASSERT_EQ(paragraphs.size(), 6u);
    EXPECT_EQ(paragraphs[0].Alignment, Qt::AlignRight);
    EXPECT_EQ(paragraphs[1].Alignment, Qt::AlignHCenter);
    EXPECT_EQ(paragraphs[2].Indents, (TRtfIndents{1440, -360, 720}));
    EXPECT_EQ(paragraphs[2].Alignment, Qt::AlignLeft);
    EXPECT_EQ(paragraphs[3].Indents, (TRtfIndents{1440, -360, 720}));
    EXPECT_EQ(paragraphs[4].Alignment, Qt::AlignJustify);
    EXPECT_EQ(paragraphs[4].Text(), "");
    // \pard has cleared the indents of the paragraphs before.
    EXPECT_EQ(paragraphs[4].Indents, TRtfIndents());
    EXPECT_EQ(paragraphs[5].Alignment, Qt::AlignHCenter);
    EXPECT_EQ(paragraphs[5].Text(), "in a group");
    EXPECT_EQ(paragraphs[0].Runs[0], Plain("right", "Arial", 10));
}

TEST(RtfReader, TheLastMarkEndsTheLastParagraphAndFurtherMarksAddEmptyOnes)
{
    // A mark ends its paragraph but does not by itself begin another. Only text or a further mark
    // after it does, so formatting words such as \pard\ql add nothing.
    EXPECT_EQ(TextOfBody("a\\par"), "a");
    EXPECT_EQ(TextOfBody("a\\par\\pard\\ql"), "a");
    EXPECT_EQ(TextOfBody("a\\par\\par"), "a\n");
    EXPECT_EQ(TextOfBody("\\par"), "");
    EXPECT_EQ(TextOfBody("a\\par b"), "a\nb");
    // A backslash before a line break is a paragraph mark, while a bare line break is no text.
    EXPECT_EQ(TextOfBody("a\\\nb"), "a\nb");
    // Tables are flattened: each \cell becomes a tab, the last one of the row too, and \row ends
    // the paragraph.
    EXPECT_EQ(TextOfBody("a\\cell b\\cell\\row c"), "a\tb\t\nc");
}

TEST(RtfReader, ARichEditsBulletsMakeOneListAndTheirTextIsNotShownTwice)
{
    QTextDocument document;
    // The \pntext group carries the mark as plain text for readers without bullets and must not
    // show up. "two" has no \pn group of its own and is still a bullet, because the property holds
    // until \pard. The last paragraph's \pn group describes decimal numbers, which give no bullet,
    // and its "1." is dropped as well.
    ASSERT_EQ(RtfToDocument("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                            "{\\f1\\fnil\\fcharset2 Symbol;}}\n"
                            "\\viewkind4\\uc1\\pard\\f0\\fs20 Before\\par\n"
                            "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                            "\\fi-720\\li720 one\\par\n"
                            "{\\pntext\\f1\\'B7\\tab}two\\par\n"
                            "\\pard after\\par\n"
                            "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}again\\par\n"
                            "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
                            "\\pard numbers are no bullets\\par\n}",
                            document),
              TRtfReading::Whole);
    const std::vector<TParagraphDescription> paragraphs = DescribeDocument(document);
    ASSERT_EQ(paragraphs.size(), 6u);
    EXPECT_EQ(TextsOf(document), QStringList({"Before", "one", "two", "after", "again", "numbers are no bullets"}));
    const std::vector<bool> bullets = {false, true, true, false, true, false};
    for (size_t i = 0; i < paragraphs.size(); ++i)
        EXPECT_EQ(paragraphs[i].Bullet, bullets[i]) << i;
    EXPECT_EQ(paragraphs[1].Indents, (TRtfIndents{720, -720, 0}));
    const QTextBlock one = document.findBlockByNumber(1);
    // Has to hold before the list is dereferenced for its style below.
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList(), document.findBlockByNumber(2).textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    // The plain paragraph "after" parts the bullets, so "again" begins a list of its own.
    EXPECT_NE(one.textList(), document.findBlockByNumber(4).textList());
}

TEST(RtfReader, FontAndColourIndexesWithoutEntryGiveTheDefaults)
{
    QTextDocument document;
    // A family that occurs nowhere in the RTF, so that finding it in a run proves the fallback to
    // the document's own font.
    document.setDefaultFont(QFont("Tahoma", 9));
    ASSERT_EQ(RtfToDocument("{\\rtf1\\ansi\\deff7{\\fonttbl{\\f1\\froman Times New Roman;}}"
                            "{\\colortbl ;\\red0\\green0\\blue255;}"
                            "\\f1\\cf1 a\\f5\\cf9 b\\plain c\\cf0 d}",
                            document),
              TRtfReading::Whole);
    // "b" has a font and a colour without entry, "c" follows \plain, whose default font 7 has no
    // entry either, and "d" takes colour 0. The three end up alike and therefore merge into one
    // run. Only the family comes from the document's font: the size is RTF's default of 12 pt, not
    // 9.
    const std::vector<TRunDescription> runs = {Coloured(Plain("a", "Times New Roman", 12), 0xFF0000FF),
                                               Plain("bcd", "Tahoma", 12)};
    EXPECT_EQ(DescribeDocument(document)[0].Runs, runs);
}

TEST(RtfReader, EightBitTextFollowsTheCodePageOfItsFont)
{
    struct TCase
    {
        const char *Name;
        QByteArray Rtf;
        QString Text;
    };
    // A font's charset chooses the code page of its bytes: 238 Windows-1250, 204 Windows-1251, 161
    // Windows-1253. Charset 0 leaves the choice to \ansicpg, which is why \'b3 reads as ł with an
    // ANSI font under 1250. In the double-byte case two escapes make one character, so the bytes
    // have to be collected before they are decoded. With an unknown code page ASCII still reads, é
    // becomes "?", and the answer stays Whole.
    const TCase cases[] = {
        {"\\ansicpg1250 with a font of its charset",
         "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\f0 \\'b3\\'f3d\\'9f}",
         QString::fromUtf8("łódź")},
        {"\\ansicpg1250 with an ANSI font",
         "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
         "\\f0 Wroc\\'b3aw}",
         QString::fromUtf8("Wrocław")},
        {"Cyrillic font beside a Western one",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}{\\f1\\fnil\\fcharset0 "
         "Arial;}}\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f1 caf\\'e9}",
         QString::fromUtf8("Привет café")},
        {"Greek font", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}\\f0 \\'e1\\'e2\\'e3}",
         QString::fromUtf8("αβγ")},
        {"a double-byte code page",
         "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\f0 \\'82\\'a0}",
         QString::fromUtf8("あ")},
        {"a code page the library lacks", "{\\rtf1\\ansi\\ansicpg9999 caf\\'e9}", "caf?"},
        {"a font name in its code page",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}}\\f0 x}", "x"},
    };
    for (const TCase &c : cases) {
        QTextDocument document;
        EXPECT_EQ(RtfToDocument(c.Rtf, document), TRtfReading::Whole) << c.Name;
        EXPECT_EQ(TextsOf(document).join(u'\n'), c.Text) << c.Name;
    }
    QTextDocument named;
    // Index 6 is the last case, the font name in Cyrillic bytes; a case added before it shifts the
    // index. The loop above compares only text and would not notice a wrongly decoded name.
    RtfToDocument(cases[6].Rtf, named);
    EXPECT_EQ(DescribeDocument(named)[0].Runs[0].Family, QString::fromUtf8("Ариал"));
}

// Input of every kind of damage: each reads what it can, answers "damaged" and ends.
TEST(RtfReader, MalformedRtfGivesTheTextReadSoFarAndTheAnswerDamaged)
{
    // These braces balance, so it is the depth alone that makes the answer Damaged.
    const QByteArray deep = QByteArray(2000, '{') + "deep" + QByteArray(2000, '}');
    struct TCase
    {
        const char *Name;
        QByteArray Body;
        QString Text;
    };
    const TCase cases[] = {
        {"excess closing brace", "ab}}cd", "ab"},
        {"groups deeper than the limit", deep + " after", "deep after"},
        {"an endless control word", "a\\" + QByteArray(5000, 'x') + " b", "ab"},
        {"a number beyond 32 bits", "\\fs99999999999999999999 big", "big"},
        {"a negative number beyond 32 bits", "\\li-99999999999 x", "x"},
        {"\\uc larger than what follows", "{\\uc5\\u8364 ab}c", "€c"},
        {"\\u beyond 16 bits", "\\u99999?x", QString::fromUtf16(u"\uFFFDx")},
        {"a lone low surrogate", "\\u-8704?x", QString::fromUtf16(u"\uFFFDx")},
        {"a lone high surrogate", "\\u-10179?x", QString::fromUtf16(u"\uFFFDx")},
        {"\\' before no hex digit", "a\\'zzb", "azzb"},
        {"\\' before one hex digit", "a\\'4zb", "azb"},
        {"bytes that are no text", QByteArray("ab\x01\x02\0cd", 7), "abcd"},
        {"\\bin beyond the end", "a{\\*\\blob\\bin900 xx}", "a"},
        {"a font entry without its \";\"", "{\\fonttbl{\\f3 Courier}}\\f3 x", "x"},
        {"a colour entry without its \";\"", "{\\colortbl ;\\red1}x", "x"},
    };
    for (const TCase &c : cases) {
        QTextDocument document;
        // The brace added here is the document's end unless Body closes the outermost group
        // itself, as "ab}}cd" does; what follows that brace is not shown.
        const TRtfReading reading = RtfToDocument("{\\rtf1\\ansi " + c.Body + "}", document);
        EXPECT_EQ(reading, TRtfReading::Damaged) << c.Name;
        EXPECT_EQ(TextsOf(document).join(u'\n'), c.Text) << c.Name;
    }
    // Each cut falls inside an escape or control word, where the reader would have to look past
    // the last byte to go on.
    const QByteArray cuts[] = {"{\\rtf1 a\\", "{\\rtf1 a\\'", "{\\rtf1 a\\'4", "{\\rtf1 a\\u"};
    for (const QByteArray &cut : cuts) {
        QTextDocument document;
        EXPECT_EQ(RtfToDocument(cut, document), TRtfReading::Damaged) << cut.constData();
        EXPECT_EQ(TextsOf(document), QStringList{"a"}) << cut.constData();
    }
}

TEST(RtfReader, HugeSizesAndIndentsAreClampedToTheRichEditsLimits)
{
    QTextDocument document;
    // The extremes of a signed 32-bit number. The positive counterpart of -2147483648 does not fit
    // into 32 bits, so a limit applied after a change of sign would overflow.
    RtfToDocument("{\\rtf1\\ansi\\fs2147483647\\li2147483647\\fi-2147483648 x}", document);
    const TParagraphDescription paragraph = DescribeDocument(document)[0];
    // \fs is in half points, so 1638 pt corresponds to \fs3276. The indents are in twips, 1440 to
    // the inch, and 31680 of them are 22 inches.
    EXPECT_EQ(paragraph.Runs[0].Points, 1638);
    EXPECT_EQ(paragraph.Indents.Left, 31680);
    EXPECT_EQ(paragraph.Indents.FirstLine, -31680);
}

TEST(RtfReader, AFontEntryWithoutItsSemicolonStillNamesTheFont)
{
    QTextDocument document;
    // The closing brace of the entry ends the name in place of the semicolon. The font is usable,
    // but the answer still reports the damage.
    EXPECT_EQ(RtfToDocument("{\\rtf1\\ansi{\\fonttbl{\\f3 Courier New}}\\f3 x}", document), TRtfReading::Damaged);
    EXPECT_EQ(DescribeDocument(document)[0].Runs[0].Family, "Courier New");
}

TEST(RtfReader, TheOldFontTableWithoutEntryGroupsIsRead)
{
    QTextDocument document;
    // All entries share one group here, so the semicolon alone ends a name and the next \f begins
    // a new entry. The text takes the fonts in reverse order to show that each number kept its own
    // name.
    ASSERT_EQ(RtfToDocument("{\\rtf1\\ansi{\\fonttbl \\f0\\fswiss Arial; \\f1\\froman Times;}\\f1 x\\f0 y}", document),
              TRtfReading::Whole);
    const std::vector<TRunDescription> runs = {Plain("x", "Times", 12), Plain("y", "Arial", 12)};
    EXPECT_EQ(DescribeDocument(document)[0].Runs, runs);
}

TEST(RtfReader, ItalicAndUnderlineAreSwitchedOnAndOff)
{
    QTextDocument document;
    ASSERT_EQ(RtfToDocument("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\i a\\i0\\ul b\\ul0 c\\ul d\\ulnone e"
                            "{\\b\\i f}g}",
                            document),
              TRtfReading::Whole);
    TRunDescription underlined = Plain("b", "Arial", 12);
    underlined.Underline = true;
    TRunDescription underlinedAgain = underlined;
    underlinedAgain.Text = "d";
    const std::vector<TRunDescription> runs = {Italic(Plain("a", "Arial", 12)), underlined,
                                               Plain("c", "Arial", 12),         underlinedAgain,
                                               Plain("e", "Arial", 12),         Italic(Bold(Plain("f", "Arial", 12))),
                                               Plain("g", "Arial", 12)};
    EXPECT_EQ(DescribeDocument(document)[0].Runs, runs);
}
