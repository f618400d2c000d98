/*
 * Lays out a plot report on a printer page by page. Print works out the page geometry, opens the
 * job and then runs comment, plot and values in that order. They share FY, the height at which the
 * next item goes; each part starts there and NewPage sets it just below the new page's head.
 * BeginPage must therefore come before any part. The parts decide by FY whether they still fit, so
 * changing how one of them moves it shifts all that follow.
 */
#include "shell/print/print_report.h"

#include "care/adverse_events/adverse_event_series.h"
#include "core/axis/axis.h"
#include "core/environment/settings_paths.h"
#include "core/format/date_time_format.h"
#include "core/format/sysutils_format.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/text/text_file_decoding.h"
#include "platform/canvas/canvas.h"
#include "platform/print/print_text_document.h"
#include "platform/print/printer.h"
#include "platform/rtf/rtf_reader.h"
#include "plot/control/qyv_object_plot.h"

#include <QStringList>
#include <QTextDocument>
#include <cmath>

namespace {

// Decides which series get a column in the values table; other kinds are skipped.
bool IsTableSeries(const TSerieObject *Serie)
{
    return dynamic_cast<const TSerie *>(Serie) || dynamic_cast<const TAdverseEventSeries *>(Serie) ||
           dynamic_cast<const TEventSerie *>(Serie);
}

} // namespace

TPrintReport::TPrintReport(IPrinter &Printer, const FormatSettings &Settings) : FPrinter(Printer), FSettings(Settings)
{
}

// Position counts from 0 and is printed from 1. Number and caption together are cut to 7
// characters: position 0 with "Weight" gives "1. Weig...", position 11 gives "12. Wei...".
QString TPrintReport::ColumnHeaderText(int32_t Position, const QString &Caption)
{
    return (QString::number(Position + 1) + QStringLiteral(". ") + Caption).left(7) + QStringLiteral("...");
}

// Offsets are in days. For -1.25 the sign picks "earlier", floor gives 1 day, and the remaining
// 0.25 is printed as 06:00:00. Splitting the absolute value keeps the fraction positive.
QString TPrintReport::OffsetLine(double OffsetX, const FormatSettings &Settings)
{
    if (OffsetX == 0)
        return QStringLiteral("The series has no offset");
    const double offset = std::fabs(OffsetX);
    const double days = std::floor(offset);
    const QString time = FormatDateTime(QStringLiteral("hh:nn:ss"), offset - days, Settings);
    const QString format = OffsetX > 0 ? QStringLiteral("The series is moved %d days %s later.")
                                       : QStringLiteral("The series is moved %d days %s earlier.");
    return Format(format, {static_cast<int64_t>(days), time}, Settings);
}

std::vector<TTableColumnItem> TPrintReport::TableColumns(const TQyvObjectPlot &Plot)
{
    std::vector<TTableColumnItem> columns;
    const std::vector<TSerieObject *> series = Plot.GetSeries().Items();
    for (size_t i = 0; i < series.size(); ++i) {
        if (!IsTableSeries(series[i]))
            continue;
        TTableColumnItem column;
        // The index in the whole plot, not in the table: if the second of three series is skipped,
        // the columns are numbered 1 and 3.
        column.SerieNo = static_cast<int32_t>(i);
        column.TheSeries = series[i];
        column.HeaderText = ColumnHeaderText(column.SerieNo, series[i]->GetCaption());
        columns.push_back(column);
    }
    return columns;
}

TCanvas &TPrintReport::Canvas() { return FPrinter.GetCanvas(); }

void TPrintReport::SetFont(int32_t Points, bool Bold)
{
    TFont &font = Canvas().Font();
    font.Name = QStringLiteral("Arial");
    // Set before SetSize, so that the size in points is reckoned at the canvas's resolution.
    font.PixelsPerInch = Canvas().GetPixelsPerInch();
    font.SetSize(Points);
    font.Style = TFontStyles{};
    if (Bold)
        font.Style.Include(fsBold);
    Canvas().Brush().Style = bsClear;
}

void TPrintReport::SetPenWidth(int32_t Width)
{
    // The report's lines are black whatever pen the plot left behind.
    TPen &pen = Canvas().Pen();
    pen = TPen{};
    pen.Width = Width;
}

int32_t TPrintReport::LineHeight() { return Canvas().TextHeight(QStringLiteral("Test")); }

void TPrintReport::Separator()
{
    if (!FOptions.PrintWireFrame)
        return;
    // Grows with the page's pixel width and is at least 1: a width of 5000 gives 3. The frame and
    // the line below the title divide by 1000 and give 6.
    SetPenWidth(PrinterPageWidth / 2000 + 1);
    Canvas().MoveTo(UsedPrinterPage.Left, FY);
    Canvas().LineTo(UsedPrinterPage.Right, FY);
}

