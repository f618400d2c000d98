/*
 * Test doubles for drawing and printing. Each overridden drawing call of the canvas runs the hook
 * first and then records through the base class, so a hook that throws leaves that call
 * unrecorded. The printer gives each page its own canvas, hands out the newest one while a job
 * runs, and keeps the pages after EndDoc or Abort for the test to read.
 */
#include "support/recording_printer.h"

#include "platform/base/exception.h"

void TProbedCanvas::Probe()
{
    if (BeforeDrawing)
        BeforeDrawing();
}

void TProbedCanvas::Polyline(std::span<const TPoint> Points)
{
    Probe();
    RecordingCanvas::Polyline(Points);
}

void TProbedCanvas::Polygon(std::span<const TPoint> Points)
{
    Probe();
    RecordingCanvas::Polygon(Points);
}

void TProbedCanvas::Rectangle(const TRect &Rect)
{
    Probe();
    RecordingCanvas::Rectangle(Rect);
}

void TProbedCanvas::FillRect(const TRect &Rect)
{
    Probe();
    RecordingCanvas::FillRect(Rect);
}

void TProbedCanvas::TextRect(const TRect &Rect, int32_t X, int32_t Y, const QString &Text)
{
    Probe();
    RecordingCanvas::TextRect(Rect, X, Y, Text);
}

void TProbedCanvas::DoLine(TPoint From, TPoint To)
{
    Probe();
    RecordingCanvas::DoLine(From, To);
}

void TProbedCanvas::DoTextOut(int32_t X, int32_t Y, const QString &Text)
{
    Probe();
    RecordingCanvas::DoTextOut(X, Y, Text);
}

TRecordingPrinter::TRecordingPrinter(int32_t PageWidth, int32_t PageHeight, int32_t DotsPerInch, bool IsColor)
    : FPageWidth(PageWidth), FPageHeight(PageHeight), FDotsPerInch(DotsPerInch), FIsColor(IsColor)
{
}

void TRecordingPrinter::BeginDoc()
{
    ++BeginCount;
    FPrinting = true;
    // Destroys the canvases of the job before, so pointers and references got from Page() must not
    // outlive the next BeginDoc.
    FPages.clear();
    AddPage();
}

void TRecordingPrinter::AddPage()
{
    FPages.push_back(std::make_unique<TProbedCanvas>(FPageWidth, FPageHeight, FDotsPerInch));
    // The hook is copied, so setting the printer's BeforeDrawing later reaches only pages made
    // afterwards.
    FPages.back()->BeforeDrawing = BeforeDrawing;
}

void TRecordingPrinter::NewPage()
{
    if (!FPrinting)
        throw Exception(QStringLiteral("Printer is not printing"));
    AddPage();
}

void TRecordingPrinter::EndDoc()
{
    ++EndCount;
    FPrinting = false;
}

void TRecordingPrinter::Abort()
{
    ++AbortCount;
    FPrinting = false;
}

TCanvas &TRecordingPrinter::GetCanvas()
{
    if (!FPrinting || FPages.empty())
        throw Exception(QStringLiteral("Printer is not printing"));
    return *FPages.back();
}
