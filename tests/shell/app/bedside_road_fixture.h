#pragma once

// The bedside with the real processes and the program's own defaults: the program on the session
// bus, a patient of the last run active on a bed whose monitor connection names the demo collect
// program, registered through the machine settings file as its README says, and a TCP peer of
// the export. With what a road needs to walk the data browser and the menus.

#include "support/shell/program_fixture.h"

#include "care/dialogs/modal_runner.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/analyzer_defaults.h"
#include "core/environment/settings_paths.h"
#include "core/series/serie_object.h"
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
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTreeWidget>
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
        SetModalRunner([this](QDialog &Dialog) { return ChooseTheBed(Dialog); });
    }
    // The location dialog: the bed chosen, what it showed kept. Any other dialog is looked at
    // (OtherDialog) and cancelled.
    int ChooseTheBed(QDialog &Dialog)
    {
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
    int RunProgramWith(const std::function<void(TfrmMain &)> &Road,
                       std::unique_ptr<RecordingUIServices> Services = std::make_unique<RecordingUIServices>())
    {
        UI = Services.get();
        return RunProgramOnceItRuns({}, std::move(Services), [&](TfrmMain &Main) {
            Road(Main);
            CloseProgram(Main);
        });
    }
    // Until no channel is left and every collect program has ended.
    void WaitUntilNothingCollects(TfrmMain &Main)
    {
        ProcessEventsUntil(
            [&] {
                return Main.Bedside().PatientManager1().GetDataCollectChannels().empty() &&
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
        if (!Main.Bedside().PatientManager1().GetDataCollectChannels().empty()) {
            UI->QueueAnswer(mrYes);
            Main.close();
        }
        WaitUntilNothingCollects(Main);
        ProcessEventsUntil(
            [&] {
                UI->QueueAnswer(mrYes);
                Main.close();
                return Main.Frame().GetCloseDone();
            },
            BedsideHangMs);
    }

    // Once the collector has fed HR Values values: HR opened from the patient's branch of the data
    // browser by a double click, as a person opens it; nullptr, with Failure set, when that did not
    // work.
    TPlotMDIChild *LiveHRPlot(TfrmMain &Main, int Values)
    {
        if (!ProcessEventsUntil([&] { return CollectingChannel(Main) != nullptr; }, BedsideHangMs) ||
            !ProcessEventsUntil([&] { return CountRecording(Recording).HR >= Values; }, BedsideHangMs))
        {
            Failure = QStringLiteral("nothing collected");
            return nullptr;
        }
        QTreeWidget &tree = Main.DataBrowser().TreeView1();
        QTreeWidgetItem *hr = OpenPath(tree, {"Online", "Doe", "Demo monitor (DEMO)", "HR"});
        if (!hr) {
            Failure = QStringLiteral("no HR in the patient's branch");
            return nullptr;
        }
        DoubleClick(tree, *hr);
        TPlotMDIChild *plot = Main.GetActivePlotChild();
        if (!plot) {
            Failure = QStringLiteral("no plot of HR");
            return nullptr;
        }
        plot->resize(700, 480);
        return plot;
    }

    static const TDataCollectChannel *CollectingChannel(const TfrmMain &Main)
    {
        for (const auto &channel : Main.Bedside().PatientManager1().GetDataCollectChannels())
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
    // What went wrong on a road's way, for its assertion to tell.
    QString Failure;
};

// The bedside of a road that holds dialogs open: the collector feeds until stopped, as the dialogs
// outlast any fixed number of rounds, and each modal dialog is answered by AnswerDialog.
class HeldDialogsRoadTest : public BedsideRoadTest
{
protected:
    void SetUp() override
    {
        BedsideRoadTest::SetUp();
        if (IsSkipped())
            return;
        WriteCollectorScript("--interval 200");
        SetModalRunner([this](QDialog &Dialog) { return AnswerDialog(Dialog); });
    }
    // The bed chosen in the location dialog, any other cancelled.
    virtual int AnswerDialog(QDialog &Dialog) { return ChooseTheBed(Dialog); }
};

} // namespace
