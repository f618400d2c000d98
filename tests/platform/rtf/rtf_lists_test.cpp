/*
 * Checks how lists and embedded objects in RTF are read into a QTextDocument, and that lists
 * survive being written and read again. The helpers build small RTF documents in two forms, the
 * paragraph numbering of a rich edit and the list tables of a word processor. The result goes
 * through DescribeDocument and is cut down to text, marker and level, so that fonts and indents
 * play no part in the list comparisons.
 */
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include "document_description.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A paragraph as a list shows it: its text, its bullet or number, and its level.
struct TListedParagraph
{
    // The defaults describe a plain paragraph, so in the tables below a text alone means that the
    // paragraph is in no list.
    TListedParagraph(QString AText, bool ABullet = false, QString ANumber = {}, int ALevel = 0)
        : Text(std::move(AText)), Bullet(ABullet), Number(std::move(ANumber)), Level(ALevel)
    {
    }

    QString Text;
    bool Bullet;
    QString Number;
    int Level;

    bool operator==(const TListedParagraph &) const = default;
};

void PrintTo(const TListedParagraph &Paragraph, std::ostream *Out)
{
    *Out << '"' << Paragraph.Text.toStdString() << '"' << (Paragraph.Bullet ? " bullet" : "") << " number \""
         << Paragraph.Number.toStdString() << "\" level " << Paragraph.Level;
}

std::vector<TListedParagraph> ListedParagraphsOf(const QTextDocument &Document)
{
    std::vector<TListedParagraph> listed;
    for (const TParagraphDescription &paragraph : DescribeDocument(Document))
        listed.push_back({paragraph.Text(), paragraph.Bullet, paragraph.Number, paragraph.Level});
    return listed;
}

QByteArray RichEditDocument(const QByteArray &Body)
{
    // Body goes inside the document's outer group, so its own braces have to balance.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\fnil\\fcharset2 Symbol;}}\n" +
           Body + "}";
}

// A word processor's list tables: list 11 numbers its levels as Levels say (\levelnfc), and
// \ls1 names it.
QByteArray WordProcessorListDocument(const QByteArray &Levels, const QByteArray &Body)
{
    // A paragraph finds its numbering in steps: \ls1 picks the override, the override's \listid11
    // picks the list, and \ilvl picks one of the levels passed in.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
           "{\\*\\listtable{\\list\\listtemplateid-5\\listhybrid" +
           Levels +
           "{\\listname ;}\\listid11}}\n"
           "{\\*\\listoverridetable{\\listoverride\\listid11\\listoverridecount0\\ls1}}\n" +
           Body + "}";
}

QByteArray Level(int Number)
{
    // The level text is two characters long, the place of the number and a full stop, which is why
    // the expected markers read "1." or "a.".
    return "{\\listlevel\\levelnfc" + QByteArray::number(Number) + "\\levelnfcn" + QByteArray::number(Number) +
           "\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}";
}

QByteArray WordItem(int ListLevel, const char *Text)
{
    // The \listtext group repeats the item's text and not its number, so a reader that showed it
    // or took the marker from it would not match "1.". The left indent grows by 720 twips a level:
    // 720, then 1440.
    return "\\pard\\fi-360\\li" + QByteArray::number(720 * (ListLevel + 1)) + "\\ls1\\ilvl" +
           QByteArray::number(ListLevel) + "{\\listtext " + Text + ".\\tab}" + Text + "\\par\n";
}

} // namespace

