/*
 * Runs the series history window against a real main window and checks how it starts, lists,
 * renames, deletes, drops and stores series, and how it reports progress. The fixture owns the
 * canvas, which is built on the main window and so has to be destroyed before it. A test normally
 * creates the canvas first and then adds a series to both a plot and the canvas's data motor; the
 * list, the undo list and the plot windows are then compared with that series. The care events
 * switch, the dialog services and the clock are shared by the whole program, so tests that change
 * them put them back.
 */
#include "care/browse/care_events_switch.h"
#include "care/engine/care_input_engine.h"
#include "care/pool/category_pool.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/history_list_view.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/care/care_template_xml.h"
#include "support/core/fake_monotonic_clock.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

namespace {

// A failed ASSERT in this helper returns from the helper alone, not from the calling test. The
// file is closed when it leaves scope, so its bytes are complete before a canvas reads them.
void WriteFile(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// The flag picks the root name and is also passed on to the template, while the option and its
// event are the same in both kinds. That way a case differs just in which engine should take the
// template.
QByteArray GoodTemplate(bool OnceOnly)
{
    return TemplateXml(OnceOnly ? QStringLiteral("Demographics") : QStringLiteral("Care"),
                       OptionXml(QStringLiteral("Weight"), {QStringLiteral("Body")},
                                 SetXml(ValueEvent(QStringLiteral("Kg"), QStringLiteral("70")))),
                       OnceOnly);
}

class SerieCanvasTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The switch can be left off by a canvas that finds no definitions, so it is turned on
        // before and after a test.
        MainWindowTest::SetUp();
        SetCareEventsOn(true);
    }
    void TearDown() override
    {
        // The canvas was built on *Main, so it has to go before the base class takes the main
        // window down.
        History.reset();
        SetDialogServices(nullptr);
        SetCareEventsOn(true);
        MainWindowTest::TearDown();
    }
    // The new canvas is built before the assignment destroys an old one. Tests that need the old
    // one gone first, because it writes settings or uses folders, reset History themselves.
    void CreateHistory() { History = std::make_unique<TfrmSerieCanvas>(*Main); }
    // The folder is joined without a separator, so UserDataFolder has to end in a slash. An empty
    // Sub gives the Care folder itself.
    QString Care(const char *Sub) const { return UserDataFolder + QStringLiteral("Care/") + QLatin1String(Sub); }
    // A series of the motor, shown in a new plot window.
    TSerieObject *ShowSeries(const QString &Caption)
    {
        std::unique_ptr<TSerieObject> shown = DaySerie(Caption, 0, 10);
        // The clone is made on the data set of the original, and before the original is moved into
        // the plot.
        std::unique_ptr<TSerieObject> copy = shown->Clone(shown->GetDataSet(), true);
        // The motor takes ownership below, so this plain pointer is good only as long as the motor
        // keeps the series.
        TSerieObject *loaded = copy.get();
        TPlotMDIChild *child = Main->CreateMDIChild();
        child->Plot->AttachNewSerieToNewYAxis(std::move(shown));
        History->VeltrascanDataMotor1->AddSerie(std::move(copy), 0, false);
        return loaded;
    }

    std::unique_ptr<TfrmSerieCanvas> History;
};

} // namespace

