// The print dialog on a real (virtual) X screen and the printed pages drawn as pictures through
// the Qt canvas. Runs under tests/support/run_on_screen; the pictures go to the build folder's
// screenshots/.

#include "platform/canvas/qt_canvas.h"
#include "plot/control/serie_colors.h"
#include "shell/print/print_dialog.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/print_report_fixture.h"
#include "support/x_screen.h"

#include <QPainter>
#include <cstdlib>

namespace {

// A printer whose pages are pictures, white at the start, at 100 dots per inch.
class TPrintScreenImagePrinter : public IPrinter
{
public:
    // An upright A4 sheet at 100 dots per inch: 210 mm is 8.27 inches, 297 mm is 11.69. The size
    // stays the same whichever orientation is set.
    static constexpr int32_t Width = 827;
    static constexpr int32_t Height = 1169;

    void SetTitle(const QString &) override {}
    void SetOrientation(TPrinterOrientation Value) override { FOrientation = Value; }
    TPrinterOrientation GetOrientation() const override { return FOrientation; }
    // Drops the pages of the run before, so front() is the first page of the latest document. That
    // document must have ended, since a painter may not outlive its picture.
    void BeginDoc() override
    {
        Pages.clear();
        AddPage();
    }
    void EndDoc() override { EndPage(); }
    // The old page is closed first because adding to Pages can move the pictures in memory, and an
    // open painter would still point at the old place.
    void NewPage() override
    {
        EndPage();
        AddPage();
    }
    void Abort() override { EndPage(); }
    // A canvas exists just while a page is open, so it doubles as the printing flag. GetCanvas may
    // be called only while this is true.
    bool GetPrinting() const override { return FCanvas != nullptr; }
    TCanvas &GetCanvas() override { return *FCanvas; }
    int32_t GetPageWidth() const override { return Width; }
    int32_t GetPageHeight() const override { return Height; }
    int32_t GetXDotsPerInch() const override { return 100; }
    int32_t GetYDotsPerInch() const override { return 100; }
    bool GetIsColor() const override { return true; }

    std::vector<QImage> Pages;

private:
    void AddPage()
    {
        // A new QImage holds undefined pixels, hence the white fill before anything is drawn.
        Pages.emplace_back(Width, Height, QImage::Format_RGB32);
        Pages.back().fill(Qt::white);
        FPainter = std::make_unique<QPainter>(&Pages.back());
        FCanvas = std::make_unique<TQtCanvas>(*FPainter);
    }
    // The canvas draws through the painter and so goes first. With no page open this does nothing.
    void EndPage()
    {
        FCanvas.reset();
        FPainter.reset();
    }

    TPrinterOrientation FOrientation = poPortrait;
    // Declared after Pages: members are destroyed in reverse order, so canvas and painter go
    // before the pictures.
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TQtCanvas> FCanvas;
};

// Pixels of Area within a few steps of Colour in all: the canvas blends the edges of what it draws.
int PrintScreenPixelsOf(const QImage &Image, const TRect &Area, QColor Colour)
{
    // The three channel differences are added up. Against black, (20, 20, 19) gives 59 and counts,
    // while (20, 20, 20) gives 60 and does not.
    return PixelsWhere(Image, Area.ToQRect(), [Colour](QColor Seen) {
        return std::abs(Seen.red() - Colour.red()) + std::abs(Seen.green() - Colour.green()) +
                   std::abs(Seen.blue() - Colour.blue()) <
               60;
    });
}

class PrintScreenTest : public PrintReportTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        auto printer = std::make_unique<TPrintScreenImagePrinter>();
        // Noted before the move gives the printer away; the tests read the pictures through it.
        Pages = printer.get();
        SetPrinter(std::move(printer));
        AddReportSerie(QStringLiteral("Glucose"), ReportRisingPoints(300));
        Lactate = AddReportSerie(QStringLiteral("Lactate of the arterial line"), {{46000.5, 2}, {46001, 3}});
    }

    TPrintScreenImagePrinter *Pages = nullptr;
    // Drawn in a colour of its own (the first series is black).
    TSerieObject *Lactate = nullptr;
};

} // namespace

TEST_F(PrintScreenTest, ThePagesShowTheFrameThePlotAndTheTable)
{
    TPrintReportOptions options;
    options.PrintValues = true;
    options.PageCaption = QStringLiteral("Intensive care, bed 3: the night of 12 December");
    const QByteArray comment = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 The patient was "
                               "\\b stable\\b0  through the night.\\par Dose given at 02:00.\\par}";
    TPrintReport report(Printer(), Settings);
    report.Print(*Plot, comment, options);
    ASSERT_GE(Pages->Pages.size(), 3u);
    const QImage &first = Pages->Pages.front();
    KeepScreenshot(first, QStringLiteral("print_first_page.png"));
    KeepScreenshot(Pages->Pages.back(), QStringLiteral("print_continued_table_page.png"));
    // The strip checked below leaves out 10 rows at each end, so an unbroken line one pixel wide
    // gives about Height - 20 dark pixels and clears the bound.
    const TRect &used = report.UsedPrinterPage;
    // The frame's left edge runs down the used rectangle.
    EXPECT_GT(PrintScreenPixelsOf(first, TRect{used.Left, used.Top + 10, used.Left + 2, used.Bottom - 10}, Qt::black),
              used.Height() - 40);
    const QColor colour = ToQColor(Lactate->GetColor());
    EXPECT_GT(PrintScreenPixelsOf(first, report.PlotRectangle, colour), 50);
    EXPECT_EQ(PrintScreenPixelsOf(first, TRect{0, 0, used.Left - 2, first.height()}, colour), 0);

    // The second Print clears Pages, so `first` must not be used from here on; the page is fetched
    // anew.
    options.BlackAndWhite = true;
    report.Print(*Plot, comment, options);
    KeepScreenshot(Pages->Pages.front(), QStringLiteral("print_first_page_black_and_white.png"));
    EXPECT_EQ(PrintScreenPixelsOf(Pages->Pages.front(), report.PlotRectangle, colour), 0);
}

TEST_F(PrintScreenTest, TheDialogOnTheScreen)
{
    TfrmPrintDialog dialog;
    dialog.PlotToPrint = Plot.get();
    dialog.PageCaption = QStringLiteral("Bed 3");
    dialog.show();
    LetTheScreenSettle();
    const QImage shot = Screenshot(dialog, QStringLiteral("print_dialog.png"));
    // Only the capture itself is checked; the look of the dialog is left to the saved picture.
    EXPECT_FALSE(shot.isNull());
}
