/*
 * Ends collect programs that an earlier run left running. Each record is first checked against the
 * bus and the process it names; matching programs get the abort, the others are only logged. Once
 * all answers are in, the aborted ones are watched until they leave or the wait is over, and then
 * one report goes to the log and the user. All this runs from the event loop in an object that
 * deletes itself, so the start of the program is not held up for the length of the wait.
 */
#include "sources/patients/automation/earlier_collect_programs.h"

#include "core/environment/log_master.h"
#include "core/environment/settings_paths.h"
#include "platform/base/modal_gate.h"
#include "platform/base/ui_services.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/collect_programs_on_record.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// The ending of the earlier run's programs: asks the bus who owns each name, aborts those
// still the same process, and says the outcome once they have left or the wait is over.
class TEarlierCollectPrograms : public QObject
{
public:
    // The application is the parent, so the object outlives the call that made it. FAsked holds
    // the full number of records before the first question goes out, because reaching zero is what
    // ends the asking.
    TEarlierCollectPrograms(const QDBusConnection &Bus, std::vector<TCollectProgramOnRecord> Records,
                            std::chrono::milliseconds Wait)
        : QObject(QCoreApplication::instance()), FBus(Bus), FWait(Wait), FAsked(Records.size())
    {
        for (TCollectProgramOnRecord &record : Records)
            Ask(std::move(record));
    }

private:
    // Asks the bus itself, without blocking, for the process behind the name; the answers may come
    // in any order.
    void Ask(TCollectProgramOnRecord Record)
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                                 QStringLiteral("org.freedesktop.DBus"),
                                                                 QStringLiteral("GetConnectionUnixProcessID"))
                                  << Record.BusName;
        auto *watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
        // Record is captured by value, as the parameter is gone when the answer arrives.
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, Record](QDBusPendingCallWatcher *Answer) {
            const QDBusPendingReply<uint> pid = *Answer;
            Answer->deleteLater();
            // An error answer, such as for a name no longer on the bus, becomes 0, which Answered
            // takes as not running.
            Answered(Record, pid.isValid() ? static_cast<qint64>(pid.value()) : 0);
        });
    }

    // Name, process number and process start must all match. If the record says process 4711 and
    // the bus answers 4711 but the start differs, the number has been given to another process,
    // and that one must not be aborted.
    void Answered(const TCollectProgramOnRecord &Record, qint64 Pid)
    {
        // Not on the bus, or the name is another process's now (a new bus gives names again).
        if (Pid > 0 && Pid == Record.ProcessId && ProcessStartOf(Pid) == Record.ProcessStart)
            Abort(Record);
        else
            ProgramLog().Log(QStringLiteral("Collect program %1 of an earlier run (channel %2, monitor %3, process "
                                            "%4) is no longer running; its record was dropped")
                                 .arg(Record.BusName)
                                 .arg(Record.Channel)
                                 .arg(Record.Monitor)
                                 .arg(Record.ProcessId));
        // With three records the count goes 2, 1, 0, and only the last answer decides: nothing
        // aborted ends the object, otherwise the watch begins, once.
        if (--FAsked == 0 && FRunning.empty())
            deleteLater();
        else if (FAsked == 0)
            Watch();
    }

    void Abort(const TCollectProgramOnRecord &Record)
    {
        FRunning.push_back({Record, false});
        // Goes out through the messenger that the automation server installs when it is published,
        // so the server must be published first. It is sent at once, without waiting for the
        // answers about other programs.
        CollectProgramMessenger().PostToCollectProgram(Record.BusName, kMsgCollectProgramAbort, Record.Channel);
    }

    // Until every aborted program has left the bus, or the wait is over.
    void Watch()
    {
        auto *leaving = new QDBusServiceWatcher(this);
        leaving->setConnection(FBus);
        leaving->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        for (const TRunning &running : FRunning)
            leaving->addWatchedService(running.Record.BusName);
        connect(leaving, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &Name) {
            // The loop does not stop at the first match, so records sharing a bus name are all
            // marked.
            for (TRunning &running : FRunning)
                if (running.Record.BusName == Name)
                    running.Ended = true;
            if (std::ranges::all_of(FRunning, [](const TRunning &running) { return running.Ended; }))
                Report();
        });
        // Not stopped when the programs leave early; with this object as context it lapses once
        // the object is deleted.
        QTimer::singleShot(FWait, this, [this] { Report(); });
        // One that left before the watch began is seen by asking once.
        for (TRunning &running : FRunning) {
            const QDBusReply<bool> present = FBus.interface()->isServiceRegistered(running.Record.BusName);
            // A failed query counts as still running and leaves the outcome to the watch and the
            // timer.
            running.Ended = present.isValid() && !present.value();
        }
        // If all had left before the watch began, no signal would come and the report would
        // otherwise wait for the timer.
        if (std::ranges::all_of(FRunning, [](const TRunning &running) { return running.Ended; }))
            Report();
    }

    void Report()
    {
        // The last departure and the timer can both arrive before the deferred deletion, and the
        // outcome must be told only once.
        if (FReported)
            return;
        FReported = true;
        QStringList lines;
        for (const TRunning &running : FRunning) {
            const TCollectProgramOnRecord &program = running.Record;
            ProgramLog().Log(QStringLiteral("Collect program %1 of an earlier run (channel %2, monitor %3, process "
                                            "%4) was still on the bus; it was sent the abort and %5")
                                 .arg(program.BusName)
                                 .arg(program.Channel)
                                 .arg(program.Monitor)
                                 .arg(program.ProcessId)
                                 .arg(running.Ended ? QStringLiteral("has ended")
                                                    : QStringLiteral("had not ended when the wait was over")));
            // One line for each program, joined below into a single message.
            lines << (running.Ended
                          ? QCoreApplication::translate("EarlierCollectPrograms",
                                                        "The collect program of monitor %1 (channel %2) was still "
                                                        "running from an earlier run of %3 and has been ended.")
                          : QCoreApplication::translate("EarlierCollectPrograms",
                                                        "The collect program of monitor %1 (channel %2) is still "
                                                        "running from an earlier run of %3 and did not end when "
                                                        "asked; its recording cannot be collected again until it "
                                                        "ends."))
                         .arg(program.Monitor)
                         .arg(program.Channel)
                         .arg(EditionName);
            // One that stays is looked for again at the next start.
            if (!running.Ended)
                RecordCollectProgram(program);
        }
        // Said from the program's own loop (a message box runs an event loop of its own), and
        // never over a dialog the person has open.
        QTimer::singleShot(0, [text = lines.join(QLatin1Char('\n'))] {
            // Works on a copy of the text and not on this object, which may be deleted before the
            // message can be shown.
            ModalGate::RunWhenNoModalDialog(QCoreApplication::instance(),
                                            [text] { UIServices().ShowMessage(text, mtWarning); });
        });
        // Deferred because Report can be running inside a signal of the watcher that this object
        // owns.
        deleteLater();
    }

    // An aborted program; Ended stays false until the bus has shown that its name is gone.
    struct TRunning
    {
        TCollectProgramOnRecord Record;
        bool Ended = false;
    };

    QDBusConnection FBus;
    const std::chrono::milliseconds FWait;
    // Answers still awaited.
    size_t FAsked;
    // Filled by Abort only while answers come in, so it no longer grows once Watch has started.
    std::vector<TRunning> FRunning;
    bool FReported = false;
};

} // namespace

void EndCollectProgramsOfEarlierRuns(const QDBusConnection &Bus, std::chrono::milliseconds Wait)
{
    // Report records again the programs that did not end. Without records no object is made, since
    // no answer would ever come to end it.
    std::vector<TCollectProgramOnRecord> records = TakeCollectProgramsOnRecord();
    if (!records.empty())
        new TEarlierCollectPrograms(Bus, std::move(records), Wait);
}
