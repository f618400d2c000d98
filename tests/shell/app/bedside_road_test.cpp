// The bedside road with the real processes and the program's own defaults: the program on the
// session bus, a patient of the last run active on a bed whose monitor connection names the
// demo collect program, registered through the machine settings file as its README says. Its
// values reach the patient's recording, the active patient's branch, a plot opened from it and a
// TCP peer, while the menus stay open; a restart puts the patient back on the bed and the
// Monitors menu works.

#include "bedside_road_fixture.h"

#include "platform/canvas/recording_canvas.h"

#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Per parameter of a recording, its values' times and its breaks' times, in file order.
struct TRecordingTimes
{
    QMap<QString, QList<double>> Values;
    QMap<QString, QList<double>> Breaks;
    int64_t UnreadBytes = -1;
};

TRecordingTimes RecordingTimes(const QString &FileName)
{
    TRecordingTimes times;
    TSaveIt saveIt;
    saveIt.FileName = FileName;
    try {
        saveIt.Open();
    } catch (...) {
        return times;
    }
    times.UnreadBytes = saveIt.GetLastReadUnreadBytes();
    for (const auto &object : saveIt.ResultList) {
        const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
        if (!parameter || !parameter->Serie)
            continue;
        const QString &name = parameter->GetUniqueParameterInformation().GetParameterName();
        for (const auto &point : parameter->Serie->GetDataSet()->GetPoints())
            times.Values[name] << point->XValue;
        for (const auto &point : parameter->Serie->GetDataSet()->GetControlPoints())
            times.Breaks[name] << point->XValue;
    }
    return times;
}

// Where the values of a parameter are not in time order or come twice; empty when none.
QString OrderFaults(const QList<double> &Times)
{
    QStringList faults;
    for (qsizetype i = 1; i < Times.size(); ++i)
        if (!(Times[i - 1] < Times[i]))
            faults << QStringLiteral("value %1 not after value %2").arg(i).arg(i - 1);
    return faults.join(QStringLiteral(", "));
}

// How many of the breaks lie between the last value before Gap and the first after it.
int BreaksInTheGap(const QList<double> &Values, const QList<double> &Breaks, double Gap)
{
    double before = -1;
    double after = -1;
    for (const double value : Values) {
        if (value <= Gap)
            before = value;
        else if (after < 0)
            after = value;
    }
    return static_cast<int>(
        std::count_if(Breaks.begin(), Breaks.end(), [&](double at) { return at >= before && at < after; }));
}

} // namespace

