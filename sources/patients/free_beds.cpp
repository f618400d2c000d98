/*
 * Gathers bed names from the manager's locations and monitor connections and keeps those free for
 * one patient.
 */
#include "sources/patients/free_beds.h"

#include "core/model/connection.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

QStringList FreeBedsFor(const TPatientManager &Manager, const TStaticPatient &Patient)
{
    QStringList beds;
    for (int32_t index = 0; index < Manager.GetPatientLocationsCount(); ++index)
        beds << Manager.GetPatientLocations(index);
    for (const auto &connection : Manager.GetMonitorConnections())
        beds << connection->GetMonitorLocation();
    // The first of equal names stays, which keeps the manager's list in front.
    beds.removeDuplicates();
    const QString own = Patient.GetPatientLocation();
    QStringList free;
    // The patient's own bed passes even when it is busy.
    for (const QString &bed : std::as_const(beds))
        if (!bed.isEmpty() && (bed == own || !Manager.IsLocationBusy(bed)))
            free << bed;
    return free;
}
