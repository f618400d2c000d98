// The bedside road with the real processes and the program's own defaults: the program on the
// session bus, a patient of the last run active on a bed whose monitor connection names the
// demo collect program, registered through the machine settings file as its README says. Its
// values reach the patient's recording, the active patient's branch, a plot opened from it and a
// TCP peer, while the menus stay open; a restart puts the patient back on the bed and the
// Monitors menu works.

#include "support/shell/program_fixture.h"

#include "care/dialogs/modal_runner.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/analyzer_defaults.h"
#include "core/environment/settings_paths.h"
#include "core/series/serie_object.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/ipc/session_bus.h"
#include "platform/registry/registry.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/app/program_main.h"
#include "shell/app/start_splash.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/automation/automation_factory.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/new_patient_file.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/process_events.h"
#include "support/qstring_print.h"
#include "support/warning_capture.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <functional>

namespace {

// Only against a hang.
constexpr int BedsideHangMs = 60000;
const QString Bed = QStringLiteral("Bed 1");

// The values of each parameter in a recording, and its breaks.
struct TRecordingCount
{
    int HR = 0;
    int SpO2 = 0;
    int Breaks = 0;
};

TRecordingCount CountRecording(const QString &FileName)
{
    TRecordingCount count;
    TSaveIt saveIt;
    saveIt.FileName = FileName;
    try {
        saveIt.Open();
    } catch (...) {
        return count;
    }
    for (const auto &object : saveIt.ResultList) {
        const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
        if (!parameter || !parameter->Serie)
            continue;
        const TQyvDataSet &data = *parameter->Serie->GetDataSet();
        const QString &name = parameter->GetUniqueParameterInformation().GetParameterName();
        (name == QLatin1String("HR") ? count.HR : count.SpO2) += static_cast<int>(data.GetPoints().size());
        count.Breaks += static_cast<int>(data.GetControlPoints().size());
    }
    return count;
}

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

// The child of Parent (the top level for nullptr) whose caption holds Text.
QTreeWidgetItem *ChildWith(QTreeWidget &Tree, QTreeWidgetItem *Parent, const QString &Text)
{
    const int count = Parent ? Parent->childCount() : Tree.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = Parent ? Parent->child(i) : Tree.topLevelItem(i);
        if (item->text(0).contains(Text))
            return item;
    }
    return nullptr;
}

void DoubleClick(QTreeWidget &Tree, QTreeWidgetItem &Item)
{
    Tree.scrollToItem(&Item);
    QWidget &viewport = *Tree.viewport();
    const QPoint at = Tree.visualItemRect(&Item).center();
    ClickLeft(viewport, at);
    const QPointF local(at);
    const QPointF global(viewport.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &release);
}

// Opens the captions' path from the top of the data browser by double-clicks, as a person does;
// the last item, or nullptr when one is missing.
QTreeWidgetItem *OpenPath(QTreeWidget &Tree, const QStringList &Captions)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &caption : Captions) {
        if (item && !item->isExpanded())
            DoubleClick(Tree, *item);
        item = ChildWith(Tree, item, caption);
        if (!item)
            return nullptr;
    }
    return item;
}

// Opens a menu of the menu bar with a click on its heading.
QMenu *OpenMenuBarMenu(TfrmMain &Main, const QString &Heading)
{
    QMenuBar &bar = *Main.menuBar();
    for (QAction *action : bar.actions())
        if (action->text().remove(QLatin1Char('&')) == Heading) {
            ClickLeft(bar, bar.actionGeometry(action).center());
            return qobject_cast<QMenu *>(QApplication::activePopupWidget());
        }
    return nullptr;
}

// Clicks the entry of the open menu whose caption holds Text; whether there was one.
bool ClickEntry(QMenu &Menu, const QString &Text)
{
    for (QAction *action : Menu.actions())
        if (action->isVisible() && action->text().remove(QLatin1Char('&')).contains(Text)) {
            ClickLeft(Menu, Menu.actionGeometry(action).center());
            return true;
        }
    return false;
}

