/*
 * Builds the chain from patient files on disc to browse items that the derived tests work on. The
 * readers serve the interpreter, the interpreter fills the keys of one shared store, and both
 * managers and the browser use that store, so an activation through Manager shows in the next
 * browse. SetUp does the wiring, and the helpers write patients, activate them and fetch items.
 * The UI services are global, so TearDown resets them.
 */
#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_key_file.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "sources/readers/files/windows_file_reader.h"
#include "support/file_bytes.h"
#include "support/fixture_files.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The browser over temporary analyzer database ("DATA/") and archive ("ARCHIVE/") folders, with
// the real analyzer and Windows-file readers behind an interpreter, a key store that makes keys
// from the folders' files, a patient manager for each folder (bed locations "Bed 1" to "Bed 3";
// a location question answers Answer, counted in Asked), the registry in a sandbox and the UI
// services recorded.
class ActivePatientsBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeSettingsPaths(QString::fromLatin1(IntensiveCareEditionName));
        auto ui = std::make_unique<RecordingUIServices>();
        // Kept before ownership moves into SetUIServices; the pointer is good only while these
        // services are installed.
        UI = ui.get();
        SetUIServices(std::move(ui));
        ASSERT_TRUE(Dir.isValid());
        // Both folders end in a slash, because names are appended directly and item paths are
        // compared as whole strings.
        Database = Dir.path() + "/DATA/";
        Archive = Dir.path() + "/ARCHIVE/";
        ASSERT_TRUE(QDir().mkpath(Database));
        ASSERT_TRUE(QDir().mkpath(Archive));

        // Owner is the parent of the readers, the interpreter and the browser, so nothing here
        // deletes them by hand.
        auto *files = new TReadQyv600QyxFiles(&Owner);
        files->SetINIFilePath(Dir.path());
        auto *analyzer = new TQyv600Reader(&Owner);
        analyzer->SetPriorityLevel(1);
        analyzer->SetFolderIsPatient(true);
        analyzer->SetReadQyv600QyxFiles(files);
        new TWindowsFileReader(&Owner);
        Interpreter = new TFileInterprenter(&Owner);

        // Interpreter is read when a key is asked for, and boolValid tells the store whether the
        // folder's files made a patient.
        Keys.OnFillStaticPatientWithInfo = [this](TInternalPatientKeyDB *, const QString &DataLocation,
                                                  TStaticPatient *aStaticPatient, bool &boolValid) {
            boolValid = FillStaticPatientFromFolder(Interpreter, DataLocation, *aStaticPatient);
        };
        // Both managers share the key store and the interpreter and differ in their folder.
        Configure(Manager, Database);
        Configure(ArchiveManager, Archive);
        // Manager alone gets the beds and the location question; ArchiveManager has neither.
        for (const char *bed : {"Bed 1", "Bed 2", "Bed 3"})
            Manager.SetPatientLocations(-1, QString::fromLatin1(bed));
        Manager.OnGetPatientLocation = [this](TObject *, TStaticPatient *, QString &Location) {
            ++Asked;
            Location = Answer;
        };

        Browser = new TActivePatientsBrowser(&Owner);
        Browser->SetFileInterprenter(Interpreter);
        Browser->SetStartPath(Database);
        Browser->SetArchivePath(Archive);
        // The archive is off by default, and tests that take the groups by position need all
        // three.
        Browser->SetEnableArchive(true);
        Browser->SetInternalPatientKeyDB(&Keys);
        Browser->SetPatientManager(&Manager);
        Browser->SetArchiveManager(&ArchiveManager);
    }
    void TearDown() override { SetUIServices(nullptr); }

    void Configure(TPatientManager &manager, const QString &folder)
    {
        manager.SetInternalPatientKeyDB(&Keys);
        manager.SetDatabasePath(folder);
        manager.SetFileInterpreter(Interpreter);
        manager.SetGoxDataIniFullFileName(Dir.path() + "/GOXDATA.INI");
    }

    // A patient folder below Parent (Database or Archive) from the hand-made analyzer patient
    // file, stored under FileName; its folder.
    static QString PutPatient(const QString &Parent, const QString &Name, const QString &FileName = "PATIENT")
    {
        // Every patient gets the same bytes, so the captions are alike and tests tell patients
        // apart by folder. WriteFileBytes has to make the missing folder, as nothing else does.
        WriteFileBytes(Parent + Name + "/" + FileName, ReadFileBytes(FixturePath("analyzer/12345678.$90/PATIENT")));
        return Parent + Name + "/";
    }
    TStaticPatient *Key(const QString &folder) { return Keys.GetPatientFromDataLocation(folder); }
    // The position becomes the registration number: 1 or 2 for an analyzer position, -1 for none.
    // Tests deactivate by calling the manager directly with false and 0.
    void Activate(const QString &folder, int32_t position) { Manager.PatientActivation(folder, true, position); }

    // The top items of the branch (owned by the browser).
    std::vector<TBrowseItem *> TopItems()
    {
        // A null father asks the browser for the top level.
        TBrowseItemList top;
        Browser->Browse(nullptr, top);
        return top.Items();
    }
    template <typename Group>
    Group *TopGroup()
    {
        // The top is browsed on each call, and the result is null if the group is disabled.
        for (TBrowseItem *item : TopItems())
            if (auto *group = dynamic_cast<Group *>(item))
                return group;
        return nullptr;
    }
    std::vector<TBrowseItem *> Sons(TBrowseItem *Father)
    {
        TBrowseItemList sons;
        Browser->Browse(Father, sons);
        return sons.Items();
    }
    // The son of Father (browsed first) whose folder is Folder.
    TPatient *PatientIn(TBrowseItem *Father, const QString &Folder)
    {
        // The path must match exactly, closing slash included; a folder that is not listed as a
        // patient gives null.
        for (TBrowseItem *son : Sons(Father))
            if (auto *patient = dynamic_cast<TPatient *>(son); patient && patient->GetPath() == Folder)
                return patient;
        return nullptr;
    }
    static QStringList Captions(const std::vector<TBrowseItem *> &Items)
    {
        QStringList captions;
        for (const TBrowseItem *item : Items)
            captions << item->GetCaption();
        return captions;
    }
    static QStringList Entries(const QString &Folder)
    {
        // Sorting by name makes the result comparable with a fixed list, whatever order the file
        // system uses.
        return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    SettingsSandbox Sandbox;
    QTemporaryDir Dir;
    QString Database;
    QString Archive;
    RecordingUIServices *UI = nullptr;
    QObject Owner;
    TFileInterprenter *Interpreter = nullptr;
    TInternalPatientKeyDB Keys;
    TPatientManager Manager;
    TPatientManager ArchiveManager;
    TActivePatientsBrowser *Browser = nullptr;
    // Read when the question comes, so it has to be set before the activation or drop that asks.
    // Left empty, the patient gets no location.
    QString Answer;
    int Asked = 0;
};
