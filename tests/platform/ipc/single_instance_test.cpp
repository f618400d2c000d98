/*
 * Tests how one running instance per edition is ensured over the session bus, and how later
 * programs hand it file names and messages. A TInstanceClaim takes the edition's bus name and
 * registers an object at /TfrmMain, and support helpers play the other program. File names that
 * come before a taker is set are kept, while messages are dropped. Deliveries need the event loop,
 * so tests wait with ProcessEventsUntil.
 */
#include "platform/ipc/session_bus.h"
#include "platform/ipc/single_instance.h"
#include "support/dbus_description.h"
#include "support/instance_peers.h"
#include "support/qstring_print.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An edition name of this test's own, so that tests side by side never meet on the bus.
QString TestEdition(const char *Suffix)
{
    return QStringLiteral("Test%1P%2").arg(QString::fromLatin1(Suffix)).arg(QCoreApplication::applicationPid());
}

// Skipping in SetUp keeps the test body from running, so tests may assume a working bus.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus";
    }
};

} // namespace

// Only builds strings, so it does not use the fixture and runs without a bus too.
TEST(InstanceBusNameTest, IsTheEditionsMutexNameUnderTheLibrarysName)
{
    EXPECT_EQ(InstanceBusName(QStringLiteral("JUXvorel")), QStringLiteral("IVorel.JUXvorelMutex"));
    EXPECT_EQ(InstanceBusName(QStringLiteral("MUBvorel")), QStringLiteral("IVorel.MUBvorelMutex"));
}

TEST_F(SingleInstanceTest, AProbeClaimsNothingSoTheStartingInstanceStillGetsItsName)
{
    const QString edition = TestEdition("Probe");
    EXPECT_FALSE(IsInstanceRunning(edition));
    EXPECT_FALSE(BusNameHasOwner(InstanceBusName(edition))) << "the probe left nothing behind";

    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);
    EXPECT_TRUE(claim.IsClaimed());
    EXPECT_TRUE(IsInstanceRunning(edition));

    // Releasing must free the name at once, and the same object must be able to claim it again.
    claim.Release();
    EXPECT_FALSE(IsInstanceRunning(edition));
    ASSERT_EQ(claim.Claim(), icrClaimed);
}

TEST_F(SingleInstanceTest, ANameHeldElsewhereMeansAnInstanceRunsAndLeavesNothingRegistered)
{
    const QString edition = TestEdition("Held");
    // Holds the edition's name as another program would, so the claim below meets a real owner.
    FakeInstance other(edition, true);
    ASSERT_TRUE(other.IsClaimed());
    {
        TInstanceClaim claim(edition);
        EXPECT_EQ(claim.Claim(), icrRunning);
        EXPECT_FALSE(claim.IsClaimed());
        // A refused claim must take its object off the path again. Otherwise this program would
        // keep answering there although it is not the instance.
        EXPECT_EQ(SessionBus().objectRegisteredAt(QStringLiteral("/TfrmMain")), nullptr);
    }
    EXPECT_TRUE(IsInstanceRunning(edition)) << "the other instance keeps its name";
}

TEST_F(SingleInstanceTest, HandedOverNamesWaitForATakerAndArriveWholeAndInOrder)
{
    const QString edition = TestEdition("Order");
    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);
    // Blanks, a letter outside ASCII, a line break and quotes are all legal in a Linux file name
    // and must arrive unchanged, not split or escaped.
    const QString odd = QStringLiteral("/tmp/a b\xE4\n\"c\".vrl");
    const QStringList names = {QStringLiteral("first.vrl"), odd, QStringLiteral("third.vrl")};

    // Every call is answered at once, while nobody takes the names yet.
    EXPECT_EQ(HandOverFromAnotherProgram(edition, names), QStringList({"", "", ""}));
    QStringList taken;
    // Runs the loop once with no taker set, so names that were merely queued as events would be
    // lost here and missed below.
    QCoreApplication::processEvents();
    // Setting the taker must not call it from within this line, since the caller may not be ready
    // yet. Hence the list is still empty right after it.
    claim.SetOnFileName([&](const QString &Name) { taken << Name; });
    EXPECT_TRUE(taken.isEmpty()) << "they are handed on from the event loop";
    ASSERT_TRUE(ProcessEventsUntil([&] { return taken.size() == 3; }));
    EXPECT_EQ(taken, names);

    // With a taker, a later name follows at once.
    EXPECT_EQ(HandOverFromAnotherProgram(edition, {QStringLiteral("fourth.vrl")}), QStringList({""}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return taken.size() == 4; }));
    EXPECT_EQ(taken.back(), QStringLiteral("fourth.vrl"));
}

