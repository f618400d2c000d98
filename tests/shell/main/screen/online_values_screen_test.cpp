// The demo collect program at work as the user sees it on a real (virtual) X screen: started for
// an active patient from its monitor's registration, its values drawn in a plot window and the
// "Active Connections" button on. Runs under tests/support/run_on_screen; the pictures go to the
// build's screenshots/.

#include "core/axis/axis.h"
#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "platform/registry/registry.h"
#include "platform/shell/image_list.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/data_collect_channel.h"
#include "support/file_bytes.h"
#include "support/process_events.h"
#include "support/screen_capture.h"
#include "support/shell/patient_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

namespace {

class OnlineValuesOnScreen : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        PatientWindowTest::SetUp();
        // Activated before the history exists, which would have the window ask for a bed.
        Doe = Activate(QStringLiteral("Doe"), 1);
        ASSERT_NE(Doe, nullptr);
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        SetAutomationHost(&Main->Frame().AsAutomationHost());
        Server = std::make_unique<TAutomationServer>(
            QStringLiteral("IVorel.Test.OnScreen.P%1").arg(QCoreApplication::applicationPid()));
        ASSERT_EQ(Server->Start(), bprPublished);
        Main->show();
        LetTheScreenSettle();
    }
    void TearDown() override
    {
        if (Main) {
            // The demo program closes when told to abort; it ends by itself after its rounds too.
            Main->Bedside().PatientManager1().AbortConnections(nullptr);
            ProcessEventsUntil([&] { return Main->Bedside().PatientManager1().GetDataCollectChannels().empty(); });
            Main->Bedside().PatientManager1().WaitWhileAbortProcessActive();
            Server.reset();
            SetAutomationHost(nullptr);
            Main->ClearAll(true);
            History.reset();
            PatientWindowTest::TearDown();
        }
    }

    // The demo program registered for the monitor: a script in a folder of its own that runs it
    // with the command line it is given, reporting to this test's server twice a second.
    void RegisterDemoProgram(const QString &Monitor)
    {
        const QString program = Sandbox.Path() + QStringLiteral("/collect programs/demo.sh");
        WriteFileBytes(program, "#!/bin/sh\nexec '" VOREL_DEMOCOLLECT "' \"$@\" --server '" +
                                    Server->GetBusName().toUtf8() +
                                    "' --interval 500 --rounds 120 --close-when-done\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(
            QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\Demo"), true));
        registry.WriteString(QStringLiteral("Name"), Monitor);
        registry.WriteString(QString(), program);
    }
    // A plot window, filling the main window, that shows the patient's parameter; its series.
    TSerieObject *PlotWindowFor(const QString &Parameter, const QString &PatientID)
    {
        auto item = std::make_unique<TSingleFileVariable>();
        item->GetUniqueParameterInformation().SetParameterName(Parameter);
        item->GetUniquePatientInformation().SetPatientID(PatientID);
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetVariable(std::move(item));
        TGetDataResultList list;
        list.push_back(std::move(serie));
        Main->ShowDataObjects(Parameter, list, Main.get(), gdrtSeries);
        auto *window = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
        if (!window)
            return nullptr;
        window->showMaximized();
        return window->Plot->GetSeries().Items().front();
    }

    TStaticPatient *Doe = nullptr;
    std::unique_ptr<TfrmSerieCanvas> History;
    std::unique_ptr<TAutomationServer> Server;
};

} // namespace

TEST_F(OnlineValuesOnScreen, TheDemoProgramsValuesAreDrawnAndTheActiveConnectionsButtonIsOn)
{
    RegisterDemoProgram(QStringLiteral("DEMO"));
    TSerieObject *hr = PlotWindowFor(QStringLiteral("HR"), QStringLiteral("Doe"));
    ASSERT_NE(hr, nullptr);
    QAction &connections = *Main->Frame().Action(QStringLiteral("actionJuxActiveMonitorConnections"));
    EXPECT_FALSE(connections.isEnabled()) << "no channel yet";

    ASSERT_TRUE(Main->Bedside().StartExternalCollect(Doe, Connection(1, QStringLiteral("DEMO")), true))
        << UI->Texts().join('|').toStdString();
    ASSERT_EQ(Main->Bedside().PatientManager1().GetDataCollectChannels().size(), 1u);
    const TDataCollectChannel &channel = *Main->Bedside().PatientManager1().GetDataCollectChannels().front();
    // A few rounds drawn, even on a loaded machine.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return channel.GetIsCollectingData() && hr->GetDataSet()->Count() >= 8; }, 30000))
        << "values: " << hr->GetDataSet()->Count();
    LetTheScreenSettle();

    EXPECT_TRUE(connections.isEnabled());
    EXPECT_EQ(connections.property("ImageIndex").toInt(), 37);
    QToolButton *button = nullptr;
    for (auto *candidate : Main->Frame().toolbarJUX()->findChildren<QToolButton *>())
        if (candidate->defaultAction() == &connections)
            button = candidate;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->icon().pixmap(16).toImage(), Main->Frame().MenuIcon(37).pixmap(16).toImage());
    // The values lie inside the window's axes: what the picture shows is the collected curve.
    const TAxis &time = *hr->GetUseXAxis();
    const TAxis &rate = *hr->GetUseYAxis();
    for (const std::unique_ptr<TXYPoint> &point : hr->GetDataSet()->GetPoints()) {
        EXPECT_GE(point->XValue, time.GetAxisMin());
        EXPECT_LE(point->XValue, time.GetAxisMax());
        EXPECT_GE(point->YValue, rate.GetAxisMin());
        EXPECT_LE(point->YValue, rate.GetAxisMax());
    }
    const QImage shot = Screenshot(*Main, QStringLiteral("demo_collect_program_values.png"));
    EXPECT_EQ(shot.size(), Main->size());
}
