/*
 * Plays the part of external collect programs towards the patient manager and checks what comes
 * out at the other end. Calls such as ExternalMonitorAlive, ExternalDataPoint and
 * CollectProgramLeft go in; messages to programs, manager events, menu items, log lines and user
 * messages are compared. The fixture links one manager, one visualizer and one popup menu, and
 * channels are found by an index that counts up from 1. Time-outs follow a clock that moves when a
 * test moves it, whereas the abort watcher's steps and the flashing run on real timers and need
 * the event loop.
 */
#include "patient_manager_fixture.h"

#include "platform/base/ui_services.h"
#include "platform/shell/image_list.h"
#include "sources/patients/collect_channels_abort_thread.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/collect_programs_on_record.h"
#include "sources/patients/data_collect_channel.h"

#include "support/qstring_print.h"
#include "support/warning_capture.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <limits>

namespace {

// Keeps every message sent to a collect program as "program message channel".
class RecordingMessenger : public ICollectProgramMessenger
{
public:
    void PostToCollectProgram(const QString &CollectProgram, uint32_t Msg, int32_t ChannelIndex) override
    {
        // The numbers seen in the expectations are 1027 for stop, 1031 for show and 1033 for
        // abort, so "prog3 1033 3" is an abort sent to prog3 about channel 3.
        Sent << QStringLiteral("%1 %2 %3").arg(CollectProgram).arg(Msg).arg(ChannelIndex);
    }
    QStringList Sent;
};

TConnection Connection(int32_t Port, const QString &MonitorID, bool VisualWarning = true)
{
    TConnection connection;
    connection.SetCOMport(Port);
    connection.SetMonitorID(MonitorID);
    connection.SetVisualWarning(VisualWarning);
    return connection;
}

// Channels of the active patients P1 and P2 over a visualizer with a popup menu, a recording
// messenger and a clock the test moves.
class CollectionChannelsTest : public PatientManagerTest
{
protected:
    void SetUp() override
    {
        // The base class must be set up first, since the lines below activate patients and use
        // Manager.
        PatientManagerTest::SetUp();
        auto owned = std::make_unique<RecordingMessenger>();
        // Ownership moves into the setter on the next line, so the raw pointer is kept to read
        // Sent later. It is good only while this messenger stays installed; Clock below follows
        // the same rule.
        Messenger = owned.get();
        SetCollectProgramMessenger(std::move(owned));
        auto clock = std::make_unique<TFixedClock>(Start);
        Clock = clock.get();
        SetClock(std::move(clock));
        Activate("P1", -1);
        Activate("P2", -1);
        // The icons are added in the order the image numbers below expect: green is 0 for a
        // channel that is OK, red is 1 for an active problem, gray is 2 for a confirmed one.
        // Changing one order without the other breaks the image tests.
        for (Qt::GlobalColor colour : {Qt::green, Qt::red, Qt::gray}) {
            QPixmap pixmap(8, 8);
            pixmap.fill(colour);
            Images.Add(QIcon(pixmap));
        }
        Visualizer.ImageNo_OK = 0;
        Visualizer.ImageNo_NotConnectedActive = 1;
        Visualizer.ImageNo_NotConnectedConfirmed = 2;
        Visualizer.SetImageList(&Images);
        Visualizer.SetPopup(&Popup);
        // The link is needed in both directions: the visualizer reads the channels from the
        // manager, and the manager tells the visualizer when to refresh.
        Visualizer.SetPatientManager(Manager.get());
        Manager->SetCollectChannelsVisualizer(&Visualizer);
    }
    void TearDown() override
    {
        // Withdraws what SetUp installed, so the test's messenger and clock do not stay in use
        // after it. Messenger and Clock must not be used from here on.
        SetCollectProgramMessenger(nullptr);
        SetClock(nullptr);
    }

    // A channel of the patient whose program reported itself alive as "prog<index>".
    TDataCollectChannel *AliveChannel(const char *Patient, int32_t Port = 1, const QString &Monitor = "M")
    {
        TDataCollectChannel *channel = Manager->GetNewDataCollectChannel(Key(Patient), Connection(Port, Monitor));
        const int32_t index = channel->GetChannelIndex();
        // Reporting alive is what gives the channel a program to send messages to. The process ID
        // is that of the test itself, so a process that really runs stands behind the bus name.
        Manager->ExternalMonitorAlive(index, 0, "prog" + QString::number(index), QCoreApplication::applicationPid());
        return channel;
    }
    // Clock values count days, so seconds are divided by the 86400 seconds of a day. Nothing else
    // moves this clock, and a time-out cannot pass unless a test calls this.
    void AdvanceSeconds(double Seconds) { Clock->SetNow(Clock->Now() + Seconds / 86400.0); }
    QList<int32_t> ChannelIndexes() const
    {
        QList<int32_t> indexes;
        for (const auto &channel : Manager->GetDataCollectChannels())
            indexes << channel->GetChannelIndex();
        return indexes;
    }
    QList<TExtDataChannelMenuItem *> ChannelItems() const
    {
        QList<TExtDataChannelMenuItem *> items;
        // The cast leaves out plain actions a test has added to the same menu and keeps the menu's
        // order. Fetch the items again after a change of state, because the visualizer rebuilds
        // them and old pointers may be gone.
        for (QAction *action : Popup.actions())
            if (auto *item = dynamic_cast<TExtDataChannelMenuItem *>(action))
                items << item;
        return items;
    }

