/*
 * Runs the commands of the File menu in a real main window and checks the windows, dialogs,
 * messages and files that result. Dialogs never wait for a user: those that go through the modal
 * runner are recorded and rejected at once, file and printer dialogs are answered by a recorder,
 * and those with an event loop of their own are handled by a timer. A test opens the child window
 * it needs, triggers an action between two update passes and then reads the recorders or the plot.
 * A hook for a dialog has to be in place before the action that opens it is triggered.
 */
#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "core/browse/browse_virtual_data.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/options/options_dialog.h"
#include "shell/picture/make_pict.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/print/print_dialog.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/exchange/export_plugins/data_export_controller.h"
#include "sources/exchange/export_plugins/export_menu_item.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/plexa/generate_plexa_demo_data.h"
#include "support/file_bytes.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

namespace {

class FileMenuTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Built on the main window, so TearDown has to destroy it before the base fixture takes
        // that window away.
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Dialogs = &InstallRecordingDialogServices();
        // Takes the place of showing the dialog: it notes the kind, hands the dialog to the test's
        // hook if there is one and answers Rejected, so no command goes on as if the user had
        // confirmed.
        SetModalRunner([this](QDialog &Dialog) {
            ModalDialogs << (dynamic_cast<TfrmOptions *>(&Dialog) ? QStringLiteral("TfrmOptions")
                                                                  : QStringLiteral("other"));
            if (WhileRunModal)
                WhileRunModal(Dialog);
            return int(QDialog::Rejected);
        });
        // Noted as name and argument with a colon between them, for example "ShowOptionsDlg:3".
        Main->RequestRecorder = [this](const QString &Request, const QVariant &Argument) {
            Requests << Request + QLatin1Char(':') + Argument.toString();
        };
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The runner captures the fixture, so it must not outlive it. The child windows are then
        // cleared while the history still exists, and the main window goes last.
        SetModalRunner(nullptr);
        Main->ClearAll(true);
        History.reset();
        SetDialogServices(nullptr);
        MainWindowTest::TearDown();
    }
    QAction &FileAction(const char *Name) const { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    // The first pass brings the enabled state up to date, because a disabled action ignores its
    // trigger. The second lets a test read the state after the command.
    void RunFileAction(const char *Name)
    {
        Main->Frame().RunActionUpdates();
        FileAction(Name).trigger();
        Main->Frame().RunActionUpdates();
    }
    // Makes the series S0, S1 and so on, each on its own Y axis; for two series the last argument
    // of DaySerie is 10 and 11. The title is what the print test later expects as the page
    // caption.
    TPlotMDIChild *ActivePlotWindowWith(int Series)
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        for (int i = 0; i < Series; ++i)
            child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("S%1").arg(i), i, 10 + i));
        child->Plot->ArrangeAllAxis();
        child->setWindowTitle(QStringLiteral("Glucose"));
        Main->Frame().ActivateChild(child);
        QApplication::processEvents();
        return child;
    }
    // Runs Check on the modal dialog that the action opens, then closes it.
    void WhileModal(const std::function<void(QWidget &Dialog)> &Check)
    {
        // Call it before the action: the zero timer fires once the dialog runs its own event loop,
        // and rejecting the dialog ends that loop. Check is copied because the timer fires after
        // this method has returned. Without a modal dialog Check is never called, so a test must
        // see from its own variables whether it ran.
        QTimer::singleShot(0, [Check] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            Check(*dialog);
            if (auto *modal = dynamic_cast<QDialog *>(dialog))
                modal->reject();
        });
    }

    std::unique_ptr<TfrmSerieCanvas> History;
    TRecordingDialogServices *Dialogs = nullptr;
    QStringList ModalDialogs;
    // What a test does with a dialog shown through the modal runner.
    std::function<void(QDialog &Dialog)> WhileRunModal;
    QStringList Requests;
};

} // namespace

