#pragma once

#include "sources/patients/automation/automation_names.h"
#include "support/process_events.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// A client of the automation server on a connection of its own, in the serving thread: its
// calls wait in a nested event loop, so the server answers them meanwhile.
class BusClient
{
public:
    explicit BusClient(QString Server) : FServer(std::move(Server))
    {
        static QAtomicInt counter;
        FName = QStringLiteral("automation-test-client-%1").arg(counter.fetchAndAddRelaxed(1));
        FConnection =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName));
    }
    ~BusClient() { Close(); }

    bool IsConnected() const { return FConnection && FConnection->isConnected(); }
    QString UniqueName() const { return FConnection->baseService(); }
    QDBusConnection &Connection() { return *FConnection; }

    // The reply (or error) of the method with these arguments.
    QDBusMessage Call(const QString &Method, const QList<QVariant> &Arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(FServer, QString::fromLatin1(kAutomationObjectPath),
                                                           QString::fromLatin1(kAutomationInterface), Method);
        call.setArguments(Arguments);
        return FConnection->call(call, QDBus::BlockWithGui);
    }

    // Leaves the bus.
    void Close()
    {
        if (!FConnection)
            return;
        FConnection.reset();
        QDBusConnection::disconnectFromBus(FName);
    }

private:
    QString FServer;
    QString FName;
    std::unique_ptr<QDBusConnection> FConnection;
};

// Keeps the Stop, Show and Abort signals a client receives, as "Signal channel".
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    SignalRecorder(BusClient &Client, const QString &Server)
    {
        for (const char *name : {"Stop", "Show", "Abort"}) {
            const QByteArray slot = QByteArray("1On") + name + "(int)";
            Client.Connection().connect(Server, QString::fromLatin1(kAutomationObjectPath),
                                        QString::fromLatin1(kAutomationInterface), QString::fromLatin1(name), this,
                                        slot.constData());
        }
    }
    QStringList Received;

public Q_SLOTS:
    void OnStop(int Channel) { Received << QStringLiteral("Stop %1").arg(Channel); }
    void OnShow(int Channel) { Received << QStringLiteral("Show %1").arg(Channel); }
    void OnAbort(int Channel) { Received << QStringLiteral("Abort %1").arg(Channel); }
};
