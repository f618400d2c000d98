/*
 * Checks how a plot draws to targets other than its own control: a printer job, a canvas the
 * caller supplies, and an SVG or PDF picture saved to a file or put on the clipboard. The fixture
 * installs recording services for messages, and the tests add a printer or clipboard where they
 * need one, attach series, start the drawing, and then examine the recorded calls, the file's
 * contents or the reported messages. These services and the line widths are global to the process,
 * so they must be in place before the drawing starts and are reset after each test. Geometry is
 * mostly checked on recording canvases in whole pixels, while real PDF output is read back with
 * the external pdftotext.
 */
#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/points/xy_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/series/series_line_width.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "platform/print/printer.h"
#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_memo.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_text.h"
#include "plot/control/plot_unit_startup.h"
#include "plot/control/qyv_object_plot.h"
#include "support/pdf_info.h"
#include "support/plot/dose_event_serie.h"
#include "support/qstring_print.h"
#include "support/recording_printer.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Builds a straight line over one day: 25 hourly points, both ends included, starting at X 46000.
// With Y0 = 2 and Y1 = 12, point 0 lies at 2, point 12 at 2 + 10 * 12 / 24 = 7 and point 24 at 12.
// The caption is what the tests later search for among the recorded texts.
std::unique_ptr<TSerie> DaySerie(const QString &Caption, double Y0, double Y1)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    dataSet.SetSilentCaption(Caption);
    for (int i = 0; i <= 24; ++i)
        dataSet.AppendPoint(std::make_unique<TXYPoint>(46000 + i / 24.0, Y0 + (Y1 - Y0) * i / 24.0));
    // Runs after the last point is appended, so that what it derives from the data covers the
    // whole day.
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}

// The recorded calls of one kind whose text is Text.
std::vector<TCanvasCall> TextCalls(const RecordingCanvas &Canvas, const QString &Text)
{
    // The matches are copied in drawing order, so front() is the first time the text was drawn.
    // The comparison is exact: a caption drawn as part of a longer string is not found, nor is
    // text drawn as cckTextRect.
    std::vector<TCanvasCall> found;
    for (const TCanvasCall &call : Canvas.Calls())
        if (call.Kind == cckTextOut && call.Text == Text)
            found.push_back(call);
    return found;
}

// What PlotOnCanvas must leave as it was.
struct TPlotState
{
    struct TSerieState
    {
        TColor Color;
        // The pointers are compared by identity, so a series or axis replaced by an equal copy
        // counts as a change.
        TSerieObject *Serie;
        TAxis *XAxis;
        TAxis *YAxis;
        int32_t Points;
        int32_t Users;
        TRect Area;
        bool operator==(const TSerieState &) const = default;
    };
    struct TAxisState
    {
        TAxis *Axis;
        TColor Color;
        int32_t Attached;
        TPoint Start;
        TPoint Stop;
        bool DayColours;
        TCanvas *Canvas;
        bool operator==(const TAxisState &) const = default;
    };
    std::vector<TSerieState> Series;
    std::vector<TAxisState> Axes;
    // The vectors compare by length and then element by element, so a changed order of series or
    // axes also makes two states unequal.
    bool operator==(const TPlotState &) const = default;

    // Takes a snapshot by reading getters and public fields only. The X axes come before the Y
    // axes in one list, so two snapshots line up as long as neither list changes.
    static TPlotState Of(const TQyvObjectPlot &Plot)
    {
        TPlotState state;
        for (TSerieObject *s : Plot.GetSeries().Items())
            state.Series.push_back({s->GetColor(), s, s->GetUseXAxis(), s->GetUseYAxis(), s->GetDataSet()->Count(),
                                    s->GetDataSet()->GetNoOfUsers(), s->GetPlotAreaInSuperCoordinates()});
        for (const TAxisList *list : {&Plot.GetXAxis(), &Plot.GetYAxis()})
            for (TAxis *a : list->Items())
                state.Axes.push_back({a, a->GetColor(), a->AttachedSeriesCount(), a->StartPoint, a->StopPoint,
                                      a->GetIndicateDaysWithColor(), a->GetUseCanvas()});
        return state;
    }
};

