/*
 * Checks the printed report on a recording printer whose pages keep their drawing calls and texts:
 * the layout in pixels, the place of the plot, the table of values, the information on each
 * series, and jobs of many pages. Most tests add series to the fixture's plot, print with
 * ReportOptions and search the texts by position or count. Tests that need another page size
 * install a printer of their own and must then read from that one. The last test also prints to a
 * PDF file and compares its page count with a recorded job of the same size.
 */
#include "core/model/unique_parameter_information.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "support/pdf_info.h"
#include "support/shell/print_report_fixture.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// The caption is filled in whether or not it is to be printed; the Title flag alone decides that.
TPrintReportOptions ReportOptions(bool Values, bool Title = false)
{
    TPrintReportOptions options;
    options.PrintValues = Values;
    options.PrintPageCaption = Title;
    options.PageCaption = QStringLiteral("Ward 4 report");
    return options;
}

} // namespace

TEST_F(PrintReportTest, LaysThePageOutInFractionsOfItsPixels)
{
    AddReportSerie(QStringLiteral("Glucose"), {{46000, 5}, {46001, 7}});
    PrintReport(ReportOptions(false));
    // These pixels hold for the fixture's page size; another size needs new numbers here and in
    // the plot rectangles of the next test.
    EXPECT_EQ(Report->UsedPrinterPage, (TRect{248, 116, 4836, 6899}));
    EXPECT_EQ(Report->Space, (TPoint{49, 70}));
    EXPECT_TRUE(ReportPrinter->Title.endsWith(QStringLiteral(" Printout"))) << ReportPrinter->Title.toStdString();
    bool frame = false;
    bool separator = false;
    // The frame is a closed polyline: five points, the last back at the first, so points 0 and 2
    // are opposite corners. The size is tested before the points are read. The separator runs over
    // the full width 6 pixels below the top, at 122 against 116.
    for (const TCanvasCall &call : ReportPrinter->Page(0).Calls()) {
        if (call.Kind == cckPolyline && call.Points.size() == 5 && call.Points[0] == TPoint{248, 116} &&
            call.Points[2] == TPoint{4836, 6899})
            frame = call.Pen.Width == 5;
        if (call.Kind == cckLine && call.Points[0] == TPoint{248, 122} && call.Points[1].X == 4836)
            separator = call.Pen.Width == 3;
    }
    EXPECT_TRUE(frame);
    EXPECT_TRUE(separator);
    EXPECT_EQ(ReportPrinter->EndCount, 1);
    EXPECT_EQ(ReportPrinter->PageCount(), 1);
}

TEST_F(PrintReportTest, PutsThePlotWhereItsOrientationAndTheCommentLeaveRoom)
{
    AddReportSerie(QStringLiteral("Glucose"), {{46000, 5}, {46001, 7}});
    struct Case
    {
        TPrinterOrientation Orientation;
        int CommentLines;
        TRect Expected; // an empty one: right below the comment on the first page
        int Pages;
    };
    // In portrait without a comment the plot keeps the spacing of 49 and 70 to its surroundings:
    // left 248 + 49 = 297, right 4836 - 49 = 4787 and top 122 + 70 = 192, counted from the
    // separator. Fifty comment lines leave no room for it on the first page, so it moves to a
    // second.
    const Case cases[] = {
        {poPortrait, 0, {297, 192, 4787, 3630}, 1},
        {poLandscape, 0, {620, 823, 4340, 6139}, 1},
        {poPortrait, 1, {}, 1},
        {poLandscape, 1, {}, 1},
        {poPortrait, 50, {297, 192, 4787, 3508}, 2},
        {poLandscape, 50, {620, 877, 4340, 6139}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Orientation << " " << c.CommentLines);
        ReportPrinter->Orientation = c.Orientation;
        PrintReport(ReportOptions(false), ReportCommentLines(c.CommentLines));
        EXPECT_EQ(ReportPrinter->PageCount(), c.Pages);
        const TRect &plot = Report->PlotRectangle;
        // An empty rectangle has width 0 and goes on to the looser check: the top must lie below
        // the place it has without a comment, by less than 300 pixels.
        if (c.Expected.Width() > 0) {
            EXPECT_EQ(plot, c.Expected);
            continue;
        }
        // One comment line of some 90 pixels, then the plot below it.
        EXPECT_GT(plot.Top, (c.Orientation == poPortrait ? 192 : 823));
        EXPECT_LT(plot.Top, (c.Orientation == poPortrait ? 192 : 823) + 300);
        EXPECT_EQ(plot.Left, c.Orientation == poPortrait ? 297 : 620);
    }
}

