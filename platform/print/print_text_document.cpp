/*
 * Prints rich text by laying out a copy of the document at the printer's resolution and drawing
 * its lines through the printer's canvas. The whole-document function calls the range function
 * once per page and hands the place where one call stopped to the next. Within a call, lines are
 * cut into pieces of one font, placed where Qt's layout put them. The printer must have a job
 * running, since its canvas is asked for while drawing.
 */
#include "platform/print/print_text_document.h"

#include "platform/base/rounding.h"
#include "platform/base/tcolor.h"
#include "platform/canvas/canvas.h"
#include "platform/print/printer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <memory>

namespace {

constexpr double InchesPerMeter = 39.3700787;
// The resolution pixel-sized fonts were chosen for: the screen's.
constexpr double ScreenPixelsPerInch = 96;

// A device of no pixels that only carries the printer's resolution, so that the document lays out
// in printer pixels.
QImage LayoutDevice(const IPrinter &Printer)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(Round(Printer.GetXDotsPerInch() * InchesPerMeter)));
    device.setDotsPerMeterY(static_cast<int>(Round(Printer.GetYDotsPerInch() * InchesPerMeter)));
    return device;
}

// A font set in pixels reports a point size of -1 and would keep its pixel count on the printer,
// where 16 pixels at 600 per inch are tiny. Here 16 pixels become 16 * 72 / 96 = 12 points; fonts
// already in points pass unchanged.
QFont InPoints(QFont Font)
{
    if (Font.pointSizeF() <= 0 && Font.pixelSize() > 0)
        Font.setPointSizeF(Font.pixelSize() * 72.0 / ScreenPixelsPerInch);
    return Font;
}

TFont CanvasFont(const QFont &Font, const QColor &Color, int32_t PixelsPerInch)
{
    TFont result;
    result.Name = Font.family();
    result.PixelsPerInch = PixelsPerInch;
    // The point size in device pixels, negated: 12 points at 600 per inch give -100.
    result.Height = -static_cast<int32_t>(Round(Font.pointSizeF() * PixelsPerInch / 72));
    if (Font.bold())
        result.Style.Include(fsBold);
    if (Font.italic())
        result.Style.Include(fsItalic);
    if (Font.underline())
        result.Style.Include(fsUnderline);
    if (Font.strikeOut())
        result.Style.Include(fsStrikeOut);
    result.Color = FromQColor(Color);
    return result;
}

