/*
 * Counts the server's clients as bus connections make calls and leave, first with connections
 * opened in this process, then with a collector process that is killed. The server works in the
 * thread of the test, so each wait for a changed count runs the event loop.
 */
#include "automation_fixture.h"

#include <QProcess>

TEST_F(AutomationTest, ClientsCountFromTheirFirstCallUntilTheyLeaveTheBus)
{
    QList<int32_t> notified;
    Server->GetClients().OnClientCountChanged = [&notified](int32_t Count) { notified << Count; };
    auto first = std::make_unique<BusClient>(ServerName());
    BusClient second(ServerName());
    BusClient silent(ServerName());
    ASSERT_TRUE(first->IsConnected());
    // Three connections are open by now, yet being connected alone counts for nothing.
    EXPECT_EQ(ClientCount(), 0);
    first->Call("Update");
    first->Call("SaveFileName", {1, QStringLiteral("x"), 0});
    // Channel 5 was never made, but the ignored call still makes its caller a client.
    second.Call("ExternalMonitorStateChange", {5, 7});
    EXPECT_EQ(ClientCount(), 2);
    EXPECT_EQ(AutomationClientCount(), 0) << "a test server is not the program's registered one";

    first->Close();
    EXPECT_TRUE(ProcessEventsUntil([&] { return ClientCount() == 1; }));
    // The second call of first adds no step: 1 and 2 are the first calls of first and second, the
    // last 1 is the close.
    EXPECT_EQ(notified, (QList<int32_t>{1, 2, 1}));
}

TEST_F(AutomationTest, AKilledClientProcessIsDroppedAtOnce)
{
    QProcess collect;
    collect.start(QStringLiteral(VOREL_DEMOCOLLECT), {"99", "0", Folder("P1"), "1", "P1", "Li", "M", "--no-window",
                                                      "--interval", "60000", "--server", ServerName()});
    ASSERT_TRUE(collect.waitForStarted());
    ASSERT_TRUE(ProcessEventsUntil([&] { return ClientCount() == 1; })) << collect.readAllStandardError().constData();
    collect.kill();
    EXPECT_TRUE(ProcessEventsUntil([&] { return ClientCount() == 0; }));
    collect.waitForFinished();
}
