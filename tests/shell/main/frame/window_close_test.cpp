/*
 * Drives the main window through its ways of closing: a close event, a direct close query, the
 * session's end and a termination request. The tests queue modal answers in UI, trigger the close,
 * then check the recorded questions, the window's state, the registry and the one-shot restart
 * entry. RecordingLink hooks into the close sequence through the global AutomationLinks list and
 * so sees the window in the middle of closing, while AutomationClient plays a connected collect
 * program on the session bus.
 */
#include "core/environment/settings_paths.h"
#include "platform/ipc/session_bus.h"
#include "platform/registry/registry.h"
#include "platform/shell/autostart.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/app/program_main.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/automation/automation_factory.h"
#include "sources/patients/automation/automation_links.h"
#include "sources/patients/automation/automation_names.h"
#include "sources/patients/data_collect_channel.h"
#include "support/file_bytes.h"
#include "support/plot/overlay_fixture.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/shell/patient_window_fixture.h"

#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

const QString QuitQuestion = QStringLiteral("Are You sure that You want to quit?");
const QString AbortQuestion =
    QStringLiteral("You are currently collecting data. Would you like to ABORT all DATA COLLECTION?\n\nJUXvorel stays "
                   "open after the abort: choose Exit again once the collect programs have stopped.");

// A link another program holds, recording when it is asked to close and what the window showed.
class RecordingLink : public IQyvLinkController
{
public:
    // The callback may capture a test's locals by reference, and AutomationLinks holds only a bare
    // pointer to the link, so the list has to be cleared before the link goes out of scope.
    explicit RecordingLink(std::function<void()> OnClose) : FOnClose(std::move(OnClose)) {}
    void CloseLink() override { FOnClose(); }

private:
    std::function<void()> FOnClose;
};

// A collect program's connection to the automation server that has called once.
class AutomationClient
{
public:
    explicit AutomationClient(QString Name) : FName(std::move(Name))
    {
        QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName);
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(kAutomationBusName), QString::fromLatin1(kAutomationObjectPath),
            QString::fromLatin1(kAutomationInterface), QStringLiteral("Update"));
        // BlockWithGui keeps the event loop running during the wait. The factory that answers is
        // registered in this same process, so a plain block would hold up the thread that has to
        // serve the call.
        connection.call(call, QDBus::BlockWithGui);
    }
    ~AutomationClient() { QDBusConnection::disconnectFromBus(FName); }
    AutomationClient(const AutomationClient &) = delete;
    AutomationClient &operator=(const AutomationClient &) = delete;

private:
    QString FName;
};

// Adds a close request that goes through Qt's event delivery, and the bookkeeping for the channels
// that count as running data collection.
class MainWindowCloseTest : public PatientWindowTest
{
protected:
    void TearDown() override
    {
        // Walks a temporary copy, so the loop stays valid even if Channels changes while a channel
        // is freed. It runs before the base TearDown because it still needs Main.
        for (const auto &channel : std::vector<int32_t>(Channels))
            Main->Bedside().PatientManager1().FreeChannel(channel);
        PatientWindowTest::TearDown();
    }
    // Asks the window to close as the window system does; whether it was allowed.
    bool RequestClose()
    {
        // A QCloseEvent starts out accepted, so false means that the window ignored it. sendEvent
        // returns after the handler has run, so the result can be read at once.
        QCloseEvent event;
        QCoreApplication::sendEvent(Main.get(), &event);
        return event.isAccepted();
    }
    void AddChannel(const QString &Patient)
    {
        TDataCollectChannel *channel =
            Main->Bedside().PatientManager1().GetNewDataCollectChannel(Activate(Patient, -1), Connection(1, "M1"));
        ASSERT_NE(channel, nullptr);
        Channels.push_back(channel->GetChannelIndex());
    }
    std::vector<int32_t> Channels;
};

} // namespace

