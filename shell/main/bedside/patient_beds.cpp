// The patients' key files and the bed a patient is given.

#include "shell/main/bedside/bedside_part.h"

#include "care/dialogs/modal_runner.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_window.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/free_beds.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_key_file.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <utility>

void TBedsidePart::InternalPatientKeyDB1FillStaticPatientWithInfo(const QString &DataLocation,
                                                                  TStaticPatient &aStaticPatient, bool &boolValid)
{
    boolValid = FillStaticPatientFromFolder(FFileInterprenter, DataLocation, aStaticPatient);
}

bool TBedsidePart::InternalPatientKeyDB1StoreStaticPatient(TStaticPatient &theStaticPatient)
{
    return StorePatientKeyFile(theStaticPatient);
}

void TBedsidePart::PatientManager1GetPatientLocation(TStaticPatient *aStaticPatient, QString &Location)
{
    if (!aStaticPatient || aStaticPatient->GetPatientRegistrationNo() > 0)
        return;
    // The dialog needs the history window; until it exists the patient keeps what it has.
    if (!GetSerieCanvas()) {
        // Each code is kept once, so a patient asked about twice before the window exists gets one
        // dialog later.
        if (!FPatientsAwaitingLocation.contains(aStaticPatient->GetPatientCode()))
            FPatientsAwaitingLocation << aStaticPatient->GetPatientCode();
        return;
    }
    // Cancelling means no bed, even when Location came in with one.
    if (!ChoosePatientLocation(aStaticPatient, Location))
        Location.clear();
}

void TBedsidePart::ChooseAwaitedPatientLocations()
{
    if (!GetSerieCanvas())
        return;
    TPatientManager &patients = *FPatientManager1;
    // The member is emptied before the first dialog opens. Codes added while a dialog is up land
    // in the new list for the next call and do not disturb this loop. A patient whose dialog is
    // cancelled is not put back.
    const QStringList codes = std::exchange(FPatientsAwaitingLocation, {});
    for (const QString &code : codes) {
        // Deactivated meanwhile, or given a bed another way.
        TStaticPatient *patient = patients.GetPatientFromCode(code);
        if (!patient || !patient->GetPatientLocation().isEmpty())
            continue;
        QString location;
        if (ChoosePatientLocation(patient, location) && !location.isEmpty())
            patients.SetLocationForPatient(code, location);
    }
}

// True means the dialog was accepted, not that a bed was chosen: the blank first entry can be
// accepted too, so callers also test for an empty location.
bool TBedsidePart::ChoosePatientLocation(TStaticPatient *Patient, QString &Location)
{
    if (!Patient || !GetSerieCanvas())
        return false;
    TPatientManager &patients = *FPatientManager1;
    TfrmPatientLocation dialog(&FWindow->Widget());
    dialog.GetlblPatient()->setText(Patient->GetSuitableName());
    QComboBox &locations = *dialog.GetcboxLocation();
    locations.addItem(QString());
    const QString current = Patient->GetPatientLocation();
    locations.addItems(FreeBedsFor(patients, *Patient));
    // A patient without a bed is offered the last one they had.
    const QString last = current.isEmpty() ? patients.GetLastLocationOfPatient(*Patient) : current;
    // A bed missing from the list gives -1, which max raises to 0, the blank entry.
    locations.setCurrentIndex(std::max(0, locations.findText(last)));
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    Location = locations.currentText();
    return true;
}

void TBedsidePart::ActivatePatientOnABed(const QString &Folder)
{
    TPatientManager &patients = *FPatientManager1;
    TInternalPatientKeyDB *keys = patients.GetInternalPatientKeyDB();
    TStaticPatient *key = keys ? keys->GetPatientFromDataLocation(Folder) : nullptr;
    // Active means that the manager returns the very object the key store holds; null or another
    // object with the same code does not count.
    const bool activeWithoutBed =
        key && patients.GetPatientFromCode(key->GetPatientCode()) == key && key->GetPatientLocation().isEmpty();
    patients.PatientActivation(Folder, true, -1);
    // A patient who was not active, or had a bed, is finished here; the dialog below is only for
    // one whom activating again is meant to give a bed.
    if (!activeWithoutBed)
        return;
    QString location;
    if (ChoosePatientLocation(key, location) && !location.isEmpty())
        patients.SetLocationForPatient(key->GetPatientCode(), location);
}