void TPrintReport::BeginPage()
{
    ++FPageNo;
    if (OnPageBegun)
        OnPageBegun(FPageNo);
    PrintPageHead();
}

void TPrintReport::NewPage()
{
    // The font and pen in use go on on the new page.
    const TFont font = Canvas().Font();
    const TPen pen = Canvas().Pen();
    FPrinter.NewPage();
    BeginPage();
    Canvas().Font() = font;
    Canvas().Pen() = pen;
    Canvas().Brush().Style = bsClear;
}

void TPrintReport::PrintPageHead()
{
    TCanvas &canvas = Canvas();
    // The head uses its own fonts and pens; the caller's are put back at the end.
    const TFont font = canvas.Font();
    const TPen pen = canvas.Pen();
    // A long title goes through WriteText. Without this flag that could start a new page, whose
    // head would write the title again, and so on without end.
    FInPageHead = true;
    canvas.Brush().Style = bsClear;
    if (FOptions.PrintWireFrame) {
        SetPenWidth(PrinterPageWidth / 1000 + 1);
        canvas.Polyline(std::vector<TPoint>{{UsedPrinterPage.Left, UsedPrinterPage.Top},
                                            {UsedPrinterPage.Right, UsedPrinterPage.Top},
                                            {UsedPrinterPage.Right, UsedPrinterPage.Bottom},
                                            {UsedPrinterPage.Left, UsedPrinterPage.Bottom},
                                            {UsedPrinterPage.Left, UsedPrinterPage.Top}});
    }
    FY = UsedPrinterPage.Top + 1;
    if (FOptions.PrintPageCaption) {
        SetFont(14, true);
        const QString &title = FOptions.PageCaption;
        const int32_t width = canvas.TextWidth(title);
        // A title that fits is centred on the full page width, not on the used part. A wider one
        // is wrapped by WriteText, which moves FY itself.
        if (width <= UsedPrinterPage.Width()) {
            canvas.TextOut(PrinterPageWidth / 2 - width / 2, FY, title);
            // An empty title still takes up the height of one line.
            FY = UsedPrinterPage.Top + canvas.TextHeight(title.isEmpty() ? QStringLiteral("Test") : title);
        } else {
            WriteText(UsedPrinterPage.Left + Space.X, UsedPrinterPage.Left + 2 * Space.X, title);
        }
    }
    // Taken before the gap of 5 is added. PrintPlot subtracts it from FY to judge how much has
    // been written below the head.
    CaptionHeight = FY - UsedPrinterPage.Top;
    if (FOptions.PrintWireFrame) {
        SetPenWidth(PrinterPageWidth / 1000 + 1);
        canvas.MoveTo(UsedPrinterPage.Left, FY);
        canvas.LineTo(UsedPrinterPage.Right, FY);
    }
    SetFont(8, false);
    const QString number = QString::number(FPageNo);
    canvas.TextOut(UsedPrinterPage.Right - canvas.TextWidth(number) - 3,
                   UsedPrinterPage.Bottom - canvas.TextHeight(number) - 3, number);
    FY += 5;
    FInPageHead = false;
    canvas.Font() = font;
    canvas.Pen() = pen;
}

// Fills each line with as many words as fit, the first starting at X and the others at
// ContinuationX, and leaves FY below the last. An empty text still takes one line.
void TPrintReport::WriteText(int32_t X, int32_t ContinuationX, const QString &Text)
{
    QStringList words = Text.split(QLatin1Char(' '));
    int32_t x = X;
    bool pageFresh = false;
    while (!words.isEmpty()) {
        const int32_t height = LineHeight();
        // A line that fits on no page is drawn on a fresh one, cut at the bottom, not chased from
        // page to page.
        if (FY + height > UsedPrinterPage.Bottom && !pageFresh && !FInPageHead) {
            NewPage();
            pageFresh = true;
            continue;
        }
        // The first word is taken even if it is too wide; otherwise the loop would not get on.
        int taken = 1;
        QString line = words.first();
        while (taken < words.size()) {
            const QString longer = line + QLatin1Char(' ') + words.at(taken);
            if (x + Canvas().TextWidth(longer) > UsedPrinterPage.Right)
                break;
            line = longer;
            ++taken;
        }
        Canvas().TextOut(x, FY, line);
        FY += height;
        pageFresh = false;
        words.remove(0, taken);
        x = ContinuationX;
    }
}

