/*
 * Drives the dialog that exports series as PLEXA demo files and checks the files it writes. The
 * fixture gives it a fixed clock, a folder chooser that answers at once and recorded UI messages,
 * so an export runs without anyone at the screen. Tests change the pickers, the grid or the
 * patient ID, start the export and then read the folder and the messages. One test leaves the real
 * folder chooser in place and works it from a timer.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/series/serie.h"
#include "core/text/xml_convert.h"
#include "platform/base/ui_services.h"
#include "plexa_series.h"
#include "sources/readers/plexa/generate_plexa_demo_data.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The dialog on one glucose series of 2006-02-24 10:00 to 11:30, shown, with the folder chooser
// answering a temporary folder and the UI recorded.
class DemoDataTest : public ::testing::Test
{
protected:
    DemoDataTest()
        : Clock(At("2024-05-06T07:08:09")),
          Series(SeriesOf({{"2006-02-24T10:00:00", 5.5}, {"2006-02-24T10:30:00", 6}, {"2006-02-24T11:30:00", 6.5}}))
    {
        auto services = std::make_unique<RecordingUIServices>();
        // The plain pointer is taken before the move, because SetUIServices receives the
        // ownership.
        ui = services.get();
        SetUIServices(std::move(services));
        Dialog = std::make_unique<TfrmGeneratePlexaDemoData>(nullptr, &Clock);
        Dialog->ChooseFolder = [this](const QString &Title) {
            // Checks the title whenever the chooser is called, so each export through this hook
            // tests it as well.
            EXPECT_EQ(Title, "Enter destination directory");
            return Dir.path();
        };
        Dialog->AddSeries(Series.get());
        // Comes after AddSeries, since SetRow writes into the cells of a row that has to exist
        // already.
        SetRow("mmol/L", "Brain", "Glucose");
        Dialog->show();
    }
    ~DemoDataTest() override
    {
        // The dialog goes first, while the UI services it may report to are still set.
        Dialog.reset();
        SetUIServices(nullptr);
    }

    void SetRow(const QString &Unit, const QString &Catheter, const QString &Substance)
    {
        // Columns 1 to 3 hold unit, catheter and substance; column 0 is the series name.
        // QTableWidget::item gives null for a cell without an item, so a series must have been
        // added before.
        QTableWidget *grid = Dialog->GetStringGrid1();
        grid->item(0, 1)->setText(Unit);
        grid->item(0, 2)->setText(Catheter);
        grid->item(0, 3)->setText(Substance);
    }

    // The one file written below folder (at any depth).
    QStringList WrittenFiles() const
    {
        QStringList files;
        QDir root(Dir.path());
        // Looks into the direct subfolders and then into the folder itself. A file in a subfolder
        // is listed as "sub/file", so that every entry can be passed to Dir.filePath.
        for (const QString &sub : root.entryList(QDir::AllDirs | QDir::NoDotAndDotDot))
            for (const QString &file : QDir(root.filePath(sub)).entryList({"*.xml"}, QDir::Files))
                files << sub + "/" + file;
        for (const QString &file : root.entryList({"*.xml"}, QDir::Files))
            files << file;
        return files;
    }

    // Clock and Series are handed to the dialog as plain pointers, so they are declared before it
    // and outlive it.
    TFixedClock Clock;
    std::unique_ptr<TSerie> Series;
    QTemporaryDir Dir;
    // Not owned here; no longer valid once the destructor has set the services to null.
    RecordingUIServices *ui = nullptr;
    std::unique_ptr<TfrmGeneratePlexaDemoData> Dialog;
};

} // namespace

TEST_F(DemoDataTest, MovingTheStartMovesTheWholeBlockAndItsEnd)
{
    EXPECT_EQ(Dialog->windowTitle(), "Generate PLEXA demo data");
    EXPECT_TRUE(Dialog->GetbtnExport()->isEnabled());
    EXPECT_EQ(Dialog->GetStringGrid1()->horizontalHeaderItem(0)->text(), "Series Name");
    EXPECT_EQ(Dialog->GetdtpickerDateStart()->date(), QDate(2006, 2, 24));
    EXPECT_EQ(Dialog->GetdtpickerTimeEnd()->time(), QTime(11, 30));
    EXPECT_EQ(Dialog->GetlblTotalLengthOfData()->text(), "0 days 1 Hours 30 Minutes");

    // Only the start is set, and the end has to follow: the data last 90 minutes, so a start at
    // 08:00 gives an end at 09:30.
    Dialog->GetdtpickerDateStart()->setDate(QDate(2010, 1, 1));
    Dialog->GetdtpickerTimeStart()->setTime(QTime(8, 0));
    EXPECT_EQ(Dialog->GetdtpickerDateEnd()->date(), QDate(2010, 1, 1));
    EXPECT_EQ(Dialog->GetdtpickerTimeEnd()->time(), QTime(9, 30));
    EXPECT_EQ(Dialog->GetlblTotalLengthOfData()->text(), "0 days 1 Hours 30 Minutes");

    Dialog->GetbtnExport()->click();
    const QStringList files = WrittenFiles();
    ASSERT_EQ(files.size(), 1);
    const QByteArray written = ReadFileBytes(Dir.filePath(files[0]));
    EXPECT_TRUE(written.contains("<Start>2010-01-01T08:00:00</Start>"));
    // The three points move by the same amount: 10:00, 10:30 and 11:30 become 08:00, 08:30 and
    // 09:30, so the gaps between them stay.
    EXPECT_TRUE(written.contains("<TimeStamp>2010-01-01T08:00:00</TimeStamp>"));
    EXPECT_TRUE(written.contains("<TimeStamp>2010-01-01T08:30:00</TimeStamp>"));
    EXPECT_TRUE(written.contains("<TimeStamp>2010-01-01T09:30:00</TimeStamp>"));
    // The admission date is taken from the clock and does not move with the data.
    EXPECT_TRUE(written.contains("<AdmissionDate>2024-05-06T07:08:09</AdmissionDate>"));
    // The name is the GUID in lower case without braces.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.xml$")
                    .match(files[0])
                    .hasMatch())
        << files[0].toStdString();
    EXPECT_EQ(ui->Texts(), QStringList({"Saved to file " + Dir.path() + "/" + files[0]}));

    // The end pickers move it too, the time alone included.
    Dialog->GetdtpickerTimeEnd()->setTime(QTime(10, 30));
    // The end at 10:30 less 90 minutes gives a start at 09:00.
    EXPECT_EQ(Dialog->GetdtpickerTimeStart()->time(), QTime(9, 0));
}

TEST_F(DemoDataTest, ALengthOfADayAndAHalf)
{
    // From 10:00 on one day to 22:00 on the next is 36 hours, shown as 1 day and 12 hours.
    const auto longer = SeriesOf({{"2006-02-24T10:00:00", 1}, {"2006-02-25T22:00:00", 2}});
    Dialog->AddSeries(longer.get());
    Dialog->UpdateDateRange(0);
    EXPECT_EQ(Dialog->GetlblTotalLengthOfData()->text(), "1 days 12 Hours 0 Minutes");
}

TEST_F(DemoDataTest, UnitsAndSubstancesAreChecked)
{
    struct Case
    {
        const char *Unit;
        const char *Substance;
        const char *Message; // empty: written
        const char *WrittenUnit;
    };
    // "uM" is accepted and turned into the spelling with the micro sign (the bytes C2 B5 in
    // UTF-8), whereas "umol/L" is refused although its micro sign form is in the list. "glucose"
    // is refused because upper and lower case count.
    const Case cases[] = {
        {"uM", "Glucose", "", "\xC2\xB5M"},
        {"umol/L", "Glucose",
         "umol/L is not a valid unit. The following units are allowed: mmol/L, mM, \xC2\xB5mol/L, \xC2\xB5M, g/dL, "
         "mg/dL, mg/L, mg/mL, \xC2\xB5g/L, \xC2\xB5g/mL",
         nullptr},
        {"mM", "glucose",
         "glucose is not a valid substance. The following substances are allowed : Glucose, Lactate, Pyruvate, "
         "Glycerol, Glutamate, Urea",
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Unit);
        // All rows share one dialog and one folder, so messages and files of the row before have
        // to go first.
        ui->Entries.clear();
        for (const QString &file : WrittenFiles())
            QFile::remove(Dir.filePath(file));
        SetRow(c.Unit, "Brain", c.Substance);
        Dialog->btnExportClick();
        // A null WrittenUnit marks a row that has to be refused: one message and no file.
        if (c.WrittenUnit) {
            EXPECT_EQ(Dialog->GetStringGrid1()->item(0, 1)->text(), QString::fromUtf8(c.WrittenUnit));
            ASSERT_EQ(WrittenFiles().size(), 1);
            // The file is compared byte by byte, so the micro sign must be written as UTF-8.
            EXPECT_TRUE(
                ReadFileBytes(Dir.filePath(WrittenFiles()[0])).contains(QByteArray("Unit=\"") + c.WrittenUnit + "\""));
        } else {
            EXPECT_EQ(ui->Texts(), QStringList({QString::fromUtf8(c.Message)}));
            EXPECT_TRUE(WrittenFiles().isEmpty());
        }
    }
}

TEST_F(DemoDataTest, ThePatientIDDecidesTheFolder)
{
    struct Case
    {
        const char *ID;
        const char *SubFolder; // empty: the chosen folder
        bool Patient;
    };
    // "  A:1/2  " loses its outer blanks and, for the folder only, the colon and slash: the folder
    // is "A12" while the XML keeps "A:1/2". The IDs "." and ".." would point at the folder itself
    // or its parent, so they make no subfolder, yet the patient is still written.
    const Case cases[] = {
        {"", "", false},
        {"  A:1/2  ", "A12", true},
        {"..", "", true},
        {".", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ID);
        // A new folder for each row, so that the count of files and subfolders covers this export
        // alone.
        QTemporaryDir fresh;
        Dialog->ChooseFolder = [&](const QString &) { return fresh.path(); };
        Dialog->GetlbleditPatientId()->setText(QString::fromLatin1(c.ID));
        Dialog->btnExportClick();
        const QString folder = QString(c.SubFolder).isEmpty() ? fresh.path() : fresh.path() + "/" + c.SubFolder;
        const QStringList files = QDir(folder).entryList({"*.xml"}, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QByteArray written = ReadFileBytes(folder + "/" + files[0]);
        EXPECT_EQ(written.contains("<Patient>"), c.Patient);
        if (c.Patient) {
            EXPECT_TRUE(written.contains("<PatientID>" + QByteArray(c.ID).trimmed() + "</PatientID>"));
        }
        // Makes sure that no subfolder appears when the file belongs in the chosen folder, and
        // that there is just one otherwise.
        EXPECT_EQ(QDir(fresh.path()).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size(),
                  QString(c.SubFolder).isEmpty() ? 0 : 1);
    }
}

TEST_F(DemoDataTest, AFolderThatCannotBeWrittenIsReportedAndWritesNothing)
{
    // A regular file is offered as the folder, so nothing can be created below it.
    const QString blocker = Dir.filePath("file");
    WriteFileBytes(blocker, "x");
    Dialog->ChooseFolder = [&](const QString &) { return blocker; };
    Dialog->btnExportClick();
    ASSERT_EQ(ui->Entries.size(), 1);
    EXPECT_EQ(ui->Entries[0].Type, mtError);
    EXPECT_TRUE(ui->Entries[0].Text.startsWith("Export Failed"));
    EXPECT_EQ(ReadFileBytes(blocker), "x");

    // Cancelled: nothing happens.
    ui->Entries.clear();
    // An empty path is how the chooser reports that it was cancelled.
    Dialog->ChooseFolder = [](const QString &) { return QString(); };
    Dialog->btnExportClick();
    EXPECT_TRUE(ui->Entries.isEmpty());
}

TEST(DemoData, WithoutSeriesExportIsDisabled)
{
    TfrmGeneratePlexaDemoData dialog;
    dialog.show();
    EXPECT_FALSE(dialog.GetbtnExport()->isEnabled());
}

namespace {

// Types Text into the widget as a person does, one key at a time, and ends with Enter.
void TypeIntoPicker(QWidget &Picker, const QString &Text)
{
    // Works for digits only: the key code is Key_0 plus the digit's value, so "7" gives Key_7.
    // sendEvent delivers at once, so the picker has handled each key before the next one is sent.
    for (const QChar c : Text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&Picker, &key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&Picker, &release);
    }
    // Enter ends the entry, so the callers can check the new value right after this returns.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&Picker, &enter);
}

} // namespace

TEST_F(DemoDataTest, ATypedYearMovesTheData)
{
    QDateEdit *start = Dialog->GetdtpickerDateStart();
    // A click on the year, at the left of the field, takes the year to be typed over.
    QLineEdit *field = start->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    ClickLeft(*field, QPoint(6, field->height() / 2));
    EXPECT_EQ(field->selectedText(), "2006");
    TypeIntoPicker(*start, QStringLiteral("2010"));
    // Only the year was typed over; month and day stay, and the end date follows the start.
    EXPECT_EQ(start->date(), QDate(2010, 2, 24));
    EXPECT_EQ(Dialog->GetdtpickerDateEnd()->date(), QDate(2010, 2, 24));
    EXPECT_EQ(Dialog->GetdtpickerTimeStart()->time(), QTime(10, 0));
    EXPECT_EQ(Dialog->GetlblTotalLengthOfData()->text(), "0 days 1 Hours 30 Minutes");

    // The hour of the end time, the same way: the data move with it.
    QTimeEdit *endTime = Dialog->GetdtpickerTimeEnd();
    QLineEdit *timeField = endTime->findChild<QLineEdit *>();
    ASSERT_NE(timeField, nullptr);
    ClickLeft(*timeField, QPoint(4, timeField->height() / 2));
    EXPECT_EQ(timeField->selectedText(), "11");
    TypeIntoPicker(*endTime, QStringLiteral("13"));
    // Typing 13 over the hour turns 11:30 into 13:30, and 90 minutes earlier is the new start at
    // 12:00.
    EXPECT_EQ(endTime->time(), QTime(13, 30));
    EXPECT_EQ(Dialog->GetdtpickerTimeStart()->time(), QTime(12, 0));
}

TEST_F(DemoDataTest, TheFolderChooserStartsInTheDataFolder)
{
    const SettingsSandbox sandbox;
    // A dialog of its own, without the fixture's ChooseFolder, so that the export opens the
    // built-in chooser.
    TfrmGeneratePlexaDemoData dialog(nullptr, &Clock);
    dialog.AddSeries(Series.get());
    QTableWidget *grid = dialog.GetStringGrid1();
    grid->item(0, 1)->setText("mmol/L");
    grid->item(0, 3)->setText("Glucose");
    dialog.show();
    // Once the chooser shows a folder, the person takes it with OK.
    QString chosenAtOK;
    // The click on Export does not return while the chooser is open. The timer keeps firing inside
    // the chooser's event loop and can therefore press OK from there.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Until the chooser is up with OK enabled, a tick does nothing and the next one looks
        // again 20 ms later.
        if (!modal || modal->objectName() != "SHBrowserDialog")
            return;
        auto *buttons = modal->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!ok || !ok->isEnabled())
            return;
        // Read before the click, because the click closes the chooser.
        chosenAtOK = modal->findChild<QLabel *>("StatusText")->text();
        ClickLeft(*ok, ok->rect().center());
    });
    chooser.start(20);
    // A chooser that never offers a folder is closed after a while, so the test ends; the timer
    // goes with the test.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto *modal = dynamic_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    giveUp.start(10000);
    // Both timers have to be running by now, as this call comes back only when the export has
    // ended.
    ClickLeft(*dialog.GetbtnExport(), dialog.GetbtnExport()->rect().center());
    chooser.stop();

    const QString data = sandbox.Home() + "/Data";
    EXPECT_TRUE(chosenAtOK.endsWith("/Data")) << "the chooser showed the data folder: " << chosenAtOK.toStdString();
    const QStringList written = QDir(data).entryList({"*.xml"}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << chosenAtOK.toStdString();
    EXPECT_EQ(ui->Texts(), QStringList({"Saved to file " + data + "/" + written[0]}));
}
