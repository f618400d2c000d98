#include "platform/base/exception.h"
#include "shell/print/print_dialog.h"
#include "support/shell/dialog_fixture.h"
#include "support/shell/print_report_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A printer whose job cannot begin.
class TPrintDialogRefusingPrinter : public TRecordingPrinter
{
public:
    using TRecordingPrinter::TRecordingPrinter;
    void BeginDoc() override
    {
        ++BeginCount;
        throw Exception(QStringLiteral("The printer is offline"));
    }
};

} // namespace

// The dialog over a plot of one series, on the recording printer, with recorded dialogs.
class PrintDialogTest : public PrintReportTest
{
protected:
    PrintDialogTest()
    {
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        Dialogs = &InstallRecordingDialogServices();
        AddReportSerie(QStringLiteral("Glucose"), {{46000, 5}, {46001, 7}});
        Dialog = std::make_unique<TfrmPrintDialog>();
        Dialog->PlotToPrint = Plot.get();
        Dialog->PageCaption = QStringLiteral("Bed 3");
        Dialog->show();
        QApplication::processEvents();
    }
    ~PrintDialogTest() override
    {
        Dialog.reset();
        SetDialogServices(nullptr);
        SetUIServices(nullptr);
    }
    template <typename T>
    T *PrintControl(const char *Name) const
    {
        T *control = Dialog->findChild<T *>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    bool Closed() const { return Dialog->result() == QDialog::Accepted && !Dialog->isVisible(); }

    RecordingUIServices *UI = nullptr;
    TRecordingDialogServices *Dialogs = nullptr;
    std::unique_ptr<TfrmPrintDialog> Dialog;
};

TEST_F(PrintDialogTest, ShowsItsDefaultsAndTheTitle)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(Dialog->property("HelpContext").toInt(), 1052);
    EXPECT_EQ(PrintControl<QLineEdit>("editReportTitle")->text(), QStringLiteral("Bed 3"));
    EXPECT_TRUE(PrintControl<QCheckBox>("cboxPlot")->isChecked());
    EXPECT_FALSE(PrintControl<QCheckBox>("cboxValues")->isChecked());
    EXPECT_TRUE(PrintControl<QCheckBox>("cboxShowBox")->isChecked());
    EXPECT_FALSE(PrintControl<QCheckBox>("cboxFullInformation")->isEnabled());
    EXPECT_TRUE(PrintControl<QPushButton>("btnPrint")->isDefault());
    EXPECT_TRUE(PrintControl<QRadioButton>("rbtnPortrait")->isChecked());
    const QSize size = PrintControl<QPushButton>("btnPrinterSetup")->size();
    EXPECT_EQ(PrintControl<QPushButton>("btnPrint")->size(), size);
    EXPECT_EQ(PrintControl<QPushButton>("btnCancel")->size(), size);
}

TEST_F(PrintDialogTest, ControlsFollowTheirRules)
{
    auto *title = PrintControl<QCheckBox>("cboxReportTitle");
    auto *field = PrintControl<QLineEdit>("editReportTitle");
    for (bool checked : {false, true}) {
        if (title->isChecked() != checked)
            title->click();
        EXPECT_EQ(Dialog->PrintPageCaption, checked);
        EXPECT_EQ(field->isEnabled(), checked);
    }
    PrintControl<QCheckBox>("cboxValues")->click();
    EXPECT_TRUE(PrintControl<QCheckBox>("cboxFullInformation")->isEnabled());
    PrintControl<QRadioButton>("rbtnLandscape")->click();
    EXPECT_EQ(Printer().GetOrientation(), poLandscape);
    PrintControl<QRadioButton>("rbtnPortrait")->click();
    EXPECT_EQ(Printer().GetOrientation(), poPortrait);
    field->end(false);
    for (QChar c : QStringLiteral(" night")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(Dialog->PageCaption, QStringLiteral("Bed 3 night"));
    ReportPrinter->Orientation = poLandscape;
    PrintControl<QPushButton>("btnPrinterSetup")->click();
    EXPECT_EQ(Dialogs->PrinterDialogs, 1);
    EXPECT_TRUE(PrintControl<QRadioButton>("rbtnLandscape")->isChecked());
}

TEST_F(PrintDialogTest, PrintPrintsAndCloses)
{
    PrintControl<QLineEdit>("editReportTitle")->setText(QStringLiteral("Bed 3"));
    PrintControl<QPushButton>("btnPrint")->click();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(ReportPrinter->EndCount, 1);
    EXPECT_TRUE(PageTexts(0).contains(QStringLiteral("Bed 3")));
    EXPECT_EQ(PrintControl<QLabel>("lblCurrentPage")->text(), QStringLiteral("Printing Page 1"));
    EXPECT_EQ(UI->HourglassCount, 1);
    EXPECT_EQ(UI->HourglassDepth, 0);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(PrintDialogTest, AFailingPrinterAbortsTheJobOnce)
{
    for (bool atBegin : {true, false}) {
        SCOPED_TRACE(atBegin);
        UI->Entries.clear();
        TRecordingPrinter *printer = nullptr;
        if (atBegin) {
            auto refusing = std::make_unique<TPrintDialogRefusingPrinter>(kReportPageWidth, kReportPageHeight, 600);
            printer = refusing.get();
            SetPrinter(std::move(refusing));
        } else {
            auto jamming = std::make_unique<TRecordingPrinter>(kReportPageWidth, kReportPageHeight, 600);
            printer = jamming.get();
            printer->BeforeDrawing = [printer] {
                if (printer->PageCount() >= 3)
                    throw Exception(QStringLiteral("Paper jam"));
            };
            SetPrinter(std::move(jamming));
            PrintControl<QCheckBox>("cboxValues")->setChecked(true);
            AddReportSerie(QStringLiteral("Long"), ReportRisingPoints(300));
        }
        Dialog->show();
        PrintControl<QPushButton>("btnPrint")->click();
        EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Could not Print")});
        EXPECT_EQ(printer->AbortCount, 1);
        EXPECT_EQ(printer->EndCount, 0);
        EXPECT_EQ(UI->HourglassDepth, 0);
        EXPECT_TRUE(Closed());
    }
}
