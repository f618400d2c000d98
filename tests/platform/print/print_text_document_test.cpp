/*
 * Prints QTextDocument contents and checks what reaches the page. The recording printer's pages
 * keep the canvas calls, so text, font and position can be compared; the last test prints a real
 * PDF through QPrinter. A print is BeginDoc, PrintTextDocument, EndDoc, and the pages are read
 * afterwards. Positions are pixels at the printer's resolution, so expected distances follow from
 * the point size and 300 pixels per inch.
 */
#include "platform/print/print_text_document.h"

#include "platform/print/printer.h"
#include "support/qstring_print.h"
#include "support/recording_printer.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The texts drawn on a page, in their order.
std::vector<const TCanvasCall *> TextCalls(const RecordingCanvas &Page)
{
    // The pointers lead into the page's own list of calls, so the printer has to stay alive and
    // draw nothing more while they are used.
    std::vector<const TCanvasCall *> calls;
    for (const TCanvasCall &call : Page.Calls())
        if (call.Kind == cckTextOut)
            calls.push_back(&call);
    return calls;
}

QTextCharFormat Style(double PointSize, const QColor &Color, bool Bold = false)
{
    QTextCharFormat format;
    format.setFontPointSize(PointSize);
    format.setForeground(Color);
    if (Bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

// One paragraph per text, all in Format.
void AddParagraphs(QTextDocument &Document, const QStringList &Texts, const QTextCharFormat &Format)
{
    QTextCursor cursor(&Document);
    cursor.movePosition(QTextCursor::End);
    for (const QString &text : Texts) {
        // An empty document already has one block, and the first text goes into it. A block is
        // added from the second text on, so 120 texts make 120 paragraphs with no empty one in
        // front.
        if (!Document.isEmpty())
            cursor.insertBlock();
        cursor.insertText(text, Format);
    }
}

} // namespace

TEST(PrintTextDocument, DrawsEachRunOfALineInItsFontAndColour)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Glucose"), Style(10, Qt::red, true));
    cursor.insertText(QStringLiteral(" mmol/l"), Style(8, Qt::black));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("\tMax Y: 7"), Style(8, Qt::black));
    // Width and height are in pixels and 300 is pixels per inch: 10 points are 10 * 300 / 72,
    // about 42 pixels.
    TRecordingPrinter printer(2400, 3200, 300);
    printer.BeginDoc();
    PrintTextDocument(printer, document);
    printer.EndDoc();

    ASSERT_EQ(printer.PageCount(), 1);
    const auto calls = TextCalls(printer.Page(0));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->Text, QStringLiteral("Glucose"));
    EXPECT_EQ(calls[0]->Font.Color, clRed);
    EXPECT_TRUE(calls[0]->Font.Style.Contains(fsBold));
    EXPECT_EQ(calls[0]->Font.GetSize(), 10) << "points at the printer's resolution";
    EXPECT_EQ(calls[0]->Font.PixelsPerInch, 300);
    EXPECT_EQ(calls[1]->Text, QStringLiteral(" mmol/l"));
    EXPECT_EQ(calls[1]->Font.Color, clBlack);
    EXPECT_FALSE(calls[1]->Font.Style.Contains(fsBold));
    EXPECT_GT(calls[1]->Points[0].X, calls[0]->Points[0].X + 100) << "the second run follows the first";
    // Points[0].Y is the top of the text, so on a shared base line the 8-point run starts lower
    // and has the larger Y.
    EXPECT_GT(calls[1]->Points[0].Y, calls[0]->Points[0].Y) << "the smaller font stands on the same base line";
    EXPECT_EQ(calls[2]->Text, QStringLiteral("Max Y: 7")) << "a tab is space, not a character";
    EXPECT_GT(calls[2]->Points[0].X, 0);
    EXPECT_GT(calls[2]->Points[0].Y, calls[0]->Points[0].Y + 30) << "the next line lies below";
}

