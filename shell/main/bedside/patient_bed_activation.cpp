/*
 * Activates a folder's patient and then offers the bed dialog to one who was active without a bed
 * beforehand.
 */
#include "shell/main/bedside/patient_bed_activation.h"

#include "shell/main/bedside/bedside_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

void ActivatePatientOnABed(TfrmMain &Main, const QString &Folder)
{
    TPatientManager &patients = *Main.Bedside().PatientManager1();
    TInternalPatientKeyDB *keys = patients.GetInternalPatientKeyDB();
    TStaticPatient *key = keys ? keys->GetPatientFromDataLocation(Folder) : nullptr;
    // Read before the activation, which may itself ask a newly activated patient for a bed;
    // testing afterwards could bring up the dialog a second time.
    const bool activeWithoutBed =
        key && patients.GetPatientFromCode(key->GetPatientCode()) == key && key->GetPatientLocation().isEmpty();
    patients.PatientActivation(Folder, true, -1);
    if (!activeWithoutBed)
        return;
    QString location;
    if (Main.ChoosePatientLocation(key, location) && !location.isEmpty())
        patients.SetLocationForPatient(key->GetPatientCode(), location);
}
