#pragma once

#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "core/environment/compatibility.h"
#include "platform/base/ui_services.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

// Turns every folder of the database into one patient item whose ID, last and first name are
// the folder's entry in Patients (the folder name and no names when it has none).
class FakePatientFolderReader : public TFileTypeReader
{
public:
    using TFileTypeReader::TFileTypeReader;
    struct Names
    {
        QString ID, Last, First;
    };
    std::map<QString, Names> Patients;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override
    {
        const QString name = QFileInfo(FullFileName).fileName();
        const auto found = Patients.find(name);
        const Names names = found != Patients.end() ? found->second : Names{name, {}, {}};
        TPatient *patient = ResultList.Create<TPatient>(FatherItem);
        patient->SetPatientID(names.ID);
        patient->SetPatientLastName(names.Last);
        patient->SetPatientFirstName(names.First);
        return true;
    }
    bool DoSupportsExtension(const QString &) override { return false; }
    bool DoWantsFolders() override { return true; }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("FakePatientFolders"); }
};

// A patient manager over a temporary analyzer database (Base, ending with "/"), its key store
// making a key for every existing folder except those whose name starts with "X", the UI
// services recorded, the registry in a sandbox.
class PatientDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Base = Dir.path() + "/DATA/";
        ASSERT_TRUE(QDir().mkpath(Base));
        Keys.OnFillStaticPatientWithInfo = [](TInternalPatientKeyDB *, const QString &DataLocation,
                                              TStaticPatient *aStaticPatient, bool &boolValid) {
            const QString name = QDir(DataLocation).dirName();
            if (!QFileInfo(DataLocation).isDir() || name.startsWith('X'))
                return;
            aStaticPatient->SetDataLocation(DataLocation);
            aStaticPatient->SetPatientCode("{" + name + "}");
            aStaticPatient->SetPatientID(name);
            boolValid = true;
        };
        Reader = new FakePatientFolderReader(&Owner);
        Interpreter = new TFileInterprenter(&Owner);
        Manager.SetInternalPatientKeyDB(&Keys);
        Manager.SetDatabasePath(Base);
        Manager.SetFileInterpreter(Interpreter);
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        SetCompatibility(compQYV600);
    }
    void TearDown() override
    {
        SetUIServices(nullptr);
        SetCompatibility(compPLEXA);
    }

    void MakeFolder(const QString &name) { ASSERT_TRUE(QDir().mkpath(Base + name)); }

    SettingsSandbox Sandbox;
    QTemporaryDir Dir;
    QString Base;
    QObject Owner;
    FakePatientFolderReader *Reader = nullptr;
    TFileInterprenter *Interpreter = nullptr;
    TInternalPatientKeyDB Keys;
    TPatientManager Manager;
    RecordingUIServices *UI = nullptr;
};