TEST_F(BedsideRoadTest, AMonitorsValuesReachTheRecordingTheBranchAPlotAndTheExportWhileMenusStayOpen)
{
    TRecordingCount atOpen;
    TRecordingCount atMenu;
    TRecordingCount atEnd;
    int plotPointsAtOpen = -1;
    int plotPointsAtEnd = -1;
    int64_t fiveRoundsMs = -1;
    bool menuOpenAfterThreeRounds = false;
    QStringList monitorsMenu;
    QStringList collectorsAfterAbort{QStringLiteral("not aborted")};
    QString failure;
    const auto road = [&](TfrmMain &Main) {
        QElapsedTimer sinceCollecting;
        if (!ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs)) {
            failure = QStringLiteral("no collecting channel");
            return;
        }
        sinceCollecting.start();
        // The first round is in the recording: what follows runs without the program answering
        // the collector, which waits for it.
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= 1; }, BedsideHangMs);
        atOpen = CountRecording(Recording);
        QTreeWidget &tree = Main.DataBrowser().TreeView1();
        QTreeWidgetItem *hr = OpenPath(tree, {"Online", "Doe", "Demo monitor (DEMO)", "HR"});
        if (!hr) {
            failure = QStringLiteral("the active patient's branch does not list the recording's HR");
            return;
        }
        DoubleClick(tree, *hr);
        TPlotMDIChild *plot = Main.GetActivePlotChild();
        if (!plot || plot->Plot->GetSeries().SerieCount() != 1) {
            failure = QStringLiteral("no plot window opened from the branch");
            return;
        }
        const TSerieObject &series = *plot->Plot->GetSeries().Items().front();
        plotPointsAtOpen = static_cast<int>(series.GetDataSet()->GetPoints().size());
        QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!menu) {
            failure = QStringLiteral("the Monitors menu did not open");
            return;
        }
        monitorsMenu = EntriesOf(*menu);
        atMenu = CountRecording(Recording);
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= atMenu.HR + 3; }, BedsideHangMs);
        menuOpenAfterThreeRounds = QApplication::activePopupWidget() == menu;
        ProcessEventsUntil([&] { return CountRecording(Recording).Breaks >= 2; }, 10000);
        fiveRoundsMs = sinceCollecting.elapsed();
        // The export sends in batches every few seconds.
        ProcessEventsUntil([&] { return Received.count("<IsDelimiter>true</IsDelimiter>") >= 2; }, BedsideHangMs);

        // Monitors > Abort All, confirmed.
        if (QApplication::activePopupWidget() != menu)
            menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!AbortAllConfirmed(Main, menu)) {
            failure = QStringLiteral("no Abort All");
            return;
        }
        collectorsAfterAbort = RunningCollectors();
        atEnd = CountRecording(Recording);
        plotPointsAtEnd = static_cast<int>(series.GetDataSet()->GetPoints().size());
    };
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << " | " << UI->Texts().join('|').toStdString();

    EXPECT_EQ(LocationAsked.size(), 1) << LocationAsked.join('|').toStdString();
    EXPECT_TRUE(LocationAsked.value(0).endsWith(QStringLiteral("Doe, Jane with history")))
        << LocationAsked.join('|').toStdString();
    EXPECT_LE(fiveRoundsMs, 10000) << "five rounds of a tenth of a second each";
    EXPECT_GE(atOpen.HR, 1);
    EXPECT_LE(atMenu.HR, 2) << "the collector waited while the plot and the menu opened";
    EXPECT_TRUE(menuOpenAfterThreeRounds) << "the Monitors menu stays open while the collector runs";
    EXPECT_EQ(monitorsMenu.filter(QStringLiteral("(Bed 1) DEMO [x]")).size(), 1)
        << monitorsMenu.join('|').toStdString();
    // Nothing lost: every round in the recording, in the plot opened early, and at the peer.
    EXPECT_EQ(atEnd.HR, 5);
    EXPECT_EQ(atEnd.SpO2, 5);
    EXPECT_EQ(atEnd.Breaks, 2);
    EXPECT_LE(plotPointsAtOpen, 2);
    EXPECT_EQ(plotPointsAtEnd, 5) << "the plot gained the later rounds";
    EXPECT_EQ(Received.count("<Parameter>HR</Parameter><ParameterUnit>1/min</ParameterUnit>"), 6)
        << "five values and the break: " << Received.constData();
    EXPECT_EQ(Received.count("<Parameter>SpO2</Parameter><ParameterUnit>%</ParameterUnit>"), 6);
    EXPECT_TRUE(collectorsAfterAbort.isEmpty())
        << "the collector ended: " << collectorsAfterAbort.join(',').toStdString();
}

