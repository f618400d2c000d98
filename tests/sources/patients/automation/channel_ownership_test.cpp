/*
 * Checks that a channel is tied to one bus connection in both directions. The first caller to name
 * a channel becomes its owner; calls by others are refused, and the signals for the channel go to
 * the owner alone. Both tests therefore claim channels with ExternalMonitorAlive before anything
 * else is tried.
 */
#include "automation_fixture.h"

TEST_F(AutomationTest, AChannelBelongsToTheProgramThatCalledForItFirst)
{
    BusClient owner(ServerName());
    BusClient other(ServerName());
    const int32_t channel = NewChannel("P1");
    ASSERT_EQ(owner.Call("ExternalMonitorAlive", {channel, 0}).type(), QDBusMessage::ReplyMessage);

    // Every channel method is tried by the second program, even ExternalMonitorAlive, so
    // announcing itself again cannot take the channel over.
    for (const QDBusMessage &reply :
         {other.Call("ExternalData", {channel, S("HR"), S("1/min"), 1.0, 99.0}),
          other.Call("RecordDelimiter", {channel, S("HR"), S("1/min"), 1.0, 1}),
          other.Call("ExternalMonitorAlive", {channel, 0}), other.Call("ExternalMonitorStateChange", {channel, 2}),
          other.Call("ExternalMonitorClosing", {channel})})
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        // Unlike an ignored call, which answers success, a call on another program's channel is an
        // error the caller can see.
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.AccessDenied");
    }
    // The refused calls must leave no trace: the channel was not closed, its owner not replaced,
    // collecting not started and no value delivered.
    const TDataCollectChannel *kept = Manager->GetDataCollectChannelFromIndex(channel);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetCollectProgramHandle(), owner.UniqueName());
    EXPECT_FALSE(kept->GetIsCollectingData());
    EXPECT_TRUE(Values.isEmpty());

    // The refusals cost the owner nothing, and its value 72 is the only one recorded, not the
    // other's 99.
    EXPECT_EQ(owner.Call("ExternalData", {channel, S("HR"), S("1/min"), 1.0, 72.0}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(Values, QStringList{"P1 HR 1/min 1 72"});
}

TEST_F(AutomationTest, EachProgramReceivesOnlyItsOwnChannelsSignals)
{
    BusClient first(ServerName());
    BusClient second(ServerName());
    BusClient bystander(ServerName());
    // The recorders subscribe before any signal is sent, as a signal is not kept for later
    // listeners.
    SignalRecorder firstSignals(first, ServerName());
    SignalRecorder secondSignals(second, ServerName());
    SignalRecorder bystanderSignals(bystander, ServerName());
    const int32_t one = NewChannel("P1");
    const int32_t two = NewChannel("P2", 2);
    ASSERT_EQ(first.Call("ExternalMonitorAlive", {one, 0}).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(second.Call("ExternalMonitorAlive", {two, 0}).type(), QDBusMessage::ReplyMessage);
    // Makes the bystander a client the server knows but that owns no channel, so a signal sent to
    // all clients would reach it.
    ASSERT_EQ(bystander.Call("Update").type(), QDBusMessage::ReplyMessage);

    Manager->SendStopMessage(one);
    Manager->SendShowMessage(two);
    Manager->SendAbortMessage(one);
    // Waits for the exact number each owner expects; a surplus signal is caught by the comparisons
    // below.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return firstSignals.Received.size() == 2 && secondSignals.Received.size() == 1; }));
    // A round trip after the signals: anything addressed to the others would have come by now.
    ASSERT_EQ(bystander.Call("Update").type(), QDBusMessage::ReplyMessage);
    // Hands out whatever is still queued in this thread before the absence of further signals is
    // checked.
    QCoreApplication::processEvents();
    // Channel numbers start at 1 in a new manager, so P1's channel is 1 and P2's is 2; the order
    // of sending, Stop before Abort, is kept.
    EXPECT_EQ(firstSignals.Received, (QStringList{"Stop 1", "Abort 1"}));
    EXPECT_EQ(secondSignals.Received, QStringList{"Show 2"});
    EXPECT_TRUE(bystanderSignals.Received.isEmpty());
}
