// The bedside built alone, on a plain widget and a stand-in for the rest of the main window.

#include "collect_program_key.h"
#include "core/environment/settings_paths.h"
#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "platform/registry/registry.h"
#include "platform/shell/image_list.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/bedside_window.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"
#include "support/shell/folder_named_patient.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The rest of the main window: notes what the bedside asks of it.
class StandInWindow : public TBedsideWindow
{
public:
    explicit StandInWindow(QWidget &Widget) : FWidget(Widget) {}

    QWidget &Widget() override { return FWidget; }
    // Requests gathers the calls as plain texts in the order they come, so a test compares one
    // list: ShowOptionsDlg(2) is noted as "options at page 2".
    void ShowOptionsDlg(int32_t Page) override { Requests << QStringLiteral("options at page %1").arg(Page); }
    // Answers from a plain field, so a test puts the window into its closing state by setting
    // Closing, with no window being closed.
    bool CloseBegun() const override { return Closing; }
    QAction *ActiveConnectionsAction() override { return &ActiveConnections; }
    QMenu *MonitorsPopup() override { return &Monitors; }
    void UpdateSeriesLater() override { Requests << QStringLiteral("series update"); }
    void RefreshTreeFile(const QString &FileName) override { Requests << QStringLiteral("refresh ") + FileName; }
    bool ReleaseUnsavedWork(bool) override
    {
        // The answer is always yes, so unsaved work never holds up the bedside here; that it asked
        // still shows in Requests.
        Requests << QStringLiteral("unsaved work asked");
        return true;
    }
    void RecordRequest(const QString &Request, const QVariant &) override { Requests << Request; }

    QStringList Requests;
    bool Closing = false;
    QAction ActiveConnections{QStringLiteral("Active Connections")};
    QMenu Monitors;

private:
    QWidget &FWidget;
};

class BedsidePartTest : public testing::Test
{
protected:
    // Builds the part the way the main window would, step by step. The recording UI services go in
    // before the part exists, so whatever it says from its construction on lands in UI->Entries.
    void SetUp() override
    {
        ResetSettingsPathsForTests();
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        auto window = std::make_unique<StandInWindow>(Owner);
        // The plain pointer is taken before the ownership moves into the part. It is good only
        // while Part lives.
        Window = window.get();
        Part = std::make_unique<TBedsidePart>(std::move(window));
        // In the window's order.
        Part->CreateInternalPatientKeyDB(Owner);
        Part->CreatePatientManagers(Owner, nullptr);
        Part->CreateTcpExportManager(Owner);
        Part->SetUpCollectChannelsVisualizer(Owner, *new TImageList(&Owner), &Window->Monitors);
        Part->WireKeyStoreAndBedHandlers();
        // Every folder is a patient of that name.
        Part->InternalPatientKeyDB1().OnFillStaticPatientWithInfo =
            [](TInternalPatientKeyDB *, const QString &DataLocation, TStaticPatient *Patient, bool &Valid) {
                // The handler fills the patient from the folder's path alone and reports it as
                // valid, so a test needs an empty folder and no patient file.
                FillPatientNamedAfterFolder(DataLocation, *Patient);
                Valid = true;
            };
    }
    void TearDown() override
    {
        Part.reset();
        SetUIServices(nullptr);
        ResetSettingsPathsForTests();
    }

    // The patient of a sandbox folder, activated without asking for a bed, at Bed.
    TStaticPatient &Activate(const QString &Name, const QString &Bed)
    {
        const QString folder = Sandbox.Path() + QStringLiteral("/patients/") + Name + QStringLiteral("/");
        QDir().mkpath(folder);
        TPatientManager &patients = Part->PatientManager1();
        // The number passed is one more than the count of active patients, so three activations in
        // a row pass 1, 2 and 3 and no two patients ask for the same one.
        patients.PatientActivation(folder, true, 1 + static_cast<int32_t>(patients.GetActivePatients().size()));
        TStaticPatient *patient = Part->PatientOfFolder(folder);
        EXPECT_NE(patient, nullptr);
        // The bed is set only after the activation, on the patient object that the manager made
        // for the folder.
        patient->SetPatientLocation(Bed);
        return *patient;
    }
    TConnection &AddMonitor(int32_t Port, const QString &Monitor, const QString &Bed)
    {
        auto connection = std::make_unique<TConnection>();
        connection->SetCOMport(Port);
        connection->SetMonitorID(Monitor);
        connection->SetMonitorLocation(Bed);
        // The manager's list owns the connection and the caller gets a reference to the object
        // itself. Each call adds an entry, even when an equal one is there already.
        return *Part->PatientManager1().GetMonitorConnections().emplace_back(std::move(connection));
    }
    // ASSERT_TRUE needs a function returning void, and when it fails it leaves only this helper:
    // the calling test runs on, marked as failed.
    static void Register(const QString &Monitor, const QString &Program)
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(CollectKey + Monitor, true));
        registry.WriteString(QStringLiteral("Name"), Monitor);
        registry.WriteString(QString(), Program);
    }
    size_t Channels() const { return Part->PatientManager1().GetDataCollectChannels().size(); }

    // Declared first and so destroyed last: the widget and the part are gone before the sandbox
    // is.
    SettingsSandbox Sandbox;
    // Borrowed from the installed services, and valid until TearDown installs none.
    RecordingUIServices *UI = nullptr;
    QWidget Owner;
    StandInWindow *Window = nullptr;
    std::unique_ptr<TBedsidePart> Part;
};