TEST_F(BedsideRoadTest, ARestartPutsThePatientBackOnTheBedAndStartAllStartsItsMonitor)
{
    QStringList channelsAtStart;
    QStringList monitorsMenu;
    int channelsAfterAbort = -1;
    QStringList channelsAfterStartAll;
    const auto bedside = [&](TfrmMain &Main) {
        ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs);
        for (const auto &channel : Main.Bedside().PatientManager1().GetDataCollectChannels())
            channelsAtStart << channel->GetPatientName() + QLatin1Char(' ') + channel->GetMonitorName();
        for (const TStaticPatient *patient : Main.Bedside().PatientManager1().GetActivePatients())
            channelsAtStart << patient->GetLastName() + QStringLiteral(" on ") + patient->GetPatientLocation();
    };
    // The first run ends with the collector still at work; the close aborts it.
    ASSERT_EQ(RunProgramWith(bedside), 0);
    ASSERT_EQ(channelsAtStart, QStringList({"Doe DEMO", "Doe on Bed 1"})) << UI->Texts().join('|').toStdString();
    ProcessEventsUntil([&] { return RunningCollectors().isEmpty(); }, BedsideHangMs);
    channelsAtStart.clear();

    const auto restarted = [&](TfrmMain &Main) {
        bedside(Main);
        QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!menu)
            return;
        monitorsMenu = EntriesOf(*menu);
        UI->QueueAnswer(mrYes);
        ClickEntry(*menu, QStringLiteral("Abort All"));
        ProcessEventsUntil([&] { return Main.Bedside().PatientManager1().GetDataCollectChannels().empty(); },
                           BedsideHangMs);
        channelsAfterAbort = static_cast<int>(Main.Bedside().PatientManager1().GetDataCollectChannels().size());
        menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!menu || !ClickEntry(*menu, QStringLiteral("Start All")))
            return;
        ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs);
        for (const auto &channel : Main.Bedside().PatientManager1().GetDataCollectChannels())
            channelsAfterStartAll << channel->GetPatientName() + QLatin1Char(' ') + channel->GetMonitorName();
    };
    EXPECT_EQ(RunProgramWith(restarted), 0);
    EXPECT_EQ(LocationAsked.size(), 2) << "once per start, once the history window exists: "
                                       << LocationAsked.join('|').toStdString();
    EXPECT_EQ(LocationAsked.filter(QStringLiteral("with history")).size(), 2) << LocationAsked.join('|').toStdString();
    EXPECT_EQ(channelsAtStart, QStringList({"Doe DEMO", "Doe on Bed 1"})) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(monitorsMenu.filter(QStringLiteral("(Bed 1) DEMO [x]")).size(), 1)
        << monitorsMenu.join('|').toStdString();
    EXPECT_FALSE(monitorsMenu.contains(QStringLiteral("(Empty)"))) << monitorsMenu.join('|').toStdString();
    EXPECT_EQ(channelsAfterAbort, 0);
    EXPECT_EQ(channelsAfterStartAll, QStringList{"Doe DEMO"}) << UI->Texts().join('|').toStdString();
}

