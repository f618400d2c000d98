#include "platform/print/printer.h"

#include "platform/base/exception.h"
#include "platform/canvas/qt_canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

std::unique_ptr<IPrinter> &Installed()
{
    static std::unique_ptr<IPrinter> printer;
    return printer;
}

// A new printer with Old's setup. A job that failed to start, or was aborted, leaves a QPrinter
// whose engine counts as active for good: it refuses every later change of its setup and every
// job. Its successor takes the setup and starts afresh.
std::unique_ptr<QPrinter> FreshPrinterLike(const QPrinter &Old)
{
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (Old.outputFormat() == QPrinter::NativeFormat)
        fresh->setPrinterName(Old.printerName());
    // A file name can change the format, which therefore comes after it.
    fresh->setOutputFileName(Old.outputFileName());
    fresh->setOutputFormat(Old.outputFormat());
    fresh->setResolution(Old.resolution());
    fresh->setPageLayout(Old.pageLayout());
    // A printer of no device takes no layout whole; it takes the orientation alone.
    fresh->setPageOrientation(Old.pageLayout().orientation());
    fresh->setColorMode(Old.colorMode());
    fresh->setDocName(Old.docName());
    fresh->setCreator(Old.creator());
    fresh->setCopyCount(Old.copyCount());
    fresh->setCollateCopies(Old.collateCopies());
    fresh->setDuplex(Old.duplex());
    fresh->setFullPage(Old.fullPage());
    fresh->setPageOrder(Old.pageOrder());
    fresh->setPrintRange(Old.printRange());
    fresh->setFromTo(Old.fromPage(), Old.toPage());
    return fresh;
}

// Why Printer cannot start a job, as far as its setup tells. Without any printer installed, Qt
// takes the printer for a PDF printer without a file.
QString StartFailureReason(const QPrinter &Printer)
{
    const QString fileName = Printer.outputFileName();
    if (fileName.isEmpty()) {
        if (Printer.printerName().isEmpty())
            return QStringLiteral("Printing failed: no printer is chosen. Choose one under Printer Setup, or print "
                                  "into a PDF file there; to print on paper, install a printer (CUPS).");
        return QStringLiteral("Printing failed: the printer \"%1\" cannot start a job. Check that it is switched on "
                              "and connected, and that the printing system (CUPS) runs.")
            .arg(Printer.printerName());
    }
    const QFileInfo file(fileName);
    if (!file.absoluteDir().exists())
        return QStringLiteral("Printing failed: the folder \"%1\" of the file to print into does not exist.")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    return QStringLiteral("Printing failed: the file \"%1\" cannot be written (no permission, or the disk is full "
                          "or read-only).")
        .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
}

} // namespace

void SetPrinter(std::unique_ptr<IPrinter> Printer) { Installed() = std::move(Printer); }

IPrinter &Printer()
{
    auto &installed = Installed();
    if (!installed)
        installed = std::make_unique<TQtPrinter>();
    return *installed;
}

TQtPrinter::TQtPrinter() : TQtPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TQtPrinter::TQtPrinter(std::unique_ptr<QPrinter> Printer) : FPrinter(std::move(Printer)) {}

TQtPrinter::~TQtPrinter()
{
    if (GetPrinting())
        Abort();
}

void TQtPrinter::SetTitle(const QString &Title) { FPrinter->setDocName(Title); }

void TQtPrinter::SetOrientation(TPrinterOrientation Orientation)
{
    FPrinter->setPageOrientation(Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

TPrinterOrientation TQtPrinter::GetOrientation() const
{
    return FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TQtPrinter::BeginDoc()
{
    if (GetPrinting())
        throw Exception(QStringLiteral("Printing in progress"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(FPrinter.get())) {
        painter.reset();
        const QString reason = StartFailureReason(*FPrinter);
        FPrinter = FreshPrinterLike(*FPrinter);
        throw Exception(reason);
    }
    FPainter = std::move(painter);
    FCanvas = std::make_unique<TQtCanvas>(*FPainter);
}

bool TQtPrinter::EndPainting()
{
    // The canvas restores the painter's state, so it goes before the painter ends.
    FCanvas.reset();
    const bool ended = !FPainter || FPainter->end();
    FPainter.reset();
    return ended;
}

void TQtPrinter::EndDoc()
{
    if (!GetPrinting())
        throw Exception(QStringLiteral("Printer is not printing"));
    if (!EndPainting()) {
        FPrinter = FreshPrinterLike(*FPrinter);
        throw Exception(QStringLiteral("Printing failed: the printout could not be finished (the printer or the "
                                       "file it prints into refused the last page)."));
    }
}

void TQtPrinter::NewPage()
{
    if (!GetPrinting())
        throw Exception(QStringLiteral("Printer is not printing"));
    if (!FPrinter->newPage())
        throw Exception(QStringLiteral("Printing failed: the printer cannot start a new page."));
}

void TQtPrinter::Abort()
{
    if (!GetPrinting())
        return;
    FPrinter->abort();
    EndPainting();
    FPrinter = FreshPrinterLike(*FPrinter);
}

TCanvas &TQtPrinter::GetCanvas()
{
    if (!FCanvas)
        throw Exception(QStringLiteral("Printer is not printing"));
    return *FCanvas;
}

int32_t TQtPrinter::GetPageWidth() const { return FPrinter->width(); }
int32_t TQtPrinter::GetPageHeight() const { return FPrinter->height(); }
int32_t TQtPrinter::GetXDotsPerInch() const { return FPrinter->logicalDpiX(); }
int32_t TQtPrinter::GetYDotsPerInch() const { return FPrinter->logicalDpiY(); }
bool TQtPrinter::GetIsColor() const { return FPrinter->colorMode() == QPrinter::Color; }