    // Noon on 2025-12-09, as the expected log lines show; the half is the time of day.
    const TDateTime Start = 46000.5;
    RecordingMessenger *Messenger = nullptr;
    TFixedClock *Clock = nullptr;
    TImageList Images;
    QMenu Popup;
    // Declared after Images and Popup so that it is destroyed before them, as it holds pointers to
    // both.
    TCollectChannelsVisualizer Visualizer;
};

TEST_F(CollectionChannelsTest, AbortingAllWaitsForTheTimeOutThenFreesEveryChannel)
{
    for (const char *patient : {"P1", "P2", "P1"})
        AliveChannel(patient);
    int changes = 0;
    // Set after the three channels were made, so the count covers just the changes caused by the
    // abort: one for each channel freed.
    Manager->OnDataCollectChannelsChanged = [&changes](TObject *) { ++changes; };

    Manager->AbortConnections(nullptr);
    // The messages go out from the highest channel index to the lowest.
    EXPECT_EQ(Messenger->Sent, (QStringList{"prog3 1033 3", "prog2 1033 2", "prog1 1033 1"}));
    EXPECT_TRUE(Manager->GetAbortProcessActive());
    TCollectChannelsAbortThread *watcher = Manager->GetAbortThread();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->Timeout, 30);
    EXPECT_TRUE(watcher->GetAbortAll());
    // Shortened from the default of 30 seconds, so that the two advances below land on either side
    // of the limit: 5 seconds is not more than 5, but 5.5 is.
    watcher->Timeout = 5;

    AdvanceSeconds(5);
    // Step is called by hand in place of the watcher's timer, which keeps the test from waiting in
    // real time.
    watcher->Step();
    EXPECT_EQ(ChannelIndexes(), (QList<int32_t>{1, 2, 3})) << "not yet more than the time-out";
    EXPECT_TRUE(Manager->GetAbortProcessActive());
    AdvanceSeconds(0.5);
    watcher->Step();
    EXPECT_TRUE(ChannelIndexes().isEmpty());
    EXPECT_FALSE(Manager->GetAbortProcessActive());
    EXPECT_TRUE(watcher->GetWorkDone());
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(ChannelItems().isEmpty());
    EXPECT_TRUE(Visualizer.GetSystemOK());
}

TEST_F(CollectionChannelsTest, AbortingOnePatientLeavesTheOthersChannels)
{
    AliveChannel("P1");
    AliveChannel("P2");
    AliveChannel("P1");
    Manager->AbortConnections(Key("P1"));
    // Channels 1 and 3 belong to P1 and are told to abort; channel 2 of P2 gets no message and
    // must outlast the abort.
    EXPECT_EQ(Messenger->Sent, (QStringList{"prog3 1033 3", "prog1 1033 1"}));
    TCollectChannelsAbortThread *watcher = Manager->GetAbortThread();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->GetPatientCode(), QStringLiteral("{P1}"));
    EXPECT_FALSE(watcher->GetAbortAll());

    // A program that closes frees its own channel; the abort ends when the last one has.
    Manager->ExternalMonitorClosing(3);
    // Channel 3 is gone but channel 1 still lives and no time has passed, so the abort goes on.
    // The 31 seconds below exceed the default time-out of 30 and free channel 1 by force.
    watcher->Step();
    EXPECT_TRUE(Manager->GetAbortProcessActive());
    AdvanceSeconds(31);
    watcher->Step();
    EXPECT_EQ(ChannelIndexes(), QList<int32_t>{2});
    EXPECT_FALSE(Manager->GetAbortProcessActive());

    // Without channels an abort does nothing at all.
    Manager->FreeChannel(2);
    Messenger->Sent.clear();
    Manager->AbortConnections(nullptr);
    EXPECT_FALSE(Manager->GetAbortProcessActive());
    EXPECT_TRUE(Messenger->Sent.isEmpty());
}

// A new channel asked for during an abort waits, processing events, until the watcher's own
// timer has ended the abort.
TEST_F(CollectionChannelsTest, ANewChannelWaitsForAPendingAbort)
{
    AliveChannel("P1");
    Manager->AbortConnections(nullptr);
    Manager->GetAbortThread()->Timeout = 1;
    // The clock already stands past the one-second time-out before the new channel is asked for.
    // The first step of the watcher's timer therefore ends the abort, and the wait lasts about one
    // step interval.
    AdvanceSeconds(2);
    QElapsedTimer waited;
    waited.start();
    TDataCollectChannel *channel = Manager->GetNewDataCollectChannel(Key("P2"), Connection(2, "M"));
    ASSERT_NE(channel, nullptr);
    // Shows that the call really waited for the timer. The 50 ms are slack for a timer that fires
    // a little early.
    EXPECT_GE(waited.elapsed(), TCollectChannelsAbortThread::kStepIntervalMs - 50);
    EXPECT_FALSE(Manager->GetAbortProcessActive());
    // Channel 1 was freed by the abort, and its index is not given out again.
    EXPECT_EQ(ChannelIndexes(), QList<int32_t>{2});
}