TEST_F(MainWindowCloseTest, TheCloseQueryRefusesWhileCollectingAndElseAsksUnlessTheSessionEnds)
{
    // An Answer of mrNone means that none is queued, an empty Question that none may be asked.
    // Aborted is apart from Allowed: Yes to the abort question starts the abort and still refuses
    // the close.
    const struct
    {
        const char *Name;
        int ChannelCount;
        bool EndOfSession;
        TModalResult Answer;
        QString Question;
        bool Allowed;
        bool Aborted;
    } cases[] = {
        {"one channel, No", 1, false, mrNo, AbortQuestion, false, false},
        {"one channel after a session end", 1, true, mrCancel, AbortQuestion, false, false},
        {"nothing collected after a session end", 0, true, mrNone, QString(), true, false},
        {"quit, Cancel", 0, false, mrCancel, QuitQuestion, false, false},
        {"quit, Yes", 0, false, mrYes, QuitQuestion, true, false},
        // Last: the abort it starts runs on with the window.
        {"one channel, Yes", 1, false, mrYes, AbortQuestion, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        for (int i = 0; i < c.ChannelCount; ++i)
            AddChannel(QStringLiteral("P%1").arg(i));
        // Set for every case, false included, so that no session end carries over. With a channel
        // open the flag makes no difference; with none open it drops the quit question.
        Main->Frame().NoteSessionEnded(c.EndOfSession);
        UI->Entries.clear();
        if (c.Answer != mrNone)
            UI->QueueAnswer(c.Answer);
        EXPECT_EQ(Main->FormCloseQuery(), c.Allowed);
        EXPECT_EQ(UI->Texts(), c.Question.isEmpty() ? QStringList() : QStringList{c.Question});
        EXPECT_EQ(Main->Bedside().PatientManager1().GetAbortProcessActive(), c.Aborted);
        // A later case with ChannelCount 0 needs a window that collects nothing. Clearing the list
        // keeps TearDown from freeing the same indexes again.
        for (int32_t channel : Channels)
            Main->Bedside().PatientManager1().FreeChannel(channel);
        Channels.clear();
    }
}

TEST_F(MainWindowCloseTest, TheCloseQueryRefusesWhileCollectProgramsAreConnected)
{
    if (!SessionBusAvailable())
        GTEST_SKIP() << "no session bus";
    ResetAutomationFactory();
    RegisterAutomationFactory(true);
    {
        AutomationClient first(QStringLiteral("close-test-client-1"));
        AutomationClient second(QStringLiteral("close-test-client-2"));
        // The number goes into the message, so two clients must give "the 2 collect applications".
        ASSERT_EQ(AutomationClientCount(), 2);
        Main->Frame().NoteSessionEnded(true);
        EXPECT_FALSE(Main->FormCloseQuery());
        EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("You are currently collecting data. Please shut down the 2 "
                                                          "collect applications before shutting down JUXvorel")});
    }
    ResetAutomationFactory();
}

TEST_F(MainWindowCloseTest, TheCloseRunsItsStepsInOrderOnceAndStoresTheSettings)
{
    Main->show();
    Main->CreateMDIChild();
    Activate(QStringLiteral("Kept"), -1);
    QStringList steps;
    // Reads the window's state at the moment the links are closed: "window shown, 1 children"
    // proves that this step comes before the window is hidden and its children are destroyed.
    RecordingLink link([&] {
        steps << QStringLiteral("links closed, window %1, %2 children")
                     .arg(Main->isVisible() ? "shown" : "hidden")
                     .arg(Main->Frame().Children().size());
    });
    AutomationLinks().push_back(&link);
    QObject::connect(Main->Frame().Children().front(), &QObject::destroyed,
                     [&] { steps << QStringLiteral("child closed"); });
    // Starts as true, so only a refused nested request can turn it false. No event loop runs
    // between RequestClose and the check, so false also shows that the request came in during the
    // sequence.
    bool nestedAllowed = true;
    UI->QueueAnswer(mrYes);
    // A second request while the sequence runs is ignored.
    QTimer::singleShot(0, [&] { nestedAllowed = RequestClose(); });
    EXPECT_TRUE(RequestClose());
    AutomationLinks().clear();

    EXPECT_FALSE(nestedAllowed);
    EXPECT_EQ(steps, QStringList({"links closed, window shown, 1 children", "child closed"}));
    EXPECT_FALSE(Main->isVisible());
    EXPECT_TRUE(Main->GetVorelStateControl()->IsClosing);
    EXPECT_TRUE(Main->Frame().GetCloseDone());
    EXPECT_EQ(UI->Texts(), QStringList{QuitQuestion}) << "asked once";

    // Stored, with the active patients: a fresh read of the user's registry sees them.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathApplication + QStringLiteral("\\Registered Patients")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Patient1")), PatientFolder(QStringLiteral("Kept")));
    EXPECT_TRUE(TRegistry().KeyExists(RegPathGeneral));
    EXPECT_FALSE(QFileInfo::exists(AutostartFolder() + RunOnceEntryFileName(EditionName)))
        << "no end of session, no restart";
    EXPECT_TRUE(RequestClose()) << "a closed window stays closed";
}

