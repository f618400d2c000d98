#include "platform/rtf/rtf_writer.h"

#include "platform/rtf/paragraph_indents.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

QTextCharFormat PlainFormat() { return QTextCharFormat(); }

} // namespace

// One document with every format of the subset, against RTF written out by hand.
TEST(RtfWriter, EachFormatOfTheSubsetIsWritten)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    cursor.insertText("Plain ", PlainFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("bold", bold);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat redItalic;
    redItalic.setFontItalic(true);
    redItalic.setForeground(QColor(255, 0, 0));
    cursor.insertBlock(centred, PlainFormat());
    cursor.insertText("red", redItalic);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    underlined.setFontFamilies({"Tahoma"});
    underlined.setFontPointSize(12);
    cursor.insertBlock(right, PlainFormat());
    cursor.insertText("under", underlined);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(justified, PlainFormat());
    cursor.insertText(QString::fromUtf8("\xC3\x85{x}\\\tq\xCE\xA9"), PlainFormat());

    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Tahoma;}}\n"
                                "{\\colortbl ;\\red255\\green0\\blue0;}\n"
                                "\\pard\\ql{\\f0\\fs20 Plain }{\\f0\\fs20\\b bold}\\par\n"
                                "\\pard\\qc{\\f0\\fs20\\i\\cf1 red}\\par\n"
                                "\\pard\\qr{\\f1\\fs24\\ul under}\\par\n"
                                "\\pard\\qj{\\f0\\fs20 \\'c5\\{x\\}\\\\\\tab q\\u937?}}\n";
    EXPECT_EQ(DocumentToRtf(document), expected);
}

TEST(RtfWriter, AnEmptyDocumentIsOneEmptyParagraph)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    EXPECT_EQ(DocumentToRtf(document), QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl}\n"
                                                  "{\\colortbl ;}\n"
                                                  "\\pard\\ql}\n"));
}

TEST(RtfWriter, IndentsAndBulletsAreWrittenAsARichEditWritesThem)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    QTextBlockFormat indented;
    SetIndentsOfBlock(indented, {18, 36, 9}); // \li = 54 pt, \fi = -36 pt, \ri = 9 pt
    cursor.setBlockFormat(indented);
    cursor.insertText("indented", PlainFormat());
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText("one", PlainFormat());
    cursor.insertBlock();
    cursor.insertText("two", PlainFormat());
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    cursor.insertText("after", PlainFormat());

    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}"
                                "{\\f1\\fnil\\fcharset2 Symbol;}}\n"
                                "{\\colortbl ;}\n"
                                "\\pard\\ql\\li1080\\ri180\\fi-720{\\f0\\fs20 indented}\\par\n"
                                "\\pard\\ql{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                                "{\\f0\\fs20 one}\\par\n"
                                "\\pard\\ql{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                                "{\\f0\\fs20 two}\\par\n"
                                "\\pard\\ql{\\f0\\fs20 after}}\n";
    EXPECT_EQ(DocumentToRtf(document), expected);
}

TEST(RtfWriter, NumberedItemsAreWrittenAsARichEditWritesThem)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListLowerRoman);
    cursor.createList(numbers);
    cursor.insertText("one", PlainFormat());
    cursor.insertBlock();
    cursor.insertText("two", PlainFormat());
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    cursor.insertText("after", PlainFormat());

    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n"
        "{\\colortbl ;}\n"
        "\\pard\\ql{\\pntext\\f0 i.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcrm"
        "{\\pntxta.}}{\\f0\\fs20 one}\\par\n"
        "\\pard\\ql{\\pntext\\f0 ii.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcrm"
        "{\\pntxta.}}{\\f0\\fs20 two}\\par\n"
        "\\pard\\ql{\\f0\\fs20 after}}\n";
    EXPECT_EQ(DocumentToRtf(document), expected);
}

TEST(RtfWriter, AnEmptyLastParagraphGetsAMarkOfItsOwn)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    cursor.insertText("a", PlainFormat());
    cursor.insertBlock();
    EXPECT_EQ(DocumentToRtf(document), QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n"
                                                  "{\\colortbl ;}\n"
                                                  "\\pard\\ql{\\f0\\fs20 a}\\par\n"
                                                  "\\pard\\ql\\par}\n"));
}
