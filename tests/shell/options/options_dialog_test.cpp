/*
 * Tests the options dialog with a main window, a history window and plot windows behind it. The
 * dialog reads the components when it is made; OK and Apply put the pages' values into those
 * components and into the settings file, and Cancel adds nothing further. What was saved is
 * checked by reading the registry or by making the main window again. Much of what is changed is
 * global, so the fixtures put it back after each test.
 */
#include "shell/options/options_dialog.h"

#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_item.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/compatibility.h"
#include "core/environment/language_manager.h"
#include "core/environment/settings_paths.h"
#include "core/model/connection.h"
#include "core/series/series_line_width.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "platform/shell/autostart.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "plot/math/serie_math.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/options/appearance_page.h"
#include "shell/options/edition_page.h"
#include "shell/options/external_devices_page.h"
#include "shell/options/network_page.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/options/parameters_page.h"
#include "shell/options/paths_page.h"
#include "shell/options/zivazazaravaz_page.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/dialogs/edit_connection_dialog.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

namespace {

// Counts one private message where it arrives; with Swallow it goes no further.
class OptionsMessageCounter : public QObject
{
public:
    OptionsMessageCounter(uint32_t Msg, bool Swallow) : FMsg(Msg), FSwallow(Swallow) {}
    int Count = 0;

protected:
    // The event type is checked before the cast, as only a TMessageEvent has a Msg. An event
    // filter that returns true keeps the event from its receiver, so a swallowed message is
    // counted but has no effect.
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() != TMessageEvent::EventType() || static_cast<TMessageEvent *>(Event)->Msg != FMsg)
            return false;
        ++Count;
        return FSwallow;
    }

private:
    uint32_t FMsg;
    bool FSwallow;
};

std::unique_ptr<TConnection> OptionsTestConnection(int32_t Port, const QString &Location, const QString &Monitor)
{
    auto connection = std::make_unique<TConnection>();
    connection->SetCOMport(Port);
    connection->SetMonitorLocation(Location);
    connection->SetMonitorID(Monitor);
    return connection;
}

// Adds recorded dialogs and a history window to the main window fixture. The history window is
// built on *Main, so it must be made after the main window and destroyed before it.
class OptionsDialogTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The base creates Main, which the history window needs two lines further down.
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        SetDialogServices(nullptr);
        // The history window goes before the base tears down the main window it was built on.
        History.reset();
        MainWindowTest::TearDown();
        // Compatibility and deidentification are global and are changed by some tests, so both are
        // set again here.
        SetCompatibility(compPLEXA);
        SetDeidentify(false);
    }

    // A series of the history window's motor; an analyte's when Analyte.
    TSerieObject *AddToHistory(const QString &Caption, bool Analyte)
    {
        std::unique_ptr<TSerie> serie = DaySerie(Caption, 0, 10);
        // The dataset's variable is what makes the series an analyte. Without it the analysis
        // delay is not applied to the series.
        if (Analyte)
            serie->GetDataSet()->SetVariable(std::make_unique<TZivazazaravazData>());
        // The pointer is taken before the move; afterwards the motor owns the series and the test
        // only looks at it.
        TSerieObject *kept = serie.get();
        History->VeltrascanDataMotor1->AddSerie(std::move(serie), 0, false);
        return kept;
    }
    bool OnHistoryWorkList(const TSerieObject *Serie) const
    {
        const std::vector<TSerieObject *> &work = History->VeltrascanDataMotor1->GetWorkList();
        return std::find(work.begin(), work.end(), Serie) != work.end();
    }
    void AddPreset(const QString &Name, double Max)
    {
        auto preset = std::make_unique<TParameterAxisScale>();
        preset->ParameterName = Name;
        preset->ParameterID = Name;
        preset->UsedParameterUnit = QStringLiteral("mmol/l");
        preset->AutomaticMaxScale = false;
        preset->PresetAxisMax = Max;
        Main->GetVorelStateControl()->GetListOfParameterAxisScale().push_back(std::move(preset));
    }
    // The main window made again from what the settings file holds.
    void ReloadMain()
    {
        // The order matters: first the history window, then the main window it was built on.
        // Deferred deletions are delivered next, so that nothing of the old window is left when
        // the new one reads the settings.
        History.reset();
        Main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Main = std::make_unique<TfrmMain>();
    }

    std::unique_ptr<TfrmSerieCanvas> History;
    TRecordingDialogServices *Dialogs = nullptr;
};