// The number counts toward the seven characters, so "10. Glu" keeps one letter fewer than "1.
// Gluc". The dots are added even when nothing was cut, as with "1. A...". Position counts from 0,
// the printed number from 1.
TEST(PrintReportColumns, HeadersAreSevenCharactersAndAnEllipsis)
{
    struct Case
    {
        int Position;
        const char *Caption;
        const char *Expected;
    };
    const Case cases[] = {{0, "Glucose", "1. Gluc..."}, {0, "A", "1. A..."}, {9, "Glucose", "10. Glu..."}};
    for (const Case &c : cases)
        EXPECT_EQ(TPrintReport::ColumnHeaderText(c.Position, QString::fromLatin1(c.Caption)),
                  QString::fromLatin1(c.Expected));
}

// The sign chooses "later" or "earlier" and the size is written without it: -0.25 of a day becomes
// 0 days 06:00:00 earlier. Zero has a sentence of its own.
TEST(PrintReportColumns, OffsetLineSaysTheDaysAndTheTime)
{
    const FormatSettings settings;
    EXPECT_EQ(TPrintReport::OffsetLine(1.5, settings), QStringLiteral("The series is moved 1 days 12:00:00 later."));
    EXPECT_EQ(TPrintReport::OffsetLine(-0.25, settings),
              QStringLiteral("The series is moved 0 days 06:00:00 earlier."));
    EXPECT_EQ(TPrintReport::OffsetLine(0, settings), QStringLiteral("The series has no offset"));
}

TEST_F(PrintReportTest, RowsFollowTheSmallestNextTimeOfTheSeries)
{
    AddReportSerie(QStringLiteral("Glucose"), {{1, 10}, {2, 20}});
    AddReportSerie(QStringLiteral("Lactate"), {{2, 30}, {3, 40.1234}});
    auto events = std::make_unique<TEventSerie>(nullptr);
    auto event = std::make_unique<TEventPoint>(2.0, 0.0);
    event->SetText(QStringLiteral("Dose"));
    events->GetDataSet()->AppendPoint(std::move(event));
    Plot->AttachNewSerieToNewYAxis(std::move(events));
    PrintReport(ReportOptions(true));
    const QStringList texts = AllTexts();
    const qsizetype header = texts.indexOf(QStringLiteral("Date-Time"));
    ASSERT_GE(header, 0);
    // The event series has no caption, so its header is just the number and the dots.
    EXPECT_EQ(texts.mid(header + 1, 3), (QStringList{"1. Gluc...", "2. Lact...", "3. ..."}));
    EXPECT_EQ(texts.mid(header + 4),
              (QStringList{DateText(1), "10", DateText(2), "20", "30", "Dose", DateText(3), "40.12"}));
}

TEST_F(PrintReportTest, SeriesInformationTellsWhatASeriesHolds)
{
    TSerieObject *moved = AddReportSerie(QStringLiteral("Glucose"), {{46000, 4}, {46001, 8}});
    TQyvDataSet &dataSet = *moved->GetDataSet();
    dataSet.SetOffsetXNoEvent(1.5);
    dataSet.SetUnitInUseY(QStringLiteral("mmol/l"));
    auto identity = std::make_unique<TUniqueParameterInformation>();
    identity->SetParameterName(QStringLiteral("Glucose"));
    identity->SetParamExtraName(QStringLiteral("arterial"));
    identity->SetMeasurementPlace(QStringLiteral("Radial"));
    dataSet.SetCustomUniqueParameterInformation(std::move(identity));
    AddReportSerie(QStringLiteral("Empty"), {});
    PrintReport(ReportOptions(true));
    const QStringList texts = AllTexts();
    // The list matches whole texts, so "Maximum Value: 8" must stand alone, with nothing after it.
    // The average is (4 + 8) / 2 = 6.
    for (const char *line :
         {"Series", "1. Glucose", "Maximum Value: 8", "Minimum Value: 4", "Average: 6", "No of Points: 2",
          "The series is moved 1 days 12:00:00 later.", "2. Empty", "No of Points: 0", "The series has no offset"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(line))) << line;
    // The series is moved 1.5 days later, and its first time is printed with that offset taken off
    // again.
    EXPECT_TRUE(texts.contains(QStringLiteral("First Time: ") + DateText(46000 - 1.5)));
    // Two series are listed but one maximum: the empty series has no points to take it from.
    EXPECT_EQ(texts.filter(QStringLiteral("Maximum Value")).size(), 1);
}

// The plot has no series here. The title and the "Series" heading are still printed and the job
// ends normally, but no table is begun.
TEST_F(PrintReportTest, ValuesWithoutATableSeriesStillPrintTheRest)
{
    PrintReport(ReportOptions(true, true));
    const QStringList texts = AllTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Ward 4 report")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Series")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Date-Time")));
    EXPECT_EQ(ReportPrinter->EndCount, 1);
    EXPECT_EQ(ReportPrinter->AbortCount, 0);
}

