// Which process a collect program is, asked of the bus: the channel a program was started for
// takes only that process (or one of its session) as its first caller, and a record of an
// earlier run's program reaches its bus name only while that name is still the same process.

#include "automation_fixture.h"

#include "sources/patients/automation/earlier_collect_programs.h"
#include "sources/patients/collect_programs_on_record.h"
#include "support/file_bytes.h"
#include "support/warning_capture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

// A call of the automation object by the gdbus tool, a process of its own with a new bus name.
int GdbusCall(const QString &Server, const QString &Method, const QStringList &Arguments)
{
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), Server,
                            QStringLiteral("--object-path"), QString::fromLatin1(kAutomationObjectPath),
                            QStringLiteral("--method"), QString::fromLatin1(kAutomationInterface) + '.' + Method} +
                    Arguments);
    if (!gdbus.waitForStarted())
        return -1;
    ProcessEventsUntil([&] { return gdbus.state() == QProcess::NotRunning; }, 20000);
    return gdbus.exitCode();
}

} // namespace

// A gdbus client calls the bed's channel before its collector does: it is refused (each time,
// said once in the log), and the collector started for the channel, which forks nothing but
// runs through a shell, collects.
TEST_F(AutomationTest, OnlyTheProgramStartedForAChannelTakesItAnotherCallerIsRefusedAndLoggedOnce)
{
    const TWarningCapture warnings;
    const int32_t channel = NewChannel("P1");
    const QString values = Folder("P1") + QStringLiteral("values.txt");
    WriteFileBytes(values, "46000.5;HR;1/min;80\n");
    // The collector waits until the intruder has called.
    const QString gate = Folder("P1") + QStringLiteral("gate");
    const QString script = Folder("P1") + QStringLiteral("collector.sh");
    WriteFileBytes(script, "#!/bin/sh\nwhile [ ! -e '" + gate.toUtf8() +
                               "' ]; do sleep 0.05; done\n'" VOREL_DEMOCOLLECT "' \"$@\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    QString error;
    ASSERT_TRUE(Manager->StartCollectProgram(channel, script,
                                             {QString::number(channel), "0", Folder("P1"), "1", "P1", "Li", "M",
                                              "AUTOSTARTHIDE", "--no-window", "--interval", "0", "--close-when-done",
                                              "--values", values, "--server", ServerName()},
                                             Folder("P1"), error))
        << error.toStdString();

    for (int call = 0; call < 5; ++call)
        EXPECT_NE(GdbusCall(ServerName(), QStringLiteral("ExternalMonitorAlive"),
                            {QString::number(channel), QStringLiteral("0")}),
                  0)
            << "refused";
    EXPECT_TRUE(Manager->GetDataCollectChannelFromIndex(channel)->GetCollectProgramHandle().isEmpty());
    WriteFileBytes(gate, "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Values.filter(QStringLiteral("P1 HR ")).isEmpty(); }, 60000))
        << warnings.All().toStdString();
    EXPECT_EQ(Values.filter(QStringLiteral("P1 HR ")), QStringList{QStringLiteral("P1 HR 1/min 46000.5 80")});
    const QStringList refused = warnings.Containing(QStringLiteral("refused"));
    ASSERT_EQ(refused.size(), 1) << warnings.All().toStdString();
    EXPECT_TRUE(refused.front().startsWith(QStringLiteral("Channel %1 (monitor M) refused :").arg(channel)))
        << refused.front().toStdString();
    EXPECT_TRUE(warnings.Containing(QStringLiteral("did not start")).isEmpty()) << warnings.All().toStdString();
}

// Records of an earlier run: one whose bus name another process owns now (the bus gave it out
// again) and one whose name is gone are dropped at once, with no abort and no warning to the
// person; one that is still its process is sent the abort, and said, once the wait is over.
TEST_F(AutomationTest, AnEarlierRunsRecordReachesOnlyTheProcessItNames)
{
    const TWarningCapture warnings;
    BusClient reused(ServerName());
    BusClient same(ServerName());
    SignalRecorder reusedSignals(reused, ServerName());
    SignalRecorder sameSignals(same, ServerName());
    TakeCollectProgramsOnRecord();
    const qint64 self = QCoreApplication::applicationPid();
    // Another process owned the name: this process, started at another time.
    RecordCollectProgram({reused.UniqueName(), 1, QStringLiteral("M1"), self, ProcessStartOf(self) + 1});
    RecordCollectProgram({QStringLiteral(":1.999999"), 2, QStringLiteral("M2"), self, ProcessStartOf(self)});
    RecordCollectProgram({same.UniqueName(), 3, QStringLiteral("M3"), self, ProcessStartOf(self)});

    QElapsedTimer returned;
    returned.start();
    EndCollectProgramsOfEarlierRuns(QDBusConnection::sessionBus(), std::chrono::milliseconds(500));
    EXPECT_LT(returned.elapsed(), 200) << "nothing is waited for";
    ASSERT_TRUE(ProcessEventsUntil([&] { return !warnings.Containing(QStringLiteral("did not end")).isEmpty(); }));
    ProcessEventsUntil([] { return false; }, 200);

    EXPECT_TRUE(reusedSignals.Received.isEmpty()) << "another process is not aborted";
    EXPECT_EQ(sameSignals.Received, QStringList{QStringLiteral("Abort 3")});
    EXPECT_EQ(warnings.Containing(QStringLiteral("no longer running; its record was dropped")).size(), 2)
        << warnings.All().toStdString();
    const QStringList told = warnings.Containing(QStringLiteral("running from an earlier run"));
    ASSERT_EQ(told.size(), 1) << warnings.All().toStdString();
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("The collect program of monitor M3 (channel 3) is still")))
        << told.front().toStdString();
    // Only the one that stayed is looked for again.
    const std::vector<TCollectProgramOnRecord> left = TakeCollectProgramsOnRecord();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left.front().BusName, same.UniqueName());
    EXPECT_EQ(left.front().ProcessId, self);
}
