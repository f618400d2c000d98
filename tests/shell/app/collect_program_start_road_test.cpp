// Collect programs that fail, with the real processes: the program on the session bus starts the
// bed's monitor program at its start. Whichever way the program fails, the person is told which
// monitor on which bed did not start and why, the channel no longer counts as collecting (the
// Monitors entry is not ticked), Start All starts it again, and SIGTERM then ends the program.

#include "bedside_road_fixture.h"

#include <QPointer>

namespace {

struct TFailingCollector
{
    const char *Name;
    // The script's body after the shell line; "DEMOCOLLECT" stands for the demo program.
    const char *Body;
    // What the person is told, in part.
    QString Told;
};

class CollectProgramStartRoadTest : public BedsideRoadTest
{
protected:
    void WriteFailingCollector(const TFailingCollector &Collector)
    {
        QByteArray body = Collector.Body;
        body.replace("DEMOCOLLECT", "'" VOREL_DEMOCOLLECT "'");
        WriteFileBytes(CollectorScript, "#!/bin/sh\necho $$ >> '" + PidFile().toUtf8() + "'\n" + body + "\n");
    }
    // Whether the person was told Text, waiting for it to be said.
    bool Told(const QString &Text, int Ms) const
    {
        return ProcessEventsUntil([&] { return !UI->Texts().filter(Text).isEmpty(); }, Ms);
    }
    int TimesTold(const QString &Text) const { return static_cast<int>(UI->Texts().filter(Text).size()); }
};

} // namespace

TEST_F(CollectProgramStartRoadTest, AFailedStartIsToldFreesTheChannelAndStartAllAndSigtermStillWork)
{
    const QString bed = QStringLiteral("The monitor DEMO on bed Bed 1 (Doe)");
    const TFailingCollector collectors[] = {
        {"exits at once with 1", "echo 'collector: No module named serial' >&2\nexit 1",
         bed + QStringLiteral(" did not start: its collect program ended with exit status 1 before it reported that "
                              "it runs.\nIts error output began:\ncollector: No module named serial")},
        {"never says it runs", "echo 'waiting for the monitor' >&2\nexec sleep 600",
         bed + QStringLiteral(" did not start: its collect program did not report that it runs within")},
        {"dies after a few values", "DEMOCOLLECT \"$@\" --interval 100 &\nsleep 1.5\nkill -9 $!\nexit 3",
         bed + QStringLiteral(" stopped at ")},
    };
    for (const TFailingCollector &collector : collectors) {
        SCOPED_TRACE(collector.Name);
        WriteFailingCollector(collector);
        QFile::remove(PidFile());
        bool toldFirst = false;
        QStringList monitorsAfterFailure;
        size_t channelsCollecting = 99;
        bool toldAgain = false;
        int64_t endedAfterSigtermMs = -1;
        QElapsedTimer sinceSigterm;
        const int exitCode = RunProgramOnceItRuns({}, std::make_unique<RecordingUIServices>(), [&](TfrmMain &Main) {
            UI = dynamic_cast<RecordingUIServices *>(&UIServices());
            TPatientManager &patients = Main.Bedside().PatientManager1();
            // The default start time, once; Start All's start is given less.
            toldFirst = Told(collector.Told, 2 * static_cast<int>(TPatientManager::kCollectProgramStartTime.count()) +
                                                 BedsideHangMs / 4);
            channelsCollecting =
                static_cast<size_t>(std::ranges::count_if(patients.GetDataCollectChannels(), [](const auto &channel) {
                    return !channel->GetCollectProgramLeft();
                }));
            if (QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"))) {
                monitorsAfterFailure = EntriesOf(*menu);
                patients.SetCollectProgramStartTime(std::chrono::milliseconds(1500));
                ClickEntry(*menu, QStringLiteral("Start All"));
                toldAgain = ProcessEventsUntil([&] { return TimesTold(collector.Told) >= 2; }, BedsideHangMs);
            }
            // What the failed start left is ended before the signal: a program started
            // again that still runs would rightly hold the end back.
            ProcessEventsUntil([&] { return RunningCollectors().isEmpty(); }, BedsideHangMs);
            ProcessEventsUntil([] { return false; }, 1500);
            sinceSigterm.start();
            ::kill(::getpid(), SIGTERM);
            const QPointer<TfrmMain> main(&Main);
            ProcessEventsUntil([&] { return !main || main->Frame().GetCloseDone(); }, BedsideHangMs);
            endedAfterSigtermMs = sinceSigterm.elapsed();
        });
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(toldFirst) << UI->Texts().join('|').toStdString();
        EXPECT_EQ(TimesTold(collector.Told), 2) << "once a start: " << UI->Texts().join('|').toStdString();
        EXPECT_EQ(channelsCollecting, 0U) << "the channel no longer counts";
        EXPECT_EQ(monitorsAfterFailure.filter(QStringLiteral("(Bed 1) DEMO")).size(), 1)
            << monitorsAfterFailure.join('|').toStdString();
        EXPECT_TRUE(monitorsAfterFailure.filter(QStringLiteral("[x]")).isEmpty())
            << monitorsAfterFailure.join('|').toStdString();
        EXPECT_TRUE(toldAgain) << "Start All started it again: " << UI->Texts().join('|').toStdString();
        EXPECT_GE(endedAfterSigtermMs, 0);
        EXPECT_LE(endedAfterSigtermMs, 10000) << "SIGTERM ended the program";
        EXPECT_TRUE(RunningCollectors().isEmpty());
    }
}