TEST_F(OptionsDialogTest, ThePagesTheirCaptionsAndHelpContexts)
{
    TfrmOptions dialog(*Main);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    // The rows are in tab order. SetActivePage has to bring the caption and the help context along
    // with the page.
    const struct
    {
        const char *Caption;
        int32_t HelpContext;
    } pages[] = {{"Parameters", 1055}, {"Zivazazaravaz", 1056}, {"External Devices", 1057}, {"Paths", 1020},
                 {"JUXvorel", 1059},   {"Appearance", 1060},    {"Network", 1054}};
    ASSERT_EQ(dialog.pgctrlOptions->count(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialog.pgctrlOptions->tabText(i), pages[i].Caption);
        EXPECT_TRUE(dialog.pgctrlOptions->isTabVisible(i));
        dialog.SetActivePage(i);
        EXPECT_EQ(dialog.lblCaption->text(), pages[i].Caption);
        EXPECT_EQ(dialog.GetHelpContext(), pages[i].HelpContext);
    }
    // The seven pages are 0 to 6, so 7 is the first index that is not a page. The last page of the
    // loop stays current.
    dialog.SetActivePage(7);
    EXPECT_EQ(dialog.pgctrlOptions->currentIndex(), 6) << "a page that does not exist changes nothing";
    EXPECT_TRUE(dialog.btnOK->isDefault());
    EXPECT_EQ(dialog.actionApply->text(), "Apply");
    EXPECT_EQ(dialog.actionCancel->text(), "Cancel");
    // isVisibleTo tells whether the box would show if the dialog did, so the dialog need not be on
    // screen.
    EXPECT_FALSE(dialog.ZivazazaravazPage->cboxDeidentify->isVisibleTo(&dialog));
}

TEST_F(OptionsDialogTest, ShowOptionsDlgOpensModallyAtThePageAndFreesTheDialog)
{
    QString seen;
    // A QPointer turns null when its object is destroyed, which is how the test sees afterwards
    // that the dialog was freed.
    QPointer<QDialog> shown;
    // Runs in place of the modal loop while the dialog still exists, so the page and the caption
    // have to be read here.
    SetModalRunner([&](QDialog &Dialog) {
        auto &options = dynamic_cast<TfrmOptions &>(Dialog);
        seen = options.pgctrlOptions->tabText(options.pgctrlOptions->currentIndex()) + "|" + options.lblCaption->text();
        shown = &Dialog;
        return int(QDialog::Rejected);
    });
    Main->ShowOptionsDlg(2);
    EXPECT_EQ(seen, "External Devices|External Devices");
    EXPECT_TRUE(shown.isNull());
}

// Covers the three effects of Apply: the delay goes to analytes only, the main window gets one
// update message, and each plot window is told 1125. A second Apply shows which of them depend on
// a change.
TEST_F(OptionsDialogTest, ApplyGivesTheAnalytesTheNewDelayQueuedWithOneUpdateAndTellsEveryPlotWindow)
{
    TSerieObject *glucose = AddToHistory("Glucose", true);
    TSerieObject *heartRate = AddToHistory("Heart rate", false);
    std::vector<std::unique_ptr<OptionsMessageCounter>> optionsChanged;
    for (int i = 0; i < 2; ++i) {
        TPlotMDIChild *child = Main->CreateMDIChild();
        optionsChanged.push_back(std::make_unique<OptionsMessageCounter>(WM_AXIS_OPTIONS_CHANGED, false));
        // The counters live on the heap, so the address given to Qt stays valid when the vector
        // grows.
        child->Plot->installEventFilter(optionsChanged.back().get());
    }
    // The update is swallowed, so it is counted but the main window does not act on it.
    OptionsMessageCounter updates(TfrmMain::WMUpdateSeriesMessage, true);
    Main->installEventFilter(&updates);
    // Messages still queued from the preparation are delivered first and the count is reset, so
    // that only those from Apply are counted.
    QApplication::sendPostedEvents();
    updates.Count = 0;

    TfrmOptions dialog(*Main);
    dialog.ZivazazaravazPage->seHours->SetValue(1);
    dialog.ZivazazaravazPage->seMinutes->SetValue(30);
    dialog.actionApply->trigger();
    // One hour and thirty minutes are 1.5 / 24, or 0.0625 of a day.
    const double delay = 1.5 / 24;
    EXPECT_DOUBLE_EQ(Main->DataBrowser().AnalysisDelay(), delay);
    EXPECT_DOUBLE_EQ(glucose->GetDataSet()->GetAnalysisDelay(), delay);
    EXPECT_TRUE(OnHistoryWorkList(glucose));
    EXPECT_DOUBLE_EQ(heartRate->GetDataSet()->GetAnalysisDelay(), 0);
    EXPECT_FALSE(OnHistoryWorkList(heartRate));
    // No events have been processed since Apply, so 1125 must have been sent directly. The update,
    // in contrast, is counted only after the queue has been delivered.
    for (const auto &counter : optionsChanged)
        EXPECT_EQ(counter->Count, 1);
    QApplication::sendPostedEvents();
    EXPECT_EQ(updates.Count, 1);
    EXPECT_TRUE(dialog.isVisible() || dialog.result() != QDialog::Accepted) << "Apply keeps the dialog open";

    // Applied again without a change of the lag: no analyte is touched, 1125 goes out again.
    glucose->GetDataSet()->SetAnalysisDelay(0);
    // The zero set by hand is a marker. Had Apply handed out the unchanged delay again, glucose
    // would read 0.0625.
    dialog.actionApply->trigger();
    EXPECT_DOUBLE_EQ(glucose->GetDataSet()->GetAnalysisDelay(), 0);
    for (const auto &counter : optionsChanged)
        EXPECT_EQ(counter->Count, 2);

    dialog.actionCancel->trigger();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(Main->DataBrowser().AnalysisDelay(), delay) << "Cancel keeps what Apply did";
    Main->removeEventFilter(&updates);
}