TEST_F(CollectionChannelsTest, DestroyingTheManagerDuringAnAbortStopsTheWatcher)
{
    AliveChannel("P1");
    AliveChannel("P2");
    Manager->AbortConnections(nullptr);
    // A QPointer turns null when its object is destroyed, so it can be asked about the watcher
    // after the manager has gone; a plain pointer would dangle.
    QPointer<TCollectChannelsAbortThread> watcher = Manager->GetAbortThread();
    ASSERT_FALSE(watcher.isNull());
    Manager.reset();
    EXPECT_TRUE(watcher.isNull());
    AdvanceSeconds(60);
    QElapsedTimer waited;
    waited.start();
    // Runs the event loop for two real step intervals with the time-out long past. A watcher or
    // timer left behind would fire in this time and touch the destroyed manager.
    while (waited.elapsed() < 2 * TCollectChannelsAbortThread::kStepIntervalMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(Visualizer.GetPatientManager(), nullptr);
}

TEST_F(CollectionChannelsTest, IndexesKeepCountingAndChannelsCarryTheirPatientAndConnection)
{
    int changes = 0;
    Manager->OnDataCollectChannelsChanged = [&changes](TObject *) { ++changes; };
    Key("P1")->SetLastName("Li");
    TDataCollectChannel *first = Manager->GetNewDataCollectChannel(Key("P1"), Connection(4, "Bed 4", false));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetChannelIndex(), 1);
    EXPECT_EQ(first->GetPatientCode(), QStringLiteral("{P1}"));
    EXPECT_EQ(first->GetPatientId(), QStringLiteral("P1"));
    EXPECT_EQ(first->GetPatientName(), QStringLiteral("Li"));
    EXPECT_EQ(first->GetPatientPath(), Folder("P1"));
    EXPECT_EQ(first->GetMonitorName(), QStringLiteral("Bed 4"));
    EXPECT_EQ(first->GetMonitorCOMPort(), 4);
    EXPECT_FALSE(first->GetVisualWarning());
    EXPECT_TRUE(first->GetCollectProgramHandle().isEmpty());
    // Without a patient key no channel is made, but the change event is still sent, which brings
    // the count to 2.
    EXPECT_EQ(Manager->GetNewDataCollectChannel(nullptr, Connection(1, "M")), nullptr);
    EXPECT_EQ(changes, 2) << "a refused channel is still a change";

    Manager->GetNewDataCollectChannel(Key("P1"), Connection(1, "M"));
    EXPECT_TRUE(Manager->FreeChannel(2));
    EXPECT_FALSE(Manager->FreeChannel(2));
    // Index 2 was just freed, yet the next channel gets 3: indexes are not reused, so a late
    // message from an old program cannot hit a newer channel.
    EXPECT_EQ(Manager->GetNewDataCollectChannel(Key("P2"), Connection(1, "M"))->GetChannelIndex(), 3);
    Manager->ExternalMonitorClosing(1);
    EXPECT_EQ(Manager->GetNewDataCollectChannel(Key("P2"), Connection(1, "M"))->GetChannelIndex(), 4);
    EXPECT_EQ(ChannelIndexes(), (QList<int32_t>{3, 4}));
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(1), nullptr);
    // Six calls follow the count of 2, among them the FreeChannel(2) that returns false, and the
    // count ends at 8.
    EXPECT_EQ(changes, 8);
}

TEST_F(CollectionChannelsTest, TheCollectingStateDrivesTheProblemFlagAndTheEvents)
{
    TDataCollectChannel *channel = Manager->GetNewDataCollectChannel(Key("P1"), Connection(1, "M"));
    QStringList events;
    Manager->OnIsCollectingDataChangedForChannel = [&](TObject *, TDataCollectChannel *Channel) {
        events << "channel " + QString::number(Channel->GetChannelIndex());
    };
    Manager->OnDataCollectChannelsChanged = [&](TObject *) { events << "channels"; };
    EXPECT_TRUE(channel->GetProblemFlag()) << "a new channel has a problem";

    Manager->ExternalMonitorStateChange(1, emsRunningAndCollecting);
    EXPECT_TRUE(channel->GetIsCollectingData());
    EXPECT_FALSE(channel->GetProblemFlag());
    Manager->ExternalMonitorStateChange(1, emsRunningAndCollecting);
    EXPECT_EQ(events, (QStringList{"channel 1", "channels"})) << "no change, no events";
    Manager->ExternalMonitorStateChange(1, emsRunningButNotCollecting);
    EXPECT_TRUE(channel->GetProblemFlag());
    // Turning the visual warning off hides the problem without forgetting it: the flag reads
    // false, then true again once the warning is back on.
    channel->SetVisualWarning(false);
    EXPECT_FALSE(channel->GetProblemFlag()) << "stored, but not shown";
    channel->SetVisualWarning(true);
    // The channel had already stopped collecting, so closing is no change of that state and adds
    // no events. The count stays at 4, two for each of the two real changes.
    Manager->ExternalMonitorStateChange(1, emsClosed);
    EXPECT_EQ(events.size(), 4);
}