// Numbered lists in both forms read as numbered lists, and are written back as numbered lists
// that read again the same.
TEST(RtfLists, NumberedListsReadAndAreWrittenBackNumbered)
{
    struct TCase
    {
        const char *Name;
        QByteArray Rtf;
        std::vector<TListedParagraph> Paragraphs;
        const char *NumberingWord; // what the written copy numbers its items with
    };
    // Number is only the text for readers without list support; Style is the keyword that sets the
    // kind of numbering, and \pntxta gives the full stop after it.
    const auto richEditItem = [](const char *Number, const char *Style, const char *Text) {
        return QByteArray("{\\pntext\\f0 ") + Number + "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1" + Style +
               "{\\pntxta.}}\\fi-360\\li360 " + Text + "\\par\n";
    };
    // In the first case the second item has no \pn group of its own. It stays in the list because
    // paragraph settings last beyond \par, until the \pard before "after" ends them.
    const TCase cases[] = {
        {"a rich edit's decimal numbers",
         RichEditDocument("\\pard\\f0\\fs20 Before\\par\n" + richEditItem("1.", "\\pndec", "one") +
                          "{\\pntext\\f0 2.\\tab}two\\par\n\\pard after\\par\n"),
         {{"Before"}, {"one", false, "1."}, {"two", false, "2."}, {"after"}},
         "\\levelnfc0"},
        {"a rich edit's lower letters",
         RichEditDocument(richEditItem("a.", "\\pnlcltr", "first") + richEditItem("b.", "\\pnlcltr", "second")),
         {{"first", false, "a."}, {"second", false, "b."}},
         "\\levelnfc4"},
        {"a rich edit's upper roman numbers",
         RichEditDocument(richEditItem("I.", "\\pnucrm", "first") + richEditItem("II.", "\\pnucrm", "second") +
                          richEditItem("III.", "\\pnucrm", "third")),
         {{"first", false, "I."}, {"second", false, "II."}, {"third", false, "III."}},
         "\\levelnfc1"},
        {"the list tables' decimal numbers",
         WordProcessorListDocument(Level(0), "\\pard plain\\par\n" + WordItem(0, "one") + WordItem(0, "two")),
         {{"plain"}, {"one", false, "1."}, {"two", false, "2."}},
         "\\levelnfc0"},
        {"the list tables' lower roman numbers",
         WordProcessorListDocument(Level(2), WordItem(0, "one") + WordItem(0, "two")),
         {{"one", false, "i."}, {"two", false, "ii."}},
         "\\levelnfc2"},
        {"the list tables' upper letters",
         WordProcessorListDocument(Level(3), WordItem(0, "one") + WordItem(0, "two")),
         {{"one", false, "A."}, {"two", false, "B."}},
         "\\levelnfc3"},
        {"nested lists: letters under numbers, the numbers going on after them",
         WordProcessorListDocument(Level(0) + Level(4), WordItem(0, "one") + WordItem(1, "one a") +
                                                            WordItem(1, "one b") + WordItem(0, "two")),
         {{"one", false, "1."}, {"one a", false, "a.", 1}, {"one b", false, "b.", 1}, {"two", false, "2."}},
         "\\ilvl1"},
        {"bullets under numbers",
         WordProcessorListDocument(Level(0) + Level(23), WordItem(0, "one") + WordItem(1, "dot")),
         {{"one", false, "1."}, {"dot", true, "", 1}},
         "\\levelnfc23"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QTextDocument read;
        // A failure here ends the test, as comparing and writing back a document that was not read
        // whole would say little.
        ASSERT_EQ(RtfToDocument(c.Rtf, read), TRtfReading::Whole);
        EXPECT_EQ(ListedParagraphsOf(read), c.Paragraphs);

        // The copy is checked twice: its RTF must hold the numbering keyword, and reading it must
        // give the same list. The second check alone would pass for a form of numbering that only
        // this reader knows.
        const QByteArray written = DocumentToRtf(read);
        EXPECT_TRUE(written.contains(c.NumberingWord)) << written.constData();
        QTextDocument again;
        ASSERT_EQ(RtfToDocument(written, again), TRtfReading::Whole);
        EXPECT_EQ(ListedParagraphsOf(again), c.Paragraphs) << written.constData();
    }
}

// A list group cut short, or a paragraph naming a list that is not there, leaves plain
// paragraphs in a document marked damaged.
TEST(RtfLists, AListThatIsNotThereLeavesPlainParagraphsInADamagedDocument)
{
    struct TCase
    {
        const char *Name;
        QByteArray Rtf;
        std::vector<TListedParagraph> Paragraphs;
    };
    // Each case breaks one link of the chain from paragraph to list. The first also holds a sound
    // \ls1 item, which shows that a bad reference spoils only its own paragraph.
    const TCase cases[] = {
        {"\\ls names no override; the list it could have named is read as usual",
         WordProcessorListDocument(Level(0), "\\pard\\ls7 seven\\par\n\\pard\\ls1 one\\par\n"),
         {{"seven"}, {"one", false, "1."}}},
        {"the list has no \\listid, so its override names nothing",
         "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0}}}"
         "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}\\pard\\ls1 item\\par}",
         {{"item"}}},
        {"the list table is cut short", "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0", {{""}}},
        {"the override has no \\ls",
         "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid5}}"
         "{\\*\\listoverridetable{\\listoverride\\listid5}}\\pard\\ls1 item\\par}",
         {{"item"}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QTextDocument document;
        // The check does not stop the test, because a damaged document must still deliver the text
        // that could be read. The table cut short has none and leaves the one empty paragraph of
        // an empty document.
        EXPECT_EQ(RtfToDocument(c.Rtf, document), TRtfReading::Damaged);
        EXPECT_EQ(ListedParagraphsOf(document), c.Paragraphs);
    }
}

// An object shows what its writer left for readers that cannot run it; its data never shows.
TEST(RtfLists, AnObjectsResultIsReadAsContent)
{
    // The first object holds a picture and the word "shown" in its \result group. The second has
    // no result, so nothing of it may appear before "end", neither its class name nor its data.
    const QByteArray rtf = RichEditDocument(
        "\\pard\\f0\\fs20 Before \\b "
        "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw2000\\objh1000{\\*\\objdata 01050000020000000e000000}"
        "{\\result {\\pict\\wmetafile8\\picw100\\pich100 0100090000}shown}} after\\par\n"
        "{\\object\\objemb{\\*\\objclass Equation}{\\*\\objdata 0105}}end\\par\n");
    QTextDocument document;
    ASSERT_EQ(RtfToDocument(rtf, document), TRtfReading::Whole);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Before shown after\nend"));
    const std::vector<TParagraphDescription> paragraphs = DescribeDocument(document);
    ASSERT_EQ(paragraphs.size(), 2u);
    // The size is checked first because the lines below read the second run.
    ASSERT_GE(paragraphs[0].Runs.size(), 2u);
    // "shown" and " after" form one run: the object stands in bold text and its result inherits
    // that, so both parts look the same and DescribeDocument joins them.
    EXPECT_EQ(paragraphs[0].Runs[1].Text, QStringLiteral("shown after"));
    EXPECT_TRUE(paragraphs[0].Runs[1].Bold) << "the result takes the formats in force where the object stands";
}