TEST_F(PrintReportTest, ALineTallerThanThePageEndsTheJobAfterBoundedPages)
{
    // A title and a table row taller than the whole used page.
    SetPrinter(std::make_unique<TRecordingPrinter>(400, 120, 600));
    auto *tiny = dynamic_cast<TRecordingPrinter *>(&Printer());
    TPrintReport report(*tiny, Settings);
    AddReportSerie(QStringLiteral("Glucose"), {{1, 10}, {2, 20}, {3, 30}});
    report.Print(*Plot, ReportCommentLines(3), ReportOptions(true, true));
    EXPECT_EQ(tiny->EndCount, 1);
    // A line that never fits could ask for a new page without end. The exact count does not
    // matter, only that the job stops by itself.
    EXPECT_LT(tiny->PageCount(), 60);
}

TEST_F(PrintReportTest, ALongJobRepeatsHeadsAndHeadersOnEveryPage)
{
    // Seven series of 300 points, with the plot left out below, so that the pages are filled by
    // the comment, the series information and the table.
    for (int i = 0; i < 7; ++i)
        AddReportSerie(QStringLiteral("Long caption of series %1").arg(i + 1), ReportRisingPoints(300));
    const QByteArray comment = ReportCommentLines(100);
    TPrintReportOptions options = ReportOptions(true, true);
    options.PrintPlot = false;
    // Half an A4 page wide: the seven columns take more than one block.
    SetPrinter(std::make_unique<TRecordingPrinter>(kReportPageWidth / 2, kReportPageHeight, 600));
    // The fixture's pointer has to follow the printer just installed, because the page count is
    // read through it.
    ReportPrinter = dynamic_cast<TRecordingPrinter *>(&Printer());
    TPrintReport(*ReportPrinter, Settings).Print(*Plot, comment, options);
    const int pages = ReportPrinter->PageCount();
    ASSERT_GT(pages, 4);
    int headers = 0;
    int continued = 0;
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        const QStringList texts = PageTexts(i);
        EXPECT_TRUE(texts.contains(QString::number(i + 1)));
        EXPECT_TRUE(texts.contains(QStringLiteral("Ward 4 report")));
        if (texts.contains(QStringLiteral("(Continued)"))) {
            ++continued;
            // On a continued page the mark comes first and the column headers are repeated below
            // it.
            EXPECT_GT(texts.indexOf(QStringLiteral("Date-Time")), texts.indexOf(QStringLiteral("(Continued)")));
        }
        headers += static_cast<int>(texts.count(QStringLiteral("Date-Time")));
    }
    const QStringList texts = AllTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Comment line 100")));
    // Every block's rows and a header for each block and each continued page.
    EXPECT_GT(continued, 0);
    // A header is printed at the start of each block of columns and again on each continued page,
    // so taking the continued pages away leaves the number of blocks.
    const int blocks = headers - continued;
    EXPECT_GE(blocks, 2);
    // Points lie 1/96 of a day apart, so this is the time of the 300th and last row. It must
    // appear once per block, which shows that no block stopped early. The "Last Time: " lines do
    // not count, as whole texts are compared.
    EXPECT_EQ(texts.count(DateText(46000 + 299 / 96.0)), blocks);
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(texts.contains(QStringLiteral("%1. Long...").arg(i))) << i;

    // The same job to a PDF file of the same pixels, read back by poppler's pdfinfo.
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("report.pdf"));
    auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qprinter->setOutputFormat(QPrinter::PdfFormat);
    qprinter->setOutputFileName(fileName);
    qprinter->setResolution(600);
    qprinter->setPageSize(QPageSize(QPageSize::A4));
    // Full page and zero margins make the page size in pixels that of the whole paper.
    qprinter->setFullPage(true);
    qprinter->setPageMargins(QMarginsF(0, 0, 0, 0));
    auto pdf = std::make_unique<TQtPrinter>(std::move(qprinter));
    TQtPrinter &pdfPrinter = *pdf;
    // The size is read now because the PDF printer is replaced before the comparison job runs.
    const int32_t width = pdfPrinter.GetPageWidth();
    const int32_t height = pdfPrinter.GetPageHeight();
    SetPrinter(std::move(pdf));
    TPrintReport(Printer(), Settings).Print(*Plot, comment, options);
    SetPrinter(std::make_unique<TRecordingPrinter>(width, height, 600));
    auto *same = dynamic_cast<TRecordingPrinter *>(&Printer());
    // The expected page count comes from a recording printer as wide and high as the PDF page. The
    // count from above cannot serve, since that page had half the width and so other blocks.
    TPrintReport(*same, Settings).Print(*Plot, comment, options);
    EXPECT_EQ(ReadPdfInfo(fileName).Pages, same->PageCount());
}
