// The Monitors menu and pop-up: the monitors' set-up, starting and aborting every collect program,
// and one entry a monitor of every active patient, made as the menu opens.

#include "shell/main/commands/menu_tables.h"

#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_connections.h"
#include "shell/main/bedside/monitor_menus.h"
#include "shell/main/bedside/nothing_to_start.h"
#include "shell/main/main_form.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

#include <QAction>
#include <QCoreApplication>
#include <vector>

namespace {

void StartAllCollecting(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    // Starting a program processes events: the lists are copied first.
    const std::vector<TStaticPatient *> patients = main.Bedside().PatientManager1()->GetActivePatients();
    std::vector<TConnection> connections;
    for (const auto &connection : main.Bedside().PatientManager1()->GetMonitorConnections())
        connections.push_back(*connection);
    bool tried = false;
    for (TStaticPatient *patient : patients)
        for (const TConnection &connection : connections)
            if (ConnectionServesLocation(connection, patient->GetPatientLocation()) &&
                main.Bedside().PatientManager1()->CheckExternalCollect(patient->GetPatientID(), connection, true))
            {
                tried = true;
                main.StartExternalCollect(patient, connection, true);
            }
    // A start that fails says why itself.
    if (!tried)
        UIServices().ShowMessage(NothingToStartText(*main.Bedside().PatientManager1()), mtInformation);
}

void AbortAllCollecting(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    if (UIServices().Ask(
            QCoreApplication::translate("TfrmMain", "Are You sure that you want to abort all monitor connections?"),
            mtConfirmation, Buttons({mbYes, mbCancel})) == mrYes)
        main.Frame().AbortAllCollecting();
}

using P = TPlace;
using K = TActionKind;

// The menu and the pop-up end with a separator and an "(Empty)" entry that the heading hides
// while it lists monitors.
constexpr TCommandRow MonitorsRows[] = {
    {.Name = "actionMonitors",
     .Caption = "Monitors",
     .Kind = K::Heading,
     .ShownWhen = TShownWhen::PatientSupportNotUS,
     .Execute = [](const TCommandCall &Call) { RebuildMonitorMenus(Call.Main); },
     .Update = KeepsItsState},
    {.Name = "actionMonitorsSetUp",
     .Caption = "Setup",
     .Places = {At(P::MonitorsMenu, 0)},
     .Execute = [](const TCommandCall &Call) { Call.Main.ShowOptionsDlg(ExternalDevicesOptionsPage); },
     .Update = KeepsItsState},
    {.Name = "actionMonitorsStartAll",
     .Caption = "Start All",
     .Places = {AfterSeparator(P::MonitorsMenu, 1)},
     .Execute = StartAllCollecting,
     .Update = KeepsItsState},
    {.Name = "actionMonitorsStopCollectingAllData",
     .Caption = "Abort All",
     .Places = {At(P::MonitorsMenu, 2), At(P::MonitorsPopup, 0)},
     .Execute = AbortAllCollecting,
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(!Call.Main.Bedside().PatientManager1()->GetDataCollectChannels().empty());
         }},
    // Its menu is the monitors' pop-up.
    {.Name = "actionMonitorsButton",
     .Caption = "Monitors",
     .ImageIndex = 14,
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
};

} // namespace

const TMenuTable MonitorsMenuTable{"Monitors", TActionListId::Main, "actionMonitors", TPlace::MonitorsMenu,
                                   8,          MonitorsRows};
