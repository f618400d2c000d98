#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>

// The user's session bus: the one road to other programs of the same user. Without a bus
// everything here answers "not there", the program runs alone, and the log says so once.

// Whether the session bus can be reached; the first failure is logged, later ones are not.
bool SessionBusAvailable();
// The process's connection to the session bus (not connected without one).
QDBusConnection SessionBus();
// Whether some program owns Name at this moment; false without a bus.
bool BusNameHasOwner(const QString &Name);

enum TBusPublishResult : uint8_t { bprPublished, bprNoBus, bprNameTaken, bprPathTaken };

// One object offered to other programs: registered at its path, then reachable under a
// well-known name that is claimed without queueing and without letting others replace it, so
// that a second instance learns at once that the name is taken. Destroying the publication
// withdraws the name and the object.
class TBusPublication
{
public:
    TBusPublication(QString Name, QString Path);
    ~TBusPublication();
    TBusPublication(const TBusPublication &) = delete;
    TBusPublication &operator=(const TBusPublication &) = delete;

    // Registers Object (not owned; it must outlive the publication) and claims the name. On any
    // failure nothing stays registered.
    TBusPublishResult Publish(QObject *Object, QDBusConnection::RegisterOptions Options);
    void Withdraw();
    bool IsPublished() const { return FPublished; }
    const QString &GetName() const { return FName; }
    const QString &GetPath() const { return FPath; }

private:
    QString FName;
    QString FPath;
    bool FPublished = false;
};