// With OK the plots are told only when the dialog is destroyed, so each dialog has a scope of its
// own and the count is read before and after its end.
TEST_F(OptionsDialogTest, OkRefreshesOnlyWhenTheDialogGoes)
{
    TPlotMDIChild *child = Main->CreateMDIChild();
    OptionsMessageCounter optionsChanged(WM_AXIS_OPTIONS_CHANGED, false);
    child->Plot->installEventFilter(&optionsChanged);
    {
        TfrmOptions dialog(*Main);
        dialog.actionOK->trigger();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // OK has been accepted, but the dialog still exists, so no message has arrived yet.
        EXPECT_EQ(optionsChanged.Count, 0);
    }
    EXPECT_EQ(optionsChanged.Count, 1);
    {
        TfrmOptions dialog(*Main);
        dialog.actionCancel->trigger();
    }
    EXPECT_EQ(optionsChanged.Count, 1) << "Cancel refreshes nothing";
}

// Sets values on three pages, presses OK and checks twice: first in the components, then in a main
// window made again, which can know them only from the settings file.
TEST_F(OptionsDialogTest, OkStoresThePresetsTheUndetectableValuesAndTheConnections)
{
    AddPreset("Glucose", 20);
    AddPreset("Lactate", 8);
    // The index -1 appends a location. Bed 1 becomes number 0, so the Bed 2 added in the dialog is
    // expected at 1.
    Main->Bedside().PatientManager1().SetPatientLocations(-1, "Bed 1");
    {
        TfrmOptions dialog(*Main);
        ASSERT_EQ(dialog.ParametersPage->lviewParameters->topLevelItemCount(), 2);
        // Row 1 is Lactate, so Glucose is the preset that must remain.
        dialog.ParametersPage->lviewParameters->topLevelItem(1)->setSelected(true);
        dialog.ParametersPage->actionDelete->trigger();
        dialog.ZivazazaravazPage->rbtnSetToZero->setChecked(true);
        dialog.ZivazazaravazPage->rbtnQYV600->setChecked(true);
        Dialogs->InputAnswer = QStringLiteral("Bed 2");
        dialog.ExternalDevicesPage->btnAddLocation->click();
        // Fills in the connection dialog in place of a user. It is set before the button handler
        // below, which opens that dialog.
        SetModalRunner([](QDialog &Connection) {
            auto &d = dynamic_cast<TfrmEditConnection &>(Connection);
            d.GetcboxCOMport()->setEditText("COM 4");
            d.GetcboxLocationNames()->setCurrentText("Bed 2");
            // The registered monitors are listed; the test adds its own.
            d.GetcboxMonitorNames()->addItem("M1");
            d.GetcboxMonitorNames()->setCurrentText("M1");
            return int(QDialog::Accepted);
        });
        dialog.ExternalDevicesPage->btnAddConnectionClick();
        dialog.actionOK->trigger();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Applied to the components, as copies.
    const auto &presets = Main->GetVorelStateControl()->GetListOfParameterAxisScale();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0]->ParameterName, "Glucose");
    // One choice on the page has to reach the browser, three readers and the saved-file reader
    // alike.
    for (TUndetectableValues value : {Main->DataBrowser().UndetectableValues(),
                                      Main->DataBrowser().Readers().Qyv600Reader1()->GetUndetectableValues(),
                                      Main->DataBrowser().Readers().PlexaReader1()->GetUndetectableValues(),
                                      Main->DataBrowser().Readers().VeltrascanReader1()->GetUndetectableValues(),
                                      Main->DataBrowser().Readers().SaveIt1()->UndetectableValues})
        EXPECT_EQ(value, uvSetToZero);
    // The compatibility is held in three places, the main window, the disc browser and the global
    // setting, and they must agree.
    EXPECT_EQ(Main->GetCompatibility(), compQYV600);
    EXPECT_EQ(Main->DataBrowser().DiscBrowserGeneralPurpose().GetCompatibility(), compQYV600);
    EXPECT_EQ(Compatibility(), compQYV600);

    // From here on the values come from the file, so a setting that was applied but not saved
    // would fail the checks below.
    ReloadMain();
    const auto &reloaded = Main->GetVorelStateControl()->GetListOfParameterAxisScale();
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(reloaded[0]->ParameterName, "Glucose");
    EXPECT_DOUBLE_EQ(reloaded[0]->PresetAxisMax, 20);
    EXPECT_EQ(Main->DataBrowser().UndetectableValues(), uvSetToZero);
    TPatientManager &patients = Main->Bedside().PatientManager1();
    ASSERT_EQ(patients.GetPatientLocationsCount(), 2);
    EXPECT_EQ(patients.GetPatientLocations(1), "Bed 2");
    ASSERT_EQ(patients.GetMonitorConnections().size(), 1u);
    const TConnection &connection = *patients.GetMonitorConnections()[0];
    EXPECT_EQ(connection.GetCOMport(), 4);
    EXPECT_EQ(connection.GetMonitorLocation(), "Bed 2");
    EXPECT_EQ(connection.GetMonitorID(), "M1");
}

