#include "automation_fixture.h"

#include "support/warning_capture.h"

#include <limits>

namespace {

// Tells a normal reply from an error reply only; a dropped value or an ignored call counts as
// success here too.
bool Succeeded(const QDBusMessage &Reply) { return Reply.type() == QDBusMessage::ReplyMessage; }

} // namespace

TEST_F(AutomationTest, ChannelCallsReachThePatientManagerForTheirChannel)
{
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorAlive", {channel, 77})));
    // The handle kept is the caller's unique bus name, not the number 77 passed as argument.
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel)->GetCollectProgramHandle(), client.UniqueName());

    EXPECT_TRUE(Succeeded(client.Call("ExternalData", {channel, S("HR"), S("1/min"), 46000.5, 72.5})));
    EXPECT_TRUE(Succeeded(client.Call("RecordDelimiter", {channel, S("HR"), S("1/min"), 46000.75, 3})));
    // State 2 starts collecting and state 1, sent below, ends it; the channel itself stays in both
    // cases.
    EXPECT_TRUE(Succeeded(client.Call("ExternalMonitorStateChange", {channel, 2})));
    EXPECT_TRUE(Manager->GetDataCollectChannelFromIndex(channel)->GetIsCollectingData());
    EXPECT_TRUE(Succeeded(client.Call("ExternalMonitorStateChange", {channel, 1})));
    EXPECT_FALSE(Manager->GetDataCollectChannelFromIndex(channel)->GetIsCollectingData());

    // A deactivated patient's channel still delivers, without a patient.
    Manager->PatientActivation(Folder("P1"), false, 0);
    EXPECT_TRUE(Succeeded(client.Call("ExternalData", {channel, S("SpO2"), S("%"), 46001.0, 97.0})));
    EXPECT_EQ(Values,
              (QStringList{"P1 HR 1/min 46000.5 72.5", "P1 HR 1/min 46000.75 3 delimiter", "none SpO2 % 46001 97"}));

    EXPECT_TRUE(Succeeded(client.Call("ExternalMonitorClosing", {channel})));
    // Closing removes the channel, unlike a program that merely leaves the bus, whose channel is
    // kept.
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel), nullptr);
    // Data that arrives by channel goes to the manager alone and never through the main window's
    // entry points.
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(AutomationTest, EntriesByPatientIdAndUpdateGoToTheMainWindow)
{
    BusClient client(ServerName());
    EXPECT_TRUE(Succeeded(client.Call("RemoteDataEntry", {S("P1"), S("HR"), S("1/min"), 46000.5, 72.0})));
    EXPECT_TRUE(
        Succeeded(client.Call("RemoteDataEntrySpec", {S("P2"), S("Glucose"), S("MD1"), S("mmol/l"), 46000.25, 5.5})));
    // An empty measurement place is accepted and gives the same "[]" as RemoteDataEntry, which has
    // no such argument.
    EXPECT_TRUE(
        Succeeded(client.Call("RemoteDataEntrySpec", {S("P1"), S("Glucose"), S(""), S("mmol/l"), 46000.0, 6.0})));
    EXPECT_TRUE(Succeeded(client.Call("Update")));
    // The closing "1 0" are the two flags of the update: read again, and not only the series with
    // a changed parameter.
    EXPECT_EQ(Host.Calls,
              (QStringList{"NewRemoteDataPoint P1 HR [] 1/min 46000.5 72",
                           "NewRemoteDataPoint P2 Glucose [MD1] mmol/l 46000.25 5.5",
                           "NewRemoteDataPoint P1 Glucose [] mmol/l 46000 6", "DoDelayedUpdateSeries 1 0"}));
    EXPECT_TRUE(Values.isEmpty());
}

