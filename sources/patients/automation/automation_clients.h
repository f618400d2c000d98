#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

class QDBusServiceWatcher;

// The collect programs (and other clients) the automation object serves: every distinct caller
// that is still on the bus. The main window will not close while the count is above zero.
class TAutomationClients : public QObject
{
public:
    explicit TAutomationClients(const QDBusConnection &Connection, QObject *Parent = nullptr);

    // Counts Caller (its unique bus name) from its first call until it leaves the bus.
    void NoteCaller(const QString &Caller);
    int32_t Count() const { return static_cast<int32_t>(FClients.size()); }

    // Fires after every change of the count.
    std::function<void(int32_t Count)> OnClientCountChanged;
    // Fires when a counted caller has left the bus (ended, crashed or killed), after the count.
    std::function<void(const QString &Caller)> OnClientLeft;

private:
    void Left(const QString &Caller);

    QDBusConnection FConnection;
    QDBusServiceWatcher *FWatcher;
    QSet<QString> FClients;
};