TEST_F(FileMenuTest, NewSeriesAndNewEventSeriesOpenOnePlotWindowWithACopyInTheHistory)
{
    struct Case
    {
        const char *Action;
        const char *Caption;
        bool Event;
    };
    for (const Case &c :
         {Case{"actionFileNewSeries", "New Series", false}, Case{"actionFileNewEventSeries", "New Event Series", true}})
    {
        SCOPED_TRACE(c.Action);
        // Serves as count and as index: with 3 series in the history before, there are 4
        // afterwards and the new one is at index 3.
        const int32_t historyBefore = History->VeltrascanDataMotor1->GetCount();
        const qsizetype windowsBefore = Main->Frame().Children().size();
        RunFileAction(c.Action);
        ASSERT_EQ(Main->Frame().Children().size(), windowsBefore + 1);
        auto *window = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Plot->GetSeries().SerieCount(), 1);
        TSerieObject *series = window->Plot->GetSeries().Get(0);
        EXPECT_EQ(dynamic_cast<TEventSerie *>(series) != nullptr, c.Event);
        EXPECT_EQ(series->ClassName(), c.Event ? QStringLiteral("TEventSerie") : QStringLiteral("TSerie"));
        EXPECT_EQ(series->GetCaption(), QLatin1String(c.Caption));
        TQyvDataSet &data = *series->GetDataSet();
        EXPECT_NE(dynamic_cast<const TCreatedData *>(data.GetVariable()), nullptr);
        EXPECT_EQ(data.GetSupportedAxisFormats_X(),
                  (TTheSerieAxisCapabilities{sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime}));
        EXPECT_EQ(data.Count(), 0);
        ASSERT_EQ(History->VeltrascanDataMotor1->GetCount(), historyBefore + 1);
        TSerieObject *copy = History->VeltrascanDataMotor1->GetOwnedSerieList()[historyBefore].get();
        EXPECT_NE(copy, series);
        // The copy is an object of its own but points to the same data set, so data added through
        // one series is seen through the other.
        EXPECT_EQ(copy->GetDataSet(), &data);
        EXPECT_EQ(copy->ClassName(), series->ClassName());
        EXPECT_EQ(copy->GetCaption(), QLatin1String(c.Caption));
    }
}

TEST_F(FileMenuTest, PropertiesFollowWhatThePlotHasSelected)
{
    TPlotMDIChild *child = ActivePlotWindowWith(2);
    TQyvObjectPlot &plot = *child->Plot;
    TSerieObject *first = plot.GetSeries().Get(0);
    TSerieObject *second = plot.GetSeries().Get(1);
    struct Case
    {
        const char *What;
        std::function<void()> Select;
        bool Visible;
        bool Enabled;
    };
    // Two axes leave the command visible but disabled, while a point together with a series
    // enables it, so the number of selected objects alone does not decide.
    const Case cases[] = {
        {"nothing", [] {}, false, false},
        {"two axes",
         [&] {
             plot.AddActivePlotObjects(plot.GetYAxis().Get(0), nullptr);
             plot.AddActivePlotObjects(plot.GetYAxis().Get(1), nullptr);
         },
         true, false},
        {"one axis", [&] { plot.AddActivePlotObjects(plot.GetYAxis().Get(0), nullptr); }, true, true},
        {"a point and a series",
         [&] {
             plot.AddActivePlotObjects(first->GetDataSet()->Get(3), first);
             plot.AddActivePlotObjects(second, second);
         },
         true, true},
    };
    QAction &properties = FileAction("actionFileProperties");
    QAction *separator = nullptr;
    const QList<QAction *> fileMenu = FileAction("actionFile").menu()->actions();
    // The separator is taken as the entry right behind Properties. If there is none, value() gives
    // null, which the assertion below catches before the pointer is used.
    separator = fileMenu.value(fileMenu.indexOf(&properties) + 1);
    ASSERT_NE(separator, nullptr);
    ASSERT_TRUE(separator->isSeparator());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The selecting calls add to what is active, so without clearing, one case would carry
        // over into the next.
        plot.ClearActivePlotObjects();
        c.Select();
        Main->Frame().RunActionUpdates();
        EXPECT_EQ(properties.isVisible(), c.Visible);
        EXPECT_EQ(properties.isEnabled(), c.Enabled);
        EXPECT_EQ(separator->isVisible(), c.Visible);
    }
}

TEST_F(FileMenuTest, PropertiesWithoutAPlotWindowOpenTheOptionsAtThePathsPage)
{
    // Hidden by a plot window without a selection, it comes back once no plot window is active.
    TPlotMDIChild *child = ActivePlotWindowWith(1);
    Main->Frame().RunActionUpdates();
    ASSERT_FALSE(FileAction("actionFileProperties").isVisible());
    // The new comment file then becomes the active child, which covers the case of a window that
    // is open but is not a plot window.
    delete child;
    RunFileAction("actionFileNewCommentFile");
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(FileAction("actionFileProperties").isVisible());
    EXPECT_TRUE(FileAction("actionFileProperties").isEnabled());
    RunFileAction("actionFileProperties");
    EXPECT_EQ(Requests, QStringList{QStringLiteral("ShowOptionsDlg:3")});
    EXPECT_EQ(ModalDialogs, QStringList{QStringLiteral("TfrmOptions")});
}