TEST_F(SerieCanvasTest, CareEventsStartFromTheDefinitionFolders)
{
    // An empty byte array means that the file is not written. MessageNames holds what the one
    // message must mention, and an empty list means that no message may appear.
    struct Case
    {
        const char *Name;
        QByteArray Episodic;
        QByteArray OnceOnly;
        QByteArray Pool;
        bool CareEventsOn;
        QStringList MessageNames;
        QStringList MessageLeavesOut;
        bool OnceOnlyTemplate;
        bool EpisodicTemplate;
    };
    const Case cases[] = {
        {"no definitions", {}, {}, {}, false, {}, {}, false, false},
        {"a broken episodic file",
         "<CareInputEngine><Broken",
         GoodTemplate(true),
         {},
         true,
         {Care("Episodic/")},
         {Care("OnceOnly/")},
         true,
         false},
        {"a pool that fails",
         GoodTemplate(false),
         {},
         "<CategoryPool><Unclosed",
         true,
         {Care("Pool/CategoryPool.xml")},
         {},
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without the files of the one before, with the switch on again, since
        // the first case leaves it off, and with no old messages in the count.
        QDir(UserDataFolder + QStringLiteral("Care")).removeRecursively();
        SetCareEventsOn(true);
        UI->Entries.clear();
        // With no definitions even the Care folder is missing here, so the check after creation
        // proves that the canvas makes the folders itself.
        if (!c.Episodic.isEmpty() || !c.OnceOnly.isEmpty() || !c.Pool.isEmpty()) {
            for (const char *folder : {"Episodic", "OnceOnly", "Pool"})
                ASSERT_TRUE(QDir().mkpath(Care(folder)));
        }
        // The upper-case extension is deliberate in effect: the last case expects this file to
        // load, so the search must not depend on the case of the extension.
        if (!c.Episodic.isEmpty())
            WriteFile(Care("Episodic/care.XML"), c.Episodic);
        if (!c.OnceOnly.isEmpty())
            WriteFile(Care("OnceOnly/demographics.xml"), c.OnceOnly);
        if (!c.Pool.isEmpty())
            WriteFile(Care("Pool/CategoryPool.xml"), c.Pool);

        CreateHistory();
        for (const char *folder : {"", "OnceOnly", "Episodic", "Pool"})
            EXPECT_TRUE(QDir(Care(folder)).exists()) << folder;
        // The switch goes off when there is nothing to load, but stays on when a definition fails.
        EXPECT_EQ(GetCareEventsOn(), c.CareEventsOn);
        EXPECT_EQ(History->CategoryPool->GetFileName(), Care("Pool/CategoryPool.xml"));
        const QStringList messages = UI->Texts();
        if (c.MessageNames.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            // ASSERT, because the lines below index the first message.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Care Events failed to initialize.  \"")));
            for (const QString &name : c.MessageNames)
                EXPECT_TRUE(messages[0].contains(name)) << messages[0].toStdString();
            for (const QString &name : c.MessageLeavesOut)
                EXPECT_FALSE(messages[0].contains(name)) << messages[0].toStdString();
        }
        // The engines load apart from each other: a broken episodic file leaves the once-only
        // templates in place, and a broken pool leaves the episodic ones.
        EXPECT_EQ(History->CareInputEngineOnceOnly->TopRootCount() > 0, c.OnceOnlyTemplate);
        EXPECT_EQ(History->CareInputEngine->TopRootCount() > 0, c.EpisodicTemplate);
        History.reset();
    }
}

TEST_F(SerieCanvasTest, RenamingSetsItemAndSeriesAndRedrawsThePlots)
{
    CreateHistory();
    TSerieObject *series = ShowSeries(QStringLiteral("Heart rate"));
    ASSERT_EQ(History->ListView1->count(), 1);
    QListWidgetItem *item = History->ListView1->item(0);
    History->ListView1->setCurrentItem(item);
    EXPECT_TRUE(History->actionChangeName->isEnabled());
    auto dialogs = std::make_unique<TRecordingDialogServices>();
    dialogs->InputAnswer = QStringLiteral("X");
    // The services are moved away on the next line, so this reference is how the test reads the
    // recorded questions afterwards.
    TRecordingDialogServices &asked = *dialogs;
    SetDialogServices(std::move(dialogs));
    // A fixed time lets the redraw be recognised: the data road must carry exactly 45000.5 as its
    // last graph update.
    SetClock(std::make_unique<TFixedClock>(45000.5));
    History->actionChangeName->trigger();
    SetClock(nullptr);
    EXPECT_EQ(asked.InputBoxes, QStringList{QStringLiteral("Change Name|Enter New Name")});
    EXPECT_EQ(item->text(), QStringLiteral("X"));
    EXPECT_EQ(series->GetCaption(), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(Main->DataRoad().LastGraphUpdate(), 45000.5);

    // An empty name is accepted too. The data set then counts as having a custom caption just when
    // its own caption is not empty, that is, when the two differ.
    History->ListView1Edited(item, QString());
    EXPECT_EQ(series->GetCaption(), QString());
    EXPECT_EQ(series->GetDataSet()->GetCustomCaption(), !series->GetDataSet()->GetCaption().isEmpty());
}

TEST_F(SerieCanvasTest, AnAddedSeriesIsListedWithItsOwnUndoGroupAndDeleteClearsThePlots)
{
    CreateHistory();
    // A group left open before.
    auto open = std::make_unique<TUndoObject>();
    open->Caption = QStringLiteral("Open group");
    Main->DataRoad().UndoList().Add(std::move(open), false);
    // Both values are taken before the series is added, so the new record can be told from the
    // group left open.
    const int32_t before = Main->DataRoad().UndoList().Count();
    const int32_t lastGroup = Main->DataRoad().UndoList().GetLastGroupIndex();
    TSerieObject *series = ShowSeries(QStringLiteral("Lactate"));
    ASSERT_EQ(History->ListView1->count(), 1);
    EXPECT_EQ(THistoryListWidget::SeriesOf(History->ListView1->item(0)), series);
    ASSERT_EQ(Main->DataRoad().UndoList().Count(), before + 1);
    const TUndoObject &record = *Main->DataRoad().UndoList().Last();
    EXPECT_NE(dynamic_cast<const TUndoCreateSeries *>(&record), nullptr);
    EXPECT_EQ(record.Caption, QStringLiteral("Display Series"));
    // The record must join neither the open group nor the current group number, or undoing one
    // step would take unrelated changes with it.
    EXPECT_NE(record.GroupIndex, lastGroup);
    EXPECT_NE(record.GroupIndex, Main->DataRoad().UndoList().GetCurrentGroupNumber());
    EXPECT_NE(record.GroupIndex, Main->DataRoad().UndoList().GetCurrentGroupNumber());

    History->ListView1->setCurrentItem(History->ListView1->item(0));
    History->actionDelete->trigger();
    // Objects released with deleteLater stay until their posted events are delivered, and no event
    // loop runs here, so the deletion is forced before windows are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(History->ListView1->count(), 0);
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    EXPECT_FALSE(History->actionDelete->isEnabled());
}

TEST_F(SerieCanvasTest, RemoveUnusedSeriesIsStoredAtTheEndAndReadAtTheStart)
{
    CreateHistory();
    EXPECT_TRUE(History->VeltrascanDataMotor1->GetRemoveUnusedSeries());
    History->VeltrascanDataMotor1->SetRemoveUnusedSeries(false);
    // The setting is written when the canvas is destroyed, so the registry can be read only after
    // this.
    History.reset();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathGeneral));
    EXPECT_FALSE(registry.ReadBool(QStringLiteral("Remove Unused Series")));
    registry.CloseKey();
    CreateHistory();
    EXPECT_FALSE(History->VeltrascanDataMotor1->GetRemoveUnusedSeries());

    // A value of another type keeps the design value.
    History.reset();
    // The canvas is already gone at this point; destroyed later, it would write its own value over
    // the string.
    ASSERT_TRUE(registry.OpenKey(RegPathGeneral, true));
    registry.WriteString(QStringLiteral("Remove Unused Series"), QStringLiteral("no"));
    registry.CloseKey();
    CreateHistory();
    // The last stored Boolean was false, so true can come only from the design value.
    EXPECT_TRUE(History->VeltrascanDataMotor1->GetRemoveUnusedSeries());
}

