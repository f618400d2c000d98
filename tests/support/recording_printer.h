#pragma once

#include "platform/canvas/recording_canvas.h"
#include "platform/print/printer.h"

#include <functional>
#include <memory>
#include <vector>

// A canvas that records like RecordingCanvas and runs BeforeDrawing before every drawing call,
// so a test can look at process-wide state while something draws, or make drawing fail.
class TProbedCanvas : public RecordingCanvas
{
public:
    using RecordingCanvas::RecordingCanvas;

    std::function<void()> BeforeDrawing;

    void Polyline(std::span<const TPoint> Points) override;
    void Polygon(std::span<const TPoint> Points) override;
    void Rectangle(const TRect &Rect) override;
    using RecordingCanvas::Rectangle;
    void FillRect(const TRect &Rect) override;
    void TextRect(const TRect &Rect, int32_t X, int32_t Y, const QString &Text) override;

protected:
    void DoLine(TPoint From, TPoint To) override;
    void DoTextOut(int32_t X, int32_t Y, const QString &Text) override;

private:
    void Probe();
};

// A printer in memory: pages of the given pixels and resolution, each a TProbedCanvas of its own
// made at BeginDoc and at every NewPage; it keeps what the job was told.
class TRecordingPrinter : public IPrinter
{
public:
    TRecordingPrinter(int32_t PageWidth, int32_t PageHeight, int32_t DotsPerInch, bool IsColor = true);

    void SetTitle(const QString &Value) override { Title = Value; }
    void SetOrientation(TPrinterOrientation Value) override { Orientation = Value; }
    TPrinterOrientation GetOrientation() const override { return Orientation; }
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;
    void Abort() override;
    bool GetPrinting() const override { return FPrinting; }
    TCanvas &GetCanvas() override;
    int32_t GetPageWidth() const override { return FPageWidth; }
    int32_t GetPageHeight() const override { return FPageHeight; }
    int32_t GetXDotsPerInch() const override { return FDotsPerInch; }
    int32_t GetYDotsPerInch() const override { return FDotsPerInch; }
    bool GetIsColor() const override { return FIsColor; }

    // The page drawn last in the last job; nullptr before the first job.
    TProbedCanvas *Page() const { return FPages.empty() ? nullptr : FPages.back().get(); }
    // The pages of the last job in their order.
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TProbedCanvas &Page(int Index) const { return *FPages.at(static_cast<size_t>(Index)); }
    // Handed to each new page's canvas.
    std::function<void()> BeforeDrawing;

    QString Title;
    TPrinterOrientation Orientation = poPortrait;
    int BeginCount = 0;
    int EndCount = 0;
    int AbortCount = 0;

private:
    int32_t FPageWidth;
    int32_t FPageHeight;
    int32_t FDotsPerInch;
    bool FIsColor;
    bool FPrinting = false;
    void AddPage();

    std::vector<std::unique_ptr<TProbedCanvas>> FPages;
};
