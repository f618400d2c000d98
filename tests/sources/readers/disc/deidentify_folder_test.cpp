/*
 * Runs DeidentifyFile on a whole patient folder as a copy, as a move and in place, and checks what
 * is carried over, what is left behind and what is reported. The new ID decides the road: another
 * ID means another folder, while the same ID keeps the folder where it is. Snapshots taken before
 * and after show that a refused or failed move leaves the old folder exactly as it was. Messages
 * to the user are collected in UI->Entries.
 */
#include "deidentify_fixture.h"

#include "platform/base/exception.h"
#include "support/raised_message.h"

namespace {

// NewFolder() is the folder name that belongs to this ID, so the two have to be changed together.
const QString kNewID = "654321-0987";
// The saved files that take the new identity on every road. PatientKey.vrl is added by the tests
// that expect it.
const QStringList kOwnFiles = {"plot.vrl", "series.vrl", "sub/events.vrl"};

} // namespace

class DeidentifyFolderTest : public DeidentifyTest
{
protected:
    QString NewFolder() const { return Root + "65432109.$87/"; }
    // The result is false as soon as one file still carries the old identity, even when others
    // were changed.
    bool Run(bool CreateCopy, bool KeepHistory, const QString &ID = kNewID, const QString &LastName = "Anon")
    {
        return Browser->DeidentifyFile(Patient(), true, CreateCopy, KeepHistory, ID, LastName, "Alex");
    }
    // The changed patient file and own files of Folder carry the new identity.
    void ExpectNewIdentity(const QString &Folder, const QStringList &OwnFiles, const QString &ID = kNewID)
    {
        EXPECT_EQ(AnalyzerIdentity(Folder + "PATIENT"), (TIdentity{ID, "Alex", "Anon"}));
        // The first name is expected empty, because SavedIdentity has none to read.
        for (const QString &file : OwnFiles)
            EXPECT_EQ(SavedIdentity(Folder + file), (TIdentity{ID, {}, "Anon"})) << file.toStdString();
    }
};

