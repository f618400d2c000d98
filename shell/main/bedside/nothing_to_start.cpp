/*
 * Builds the message for a start that found nothing to do: a heading, then a line per active
 * patient. The reasons are tried in order, first a missing bed, then a bed that no connection
 * serves. That the monitors collect already is concluded from what is left and not checked, so the
 * text holds only when asked for after such a start.
 */
#include "shell/main/bedside/nothing_to_start.h"

#include "core/model/connection.h"
#include "shell/main/bedside/monitor_connections.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString WhyNotFor(const TPatientManager &Patients, const TStaticPatient &Patient)
{
    const QString bed = Patient.GetPatientLocation();
    if (bed.isEmpty())
        return QCoreApplication::translate("TfrmMain", "%1: the patient has no bed.").arg(Patient.GetSuitableName());
    bool served = false;
    // Once one connection serves the bed, the rest are no longer tested.
    for (const auto &connection : Patients.GetMonitorConnections())
        served = served || ConnectionServesLocation(*connection, bed);
    if (!served)
        return QCoreApplication::translate("TfrmMain", "%1: no monitor is set up for bed %2.")
            .arg(Patient.GetSuitableName(), bed);
    return QCoreApplication::translate("TfrmMain", "%1: the monitors of bed %2 collect already.")
        .arg(Patient.GetSuitableName(), bed);
}

} // namespace

QString NothingToStartText(const TPatientManager &Patients)
{
    if (Patients.GetActivePatients().empty())
        return QCoreApplication::translate("TfrmMain", "Start All has no monitor to start: no patient is active.");
    QStringList lines{QCoreApplication::translate("TfrmMain", "Start All has no monitor to start:")};
    for (const TStaticPatient *patient : Patients.GetActivePatients())
        lines << WhyNotFor(Patients, *patient);
    return lines.join(QStringLiteral("\r\n"));
}