// Values that cannot go where they should are dropped where they come in, answered as any other
// call and said in the log once per program and cause; the count goes on.
TEST_F(AutomationTest, RefusedValuesByPatientIdAndChannelAreDroppedAndSaidOncePerCause)
{
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorAlive", {channel, 0})));
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *Method;
        QList<QVariant> Arguments;
        // Null where an earlier row already caused the message. Both entry methods share one
        // account: the infinite value sent by RemoteDataEntrySpec adds no message after the NaN
        // sent by RemoteDataEntry.
        const char *Cause;
    } refused[] = {
        {"RemoteDataEntry", {S("P5"), S("HR"), S("1/min"), 46000.5, 70.0}, "its patient is no longer active"},
        {"RemoteDataEntry", {S("12"), S("HR"), S("1/min"), 46000.5, 71.0}, nullptr},
        {"RemoteDataEntry", {S("P1"), S("HR"), S("1/min"), 46000.5, notANumber}, "values that are not numbers"},
        {"RemoteDataEntrySpec", {S("P1"), S("HR"), S("A"), S("1/min"), 46000.5, infinite}, nullptr},
        {"RemoteDataEntry", {S("P1"), S("HR"), S("1/min"), notANumber, 72.0}, "a time that is no date"},
        {"RemoteDataEntry", {S("P1"), S("HR"), S("1/min"), -1e9, 73.0}, nullptr},
        {"ExternalData", {channel, S("HR"), S("1/min"), infinite, 74.0}, "a time that is no date"},
        {"ExternalData", {channel, S("HR"), S("1/min"), 46000.5, infinite}, "values that are not numbers"},
    };
    // Begins after the channel is set up, so only what the refused calls log is captured.
    const TWarningCapture log;
    for (const auto &call : refused) {
        const QDBusMessage reply = client.Call(call.Method, call.Arguments);
        EXPECT_TRUE(Succeeded(reply)) << call.Method << " " << reply.errorMessage().toStdString();
    }
    EXPECT_TRUE(Host.Calls.isEmpty()) << Host.Calls.join('|').toStdString();
    EXPECT_TRUE(Values.isEmpty()) << Values.join('|').toStdString();
    const QStringList said = log.InCategory("vorel.core");
    QStringList expected;
    // The rows stand in the order of their messages, so said[i] and expected[i] belong together; a
    // new row with a cause has to keep that order.
    for (const auto &call : refused)
        if (call.Cause)
            expected << QString::fromLatin1(call.Cause);
    ASSERT_EQ(said.size(), expected.size()) << said.join('\n').toStdString();
    const QString byPatientID = QStringLiteral("Collect program %1 entering by patient ID: ").arg(client.UniqueName());
    for (qsizetype i = 0; i < said.size(); ++i) {
        // Of the five messages the first three come from entries by patient ID and the last two
        // from the channel, which reports its causes afresh although the program is the same.
        EXPECT_TRUE(
            said[i].startsWith(i < 3 ? byPatientID : QStringLiteral("Collect program on channel %1: ").arg(channel)))
            << said[i].toStdString();
        EXPECT_TRUE(said[i].contains(expected[i])) << said[i].toStdString();
    }
    const TCollectorValueFaultLog &faults = Manager->GetCollectorValueFaults();
    // The counts take in all eight rows, logged or not: two patients not active, three values (one
    // NaN, two infinite) and three times (NaN, -1e9 and infinite).
    EXPECT_EQ(faults.GetCount(TCollectorValueFault::PatientNotActive), 2);
    EXPECT_EQ(faults.GetCount(TCollectorValueFault::NotANumber), 3);
    EXPECT_EQ(faults.GetCount(TCollectorValueFault::ImpossibleTime), 3);
}

