// Demo data in the bedside analyzer's format, written by the program and opened again by name.

#include "care/dialogs/modal_runner.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/readers/plexa/generate_plexa_demo_data.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Has the program write a demo file and open it again by name. The tests first call
// GenerateDemoData, which leaves no plot window and no message behind, so what they count
// afterwards comes from the opening alone.
class BedsideDemoDataTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        // Whatever reaches the wizard is recorded and cancelled.
        QObject::connect(&DemoWizardWatch, &QTimer::timeout, [this] {
            if (auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget())) {
                DemoWizardAsked << wizard->FullFileName;
                // Without this the call that opened the wizard would not return and the test would
                // hang.
                wizard->reject();
            }
        });
        // The timer repeats, so it also fires inside the event loop of a wizard that comes up
        // later, at most some 20 ms after it is shown.
        DemoWizardWatch.start(20);
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        DemoWizardWatch.stop();
        // The runner captures the fixture, so it must not stay installed after it, even if a test
        // ends early.
        SetModalRunner(nullptr);
        Main->ClearAll(true);
        History.reset();
        MainWindowTest::TearDown();
    }

    int PlotWindows() const { return static_cast<int>(Main->Frame().Children().size()); }

    // A plot window with one glucose series of a day, and the demo data made from it through the
    // dialog as a person fills it in: unit, catheter and substance, then Export into Folder.
    QString GenerateDemoData()
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 4, 6));
        Main->Frame().ActivateChild(child);
        QApplication::processEvents();
        // Stands in for running the dialog modally. The export happens on the click, so Rejected
        // is returned even after a successful one, and any other dialog is simply dismissed.
        SetModalRunner([this](QDialog &Dialog) {
            auto *demo = dynamic_cast<TfrmGeneratePlexaDemoData *>(&Dialog);
            if (!demo)
                return int(QDialog::Rejected);
            // Replaces the question for a folder, which would otherwise wait for a person.
            demo->ChooseFolder = [this](const QString &) { return Folder.path(); };
            Dialog.show();
            QTableWidget *grid = demo->GetStringGrid1();
            grid->item(0, 1)->setText(QStringLiteral("mmol/L"));
            grid->item(0, 2)->setText(QStringLiteral("Brain"));
            grid->item(0, 3)->setText(QStringLiteral("Glucose"));
            ClickLeft(*demo->GetbtnExport(), demo->GetbtnExport()->rect().center());
            return int(QDialog::Rejected);
        });
        // Brings the enabled state of the actions up to date with the new window, since trigger()
        // does nothing on a disabled action.
        Main->Frame().RunActionUpdates();
        Main->Frame().Action(QStringLiteral("actionFileGeneratePLEXADemoData"))->trigger();
        SetModalRunner(nullptr);
        // The export picks the file name itself, so the file is found by listing the folder.
        const QStringList written = QDir(Folder.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
        // An ASSERT cannot be used in a function that returns a value; the callers assert on the
        // empty name returned below instead.
        EXPECT_EQ(written.size(), 1);
        // Closes the source plot, so that a window found later can only come from opening the
        // file.
        Main->ClearAll(true);
        UI->Entries.clear();
        return written.isEmpty() ? QString() : Folder.filePath(written.front());
    }

    std::unique_ptr<TfrmSerieCanvas> History;
    QTimer DemoWizardWatch;
    QStringList DemoWizardAsked;
    QTemporaryDir Folder;
};

} // namespace

TEST_F(BedsideDemoDataTest, TheProgramOpensTheDemoDataItWroteAsBedsideData)
{
    const QString file = GenerateDemoData();
    ASSERT_FALSE(file.isEmpty());
    Main->DataRoad().OpenFiles({file});
    EXPECT_EQ(DemoWizardAsked, QStringList());
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
    ASSERT_EQ(PlotWindows(), 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().front());
    ASSERT_NE(child, nullptr);
    const TSerieList &series = child->Plot->GetSeries();
    ASSERT_EQ(series.SerieCount(), 1);
    const auto &points = series.Get(0)->GetDataSet()->GetPoints();
    // 25 points are a day in hourly steps with both ends counted. The values run from 4 to 6, as
    // the series was made, while the last X is allowed a small difference after its way through
    // the file's text.
    ASSERT_EQ(points.size(), 25u);
    EXPECT_DOUBLE_EQ(points.front()->YValue, 4);
    EXPECT_NEAR(points.back()->XValue, 46001, 1e-6);
    EXPECT_DOUBLE_EQ(points.back()->YValue, 6);
}

TEST_F(BedsideDemoDataTest, ATruncatedCopyIsReportedAsDamagedWithItsNameAndReason)
{
    const QString whole = GenerateDemoData();
    ASSERT_FALSE(whole.isEmpty());
    const QByteArray bytes = ReadFileBytes(whole);
    const QString cut = Folder.filePath(QStringLiteral("cut copy.xml"));
    // Half of the bytes leaves the root element unclosed, so the XML is not well-formed.
    WriteFileBytes(cut, bytes.left(bytes.size() / 2));
    Main->DataRoad().OpenFiles({cut});
    EXPECT_EQ(DemoWizardAsked, QStringList());
    EXPECT_EQ(PlotWindows(), 0);
    ASSERT_EQ(UI->Entries.size(), 1) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(UI->Entries[0].Type, mtWarning);
    const QString head = QStringLiteral("The file \"%1\" is damaged and cannot be opened as bedside-analyzer data: ")
                             .arg(QDir::toNativeSeparators(cut));
    const QString text = UI->Entries[0].Text;
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    // Checks that some reason follows without tying the test to its wording.
    EXPECT_GT(text.size(), head.size()) << "the reason follows";

    // Well-formed XML of another kind is no damage: it holds no such data.
    const QString other = Folder.filePath(QStringLiteral("sensors.xml"));
    WriteFileBytes(other, "<?xml version=\"1.0\"?><Sensors><Sensor/></Sensors>");
    UI->Entries.clear();
    Main->DataRoad().OpenFiles({other});
    EXPECT_EQ(DemoWizardAsked, QStringList());
    ASSERT_EQ(UI->Entries.size(), 1) << UI->Texts().join('|').toStdString();
    // Information, where the damaged copy gave a warning: the type tells the two outcomes apart as
    // well as the text.
    EXPECT_EQ(UI->Entries[0].Type, mtInformation);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("This file holds no bedside-analyzer data."));
}
