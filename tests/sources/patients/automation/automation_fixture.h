/*
 * Gives the automation tests a published server whose effects can be compared as text. Bus calls
 * reach the server, which passes them to the host registered with SetAutomationHost: entries by
 * patient ID and updates end up in the host's Calls, while channel data goes through the real
 * patient manager and ends up in Values. Setup registers the host before the server starts and
 * teardown undoes this in reverse. Tests build the expected strings by hand, so the text formats
 * used here are part of what every test relies on.
 */
#pragma once

#include "bus_client.h"
#include "sources/patients/manager/patient_manager_fixture.h"

#include "platform/base/exception.h"
#include "platform/ipc/session_bus.h"
#include "sources/patients/automation/automation_clients.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/data_collect_channel.h"
#include "support/qstring_print.h"

#include <QCoreApplication>
#include <memory>

// A text argument of a bus call.
inline QVariant S(const char *Text) { return QString::fromUtf8(Text); }

inline TConnection MonitorConnection(int32_t Port, const QString &MonitorID)
{
    TConnection connection;
    connection.SetCOMport(Port);
    connection.SetMonitorID(MonitorID);
    return connection;
}

// Records what the automation object asks of the main window; raises Failure when set.
class RecordingHost : public AutomationHost
{
public:
    TPatientManager *PatientManager1() override { return Manager; }
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam) override
    {
        // Raising comes before recording, so a failed call leaves no entry in Calls.
        RaiseWhenAsked();
        Calls << QStringLiteral("DoDelayedUpdateSeries %1 %2").arg(ReadAgain).arg(UpdateOnlySeriesWithChangedParam);
    }
    void NewRemoteDataPoint(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                            const QString &ParameterUnit, TDateTime Time, double Value) override
    {
        RaiseWhenAsked();
        Calls << QStringLiteral("NewRemoteDataPoint %1 %2 [%3] %4 %5 %6")
                     .arg(PatientID, Parameter, MeasurementPlace, ParameterUnit)
                     .arg(Time, 0, 'g', 12)
                     .arg(Value);
    }

    // Not owned; it stays null until SetUp points it at the fixture's manager.
    TPatientManager *Manager = nullptr;
    // An empty text means that calls succeed; any other text becomes the message of the exception
    // thrown.
    QString Failure;
    QStringList Calls;

private:
    void RaiseWhenAsked() const
    {
        if (!Failure.isEmpty())
            throw Exception(Failure);
    }
};

// A published server under a name of this test process, the recording host over a real patient
// manager with active patients P1 and P2, and the manager's values recorded as the main window
// would receive them.
class AutomationTest : public PatientManagerTest
{
protected:
    void SetUp() override
    {
        PatientManagerTest::SetUp();
        // Skipping leaves SetUp here, and TearDown still runs: resetting the empty Server and
        // clearing the host do no harm then.
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus";
        Activate("P1", -1);
        Activate("P2", -1);
        Host.Manager = Manager.get();
        // The host is in place before the name is published, so the first call from the bus
        // already finds it.
        SetAutomationHost(&Host);
        Server = std::make_unique<TAutomationServer>(ServerName());
        ASSERT_EQ(Server->Start(), bprPublished);
        Manager->OnExternalData = [this](TObject *, TStaticPatient *aPatient, const QString &Parameter,
                                         const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter) {
            // A channel whose patient was deactivated delivers a null patient, written as "none".
            // The unit "%" does not disturb the later arg calls, because a percent sign followed
            // by a space is no place marker.
            Values << QStringLiteral("%1 %2 %3 %4 %5%6")
                          .arg(aPatient ? aPatient->GetPatientID() : QStringLiteral("none"), Parameter, ParameterUnit)
                          .arg(Time, 0, 'g', 12)
                          .arg(Value)
                          .arg(IsDelimiter ? QStringLiteral(" delimiter") : QString());
        };
    }
    void TearDown() override
    {
        // The server goes first, so it cannot take a call while the host is being withdrawn.
        Server.reset();
        SetAutomationHost(nullptr);
    }

    static QString ServerName()
    {
        // The process ID keeps test programs running side by side on one session bus from claiming
        // the same name.
        return QStringLiteral("IVorel.Test.Automation.P%1").arg(QCoreApplication::applicationPid());
    }
    int32_t NewChannel(const char *Patient, int32_t Port = 1)
    {
        // The monitor ID is "M" for every channel; a test that needs two channels tells them apart
        // by patient and port.
        return Manager->GetNewDataCollectChannel(Key(Patient), MonitorConnection(Port, "M"))->GetChannelIndex();
    }
    int32_t ClientCount() const { return Server->GetClients().Count(); }

    RecordingHost Host;
    std::unique_ptr<TAutomationServer> Server;
    QStringList Values;
};