TEST_F(CollectionChannelsTest, ExternalValuesGoOutWithTheActivePatientOfTheirChannel)
{
    AliveChannel("P1");
    QStringList values;
    Manager->OnExternalData = [&](TObject *Sender, TStaticPatient *aPatient, const QString &Parameter,
                                  const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter) {
        EXPECT_EQ(Sender, Manager.get());
        values << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(aPatient ? aPatient->GetPatientCode() : QStringLiteral("none"), Parameter, ParameterUnit)
                      .arg(Time, 0, 'f', 2)
                      .arg(Value)
                      .arg(IsDelimiter);
    };
    Manager->ExternalDataPoint(1, "HR", "bpm", 46000.25, 72.5);
    Manager->ExternalRecordDelimiter(1, "HR", "bpm", 46000.5, 3);
    // Channel 9 does not exist, so this value and the delimiter after it never reach the handler;
    // the expected list has three entries for five calls.
    Manager->ExternalDataPoint(9, "HR", "bpm", 46000.25, 1);
    Manager->ExternalRecordDelimiter(9, "HR", "bpm", 46000.25, 1);
    // Deactivates the patient while the channel lives on. The value that follows is still
    // delivered, but with a null patient, so a handler of OnExternalData must be ready for null.
    Manager->PatientActivation(Folder("P1"), false, 0);
    Manager->ExternalDataPoint(1, "SpO2", "%", 46001, 97);
    EXPECT_EQ(values,
              (QStringList{"{P1} HR bpm 46000.25 72.5 0", "{P1} HR bpm 46000.50 3 1", "none SpO2 % 46001.00 97 0"}));

    // The unknown channel changes nothing, but a state report still refreshes the view.
    Manager->ExternalMonitorAlive(9, 0, "ghost");
    Manager->ExternalMonitorClosing(9);
    int refreshes = 0;
    // Counting starts after the two calls for the unknown channel above, so the one refresh comes
    // from the state report alone.
    Visualizer.OnSystemOKChanged = [&refreshes](TObject *) { ++refreshes; };
    Manager->ExternalMonitorStateChange(9, emsRunningAndCollecting);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ChannelIndexes(), QList<int32_t>{1});
}