TEST_F(OptionsDialogTest, ASettingsFileThatCannotBeWrittenSaysSoKeepsTheDialogOpenAndWhatWasApplied)
{
    // The settings folder becomes a file: the store cannot be saved.
    const QString folder = QFileInfo(Sandbox.UserRegistryFile()).path();
    // The folder is removed and an empty file of the same name takes its place, so no settings
    // file can be created below it. The parent folder is made sure of first, as the file could not
    // be created without it.
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TfrmOptions dialog(*Main);
    dialog.ZivazazaravazPage->seSeconds->SetValue(30);
    dialog.ZivazazaravazPage->rbtnIgnore->setChecked(true);
    // Messages from before are dropped, so those found below belong to OK.
    UI->Entries.clear();
    dialog.actionOK->trigger();
    // The settings layer says first what went wrong with the file.
    ASSERT_FALSE(UI->Texts().isEmpty());
    // The last message is checked and not the number of them, since the settings layer has its own
    // to say first.
    EXPECT_EQ(UI->Texts().back(), "Please check that all fields are valid.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The components already hold the new values, 30 of a day's 86400 seconds and uvSkip, although
    // saving failed.
    EXPECT_DOUBLE_EQ(Main->DataBrowser().AnalysisDelay(), 30.0 / 86400);
    EXPECT_EQ(Main->DataBrowser().UndetectableValues(), uvSkip);

    UI->Entries.clear();
    dialog.actionApply->trigger();
    // The settings layer says first what went wrong with the file.
    ASSERT_FALSE(UI->Texts().isEmpty());
    EXPECT_EQ(UI->Texts().back(), "Please check that all fields are valid.");
    // The blocking file goes before the fixture is torn down.
    QFile::remove(folder);
}

// The page edits lists of the dialog's own, so a removed connection and an added location come to
// nothing when Cancel is pressed.
TEST_F(OptionsDialogTest, CancelLeavesTheLocationsAndConnectionsAsTheyWere)
{
    TPatientManager &patients = Main->Bedside().PatientManager1();
    patients.SetPatientLocations(-1, "Bed 1");
    patients.GetMonitorConnections().push_back(OptionsTestConnection(3, "Bed 1", "M1"));
    {
        TfrmOptions dialog(*Main);
        dialog.ExternalDevicesPage->lviewConnections->topLevelItem(0)->setSelected(true);
        dialog.ExternalDevicesPage->btnRemoveConnection->click();
        Dialogs->InputAnswer = QStringLiteral("Bed 9");
        dialog.ExternalDevicesPage->btnAddLocation->click();
        dialog.actionCancel->trigger();
    }
    EXPECT_EQ(patients.GetPatientLocationsCount(), 1);
    ASSERT_EQ(patients.GetMonitorConnections().size(), 1u);
    EXPECT_EQ(patients.GetMonitorConnections()[0]->GetCOMport(), 3);
}

TEST_F(OptionsDialogTest, WithACollectionChannelTheLocationsAndConnectionsCannotBeChanged)
{
    TStaticPatient patient;
    TConnection connection;
    connection.SetCOMport(2);
    // The channel has to exist before the dialog is made, as its presence is what disables the two
    // groups.
    const TDataCollectChannel *channel =
        Main->Bedside().PatientManager1().GetNewDataCollectChannel(&patient, connection);
    ASSERT_NE(channel, nullptr);
    TfrmOptions dialog(*Main);
    EXPECT_FALSE(dialog.ExternalDevicesPage->gboxPatientLocation->isEnabled());
    EXPECT_FALSE(dialog.ExternalDevicesPage->gboxConnections->isEnabled());
    // Freed while the patient and the connection it was requested with still exist; both are local
    // to this test.
    Main->Bedside().PatientManager1().FreeChannel(channel->GetChannelIndex());
}

TEST_F(OptionsDialogTest, TheAnalyzerPageShowsTheComponentsValuesAndTheHiddenSwitchGoesBack)
{
    // The delay is 2 hours, 5 minutes and 9 seconds, or 7509 seconds as a part of a day. The page
    // has to split it into the same three numbers.
    Main->DataBrowser().SetAnalysisDelay((2 * 3600 + 5 * 60 + 9) / 86400.0);
    // uvSkip is the value behind the Ignore button.
    Main->DataBrowser().Readers().ReadQyv600QyxFiles1()->UndetectableValues = uvSkip;
    Main->SetCompatibility(compQYV600);
    SetDeidentify(true);
    TfrmOptions dialog(*Main);
    const TOptionsZivazazaravazPage &page = *dialog.ZivazazaravazPage;
    EXPECT_EQ(page.seHours->GetValue(), 2);
    EXPECT_EQ(page.seMinutes->GetValue(), 5);
    EXPECT_EQ(page.seSeconds->GetValue(), 9);
    EXPECT_TRUE(page.rbtnIgnore->isChecked());
    EXPECT_TRUE(page.rbtnQYV600->isChecked());
    EXPECT_TRUE(page.cboxDeidentify->isChecked());
    // The box is not shown in the dialog, yet its state is read and applied like that of any other
    // field.
    page.cboxDeidentify->setChecked(false);
    dialog.actionApply->trigger();
    EXPECT_FALSE(GetDeidentify());
    EXPECT_EQ(Main->GetCompatibility(), compQYV600);
}

} // namespace

