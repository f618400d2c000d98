/*
 * Tests the print dialog by working its controls and looking at what reached a printer that
 * records instead of printing. The fixture installs recording services for messages and dialogs
 * before it makes the dialog, so error texts, the hourglass and the printer setup can be checked
 * without a user. Printing runs from the Print button through the report to the printer, and a
 * failure comes back as one message while the dialog still closes. The last test uses the plain
 * report fixture and makes a new plot and dialog for each X format.
 */
#include "platform/base/exception.h"
#include "shell/print/print_dialog.h"
#include "support/mouse_clicks.h"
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
    // Counts the attempt and throws without calling the base, so the job fails before anything is
    // drawn.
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
    // The services go in before the dialog is made, and the plot and caption are set before it is
    // shown, when the title field must already read "Bed 3". Ownership of the UI services passes
    // to SetUIServices; the pointer kept in UI is for reading what they recorded.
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
    // The dialog goes first, while the services and the plot it points to still exist: the plot
    // belongs to the base class, which is destroyed after this body has run.
    ~PrintDialogTest() override
    {
        Dialog.reset();
        SetDialogServices(nullptr);
        SetUIServices(nullptr);
    }
    // Finds a control by its object name and type. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value, so a control not found is reported by name and null is
    // returned.
    template <typename T>
    T *PrintControl(const char *Name) const
    {
        T *control = Dialog->findChild<T *>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    // Needs both: a result of Accepted, and a dialog that is really hidden.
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
    // Full information belongs to the values, which start unticked, so its box starts disabled.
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
    // Clicks only when the state differs, so the loop works from either start. It ends with the
    // box ticked, which leaves the field enabled for the typing further down.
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
    // Puts the cursor at the end without selecting, so that the typed text is added to "Bed 3"
    // rather than replacing it.
    field->end(false);
    for (QChar c : QStringLiteral(" night")) {
        // The key code is 0: the line edit inserts the text carried by the event. Each letter must
        // reach PageCaption by way of the field.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(Dialog->PageCaption, QStringLiteral("Bed 3 night"));
    // Stands for a change made in the printer's own setup dialog. Portrait was chosen just before,
    // so the landscape button can be checked only if the dialog reads the orientation back after
    // setup.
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
    // The label keeps the last page announced, which for this one-page job is page 1.
    EXPECT_EQ(PrintControl<QLabel>("lblCurrentPage")->text(), QStringLiteral("Printing Page 1"));
    // The hourglass was shown once and taken back, and the empty Entries mean that no message came
    // up.
    EXPECT_EQ(UI->HourglassCount, 1);
    EXPECT_EQ(UI->HourglassDepth, 0);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// The same dialog fails twice, first when the job begins and then in the middle of it. Either way
// there must be one message, one abort, no end of the job, a restored hourglass and a closed
// dialog.
TEST_F(PrintDialogTest, AFailingPrinterAbortsTheJobOnce)
{
    for (bool atBegin : {true, false}) {
        SCOPED_TRACE(atBegin);
        // The recorded messages are shared by both rounds, so those of the first are dropped
        // before the second.
        UI->Entries.clear();
        TRecordingPrinter *printer = nullptr;
        if (atBegin) {
            auto refusing = std::make_unique<TPrintDialogRefusingPrinter>(kReportPageWidth, kReportPageHeight, 600);
            printer = refusing.get();
            // SetPrinter takes the printer over; the plain pointer remains for reading its counts
            // after the job.
            SetPrinter(std::move(refusing));
        } else {
            auto jamming = std::make_unique<TRecordingPrinter>(kReportPageWidth, kReportPageHeight, 600);
            printer = jamming.get();
            // Lets the first pages through and throws at the first drawing once there are three,
            // so the failure strikes a job well under way.
            printer->BeforeDrawing = [printer] {
                if (printer->PageCount() >= 3)
                    throw Exception(QStringLiteral("Paper jam"));
            };
            SetPrinter(std::move(jamming));
            PrintControl<QCheckBox>("cboxValues")->setChecked(true);
            // With the values ticked, 300 points make the job long enough to reach the third page;
            // a shorter one would end before the jam.
            AddReportSerie(QStringLiteral("Long"), ReportRisingPoints(300));
        }
        Dialog->show();
        PrintControl<QPushButton>("btnPrint")->click();
        // The reason follows the words, as the printer gave it.
        EXPECT_EQ(UI->Texts(), QStringList{atBegin ? QStringLiteral("Could not Print\nThe printer is offline")
                                                   : QStringLiteral("Could not Print\nPaper jam")});
        // One abort is expected even when BeginDoc itself threw.
        EXPECT_EQ(printer->AbortCount, 1);
        EXPECT_EQ(printer->EndCount, 0);
        EXPECT_EQ(UI->HourglassDepth, 0);
        EXPECT_TRUE(Closed());
    }
}

// The values page of a plot in each X format, printed through the dialog as the user does: the
// rows and the series' first and last times are written as the plot's X axis shows them.
TEST_F(PrintReportTest, TheValuesPageWritesTimesInThePlotsXFormatAndUnit)
{
    auto ui = std::make_unique<RecordingUIServices>();
    SetUIServices(std::move(ui));
    const struct
    {
        const char *Name;
        TSerieAxisCapabilities Format;
        TIncreasingTimeScaleUnit Unit;
        std::vector<std::pair<double, double>> Points;
        QString Heading;
        // The first and last time as printed. 1/96 of a day is 15 minutes and 1.5 days are 36
        // hours or 2160 minutes, written according to the unit. The ordinal format prints the
        // positions 1 and 2 in place of the times.
        QStringList Times;
    } cases[] = {
        {"date and time", sac1900DateTime, itsuHours, {{46000.25, 1}, {46000.75, 2}}, "Date-Time", {}},
        {"elapsed hours",
         sacElapsedTime,
         itsuHours,
         {{1 / 96.0, 1}, {1.5, 2}},
         "Elapsed Time",
         {"00:15:00", "36:00:00"}},
        {"elapsed minutes",
         sacElapsedTime,
         itsuMinutes,
         {{1 / 96.0, 1}, {1.5, 2}},
         "Elapsed Time",
         {"15m00s", "2160m00s"}},
        {"value", sacValue, itsuHours, {{2.5, 1}, {10, 2}}, "Value", {"2.5", "10"}},
        {"ordinal", sacOrdinal, itsuHours, {{46000.25, 1}, {46000.75, 2}}, "Ordinal Number", {"1", "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The dialog prints with the user's own date format.
        const auto date = [](double X) {
            return FormatDateTime(QStringLiteral("ddddd tt"), X, SystemFormatSettings());
        };
        // Date texts depend on the user's settings, so they are worked out here and the table
        // leaves them empty.
        const QStringList times = c.Format == sac1900DateTime ? QStringList{date(46000.25), date(46000.75)} : c.Times;
        Plot = std::make_unique<TQyvObjectPlot>();
        Plot->resize(400, 300);
        auto serie = MakeSerie(QStringLiteral("Glucose"), c.Points);
        // The data set must offer the format before the plot is asked to use it. The check after
        // SetXAxisFormat stops the test if the plot has not taken it over.
        serie->GetDataSet()->SetSupportedAxisFormats_X(TTheSerieAxisCapabilities{c.Format, sacOrdinal});
        Plot->AttachNewSerieToNewYAxis(std::move(serie));
        Plot->SetXAxisFormat(c.Format);
        Plot->GetXAxis().Get(0)->SetIncreasingTimeScaleUnit(c.Unit);
        ASSERT_EQ(Plot->GetXAxisFormat(), c.Format);
        // Made inside the loop, so the dialog is gone before the next round replaces the plot it
        // points to.
        TfrmPrintDialog dialog;
        dialog.PlotToPrint = Plot.get();
        dialog.show();
        QApplication::processEvents();
        auto *values = dialog.findChild<QCheckBox *>(QStringLiteral("cboxValues"));
        auto *print = dialog.findChild<QPushButton *>(QStringLiteral("btnPrint"));
        ASSERT_TRUE(values && print);
        // On its box, where the mouse ticks it.
        ClickLeft(*values, QPoint(6, values->height() / 2));
        ASSERT_TRUE(values->isChecked());
        ClickLeft(*print, print->rect().center());
        const QStringList texts = AllTexts();
        EXPECT_TRUE(texts.contains(QStringLiteral("First Time: ") + times[0])) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Last Time: ") + times[1]));
        const qsizetype heading = texts.indexOf(c.Heading);
        ASSERT_GE(heading, 0) << texts.join(u'|').toStdString();
        // Nothing may follow the heading but the column header and the rows, each a time and its
        // value. A heading not found would give index -1 and compare the list from its start,
        // hence the ASSERT before.
        EXPECT_EQ(texts.mid(heading + 1), (QStringList{"1. Gluc...", times[0], "1", times[1], "2"}));
    }
    SetUIServices(nullptr);
}