// Three starts fail for three reasons: no program registered, a registered file that is no
// program, and a monitor that collects already. Each must return false, say its own reason before
// the general one, and leave the channel count as it was.
TEST_F(BedsidePartTest, ACollectProgramThatCannotStartIsSaidAndLeavesNoChannel)
{
    const QString notAProgram = Sandbox.Path() + QStringLiteral("/collect programs/notes.txt");
    WriteFileBytes(notAProgram, "no program\n");
    // NONE is left out on purpose to give the missing program. BUSY has the same useless file as
    // TEXT, so its different message shows that the channel in use is noticed before the file is
    // tried.
    for (const QString &monitor : {QStringLiteral("TEXT"), QStringLiteral("BUSY")})
        Register(monitor, notAProgram);
    TStaticPatient &doe = Activate(QStringLiteral("Doe"), QStringLiteral("Bed1"));
    const TConnection &busy = AddMonitor(4, QStringLiteral("BUSY"), QStringLiteral("Bed1"));
    // Taking the channel straight from the manager occupies port 4 without starting a program.
    // This is the one channel that the count at the end of each pass refers to.
    ASSERT_NE(Part->PatientManager1().GetNewDataCollectChannel(&doe, busy), nullptr);

    const struct
    {
        const char *Monitor;
        int32_t Port;
        QString Said;
        // Where a setting could mend it; no setting frees a port in use.
        QStringList Opened;
    } cases[] = {
        {"NONE", 2, QStringLiteral("Can not find the exe-file ."), {QStringLiteral("options at page 2")}},
        {"TEXT",
         3,
         QStringLiteral("Could not start the external collect program."),
         {QStringLiteral("options at page 2")}},
        {"BUSY", 4, QStringLiteral("Already collecting data."), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Monitor);
        UI->Entries.clear();
        Window->Requests.clear();
        // For BUSY this adds a second connection with the same port, monitor and bed, and the test
        // then hands over a copy. The refusal therefore has to come from equal settings, not from
        // meeting the same object again.
        const TConnection connection = AddMonitor(c.Port, QString::fromLatin1(c.Monitor), QStringLiteral("Bed1"));
        EXPECT_FALSE(Part->StartExternalCollect(&doe, connection, false));
        EXPECT_EQ(UI->Texts(), (QStringList{c.Said, QStringLiteral("Could not start collecting external data.")}));
        EXPECT_EQ(Window->Requests, c.Opened);
        // Only the channel that collected before stays.
        EXPECT_EQ(Channels(), 1u);
    }
}

// Nobody active gives a single sentence. With patients active, the reasons are gathered into one
// message with a line for each patient, in the order of their activation.
TEST_F(BedsidePartTest, StartAllSaysForEachActivePatientWhyNothingStarts)
{
    Part->StartAllCollecting();
    EXPECT_EQ(UI->Texts(), QStringList{"Start All has no monitor to start: no patient is active."});

    // Each patient stands for one reason: Doe has no bed, Roe's Bed7 has no monitor, and Moe's
    // Bed2 has a monitor whose channel is made below.
    TStaticPatient &doe = Activate(QStringLiteral("Doe"), QString());
    TStaticPatient &roe = Activate(QStringLiteral("Roe"), QStringLiteral("Bed7"));
    TStaticPatient &moe = Activate(QStringLiteral("Moe"), QStringLiteral("Bed2"));
    ASSERT_NE(Part->PatientManager1().GetNewDataCollectChannel(
                  &moe, AddMonitor(3, QStringLiteral("M1"), QStringLiteral("Bed2"))),
              nullptr);
    UI->Entries.clear();
    Part->StartAllCollecting();
    EXPECT_EQ(UI->Texts(), QStringList{"Start All has no monitor to start:\r\n" + doe.GetSuitableName() +
                                       ": the patient has no bed.\r\n" + roe.GetSuitableName() +
                                       ": no monitor is set up for bed Bed7.\r\n" + moe.GetSuitableName() +
                                       ": the monitors of bed Bed2 collect already."});
    // Start All only explains itself here; unlike a failed single start, it does not open the
    // options.
    EXPECT_TRUE(Window->Requests.isEmpty());
}

