#pragma once

// Doe active on registration 1 of a main window with its history, and the automation server
// published on the test's session bus under a name of the test's own, as a collect program started
// as a child process finds it.

#include "platform/ipc/session_bus.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/static_patient.h"
#include "support/shell/patient_window_fixture.h"

#include <QCoreApplication>
#include <memory>

class AutomationPatientTest : public PatientWindowTest
{
protected:
    // BusNamePrefix: the server's name before the process id; one for each fixture, so that no
    // two servers of the test programs ever share a name.
    explicit AutomationPatientTest(QString BusNamePrefix) : FBusNamePrefix(std::move(BusNamePrefix)) {}

    void SetUp() override
    {
        PatientWindowTest::SetUp();
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus: the demo collect program reaches the server over it";
        // Activated before the history exists, which would have the window ask for a bed.
        Doe = Activate(QStringLiteral("Doe"), 1);
        ASSERT_NE(Doe, nullptr);
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        SetAutomationHost(&Main->Frame().AsAutomationHost());
        Server = std::make_unique<TAutomationServer>(
            QStringLiteral("%1.P%2").arg(FBusNamePrefix).arg(QCoreApplication::applicationPid()));
        ASSERT_EQ(Server->Start(), bprPublished);
    }
    void TearDown() override
    {
        Server.reset();
        SetAutomationHost(nullptr);
        Main->ClearAll(true);
        History.reset();
        PatientWindowTest::TearDown();
    }

    TStaticPatient *Doe = nullptr;
    std::unique_ptr<TfrmSerieCanvas> History;
    std::unique_ptr<TAutomationServer> Server;

private:
    QString FBusNamePrefix;
};
