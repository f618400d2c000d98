/*
 * Brings a main form to the state where one known patient has a collect channel: it supplies the
 * patient's data through the key database's callback, activates the folder, looks the patient up
 * by that folder and requests a channel on COM port 1.
 */
#pragma once

#include "core/model/connection.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

#include <QDir>
#include <QString>

// One active patient (ID "19", "Doe"), known by its folder, collected on one channel of the
// monitor MonitorID; nullptr when the patient did not become active on a channel.
inline TDataCollectChannel *ActivePatientOnOneChannel(TfrmMain &Main, const QString &Folder, const QString &MonitorID)
{
    QDir().mkpath(Folder);
    // Set before the activation and the lookup, so that the fixed identity is there if either asks
    // for it. The handler captures nothing, so it can stay installed after the return.
    Main.Bedside().InternalPatientKeyDB1().OnFillStaticPatientWithInfo =
        [](TInternalPatientKeyDB *, const QString &DataLocation, TStaticPatient *Patient, bool &Valid) {
            Patient->SetDataLocation(DataLocation);
            Patient->SetPatientCode(QStringLiteral("{19}"));
            Patient->SetPatientID(QStringLiteral("19"));
            Patient->SetLastName(QStringLiteral("Doe"));
            Valid = true;
        };
    TPatientManager &manager = Main.Bedside().PatientManager1();
    manager.PatientActivation(Folder, true, -1);
    TStaticPatient *patient = Main.Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(Folder);
    TConnection connection;
    connection.SetCOMport(1);
    connection.SetMonitorID(MonitorID);
    TDataCollectChannel *channel = patient ? manager.GetNewDataCollectChannel(patient, connection) : nullptr;
    // A second active patient also gives nullptr, even when a channel was made.
    return channel && manager.GetActivePatients().size() == 1 ? channel : nullptr;
}
