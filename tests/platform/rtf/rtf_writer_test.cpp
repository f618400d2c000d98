/*
 * Compares the writer's output byte for byte with RTF written out by hand. Documents are built
 * through a QTextCursor and passed to DocumentToRtf; the expectations cover the head, the font and
 * colour tables, the list tables and the paragraphs in that order, so a change in the order or
 * spelling of a control word shows here. UnusedLevels supplies the repeated part of the list
 * tables. One test has LibreOffice, where it is installed, convert the nested lists to text, which
 * checks the numbering by its meaning and not its spelling.
 */
#include "platform/rtf/rtf_writer.h"

#include "platform/rtf/paragraph_indents.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Passed explicitly because a cursor that inserts text without a format repeats the one at its
// position, such as the red italic before it.
QTextCharFormat PlainFormat() { return QTextCharFormat(); }

// The list tables' levels from First on that no list of the document uses: decimal numbers,
// indented a half inch a level.
QByteArray UnusedLevels(int First)
{
    QByteArray levels;
    // An RTF list has nine levels, 0 to 8, so a list that describes its first n levels itself is
    // filled up with UnusedLevels(n).
    for (int level = First; level <= 8; ++level) {
        // Level 1 gives 720 * 2 = 1440 twips and level 8 gives 6480.
        const QByteArray indent = QByteArray::number(720 * (level + 1));
        // \'02 is the length of the mark's text: a placeholder for the level's number and a dot.
        // \'01 tells that the placeholder is its first character. The level is a single digit, so
        // "\'0" and the digit make a complete hex escape.
        levels += "{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
                  "{\\leveltext\\'02\\'0" +
                  QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}\\fi-360\\li" + indent + "\\lin" + indent + "}";
    }
    return levels;
}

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
    // The UTF-8 bytes are Å and Ω. Between them stand characters that RTF takes for syntax, and a
    // tab.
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
    // Fonts are listed as runs use them: without text the font table stays empty, although the
    // document has a default font.
    EXPECT_EQ(DocumentToRtf(document), QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl}\n"
                                                  "{\\colortbl ;}\n"
                                                  "\\pard\\ql}\n"));
}

TEST(RtfWriter, IndentsAndBulletsAreWrittenInTheListTables)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    QTextBlockFormat indented;
    SetIndentsOfBlock(indented, {18, 36, 9}); // \li = 54 pt, \fi = -36 pt, \ri = 9 pt
    cursor.setBlockFormat(indented);
    cursor.insertText("indented", PlainFormat());
    // The empty block format drops the indents, which the new block would otherwise copy and the
    // list items show.
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText("one", PlainFormat());
    cursor.insertBlock();
    cursor.insertText("two", PlainFormat());
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    cursor.insertText("after", PlainFormat());

    // Points become twips by a factor of 20: 54 pt is \li1080, 9 pt is \ri180 and -36 pt is
    // \fi-720. An item names only \ls1 and \ilvl0: \ls1 leads to the override, that to \listid1,
    // and the list's level holds the indent. The bullet stands in the level as \'95 of
    // Windows-1252 and in \listtext as \'B7 of Symbol, which brings that font into the table
    // although no run uses it. \levelnumbers is empty because a bullet has no number to place.
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\n"
        "{\\colortbl ;}\n"
        "{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
        "{\\leveltext\\'01\\'95;}{\\levelnumbers;}\\fi-360\\li720\\lin720}" +
        UnusedLevels(1) +
        "{\\listname ;}\\listid1}}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
        "\\pard\\ql\\li1080\\ri180\\fi-720{\\f0\\fs20 indented}\\par\n"
        "\\pard\\ql\\ls1\\ilvl0{\\listtext\\f1\\'B7\\tab}{\\f0\\fs20 one}\\par\n"
        "\\pard\\ql\\ls1\\ilvl0{\\listtext\\f1\\'B7\\tab}{\\f0\\fs20 two}\\par\n"
        "\\pard\\ql{\\f0\\fs20 after}}\n";
    EXPECT_EQ(DocumentToRtf(document), expected);
}

