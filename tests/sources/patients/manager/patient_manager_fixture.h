/*
 * Builds the surroundings that the patient manager tests share and gives them short helpers to act
 * on the manager and read its state back. SetUp creates the folders and the key callback before
 * the manager, which is then pointed at the key store, the database folder and the ini file. Tests
 * change state through Activate, WriteIni or WriteRegistryList and compare the result through
 * Active and RegistryList.
 */
#pragma once

#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "support/file_bytes.h"
#include "support/settings_sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A manager over a temporary analyzer database with patient folders P1 to P5, its registry in a
// sandbox. The key store makes a key for every existing folder: code "{name}", ID name.
class PatientManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeSettingsPaths(QString::fromLatin1(IntensiveCareEditionName));
        ASSERT_TRUE(Dir.isValid());
        // The trailing slash matters, because folder names are appended to this string directly.
        Database = Dir.path() + "/DATA/";
        for (const char *name : {"P1", "P2", "P3", "P4", "P5"})
            ASSERT_TRUE(QDir().mkpath(Database + name));
        Keys.OnFillStaticPatientWithInfo = [](TInternalPatientKeyDB *, const QString &DataLocation,
                                              TStaticPatient *aStaticPatient, bool &boolValid) {
            // Leaving boolValid untouched is how a path that is no directory ends up without a
            // key.
            if (!QFileInfo(DataLocation).isDir())
                return;
            // QDir ignores the trailing slash, so ".../DATA/P1/" gives "P1".
            const QString name = QDir(DataLocation).dirName();
            aStaticPatient->SetDataLocation(DataLocation);
            aStaticPatient->SetPatientCode("{" + name + "}");
            aStaticPatient->SetPatientID(name);
            boolValid = true;
        };
        Manager = MakeManager();
    }

    // Every manager made here shares the one key store, database and ini file, so numbers set on
    // the keys by an earlier manager are still there for the next.
    std::unique_ptr<TPatientManager> MakeManager()
    {
        auto manager = std::make_unique<TPatientManager>();
        Configure(*manager);
        return manager;
    }
    void Configure(TPatientManager &manager)
    {
        manager.SetInternalPatientKeyDB(&Keys);
        manager.SetDatabasePath(Database);
        manager.SetGoxDataIniFullFileName(IniFile());
    }

    QString Folder(const char *name) const { return Database + name + "/"; }
    QString IniFile() const { return Dir.path() + "/GOXDATA.INI"; }
    void WriteIni(const QByteArray &registered) { WriteFileBytes(IniFile(), "[Registered]\r\n" + registered); }
    TStaticPatient *Key(const char *name) { return Keys.GetPatientFromDataLocation(Folder(name)); }
    void Activate(const char *name, int32_t position) { Manager->PatientActivation(Folder(name), true, position); }

    // The folder names of the active patients, in order, each with its number.
    QStringList Active() const
    {
        QStringList active;
        for (const TStaticPatient *p : Manager->GetActivePatients())
            active << QDir(p->GetDataLocation()).dirName() + "@" + QString::number(p->GetPatientRegistrationNo());
        return active;
    }

    // The registry list as the file holds it (read by a fresh instance).
    QStringList RegistryList() const
    {
        TRegistryStore fresh;
        TRegistry registry(fresh);
        QStringList folders;
        if (!registry.OpenKeyReadOnly(RegPathApplication + "\\Registered Patients"))
            return folders;
        // Counting starts at 1 and ends at the first gap: with Patient1 and Patient3 present, only
        // Patient1 is listed.
        for (int n = 1; registry.ValueExists("Patient" + QString::number(n)); ++n)
            folders << QDir(registry.ReadString("Patient" + QString::number(n))).dirName();
        return folders;
    }
    void WriteRegistryList(const QStringList &names)
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathApplication + "\\Registered Patients", true));
        // Values beyond the new list are not deleted. Writing one name over a list of two leaves
        // the old Patient2 in place, and an empty list writes nothing.
        for (int n = 0; n < names.size(); ++n)
            registry.WriteString("Patient" + QString::number(n + 1), Database + names[n] + "/");
    }
    // Delivers the manager's pending messages.
    void DeliverMessages() { QCoreApplication::sendPostedEvents(Manager.get()); }

    // Members are destroyed in reverse order: the manager goes first, then the key store it points
    // to, then the folders and the sandbox. Keep Manager last.
    SettingsSandbox Sandbox;
    QTemporaryDir Dir;
    QString Database;
    TInternalPatientKeyDB Keys;
    std::unique_ptr<TPatientManager> Manager;
};
