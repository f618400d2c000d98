#include "automation_fixture.h"

namespace {

bool Succeeded(const QDBusMessage &Reply) { return Reply.type() == QDBusMessage::ReplyMessage; }

} // namespace

TEST_F(AutomationTest, ChannelCallsReachThePatientManagerForTheirChannel)
{
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorAlive", {channel, 77})));
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel)->GetCollectProgramHandle(), client.UniqueName());

    EXPECT_TRUE(Succeeded(client.Call("ExternalData", {channel, S("HR"), S("1/min"), 46000.5, 72.5})));
    EXPECT_TRUE(Succeeded(client.Call("RecordDelimiter", {channel, S("HR"), S("1/min"), 46000.75, 3})));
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
    EXPECT_EQ(Manager->GetDataCollectChannelFromIndex(channel), nullptr);
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(AutomationTest, EntriesByPatientIdAndUpdateGoToTheMainWindow)
{
    BusClient client(ServerName());
    EXPECT_TRUE(Succeeded(client.Call("RemoteDataEntry", {S("12"), S("HR"), S("1/min"), 46000.5, 72.0})));
    EXPECT_TRUE(
        Succeeded(client.Call("RemoteDataEntrySpec", {S("12"), S("Glucose"), S("MD1"), S("mmol/l"), 46000.25, 5.5})));
    EXPECT_TRUE(
        Succeeded(client.Call("RemoteDataEntrySpec", {S("12"), S("Glucose"), S(""), S("mmol/l"), 46000.0, 6.0})));
    EXPECT_TRUE(Succeeded(client.Call("Update")));
    EXPECT_EQ(Host.Calls,
              (QStringList{"NewRemoteDataPoint 12 HR [] 1/min 46000.5 72",
                           "NewRemoteDataPoint 12 Glucose [MD1] mmol/l 46000.25 5.5",
                           "NewRemoteDataPoint 12 Glucose [] mmol/l 46000 6", "DoDelayedUpdateSeries 1 0"}));
    EXPECT_TRUE(Values.isEmpty());
}

TEST_F(AutomationTest, IgnoredCallsAnswerSuccessAndChangeNothing)
{
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    ASSERT_TRUE(Succeeded(client.Call("ExternalMonitorStateChange", {channel, 2})));
    for (const QDBusMessage &reply :
         {client.Call("ExternalMonitorStateChange", {5, 7}), client.Call("ExternalMonitorStateChange", {channel, 7}),
          client.Call("ExternalMonitorStateChange", {channel, -1}),
          client.Call("SaveFileName", {channel, S("/tmp/base"), 3}),
          client.Call("ExternalData", {99, S("HR"), S("x"), 1.0, 2.0}), client.Call("ExternalMonitorClosing", {99})})
        EXPECT_TRUE(Succeeded(reply)) << reply.errorMessage().toStdString();
    ASSERT_NE(Manager->GetDataCollectChannelFromIndex(channel), nullptr);
    EXPECT_TRUE(Manager->GetDataCollectChannelFromIndex(channel)->GetIsCollectingData());
    EXPECT_EQ(Manager->GetDataCollectChannels().size(), 1u);
    EXPECT_TRUE(Values.isEmpty());
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(AutomationTest, FailuresComeBackAsErrorsOfTheCall)
{
    BusClient client(ServerName());
    Host.Failure = QStringLiteral("Disk full 4711");
    for (const QDBusMessage &reply :
         {client.Call("Update"), client.Call("RemoteDataEntry", {S("12"), S("HR"), S("1/min"), 1.0, 2.0})})
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), "IVorel.Error.Failed");
        EXPECT_EQ(reply.errorMessage(), "Disk full 4711");
    }

    // Wrong argument types get the bus library's own error; the server goes on serving.
    const QDBusMessage wrong = client.Call("ExternalData", {S("one"), 2});
    EXPECT_EQ(wrong.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(wrong.errorName().startsWith("org.freedesktop.DBus.Error.")) << wrong.errorName().toStdString();
    Host.Failure.clear();
    EXPECT_TRUE(Succeeded(client.Call("Update")));
}

TEST_F(AutomationTest, WithoutAHostCallsChangeNothing)
{
    SetAutomationHost(nullptr);
    BusClient client(ServerName());
    const int32_t channel = NewChannel("P1");
    EXPECT_TRUE(Succeeded(client.Call("ExternalData", {channel, S("HR"), S("1/min"), 1.0, 2.0})));
    EXPECT_TRUE(Succeeded(client.Call("Update")));
    EXPECT_TRUE(Values.isEmpty());
    EXPECT_EQ(ClientCount(), 1);
}