TEST_F(FileMenuTest, ExportingThePatientWithoutAFocusedOneOnlySaysSo)
{
    RunFileAction("actionFileExportGeneralXML");
    EXPECT_EQ(UI->Texts(),
              QStringList{QStringLiteral("Only active patients can be exported. Please activate a patient.")});
    // No file dialog may have come up: the missing patient is noticed before a target is asked
    // for.
    EXPECT_TRUE(Dialogs->FileDialogs.isEmpty());
}

TEST_F(FileMenuTest, PrintGoesByTheKindOfTheActiveChild)
{
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(FileAction("actionFilePrint").isEnabled());

    TPlotMDIChild *child = ActivePlotWindowWith(1);
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(FileAction("actionFilePrint").isEnabled());
    TQyvObjectPlot *printed = nullptr;
    QString caption;
    // Set up before the action, which does not return until the dialog closes. If another kind of
    // dialog appears, both variables keep their first values and the checks fail.
    WhileModal([&](QWidget &Dialog) {
        if (auto *print = dynamic_cast<TfrmPrintDialog *>(&Dialog)) {
            printed = print->PlotToPrint;
            caption = print->PageCaption;
        }
    });
    RunFileAction("actionFilePrint");
    EXPECT_EQ(printed, child->Plot);
    EXPECT_EQ(caption, QStringLiteral("Glucose"));
    EXPECT_EQ(Dialogs->PrinterDialogs, 0);

    // A rich-text window prints itself: its printer dialog comes up.
    RunFileAction("actionFileNewCommentFile");
    // Makes sure that the rich-text window is the active one, since the kind of the active child
    // decides how printing goes.
    ASSERT_NE(dynamic_cast<TRichEditMDIChild *>(Main->Frame().MDIArea().activeSubWindow()), nullptr);
    RunFileAction("actionFilePrint");
    EXPECT_EQ(Dialogs->PrinterDialogs, 1);
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(FileMenuTest, MakePictureShowsOneDialogForTheActivePlot)
{
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(FileAction("actionFileMakePicture").isEnabled());
    TPlotMDIChild *child = ActivePlotWindowWith(1);
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(FileAction("actionFileMakePicture").isEnabled());
    TQyvObjectPlot *pictured = nullptr;
    int requestsWhileOpen = 0;
    // Should a second dialog open, this hook would be entered again and count 2. The comparison
    // with 1 also keeps it from triggering the action again and again in that case.
    WhileRunModal = [&](QDialog &Dialog) {
        auto *picture = dynamic_cast<TfrmMakePicture *>(&Dialog);
        if (!picture)
            return;
        pictured = picture->GetThePlotToCopy();
        EXPECT_EQ(TfrmMakePicture::Current(), picture);
        // A second request while one is open shows no second dialog.
        if (++requestsWhileOpen == 1)
            FileAction("actionFileMakePicture").trigger();
    };
    RunFileAction("actionFileMakePicture");
    EXPECT_EQ(pictured, child->Plot);
    EXPECT_EQ(requestsWhileOpen, 1);
    EXPECT_EQ(ModalDialogs.size(), 1);
    EXPECT_EQ(TfrmMakePicture::Current(), nullptr);
}

TEST_F(FileMenuTest, TheFileActionsOfAPlotWindowAreEnabled)
{
    ActivePlotWindowWith(1);
    Main->Frame().RunActionUpdates();
    for (const char *name :
         {"actionFileNewSeries", "actionFileNewEventSeries", "actionFileNewCommentFile", "actionFileOpen",
          "actionFileImportMain", "actionFileImportQyv600Data", "actionFileImportFile", "actionFileExportMain",
          "actionFileExportData", "actionFileExportGeneralXML", "actionFileGeneratePLEXADemoData", "actionFileSave",
          "actionFileSaveAs", "actionFileClearAll", "actionFilePrint", "actionFileMakePicture", "actionFileExit"})
        EXPECT_TRUE(FileAction(name).isEnabled()) << name;
    // Each round clears the children, checks one action and opens a new plot window, so the next
    // round again goes from a state with a plot to one without.
    for (const char *name : {"actionFileExportData", "actionFileGeneratePLEXADemoData", "actionFileSave",
                             "actionFileSaveAs", "actionFileMakePicture"})
    {
        Main->ClearAll(false);
        Main->Frame().RunActionUpdates();
        EXPECT_FALSE(FileAction(name).isEnabled()) << name;
        ActivePlotWindowWith(1);
    }
}

TEST_F(FileMenuTest, ClearAllClosesEveryChildUnderTheHourglass)
{
    ActivePlotWindowWith(1);
    RunFileAction("actionFileNewCommentFile");
    // One plot window and one comment window are open here, so both kinds of child have to be
    // closed.
    RunFileAction("actionFileClearAll");
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    EXPECT_GE(UI->HourglassCount, 1);
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(FileMenuTest, OpenAndImportOfferTheProgramsFilesAndForgetACarriedPart)
{
    // An absolute name that names nothing is carried to the next one.
    Main->OpenFile(QStringLiteral("/tmp/My"), false);
    ASSERT_TRUE(Main->DataRoad().CarriesPartOfFileName());
    Dialogs->FileAnswer = Sandbox.Path() + QStringLiteral("/missing file.txt");
    RunFileAction("actionFileOpen");
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{QStringLiteral("Open")});
    EXPECT_FALSE(Main->DataRoad().CarriesPartOfFileName());
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Cannot open file \"%1\": no such file.")
                                           .arg(Sandbox.Path() + QStringLiteral("/missing file.txt"))});
    // With no answer the import dialog counts as cancelled: its title is recorded, but no wizard
    // may be left behind.
    Dialogs->FileAnswer.reset();
    RunFileAction("actionFileImportFile");
    EXPECT_EQ(Dialogs->FileDialogs.last(), QStringLiteral("Import file..."));
    EXPECT_EQ(Main->DataRoad().ImportWizard(), nullptr);
}