TEST_F(DeidentifyFolderTest, ACopyLeavesTheOldFolderAndLeavesTheExportsBehind)
{
    // A file named as the new last name stays behind as well, and so does the display name.
    Put("12345678.$90/ANON", "named like the new patient");
    // Taken after ANON was added, so that file has to survive in the old folder too.
    const auto before = Snapshot(OldFolder);
    struct TCase
    {
        bool KeepHistory;
        QStringList Entries;
    };
    // Keeping the history only adds PatientKey.vrl. PATIENT.QYX, PATIENT.CSV, Patient.vrl and ANON
    // are missing from the copy in both cases.
    const TCase cases[] = {
        {false, {"PATIENT", "notes.txt", "plot.vrl", "series.vrl", "sub"}},
        {true, {"PATIENT", "PatientKey.vrl", "notes.txt", "plot.vrl", "series.vrl", "sub"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.KeepHistory);
        ASSERT_TRUE(Run(true, c.KeepHistory));
        EXPECT_EQ(Snapshot(OldFolder), before);
        EXPECT_EQ(Entries(NewFolder()), c.Entries);
        ExpectNewIdentity(NewFolder(), c.KeepHistory ? kOwnFiles + QStringList{"PatientKey.vrl"} : kOwnFiles);
        EXPECT_EQ(ReadFileBytes(NewFolder() + "notes.txt"), "nothing about the patient");
        // A copy keeps the read-only file read-only.
        EXPECT_FALSE(QFile::permissions(NewFolder() + "plot.vrl").testFlag(QFileDevice::WriteOwner));
        EXPECT_TRUE(UI->Entries.isEmpty());
        // The next case needs the name free again, since an existing new folder stops the run.
        ASSERT_TRUE(QDir(NewFolder()).removeRecursively());
    }
}

TEST_F(DeidentifyFolderTest, AMoveTakesTheFolderAcrossAndDeletesTheOldOne)
{
    ASSERT_TRUE(Run(false, true));
    EXPECT_FALSE(QFileInfo::exists(OldFolder));
    EXPECT_EQ(Entries(NewFolder()),
              QStringList({"PATIENT", "PatientKey.vrl", "notes.txt", "plot.vrl", "series.vrl", "sub"}));
    EXPECT_EQ(Entries(NewFolder() + "sub"), QStringList({"events.vrl"}));
    ExpectNewIdentity(NewFolder(), kOwnFiles + QStringList{"PatientKey.vrl"});
    // The moved file is no longer read-only; the old identity is nowhere in the trash either.
    EXPECT_TRUE(QFile::permissions(NewFolder() + "plot.vrl").testFlag(QFileDevice::WriteOwner));
    EXPECT_TRUE(Entries(Sandbox.DataHome() + "/Trash/files").isEmpty());
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(DeidentifyFolderTest, TheSameFolderIsChangedInPlaceAndNamesWhatItCannotChange)
{
    const QByteArray qyx = ReadFileBytes(OldFolder + "PATIENT.QYX");
    const QString sameID = "123456-7890";
    // False because of PATIENT.CSV alone. Unlike a failed move, a change in place is not taken
    // back: the other files keep the new identity.
    EXPECT_FALSE(Run(false, false, sameID));
    ExpectNewIdentity(OldFolder, kOwnFiles + QStringList{"PatientKey.vrl"}, sameID);
    // The text export differs only in its last-name line.
    QByteArray expected = qyx;
    // The spaces around the old name go with it; all other bytes have to be the same.
    expected.replace("\r\n  Svensson  \r\n", "\r\nAnon\r\n");
    EXPECT_EQ(ReadFileBytes(OldFolder + "PATIENT.QYX"), expected);
    EXPECT_EQ(ReadFileBytes(OldFolder + "notes.txt"), "nothing about the patient");
    // The display name held the old name; without it the folder shows the new identity.
    EXPECT_FALSE(QFileInfo::exists(OldFolder + "Patient.vrl"));
    EXPECT_FALSE(QFile::permissions(OldFolder + "plot.vrl").testFlag(QFileDevice::WriteOwner));
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, "These files still carry the old identity:\n" + OldFolder + "PATIENT.CSV");

    // Without the export of unknown layout nothing keeps the old identity.
    ASSERT_TRUE(QFile::remove(OldFolder + "PATIENT.CSV"));
    // CreateCopy has no effect here, as the unchanged ID leads to the same folder; Root still
    // holds just that one at the end.
    EXPECT_TRUE(Run(true, true, sameID, "Berg"));
    EXPECT_EQ(SavedIdentity(OldFolder + "series.vrl"), (TIdentity{sameID, {}, "Berg"}));
    expected.replace("\r\nAnon\r\n", "\r\nBerg\r\n");
    EXPECT_EQ(ReadFileBytes(OldFolder + "PATIENT.QYX"), expected);
    // Still the message of the first run; the second one adds none.
    EXPECT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(Entries(Root), QStringList({"12345678.$90"}));
}

TEST_F(DeidentifyFolderTest, AnExistingNewFolderStopsBeforeAnythingChanges)
{
    ASSERT_TRUE(QDir().mkpath(NewFolder()));
    const auto before = Snapshot(OldFolder);
    // The path in the message ends with a slash because NewFolder() does.
    EXPECT_EQ(MessageOf([&] { Run(false, true); }), "Folder " + NewFolder() + " already exists.");
    EXPECT_EQ(Snapshot(OldFolder), before);
    EXPECT_TRUE(Entries(NewFolder()).isEmpty());
}

TEST_F(DeidentifyFolderTest, AFileThatFailsInAMoveLeavesTheOldFolderWholeAndTakesBackTheNewOne)
{
    struct TCase
    {
        QString Name;
        std::function<void(const QString &)> Make;
        QString Named;
    };
    // The two cases fail at different steps: the version 1.1 file can be copied but not changed,
    // while the link without a target cannot even be copied, which the message adds in
    // parentheses.
    const TCase cases[] = {
        {"old.vrl", [](const QString &File) { WriteFileBytes(File, Version11SavedFile()); }, "old.vrl"},
        {"dangling", [](const QString &File) { QFile::link(File + "-target-gone", File); },
         "dangling (Error copying file)"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // Sorted after the files that were already carried over and changed.
        c.Make(OldFolder + "sub/" + c.Name);
        // The messages of the previous case would otherwise be compared as well.
        UI->Entries.clear();
        // The dangling link is part of the snapshot, because the walk also asks for QDir::System
        // entries.
        const auto before = Snapshot(OldFolder);
        EXPECT_FALSE(Run(false, false));
        EXPECT_EQ(Snapshot(OldFolder), before);
        EXPECT_FALSE(QFileInfo::exists(NewFolder()));
        EXPECT_EQ(UI->Texts(),
                  QStringList({"These files still carry the old identity:\n" + OldFolder + "sub/" + c.Named}));
        // Removes the link or file of this case, so that the next one fails for its own reason
        // only.
        ASSERT_TRUE(QFile::remove(OldFolder + "sub/" + c.Name));
    }
}

TEST_F(DeidentifyFolderTest, AnIDThatLeadsOutOfTheParentFolderIsRefused)
{
    // Covers Root and not just the patient folder, so that a new folder beside the old one would
    // show up.
    const auto before = Snapshot(Root);
    struct TCase
    {
        QString ID;
        TCompatibility Mode;
    };
    // ".." in the analyzer's naming is the plain folder "...$", so only the other naming refuses it.
    const TCase cases[] = {{"../x", compQYV600}, {"a/b", compQYV600}, {"../x", compPLEXA},
                           {"..", compPLEXA},    {"a/b", compPLEXA},  {"", compPLEXA}};
    for (const TCase &c : cases) {
        // The naming has to be set for each case, as SetUp chose compQYV600 and the cases switch
        // to compPLEXA.
        Browser->SetCompatibility(c.Mode);
        EXPECT_EQ(MessageOf([&] { Run(false, false, c.ID); }), "The patient ID \"" + c.ID + "\" cannot name a folder")
            << c.ID.toStdString();
        EXPECT_EQ(Snapshot(Root), before) << c.ID.toStdString();
    }
}

TEST_F(DeidentifyFolderTest, AMissingFileChangesNothing)
{
    const auto before = Snapshot(Root);
    EXPECT_FALSE(Browser->DeidentifyFile(OldFolder + "missing", true, false, true, kNewID, "Anon", "Alex"));
    // "sub" exists but is a folder, and with EntireFolder off a file is needed.
    EXPECT_FALSE(Browser->DeidentifyFile(OldFolder + "sub", false, false, true, kNewID, "Anon", "Alex"));
    EXPECT_EQ(Snapshot(Root), before);
}