// Gives each test a 400 x 300 plot and known global settings. The constructor replaces whatever an
// earlier test left in the globals, and the destructor removes the installed services again, even
// after a failed assertion.
class PlotPrintTest : public testing::Test
{
protected:
    PlotPrintTest()
    {
        InitializePlotUnit();
        auto ui = std::make_unique<RecordingUIServices>();
        // The raw pointer is taken before ownership moves into SetUIServices. It is for reading
        // the recorded messages while these services stay installed.
        UI = ui.get();
        SetUIServices(std::move(ui));
        Plot.resize(400, 300);
        ResetAxisDefaults();
        // The line width is kept in tenths of a millimetre and turned into pixels for a
        // resolution: 3 x 96 / 254 gives 1 pixel on the screen. Tests that change this value rely
        // on the constructor setting it again for the next one.
        SeriesLineWidthInDeciMM = 3;
        UpdateSeriesLineWidthInPixels(96);
    }
    ~PlotPrintTest() override
    {
        // This body runs before the member Plot is destroyed, so the plot goes away with no
        // printer, clipboard or UI services installed.
        SetPrinter(nullptr);
        SetClipboard(nullptr);
        SetUIServices(nullptr);
        UpdateSeriesLineWidthInPixels(96);
    }

    // Installs a printer of the given page size in pixels and returns it for inspection. Ownership
    // passes to SetPrinter, so the reference is good only while this printer stays installed; a
    // test that installs another one must not go on using it.
    TRecordingPrinter &InstallPrinter(int32_t W, int32_t H, int32_t Dpi, bool IsColor = true)
    {
        auto printer = std::make_unique<TRecordingPrinter>(W, H, Dpi, IsColor);
        TRecordingPrinter &p = *printer;
        SetPrinter(std::move(printer));
        return p;
    }

    // Attaches two day curves and an event series, three series in all, each to a Y axis of its
    // own. Glucose comes first, and tests rely on it being series 0. The axes are arranged once,
    // after the last series is in.
    void AttachTwo()
    {
        Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 2, 12));
        Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 0, 4));
        Plot.AttachNewSerieToNewYAxis(DoseEventSerie(QStringLiteral("Events")));
        Plot.ArrangeAllAxis();
    }

    // A one-line text at 25 % across and 50 % down, in front of the plot, and a note behind it
    // (before the plot's own annotation in the z-order).
    void AnnotateTwo()
    {
        TAnnotationObjectsList &list = Plot.GetAnnotationObjectsList();
        // Wide enough for its text: a text that runs past its box is cut there in every picture.
        auto text = std::make_unique<TAnnotationText>(25, 50, 45, 10);
        text->SetText(QStringLiteral("Insulin started"));
        list.AddAnnotationObject(std::move(text));
        auto memo = std::make_unique<TAnnotationMemo>(60, 10, 30, 20);
        memo->SetText(QStringLiteral("Behind note"));
        // The memo is added last and then moved to index 0, which shifts the plot's own annotation
        // to 1 and the text to 2. Tests fetch the text as Get(2), so adding another object here or
        // changing the order would break that index.
        list.SendToBack(list.AddAnnotationObject(std::move(memo)));
    }

    RecordingUIServices *UI = nullptr;
    TQyvObjectPlot Plot;
};