TEST_F(BedsideRoadTest, AKilledCollectorIsSeenAtOnceAndStartAllFeedsTheSameRecordingAgain)
{
    // Collects until it is stopped.
    WriteCollectorScript("--interval 100");
    const QString stopEntry = QStringLiteral("Stop collecting data for Patient");
    QStringList offeredWhileCollecting;
    QStringList offeredAfterTheKill;
    int64_t seenAfterMs = -1;
    QStringList monitorsAfterTheKill;
    TRecordingCount atKill;
    TRecordingCount atEnd;
    int64_t unreadAtEnd = -1;
    QStringList channelsAfterStartAll;
    double lastBefore = 0;
    double firstAfter = 0;
    int liveBreaksInTheGap = -1;
    int segmentsAcrossTheGap = -1;
    int segmentsBesideTheGap = -1;
    int gapPixels = -1;
    QString failure;
    const auto road = [&](TfrmMain &Main) {
        if (!ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs) ||
            !ProcessEventsUntil([&] { return CountRecording(Recording).HR >= 3; }, BedsideHangMs))
        {
            failure = QStringLiteral("the collector did not collect");
            return;
        }
        QTreeWidgetItem *patient = OpenPath(Main.DataBrowser().TreeView1(), {"Online", "Doe"});
        if (!patient) {
            failure = QStringLiteral("no active patient in the tree");
            return;
        }
        offeredWhileCollecting = TreePopupOffers(Main.DataBrowser().TreeView1(), *patient);
        // A plot of the live HR, open across the kill and the restart.
        QTreeWidgetItem *hr = OpenPath(Main.DataBrowser().TreeView1(), {"Online", "Doe", "Demo monitor (DEMO)", "HR"});
        if (!hr) {
            failure = QStringLiteral("no HR in the branch");
            return;
        }
        DoubleClick(Main.DataBrowser().TreeView1(), *hr);
        TPlotMDIChild *plot = Main.GetActivePlotChild();
        if (!plot || plot->Plot->GetSeries().SerieCount() != 1) {
            failure = QStringLiteral("no plot window opened from the branch");
            return;
        }
        TSerieObject *series = plot->Plot->GetSeries().Items().front();
        const QStringList collectors = RunningCollectors();
        if (collectors.size() != 1) {
            failure = QStringLiteral("not one collector: ") + collectors.join(',');
            return;
        }
        ::kill(collectors.front().toInt(), SIGKILL);
        QElapsedTimer sinceKill;
        sinceKill.start();
        ProcessEventsUntil([&] { return CollectingChannel(Main) == nullptr; }, BedsideHangMs);
        seenAfterMs = sinceKill.elapsed();
        ProcessEventsUntil([&] { return RunningCollectors().isEmpty(); }, BedsideHangMs);
        atKill = CountRecording(Recording);
        lastBefore = RecordingTimes(Recording).Values.value(QStringLiteral("HR")).value(atKill.HR - 1);
        offeredAfterTheKill = TreePopupOffers(Main.DataBrowser().TreeView1(), *patient);
        QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!menu) {
            failure = QStringLiteral("the Monitors menu did not open");
            return;
        }
        monitorsAfterTheKill = EntriesOf(*menu);
        if (!ClickEntry(*menu, QStringLiteral("Start All"))) {
            failure = QStringLiteral("no Start All");
            return;
        }
        ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs);
        for (const auto &channel : Main.Bedside().PatientManager1().GetDataCollectChannels())
            channelsAfterStartAll << channel->GetPatientName() + QLatin1Char(' ') + channel->GetMonitorName() +
                                         (channel->GetIsCollectingData() ? QStringLiteral(" collecting") : "");
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= atKill.HR + 3; }, BedsideHangMs);
        firstAfter = RecordingTimes(Recording).Values.value(QStringLiteral("HR")).value(atKill.HR);
        // The live series breaks at the gap, and its drawing joins nothing across it.
        ProcessEventsUntil([&] { return static_cast<int>(series->GetDataSet()->GetPoints().size()) > atKill.HR; },
                           BedsideHangMs);
        ProcessEventsUntil([] { return false; }, 1500);
        liveBreaksInTheGap = 0;
        for (const auto &point : series->GetDataSet()->GetControlPoints())
            liveBreaksInTheGap += point->XValue >= lastBefore && point->XValue < firstAfter ? 1 : 0;
        const int32_t xBefore = series->GetUseXAxis()->GetXValue(lastBefore, 0);
        const int32_t xAfter = series->GetUseXAxis()->GetXValue(firstAfter, 0);
        gapPixels = xAfter - xBefore;
        RecordingCanvas canvas(4000, 4000);
        TCanvas *own = series->GetUseCanvas();
        series->SetUseCanvas(&canvas);
        series->Paint();
        series->SetUseCanvas(own);
        segmentsAcrossTheGap = 0;
        segmentsBesideTheGap = 0;
        for (const TCanvasCall &call : canvas.Calls()) {
            if (call.Kind != cckLine && call.Kind != cckPolyline)
                continue;
            for (size_t i = 1; i < call.Points.size(); ++i) {
                const int32_t from = std::min(call.Points[i - 1].X, call.Points[i].X);
                const int32_t to = std::max(call.Points[i - 1].X, call.Points[i].X);
                if (from <= xBefore && to >= xAfter)
                    ++segmentsAcrossTheGap;
                else if (to < xBefore || from > xAfter)
                    ++segmentsBesideTheGap;
            }
        }
        // Monitors > Abort All, confirmed: the new collector closes its channel.
        menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!AbortAllConfirmed(Main, menu)) {
            failure = QStringLiteral("no Abort All");
            return;
        }
        atEnd = CountRecording(Recording);
        TSaveIt saveIt;
        saveIt.FileName = Recording;
        saveIt.Open();
        unreadAtEnd = saveIt.GetLastReadUnreadBytes();
    };
    const TWarningCapture log;
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << " | " << UI->Texts().join('|').toStdString();

    EXPECT_TRUE(offeredWhileCollecting.contains(stopEntry)) << offeredWhileCollecting.join('|').toStdString();
    EXPECT_GE(seenAfterMs, 0);
    EXPECT_LE(seenAfterMs, 5000) << "the channel stopped collecting within seconds of the kill";
    EXPECT_FALSE(offeredAfterTheKill.contains(stopEntry)) << "nothing to stop once the collector is gone";
    EXPECT_TRUE(offeredAfterTheKill.contains(QStringLiteral("Refresh"))) << offeredAfterTheKill.join('|').toStdString();
    EXPECT_EQ(monitorsAfterTheKill.filter(QStringLiteral("(Bed 1) DEMO")),
              QStringList{"191212-1212 Doe, Jane (Bed 1) DEMO"})
        << "unticked: " << monitorsAfterTheKill.join('|').toStdString();
    EXPECT_EQ(UI->Texts().filter(QStringLiteral("The monitor DEMO on bed Bed 1 (Doe) stopped at ")).size(), 1)
        << UI->Texts().join('|').toStdString();
    EXPECT_EQ(log.Containing(QStringLiteral("(monitor DEMO, bed Bed 1) ended at ")).size(), 1)
        << log.All().toStdString();
    EXPECT_EQ(channelsAfterStartAll, QStringList{"Doe DEMO collecting"}) << "the new collector took the bed's place";
    // Nothing lost: the rounds of both collectors in the one recording, which ends in whole records.
    EXPECT_GE(atKill.HR, 3);
    EXPECT_GE(atEnd.HR, atKill.HR + 3);
    EXPECT_EQ(unreadAtEnd, 0);
    // The gap: the new collector marked it in the recording, the program in the live series.
    const TRecordingTimes times = RecordingTimes(Recording);
    EXPECT_EQ(
        BreaksInTheGap(times.Values.value(QStringLiteral("HR")), times.Breaks.value(QStringLiteral("HR")), lastBefore),
        1);
    EXPECT_EQ(BreaksInTheGap(times.Values.value(QStringLiteral("SpO2")), times.Breaks.value(QStringLiteral("SpO2")),
                             lastBefore),
              1);
    EXPECT_GE(liveBreaksInTheGap, 1);
    EXPECT_GT(gapPixels, 2) << "the gap is wide enough to be seen";
    EXPECT_EQ(segmentsAcrossTheGap, 0) << "the line breaks at the gap";
    EXPECT_GT(segmentsBesideTheGap, 0) << "and is drawn beside it";
}