TEST_F(MainWindowCloseTest, TheOneShotRestartIsWrittenOnlyAtACloseAfterTheSessionEnded)
{
    const QString entry = AutostartFolder() + RunOnceEntryFileName(EditionName);
    const QString program = QCoreApplication::applicationFilePath();
    // A program already registered for autostart gets no one-shot entry, an unregistered one does.
    // The unregistered case comes last because the checks after the loop read the entry it leaves.
    const struct
    {
        const char *Name;
        bool RegisteredForAutostart;
        bool Expected;
    } cases[] = {{"registered", true, false}, {"not registered", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The old window goes first; assigning make_unique alone would build the second window
        // while the first still lives.
        Main.reset();
        Main = std::make_unique<TfrmMain>();
        QFile::remove(entry);
        QFile::remove(AutostartFolder() + QStringLiteral("vorel.desktop"));
        if (c.RegisteredForAutostart)
            WriteFileBytes(AutostartFolder() + QStringLiteral("vorel.desktop"),
                           "[Desktop Entry]\nExec=" + QuotedExecCommand(program).toUtf8() + "\n");
        Main->WMEndSession(nullptr);
        EXPECT_TRUE(Main->Frame().GetCloseDone());
        EXPECT_TRUE(UI->Texts().isEmpty()) << "no question at the session's end";
        EXPECT_EQ(QFileInfo::exists(entry), c.Expected);
    }
    ASSERT_TRUE(QFileInfo::exists(entry));
    EXPECT_EQ(ExecCommandOf(QString::fromUtf8(ReadFileBytes(entry)).section(QStringLiteral("Exec="), 1).trimmed()),
              program);
}

TEST_F(MainWindowCloseTest, AtTheSessionsEndWhileCollectingTheSettingsAreStoredAndTheWindowStays)
{
    Main->show();
    AddChannel(QStringLiteral("Collected"));
    // With a channel open the session's end stores the settings but stops short of closing: the
    // registry already lists the patient while the window stays shown and no restart entry is
    // written.
    Main->WMEndSession(nullptr);
    EXPECT_FALSE(Main->Frame().GetCloseDone());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_FALSE(Main->Frame().WMEndSessionMessageHasArrived()) << "the session goes on";
    EXPECT_TRUE(UI->Texts().isEmpty());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathApplication + QStringLiteral("\\Registered Patients")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Patient1")), PatientFolder(QStringLiteral("Collected")));
    EXPECT_FALSE(QFileInfo::exists(AutostartFolder() + RunOnceEntryFileName(EditionName)));
}

// SIGTERM is an orderly close: no question, the settings stored, and no start at the next
// login; a modal dialog open at that moment is cancelled rather than waited for.
TEST_F(MainWindowCloseTest, ATerminationRequestClosesWithoutAQuestionCancellingAnOpenDialog)
{
    const QString entry = AutostartFolder() + RunOnceEntryFileName(EditionName);
    QFile::remove(entry);
    Main->show();
    // exec runs its own event loop and the zero timer fires inside it, so the request meets an
    // open modal dialog. Were the dialog not cancelled, exec would not return.
    QDialog dialog(Main.get());
    dialog.setModal(true);
    QTimer::singleShot(0, Main.get(), [this] { Main->Frame().TerminationRequest(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The close follows once the dialog's own loop has unwound.
    EXPECT_TRUE(ProcessEventsUntil([this] { return Main->Frame().GetCloseDone(); }));
    EXPECT_FALSE(Main->isVisible());
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
    EXPECT_FALSE(Main->Frame().WMEndSessionMessageHasArrived());
    EXPECT_FALSE(QFileInfo::exists(entry)) << "a kill is no end of the session";
    EXPECT_TRUE(TRegistry().KeyExists(RegPathGeneral));
}

TEST_F(MainWindowCloseTest, TheCloseEmptiesTheUndoListFirstAndTheWindowsItClosesLeaveNothingToUndo)
{
    Main->show();
    TPlotMDIChild *closedBefore = Main->CreateMDIChild();
    closedBefore->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 4, 6));
    TPlotMDIChild *open = Main->CreateMDIChild();
    open->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 1, 2));
    closedBefore->close();
    // close only schedules the deletion; delivering the DeferredDelete events makes the window go
    // now, before the undo records are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_GT(Main->DataRoad().UndoList().Count(), 0) << "a closed window leaves its series to undo";
    // Starts at -1, so a link that is never called fails the check for 0.
    int32_t recordsAtTheFirstStep = -1;
    RecordingLink link([&] { recordsAtTheFirstStep = Main->DataRoad().UndoList().Count(); });
    AutomationLinks().push_back(&link);
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(RequestClose());
    AutomationLinks().clear();
    EXPECT_EQ(recordsAtTheFirstStep, 0);
    EXPECT_TRUE(Main->Frame().Children().isEmpty());
    // The Lactate window was closed during the sequence. An ordinary close, like that of the
    // Glucose window, leaves its series to undo; here the list has to stay at 0.
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 0);
}