// The words pdftotext, a reader independent of Qt's writer, finds in a PDF file.
QString PdfText(const QString &FileName)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The hint is returned as if it were the page's text, so a caller's search fails and prints
    // the reason.
    if (pdftotext.isEmpty())
        return QStringLiteral("(pdftotext missing: install poppler-utils)");
    QProcess process;
    process.start(pdftotext, {FileName, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    // Runs of spaces and line breaks become single spaces, so a phrase that pdftotext splits over
    // two lines is still found.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// A word of a PDF page and its box in points from the page's top-left corner, as
// pdftotext -bbox finds them.
struct TPdfWord
{
    QString Text;
    QRectF Box;
};

// Returns one entry per word, so only captions without a space can be looked up here. A missing
// tool is recorded as a failure at once, while a run that takes longer than 30 seconds just gives
// an empty list, which the caller's counts then reject.
std::vector<TPdfWord> PdfWords(const QString &FileName)
{
    std::vector<TPdfWord> words;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing (scripts/install-deps installs poppler-utils)";
    if (pdftotext.isEmpty())
        return words;
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-bbox"), FileName, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return words;
    // The pattern expects the four attributes in exactly this order. The text is taken as written
    // in the markup, so a word holding an escaped character would not match its plain form.
    static const QRegularExpression word(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

TEST_F(PlotPrintTest, AnAutomaticJobPrintsLandscapeIntoTheInnerThreeQuartersOfThePage)
{
    AttachTwo();
    TRecordingPrinter &printer = InstallPrinter(8000, 6000, 600);
    // An automatic job works out its own rectangle, so an empty one is passed. The job is begun
    // and ended by Print itself, which the counts below confirm.
    Plot.Print(true, TRect{}, false);

    EXPECT_EQ(printer.Title, QStringLiteral("Printout"));
    EXPECT_EQ(printer.Orientation, poLandscape);
    EXPECT_EQ(printer.BeginCount, 1);
    EXPECT_EQ(printer.EndCount, 1);
    EXPECT_EQ(printer.AbortCount, 0);
    // An eighth of the page is left free on each side: 8000 / 8 = 1000 and 6000 / 8 = 750, which
    // leaves 6000 x 4500 of the 8000 x 6000 pixels.
    const TRect inner{1000, 750, 7000, 5250};
    const TProbedCanvas &page = *printer.Page();
    int lines = 0;
    for (const TCanvasCall &call : page.Calls()) {
        if (call.Kind != cckLine)
            continue;
        ++lines;
        for (const TPoint &p : call.Points) {
            EXPECT_GE(p.X, inner.Left);
            EXPECT_LE(p.X, inner.Right);
            EXPECT_GE(p.Y, inner.Top);
            EXPECT_LE(p.Y, inner.Bottom);
        }
    }
    // Without this the bounds checks above would also pass on a page with no lines at all.
    EXPECT_GT(lines, 10);
    // The legend line opens the rectangle.
    const std::vector<TCanvasCall> glucose = TextCalls(page, QStringLiteral("Glucose"));
    ASSERT_FALSE(glucose.empty());
    EXPECT_EQ(glucose.front().Points.at(0).Y, inner.Top);
    // The caption does not start at the left edge because its line samples are drawn before it.
    EXPECT_GT(glucose.front().Points.at(0).X, inner.Left);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PlotPrintTest, PrinterWidthsWhileDrawingAndScreenWidthsAfterwardsEvenWhenDrawingFails)
{
    AttachTwo();
    struct Case
    {
        const char *Name;
        bool Automatic;
        bool Fails;
    };
    for (const Case &c : {Case{"automatic", true, false}, Case{"automatic, drawing fails", true, true},
                          Case{"caller's job", false, false}, Case{"caller's job, drawing fails", false, true}})
    {
        // The messages pile up over the cases, so they are cleared before each one.
        UI->Entries.clear();
        TRecordingPrinter &printer = InstallPrinter(8000, 6000, 600);
        // Zero is not a width the test accepts, so a job that never reaches the callback fails the
        // checks below.
        int32_t lineWidth = 0;
        int32_t axisWidth = 0;
        // The widths have to be read from within the job, because they are back at the screen's
        // values once Print returns. Throwing here stands for a failure in the middle of drawing.
        printer.BeforeDrawing = [&] {
            lineWidth = SeriesLineWidthInPixels;
            axisWidth = GetAxisWidthInPixels();
            if (c.Fails)
                throw Exception(QStringLiteral("Out of paper"));
        };
        // With Automatic false, Print draws into a job that is already open, so the caller begins
        // it.
        if (!c.Automatic)
            printer.BeginDoc();
        const TRect rect{100, 100, 4000, 3000};
        // An error in the caller's job reaches the caller, who must decide what becomes of the
        // job. In an automatic job Print catches it, aborts the job and reports the message, so
        // nothing is thrown.
        if (c.Fails && !c.Automatic)
            EXPECT_THROW(Plot.Print(false, rect, false), Exception) << c.Name;
        else
            EXPECT_NO_THROW(Plot.Print(c.Automatic, rect, false)) << c.Name;

        // 3 x 600 / 254 is 7.08, cut to 7, while the screen's 3 x 96 / 254 is 1.13, cut to 1. The
        // two resolutions thus give different widths, and one left over from the printer would
        // show.
        EXPECT_EQ(lineWidth, 7) << c.Name << ": 3 x 600 div 254";
        EXPECT_EQ(axisWidth, 7) << c.Name;
        EXPECT_EQ(SeriesLineWidthInPixels, 1) << c.Name << ": the screen's 96 ppi again";
        EXPECT_EQ(GetAxisWidthInPixels(), 1) << c.Name;
        EXPECT_FALSE(Plot.GetIsCurrentlyPrinting()) << c.Name;
        if (c.Automatic) {
            EXPECT_EQ(printer.EndCount, c.Fails ? 0 : 1) << c.Name;
            EXPECT_EQ(printer.AbortCount, c.Fails ? 1 : 0) << c.Name;
            EXPECT_EQ(UI->Texts(), c.Fails ? QStringList{QStringLiteral("Out of paper")} : QStringList{}) << c.Name;
        } else {
            EXPECT_EQ(printer.EndCount, 0) << c.Name << ": the caller ends its job";
            EXPECT_EQ(printer.AbortCount, 0) << c.Name;
            EXPECT_TRUE(UI->Entries.isEmpty()) << c.Name;
        }
    }
}

TEST_F(PlotPrintTest, AJobThatCannotStartIsReported)
{
    AttachTwo();
    auto printer = std::make_unique<TQtPrinter>(std::make_unique<QPrinter>());
    printer->GetQPrinter().setOutputFormat(QPrinter::PdfFormat);
    // No folder can be created under /proc, not even by root, so the output file cannot be opened
    // and the job fails at its start.
    printer->GetQPrinter().setOutputFileName(QStringLiteral("/proc/no-such-folder/out.pdf"));
    SetPrinter(std::move(printer));
    EXPECT_NO_THROW(Plot.Print(true, TRect{}, false));
    // An assertion that ends the test, since front() on an empty list is undefined.
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries.front().Type, mtError);
    // The screen's line width must also be in force after a job that never began.
    EXPECT_EQ(SeriesLineWidthInPixels, 1);
}

TEST_F(PlotPrintTest, APdfFileGetsAPage)
{
    AttachTwo();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printout.pdf"));
    auto printer = std::make_unique<TQtPrinter>(std::make_unique<QPrinter>(QPrinter::HighResolution));
    printer->GetQPrinter().setOutputFormat(QPrinter::PdfFormat);
    printer->GetQPrinter().setOutputFileName(file);
    EXPECT_TRUE(printer->GetIsColor());
    SetPrinter(std::move(printer));
    Plot.Print(true, TRect{}, false);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The search text "/Type /Page" is also the start of "/Type /Pages", the node of the page
    // tree, so those hits are taken off: one page and one tree node give 2 - 1 = 1.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
}

TEST_F(PlotPrintTest, PlotOnCanvasLeavesTheControlsObjectsAsTheyWere)
{
    AttachTwo();
    // Painting first gives the axes and plot areas their screen positions. The canvas below has
    // another size, so a layout left over from it would differ from the snapshot.
    Plot.Paint(TRect{0, 0, 400, 300});
    const TPlotState before = TPlotState::Of(Plot);
    for (bool blackAndWhite : {false, true}) {
        RecordingCanvas canvas(1920, 1080);
        Plot.PlotOnCanvas(canvas, TRect{0, 0, 1920, 1080}, blackAndWhite);
        EXPECT_EQ(TPlotState::Of(Plot), before) << (blackAndWhite ? "black and white" : "colour");
        const TColor glucose = Plot.GetSeries().Get(0)->GetColor();
        const std::vector<TCanvasCall> caption = TextCalls(canvas, QStringLiteral("Glucose"));
        ASSERT_EQ(caption.size(), 1u);
        // In black and white the caption is drawn black although the series keeps its own colour,
        // as the state comparison above has just shown.
        EXPECT_EQ(caption.front().Font.Color, blackAndWhite ? clBlack : glucose);
        if (blackAndWhite) {
            for (const TCanvasCall &call : canvas.Calls()) {
                if (call.Kind == cckLine || call.Kind == cckPolyline) {
                    // Lines drawn with a pen mode other than pmCopy are exempt, because such a
                    // mode combines the pen with what is already on the canvas.
                    EXPECT_TRUE(call.Pen.Color == clBlack || call.Pen.Mode != pmCopy)
                        << "a line in colour " << call.Pen.Color;
                }
            }
        }
    }
}

TEST_F(PlotPrintTest, TheLegendLineWrapsBeforeACaptionThatWouldPassTheRightEdge)
{
    RecordingCanvas measure;
    // A series is attached only to get an X axis whose font can be read, and is removed again
    // before the cases build their own plots.
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("x"), 0, 1));
    measure.SetFont(Plot.GetXAxis().Get(0)->GetFont());
    Plot.DestroyAllSeries();
    const int32_t s = measure.TextWidth(QStringLiteral("S"));
    // Legend lines are one text height plus 2 pixels apart.
    const int32_t lineStep = measure.TextHeight(QStringLiteral("S")) + 2;
    // An entry takes its caption's width plus six widths of the letter S. Four of them lie before
    // the caption, as the check of at.X shows, which leaves two after it.
    const auto entry = [&](const QString &Caption) { return measure.TextWidth(Caption) + 6 * s; };
    const QString wide(60, QLatin1Char('W'));
    struct Case
    {
        const char *Name;
        std::vector<QString> Captions;
        int32_t Width;
        std::vector<int> Lines;
    };
    const QString a = QStringLiteral("Glucose");
    const QString b = QStringLiteral("Lactate");
    const QString c = QStringLiteral("Pyruvate");
    // Lines holds the zero-based legend line expected for each caption. The second and third cases
    // pin the limit: two entries fit in exactly the sum of their widths and wrap when one pixel is
    // missing. The fourth shows that an entry which opens a line is never moved on, however wide,
    // so no empty line comes before it.
    const std::vector<Case> cases = {
        {"all on one line", {a, b, c}, 2000, {0, 0, 0}},
        {"the second just fits", {a, b}, entry(a) + entry(b), {0, 0}},
        {"the second passes by a pixel", {a, b}, entry(a) + entry(b) - 1, {0, 1}},
        {"a first caption wider than the line stays on it", {wide, a}, 100, {0, 1}},
        {"every entry on a line of its own", {a, b, c}, entry(c), {0, 1, 2}},
    };
    for (const Case &k : cases) {
        TQyvObjectPlot plot;
        plot.resize(400, 300);
        for (const QString &caption : k.Captions)
            plot.AttachNewSerieToNewYAxis(DaySerie(caption, 0, 1));
        RecordingCanvas canvas(4000, 3000);
        const TRect rect{10, 20, 10 + k.Width, 2000};
        plot.PlotOnCanvas(canvas, rect, false);
        for (size_t i = 0; i < k.Captions.size(); ++i) {
            const std::vector<TCanvasCall> calls = TextCalls(canvas, k.Captions[i]);
            ASSERT_FALSE(calls.empty()) << k.Name;
            const TPoint at = calls.front().Points.at(0);
            EXPECT_EQ(at.Y, rect.Top + k.Lines[i] * lineStep) << k.Name << ", caption " << i;
            // Only a caption that opens a line has a known X: the rectangle's left edge plus the
            // room for its samples.
            if (i == 0 || k.Lines[i] != k.Lines[i - 1]) {
                EXPECT_EQ(at.X, rect.Left + 4 * s) << k.Name << ", caption " << i << " opens its line";
            }
        }
    }
}

TEST_F(PlotPrintTest, TheMetafileIsAnSvgTenPixelsLargerWithThePlotInsideAndGoesToTheClipboardInOneCall)
{
    AttachTwo();
    // The pixel scan at the end takes this colour for undrawn ground, so it has to be one that the
    // plot does not use to fill its own area.
    Plot.SetColor(0x00FFC0A0);
    auto clipboard = std::make_unique<TMemoryClipboard>();
    TMemoryClipboard &memory = *clipboard;
    SetClipboard(std::move(clipboard));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plot.svg"));

    Plot.CreateWindowsMetaFile(true, file, false);

    // The formats must go to the clipboard together, since a second call would replace the first
    // one's contents.
    EXPECT_EQ(memory.SetCalls, 1);
    ASSERT_NE(memory.GetMimeData(), nullptr);
    const QByteArray svg = memory.GetMimeData()->data(QStringLiteral("image/svg+xml"));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The control's 400 x 300 plus 10 pixels in each direction.
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 410, 310));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), svg);

    ASSERT_TRUE(memory.GetMimeData()->hasImage());
    const QImage bitmap = qvariant_cast<QImage>(memory.GetMimeData()->imageData());
    ASSERT_EQ(bitmap.size(), QSize(410, 310));
    // Everything drawn lies in (1, 1, 400, 300); the rest is the control colour.
    const QRgb control = ToQColor(Plot.GetColor()).rgb();
    // Grows to enclose each pixel that differs from the control colour. If nothing were drawn it
    // would stay a null rectangle with left() = 0, and the next check would fail.
    QRect drawn;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y) != control)
                drawn |= QRect(x, y, 1, 1);
    EXPECT_GE(drawn.left(), 1);
    EXPECT_GE(drawn.top(), 1);
    // QRect::right() is the last column inside the rectangle, so column 399 is the furthest that
    // may be drawn on; the same holds for row 299.
    EXPECT_LT(drawn.right(), 400);
    EXPECT_LT(drawn.bottom(), 300);
    EXPECT_GT(drawn.width(), 300) << "the plot fills the rectangle";
    EXPECT_GT(drawn.height(), 200);
}