// Neither monitor has a registered program, so an attempted start shows up as a pair of messages.
// Exactly one pair is expected: a second would mean that M2 of Bed2 was tried too.
TEST_F(BedsidePartTest, APatientGivenABedStartsItsMonitorsUnlessTheWindowCloses)
{
    AddMonitor(2, QStringLiteral("M1"), QStringLiteral("Bed1"));
    AddMonitor(3, QStringLiteral("M2"), QStringLiteral("Bed2"));
    const struct
    {
        bool Closing;
        QStringList Said;
        QStringList Requests;
    } cases[] = {
        // No collect program is registered for M1: its start fails where a person sees it.
        {false,
         {QStringLiteral("Can not find the exe-file ."), QStringLiteral("Could not start collecting external data.")},
         {QStringLiteral("options at page 2")}},
        {true, {}, {}},
    };
    TStaticPatient &doe = Activate(QStringLiteral("Doe"), QString());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Closing ? "closing" : "open");
        UI->Entries.clear();
        Window->Requests.clear();
        Window->Closing = c.Closing;
        // The bed is set before the handler is called, because the call itself does not name Bed1.
        // In the second pass the bed and the call are the same as in the first, so the silence can
        // only come from Closing.
        doe.SetPatientLocation(QStringLiteral("Bed1"));
        Part->PatientManager1PatientLocationChanged(&Part->PatientManager1(), &doe, QString());
        EXPECT_EQ(UI->Texts(), c.Said);
        EXPECT_EQ(Window->Requests, c.Requests);
        EXPECT_EQ(Channels(), 0u);
    }
}

TEST_F(BedsidePartTest, TheActiveConnectionsActionFollowsTheChannels)
{
    QAction &action = Window->ActiveConnections;
    // A property that was never set reads as 0, which is none of the images expected below.
    const auto image = [&] { return action.property("ImageIndex").toInt(); };
    TCollectChannelsVisualizer &visualizer = Part->CollectChannelsVisualizer1();
    EXPECT_EQ(visualizer.GetPopup(), &Window->Monitors);

    // Called by hand because no channel exists yet. Image 37 is also shown when channels run
    // without a problem, so the image alone does not tell the two apart; the enabled state does.
    Part->CollectChannelsVisualizer1SystemOKChanged(&visualizer);
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(image(), 37);

    // The visualizer tells the part itself from here on.
    TStaticPatient &doe = Activate(QStringLiteral("Doe"), QStringLiteral("Bed1"));
    TDataCollectChannel *channel = Part->PatientManager1().GetNewDataCollectChannel(
        &doe, AddMonitor(2, QStringLiteral("M1"), QStringLiteral("Bed1")));
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(action.isEnabled());
    visualizer.SetSystemOK(false);
    // The problem image needs the state to be not OK and the flag to be set; the first image shown
    // is 38.
    visualizer.SetSystemProblemFlag(true);
    EXPECT_EQ(image(), 38);
    // A problem flashes between its two images while it lasts.
    QList<int> flashes;
    // Starting from 38, three flashes give 39, 38, 39. An odd number ends on the other image, so
    // the return to 37 below is a real change.
    for (int flash = 0; flash < 3; ++flash) {
        Part->CollectChannelsVisualizer1ProblemFlash(&visualizer);
        flashes << image();
    }
    EXPECT_EQ(flashes, QList<int>({39, 38, 39}));

    visualizer.SetSystemProblemFlag(false);
    visualizer.SetSystemOK(true);
    // A flash that comes after the problem is over must leave the image at 37 and not start the
    // alternation again.
    Part->CollectChannelsVisualizer1ProblemFlash(&visualizer);
    EXPECT_EQ(image(), 37);
    // Freeing the only channel disables the action, although the system state is still OK.
    Part->PatientManager1().FreeChannel(channel->GetChannelIndex());
    visualizer.SetSystemOK(true);
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(image(), 37);
}

} // namespace