// The first run of AProgramKilledWhileCollectingLeavesOneWriterAndItsRecordingWhole, started by
// it as a process of its own; alone it does nothing.
TEST_F(BedsideRoadTest, DISABLED_TheProgramCollectsUntilKilled)
{
    const QString parent = qEnvironmentVariable(ProgramSandboxVariable);
    if (parent.isEmpty())
        GTEST_SKIP() << "the first run of a test that kills it";
    UseSandboxOf(parent);
    // Until it is killed, or ends by itself (SIGTERM).
    RunProgramOnceItRuns({}, std::make_unique<RecordingUIServices>(), [](TfrmMain &Main) {
        const QPointer<TfrmMain> main(&Main);
        ProcessEventsUntil([&] { return !main || main->Frame().GetCloseDone(); }, 10 * BedsideHangMs);
    });
}

// The program is killed while it collects; its collector runs on and writes the recording. The
// next start ends it (said to the person), starts one collector of its own, and the recording
// holds whole records, each parameter's values once and in time order, with a break at the gap.
TEST_F(BedsideRoadTest, AProgramKilledWhileCollectingLeavesOneWriterAndItsRecordingWhole)
{
    WriteCollectorScript("--interval 100");
    QProcess first;
    StartProgramProcess(first);
    ASSERT_TRUE(first.waitForStarted());
    const bool collected = ProcessEventsUntil([&] { return CountRecording(Recording).HR >= 5; }, BedsideHangMs);
    ASSERT_TRUE(collected) << ReadFileBytes(Sandbox.Path() + QStringLiteral("/program.err")).right(3000).constData();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(BedsideHangMs));
    const QStringList orphans = RunningCollectors();
    ASSERT_EQ(orphans.size(), 1) << "the collector outlives the program";
    // It goes on writing while no program runs.
    const int atKill = CountRecording(Recording).HR;
    ProcessEventsUntil([&] { return CountRecording(Recording).HR >= atKill + 3; }, BedsideHangMs);

    QStringList collectorsWhileCollecting;
    int orphansAtCollecting = -1;
    const auto restarted = [&](TfrmMain &Main) {
        ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs);
        orphansAtCollecting = static_cast<int>(RunningCollectors().count(orphans.front()));
        const int atStart = CountRecording(Recording).HR;
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= atStart + 5; }, BedsideHangMs);
        collectorsWhileCollecting = RunningCollectors();
        QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        AbortAllConfirmed(Main, menu);
    };
    EXPECT_EQ(RunProgramWith(restarted), 0);

    EXPECT_EQ(UI->Texts()
                  .filter(QStringLiteral("The collect program of monitor DEMO (channel 1) was still running "
                                         "from an earlier run of JUXvorel and has been ended."))
                  .size(),
              1)
        << UI->Texts().join('|').toStdString();
    EXPECT_EQ(orphansAtCollecting, 0) << "ended before the new one collected";
    ASSERT_EQ(collectorsWhileCollecting.size(), 1) << collectorsWhileCollecting.join(',').toStdString();
    EXPECT_NE(collectorsWhileCollecting.front(), orphans.front());
    const TRecordingTimes times = RecordingTimes(Recording);
    EXPECT_EQ(times.UnreadBytes, 0) << "whole records";
    for (const QString &parameter : {QStringLiteral("HR"), QStringLiteral("SpO2")}) {
        SCOPED_TRACE(parameter.toStdString());
        const QList<double> &values = times.Values.value(parameter);
        EXPECT_GE(values.size(), atKill + 8);
        EXPECT_EQ(OrderFaults(values), QString()) << "one writer: no value twice, none out of order";
        // The orphan's last value ends a stretch; the new collector's break marks the gap.
        EXPECT_EQ(times.Breaks.value(parameter).size(), 1) << "the gap's break only: an abort marks none";
    }
}