// Opens the data browser's pop-up on Item as a right click does; the entries it offers (shown
// and enabled), or "no pop-up".
QStringList TreePopupOffers(QTreeWidget &Tree, QTreeWidgetItem &Item)
{
    // The window in front, as the person works in it: the click then gives the tree the focus.
    Tree.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(Tree.window()))
        return {QStringLiteral("the window did not come to the front")};
    Tree.scrollToItem(&Item);
    QWidget &viewport = *Tree.viewport();
    const QPoint at = Tree.visualItemRect(&Item).center();
    // Through the window system, as a person's click comes: it gives the tree the focus.
    QTest::mouseClick(&viewport, Qt::LeftButton, Qt::NoModifier, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport.mapToGlobal(at));
    QApplication::sendEvent(&viewport, &click);
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!popup)
        return {QStringLiteral("no pop-up")};

    QStringList offered;
    for (const QAction *action : popup->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            offered << action->text().remove(QLatin1Char('&'));
    popup->close();
    return offered;
}

QStringList EntriesOf(const QMenu &Menu)
{
    QStringList entries;
    for (const QAction *action : Menu.actions())
        if (action->isVisible() && !action->isSeparator())
            entries << action->text().remove(QLatin1Char('&')) + (action->isChecked() ? QStringLiteral(" [x]") : "");
    return entries;
}

class BedsideRoadTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus: the collect program reaches the program over it";
        ProgramTest::SetUp();
        ASSERT_TRUE(Tcp.listen(QHostAddress::LocalHost));
        QObject::connect(&Tcp, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = Tcp.nextPendingConnection())
                QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { Received += peer->readAll(); });
        });
        // A patient of the analyzer's database, active in the last run.
        const QString database = DefaultGoxDataPath();
        ASSERT_TRUE(QDir().mkpath(database));
        PatientFolder = CreateNewPatientFolder(database, QStringLiteral("1912121212"), QStringLiteral("Doe"),
                                               QStringLiteral("Jane"), compPLEXA) +
                        QLatin1Char('/');
        Recording = PatientFolder + QStringLiteral("ExtD.vrl");
        WriteCollectorScript();
        WriteMachineSettings();
        WriteUserSettings();
        // The bed is chosen in the location dialog; what it showed is kept.
        SetModalRunner([this](QDialog &Dialog) {
            auto *location = dynamic_cast<TfrmPatientLocation *>(&Dialog);
            if (!location) {
                if (OtherDialog)
                    OtherDialog(Dialog);
                return int(QDialog::Rejected);
            }
            LocationAsked << location->GetlblPatient()->text() +
                                 (GetSerieCanvas() ? QStringLiteral(" with history") : QStringLiteral(" no history"));
            location->GetcboxLocation()->setCurrentIndex(location->GetcboxLocation()->findText(Bed));
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        // A collector left by a failed test.
        for (const QString &pid : RunningCollectors())
            ::kill(pid.toInt(), SIGKILL);
        ProgramTest::TearDown();
    }

    // Set for the program that another test starts as a process of its own: the sandbox of the
    // test that started it, so that both runs share settings, patient folder and collector.
    static constexpr const char *ProgramSandboxVariable = "VOREL_BEDSIDE_PROGRAM_SANDBOX";
    void UseSandboxOf(const QString &Path)
    {
        Sandbox.Set("HOME", Path + QStringLiteral("/home"));
        Sandbox.Set("XDG_CONFIG_HOME", Path + QStringLiteral("/config"));
        Sandbox.Set("XDG_DATA_HOME", Path + QStringLiteral("/data"));
        Sandbox.Set("VOREL_MACHINE_CONFIG", Path + QStringLiteral("/machine/machine.reg"));
        ResetSettingsPathsForTests();
    }
    // The program, with this test's settings, as a process of its own that collects until it is
    // killed; its output goes to files beside the sandbox.
    void StartProgramProcess(QProcess &Program) const
    {
        // A run of this process holds the automation name for the process's life: the other
        // program is to have it, as the next run here is to publish anew.
        ResetAutomationFactory();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ProgramSandboxVariable), Sandbox.Path());
        Program.setProcessEnvironment(environment);
        Program.setStandardOutputFile(Sandbox.Path() + QStringLiteral("/program.out"));
        Program.setStandardErrorFile(Sandbox.Path() + QStringLiteral("/program.err"));
        Program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=BedsideRoadTest.DISABLED_TheProgramCollectsUntilKilled"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
    }

    QString PidFile() const { return Sandbox.Path() + QStringLiteral("/collector.pids"); }
    // The real demo program with the road's options, started as the registration's program file.
    void WriteCollectorScript(const QByteArray &Options = "--rounds 5 --interval 100")
    {
        CollectorScript = Sandbox.Path() + QStringLiteral("/collect programs/democollect-road");
        WriteFileBytes(CollectorScript, "#!/bin/sh\necho $$ >> '" + PidFile().toUtf8() +
                                            "'\nexec '" VOREL_DEMOCOLLECT "' \"$@\" " + Options + "\n");
        QFile::setPermissions(CollectorScript, QFile::permissions(CollectorScript) | QFile::ExeOwner);
    }
    // The machine settings file, written as the collect program's README says.
    void WriteMachineSettings() const
    {
        WriteFileBytes(Sandbox.MachineConfig(),
                       "Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\Demo]"
                       "\r\n\"Name\"=\"DEMO\"\r\n@=\"" +
                           CollectorScript.toUtf8() + "\"\r\n");
    }
    // The last run's settings: the active patient, the bed, the monitor on it and the export.
    void WriteUserSettings() const
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathApplication + QStringLiteral("\\Registered Patients"), true));
        registry.WriteString(QStringLiteral("Patient1"), PatientFolder);
        ASSERT_TRUE(registry.OpenKey(RegPathPatientLocations, true));
        registry.WriteString(QStringLiteral("Patient Location0"), Bed);
        ASSERT_TRUE(registry.OpenKey(RegPathMonitorSettings, true));
        registry.WriteInteger(QStringLiteral("Monitor COM Port0"), 1);
        registry.WriteBool(QStringLiteral("Visual Warning0"), true);
        registry.WriteString(QStringLiteral("Monitor ID String0"), QStringLiteral("DEMO"));
        registry.WriteString(QStringLiteral("Monitor Location0"), Bed);
        ASSERT_TRUE(registry.OpenKey(RegPathNetwork, true));
        registry.WriteString(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        registry.WriteInteger(QStringLiteral("Port"), Tcp.serverPort());
    }

    // Runs the program until Road has run in its loop and the program has closed; its exit code.
    int RunProgramWith(const std::function<void(TfrmMain &)> &Road)
    {
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        return RunProgramOnceItRuns({}, std::move(ui), [&](TfrmMain &Main) {
            Road(Main);
            CloseProgram(Main);
        });
    }
    // Until no channel is left and every collect program has ended.
    void WaitUntilNothingCollects(TfrmMain &Main)
    {
        ProcessEventsUntil(
            [&] {
                return Main.Bedside().PatientManager1()->GetDataCollectChannels().empty() &&
                       RunningCollectors().isEmpty();
            },
            BedsideHangMs);
    }
    // Monitors > Abort All in the open menu, confirmed; false when the entry is not there.
    bool AbortAllConfirmed(TfrmMain &Main, QMenu *Menu)
    {
        UI->QueueAnswer(mrYes);
        if (!Menu || !ClickEntry(*Menu, QStringLiteral("Abort All")))
            return false;
        WaitUntilNothingCollects(Main);
        return true;
    }
    // Aborts what still collects (the close refuses while it does), then closes once the
    // collectors have left the bus (it refuses while their objects live, too).
    void CloseProgram(TfrmMain &Main)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (!Main.Bedside().PatientManager1()->GetDataCollectChannels().empty()) {
            UI->QueueAnswer(mrYes);
            Main.close();
        }
        WaitUntilNothingCollects(Main);
        ProcessEventsUntil(
            [&] {
                UI->QueueAnswer(mrYes);
                Main.close();
                return Main.GetCloseDone();
            },
            BedsideHangMs);
    }

    static const TDataCollectChannel *CollectingChannel(const TfrmMain &Main)
    {
        for (const auto &channel : Main.Bedside().PatientManager1()->GetDataCollectChannels())
            if (channel->GetIsCollectingData())
                return channel.get();
        return nullptr;
    }
    // The collect programs started so far that still run.
    QStringList RunningCollectors() const
    {
        QStringList running;
        for (const QByteArray &pid : ReadFileBytes(PidFile()).split('\n')) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            // A zombie has ended.
            if (!pid.isEmpty() && stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z "))
                running << QString::fromLatin1(pid);
        }
        return running;
    }

    QTcpServer Tcp;
    QByteArray Received;
    QString PatientFolder;
    QString Recording;
    QString CollectorScript;
    QStringList LocationAsked;
    // Looks at any other modal dialog, which is then cancelled.
    std::function<void(QDialog &)> OtherDialog;
};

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
        QTreeWidgetItem *patient = OpenPath(*Main.DataBrowser().TreeView1(), {"Online", "Doe"});
        if (!patient) {
            failure = QStringLiteral("no active patient in the tree");
            return;
        }
        offeredWhileCollecting = TreePopupOffers(*Main.DataBrowser().TreeView1(), *patient);
        // A plot of the live HR, open across the kill and the restart.
        QTreeWidgetItem *hr = OpenPath(*Main.DataBrowser().TreeView1(), {"Online", "Doe", "Demo monitor (DEMO)", "HR"});
        if (!hr) {
            failure = QStringLiteral("no HR in the branch");
            return;
        }
        DoubleClick(*Main.DataBrowser().TreeView1(), *hr);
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
        ProcessEventsUntil([&] { return !main || main->GetCloseDone(); }, 10 * BedsideHangMs);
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
        QTreeWidget &tree = *Main.DataBrowser().TreeView1();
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
// it at once, counts and logs the message that may be lost by its number, keeps what comes
// meanwhile and sends it, in order, to the next connection; the Options' Network page says so.
TEST_F(BedsideRoadTest, AnExportReaderThatClosesMidMessageHasTheLossCountedLoggedAndShown)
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

    const QStringList lost = log.Containing(QStringLiteral("TCP export: the reader closed the connection"));
    ASSERT_EQ(lost.size(), 1) << log.All().toStdString();
    // The messages of the pass the reader may not have read, by number.
    const QRegularExpression lostNumbers(
        QStringLiteral("; (\\d+) messages written into it may not have arrived \\(numbers (\\d+)–(\\d+)\\)$"));
    const QRegularExpressionMatch match = lostNumbers.match(lost.front());
    ASSERT_TRUE(match.hasMatch()) << lost.front().toStdString();
    const int count = match.captured(1).toInt();
    EXPECT_EQ(match.captured(3).toInt() - match.captured(2).toInt() + 1, count);
    // What came after them went to the next connection, from the next number on, in order.
    ASSERT_GE(second.size(), 10);
    EXPECT_EQ(second.front(), match.captured(3).toInt() + 1)
        << log.Containing(QStringLiteral("TCP export")).join('\n').toStdString();
    for (qsizetype i = 1; i < second.size(); ++i)
        EXPECT_EQ(second[i], second[i - 1] + 1) << "at " << i;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Connected to 127.0.0.1:%1. %2 messages may have been lost since the "
                                                "start (each loss is in the log; the last: ")
                                     .arg(reader.serverPort())
                                     .arg(count)))
        << shown.toStdString();
    EXPECT_TRUE(UI->Texts().filter(QStringLiteral("TCP")).isEmpty()) << "no message box at the bedside";
}