TEST_F(CollectionChannelsTest, AValueThatCannotGoWhereItShouldIsSaidOncePerChannelAndCauseInTheLog)
{
    AliveChannel("P1");
    AliveChannel("P2");
    QStringList values;
    Manager->OnExternalData = [&](TObject *, TStaticPatient *aPatient, const QString &Parameter, const QString &,
                                  TDateTime, double Value, bool) {
        values << QStringLiteral("%1 %2 %3")
                      .arg(aPatient ? aPatient->GetPatientCode() : QStringLiteral("none"), Parameter,
                           QString::number(Value));
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double tomorrow = Start + 1;
    TWarningCapture log;
    // The rows are grouped by channel and cause, and a group gives one log line that quotes its
    // first value. The three rows of channel 7 give one line although the parameter differs; NaN
    // and infinity count as one cause, as do a NaN time and 1e300. The row at 1/48 of a day is
    // half an hour ahead: it is delivered and adds no line.
    const struct
    {
        int32_t Channel;
        const char *Parameter;
        TDateTime Time;
        double Value;
    } sent[] = {
        {7, "HR", Start, 70},
        {7, "SpO2", Start, 97},
        {7, "HR", Start, 71},
        {8, "HR", Start, 72},
        {1, "HR", Start, notANumber},
        {1, "HR", Start, std::numeric_limits<double>::infinity()},
        {1, "HR", tomorrow, 73},
        {1, "HR", tomorrow, 74},
        {1, "HR", Start + 1.0 / 48, 75},
        {1, "HR", notANumber, 76},
        {1, "HR", 1e300, 77},
    };
    for (const auto &value : sent)
        Manager->ExternalDataPoint(value.Channel, value.Parameter, "1/min", value.Time, value.Value);
    // Once P2 is inactive, the value and the delimiter still reach the handler, without a patient,
    // and together they give a single log line.
    Manager->PatientActivation(Folder("P2"), false, 0);
    Manager->ExternalDataPoint(2, "HR", "1/min", Start, 60);
    Manager->ExternalRecordDelimiter(2, "HR", "1/min", Start, 1);

    // Unknown channels and values that are no numbers go nowhere; the rest goes on as ever.
    EXPECT_EQ(values, QStringList({"{P1} HR 73", "{P1} HR 74", "{P1} HR 75", "none HR 60", "none HR 1"}));
    const QStringList said = log.InCategory("vorel.core");
    EXPECT_EQ(said,
              QStringList({"Collect program on channel 7: there is no such channel; its values are dropped (the "
                           "first: HR = 70 at 2025-12-09T12:00:00)",
                           "Collect program on channel 8: there is no such channel; its values are dropped (the "
                           "first: HR = 72 at 2025-12-09T12:00:00)",
                           "Collect program on channel 1: values that are not numbers are dropped (the first: HR = "
                           "nan at 2025-12-09T12:00:00)",
                           "Collect program on channel 1: values with a time in the future are kept as they came "
                           "(the first: HR = 73 at 2025-12-10T12:00:00)",
                           "Collect program on channel 1: values with a time that is no date are dropped (the "
                           "first: HR = 76 at nan)",
                           "Collect program on channel 2: its patient is no longer active; its values are dropped "
                           "(the first: HR = 60 at 2025-12-09T12:00:00)"}))
        << said.join('\n').toStdString();
}

// A collect program that leaves the bus without a word (killed, crashed): its channels stop
// collecting at once and show the problem, the log and a message say which bed and monitor;
// the bed can be started again at once and an abort frees the channel without waiting.
TEST_F(CollectionChannelsTest, AProgramThatLeavesTheBusStopsItsChannelsAtOnce)
{
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *messages = ui.get();
    SetUIServices(std::move(ui));
    Key("P1")->SetLastName("Li");
    Key("P1")->SetPatientLocation("Bed 1");
    // Same port and monitor name as AliveChannel uses by default, so it describes the connection
    // of channel 1 and can be used to start that bed again below.
    const TConnection monitor = Connection(1, "M");
    AliveChannel("P1");
    AliveChannel("P2", 2, "Quiet");
    // Channel 2 has no visual warning, so any flashing seen later must come from channel 1.
    Manager->GetDataCollectChannelFromIndex(2)->SetVisualWarning(false);
    for (const int32_t channel : {1, 2})
        Manager->ExternalMonitorStateChange(channel, emsRunningAndCollecting);
    EXPECT_FALSE(Visualizer.GetSystemProblemFlag());
    QStringList changed;
    Manager->OnIsCollectingDataChangedForChannel = [&](TObject *, TDataCollectChannel *Channel) {
        changed << QString::number(Channel->GetChannelIndex());
    };
    TWarningCapture log;

    // The second call for prog1 and the call for an unknown name must do nothing: one change
    // event, one log line and one message are expected for all three calls.
    Manager->CollectProgramLeft("prog1");
    Manager->CollectProgramLeft("prog1");
    Manager->CollectProgramLeft("someone else");
    const TDataCollectChannel *left = Manager->GetDataCollectChannelFromIndex(1);
    ASSERT_NE(left, nullptr) << "kept, so that the problem shows";
    EXPECT_FALSE(left->GetIsCollectingData());
    EXPECT_TRUE(left->GetCollectProgramLeft());
    EXPECT_TRUE(Manager->GetDataCollectChannelFromIndex(2)->GetIsCollectingData());
    EXPECT_EQ(changed, QStringList{"1"});
    EXPECT_EQ(ChannelItems().at(0)->ImageIndex, 1);
    EXPECT_TRUE(Visualizer.GetSystemProblemFlag());
    EXPECT_NE(Visualizer.GetFlashTimer(), nullptr);
    const QStringList said = log.InCategory("vorel.core");
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.front().startsWith("Collect program on channel 1 (monitor M, bed Bed 1) ended at "))
        << said.front().toStdString();
    EXPECT_TRUE(messages->Texts().isEmpty()) << "said once the bus's call is over";
    // The message is put off until the event loop runs, so it does not open in the middle of the
    // call from the bus.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages->Texts().size(), 1);
    EXPECT_TRUE(messages->Texts().front().startsWith("The monitor M on bed Bed 1 (Li) stopped at "))
        << messages->Texts().front().toStdString();

    // Free to start again; the new channel takes the left one's place.
    EXPECT_TRUE(Manager->CheckExternalCollect(Key("P1")->GetPatientID(), monitor, true));
    Manager->GetNewDataCollectChannel(Key("P1"), monitor);
    EXPECT_EQ(ChannelIndexes(), (QList<int32_t>{2, 3}));

    // A program without a visual warning stops as well, without flashing; an abort frees it at once.
    Manager->CollectProgramLeft("prog2");
    EXPECT_FALSE(Manager->GetDataCollectChannelFromIndex(2)->GetIsCollectingData());
    // The program of channel 2 has already left, so there is no answer to wait for. The channel is
    // freed inside this call, with no watcher step and no move of the clock.
    Manager->AbortConnections(Key("P2"));
    EXPECT_EQ(ChannelIndexes(), QList<int32_t>{3});
    EXPECT_FALSE(Manager->GetAbortProcessActive()) << "nothing to wait for";
    SetUIServices(nullptr);
}

// The line of every parameter whose last word was a value breaks just after that value; one
// the program had already broken (a pause) gets nothing more, nor does another program's channel.
TEST_F(CollectionChannelsTest, AProgramThatLeavesBreaksTheLineOfEachParameterAfterItsLastValue)
{
    SetUIServices(std::make_unique<RecordingUIServices>());
    AliveChannel("P1");
    AliveChannel("P2", 2);
    QStringList delivered;
    Manager->OnExternalData = [&](TObject *, TStaticPatient *aPatient, const QString &Parameter,
                                  const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter) {
        // Times are written as whole milliseconds after day 46000, so that a break one millisecond
        // after a value can be told from the value itself.
        delivered << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(aPatient ? aPatient->GetPatientCode() : QStringLiteral("none"), Parameter, ParameterUnit)
                         .arg((Time - 46000.0) * 86400000.0, 0, 'f', 0)
                         .arg(Value)
                         .arg(IsDelimiter ? "break" : "value");
    };
    const TDateTime second = 1.0 / 86400.0;
    Manager->ExternalDataPoint(1, "HR", "1/min", 46000.0 + 2 * second, 70);
    Manager->ExternalDataPoint(1, "SpO2", "%", 46000.0 + 2 * second, 97);
    Manager->ExternalDataPoint(1, "HR", "1/min", 46000.0 + 3 * second, 71);
    // Ends the SpO2 line before the program leaves, so SpO2 must get no second break.
    Manager->ExternalRecordDelimiter(1, "SpO2", "%", 46000.0 + 3 * second, 0);
    Manager->ExternalDataPoint(2, "HR", "1/min", 46000.0 + 3 * second, 80);
    delivered.clear();

    Manager->CollectProgramLeft("prog1");
    // The last HR value of channel 1 came at 3 seconds, or 3000 ms, and the break follows at 3001.
    // HR on channel 2 belongs to prog2 and is left alone.
    EXPECT_EQ(delivered, QStringList{"{P1} HR 1/min 3001 0 break"});
    Manager->CollectProgramLeft("prog1");
    EXPECT_EQ(delivered.size(), 1) << "once";
    // Lets the message put off by CollectProgramLeft come out while the recording services are
    // still installed; they are taken away on the next line.
    QCoreApplication::processEvents();
    SetUIServices(nullptr);
}