namespace {

class OptionsDialogExportTest : public OptionsDialogTest
{
protected:
    void StartExport()
    {
        TTcpExportManager &exporter = Main->Bedside().TcpExportManager1();
        exporter.SetActive(true);
        exporter.Connect(QStringLiteral("127.0.0.1"), 4100);
    }
    void ExpectRunning() const
    {
        const TTcpExportManager &exporter = Main->Bedside().TcpExportManager1();
        EXPECT_TRUE(exporter.GetActive());
        EXPECT_EQ(exporter.GetRemoteHost(), "127.0.0.1");
        EXPECT_EQ(exporter.GetRemotePort(), 4100);
    }
};

// The dialog is opened on another page and nothing is changed. OK applies the network page all the
// same, and that must neither stop the export nor lose its peer.
TEST_F(OptionsDialogExportTest, ARunningExportStaysRunningAfterOkAndTheNetworkKeyKeepsItsPeer)
{
    StartExport();
    {
        TfrmOptions dialog(*Main);
        dialog.SetActivePage(TfrmOptions::opAppearance);
        dialog.actionOK->trigger();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    ExpectRunning();
    TRegistry registry;
    // The registry is read after OK, so it shows what was stored and not only what is running.
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathNetwork));
    EXPECT_EQ(registry.ReadString("Host"), "127.0.0.1");
    EXPECT_EQ(registry.ReadInteger("Port"), 4100);
}

TEST_F(OptionsDialogExportTest, APeerThatCannotBeIsSaidAndTheRunningExportIsLeftAsItWas)
{
    StartExport();
    // Each peer is refused before the running export is touched. The message names the port as
    // typed, so 70000 appears as it is, while "port" is no number and appears as 0.
    const struct
    {
        const char *Host;
        const char *Port;
        const char *Message;
    } cases[] = {{"", "4200", "Could not connect to :4200"},
                 {"ward", "0", "Could not connect to ward:0"},
                 {"ward", "70000", "Could not connect to ward:70000"},
                 {"ward", "port", "Could not connect to ward:0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Port);
        // A new dialog for each case starts again from the running export, so nothing typed in one
        // case carries over to the next.
        TfrmOptions dialog(*Main);
        dialog.NetworkPage->editRemoteHost->setText(c.Host);
        dialog.NetworkPage->editRemotePort->setText(c.Port);
        UI->Entries.clear();
        dialog.actionApply->trigger();
        // The whole list is compared, so exactly one message may appear for each case.
        EXPECT_EQ(UI->Texts(), QStringList{c.Message});
        ExpectRunning();
    }
}

TEST_F(OptionsDialogExportTest, UntickingStopsTheExportAndTickingStartsItAtThePeer)
{
    StartExport();
    TfrmOptions dialog(*Main);
    dialog.NetworkPage->cboxExportData->setChecked(false);
    dialog.actionApply->trigger();
    EXPECT_FALSE(Main->Bedside().TcpExportManager1().GetActive());
    // The dialog is the same one, still open after Apply. The host is left alone, and only the
    // port changes before the export starts again.
    dialog.NetworkPage->cboxExportData->setChecked(true);
    dialog.NetworkPage->editRemotePort->setText("4300");
    dialog.actionApply->trigger();
    EXPECT_TRUE(Main->Bedside().TcpExportManager1().GetActive());
    EXPECT_EQ(Main->Bedside().TcpExportManager1().GetRemotePort(), 4300);
    // The export is stopped so that it is not running when the fixture is torn down.
    Main->Bedside().TcpExportManager1().SetActive(false);
}

} // namespace

namespace {

// Setting the three lengths is enough to get the fixed interval, since a change to them ticks its
// button. The value is then looked for in the store, in the components and in the registry.
TEST_F(OptionsDialogTest, TheEditionPageSetsTheIntervalTheHistoryAndTheSeriesMath)
{
    {
        TfrmOptions dialog(*Main);
        TOptionsEditionPage &page = *dialog.EditionPage;
        page.seDays->SetValue(1);
        page.seHours->SetValue(6);
        page.seMinutes->SetValue(30);
        page.cboxStoreDeletedSeries->setChecked(true);
        page.cboxUseInterpolatedValues->setChecked(false);
        dialog.actionOK->trigger();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    const TVorelStateControl &store = *Main->GetVorelStateControl();
    // 1 day, 6 hours and 30 minutes are 1 + 6.5 / 24, which is about 1.2708 days.
    EXPECT_NEAR(store.GetDefaultTimeInterval(), 1.2708333333, 1e-9);
    EXPECT_TRUE(store.GetDisplayDefaultTimeIntervalWhenAutoscaling());
    // The sense is turned round here: storing deleted series means that unused ones are not
    // removed. The same holds for DoNotInterpolate below, which is true when the page's box is
    // off.
    EXPECT_FALSE(History->VeltrascanDataMotor1->GetRemoveUnusedSeries());
    EXPECT_FALSE(Main->DataRoad().Interpolation());
    EXPECT_TRUE(History->SerieMath1->DoNotInterpolate);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathParameterSettings));
    EXPECT_TRUE(registry.ReadBool("DisplayDefaultTimeIntervalWhenAutoscaling"));
    // Eight bytes are the size of a double, so the interval is stored in binary form and not as
    // text.
    EXPECT_EQ(registry.GetDataSize("DefaultTimeInterval"), 8);
    EXPECT_DOUBLE_EQ(registry.ReadDateTime("DefaultTimeInterval"), 1 + 6.5 / 24);
}

