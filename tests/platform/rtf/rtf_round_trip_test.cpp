/*
 * Builds documents with a cursor, writes them with DocumentToRtf, reads the bytes back with
 * RtfToDocument, and expects both documents to have equal descriptions. The RTF itself is not
 * compared, so these cases hold the writer and the reader to each other and not to a fixed
 * wording. Each case is a function that fills a fresh document, and the loop at the end does the
 * rest.
 */
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include "document_description.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Lets a case set one property in place. The properties it does not touch stay unset in the
// format, so they fall back to the document's default font.
QTextCharFormat Format(const std::function<void(QTextCharFormat &)> &Set)
{
    QTextCharFormat format;
    Set(format);
    return format;
}

QTextBlockFormat Aligned(Qt::Alignment Alignment)
{
    QTextBlockFormat format;
    format.setAlignment(Alignment);
    return format;
}

QTextBlockFormat Indented(const TParagraphIndents &Indents)
{
    QTextBlockFormat format;
    SetIndentsOfBlock(format, Indents);
    return format;
}

void Paragraphs(QTextCursor &Cursor, const QStringList &Texts)
{
    for (qsizetype i = 0; i < Texts.size(); ++i) {
        // The first text goes into the block the cursor already stands in, so n texts give n
        // paragraphs. The empty formats keep a new block from inheriting those of the block
        // before.
        if (i > 0)
            Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        Cursor.insertText(Texts[i]);
    }
}

} // namespace

// Documents written and read again show the same text in the same formats.
TEST(RtfRoundTrip, WrittenDocumentsReadBackWithTheirFormats)
{
    struct TCase
    {
        const char *Name;
        std::function<void(QTextCursor &)> Build;
    };
    const TCase cases[] = {
        {"bold, italic and underline",
         [](QTextCursor &c) {
             c.insertText("plain ");
             c.insertText("bold ", Format([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }));
             c.insertText("italic ", Format([](QTextCharFormat &f) { f.setFontItalic(true); }));
             c.insertText("under", Format([](QTextCharFormat &f) { f.setFontUnderline(true); }));
             c.insertText("all", Format([](QTextCharFormat &f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontItalic(true);
                              f.setFontUnderline(true);
                          }));
         }},
        {"sizes and fonts",
         [](QTextCursor &c) {
             // RTF sizes are whole half points, so 10.5 pt has to travel as 21 of them.
             for (const double points : {8.0, 10.5, 14.0, 36.0})
                 c.insertText("x", Format([points](QTextCharFormat &f) { f.setFontPointSize(points); }));
             c.insertText("courier", Format([](QTextCharFormat &f) { f.setFontFamilies({"Courier New"}); }));
         }},
        {"colours",
         [](QTextCursor &c) {
             c.insertText("green", Format([](QTextCharFormat &f) { f.setForeground(QColor(0, 128, 0)); }));
             c.insertText("automatic");
             c.insertText("blue", Format([](QTextCharFormat &f) { f.setForeground(QColor(10, 20, 250)); }));
             // The first colour comes back after another one, so its run must again refer to the
             // right entry of the colour table.
             c.insertText("green", Format([](QTextCharFormat &f) { f.setForeground(QColor(0, 128, 0)); }));
         }},
        {"alignments",
         [](QTextCursor &c) {
             c.insertText("left");
             c.insertBlock(Aligned(Qt::AlignRight));
             c.insertText("right");
             c.insertBlock(Aligned(Qt::AlignHCenter));
             c.insertText("centred");
             c.insertBlock(Aligned(Qt::AlignJustify));
             c.insertText("justified");
         }},
        {"indents",
         [](QTextCursor &c) {
             c.setBlockFormat(Indented({18, 36, 9}));
             c.insertText("hanging");
             c.insertBlock(Indented({54, -18, 0}));
             c.insertText("first line further in");
             c.insertBlock(QTextBlockFormat());
             c.insertText("none");
         }},
        {"a bulleted list",
         [](QTextCursor &c) {
             c.insertText("before");
             // createList makes the current block its first item, so a new block is needed to keep
             // "before" out of the list.
             c.insertBlock(QTextBlockFormat());
             QTextListFormat bullets;
             bullets.setStyle(QTextListFormat::ListDisc);
             c.createList(bullets);
             c.insertText("one");
             // A block inserted without a format copies the current one and stays in the list; the
             // one with an empty format below leaves it.
             c.insertBlock();
             c.insertText("two");
             c.insertBlock(QTextBlockFormat());
             c.insertText("after");
         }},
        {"tabs and line breaks", [](QTextCursor &c) { c.insertText(QString::fromUtf16(u"a\tb\tc\u2028d")); }},
        {"characters of Windows-1252 and others",
         [](QTextCursor &c) {
             // These need different ways of writing: characters of Windows-1252, characters
             // outside it, one beyond 16 bits that takes a surrogate pair, and the backslash and
             // braces that are RTF's own syntax.
             Paragraphs(c, {QString::fromUtf8("åäö é ÿ ‰ “quotes”"), QString::fromUtf8("€ 5"),
                            QString::fromUtf8("αβγ Ω"), QString::fromUtf8("😀 beyond"), "\\{braces}"});
         }},
        {"empty paragraphs",
         [](QTextCursor &c) {
             // Empty paragraphs at the start and at the end, where a lost or added mark would
             // change their number.
             Paragraphs(c, {"", "a", "", ""});
         }},
        {"an empty document", [](QTextCursor &) {}},
    };
    for (const TCase &c : cases) {
        QTextDocument original;
        original.setDefaultFont(QFont("Arial", 10));
        QTextCursor cursor(&original);
        c.Build(cursor);
        const QByteArray rtf = DocumentToRtf(original);
        // Gets no default font, unlike the original, so the family and size of its runs have to
        // come out of the RTF.
        QTextDocument read;
        EXPECT_EQ(RtfToDocument(rtf, read), TRtfReading::Whole) << c.Name;
        EXPECT_EQ(DescribeDocument(read), DescribeDocument(original)) << c.Name << "\n" << rtf.constData();
    }
}