// The collector is killed, then SIGTERM comes: nothing collects any more, so the program ends
// within seconds and stores its settings.
TEST_F(BedsideRoadTest, SigtermAfterTheCollectorsDeathEndsTheProgramWithItsSettingsStored)
{
    WriteCollectorScript("--interval 100");
    QProcess program;
    StartProgramProcess(program);
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(ProcessEventsUntil([&] { return CountRecording(Recording).HR >= 3; }, BedsideHangMs))
        << ReadFileBytes(Sandbox.Path() + QStringLiteral("/program.err")).right(3000).constData();
    const QStringList collectors = RunningCollectors();
    ASSERT_EQ(collectors.size(), 1);
    ::kill(collectors.front().toInt(), SIGKILL);
    ProcessEventsUntil([&] { return RunningCollectors().isEmpty(); }, BedsideHangMs);
    // The program has seen it leave the bus (within a second) before it is asked to end.
    ProcessEventsUntil([] { return false; }, 2000);
    const QString userRegistry = Sandbox.UserRegistryFile();
    ASSERT_TRUE(QFile::remove(userRegistry));

    QElapsedTimer sinceSigterm;
    sinceSigterm.start();
    program.terminate();
    ASSERT_TRUE(ProcessEventsUntil([&] { return program.state() == QProcess::NotRunning; }, BedsideHangMs))
        << "the program refused to end";
    EXPECT_LE(sinceSigterm.elapsed(), 10000) << "ended within seconds";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(ReadFileBytes(userRegistry).toLower().contains("\\general]")) << "the settings are stored";
}

