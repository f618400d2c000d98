/*
 * Checks that TBusPublication puts an object and a bus name on the session bus together and takes
 * both away together. Each test publishes plain QObjects, then asks the bus who owns the name and
 * the connection what is registered at the path. Without a session bus the tests are skipped.
 */
#include "platform/ipc/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// The process id keeps test runs side by side from claiming each other's names.
QString TestName(const char *Suffix)
{
    return QStringLiteral("IVorel.Test.SessionBus.P%1.%2").arg(QCoreApplication::applicationPid()).arg(Suffix);
}

class SessionBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus";
    }
    QObject Object;
    QObject Other;
};

} // namespace

TEST_F(SessionBusTest, APublicationHoldsItsNameUntilWithdrawn)
{
    const QString name = TestName("Held");
    EXPECT_FALSE(BusNameHasOwner(name));
    {
        TBusPublication publication(name, QStringLiteral("/Held"));
        ASSERT_EQ(publication.Publish(&Object, QDBusConnection::ExportAllSlots), bprPublished);
        EXPECT_TRUE(publication.IsPublished());
        EXPECT_TRUE(BusNameHasOwner(name));
        EXPECT_EQ(SessionBus().objectRegisteredAt(QStringLiteral("/Held")), &Object);

        publication.Withdraw();
        EXPECT_FALSE(BusNameHasOwner(name));
        EXPECT_EQ(SessionBus().objectRegisteredAt(QStringLiteral("/Held")), nullptr);
        // Published once more, which shows that withdrawing is not final and gives the destructor
        // something to withdraw.
        ASSERT_EQ(publication.Publish(&Object, QDBusConnection::ExportAllSlots), bprPublished);
    }
    EXPECT_FALSE(BusNameHasOwner(name)) << "destroying the publication withdraws it";
}

TEST_F(SessionBusTest, ANameOrPathAlreadyTakenLeavesNothingRegistered)
{
    TBusPublication first(TestName("Taken"), QStringLiteral("/First"));
    ASSERT_EQ(first.Publish(&Object, QDBusConnection::ExportAllSlots), bprPublished);

    // The same path again: refused before any name is claimed.
    TBusPublication samePath(TestName("Other"), QStringLiteral("/First"));
    // The path is free or taken within this connection alone, so this can be refused without
    // asking the bus.
    EXPECT_EQ(samePath.Publish(&Other, QDBusConnection::ExportAllSlots), bprPathTaken);
    EXPECT_FALSE(BusNameHasOwner(TestName("Other")));

    // The same name from another connection: refused, and its object is withdrawn again.
    QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    ASSERT_TRUE(second.isConnected());
    // Bus names belong to connections, so the rival must use its own: a second request from the
    // shared connection would find itself the owner already. DontQueueService makes the claim
    // succeed or fail at once.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim = second.interface()->registerService(
        TestName("Busy"), QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    ASSERT_EQ(claim.value(), QDBusConnectionInterface::ServiceRegistered);
    TBusPublication busy(TestName("Busy"), QStringLiteral("/Busy"));
    EXPECT_EQ(busy.Publish(&Other, QDBusConnection::ExportAllSlots), bprNameTaken);
    EXPECT_FALSE(busy.IsPublished());
    EXPECT_EQ(SessionBus().objectRegisteredAt(QStringLiteral("/Busy")), nullptr);
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}
