// The Monitor Settings key (the monitor connections and the video driver) and the Patient
// Locations key, loaded and stored after it.

#include "core/environment/settings_paths.h"
#include "core/model/connection.h"
#include "platform/registry/registry.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/main_form.h"
#include "shell/settings/settings_reads.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/patient_manager.h"

namespace {

// Adds the number without a space and callers count from 0, so the first port is "Monitor COM
// Port0".
QString Indexed(const char *Name, size_t Index) { return QLatin1String(Name) + QString::number(Index); }

// The port is passed in because the caller has already read it to find the end of the list. The
// other values are optional, and a missing one leaves what a new TConnection starts with.
std::unique_ptr<TConnection> ReadConnection(const TSettingsReads &Reads, int32_t ComPort, size_t Index)
{
    auto connection = std::make_unique<TConnection>();
    connection->SetCOMport(ComPort);
    if (const auto value = Reads.Bool(Indexed("Visual Warning", Index)))
        connection->SetVisualWarning(*value);
    if (const auto value = Reads.String(Indexed("Monitor ID String", Index)))
        connection->SetMonitorID(*value);
    if (const auto value = Reads.String(Indexed("Monitor Location", Index)))
        connection->SetMonitorLocation(*value);
    return connection;
}

} // namespace

// Without patient support the connections, the video driver and the patient locations all stay as
// they are. Patient support itself is read by LoadGeneralSettings, which therefore has to run
// first.
void TVorelStateControl::LoadMonitorSettings()
{
    if (!FMain.GetPatientSupport())
        return;
    // A reference to the manager's own list: clearing and appending here change it directly.
    auto &connections = FMain.Bedside().PatientManager1().GetMonitorConnections();
    connections.clear();
    // Resets the driver before the key is opened, so a key that cannot be opened leaves no earlier
    // driver configured. The same empty names and -1 stand in for missing values below.
    FMain.ChildWindows().ConfigureVideoDriver({QString(), QString(), -1});
    if (OpenForReading(RegPathMonitorSettings)) {
        const TSettingsReads reads(*Registry);
        // The port marks an entry as present. The first number without one ends the list, even if
        // later numbers exist.
        for (size_t i = 0;; ++i) {
            const auto port = reads.Integer(Indexed("Monitor COM Port", i));
            if (!port)
                break;
            connections.push_back(ReadConnection(reads, *port, i));
        }
        FMain.ChildWindows().ConfigureVideoDriver(
            {reads.String(QStringLiteral("Video Device Driver Name")).value_or(QString()),
             reads.String(QStringLiteral("Video Device Driver Version")).value_or(QString()),
             reads.Integer(QStringLiteral("Video Driver Number")).value_or(-1)});
        // Closed before LoadPatientLocations opens another key through the same Registry object.
        Registry->CloseKey();
    }
    LoadPatientLocations();
}

void TVorelStateControl::StoreMonitorSettings()
{
    if (!FMain.GetPatientSupport())
        return;
    if (OpenForWriting(RegPathMonitorSettings)) {
        // With three connections stored and two left, "Monitor COM Port2" would otherwise remain
        // and the next load would bring the third back.
        EmptyOpenKey(false);
        const auto &connections = FMain.Bedside().PatientManager1().GetMonitorConnections();
        for (size_t i = 0; i < connections.size(); ++i) {
            const TConnection &connection = *connections[i];
            Registry->WriteInteger(Indexed("Monitor COM Port", i), connection.GetCOMport());
            Registry->WriteBool(Indexed("Visual Warning", i), connection.GetVisualWarning());
            Registry->WriteString(Indexed("Monitor ID String", i), connection.GetMonitorID());
            Registry->WriteString(Indexed("Monitor Location", i), connection.GetMonitorLocation());
        }
        const TVideoDriver &video = FMain.ChildWindows().VideoDriver();
        Registry->WriteString(QStringLiteral("Video Device Driver Name"), video.DeviceName);
        Registry->WriteString(QStringLiteral("Video Device Driver Version"), video.DeviceVersion);
        Registry->WriteInteger(QStringLiteral("Video Driver Number"), video.Number);
        Registry->CloseKey();
    }
    // Runs even when the monitor key could not be opened, as the locations have a key of their
    // own.
    StorePatientLocations();
}

void TVorelStateControl::LoadPatientLocations()
{
    // Returns before the list is cleared, so without a key the manager keeps its present
    // locations.
    if (!OpenForReading(RegPathPatientLocations))
        return;
    TPatientManager &manager = FMain.Bedside().PatientManager1();
    manager.PatientLocationsClear();
    const TSettingsReads reads(*Registry);
    for (size_t i = 0;; ++i) {
        const auto location = reads.String(Indexed("Patient Location", i));
        if (!location)
            break;
        // The count is the index just past the last entry, so each location goes to the end and
        // the stored order is kept.
        manager.SetPatientLocations(manager.GetPatientLocationsCount(), *location);
    }
    Registry->CloseKey();
}

void TVorelStateControl::StorePatientLocations()
{
    // DeleteKey works from the root key, so the root is set here rather than left to the
    // OpenForWriting call that follows.
    Registry->SetRootKey(HKEY_CURRENT_USER);
    // Deleting the whole key drops the higher numbers of a longer earlier list, which
    // LoadPatientLocations would otherwise read on into.
    Registry->DeleteKey(RegPathPatientLocations);
    if (!OpenForWriting(RegPathPatientLocations))
        return;
    const TPatientManager &manager = FMain.Bedside().PatientManager1();
    for (int32_t i = 0; i < manager.GetPatientLocationsCount(); ++i)
        Registry->WriteString(Indexed("Patient Location", static_cast<size_t>(i)), manager.GetPatientLocations(i));
    Registry->CloseKey();
}
