/*
 * Fills two menus through one routine, each with entries of its own. Old entries are taken out
 * first, then the active patients are walked, video entry before monitor entries, and last the
 * placeholder is shown or hidden. An entry keeps a plain patient pointer and a position in the
 * patient manager's connection list, so it matches them only as they stood when the menu was
 * built.
 */
#include "shell/main/bedside/monitor_menus.h"

#include "core/model/connection.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_connections.h"
#include "shell/main/bedside/monitor_menu_item.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/children/video_menu_item.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

#include <QAction>
#include <QMenu>

namespace {

// The menu's "(Empty)" entry, named after the menu.
QAction *MonitorsPlaceholderOf(QMenu &Menu)
{
    // The name is the link: a menu named "X" needs a direct child action named "XEmpty". Null when
    // there is none, which the caller allows for.
    return Menu.findChild<QAction *>(Menu.objectName() + QStringLiteral("Empty"), Qt::FindDirectChildrenOnly);
}

void AddVideoEntry(TfrmMain &Main, QMenu &Menu, TStaticPatient &Patient)
{
    auto *entry = new TVideoMenuItem(QMenu::tr("%1 Video Camera").arg(Patient.GetSuitableName()), &Menu);
    entry->Patient = &Patient;
    const TVideoDriver &video = Main.ChildWindows().VideoDriver();
    // The driver's details are copied, so the entry keeps the driver that was set when the menu
    // was built.
    entry->VideoDriverNo = video.Number;
    entry->VideoDeviceName = video.DeviceName;
    entry->VideoDeviceVersion = video.DeviceVersion;
    QObject::connect(entry, &QAction::triggered, &Main,
                     [&Main, entry] { Main.ChildWindows().VideoCameraMenuItemClick(*entry); });
    Menu.addAction(entry);
}

void AddMonitorEntry(TfrmMain &Main, QMenu &Menu, TStaticPatient &Patient, int32_t ConnectionNo,
                     const TConnection &Connection)
{
    auto *entry = new TMonitorMenuItem(
        QStringLiteral("%1 (%2) %3")
            .arg(Patient.GetSuitableName(), Patient.GetPatientLocation(), Connection.GetMonitorID()),
        &Menu);
    entry->ConnectionNo = ConnectionNo;
    entry->Patient = &Patient;
    // Ticked while a channel collects this monitor for the patient on that port.
    const bool ticked =
        !Main.Bedside().PatientManager1().CheckExternalCollect(Patient.GetPatientID(), Connection, false);
    // Made checkable before the tick is set. setChecked does not emit triggered, so ticking here
    // does not run the click handler.
    entry->setCheckable(true);
    entry->setChecked(ticked);
    // A ticked entry stays enabled so that it can be clicked again; an unticked one depends on the
    // second check.
    entry->setEnabled(ticked ||
                      Main.Bedside().PatientManager1().CheckExternalCollect(Patient.GetPatientID(), Connection, true));
    QObject::connect(entry, &QAction::triggered, &Main,
                     [&Main, entry] { Main.Bedside().MonitorMenuItemClick(*entry); });
    Menu.addAction(entry);
}

void RebuildOneMonitorMenu(TfrmMain &Main, QMenu &Menu)
{
    // actions() returns a list of its own, so removing entries does not disturb the loop. Actions
    // of other types, the placeholder among them, stay in the menu.
    for (QAction *action : Menu.actions())
        if (dynamic_cast<TMonitorMenuItem *>(action) || dynamic_cast<TVideoMenuItem *>(action)) {
            Menu.removeAction(action);
            action->deleteLater();
        }
    QAction *placeholder = MonitorsPlaceholderOf(Menu);
    bool anyEntry = false;
    const bool videoConfigured = Main.ChildWindows().VideoDriverConfigured();
    const std::vector<std::unique_ptr<TConnection>> &connections =
        Main.Bedside().PatientManager1().GetMonitorConnections();
    for (TStaticPatient *patient : Main.Bedside().PatientManager1().GetActivePatients()) {
        if (videoConfigured) {
            // Depends on neither bed nor connection, so a patient without a location gets this
            // entry as well.
            AddVideoEntry(Main, Menu, *patient);
            anyEntry = true;
        }
        for (size_t i = 0; i < connections.size(); ++i)
            if (ConnectionServesLocation(*connections[i], patient->GetPatientLocation())) {
                // The index is that of the full connection list, not a count of the entries added:
                // if only connection 2 serves the bed, the entry carries 2.
                AddMonitorEntry(Main, Menu, *patient, static_cast<int32_t>(i), *connections[i]);
                anyEntry = true;
            }
    }
    if (placeholder)
        placeholder->setVisible(!anyEntry);
}

} // namespace

void RebuildMonitorMenus(TfrmMain &Main)
{
    if (QAction *heading = Main.Frame().Action(QStringLiteral("actionMonitors")); heading && heading->menu())
        RebuildOneMonitorMenu(Main, *heading->menu());
    if (Main.Frame().PopupMenuMonitors())
        RebuildOneMonitorMenu(Main, *Main.Frame().PopupMenuMonitors());
}
