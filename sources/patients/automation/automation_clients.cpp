/*
 * Keeps the set of bus names that have called the automation object and removes each when the bus
 * reports it gone. NoteCaller adds and Left removes, both telling the owner through callbacks.
 */
#include "sources/patients/automation/automation_clients.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

TAutomationClients::TAutomationClients(const QDBusConnection &Connection, QObject *Parent)
    : QObject(Parent), FConnection(Connection),
      FWatcher(new QDBusServiceWatcher(QString(), Connection, QDBusServiceWatcher::WatchForUnregistration, this))
{
    connect(FWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &TAutomationClients::Left);
}

void TAutomationClients::NoteCaller(const QString &Caller)
{
    // Further calls of a counted caller end here, without asking the bus again.
    if (Caller.isEmpty() || FClients.contains(Caller))
        return;
    FWatcher->addWatchedService(Caller);
    // A caller that left before the watch was in place would otherwise be counted for ever.
    const QDBusReply<bool> present = FConnection.interface()->isServiceRegistered(Caller);
    // A failed query proves nothing, so the caller is then counted and stays watched.
    if (present.isValid() && !present.value()) {
        FWatcher->removeWatchedService(Caller);
        return;
    }
    FClients.insert(Caller);
    if (OnClientCountChanged)
        OnClientCountChanged(Count());
}

void TAutomationClients::Left(const QString &Caller)
{
    FWatcher->removeWatchedService(Caller);
    // A name that was not counted changes no count and fires no callback.
    if (!FClients.remove(Caller))
        return;
    if (OnClientCountChanged)
        OnClientCountChanged(Count());
    if (OnClientLeft)
        OnClientLeft(Caller);
}