void TPrintReport::PrintPlotInRectangle(TQyvObjectPlot &Plot)
{
    // A page too small for the plot below its head leaves the plot out rather than draw it upside
    // down.
    if (PlotRectangle.Width() > 0 && PlotRectangle.Height() > 0)
        Plot.Print(false, PlotRectangle, FOptions.BlackAndWhite);
}

void TPrintReport::PrintPlot(TQyvObjectPlot &Plot)
{
    const int32_t W = PrinterPageWidth;
    const int32_t H = PrinterPageHeight;
    if (FPrinter.GetOrientation() == poLandscape) {
        // On a landscape page 3600 high the limit is 720: a longer comment sends the plot to a
        // page of its own, a shorter one stays above it.
        if (FY - CaptionHeight > H / 5) {
            NewPage();
            PlotRectangle = TRect{W / 8, H / 8, W * 7 / 8, H * 7 / 8};
        } else {
            Separator();
            PlotRectangle = TRect{W / 8, H / 10 + FY, W * 7 / 8, H * 7 / 8};
        }
        PrintPlotInRectangle(Plot);
        // FY was not moved below the plot in this branch, so the values would be written over it
        // on the same page.
        if (FOptions.PrintValues)
            NewPage();
        return;
    }
    // The plot needs half a page below FY. At a height of 6000 the used page ends at 5900: FY 2800
    // needs 5800 and stays, FY 3000 needs 6000 and goes to a new page.
    if (FY - CaptionHeight > W || UsedPrinterPage.Bottom < H / 2 + FY) {
        NewPage();
        PlotRectangle = TRect{UsedPrinterPage.Left + Space.X, FY + Space.Y, UsedPrinterPage.Right - Space.X, H / 2};
    } else {
        Separator();
        PlotRectangle =
            TRect{UsedPrinterPage.Left + Space.X, FY + Space.Y, UsedPrinterPage.Right - Space.X, H / 2 + FY};
    }
    PrintPlotInRectangle(Plot);
    FY = PlotRectangle.Bottom + 3 * Space.Y;
}

void TPrintReport::PrintComment(const QByteArray &CommentBytes)
{
    QTextDocument document;
    // Bytes that are not RTF are decoded as a plain text file.
    if (RtfToDocument(CommentBytes, document) == TRtfReading::NotRtf)
        document.setPlainText(DecodeTextFileBytes(CommentBytes));
    if (document.isEmpty())
        return;
    // Does not start the comment in the last tenth of the used page, which a long wrapped title
    // can leave.
    if (UsedPrinterPage.Bottom - FY < UsedPrinterPage.Height() / 10) {
        NewPage();
        FY += Space.Y;
    }
    TRect area{UsedPrinterPage.Left + Space.X, FY, UsedPrinterPage.Right - Space.X, UsedPrinterPage.Bottom};
    TTextDocumentStop stop = PrintTextDocument(FPrinter, document, area, {}, false);
    // Goes on from the place where the last page stopped. Only the top of the area is set anew,
    // from the FY that NewPage left.
    while (!stop.Finished) {
        NewPage();
        area.Top = FY;
        stop = PrintTextDocument(FPrinter, document, area, stop.Place, true);
    }
    FY = stop.Y;
}

void TPrintReport::Print(TQyvObjectPlot &Plot, const QByteArray &CommentBytes, const TPrintReportOptions &Options)
{
    // Must come before BeginPage, since the page head already reads the options.
    FOptions = Options;
    if (const TAxis *xAxis = Plot.GetXAxis().Get(0)) {
        FXFormat = xAxis->GetAxisFormat();
        FXUnit = xAxis->GetIncreasingTimeScaleUnit();
    }
    PrinterPageWidth = FPrinter.GetPageWidth();
    PrinterPageHeight = FPrinter.GetPageHeight();
    const int32_t W = PrinterPageWidth;
    const int32_t H = PrinterPageHeight;
    // A page of 4000 by 6000 gives left 200, top 100, right 3900 and bottom 5900, with a Space of
    // 40 by 60.
    UsedPrinterPage = TRect{W / 20, H / 60, W * 39 / 40, H * 59 / 60};
    Space = TPoint{W / 100, H / 100};
    FPageNo = 0;
    FPrinter.SetTitle(Format(QStringLiteral("%s Printout"), {EditionName}, FSettings));
    try {
        FPrinter.BeginDoc();
        BeginPage();
        PrintComment(CommentBytes);
        if (FOptions.PrintPlot)
            PrintPlot(Plot);
        if (FOptions.PrintValues) {
            PrintSeriesInformation(Plot);
            PrintValuesTable(Plot);
        }
    } catch (...) {
        // A failure in any part, BeginDoc included, drops the job instead of ending it, and the
        // exception goes on to the caller.
        FPrinter.Abort();
        throw;
    }
    FPrinter.EndDoc();
}
