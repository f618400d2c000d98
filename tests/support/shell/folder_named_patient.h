#pragma once

#include "sources/patients/static_patient.h"

#include <QDir>
#include <QString>

// A key store's answer for a sandbox folder: the patient is named after the folder (ID, code
// and last name), so that folders can be activated as patients.
inline void FillPatientNamedAfterFolder(const QString &DataLocation, TStaticPatient &Patient)
{
    const QString name = QDir(DataLocation).dirName();
    Patient.SetDataLocation(DataLocation);
    Patient.SetPatientCode("{" + name + "}");
    Patient.SetPatientID(name);
    Patient.SetLastName(name);
}