TEST(RtfWriter, NumberedItemsAreWrittenInTheListTables)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    QTextListFormat numbers;
    // Lower roman is \levelnfc2 in the tables. The writer must also work out each mark itself for
    // \listtext, here "i." and "ii.".
    numbers.setStyle(QTextListFormat::ListLowerRoman);
    cursor.createList(numbers);
    cursor.insertText("one", PlainFormat());
    cursor.insertBlock();
    cursor.insertText("two", PlainFormat());
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    cursor.insertText("after", PlainFormat());

    // The marks are plain letters in the text's font, so unlike with bullets there is no Symbol
    // font in the table.
    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n"
                                "{\\colortbl ;}\n"
                                "{\\*\\listtable{\\list\\listtemplateid1"
                                "{\\listlevel\\levelnfc2\\levelnfcn2\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
                                "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720}" +
                                UnusedLevels(1) +
                                "{\\listname ;}\\listid1}}\n"
                                "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
                                "\\pard\\ql\\ls1\\ilvl0{\\listtext\\f0 i.\\tab}{\\f0\\fs20 one}\\par\n"
                                "\\pard\\ql\\ls1\\ilvl0{\\listtext\\f0 ii.\\tab}{\\f0\\fs20 two}\\par\n"
                                "\\pard\\ql{\\f0\\fs20 after}}\n";
    EXPECT_EQ(DocumentToRtf(document), expected);
}

namespace {

// Lists nested in lists: numbers with letters under the first item, bullets under the second,
// then, after a plain paragraph, upper roman numbers. A list and the lists nested in it are one
// list of the tables, its levels numbered each its own way; nested bullets, whose level the
// letters took already, and the roman numbers are lists of their own.
QTextDocument &NestedListsDocument(QTextDocument &Document)
{
    Document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&Document);
    // Qt counts a list's indent from 1 and RTF its levels from 0, so indent 1 is expected as
    // \ilvl0 and indent 2 as \ilvl1.
    const auto list = [](QTextListFormat::Style Style, int Indent) {
        QTextListFormat format;
        format.setStyle(Style);
        format.setIndent(Indent);
        return format;
    };
    QTextList *numbers = cursor.createList(list(QTextListFormat::ListDecimal, 1));
    cursor.insertText("one", PlainFormat());
    cursor.insertBlock();
    // The new block is still an item of the list before it; createList takes it out and makes it
    // the first item of the nested one.
    cursor.createList(list(QTextListFormat::ListLowerAlpha, 2));
    cursor.insertText("one a", PlainFormat());
    cursor.insertBlock();
    cursor.insertText("one b", PlainFormat());
    cursor.insertBlock();
    // Puts the block back into the outer list. Another createList would begin a new list at "1."
    // instead of going on with "2.".
    numbers->add(cursor.block());
    cursor.insertText("two", PlainFormat());
    cursor.insertBlock();
    cursor.createList(list(QTextListFormat::ListDisc, 2));
    cursor.insertText("dot", PlainFormat());
    // The empty block format takes the paragraph out of the bullets, so the roman list below
    // starts from a plain block.
    cursor.insertBlock(QTextBlockFormat(), PlainFormat());
    cursor.insertText("between", PlainFormat());
    cursor.insertBlock();
    cursor.createList(list(QTextListFormat::ListUpperRoman, 1));
    cursor.insertText("first", PlainFormat());
    cursor.insertBlock();
    cursor.insertText("second", PlainFormat());
    // A QTextDocument cannot be copied, so the caller owns it, and the reference allows the call
    // to stand inside DocumentToRtf(...).
    return Document;
}

} // namespace

