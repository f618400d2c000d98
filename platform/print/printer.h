#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QPainter;
class QPrinter;
class TCanvas;
class TQtCanvas;

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// The printer as the plot and the print dialog use it: a job with a title and an orientation,
// begun and ended (or aborted), drawn through a canvas in the printer's own pixels.
class IPrinter
{
public:
    virtual ~IPrinter() = default;
    virtual void SetTitle(const QString &Title) = 0;
    // Takes effect at the next BeginDoc.
    virtual void SetOrientation(TPrinterOrientation Orientation) = 0;
    virtual TPrinterOrientation GetOrientation() const = 0;
    // Raises Exception naming the reason when the job cannot start; the printer keeps its setup
    // and can start the next job.
    virtual void BeginDoc() = 0;
    virtual void EndDoc() = 0;
    // Ends the page drawn so far and goes on on a fresh one; GetCanvas then draws there.
    virtual void NewPage() = 0;
    // Ends the job without printing what was drawn.
    virtual void Abort() = 0;
    virtual bool GetPrinting() const = 0;
    // The page's canvas; only while a job is printing.
    virtual TCanvas &GetCanvas() = 0;
    // The printable page in printer pixels.
    virtual int32_t GetPageWidth() const = 0;
    virtual int32_t GetPageHeight() const = 0;
    virtual int32_t GetXDotsPerInch() const = 0;
    virtual int32_t GetYDotsPerInch() const = 0;
    virtual bool GetIsColor() const = 0;
};

// Installs the process-wide printer (nullptr goes back to the default Qt printer).
void SetPrinter(std::unique_ptr<IPrinter> Printer);
IPrinter &Printer();

// The printer over a QPrinter; a printer whose output is a PDF file counts as any other.
class TQtPrinter : public IPrinter
{
public:
    // The system's default printer at its high resolution.
    TQtPrinter();
    explicit TQtPrinter(std::unique_ptr<QPrinter> Printer);
    ~TQtPrinter() override;
    TQtPrinter(const TQtPrinter &) = delete;
    TQtPrinter &operator=(const TQtPrinter &) = delete;

    // A job that fails to start, fails to end or is aborted hands its setup on to a new QPrinter:
    // take this anew after each job rather than keeping it.
    QPrinter &GetQPrinter() { return *FPrinter; }

    void SetTitle(const QString &Title) override;
    void SetOrientation(TPrinterOrientation Orientation) override;
    TPrinterOrientation GetOrientation() const override;
    void BeginDoc() override;
    void EndDoc() override;
    // Raises Exception when the printer cannot go on to a new page.
    void NewPage() override;
    void Abort() override;
    bool GetPrinting() const override { return FCanvas != nullptr; }
    TCanvas &GetCanvas() override;
    int32_t GetPageWidth() const override;
    int32_t GetPageHeight() const override;
    int32_t GetXDotsPerInch() const override;
    int32_t GetYDotsPerInch() const override;
    // Colour when the printer prints in colour (a PDF printer does).
    bool GetIsColor() const override;

private:
    // False when the printer refused to finish the job.
    bool EndPainting();

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TQtCanvas> FCanvas;
};