TEST_F(SerieCanvasTest, AnItemDroppedOnTheWorkAreaBecomesAPlotWindowOfItsOwn)
{
    CreateHistory();
    TSerieObject *series = ShowSeries(QStringLiteral("Glucose"));
    const qsizetype windows = Main->Frame().Children().size();
    History->ListView1->setCurrentItem(History->ListView1->item(0));
    // The drop target is the viewport of the work area, the widget on which a QMdiArea places its
    // windows.
    History->ListView1EndDrag(Main->Frame().MDIArea().viewport());
    ASSERT_EQ(Main->Frame().Children().size(), windows + 1);
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().last());
    ASSERT_NE(child, nullptr);
    // Captioned "Series" before the series came; the window's own caption then follows it.
    EXPECT_EQ(child->windowTitle(), series->GetCaption());
    ASSERT_EQ(child->Plot->GetSeries().SerieCount(), 1);
    // The new plot has the same data set object as the listed series, so the drop does not copy
    // the data.
    EXPECT_EQ(child->Plot->GetSeries().Get(0)->GetDataSet(), series->GetDataSet());
    // Onto the tree nothing is added.
    History->ListView1EndDrag(&Main->DataBrowser().TreeView1());
    EXPECT_EQ(Main->Frame().Children().size(), windows + 1);
}