TEST(PrintTextDocument, ListItemsPrintTheirBulletOrNumberLeftOfTheirText)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Plan"), Style(10, Qt::black));
    const auto items = [&](QTextListFormat::Style ListStyle, const QStringList &Texts) {
        cursor.insertBlock();
        // createList turns the current block into the first item of a new list, so numbering
        // starts again with each list. The blocks inserted after it inherit that list and take the
        // next number.
        cursor.createList(ListStyle);
        for (qsizetype i = 0; i < Texts.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(Texts[i], Style(10, Qt::black));
        }
    };
    items(QTextListFormat::ListDisc, {QStringLiteral("fluids")});
    items(QTextListFormat::ListDecimal, {QStringLiteral("insulin"), QStringLiteral("glucose")});
    items(QTextListFormat::ListLowerRoman, {QStringLiteral("lactate")});
    TRecordingPrinter printer(2400, 3200, 300);
    printer.BeginDoc();
    PrintTextDocument(printer, document);
    printer.EndDoc();

    ASSERT_EQ(printer.PageCount(), 1);
    const auto calls = TextCalls(printer.Page(0));
    QStringList texts;
    for (const TCanvasCall *call : calls)
        texts << call->Text;
    const QString bullet(QChar(0x2022));
    ASSERT_EQ(texts, QStringList({QStringLiteral("Plan"), bullet, QStringLiteral("fluids"), QStringLiteral("1."),
                                  QStringLiteral("insulin"), QStringLiteral("2."), QStringLiteral("glucose"),
                                  QStringLiteral("i."), QStringLiteral("lactate")}));
    // In the list above these places hold the markers, and the place after each holds that
    // marker's text.
    for (const int marker : {1, 3, 5, 7}) {
        const TCanvasCall &mark = *calls[marker];
        const TCanvasCall &text = *calls[marker + 1];
        EXPECT_LT(mark.Points[0].X, text.Points[0].X) << mark.Text.toStdString();
        EXPECT_GT(mark.Points[0].X, calls[0]->Points[0].X) << "inside the list's indent";
        EXPECT_EQ(mark.Points[0].Y, text.Points[0].Y) << "on the item's line";
    }
}

TEST(PrintTextDocument, GoesOnToNewPagesWithoutLosingOrDoublingALine)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    QTextDocument document;
    AddParagraphs(document, lines, Style(10, Qt::black));
    const int32_t pageHeight = 1500;
    TRecordingPrinter printer(2000, pageHeight, 300);
    printer.BeginDoc();
    PrintTextDocument(printer, document);
    printer.EndDoc();

    ASSERT_GE(printer.PageCount(), 2);
    QStringList printed;
    for (int page = 0; page < printer.PageCount(); ++page) {
        const auto calls = TextCalls(printer.Page(page));
        EXPECT_FALSE(calls.empty()) << "page " << page;
        // Starting at -1 lets a first line at the very top, Y 0, pass the check.
        int32_t lastY = -1;
        for (const TCanvasCall *call : calls) {
            printed << call->Text;
            EXPECT_GT(call->Points[0].Y, lastY) << call->Text.toStdString();
            // 40 pixels stand for the height of the 10-point text, about 42 pixels, as Y marks
            // only its top.
            EXPECT_LT(call->Points[0].Y + 40, pageHeight) << call->Text.toStdString() << " lies on its page";
            lastY = call->Points[0].Y;
        }
    }
    // Comparing the whole list catches lost, doubled and swapped lines at once.
    EXPECT_EQ(printed, lines);
}

TEST(PrintTextDocument, LeavesTheDocumentAsItWas)
{
    QTextDocument document;
    AddParagraphs(document, {QStringLiteral("a long line of text that wraps on a narrow page")}, Style(10, Qt::black));
    // 5000 differs from the page width of 300, so a width left over from printing would be seen.
    document.setTextWidth(5000);
    TRecordingPrinter printer(300, 3000, 300);
    printer.BeginDoc();
    PrintTextDocument(printer, document);
    printer.EndDoc();
    EXPECT_GT(TextCalls(*printer.Page()).size(), 1u) << "laid out at the page width, the line wraps";
    EXPECT_EQ(document.textWidth(), 5000);
}

TEST(PrintTextDocument, QtPrinterPrintsEveryPage)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    auto qprinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    qprinter->setOutputFormat(QPrinter::PdfFormat);
    qprinter->setOutputFileName(file);
    // The settings are made before the move, because afterwards qprinter is empty.
    TQtPrinter printer(std::move(qprinter));
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    QTextDocument document;
    AddParagraphs(document, lines, Style(12, Qt::black));
    printer.BeginDoc();
    PrintTextDocument(printer, document);
    printer.EndDoc();

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The character after /Page keeps the page tree's /Type /Pages entry out of the count. 200
    // lines of 12 points need at least 2400 points, more than one A4 or Letter page holds.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}
