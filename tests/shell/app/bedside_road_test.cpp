// The bedside road with the real processes and the program's own defaults: the program on the
// session bus, a patient of the last run active on a bed whose monitor connection names the
// demo collect program, registered through the machine settings file as its README says. Its
// values reach the patient's recording, the active patient's branch, a plot opened from it and a
// TCP peer, while the menus stay open; a restart puts the patient back on the bed and the
// Monitors menu works.

#include "bedside_road_fixture.h"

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
        QTreeWidget &tree = *Main.DataBrowser().TreeView1();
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
        for (const auto &channel : Main.Bedside().PatientManager1()->GetDataCollectChannels())
            channelsAtStart << channel->GetPatientName() + QLatin1Char(' ') + channel->GetMonitorName();
        for (const TStaticPatient *patient : Main.Bedside().PatientManager1()->GetActivePatients())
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
        ProcessEventsUntil([&] { return Main.Bedside().PatientManager1()->GetDataCollectChannels().empty(); },
                           BedsideHangMs);
        channelsAfterAbort = static_cast<int>(Main.Bedside().PatientManager1()->GetDataCollectChannels().size());
        menu = OpenMenuBarMenu(Main, QStringLiteral("Monitors"));
        if (!menu || !ClickEntry(*menu, QStringLiteral("Start All")))
            return;
        ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs);
        for (const auto &channel : Main.Bedside().PatientManager1()->GetDataCollectChannels())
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
    EXPECT_EQ(channelsAfterStartAll, QStringList{"Doe DEMO"});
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
    QString failure;
    const auto road = [&](TfrmMain &Main) {
        if (!ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs) ||
            !ProcessEventsUntil([&] { return CountRecording(Recording).HR >= 3; }, BedsideHangMs))
        {
            failure = QStringLiteral("the collector did not collect");
            return;
        }
        QTreeWidgetItem *patient = OpenPath(*Main.DataBrowser().TreeView1(), {"Online", "Doe"});
        if (!patient) {
            failure = QStringLiteral("no active patient in the tree");
            return;
        }
        offeredWhileCollecting = TreePopupOffers(*Main.DataBrowser().TreeView1(), *patient);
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
        offeredAfterTheKill = TreePopupOffers(*Main.DataBrowser().TreeView1(), *patient);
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
        for (const auto &channel : Main.Bedside().PatientManager1()->GetDataCollectChannels())
            channelsAfterStartAll << channel->GetPatientName() + QLatin1Char(' ') + channel->GetMonitorName() +
                                         (channel->GetIsCollectingData() ? QStringLiteral(" collecting") : "");
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= atKill.HR + 3; }, BedsideHangMs);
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
}