// The enhanced picture: a PDF page of the same 410 x 310 pixels (at 96 per inch, in whole points),
// saved and on the clipboard under its own type beside the bitmap.
TEST_F(PlotPrintTest, TheEnhancedMetafileIsAOnePagePdfOfTheSameSize)
{
    AttachTwo();
    auto clipboard = std::make_unique<TMemoryClipboard>();
    TMemoryClipboard &memory = *clipboard;
    SetClipboard(std::move(clipboard));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plot.pdf"));

    Plot.CreateWindowsMetaFile(true, file, true);

    const TPdfInfo info = ReadPdfInfo(file);
    EXPECT_EQ(info.Pages, 1);
    // 410 x 72 / 96 = 307.5 and 310 x 72 / 96 = 232.5, both cut to whole points.
    EXPECT_EQ(info.PageSizeInPoints.width(), 307) << "410 px in whole points";
    EXPECT_EQ(info.PageSizeInPoints.height(), 232);
    ASSERT_NE(memory.GetMimeData(), nullptr);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(memory.GetMimeData()->data(QStringLiteral("application/pdf")), saved.readAll());
    EXPECT_FALSE(memory.GetMimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_EQ(qvariant_cast<QImage>(memory.GetMimeData()->imageData()).size(), QSize(410, 310));
}

TEST_F(PlotPrintTest, AMetafileThatCannotBePlacedLeavesTheClipboardAsItWas)
{
    AttachTwo();
    auto clipboard = std::make_unique<TMemoryClipboard>();
    TMemoryClipboard &memory = *clipboard;
    SetClipboard(std::move(clipboard));
    memory.FailNextCalls = true;
    EXPECT_THROW(Plot.CreateWindowsMetaFile(true, QString(), false), Exception);
    // The clipboard was new and empty, so a null here means that the failed call left nothing
    // behind.
    EXPECT_EQ(memory.GetMimeData(), nullptr);
}

} // namespace
// A wide pen's round cap reaches half its width before the line's start: the first entry's sample
// keeps it inside the rectangle, and every sample is as long as the others.
TEST_F(PlotPrintTest, TheFirstLegendSampleOfAWidePenIsWholeInsideTheRectangle)
{
    // At 96 ppi the widest pen is 40 x 96 / 254 = 15 pixels. Its round cap reaches 7 pixels to the
    // left of the line's start, so in this rectangle the first sample may not start before X = 17.
    for (const int32_t deciMM : {3, 15, 40}) {
        SCOPED_TRACE(deciMM);
        SeriesLineWidthInDeciMM = deciMM;
        UpdateSeriesLineWidthInPixels(96);
        TQyvObjectPlot plot;
        plot.resize(400, 300);
        plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 2, 12));
        plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 0, 4));
        RecordingCanvas canvas(1000, 1000);
        const TRect rect{10, 20, 410, 320};
        plot.PlotOnCanvas(canvas, rect, false);
        // Legend samples are picked out as horizontal lines in the top 20 pixels of the rectangle.
        // Anything else that draws a level line there would upset the count of four.
        std::vector<TCanvasCall> samples;
        for (const TCanvasCall &call : canvas.Calls())
            if (call.Kind == cckLine && call.Points[0].Y == call.Points[1].Y && call.Points[0].Y < rect.Top + 20)
                samples.push_back(call);
        ASSERT_EQ(samples.size(), 4u) << "two samples of each entry";
        const int32_t width = samples[0].Pen.Width;
        EXPECT_EQ(width, SeriesLineWidthInPixels);
        EXPECT_GE(samples[0].Points[0].X - width / 2, rect.Left) << "the first cap lies in the rectangle";
        for (const TCanvasCall &sample : samples)
            EXPECT_EQ(sample.Points[1].X - sample.Points[0].X, samples[0].Points[1].X - samples[0].Points[0].X);
    }
}