TEST(RtfWriter, NestedListsAreLevelsOfOneListOfTheTables)
{
    QTextDocument document;
    // List 1 describes levels 0 and 1, so UnusedLevels(2) adds the seven up to level 8. The
    // bullets are list 2 but keep their depth: they use its level 1, and level 0 is filled with
    // the decimal default that no paragraph refers to. "two" carries the mark "2." because it
    // belongs to list 1 again after the letters. Each \ls number leads to the list of the same
    // \listid.
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\n"
        "{\\colortbl ;}\n"
        "{\\*\\listtable"
        "{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
        "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720}"
        "{\\listlevel\\levelnfc4\\levelnfcn4\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
        "{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440\\lin1440}" +
        UnusedLevels(2) +
        "{\\listname ;}\\listid1}"
        "{\\list\\listtemplateid2"
        "{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
        "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720}"
        "{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
        "{\\leveltext\\'01\\'95;}{\\levelnumbers;}\\fi-360\\li1440\\lin1440}" +
        UnusedLevels(2) +
        "{\\listname ;}\\listid2}"
        "{\\list\\listtemplateid3"
        "{\\listlevel\\levelnfc1\\levelnfcn1\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
        "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720}" +
        UnusedLevels(1) +
        "{\\listname ;}\\listid3}}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid2\\listoverridecount0\\ls2}"
        "{\\listoverride\\listid3\\listoverridecount0\\ls3}}\n"
        "\\pard\\ql\\ls1\\ilvl0{\\listtext\\f0 1.\\tab}{\\f0\\fs20 one}\\par\n"
        "\\pard\\ql\\ls1\\ilvl1{\\listtext\\f0 a.\\tab}{\\f0\\fs20 one a}\\par\n"
        "\\pard\\ql\\ls1\\ilvl1{\\listtext\\f0 b.\\tab}{\\f0\\fs20 one b}\\par\n"
        "\\pard\\ql\\ls1\\ilvl0{\\listtext\\f0 2.\\tab}{\\f0\\fs20 two}\\par\n"
        "\\pard\\ql\\ls2\\ilvl1{\\listtext\\f1\\'B7\\tab}{\\f0\\fs20 dot}\\par\n"
        "\\pard\\ql{\\f0\\fs20 between}\\par\n"
        "\\pard\\ql\\ls3\\ilvl0{\\listtext\\f0 I.\\tab}{\\f0\\fs20 first}\\par\n"
        "\\pard\\ql\\ls3\\ilvl0{\\listtext\\f0 II.\\tab}{\\f0\\fs20 second}}\n";
    EXPECT_EQ(DocumentToRtf(NestedListsDocument(document)), expected);
}

// LibreOffice, a reader of its own, numbers the written lists as the document does: its text
// export writes each item's mark before its text.
TEST(RtfWriter, LibreOfficeReadsTheNestedListsAsWritten)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // Holds the RTF, LibreOffice's profile and the converted text, and is removed with them when
    // the test ends.
    QTemporaryDir dir;
    QTextDocument document;
    QFile rtf(dir.filePath(QStringLiteral("lists.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(DocumentToRtf(NestedListsDocument(document)));
    // Closing writes out what is still buffered, which has to happen before the other process
    // opens the file.
    rtf.close();
    QProcess convert;
    // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
    // that is already open, which could otherwise take over the call.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                            QStringLiteral("--outdir"), dir.path(), rtf.fileName()});
    // Waits up to two minutes, as a first start has to create the profile. It tells only that the
    // process ended; whether the conversion worked shows in the next check, which prints the error
    // output if there is no text file.
    ASSERT_TRUE(convert.waitForFinished(120000));
    QFile text(dir.filePath(QStringLiteral("lists.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    QStringList lines;
    // Blank lines, tabs and repeated blanks are the export's layout and not compared, so "1.", a
    // tab and "one" become "1. one".
    for (const QString &line : QString::fromUtf8(text.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed().replace(u'\t', u' ').simplified();
    const QStringList expected = {QStringLiteral("1. one"),   QStringLiteral("a. one a"),   QStringLiteral("b. one b"),
                                  QStringLiteral("2. two"),   QStringLiteral("\u2022 dot"), QStringLiteral("between"),
                                  QStringLiteral("I. first"), QStringLiteral("II. second")};
    EXPECT_EQ(lines, expected);
}

TEST(RtfWriter, AnEmptyLastParagraphGetsAMarkOfItsOwn)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Arial", 10));
    QTextCursor cursor(&document);
    cursor.insertText("a", PlainFormat());
    cursor.insertBlock();
    // A mark after "a" only ends that paragraph and is read back as one paragraph. The empty one
    // after it therefore needs its own \par, although a last paragraph with text goes without.
    EXPECT_EQ(DocumentToRtf(document), QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n"
                                                  "{\\colortbl ;}\n"
                                                  "\\pard\\ql{\\f0\\fs20 a}\\par\n"
                                                  "\\pard\\ql\\par}\n"));
}
