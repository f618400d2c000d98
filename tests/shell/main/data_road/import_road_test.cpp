/*
 * Takes text files from disk through the main window, one by the import wizard to a plot, others
 * by the opening of named files to a refusal. The wizard holds up its caller until it closes, so
 * both tests arm a zero-delay timer before the call, and its code runs inside the wizard's own
 * event loop. What was opened is then read back from the frame's child windows, and what was said
 * from the messages that the fixture's UI recorded.
 */
#include "core/axis/axis.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/exchange/text_import/import_wizard_fixture.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/shell/main_window_fixture.h"

#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The main window with its history window, as the program has them.
class ImportRoadTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
    }
    void TearDown() override
    {
        // Goes before the base fixture takes down the window it was built on, the reverse of
        // SetUp.
        History.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<TfrmSerieCanvas> History;
};

} // namespace

TEST_F(ImportRoadTest, ElapsedHoursInRecordsOpenOnAnAxisOfHours)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("records.txt"));
    // Three records under two names make two series: Glucose at 0.5 and 1.5 hours, Lactate at 0.5.
    WriteFileBytes(name, "Glucose;0.5;5.1\nLactate;0.5;1.2\nGlucose;1.5;5.5\n");
    bool driven = false;
    // The wizard is modal: a person's clicks and keys once it is up. The preview is refreshed
    // where its timer would do it a second later.
    QTimer::singleShot(0, [&driven] {
        auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda, not the test; driven then stays false and stops
        // the test after the call.
        ASSERT_NE(wizard, nullptr);
        ClickWizardButton(*wizard->GetcbSemicolon());
        wizard->RefreshPreview();
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetrbRecords());
        ClickWizardButton(*wizard->GetbtnNext());
        wizard->RefreshPreview();
        // Column 2 holds the hours and column 3 the values; the format controls used next apply to
        // the column clicked last.
        ClickPreviewColumn(*wizard, 2);
        ClickWizardButton(*wizard->GetFormatButton(cdfTime));
        TypeTimeFormat(*wizard->GetcboxTimeFormat(), QStringLiteral("Hours (decimal)"));
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        ClickPreviewColumn(*wizard, 3);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        // Finish has to take in the formats just chosen before it is clicked, as a click on a
        // disabled button does nothing.
        wizard->UpdateActions();
        driven = true;
        ClickWizardButton(*wizard->GetbtnFinish());
    });
    Main->RunImportWizard(name, false);
    ASSERT_TRUE(driven);

    ASSERT_EQ(Main->Frame().Children().size(), 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    ASSERT_NE(child, nullptr);
    const TQyvObjectPlot &plot = *child->Plot;
    ASSERT_EQ(plot.GetSeries().SerieCount(), 2);
    EXPECT_EQ(plot.GetSeries().Get(0)->GetCaption(), QStringLiteral("Glucose"));
    EXPECT_EQ(plot.GetXAxis().Get(0)->GetAxisFormat(), sacElapsedTime) << "hours, not clock times on 30 Dec 1899";
    EXPECT_EQ(plot.GetSeries().Get(0)->GetUsedPlotFormat(), sacElapsedTime);
}

TEST_F(ImportRoadTest, AFileThatIsNoEightBitTextIsRefusedWithAMessageAndNoWindow)
{
    // The running test program itself, through Linux's /proc, serves as a binary file that is
    // there on every run.
    QFile program(QStringLiteral("/proc/self/exe"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        QString Message;
    };
    QTemporaryDir folder;
    // Builds the path both for the file written and for the message expected, so the two agree.
    const auto path = [&folder](const char *Name) { return folder.filePath(QString::fromLatin1(Name)); };
    // The lengths are given because the bytes hold NULs, at which a plain literal would end: 2
    // bytes of byte order mark and 7 characters of 2 bytes make 16. The literal is broken before
    // "1" since "\01" would be read as a single octal escape.
    const Case cases[] = {
        // A program cut short and renamed: its first block holds NUL bytes.
        {"program.csv", program.read(20000),
         QStringLiteral("The file \"%1\" is not a text file.").arg(path("program.csv"))},
        {"utf16le.csv",
         QByteArray("\xFF\xFE"
                    "T\0i\0m\0e\0,\0"
                    "1\0\n\0",
                    16),
         QStringLiteral("The file \"%1\" is a UTF-16 (little-endian) text file, which cannot be imported: only "
                        "UTF-8 and Windows-1252 text can. Save it as UTF-8 and import it again.")
             .arg(path("utf16le.csv"))},
        {"utf16be.csv",
         QByteArray("\xFE\xFF"
                    "\0T\0i\0m\0e\0,",
                    12),
         QStringLiteral("The file \"%1\" is a UTF-16 (big-endian) text file, which cannot be imported: only "
                        "UTF-8 and Windows-1252 text can. Save it as UTF-8 and import it again.")
             .arg(path("utf16be.csv"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(path(c.Name), c.Bytes);
        UI->Entries.clear();
        // A wizard that came up after all would wait for a person: it is closed and noted.
        bool wizardShown = false;
        QTimer::singleShot(0, [&wizardShown] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                wizardShown = true;
                modal->close();
            }
        });
        // What File › Open does with the chosen name.
        Main->DataRoad().OpenFiles({path(c.Name)});
        // With no wizard the timer is still pending here; it has to fire while wizardShown, which
        // it holds by reference, is in scope.
        QApplication::processEvents();
        EXPECT_FALSE(wizardShown);
        EXPECT_EQ(UI->Texts(), QStringList{c.Message});
        EXPECT_TRUE(Main->Frame().Children().isEmpty());
    }
}