TEST_F(FileMenuTest, TheExportMenuListsTheExportPluginsAfreshEachTimeItOpens)
{
    ASSERT_TRUE(QDir().mkpath(TDataExportController::PluginFolder()));
    // The plug-in is in the folder before the menu is told that it opens, as the entries are made
    // at that moment.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOREL_SAMPLE_EXPORT_PLUGIN_DIR "/sample_export.e1"),
                            TDataExportController::PluginFolder() + QStringLiteral("sample.e1")));
    QMenu &menu = *FileAction("actionFileExportMain").menu();
    // Picks the entries by their type, so the fixed actions of the menu are not counted.
    const auto pluginEntries = [&menu] {
        QStringList texts;
        for (QAction *entry : menu.actions())
            if (dynamic_cast<TExportMenuItem *>(entry))
                texts << entry->text();
        return texts;
    };
    emit menu.aboutToShow();
    EXPECT_EQ(pluginEntries(), QStringList{QStringLiteral("Sample export")});
    // Opening again has to replace the entries; adding to them would list the sample twice.
    emit menu.aboutToShow();
    ASSERT_EQ(pluginEntries(), QStringList{QStringLiteral("Sample export")});
    // The three actions of the menu stay ahead of the entries.
    EXPECT_EQ(menu.actions().first(), &FileAction("actionFileExportData"));

    // An entry runs its plug-in's export on the analyzer's database folder.
    const QString exported = Sandbox.Path() + QStringLiteral("/exported");
    QDir().mkpath(exported);
    Sandbox.Set("VOREL_SAMPLE_EXPORT_DIR", exported);
    Main->DataRoad().DataExportController1().SetDatabasePath(QStringLiteral("/data/"));
    // The plug-in's entry is the last one, because the entries follow the fixed actions and there
    // is one plug-in.
    menu.actions().last()->trigger();
    EXPECT_EQ(ReadFileBytes(exported + QStringLiteral("/export.txt")), QByteArray("6\n/data/"));
}

TEST_F(FileMenuTest, DemoDataStartFromEverySeriesOfTheActivePlot)
{
    ActivePlotWindowWith(2);
    // Starts at -1 so that a dialog that never came up differs from one that previews 0 series.
    int previewed = -1;
    WhileRunModal = [&previewed](QDialog &Dialog) {
        if (auto *demo = dynamic_cast<TfrmGeneratePlexaDemoData *>(&Dialog))
            previewed = demo->GetQyvObjectPlot1()->GetSeries().SerieCount();
    };
    RunFileAction("actionFileGeneratePLEXADemoData");
    EXPECT_EQ(previewed, 2);
    EXPECT_TRUE(UI->Texts().isEmpty());
}