// Pictures and printouts carry the annotations: each in its place in the target rectangle
// (percent across from its left, percent down from below the legend line, where the control has
// its caption strip), those behind the plot before the series and those in front after them.
TEST_F(PlotPrintTest, AnnotationsAreDrawnInTheirOrderAtTheirPlaceInTheRectangle)
{
    AttachTwo();
    AnnotateTwo();
    Plot.Paint(TRect{0, 0, 400, 300});
    // Index 2 is the text after AnnotateTwo. Its box on the screen is noted before the plot is
    // drawn at another size.
    const TRect screenBox = Plot.GetAnnotationObjectsList().Get(2)->GetClientRect();
    RecordingCanvas canvas(1000, 800);
    const TRect rect{100, 40, 900, 740};
    Plot.PlotOnCanvas(canvas, rect, false);

    const std::vector<TCanvasCall> &calls = canvas.Calls();
    // Gives the index of the first matching call, or -1. As the calls are recorded in drawing
    // order, a smaller index means drawn earlier and therefore further back.
    const auto first = [&calls](auto Matches) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (Matches(calls[i]))
                return static_cast<int>(i);
        return -1;
    };
    const int text = first([](const TCanvasCall &c) { return c.Kind == cckTextRect && c.Text == "Insulin started"; });
    const int memo = first([](const TCanvasCall &c) { return c.Kind == cckTextRect && c.Text == "Behind note"; });
    // The series' lines follow the legend line.
    const int legend = first([](const TCanvasCall &c) { return c.Kind == cckTextOut && c.Text == "Events"; });
    int series = -1;
    // The search starts at the last legend caption so that a polyline drawn earlier is not taken
    // for a series. A legend of -1 is raised to 0 because the cast to size_t would turn it into a
    // huge index.
    for (size_t i = static_cast<size_t>(std::max(legend, 0)); i < calls.size() && series < 0; ++i)
        if (calls[i].Kind == cckPolyline)
            series = static_cast<int>(i);
    // These stop the test before a -1 is used as an index into the calls.
    ASSERT_GE(text, 0);
    ASSERT_GE(memo, 0);
    ASSERT_GE(series, 0);
    EXPECT_LT(memo, series) << "behind the plot";
    EXPECT_GT(text, series) << "in front of the plot";

    const int legendBottom = TextCalls(canvas, QStringLiteral("Glucose")).front().Points[0].Y;
    const TCanvasCall &placed = calls[static_cast<size_t>(text)];
    // 25 percent across an 800 pixel wide rectangle that starts at 100 gives X = 300.
    EXPECT_EQ(placed.Points[0].X, rect.Left + rect.Width() / 4);
    EXPECT_GT(placed.Points[0].Y, legendBottom);
    // With a legend line L pixels high the text lies at L + (700 - L) / 2 = 350 + L / 2 below the
    // top, so the tolerance of 40 allows a legend of up to 80 pixels.
    const int below = placed.Points[0].Y - rect.Top;
    // Half of what is left below the legend line, which is a few text lines high.
    EXPECT_NEAR(below, rect.Height() / 2, 40);
    EXPECT_EQ(Plot.GetAnnotationObjectsList().Get(2)->GetClientRect(), screenBox) << "the screen's box stays";
}

