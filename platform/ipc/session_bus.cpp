/*
 * Wraps the session bus connection and the life of one published object. Publish registers the
 * object and then claims the name, and Withdraw undoes both in the opposite order. FPublished is
 * set only after both steps succeeded, so it alone tells whether there is anything to withdraw.
 */
#include "platform/ipc/session_bus.h"

#include "platform/platform_log.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <utility>

bool SessionBusAvailable()
{
    if (SessionBus().isConnected())
        return true;
    static bool reported = false;
    if (!reported) {
        reported = true;
        qCWarning(lcPlatform) << "No session bus (" << SessionBus().lastError().message()
                              << "); this program runs alone and other programs cannot reach it";
    }
    return false;
}

QDBusConnection SessionBus() { return QDBusConnection::sessionBus(); }

bool BusNameHasOwner(const QString &Name)
{
    if (!SessionBusAvailable())
        return false;
    const QDBusReply<bool> reply = SessionBus().interface()->isServiceRegistered(Name);
    // A failed query counts as "no owner".
    return reply.isValid() && reply.value();
}

TBusPublication::TBusPublication(QString Name, QString Path) : FName(std::move(Name)), FPath(std::move(Path)) {}

TBusPublication::~TBusPublication() { Withdraw(); }

TBusPublishResult TBusPublication::Publish(QObject *Object, QDBusConnection::RegisterOptions Options)
{
    // Frees this publication's own path and name first, so publishing again does not collide with
    // itself. If the new attempt fails, the earlier publication is gone too.
    Withdraw();
    if (!SessionBusAvailable())
        return bprNoBus;
    QDBusConnection bus = SessionBus();
    // The object comes first, so that whoever sees the name appear can call it at once.
    if (!bus.registerObject(FPath, Object, Options))
        return bprPathTaken;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim = bus.interface()->registerService(
        FName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // A claim that got no valid answer is also reported as bprNameTaken.
    if (!claim.isValid() || claim.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(FPath);
        return bprNameTaken;
    }
    FPublished = true;
    return bprPublished;
}

void TBusPublication::Withdraw()
{
    if (!FPublished)
        return;
    FPublished = false;
    QDBusConnection bus = SessionBus();
    // The name goes first, so that nobody finds it while the object behind it is already gone.
    bus.interface()->unregisterService(FName);
    bus.unregisterObject(FPath);
}
