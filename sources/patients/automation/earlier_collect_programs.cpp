#include "sources/patients/automation/earlier_collect_programs.h"

#include "core/environment/log_master.h"
#include "core/environment/settings_paths.h"
#include "platform/base/modal_gate.h"
#include "platform/base/ui_services.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/collect_programs_on_record.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

bool IsOnBus(const QDBusConnection &Bus, const QString &Name)
{
    const QDBusReply<bool> present = Bus.interface()->isServiceRegistered(Name);
    return present.isValid() && present.value();
}

} // namespace

void EndCollectProgramsOfEarlierRuns(const QDBusConnection &Bus, std::chrono::milliseconds Wait)
{
    std::vector<TCollectProgramOnRecord> running = TakeCollectProgramsOnRecord();
    std::erase_if(running, [&](const TCollectProgramOnRecord &program) { return !IsOnBus(Bus, program.BusName); });
    if (running.empty())
        return;
    for (const TCollectProgramOnRecord &program : running)
        CollectProgramMessenger().PostToCollectProgram(program.BusName, kMsgCollectProgramAbort, program.Channel);
    // They answer the abort with a call of their own, which the events let through.
    const QDeadlineTimer deadline(Wait);
    while (!deadline.hasExpired() && std::ranges::any_of(running, [&](const TCollectProgramOnRecord &program) {
        return IsOnBus(Bus, program.BusName);
    }))
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    QStringList lines;
    for (const TCollectProgramOnRecord &program : running) {
        const bool ended = !IsOnBus(Bus, program.BusName);
        ProgramLog().Log(QStringLiteral("Collect program %1 of an earlier run (channel %2, monitor %3) was still on "
                                        "the bus; it was sent the abort and %4")
                             .arg(program.BusName)
                             .arg(program.Channel)
                             .arg(program.Monitor, ended ? QStringLiteral("has ended")
                                                         : QStringLiteral("had not ended when the wait was over")));
        lines << (ended ? QCoreApplication::translate("EarlierCollectPrograms",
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
        if (!ended)
            RecordCollectProgram(program);
    }
    // Said once the program's own loop runs (a message box runs an event loop of its own), and
    // never over a dialog the person has open.
    QTimer::singleShot(0, [text = lines.join(QLatin1Char('\n'))] {
        ModalGate::RunWhenNoModalDialog(QCoreApplication::instance(),
                                        [text] { UIServices().ShowMessage(text, mtWarning); });
    });
}