// A program calling for a channel this run never gave out (one of a run that crashed) is said
// once in the log and reached by Abort All; one that left is forgotten.
TEST_F(CollectionChannelsTest, AbortAllReachesAProgramCallingForAChannelNotGivenOut)
{
    AliveChannel("P1");
    Messenger->Sent.clear();
    const TWarningCapture log;
    // Channel 7 was never given out, yet the claim is accepted, and the repeated claim adds no
    // second log line. The claim for channel 1 comes from the program that already has it.
    EXPECT_TRUE(Manager->ClaimChannel(7, ":1.9"));
    EXPECT_TRUE(Manager->ClaimChannel(7, ":1.9"));
    EXPECT_TRUE(Manager->ClaimChannel(1, "prog1"));
    EXPECT_TRUE(Messenger->Sent.isEmpty());
    EXPECT_EQ(log.Containing(QStringLiteral("Collect program :1.9 calls for channel 7")).size(), 1)
        << log.All().toStdString();
    Manager->AbortConnections(nullptr);
    EXPECT_EQ(Messenger->Sent, (QStringList{":1.9 1033 7", "prog1 1033 1"}));
    // Channel 1 is the only channel the manager holds, so once it closes the abort can end without
    // the time-out. The wait below has to succeed before another channel is made.
    Manager->ExternalMonitorClosing(1);
    ASSERT_TRUE(Manager->WaitWhileAbortProcessActive());

    // Once it has left, nothing more is sent to it.
    Manager->CollectProgramLeft(":1.9");
    Messenger->Sent.clear();
    AliveChannel("P2");
    Manager->AbortConnections(nullptr);
    EXPECT_EQ(Messenger->Sent, QStringList{"prog2 1033 2"});
}

// The programs that reported themselves alive are kept on record while their channel lives, with
// the process the bus names for them and its start, so that a start after a crash finds them
// (and only them); a channel closed or left takes its program off.
TEST_F(CollectionChannelsTest, ProgramsStayOnRecordWhileTheirChannelLives)
{
    // Empties the record first, as taking also clears it; entries left by earlier tests would
    // otherwise spoil the count.
    TakeCollectProgramsOnRecord();
    AliveChannel("P1", 1, "M1");
    AliveChannel("P2", 2, "M2");
    AliveChannel("P2", 3, "M3");
    // Takes two of the three programs off in the two possible ways, closing in order and leaving
    // the bus, so that only prog1 remains.
    Manager->ExternalMonitorClosing(2);
    Manager->CollectProgramLeft("prog3");
    std::vector<TCollectProgramOnRecord> onRecord = TakeCollectProgramsOnRecord();
    ASSERT_EQ(onRecord.size(), 1U);
    EXPECT_EQ(onRecord.front().BusName, QStringLiteral("prog1"));
    EXPECT_EQ(onRecord.front().Channel, 1);
    EXPECT_EQ(onRecord.front().Monitor, QStringLiteral("M1"));
    EXPECT_EQ(onRecord.front().ProcessId, QCoreApplication::applicationPid());
    // The start time is kept beside the process ID because a system can give the same ID to a
    // later process; the two together tell them apart.
    EXPECT_EQ(onRecord.front().ProcessStart, ProcessStartOf(QCoreApplication::applicationPid()));
    EXPECT_GT(onRecord.front().ProcessStart, 0U);
    EXPECT_TRUE(TakeCollectProgramsOnRecord().empty()) << "taken once";
    // CollectProgramLeft puts its message off until events run, so they are run here while the
    // manager still exists.
    QCoreApplication::processEvents();
}

