// The Monitors menu and pop-up: the monitors' set-up, starting and aborting every collect program,
// and one entry a monitor of every active patient, made as the menu opens.

#include "shell/main/commands/menu_tables.h"

#include "platform/base/ui_services.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_connections.h"
#include "shell/main/bedside/monitor_menus.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"

#include <QAction>
#include <QCoreApplication>
#include <vector>

namespace {

void AbortAllCollecting(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    if (UIServices().Ask(
            QCoreApplication::translate("TfrmMain", "Are You sure that you want to abort all monitor connections?"),
            mtConfirmation, Buttons({mbYes, mbCancel})) == mrYes)
        main.Frame().AbortAllCollecting();
}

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
     .Execute = [](const TCommandCall &Call) { Call.Main.ChildWindows().ShowOptionsDlg(ExternalDevicesOptionsPage); },
     .Update = KeepsItsState},
    {.Name = "actionMonitorsStartAll",
     .Caption = "Start All",
     .Execute = [](const TCommandCall &Call) { Call.Main.Bedside().StartAllCollecting(); },
     .Update = KeepsItsState},
    {.Name = "actionMonitorsStopCollectingAllData",
     .Caption = "Abort All",
     .Execute = AbortAllCollecting,
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setEnabled(!Call.Main.Bedside().PatientManager1().GetDataCollectChannels().empty());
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