// A collect program that leaves the bus without closing (killed, crashed) stops its channel
// within the moment it takes the bus to say so.
TEST_F(AutomationTest, AProgramLeavingTheBusStopsItsChannel)
{
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorAlive", {channel, 0})));
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorStateChange", {channel, 2})));
    // The pointer is used after the client has gone, which holds only because leaving the bus does
    // not remove the channel.
    const TDataCollectChannel *collecting = Manager->GetDataCollectChannelFromIndex(channel);
    ASSERT_TRUE(collecting->GetIsCollectingData());
    client.Close();
    // The bus reports the departure as an event, so the state cannot be checked straight after
    // Close.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !collecting->GetIsCollectingData(); }, 5000));
    EXPECT_TRUE(collecting->GetCollectProgramLeft());
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel), collecting) << "kept until started again or aborted";
}

TEST_F(AutomationTest, IgnoredCallsAnswerSuccessAndChangeNothing)
{
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    // Collecting is switched on first, so that an unknown state wrongly taken as a stop would show
    // below.
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorStateChange", {channel, 2})));
    // The calls cover channels that do not exist (5 and 99), states outside the known ones (7 and
    // -1) and a file name, which has no effect. All six are made before the first reply is
    // checked.
    for (const QDBusMessage &reply :
         {client.Call("ExternalMonitorStateChange", {5, 7}), client.Call("ExternalMonitorStateChange", {channel, 7}),
          client.Call("ExternalMonitorStateChange", {channel, -1}),
          client.Call("SaveFileName", {channel, S("/tmp/base"), 3}),
          client.Call("ExternalData", {99, S("HR"), S("x"), 1.0, 2.0}), client.Call("ExternalMonitorClosing", {99})})
        EXPECT_TRUE(Succeeded(reply)) << reply.errorMessage().toStdString();
    ASSERT_NE(Manager->GetDataCollectChannelFromIndex(channel), nullptr);
    EXPECT_TRUE(Manager->GetDataCollectChannelFromIndex(channel)->GetIsCollectingData());
    // Unknown channel numbers are not created on demand; only the one from NewChannel exists.
    EXPECT_EQ(Manager->GetDataCollectChannels().size(), 1u);
    EXPECT_TRUE(Values.isEmpty());
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(AutomationTest, FailuresComeBackAsErrorsOfTheCall)
{
    BusClient client(ServerName());
    Host.Failure = QStringLiteral("Disk full 4711");
    for (const QDBusMessage &reply :
         {client.Call("Update"), client.Call("RemoteDataEntry", {S("P1"), S("HR"), S("1/min"), 1.0, 2.0})})
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        // The exception's text crosses the bus unchanged under the server's own error name, which
        // sets it apart from errors of the bus library.
        EXPECT_EQ(reply.errorName(), "IVorel.Error.Failed");
        EXPECT_EQ(reply.errorMessage(), "Disk full 4711");
    }

    // Wrong argument types get the bus library's own error; the server goes on serving.
    const QDBusMessage wrong = client.Call("ExternalData", {S("one"), 2});
    EXPECT_EQ(wrong.type(), QDBusMessage::ErrorMessage);
    // Only the prefix is compared, since the rest of the name is the library's choice.
    EXPECT_TRUE(wrong.errorName().startsWith("org.freedesktop.DBus.Error.")) << wrong.errorName().toStdString();
    Host.Failure.clear();
    EXPECT_TRUE(Succeeded(client.Call("Update")));
}

TEST_F(AutomationTest, WithoutAHostCallsChangeNothing)
{
    // Takes back what SetUp registered while the server stays published; clearing it once more in
    // TearDown changes nothing.
    SetAutomationHost(nullptr);
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    // The channel exists in the manager, yet its value does not arrive: without a host the call is
    // answered and dropped.
    EXPECT_TRUE(Succeeded(client.Call("ExternalData", {channel, S("HR"), S("1/min"), 1.0, 2.0})));
    EXPECT_TRUE(Succeeded(client.Call("Update")));
    EXPECT_TRUE(Values.isEmpty());
    // Clients are counted whether or not a host is there, and two calls from one connection count
    // once.
    EXPECT_EQ(ClientCount(), 1);
}