// However many callers and values, the log gets a few lines a minute; the rest is counted.
TEST_F(CollectionChannelsTest, TheFaultLogStaysSmallWhateverCollectProgramsSend)
{
    {
        // Lives in its own block so that this flood of 20000 callers, channels 100 to 20099, stays
        // out of the capture used further down.
        const TWarningCapture log;
        for (int32_t channel = 100; channel < 20100; ++channel)
            Manager->ExternalDataPoint(channel, "HR", "1/min", Start, 70);
        EXPECT_EQ(Manager->GetCollectorValueFaults().GetCount(TCollectorValueFault::UnknownChannel), 20000);
        EXPECT_EQ(log.InCategory("vorel.core").size(), TCollectorValueFaultLog::kLinesPerMinute);
    }

    TCollectorValueFaultLog faults;
    const auto start = TCollectorValueFaultLog::TClock::now();
    // Fixes the log's own time, so that the 15 notes surely fall within one minute and the next
    // minute starts when the test says so.
    faults.SetNowForTests(start);
    const TWarningCapture log;
    for (int caller = 0; caller < 15; ++caller)
        faults.Note(QStringLiteral("Caller %1").arg(caller), TCollectorValueFault::NotANumber, "HR", Start, 1);
    // A cause already said for this caller is counted but takes no line, which is why the count
    // below reaches 16 while only 5 lines are reported as not written.
    faults.Note("Caller 0", TCollectorValueFault::NotANumber, "HR", Start, 1);
    faults.SetNowForTests(start + std::chrono::seconds(61));
    faults.Note("Caller 0", TCollectorValueFault::ImpossibleTime, "HR", Start, 1);
    const QStringList said = log.InCategory("vorel.core");
    // Ten lines for callers 0 to 9 fill the first minute. The note 61 seconds after the start
    // first brings the line about the 5 held back, then its own, because its cause is new for
    // Caller 0: 10 + 1 + 1 = 12.
    ASSERT_EQ(said.size(), 12) << said.join('\n').toStdString();
    EXPECT_EQ(said.at(9),
              "Caller 9: values that are not numbers are dropped (the first: HR = 1 at 2025-12-09T12:00:00)");
    EXPECT_EQ(said.at(10), "Collect programs: 5 more lines about refused values were not written");
    EXPECT_TRUE(said.at(11).startsWith("Caller 0: values with a time that is no date")) << said.at(11).toStdString();
    EXPECT_EQ(faults.GetCount(TCollectorValueFault::NotANumber), 16);
}

TEST_F(CollectionChannelsTest, CheckExternalCollect)
{
    // The one channel the cases are checked against. A request is refused when patient, port and
    // monitor all match it; with COMportBlocks set, the same port alone is enough, whoever the
    // patient is. Port 4 is therefore allowed both times.
    Manager->GetNewDataCollectChannel(Key("P1"), Connection(3, "Bed 3"));
    struct Case
    {
        const char *PatientID;
        int32_t Port;
        const char *Monitor;
        bool COMportBlocks;
        bool Allowed;
    };
    for (const Case &c :
         {Case{"P1", 3, "Bed 3", false, false}, Case{"P1", 3, "Bed 3", true, false},
          Case{"P1", 3, "Bed 9", false, true}, Case{"P1", 3, "Bed 9", true, false}, Case{"P2", 3, "Bed 3", false, true},
          Case{"P2", 3, "Bed 3", true, false}, Case{"P1", 4, "Bed 3", false, true}, Case{"P1", 4, "Bed 3", true, true}})
        EXPECT_EQ(Manager->CheckExternalCollect(c.PatientID, Connection(c.Port, c.Monitor), c.COMportBlocks), c.Allowed)
            << c.PatientID << " " << c.Port << " " << c.Monitor << " " << c.COMportBlocks;
}

TEST_F(CollectionChannelsTest, MessagesReachOnlyProgramsThatReportedThemselvesAlive)
{
    Manager->GetNewDataCollectChannel(Key("P1"), Connection(1, "M"));
    // The channel exists, but no program has reported for it, so there is no address and both
    // messages are dropped without an error.
    Manager->SendStopMessage(1);
    Manager->SendShowMessage(1);
    EXPECT_TRUE(Messenger->Sent.isEmpty());
    // The bus name becomes the handle that messages are sent to, not the number given before it.
    Manager->ExternalMonitorAlive(1, 0x1234, ":1.42");
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(1)->GetCollectProgramHandle(), QStringLiteral(":1.42"));
    Manager->SendStopMessage(1);
    Manager->SendShowMessage(1);
    Manager->SendAbortMessage(1);
    // There is no channel 2, so nothing is sent and the list below holds three messages for four
    // calls.
    Manager->SendStopMessage(2);
    EXPECT_EQ(Messenger->Sent, (QStringList{":1.42 1027 1", ":1.42 1031 1", ":1.42 1033 1"}));
}

