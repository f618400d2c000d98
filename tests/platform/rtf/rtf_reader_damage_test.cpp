/*
 * Feeds the RTF reader a word processor's document, damaged copies of three seeds, and groups
 * nested a hundred thousand deep. RtfToDocument fills a QTextDocument and answers NotRtf, Damaged
 * or Whole; DescribeDocument turns the result into paragraphs and runs that can be compared. The
 * damage test checks the answer in some rounds and otherwise only that the call returns.
 */
#include "platform/rtf/rtf_reader.h"

#include "document_description.h"
#include "support/qstring_print.h"
#include "support/seeded_damage.h"
#include "word_processor_document.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Ends each paragraph with a newline, the last one too, so one paragraph "ab" gives "ab\n" and two
// give two newlines.
QString TextOf(const QTextDocument &Document)
{
    QString text;
    for (const TParagraphDescription &paragraph : DescribeDocument(Document))
        text += paragraph.Text() + u'\n';
    return text;
}

} // namespace

TEST(RtfReaderWordProcessor, TextAndFormatsAreReadAndNothingOfTheSkippedGroupsShows)
{
    QTextDocument document;
    ASSERT_EQ(RtfToDocument(WordProcessorDocument(100 * 1024), document), TRtfReading::Whole);
    const std::vector<TParagraphDescription> paragraphs = DescribeDocument(document);
    ASSERT_EQ(paragraphs.size(), 5u) << TextOf(document).toStdString();
    EXPECT_EQ(TextOf(document), "Ward round\nGlucose\t7.2 mmol/l\nInsulin pump\nLactate normal\nSigned\n");

    TRunDescription heading{"Ward round", "Calibri", 16, false, false, false, 0xFFC00000};
    EXPECT_EQ(paragraphs[0].Runs, std::vector<TRunDescription>{heading});
    TRunDescription glucose{"Glucose", "Calibri", 11, true, false, false, std::nullopt};
    TRunDescription value{"\t7.2 mmol/l", "Calibri", 11, false, false, false, std::nullopt};
    EXPECT_EQ(paragraphs[1].Runs, (std::vector<TRunDescription>{glucose, value}));
    EXPECT_FALSE(paragraphs[1].Bullet);

    for (const int i : {2, 3}) {
        EXPECT_TRUE(paragraphs[i].Bullet) << i;
        EXPECT_EQ(paragraphs[i].Indents, (TRtfIndents{720, -360, 0})) << i;
    }
    // Comparing the pointers shows that both bullets are items of one QTextList, not two lists of
    // one item each.
    EXPECT_EQ(document.findBlockByNumber(2).textList(), document.findBlockByNumber(3).textList());
    TRunDescription normal{"normal", "Calibri", 11, false, true, false, std::nullopt};
    EXPECT_EQ(paragraphs[3].Runs.back(), normal);
    EXPECT_EQ(paragraphs[4].Alignment, Qt::AlignRight);
    EXPECT_FALSE(paragraphs[4].Bullet);
}

// Damaged copies of whole documents: every one is read to an end, and one cut short after the
// head is never taken for whole RTF.
TEST(RtfReaderDamage, CutsAndFlippedBytesEndWithoutFault)
{
    const QByteArray seeds[] = {
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0"
        "\\blue0;}\\pard\\qc\\f0\\fs24\\cf1\\b Hi\\b0  there\\'e9\\par}",
        WordProcessorDocument(2000),
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\pard{\\pntext\\f1"
        "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\li720\\fi-360\\f0 \\'cf\\u-10179?\\u-8704?"
        "\\uc2\\u937\\'3f?{\\*\\x\\bin2 {}}\\par}",
    };
    uint32_t seed = 92;
    for (const QByteArray &original : seeds) {
        ForEachSeededDamage(original, seed++, 1500, [](const QByteArray &damaged, int round) {
            QTextDocument document;
            const TRtfReading reading = RtfToDocument(damaged, document);
            // Here the length alone decides the answer: "{\rtf" is 5 bytes, so a shorter copy
            // cannot hold the head. The other rounds only have to return.
            if (round % 3 == 0) {
                const TRtfReading expected = damaged.size() < 5 ? TRtfReading::NotRtf : TRtfReading::Damaged;
                EXPECT_EQ(reading, expected) << "round " << round << ": " << damaged.constData();
            }
        });
    }
}

TEST(RtfReaderDamage, AHundredThousandNestedGroupsAreReadWithoutRecursion)
{
    const QByteArray opened = "{\\rtf1 a" + QByteArray(100000, '{') + "b";
    QTextDocument document;
    EXPECT_EQ(RtfToDocument(opened, document), TRtfReading::Damaged);
    EXPECT_EQ(TextOf(document), "ab\n");

    // The braces balance here and the answer is still Damaged, since the depth goes beyond the
    // reader's limit. The text at both ends must survive, and the reused document must hold only
    // the new text.
    const QByteArray closed = opened + QByteArray(100000, '}') + "c}";
    EXPECT_EQ(RtfToDocument(closed, document), TRtfReading::Damaged);
    EXPECT_EQ(TextOf(document), "abc\n");

    // The same depth inside a skipped \* group: the reader has to find that group's own end again
    // for "b" to show.
    const QByteArray skipped = "{\\rtf1 a{\\*\\x" + QByteArray(100000, '{') + QByteArray(100000, '}') + "}b}";
    EXPECT_EQ(RtfToDocument(skipped, document), TRtfReading::Damaged);
    EXPECT_EQ(TextOf(document), "ab\n");
}