// A recording with a torn end lies in the patient's folder, its series in a plot beside the live
// one, while the monitor's collector feeds and every update reads both files again: the torn
// file is warned of once.
TEST_F(BedsideRoadTest, ATornFileInTheFolderIsWarnedOfOnceWhileCollecting)
{
    WriteCollectorScript("--rounds 15 --interval 100");
    const QString torn = PatientFolder + QStringLiteral("Old.vrl");
    QByteArray whole;
    {
        TSaveIt writer;
        writer.FileName = torn;
        writer.InitiateMonitorSaveFile(QStringLiteral("Old monitor"), QStringLiteral("OLD"),
                                       QStringLiteral("1912121212"), QStringLiteral("Doe"));
        writer.WriteParameterIndex(0, QStringLiteral("HR"), QString(), QString(), QString(), QStringLiteral("1/min"));
        writer.WriteSingleMonitorData(0, 46000.25, 70);
        writer.WriteSingleMonitorData(0, 46000.26, 71);
        whole = ReadFileBytes(torn);
        writer.WriteSingleMonitorData(0, 46000.27, 72);
    }
    WriteFileBytes(torn, whole + ReadFileBytes(torn).mid(whole.size()).left(5));
    const QString warning = QStringLiteral("The file \"%1\" ends in a damaged or incomplete record").arg(torn);

    int warningsAtPlot = -1;
    int roundsWhilePlotted = -1;
    QString failure;
    const auto road = [&](TfrmMain &Main) {
        if (!ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs)) {
            failure = QStringLiteral("no collecting channel");
            return;
        }
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= 1; }, BedsideHangMs);
        // The live HR and the torn file's HR in plots: every update reads both files again.
        QTreeWidget &tree = Main.DataBrowser().TreeView1();
        for (const char *monitor : {"Demo monitor (DEMO)", "Old monitor (OLD)"}) {
            QTreeWidgetItem *hr = OpenPath(tree, {"Online", "Doe", monitor, "HR"});
            if (!hr) {
                failure = QStringLiteral("no HR of %1 in the branch").arg(QLatin1String(monitor));
                return;
            }
            DoubleClick(tree, *hr);
        }
        warningsAtPlot = static_cast<int>(UI->Texts().filter(warning).size());
        const int atPlot = CountRecording(Recording).HR;
        ProcessEventsUntil([&] { return CountRecording(Recording).Breaks >= 2; }, BedsideHangMs);
        // The updates of the last rounds are done.
        ProcessEventsUntil([] { return false; }, 1500);
        roundsWhilePlotted = CountRecording(Recording).HR - atPlot;
    };
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
    EXPECT_EQ(warningsAtPlot, 1) << UI->Texts().join('|').toStdString();
    EXPECT_GE(roundsWhilePlotted, 5);
    EXPECT_EQ(UI->Texts().filter(warning).size(), 1) << UI->Texts().join('|').toStdString();
}

