#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "support/qstring_print.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A printer with no printer to print on, as a session starts on a machine without one.
std::unique_ptr<QPrinter> NoPrinterChosen()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setPrinterName(QString());
    return printer;
}

// The message of the failure to start a job; empty when the job started (and then ended).
QString StartFailureOf(IPrinter &Printer)
{
    try {
        Printer.BeginDoc();
    } catch (const Exception &e) {
        return e.Message();
    }
    Printer.EndDoc();
    return QString();
}

void PrintIntoPdf(TQtPrinter &Printer, const QString &FileName)
{
    Printer.GetQPrinter().setOutputFormat(QPrinter::PdfFormat);
    Printer.GetQPrinter().setOutputFileName(FileName);
}

bool IsPdf(const QString &FileName)
{
    QFile pdf(FileName);
    return pdf.open(QIODevice::ReadOnly) && pdf.readAll().startsWith("%PDF-");
}

} // namespace

// One failed job broke printing for the session: the printer stayed active and refused every
// later setup. Each failure names its reason, and the next setup prints.
TEST(QtPrinter, AJobThatCannotStartSaysWhyAndTheNextSetupPrints)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *Name;
        QString File; // empty: no printer chosen
        QString Reason;
    };
    const Case cases[] = {
        {"no printer chosen", QString(), QStringLiteral("no printer is chosen")},
        {"a file in a missing folder", dir.filePath(QStringLiteral("missing/out.pdf")),
         QStringLiteral("does not exist")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQtPrinter printer(NoPrinterChosen());
        printer.SetOrientation(poLandscape);
        if (!c.File.isEmpty())
            PrintIntoPdf(printer, c.File);
        const QString failure = StartFailureOf(printer);
        EXPECT_TRUE(failure.contains(c.Reason)) << failure.toStdString();
        EXPECT_FALSE(printer.GetPrinting());
        EXPECT_EQ(printer.GetOrientation(), poLandscape) << "the setup stays";

        const QString file = dir.filePath(QStringLiteral("after.pdf"));
        QFile::remove(file);
        PrintIntoPdf(printer, file);
        EXPECT_EQ(StartFailureOf(printer), QString());
        EXPECT_TRUE(IsPdf(file));
    }
}

TEST(QtPrinter, AnAbortedJobLeavesThePrinterReadyForTheNext)
{
    QTemporaryDir dir;
    TQtPrinter printer(NoPrinterChosen());
    PrintIntoPdf(printer, dir.filePath(QStringLiteral("aborted.pdf")));
    printer.BeginDoc();
    printer.Abort();
    EXPECT_FALSE(printer.GetPrinting());
    const QString file = dir.filePath(QStringLiteral("next.pdf"));
    PrintIntoPdf(printer, file);
    EXPECT_EQ(StartFailureOf(printer), QString());
    EXPECT_TRUE(IsPdf(file));
}
