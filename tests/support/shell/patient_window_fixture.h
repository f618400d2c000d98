#pragma once

#include "core/model/connection.h"
#include "shell/main/bedside/bedside_part.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "support/shell/folder_named_patient.h"
#include "support/shell/main_window_fixture.h"

#include <QDir>
#include <QFileInfo>

// A main window whose key store makes a key for every existing folder (ID and code the folder's
// name), so that folders of the sandbox can be activated as patients.
class PatientWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Main->Bedside().InternalPatientKeyDB1().OnFillStaticPatientWithInfo =
            [](TInternalPatientKeyDB *, const QString &DataLocation, TStaticPatient *Patient, bool &Valid) {
                if (!QFileInfo(DataLocation).isDir())
                    return;
                FillPatientNamedAfterFolder(DataLocation, *Patient);
                Valid = true;
            };
    }

    // A patient folder of the sandbox (made when missing), with a trailing "/".
    QString PatientFolder(const QString &Name) const
    {
        const QString folder = Sandbox.Path() + QStringLiteral("/patients/") + Name + QStringLiteral("/");
        QDir().mkpath(folder);
        return folder;
    }
    // Activates the folder's patient at the registration number Position (below 1: the next
    // negative one) and answers its key.
    TStaticPatient *Activate(const QString &Name, int32_t Position)
    {
        const QString folder = PatientFolder(Name);
        Main->Bedside().PatientManager1().PatientActivation(folder, true, Position);
        return Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder);
    }
    static TConnection Connection(int32_t Port, const QString &MonitorID)
    {
        TConnection connection;
        connection.SetCOMport(Port);
        connection.SetMonitorID(MonitorID);
        return connection;
    }
};