// The visualizer rebuilds only its own items, in channel order, each with caption and hint
// "<last name> <ID> <monitor>" and the image of its state.
TEST_F(CollectionChannelsTest, TheVisualizerShowsEachChannelWithItsStateImage)
{
    // An action of the menu's owner, placed before the channel items; with "After" further down it
    // shows that rebuilding leaves foreign actions alone.
    QAction *own = Popup.addAction("Abort all");
    Key("P1")->SetLastName("Li");
    Key("P2")->SetLastName("Berg");
    EXPECT_TRUE(Visualizer.GetSystemOK());
    Manager->GetNewDataCollectChannel(Key("P1"), Connection(1, "Bed 1"));
    Manager->GetNewDataCollectChannel(Key("P2"), Connection(2, "Bed 2", false));
    Manager->GetNewDataCollectChannel(Key("P2"), Connection(3, "Bed 3"));
    Manager->ExternalMonitorStateChange(3, emsRunningAndCollecting);
    Popup.addAction("After");

    QList<TExtDataChannelMenuItem *> items = ChannelItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(Popup.actions().front(), own);
    EXPECT_EQ(Popup.actions().size(), 5);
    const QStringList captions = {"Li P1 Bed 1", "Berg P2 Bed 2", "Berg P2 Bed 3"};
    // Channel 1 does not collect and warns, so it shows 1. Channel 2 does not collect either but
    // has its warning off, so it shows 2 like a confirmed problem. Channel 3 collects and shows 0.
    const QList<int32_t> images = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->ChannelIndex, i + 1);
        EXPECT_EQ(items[i]->text(), captions[i]);
        EXPECT_EQ(items[i]->toolTip(), captions[i]);
        EXPECT_EQ(items[i]->ImageIndex, images[i]);
        EXPECT_FALSE(items[i]->Video);
        // Each test icon has a single colour, so comparing one pixel is enough to tell which image
        // was set.
        EXPECT_EQ(items[i]->icon().pixmap(8, 8).toImage().pixel(0, 0),
                  Images.GetIcon(images[i]).pixmap(8, 8).toImage().pixel(0, 0));
    }
    EXPECT_FALSE(Visualizer.GetSystemOK());
    EXPECT_TRUE(Visualizer.GetSystemProblemFlag());

    // Freeing both channels that do not collect leaves channel 3, so the whole system counts as OK
    // again. The menu then holds the two foreign actions and one channel item.
    Manager->FreeChannel(1);
    Manager->FreeChannel(2);
    EXPECT_EQ(ChannelItems().size(), 1);
    EXPECT_TRUE(Visualizer.GetSystemOK());
    EXPECT_FALSE(Visualizer.GetSystemProblemFlag());
    EXPECT_EQ(Popup.actions().size(), 3);

    TCollectChannelsVisualizer orphan;
    try {
        // A visualizer that was never given a manager throws on Update, and the text is compared
        // word for word.
        orphan.Update();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Exception:Glömde PatientManager. kjdsa8793"));
    }
}

TEST_F(CollectionChannelsTest, AMonitorWithoutVisualWarningNeverFlashes)
{
    int flashes = 0;
    Visualizer.OnProblemFlash = [&flashes](TObject *) { ++flashes; };
    Manager->GetNewDataCollectChannel(Key("P1"), Connection(1, "M", false));
    Manager->ExternalMonitorStateChange(1, emsRunningAndCollecting);
    Manager->ExternalMonitorStateChange(1, emsRunningButNotCollecting);
    EXPECT_EQ(ChannelItems().at(0)->ImageIndex, 2);
    // The two system flags differ here: a channel that does not collect makes the system not OK,
    // but without a visual warning it is no problem to flash about.
    EXPECT_FALSE(Visualizer.GetSystemProblemFlag());
    // With no timer at all no flash can come later, so the zero count below needs no waiting.
    EXPECT_EQ(Visualizer.GetFlashTimer(), nullptr);
    EXPECT_FALSE(Visualizer.GetSystemOK());
    EXPECT_EQ(flashes, 0);
}

// Clicking a channel in problem state marks the problem seen, shows the collect program, and
// stops the flashing once no problem is left.
TEST_F(CollectionChannelsTest, ClickingAProblemChannelConfirmsItAndStopsTheFlashing)
{
    int flashes = 0;
    Visualizer.OnProblemFlash = [&flashes](TObject *) { ++flashes; };
    // Both channels are alive but have not reported that they collect, so each starts as a problem
    // and the flash timer runs.
    AliveChannel("P1");
    AliveChannel("P2");
    ASSERT_NE(Visualizer.GetFlashTimer(), nullptr);
    EXPECT_EQ(Visualizer.GetFlashTimer()->interval(), 500);
    EXPECT_TRUE(Visualizer.GetFlashTimer()->isActive());
    QElapsedTimer waited;
    waited.start();
    // The flash timer runs in real time, so the loop stops at the first flash; the 5 seconds only
    // bound the wait if none comes.
    while (flashes == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(flashes, 0);

    ChannelItems().at(0)->trigger();
    EXPECT_EQ(ChannelItems().at(0)->ImageIndex, 2);
    EXPECT_EQ(ChannelItems().at(1)->ImageIndex, 1);
    EXPECT_NE(Visualizer.GetFlashTimer(), nullptr) << "channel 2 still has a problem";
    ChannelItems().at(1)->trigger();
    EXPECT_EQ(ChannelItems().at(1)->ImageIndex, 2);
    EXPECT_EQ(Visualizer.GetFlashTimer(), nullptr);
    EXPECT_FALSE(Visualizer.GetSystemProblemFlag());
    // Each click sent the show message to the program of its own channel; confirming the problem
    // and showing the program happen in the same click.
    EXPECT_EQ(Messenger->Sent, (QStringList{"prog1 1031 1", "prog2 1031 2"}));

    // A video item shows the video instead.
    bool video = false;
    Manager->OnShowVideo = [&video](TObject *) { video = true; };
    TExtDataChannelMenuItem videoItem;
    videoItem.Video = true;
    // The item is passed straight to the click handler, as it is not in the menu. The count of 2
    // below shows that no collect program was sent a message for it.
    Visualizer.ChannelClicked(&videoItem);
    EXPECT_TRUE(video);
    EXPECT_EQ(Messenger->Sent.size(), 2);
}

} // namespace
