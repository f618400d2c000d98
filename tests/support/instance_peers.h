#pragma once

// Other programs on the session bus for the single-instance tests. Each runs on a connection and
// in a thread of its own: a blocking call from the thread that serves the bus would wait for
// itself. Only test programs that link the D-Bus module include this.

#include "platform/ipc/single_instance.h"
#include "support/process_events.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <memory>

inline QString NextPeerConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("instance-peer-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A running instance of an edition as far as the bus sees it: it holds the edition's name and,
// when it answers, records every file name handed to its main window's object. A silent one
// holds the name but has no object, like an instance that cannot take files.
class FakeInstance
{
public:
    FakeInstance(const QString &EditionName, bool Answers)
    {
        FBusName = InstanceBusName(EditionName);
        FThread.start();
        FContext.moveToThread(&FThread);
        const QString connectionName = NextPeerConnectionName();
        QMetaObject::invokeMethod(
            &FContext,
            [&] {
                FConnection = std::make_unique<QDBusConnection>(
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName));
                if (Answers) {
                    FObject = std::make_unique<TMainWindowObject>(*this);
                    FConnection->registerVirtualObject(QStringLiteral("/TfrmMain"), FObject.get());
                }
                FClaimed = FConnection->interface()
                               ->registerService(FBusName, QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement)
                               .value() == QDBusConnectionInterface::ServiceRegistered;
            },
            Qt::BlockingQueuedConnection);
        FConnectionName = connectionName;
    }
    ~FakeInstance()
    {
        QThread *home = QThread::currentThread();
        QMetaObject::invokeMethod(
            &FContext,
            [&] {
                // Given back before leaving, so that the next stand-in finds the name free.
                if (FClaimed)
                    FConnection->interface()->unregisterService(FBusName);
                FConnection->unregisterObject(QStringLiteral("/TfrmMain"));
                FConnection.reset();
                QDBusConnection::disconnectFromBus(FConnectionName);
                FObject.reset();
                FContext.moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
    }
    FakeInstance(const FakeInstance &) = delete;
    FakeInstance &operator=(const FakeInstance &) = delete;

    // Whether it holds the edition's name.
    bool IsClaimed() const { return FClaimed; }
    QStringList Received() const
    {
        QMutexLocker lock(&FMutex);
        return FReceived;
    }

private:
    class TMainWindowObject : public QDBusVirtualObject
    {
    public:
        explicit TMainWindowObject(FakeInstance &Owner) : FOwner(Owner) {}
        QString introspect(const QString &) const override { return {}; }
        bool handleMessage(const QDBusMessage &Message, const QDBusConnection &Connection) override
        {
            if (Message.interface() != QLatin1String("IVorel.MainWindow") ||
                Message.member() != QLatin1String("OpenFile") || Message.signature() != QLatin1String("s"))
                return false;
            {
                QMutexLocker lock(&FOwner.FMutex);
                FOwner.FReceived << Message.arguments().value(0).toString();
            }
            return Connection.send(Message.createReply());
        }

    private:
        FakeInstance &FOwner;
    };

    QThread FThread;
    QObject FContext;
    QString FBusName;
    QString FConnectionName;
    std::unique_ptr<QDBusConnection> FConnection;
    std::unique_ptr<TMainWindowObject> FObject;
    bool FClaimed = false;
    mutable QMutex FMutex;
    QStringList FReceived;
};

// Hands the names, in order, to the main window of the edition's instance, the way a second
// start does, from a connection of its own; the events of this thread are processed meanwhile,
// so that an instance in this process answers. The error names of the calls, "" for an answer.
inline QStringList HandOverFromAnotherProgram(const QString &EditionName, const QStringList &Names)
{
    QStringList results;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        const QString connectionName = NextPeerConnectionName();
        {
            QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
            for (const QString &name : Names) {
                QDBusMessage call =
                    QDBusMessage::createMethodCall(InstanceBusName(EditionName), QStringLiteral("/TfrmMain"),
                                                   QStringLiteral("IVorel.MainWindow"), QStringLiteral("OpenFile"));
                call << name;
                results << connection.call(call, QDBus::Block).errorName();
            }
        }
        QDBusConnection::disconnectFromBus(connectionName);
    }));
    sender->start();
    ProcessEventsUntil([&] { return sender->isFinished(); }, 60000);
    sender->wait();
    return results;
}

// Calls Method of the edition's main window with Arguments, as another program does, from a
// connection of its own while this thread's events are processed; the error name of the call,
// "" for an answer.
inline QString CallMainWindowFromAnotherProgram(const QString &EditionName, const QString &Method,
                                                const QVariantList &Arguments)
{
    QString result;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        const QString connectionName = NextPeerConnectionName();
        {
            QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
            QDBusMessage call = QDBusMessage::createMethodCall(
                InstanceBusName(EditionName), QStringLiteral("/TfrmMain"), QStringLiteral("IVorel.MainWindow"), Method);
            call.setArguments(Arguments);
            result = connection.call(call, QDBus::Block).errorName();
        }
        QDBusConnection::disconnectFromBus(connectionName);
    }));
    sender->start();
    ProcessEventsUntil([&] { return sender->isFinished(); }, 60000);
    sender->wait();
    return result;
}