TEST_F(SerieCanvasTest, TheListTakesDragsOfItemsThatCarryDataAndOfPlots)
{
    CreateHistory();
    ShowSeries(QStringLiteral("Urea"));
    auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().last());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(History->ListView1DragOver(child->Plot));
    EXPECT_FALSE(History->ListView1DragOver(&Main->Frame().MDIArea()));
    Main->DataBrowser().TreeView1().setCurrentItem(nullptr);
    EXPECT_FALSE(History->ListView1DragOver(&Main->DataBrowser().TreeView1()));
    // Clearing the selection is enough to refuse the list's own drag; the item is still in the
    // list.
    History->ListView1->clearSelection();
    EXPECT_FALSE(History->ListView1DragOver(History->ListView1));
    History->ListView1->setCurrentItem(History->ListView1->item(0));
    EXPECT_TRUE(History->ListView1DragOver(History->ListView1));
}

TEST_F(SerieCanvasTest, TheRevertWindowCountsDownAndServesAsAProgressWindow)
{
    {
        TfrmJuxIdleWarning warning;
        // The window accepts on tick 100: after 99 ticks the result is still 0.
        for (int tick = 0; tick < 99; ++tick)
            warning.Timer1Timer();
        EXPECT_EQ(warning.result(), 0);
        warning.Timer1Timer();
        EXPECT_EQ(warning.result(), QDialog::Accepted);
    }
    {
        TfrmJuxIdleWarning warning;
        warning.btnCancel->click();
        EXPECT_EQ(warning.result(), QDialog::Rejected);
        // Values past the end wrap round: 150 shows as 49, which is 150 - 101, while 10 further
        // down shows as 10.
        warning.SetProgress(150);
        EXPECT_EQ(warning.ProgressBar1->value(), 49);
    }
    CreateHistory();
    FakeMonotonicClock clock;
    History->ProgressClock = &clock;
    History->VeltrascanDataMotor1Progress(nullptr, pUpdatingParameters, 10);
    EXPECT_EQ(History->ProgressForm, nullptr);
    // The report of 0 starts the timing. The next one comes 500 later on the fake clock and opens
    // the window, and 100 destroys it again.
    History->VeltrascanDataMotor1Progress(nullptr, pUpdatingAllParameters, 0);
    clock.Advance(500);
    History->VeltrascanDataMotor1Progress(nullptr, pUpdatingAllParameters, 10);
    ASSERT_NE(History->ProgressForm, nullptr);
    EXPECT_EQ(History->ProgressForm->windowTitle(), EditionName);
    EXPECT_EQ(History->ProgressForm->lblInfo->text(), QStringLiteral("Updating. Please wait..."));
    EXPECT_EQ(History->ProgressForm->ProgressBar1->value(), 10);
    History->VeltrascanDataMotor1Progress(nullptr, pUpdatingAllParameters, 100);
    EXPECT_EQ(History->ProgressForm, nullptr);
}