// The export's reader closes in the middle of a message while the monitor feeds: the program sees
// it at once and logs it, counts as lost only what the reader's system had not acknowledged,
// keeps what comes meanwhile and sends it, in order, to the next connection; the Options'
// Network page says so.
TEST_F(BedsideRoadTest, AnExportReaderThatClosesMidMessageIsSeenLoggedAndTheRestGoesInOrderToTheNext)
{
    WriteCollectorScript("--interval 100");
    QTcpServer reader;
    ASSERT_TRUE(reader.listen(QHostAddress::LocalHost));
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathNetwork, true));
        registry.WriteInteger(QStringLiteral("Port"), reader.serverPort());
    }
    QString shown;
    OtherDialog = [&](QDialog &Dialog) {
        if (const auto *state = Dialog.findChild<QLabel *>(QStringLiteral("lblExportState")))
            shown = state->text();
    };
    QList<int> second;
    QString failure;
    const TWarningCapture log;
    const auto road = [&](TfrmMain &Main) {
        const auto accept = [&]() -> QTcpSocket * {
            ProcessEventsUntil([&] { return reader.hasPendingConnections(); }, BedsideHangMs);
            return reader.nextPendingConnection();
        };
        QTcpSocket *first = accept();
        if (!first) {
            failure = QStringLiteral("the export did not connect");
            return;
        }
        ProcessEventsUntil([&] { return first->bytesAvailable() >= 30; }, BedsideHangMs);
        first->read(30);
        first->close();
        QTcpSocket *next = accept();
        if (!next) {
            failure = QStringLiteral("the export did not connect again");
            return;
        }
        QByteArray received;
        ProcessEventsUntil(
            [&] {
                received += next->readAll();
                return received.count("<JUXvorel Message=") >= 10;
            },
            BedsideHangMs);
        const QRegularExpression number(QStringLiteral("<JUXvorel Message=\"(\\d+)\">"));
        for (auto it = number.globalMatch(QString::fromUtf8(received)); it.hasNext();)
            second << it.next().captured(1).toInt();
        QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!menu || !ClickEntry(*menu, QStringLiteral("Setup")))
            failure = QStringLiteral("no Monitors > Setup");
    };
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const QStringList closed = log.Containing(QStringLiteral("TCP export: the reader closed the connection"));
    ASSERT_EQ(closed.size(), 1) << log.All().toStdString();
    // What its system acknowledged (on the loopback, nearly all at once) cannot be told from what
    // arrived and is not counted; only the last messages written before the close was seen may be.
    const QRegularExpression lostNumbers(
        QStringLiteral("; (\\d+) messages written into it may not have arrived \\(numbers (\\d+)(?:–(\\d+))?\\)$"));
    const QRegularExpressionMatch match = lostNumbers.match(closed.front());
    int count = 0;
    ASSERT_GE(second.size(), 10);
    if (match.hasMatch()) {
        count = match.captured(1).toInt();
        const int first = match.captured(2).toInt();
        const int last = match.captured(3).isEmpty() ? first : match.captured(3).toInt();
        EXPECT_EQ(last - first + 1, count);
        EXPECT_LE(count, 5) << closed.front().toStdString();
        // What came after them went to the next connection, from the next number on.
        EXPECT_EQ(second.front(), last + 1) << log.Containing(QStringLiteral("TCP export")).join('\n').toStdString();
    } else {
        EXPECT_EQ(closed.front(), QStringLiteral("TCP export: the reader closed the connection"));
    }
    for (qsizetype i = 1; i < second.size(); ++i)
        EXPECT_EQ(second[i], second[i - 1] + 1) << "at " << i;
    if (count == 0)
        EXPECT_EQ(shown, QStringLiteral("Connected to 127.0.0.1:%1.").arg(reader.serverPort()));
    else
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Connected to 127.0.0.1:%1. %2 messages may have been lost since "
                                                    "the start (each loss is in the log; the last: ")
                                         .arg(reader.serverPort())
                                         .arg(count)))
            << shown.toStdString();
    EXPECT_TRUE(UI->Texts().filter(QStringLiteral("TCP")).isEmpty()) << "no message box at the bedside";
}