// Works in the autostart folder with small desktop entries. An entry belongs to the program when
// its Exec line starts it, whatever the file is called.
class OptionsAutostartTest : public OptionsDialogTest
{
protected:
    static QString Program() { return QCoreApplication::applicationFilePath(); }
    static void WriteAutostartTestEntry(const QString &Name, const QString &Exec)
    {
        // The folder may not exist yet, and opening a file for writing does not create it.
        QDir().mkpath(AutostartFolder());
        QFile file(AutostartFolder() + Name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Desktop Entry]\nType=Application\nExec=" + Exec + "\n").toUtf8());
    }
    // Each call makes a new dialog, so the box starts from the entries found at that moment and
    // not from an earlier tick.
    void ApplyAutostart(bool Ticked)
    {
        TfrmOptions dialog(*Main);
        dialog.EditionPage->cboxAutostart->setChecked(Ticked);
        dialog.actionApply->trigger();
    }
    // Sorted by name, so the lists compared do not depend on the order in which the file system
    // answers.
    static QStringList Entries() { return QDir(AutostartFolder()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(OptionsAutostartTest, TickedWritesOneEntryNamingTheProgramUntickedDeletesIt)
{
    // An entry for another program stands beside ours throughout, to show that it is neither
    // counted nor deleted.
    WriteAutostartTestEntry("other.desktop", "/usr/bin/other");
    ApplyAutostart(true);
    EXPECT_EQ(Entries(), (QStringList{"JUXvorel.desktop", "other.desktop"}));
    EXPECT_EQ(AutostartEntryStarting(Program(), QString()), "JUXvorel.desktop");
    {
        TfrmOptions dialog(*Main);
        EXPECT_TRUE(dialog.EditionPage->cboxAutostart->isChecked());
    }
    // Ticked again while the entry exists: still one entry for the program, no second file.
    ApplyAutostart(true);
    EXPECT_EQ(Entries(), (QStringList{"JUXvorel.desktop", "other.desktop"}));
    ApplyAutostart(false);
    EXPECT_EQ(Entries(), QStringList{"other.desktop"}) << "an entry that starts another program stays";
}

TEST_F(OptionsAutostartTest, AnotherEntryNamingTheProgramCountsAndIsTheOneDeleted)
{
    // Both the file name and the extra argument differ from what the page would write. The entry
    // still starts this program, so it counts as the one wanted.
    WriteAutostartTestEntry("mine.desktop", QuotedExecCommand(Program()) + " --hidden");
    ApplyAutostart(true);
    EXPECT_EQ(Entries(), QStringList{"mine.desktop"}) << "nothing is written";
    ApplyAutostart(false);
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(OptionsAutostartTest, AFolderThatCannotBeWrittenIsSaidOnce)
{
    // Dropping the last character, the closing slash, gives the folder as a file name. With a
    // plain file in that place the folder cannot be made, so the entry cannot be written.
    QDir().mkpath(QFileInfo(AutostartFolder().chopped(1)).path());
    QFile blocker(AutostartFolder().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UI->Entries.clear();
    ApplyAutostart(true);
    // One message and no second one, although the apply goes on after the failure.
    EXPECT_EQ(UI->Texts().size(), 1);
    EXPECT_TRUE(UI->Texts().value(0).startsWith("Could not write the autostart entry"))
        << UI->Texts().value(0).toStdString();
    QFile::remove(AutostartFolder().chopped(1));
}

} // namespace

namespace {

class OptionsPathsTest : public OptionsDialogTest
{
protected:
    bool HasBranch(const QString &Folder) const
    {
        const auto &browsers = Main->DataBrowser().DiscBrowsers();
        // cleanPath takes off a closing slash, so a start path is found whether or not it was
        // stored with one. Folder itself must be given without it.
        return std::any_of(browsers.begin(), browsers.end(),
                           [&](const auto &b) { return QDir::cleanPath(b->GetStartPath()) == Folder; });
    }
    // The dialog's start paths with one folder more, OK pressed with the user's Answer queued.
    bool OkWithStartPath(TfrmOptions &Dialog, const QString &Folder, TModalResult Answer)
    {
        // The folder goes straight into the list, without the folder dialog, so a path that does
        // not exist can be tried.
        Dialog.PathsPage->lboxStartPaths->addItem(Folder);
        // The question comes up inside OK, so its answer has to be queued before that.
        UI->QueueAnswer(Answer);
        UI->Entries.clear();
        Dialog.actionOK->trigger();
        return Dialog.result() == QDialog::Accepted;
    }
};

// The same missing folder is tried twice, first refused and then accepted. The refusal must not
// create it, or the second part would have nothing to ask about.
TEST_F(OptionsPathsTest, AMissingStartPathIsMadeWhenWantedElseThePathsPageShowsTheFailure)
{
    const QString missing = Sandbox.Path() + "/not yet";
    {
        TfrmOptions dialog(*Main);
        dialog.SetActivePage(TfrmOptions::opNetwork);
        // Given with a closing slash, while the messages below name the folder without one.
        EXPECT_FALSE(OkWithStartPath(dialog, missing + "/", mrNo));
        EXPECT_EQ(UI->Texts(), (QStringList{missing + " does not exist. Do you want to create a new folder?",
                                            "Exception: Directory " + missing + " does not exist.",
                                            "Please check that all fields are valid."}));
        // The dialog was opened on the network page, so it has moved to the page that failed.
        EXPECT_EQ(dialog.pgctrlOptions->currentIndex(), TfrmOptions::opPaths);
        EXPECT_FALSE(HasBranch(missing)) << "nothing of the page is applied";
    }
    {
        TfrmOptions dialog(*Main);
        EXPECT_TRUE(OkWithStartPath(dialog, missing, mrYes));
        EXPECT_TRUE(QFileInfo(missing).isDir());
    }
    EXPECT_TRUE(HasBranch(missing));
    {
        TfrmOptions dialog(*Main);
        // A new dialog lists the folder exactly once, so the branch made by OK is read back as a
        // start path without being doubled.
        EXPECT_EQ(dialog.PathsPage->Choices().StartPaths.count(missing), 1) << "the branches are listed";
    }
}

TEST_F(OptionsPathsTest, AFolderThatCannotBeMadeFailsThoughTheUserWantedIt)
{
    // A folder cannot be made below a plain file, so creating it fails even though the question is
    // answered with yes.
    QFile file(Sandbox.Path() + "/a file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TfrmOptions dialog(*Main);
    EXPECT_FALSE(OkWithStartPath(dialog, file.fileName() + "/below", mrYes));
    EXPECT_TRUE(UI->Texts().contains("Exception: Directory " + file.fileName() + "/below does not exist."));
}

TEST_F(OptionsPathsTest, TheTemplatePathIsKeptAsTypedAndAnEmptyOneIsTheUsersTemplateFolder)
{
    const QString data = Sandbox.Path() + "/templates/DATA";
    {
        TfrmOptions dialog(*Main);
        dialog.PathsPage->editTemplatePath->setText(data);
        dialog.actionApply->trigger();
        // The capitals of DATA are kept, and a closing slash is added.
        EXPECT_EQ(Main->GetTemplatePath(), data + "/");
        // Blanks alone count as an empty path, and the template folder below the user's data
        // folder is used instead.
        dialog.PathsPage->editTemplatePath->setText("   ");
        dialog.actionApply->trigger();
        EXPECT_EQ(Main->GetTemplatePath(), UserDataFolder + "Template/");
    }
}

TEST_F(OptionsPathsTest, TheFolderDialogsStartWhereTheirFieldsPoint)
{
    TfrmOptions dialog(*Main);
    TOptionsPathsPage &page = *dialog.PathsPage;
    // Emptied first, so the rows added below are known to be 0 and 1.
    page.lboxStartPaths->clear();
    Dialogs->FileAnswer = Sandbox.Path() + "/chosen";
    // Adding the same folder a second time is allowed and gives a second row. Having two makes it
    // visible that edit and remove touch only the selected one.
    page.actionAddPath->trigger();
    page.actionAddPath->trigger();
    EXPECT_EQ(page.Choices().StartPaths, (QStringList{Sandbox.Path() + "/chosen", Sandbox.Path() + "/chosen"}));
    EXPECT_EQ(Dialogs->FileDialogs.value(0), "Please specify a folder where your data is located.");
    page.lboxStartPaths->item(1)->setSelected(true);
    Dialogs->FileAnswer = Sandbox.Path() + "/edited";
    page.actionEditPath->trigger();
    EXPECT_EQ(page.Choices().StartPaths.value(1), Sandbox.Path() + "/edited");
    page.actionRemovePath->trigger();
    EXPECT_EQ(page.Choices().StartPaths.size(), 1);
    // After the removal no row is selected, so there is nothing to edit.
    EXPECT_FALSE(page.actionEditPath->isEnabled());
    // The database path can be edited while either of the two boxes is ticked. With both off it is
    // disabled, and ticking the second alone brings it back.
    page.cboxDatabase->setChecked(false);
    page.cboxOnline->setChecked(false);
    EXPECT_FALSE(page.editDatabasePath->isEnabled());
    page.cboxOnline->setChecked(true);
    EXPECT_TRUE(page.btnBrowseDatabase->isEnabled());
    page.btnBrowseTemplate->click();
    EXPECT_EQ(Dialogs->FileDialogs.back(), "Please specify the folder in where to locate the JUXvorel templates.");
    // The recorder still gives its last answer, which now goes into the template field.
    EXPECT_EQ(page.editTemplatePath->text(), Sandbox.Path() + "/edited");
}

} // namespace

namespace {

// The private messages a plot receives, in order.
class OptionsMessageLog : public QObject
{
public:
    QList<uint32_t> Messages;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        // Only private messages are logged. Returning false lets every event go on to the plot, so
        // logging does not change how it behaves.
        if (Event->type() == TMessageEvent::EventType())
            Messages << static_cast<TMessageEvent *>(Event)->Msg;
        return false;
    }
};

class OptionsAppearanceTest : public OptionsDialogTest
{
protected:
    // Colours, axis defaults and the line width are global. The pixel width is derived from the
    // width in tenths of a millimetre, so it is worked out again after that has been set.
    void TearDown() override
    {
        OptionsDialogTest::TearDown();
        InitDefaultSerieColors();
        ResetAxisDefaults();
        SeriesLineWidthInDeciMM = 3;
        UpdateSeriesLineWidthInPixels();
    }
};

// A width without an item of its own is shown as its neighbour, and OK stores the item and not the
// old number. So 8 becomes 7, 12 becomes 10 and -3 becomes 0, though nobody touched the page.
TEST_F(OptionsAppearanceTest, OkWithoutTouchingStoresTheListsWidth)
{
    const std::pair<int32_t, int32_t> cases[] = {{8, 7}, {12, 10}, {25, 20}, {-3, 0}};
    for (const auto &[stored, kept] : cases) {
        SCOPED_TRACE(stored);
        SeriesLineWidthInDeciMM = stored;
        SetAxisWidthInDeciMM(stored);
        // Made after the two widths are set, because the dialog takes them over when it is
        // constructed.
        TfrmOptions dialog(*Main);
        dialog.actionOK->trigger();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(SeriesLineWidthInDeciMM, kept);
        EXPECT_EQ(GetAxisWidthInDeciMM(), kept);
    }
}

TEST_F(OptionsAppearanceTest, AFontSizeThatIsNoWholeNumberShowsTheAppearancePageAndTheSizeEdit)
{
    TfrmOptions dialog(*Main);
    dialog.AppearancePage->editFontSize->setText("1x");
    UI->Entries.clear();
    dialog.actionOK->trigger();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(UI->Texts().back(), "Please check that all fields are valid.");
    EXPECT_EQ(dialog.pgctrlOptions->currentIndex(), TfrmOptions::opAppearance);
    // focusWidget names the child that was last given the focus, even when the window itself is
    // not active, so the check works without a dialog on screen.
    EXPECT_EQ(dialog.focusWidget(), dialog.AppearancePage->editFontSize);
}

TEST_F(OptionsAppearanceTest, AChangedAxisWidthSends1126Then1125AndNewColoursReachEveryPlotWindow)
{
    std::vector<TSerieObject *> series;
    std::vector<std::unique_ptr<OptionsMessageLog>> logs;
    for (int i = 0; i < 2; ++i) {
        TPlotMDIChild *child = Main->CreateMDIChild();
        // The plot gets the series and the pointer is kept, to read its colour after Apply.
        series.push_back(child->Plot->AttachNewSerieToNewYAxis(DaySerie("Glucose", 0, 10)));
        logs.push_back(std::make_unique<OptionsMessageLog>());
        child->Plot->installEventFilter(logs.back().get());
    }
    SetAxisWidthInDeciMM(3);
    TfrmOptions dialog(*Main);
    // Item 7 is the width of 10 tenths of a millimetre, away from the 3 set above, so the axis
    // width really changes.
    dialog.AppearancePage->cboxAxisWidth->setCurrentIndex(7);
    dialog.AppearancePage->lboxCurveColors->setCurrentRow(0);
    Dialogs->ColorAnswer = 0x123456;
    dialog.AppearancePage->actionChangeSerieColor->trigger();
    dialog.actionApply->trigger();
    EXPECT_EQ(GetAxisWidthInDeciMM(), 10);
    EXPECT_EQ(GetDefaultAxisPercent(), 110);
    for (size_t i = 0; i < logs.size(); ++i) {
        SCOPED_TRACE(i);
        const QList<uint32_t> wanted{WM_AXIS_WIDTH_CHANGED, WM_AXIS_OPTIONS_CHANGED};
        QList<uint32_t> privateMessages;
        // Other private messages may reach the plot as well. Only those from 1125 up to the
        // repaint message are compared, and in their order, so the width message has to come
        // before the options message.
        for (uint32_t m : logs[i]->Messages)
            if (m >= WM_AXIS_OPTIONS_CHANGED && m <= WM_PLOT_REPAINT)
                privateMessages << m;
        EXPECT_EQ(privateMessages, wanted);
        // The colour was changed for the first curve only, and the one series in each window is
        // that curve.
        EXPECT_EQ(series[i]->GetColor(), 0x123456u);
    }
}

} // namespace

namespace {

TEST_F(OptionsDialogTest, TheLanguageChosenBecomesTheMainWindowsLanguage)
{
    // The language files are looked for beside the program path, so this is pointed into the
    // sandbox. The file made below is the program's name followed by .SVE.qm.
    TLanguageManager::SetProgramPath(Sandbox.Path() + "/juxvorel");
    QFile module(Sandbox.Path() + "/juxvorel.SVE.qm");
    // An empty file is enough, because the list is made from the file's name.
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    // Starts from another language, so that the change to 1053 can be seen.
    Main->Frame().NoteLanguage(1033);
    {
        TfrmOptions dialog(*Main);
        ASSERT_EQ(dialog.EditionPage->cboxLanguage->count(), 1);
        EXPECT_FALSE(dialog.EditionPage->cboxLanguage->isHidden());
        dialog.EditionPage->cboxLanguage->setCurrentIndex(0);
        dialog.actionOK->trigger();
    }
    EXPECT_EQ(Main->Frame().Language(), "1053");
    // The program path is static, so it is cleared for the tests that follow.
    TLanguageManager::SetProgramPath({});
}

} // namespace