TEST_F(SingleInstanceTest, ANameThatComesWhileOneOpensWaitsForIt)
{
    const QString edition = TestEdition("Nested");
    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);
    QStringList events;
    // The second name is handed over while the taker is still busy with the first. Were it
    // delivered at once, the events would read begin first, begin second, end second, end first.
    claim.SetOnFileName([&](const QString &Name) {
        events << QStringLiteral("begin ") + Name;
        // Opening the first runs a nested loop, in which the second arrives.
        if (Name == QStringLiteral("first.vrl"))
            HandOverFromAnotherProgram(edition, {QStringLiteral("second.vrl")});
        events << QStringLiteral("end ") + Name;
    });
    HandOverFromAnotherProgram(edition, {QStringLiteral("first.vrl")});
    ASSERT_TRUE(ProcessEventsUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, QStringList({"begin first.vrl", "end first.vrl", "begin second.vrl", "end second.vrl"}));
}

TEST_F(SingleInstanceTest, TheMainWindowsObjectDescribesItselfAsTheInterfaceDescription)
{
    const QString edition = TestEdition("Xml");
    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);
    QFile file(QStringLiteral(VOREL_DBUS_DESCRIPTIONS "/IVorel.MainWindow.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string described = DescribedInterface(file.readAll(), "IVorel.MainWindow");
    // Makes sure the description really held the interface, so that the comparison at the end
    // cannot succeed with two empty results.
    ASSERT_NE(described.find("FileName"), std::string::npos);

    QString selfDescription;
    // The blocking call needs its own thread, because the object answers from this thread's event
    // loop. Calling from here would wait for an answer that this thread could not give.
    std::unique_ptr<QThread> asker(QThread::create([&] {
        const QString connectionName = NextPeerConnectionName();
        {
            // The inner block ends this handle before disconnectFromBus, as Qt keeps a connection
            // open while a QDBusConnection still refers to it.
            QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
            const QDBusMessage reply =
                connection.call(QDBusMessage::createMethodCall(InstanceBusName(edition), QStringLiteral("/TfrmMain"),
                                                               QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                               QStringLiteral("Introspect")),
                                QDBus::Block);
            selfDescription = reply.arguments().value(0).toString();
        }
        QDBusConnection::disconnectFromBus(connectionName);
    }));
    asker->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return asker->isFinished(); }));
    // Joins the thread before the text it wrote is read.
    asker->wait();
    EXPECT_EQ(DescribedInterface(selfDescription.toUtf8(), "IVorel.MainWindow"), described);
}

TEST_F(SingleInstanceTest, TheWindowsMessagesFromOtherProgramsReachTheTakerWithTheirParameters)
{
    const QString edition = TestEdition("Msg");
    TInstanceClaim claim(edition);
    ASSERT_EQ(claim.Claim(), icrClaimed);

    // Before the main window takes them they are answered and dropped.
    EXPECT_EQ(CallMainWindowFromAnotherProgram(edition, QStringLiteral("CollectingStarted"), {QVariant(int(4))}),
              QString());
    struct Received
    {
        uint32_t Msg;
        intptr_t WParam;
        intptr_t LParam;
    };
    std::vector<Received> received;
    claim.SetOnMessage([&](uint32_t Msg, intptr_t WParam, intptr_t LParam) {
        received.push_back({Msg, WParam, LParam});
    });

    // Shows where each argument ends up: PatientDataChanged fills both parameters in order,
    // BringToFront puts its 64-bit value in LParam with WParam 0, and CollectingStarted uses
    // WParam alone. The QVariant types matter, because D-Bus sends them as the call's signature.
    const struct
    {
        const char *Method;
        QVariantList Arguments;
        Received Expected;
    } cases[] = {
        {"PatientDataChanged", {QVariant(int(17)), QVariant(int(1))}, {1025, 17, 1}},
        {"PatientDataChanged", {QVariant(int(0)), QVariant(int(0))}, {1025, 0, 0}},
        {"BringToFront", {QVariant::fromValue(qulonglong(0x3a00007))}, {1032, 0, 0x3a00007}},
        {"CollectingStarted", {QVariant(int(3))}, {1034, 3, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Method);
        // Cleared for each case, so the size check shows that one call gives exactly one message.
        received.clear();
        EXPECT_EQ(CallMainWindowFromAnotherProgram(edition, QString::fromLatin1(c.Method), c.Arguments), QString());
        // Nothing waits for events in between, so the message must have reached the taker by the
        // time the call returns.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].Msg, c.Expected.Msg);
        EXPECT_EQ(received[0].WParam, c.Expected.WParam);
        EXPECT_EQ(received[0].LParam, c.Expected.LParam);
    }

    // Arguments of the wrong type get the bus's own error and reach nobody.
    received.clear();
    // The text "17" is not converted to a number: a call whose signature does not fit counts as an
    // unknown method.
    EXPECT_EQ(CallMainWindowFromAnotherProgram(edition, QStringLiteral("PatientDataChanged"),
                                               {QStringLiteral("17"), QVariant(int(1))}),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    EXPECT_TRUE(received.empty());
}
