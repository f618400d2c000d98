/*
 * Takes a text file through the import wizard as a person would and checks the plot window that
 * comes out. The test writes the file, queues the wizard's clicks on a zero timer and then starts
 * the modal import, which blocks until those clicks have finished it. ImportRoadTest owns the
 * history window, built on Main after the base set-up and released before the base tear-down.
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
        History.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<TfrmSerieCanvas> History;
};

// A click on the header of a preview column (from 1).
void ClickPreviewColumn(TfrmImportWizard &Wizard, int Column)
{
    // The header counts its sections from 0, so column 2 is section 1. With that section at 100
    // and 80 wide the click lands at 140, in its middle and clear of the borders.
    QHeaderView &header = *Wizard.GetgrdPreview()->horizontalHeader();
    const int along = header.sectionViewportPosition(Column - 1) + header.sectionSize(Column - 1) / 2;
    ClickLeft(*header.viewport(), QPoint(along, 5));
}

} // namespace

TEST_F(ImportRoadTest, ElapsedHoursInRecordsOpenOnAnAxisOfHours)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("records.txt"));
    // Each record holds a name, the elapsed hours and a value; two different names in three
    // records give the two series expected below.
    WriteFileBytes(name, "Glucose;0.5;5.1\nLactate;0.5;1.2\nGlucose;1.5;5.5\n");
    // Set just before Finish is clicked. An ASSERT inside the timer's lambda leaves only the
    // lambda, so this flag is how the test itself learns that the steps ran.
    bool driven = false;
    // The wizard is modal: a person's clicks and keys once it is up. The preview is refreshed
    // where its timer would do it a second later.
    QTimer::singleShot(0, [&driven] {
        auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        ClickWizardButton(*wizard->GetcbSemicolon());
        wizard->RefreshPreview();
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetrbRecords());
        ClickWizardButton(*wizard->GetbtnNext());
        wizard->RefreshPreview();
        ClickPreviewColumn(*wizard, 2);
        ClickWizardButton(*wizard->GetFormatButton(cdfTime));
        TypeTimeFormat(*wizard->GetcboxTimeFormat(), QStringLiteral("Hours (decimal)"));
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        ClickPreviewColumn(*wizard, 3);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        wizard->UpdateActions();
        driven = true;
        ClickWizardButton(*wizard->GetbtnFinish());
    });
    Main->RunImportWizard(name, false);
    ASSERT_TRUE(driven);

    ASSERT_EQ(Main->Frame().MDIArea()->subWindowList().size(), 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().MDIArea()->subWindowList().front());
    ASSERT_NE(child, nullptr);
    const TQyvObjectPlot &plot = *child->Plot;
    ASSERT_EQ(plot.GetSeries().SerieCount(), 2);
    EXPECT_EQ(plot.GetSeries().Get(0)->GetCaption(), QStringLiteral("Glucose"));
    EXPECT_EQ(plot.GetXAxis().Get(0)->GetAxisFormat(), sacElapsedTime) << "hours, not clock times on 30 Dec 1899";
    EXPECT_EQ(plot.GetSeries().Get(0)->GetUsedPlotFormat(), sacElapsedTime);
}
