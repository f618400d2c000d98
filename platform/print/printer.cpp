#include "platform/print/printer.h"

#include "platform/base/exception.h"
#include "platform/canvas/qt_canvas.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

std::unique_ptr<IPrinter> &Installed()
{
    static std::unique_ptr<IPrinter> printer;
    return printer;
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
    if (!painter->begin(FPrinter.get()))
        throw Exception(
            QStringLiteral("Printing failed: the printer \"%1\" cannot start a job.")
                .arg(FPrinter->printerName().isEmpty() ? FPrinter->outputFileName() : FPrinter->printerName()));
    FPainter = std::move(painter);
    FCanvas = std::make_unique<TQtCanvas>(*FPainter);
}

void TQtPrinter::EndPainting()
{
    // The canvas restores the painter's state, so it goes before the painter ends.
    FCanvas.reset();
    if (FPainter)
        FPainter->end();
    FPainter.reset();
}

void TQtPrinter::EndDoc()
{
    if (!GetPrinting())
        throw Exception(QStringLiteral("Printer is not printing"));
    EndPainting();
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