bool SeparatesRuns(QChar c)
{
    return c == QLatin1Char('\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The part [Start, End) of one fragment on one line, in pieces between tabs and line breaks, each
// at the place the layout gave it.
void DrawRun(TCanvas &Canvas, const QString &Text, int Start, int End, const QTextLine &Line, double Left,
             double Baseline, const QTextCharFormat &Format, const QPaintDevice &Device)
{
    const QFont font = InPoints(Format.font());
    const double ascent = QFontMetricsF(font, &Device).ascent();
    Canvas.Font() = CanvasFont(font, Format.foreground().color(), Canvas.GetPixelsPerInch());
    Canvas.Brush().Style = bsClear;
    int pieceStart = Start;
    // Runs on to End itself so that the last piece is drawn too; Text[End] is not read. For "ab",
    // a tab and "cd" from 0 to 5, the piece 0 to 2 is drawn at i = 2 and 3 to 5 at i = 5.
    for (int i = Start; i <= End; ++i) {
        if (i < End && !SeparatesRuns(Text[i]))
            continue;
        if (i > pieceStart) {
            const double x = Left + Line.cursorToX(pieceStart);
            // The top is the line's baseline less the run's own ascent, so sizes mixed on one line
            // stand on the same baseline.
            Canvas.TextOut(static_cast<int32_t>(Round(x)), static_cast<int32_t>(Round(Baseline - ascent)),
                           Text.mid(pieceStart, i - pieceStart));
        }
        pieceStart = i + 1;
    }
}

void DrawLine(TCanvas &Canvas, const QTextBlock &Block, const QTextLine &Line, double Left, double Top,
              const QPaintDevice &Device)
{
    const QString text = Block.text();
    const int lineStart = Line.textStart();
    const int lineEnd = lineStart + Line.textLength();
    for (QTextBlock::iterator it = Block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragment positions count from the document's start, line positions from the block's. In
        // a block at 100, a fragment at 110 of length 20 covers 10 to 30; on a line from 15 to 40
        // the part 15 to 30 is drawn.
        const int fragmentStart = fragment.position() - Block.position();
        const int start = std::max(fragmentStart, lineStart);
        const int end = std::min(fragmentStart + fragment.length(), lineEnd);
        if (start < end)
            DrawRun(Canvas, text, start, end, Line, Left, Top + Line.ascent(), fragment.charFormat(), Device);
    }
}

// A list item's bullet or number, as the screen shows it.
QString ListMarkerOf(const QTextBlock &Block)
{
    const QTextList *list = Block.textList();
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QString(QChar(0x2022));
    case QTextListFormat::ListCircle:
        return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare:
        return QString(QChar(0x25AA));
    default:
        return list->itemText(Block);
    }
}

// The marker stands left of the item's first line, a blank's width from its text, in the font
// the item's text begins with.
void DrawListMarker(TCanvas &Canvas, const QTextBlock &Block, const QTextLine &FirstLine, double Left, double Top,
                    const QPaintDevice &Device)
{
    const QString marker = ListMarkerOf(Block);
    const QTextBlock::iterator first = Block.begin();
    // An empty item has no fragment to take the font from.
    const QTextCharFormat format = first.atEnd() ? Block.charFormat() : first.fragment().charFormat();
    const QFont font = InPoints(format.font());
    const QFontMetricsF metrics(font, &Device);
    const double x =
        Left + FirstLine.x() - metrics.horizontalAdvance(QLatin1Char(' ')) - metrics.horizontalAdvance(marker);
    Canvas.Font() = CanvasFont(font, format.foreground().color(), Canvas.GetPixelsPerInch());
    Canvas.Brush().Style = bsClear;
    Canvas.TextOut(static_cast<int32_t>(Round(x)),
                   static_cast<int32_t>(Round(Top + FirstLine.ascent() - metrics.ascent())), marker);
}

} // namespace

TTextDocumentStop PrintTextDocument(IPrinter &Printer, const QTextDocument &Document, const TRect &Area,
                                    TTextDocumentPlace From, bool FreshPage)
{
    // The copy's layout keeps a pointer to this device, so it is declared first and destroyed
    // last.
    QImage device = LayoutDevice(Printer);
    const std::unique_ptr<QTextDocument> copy(Document.clone());
    copy->setDefaultFont(InPoints(Document.defaultFont()));
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    copy->setTextWidth(Area.Width());
    TTextDocumentStop stop;
    stop.Y = Area.Top;
    bool first = true;
    // The first drawn line's y in the whole document; taking it away puts that line at Area.Top.
    // With origin 9000 and Area.Top 0, a line at 9200 lands at 200.
    double origin = 0;
    for (QTextBlock block = copy->findBlockByNumber(From.Block); block.isValid(); block = block.next()) {
        const QRectF blockRect = copy->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        const int firstLine = block.blockNumber() == From.Block ? From.Line : 0;
        for (int i = firstLine; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = blockRect.top() + line.y();
            if (first)
                origin = top;
            const double y = Area.Top + top - origin;
            // On a page already in use even the first line can be refused: Place is then the first
            // line asked for and Y stays Area.Top.
            if (!(first && FreshPage) && y + line.height() > Area.Bottom) {
                stop.Place = {block.blockNumber(), i};
                return stop;
            }
            if (i == 0 && block.textList())
                DrawListMarker(Printer.GetCanvas(), block, line, Area.Left + blockRect.left(), y, device);
            DrawLine(Printer.GetCanvas(), block, line, Area.Left + blockRect.left(), y, device);
            stop.Y = static_cast<int32_t>(Round(y + line.height()));
            first = false;
        }
    }
    stop.Finished = true;
    return stop;
}

void PrintTextDocument(IPrinter &Printer, const QTextDocument &Document)
{
    const TRect page{0, 0, Printer.GetPageWidth(), Printer.GetPageHeight()};
    TTextDocumentStop stop = PrintTextDocument(Printer, Document, page, {}, true);
    // Each call lays out anew at the same width, so the line numbers in Place still fit. A fresh
    // page takes at least one line, which makes the loop end.
    while (!stop.Finished) {
        Printer.NewPage();
        stop = PrintTextDocument(Printer, Document, page, stop.Place, true);
    }
}