TEST_F(PlotPrintTest, AnExportedSvgAndAPrintedPdfHoldTheAnnotationsText)
{
    AttachTwo();
    AnnotateTwo();
    QTemporaryDir dir;
    const QString svgFile = dir.filePath(QStringLiteral("plot.svg"));
    Plot.CreateWindowsMetaFile(false, svgFile, false);
    QFile svg(svgFile);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray svgBytes = svg.readAll();
    // The bytes are searched directly, which works only while the SVG holds its text as characters
    // and not as outlines.
    EXPECT_TRUE(svgBytes.contains("Insulin started"));
    EXPECT_TRUE(svgBytes.contains("Behind note"));

    const QString pdfFile = dir.filePath(QStringLiteral("printout.pdf"));
    auto printer = std::make_unique<TQtPrinter>(std::make_unique<QPrinter>(QPrinter::HighResolution));
    printer->GetQPrinter().setOutputFormat(QPrinter::PdfFormat);
    printer->GetQPrinter().setOutputFileName(pdfFile);
    SetPrinter(std::move(printer));
    Plot.Print(true, TRect{}, false);
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    const QString printed = PdfText(pdfFile);
    EXPECT_TRUE(printed.contains(QStringLiteral("Insulin started"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Behind note"))) << printed.toStdString();
}

// A printed legend shows its captions inside its box, as large against the box as on the screen:
// pdftotext finds each caption twice, in the legend line over the plot and in the box.
TEST_F(PlotPrintTest, APrintedLegendShowsItsCaptionsInsideItsBox)
{
    AttachTwo();
    Plot.GetAnnotationObjectsList().AddAnnotationObject(std::make_unique<TAnnotationLegend>(50, 5, 45, 30));
    QTemporaryDir dir;
    const QString pdfFile = dir.filePath(QStringLiteral("legend.pdf"));
    auto pdf = std::make_unique<TQtPrinter>(std::make_unique<QPrinter>(QPrinter::HighResolution));
    pdf->GetQPrinter().setOutputFormat(QPrinter::PdfFormat);
    pdf->GetQPrinter().setOutputFileName(pdfFile);
    // The reference is taken before the move and is used only until InstallPrinter puts another
    // printer in place; the page's size and resolution are copied out by then.
    TQtPrinter &printer = *pdf;
    SetPrinter(std::move(pdf));
    Plot.Print(true, TRect{}, false);
    ASSERT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    const int32_t dpi = printer.GetXDotsPerInch();
    const int32_t pageWidth = printer.GetPageWidth();
    const int32_t pageHeight = printer.GetPageHeight();

    // Where the same job draws the legend's box and captions, on a page of the PDF's pixels.
    TRecordingPrinter &recorded = InstallPrinter(pageWidth, pageHeight, dpi);
    // The PDF tells where the words ended up but not where the box is. The same job on a recording
    // printer of equal size and resolution supplies the box, in pixels that can be converted to
    // the PDF's points.
    Plot.Print(true, TRect{}, false);
    ASSERT_NE(recorded.Page(), nullptr);
    // The legend frames its box last; its captions are cut to the box.
    TRect box;
    int32_t captionHeight = 0;
    // The box is overwritten by each frame, so the last one stays. The caption is measured with
    // the font it was drawn in, at the page's resolution.
    for (const TCanvasCall &call : recorded.Page()->Calls()) {
        if (call.Kind == cckFrameRect)
            box = call.Rect;
        if (call.Kind == cckTextRect && call.Text == QStringLiteral("Glucose")) {
            RecordingCanvas measure(10, 10, dpi);
            measure.SetFont(call.Font);
            captionHeight = measure.TextHeight(call.Text);
        }
    }
    ASSERT_FALSE(box.IsEmpty());
    // A point is 1/72 inch: at 600 dots per inch, for example, 1000 pixels are 120 points.
    const double points = 72.0 / dpi;
    const QRectF boxInPoints(box.Left * points, box.Top * points, box.Width() * points, box.Height() * points);

    const std::vector<TPdfWord> words = PdfWords(pdfFile);
    for (const QString &caption : {QStringLiteral("Glucose"), QStringLiteral("Lactate"), QStringLiteral("Events")}) {
        SCOPED_TRACE(caption.toStdString());
        int inBox = 0;
        int aboveBox = 0;
        for (const TPdfWord &word : words) {
            if (word.Text != caption)
                continue;
            // One point of slack on each side absorbs rounding in the conversion and in
            // pdftotext's boxes. A word that is neither in the box nor wholly above it is reported
            // with its position.
            if (boxInPoints.adjusted(-1, -1, 1, 1).contains(word.Box)) {
                ++inBox;
                // As large against its box as on the screen: the box's height shared by the
                // captions and a row's room.
                EXPECT_NEAR(word.Box.height(), captionHeight * points, captionHeight * points * 0.3);
            } else if (word.Box.bottom() <= boxInPoints.top()) {
                ++aboveBox;
            } else {
                ADD_FAILURE() << "a caption at " << word.Box.x() << ", " << word.Box.y() << " outside the box "
                              << boxInPoints.x() << ", " << boxInPoints.y() << ", " << boxInPoints.width() << " x "
                              << boxInPoints.height();
            }
        }
        // Exactly one hit in each place: a caption cut off in the box would be missing here, and
        // one drawn twice would be counted twice.
        EXPECT_EQ(inBox, 1) << "in the legend's box";
        EXPECT_EQ(aboveBox, 1) << "in the legend line over the plot";
    }
    Plot.Paint(TRect{0, 0, 400, 300});
    // The legend is the only annotation added here, so it follows the plot's own at index 1.
    const TRect screenBox = Plot.GetAnnotationObjectsList().Get(1)->GetClientRect();
    RecordingCanvas screen(400, 300);
    TFont font = Plot.GetXAxis().Get(0)->GetFont();
    font.PixelsPerInch = screen.GetPixelsPerInch();
    // The three captions and one row's room share the height, so a row takes a quarter of the box.
    font.Height = screenBox.Height() / 4;
    screen.SetFont(font);
    // Both sides are ratios of text height to box height, which makes page and screen comparable
    // although their pixel sizes differ widely.
    EXPECT_NEAR(double(captionHeight) / box.Height(),
                double(screen.TextHeight(QStringLiteral("Glucose"))) / screenBox.Height(), 0.05)
        << "the caption against its box as on the screen";
}
