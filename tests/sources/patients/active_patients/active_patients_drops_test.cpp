/*
 * Drives drag and drop in the active patients tree. DropAccept tells whether a drop is allowed and
 * DragDropTreeItem carries it out; the outcome is read from the patient keys, the folders on disc
 * and the recorded messages. Depending on the target, a drop activates a patient, gives it a
 * location or takes it away, deactivates it, or moves its folder between database and archive.
 * Tests set up the patients first and call BrowseGroups before they pick items, since the group
 * pointers are null until then.
 */
#include "active_patients_fixture.h"

#include "support/qstring_print.h"

class ActivePatientsDropsTest : public ActivePatientsBrowserTest
{
protected:
    // Patients P1 and P2 in the database, A1 in the archive.
    void SetUp() override
    {
        ActivePatientsBrowserTest::SetUp();
        P1 = PutPatient(Database, "P1");
        P2 = PutPatient(Database, "P2");
        A1 = PutPatient(Archive, "A1");
    }
    // The groups, browsed again: Online, Database, Archive.
    void BrowseGroups()
    {
        // The positions hold only while all three groups are enabled, as the fixture leaves them;
        // at() throws if one is missing.
        const std::vector<TBrowseItem *> top = TopItems();
        Online = top.at(0);
        DatabaseGroup = top.at(1);
        ArchiveGroup = top.at(2);
    }
    // The free location item of that name under "Online".
    TBrowseItem *Location(const QString &Name)
    {
        // Online is browsed anew on each call, so a bed that has been taken since is no longer
        // found and the result is null.
        for (TBrowseItem *son : Sons(Online))
            if (dynamic_cast<TPatientLocation *>(son) && son->GetCaption() == Name)
                return son;
        return nullptr;
    }
    bool Accepts(TBrowseItem *Dragged, TBrowseItem *Target) { return Browser->DropAccept({Dragged, nullptr}, Target); }
    // Gives 0 for an inactive patient and otherwise the position it was activated with, such as -1
    // or 2. The folder must have a key, as the result is dereferenced.
    QString Number(const QString &Folder) { return QString::number(Key(Folder)->GetPatientRegistrationNo()); }

    QString P1, P2, A1;
    TBrowseItem *Online = nullptr;
    TBrowseItem *DatabaseGroup = nullptr;
    TBrowseItem *ArchiveGroup = nullptr;
};

TEST_F(ActivePatientsDropsTest, WhatAPatientMayBeDroppedOn)
{
    // P2 takes Bed 1, which gives the table a patient with a location and leaves Bed 2 free as a
    // target.
    Answer = "Bed 1";
    Activate(P2, -1);
    BrowseGroups();
    TBrowseItem *inactive = PatientIn(DatabaseGroup, P1);
    TBrowseItem *active = PatientIn(DatabaseGroup, P2);
    TBrowseItem *archived = Sons(ArchiveGroup).at(0);
    // This is P2 again, seen from Online. Both of its items must be refused by a location and by
    // Archive.
    TBrowseItem *online = Sons(Online).at(0);
    TBrowseItem *bed2 = Location("Bed 2");
    ASSERT_NE(bed2, nullptr);
    struct Case
    {
        const char *Name;
        TBrowseItem *Dragged, *Target;
        bool Accepted;
    };
    // P2 is refused by Bed 2 because it already has Bed 1; a later test shows that an active
    // patient without a location is accepted. The two Archive refusals come from P2 being active.
    const Case cases[] = {
        {"inactive on a location", inactive, bed2, true},
        {"located on a location", active, bed2, false},
        {"located from Online on a location", online, bed2, false},
        {"inactive on Online", inactive, Online, true},
        {"archived on Online", archived, Online, false},
        {"inactive on Archive", inactive, ArchiveGroup, true},
        {"active on Archive", active, ArchiveGroup, false},
        {"from Online on Archive", online, ArchiveGroup, false},
        {"archived on Database", archived, DatabaseGroup, true},
        {"from Online on Database", online, DatabaseGroup, true},
        // Elsewhere as the disc browser: a patient is no folder to move into another patient.
        {"on another patient", inactive, active, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Accepts(c.Dragged, c.Target), c.Accepted) << c.Name;
}

TEST_F(ActivePatientsDropsTest, DroppingOnDatabaseDeactivatesOnlyPatientsWithoutAnalyzerPosition)
{
    // P1 holds an analyzer position, number 1, while -1 registers P2 without one.
    Activate(P1, 1);
    Activate(P2, -1);
    BrowseGroups();
    for (const QString &folder : {P1, P2}) {
        TBrowseItem *patient = PatientIn(DatabaseGroup, folder);
        // Both drops are accepted, so the difference lies in carrying them out: P1 keeps its 1 and
        // P2 goes from -1 to 0.
        ASSERT_TRUE(Accepts(patient, DatabaseGroup));
        Browser->DragDropTreeItem(patient, DatabaseGroup);
    }
    EXPECT_EQ(Number(P1), "1");
    EXPECT_EQ(Number(P2), "0");
    // Deactivating leaves the folders where they are.
    EXPECT_EQ(Entries(Database), (QStringList{"P1", "P2"}));
}

TEST_F(ActivePatientsDropsTest, AnInactivePatientDroppedOnALocationIsActivatedAndAskedForItsLocation)
{
    Answer = "Bed 1";
    BrowseGroups();
    // The bed dropped on does not decide here: activation asks for a location, and the answer, Bed
    // 1, wins over Bed 3.
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), Location("Bed 3"));
    EXPECT_EQ(Number(P1), "-1");
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Key(P1)->GetPatientLocation(), "Bed 1");
}

TEST_F(ActivePatientsDropsTest, AnActivePatientTakesAFreeLocationAndLeavesItOnOnline)
{
    // Answer is empty, so this activation asks its question but leaves the patient without a
    // location.
    Activate(P1, -1);
    ASSERT_EQ(Key(P1)->GetPatientLocation(), "");
    BrowseGroups();
    TBrowseItem *bed3 = Location("Bed 3");
    ASSERT_TRUE(Accepts(PatientIn(DatabaseGroup, P1), bed3));
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), bed3);
    EXPECT_EQ(Key(P1)->GetPatientLocation(), "Bed 3");

    // A patient with a location keeps it when dropped on another one.
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), Location("Bed 2"));
    EXPECT_EQ(Key(P1)->GetPatientLocation(), "Bed 3");

    TBrowseItem *online = Sons(Online).at(0);
    // Online refuses nothing here although the patient already stands below it, since this drop is
    // the way to give up a bed.
    ASSERT_TRUE(Accepts(online, Online));
    Browser->DragDropTreeItem(online, Online);
    EXPECT_EQ(Key(P1)->GetPatientLocation(), "");
    // Only the location is gone; the patient stays registered under -1.
    EXPECT_EQ(Number(P1), "-1");
    // The one question came from the activation, so giving a location by a drop asks nothing.
    EXPECT_EQ(Asked, 1);
}

TEST_F(ActivePatientsDropsTest, FoldersMoveBetweenDatabaseAndArchive)
{
    // A file in a subfolder shows that the move takes the whole tree along.
    WriteFileBytes(P1 + "notes/a.txt", "kept");
    BrowseGroups();
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), ArchiveGroup);
    EXPECT_EQ(Entries(Database), (QStringList{"P2"}));
    EXPECT_EQ(Entries(Archive), (QStringList{"A1", "P1"}));
    EXPECT_EQ(ReadFileBytes(Archive + "P1/notes/a.txt"), "kept");

    // The move changed both folders, so the groups and their patients are fetched again before the
    // next drop.
    BrowseGroups();
    TBrowseItem *archived = PatientIn(ArchiveGroup, A1);
    ASSERT_NE(archived, nullptr);
    Browser->DragDropTreeItem(archived, DatabaseGroup);
    EXPECT_EQ(Entries(Database), (QStringList{"A1", "P2"}));
    EXPECT_EQ(Entries(Archive), (QStringList{"P1"}));
    EXPECT_EQ(Entries(Database + "A1"), (QStringList{"PATIENT"}));
    // Moved, not activated.
    EXPECT_FALSE(Key(Database + "A1/")->GetActive());
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join("; ").toStdString();
}

TEST_F(ActivePatientsDropsTest, AnActivePatientsFolderNeverGoesToTheArchive)
{
    Activate(P1, -1);
    BrowseGroups();
    // DropAccept is not asked first, so DragDropTreeItem itself has to refuse, for the Database
    // item as well as the one under Online.
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), ArchiveGroup);
    Browser->DragDropTreeItem(Sons(Online).at(0), ArchiveGroup);
    EXPECT_EQ(Entries(Database), (QStringList{"P1", "P2"}));
    EXPECT_EQ(Entries(Archive), (QStringList{"A1"}));
    EXPECT_EQ(Number(P1), "-1");
}

TEST_F(ActivePatientsDropsTest, AFolderOfTheSameNameIsNeverMergedInto)
{
    // The archive already has a P1 with other content, so a move would have to merge or overwrite.
    WriteFileBytes(Archive + "P1/other.txt", "another patient");
    const QByteArray patientFile = ReadFileBytes(P1 + "PATIENT");
    BrowseGroups();
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), ArchiveGroup);
    // Exactly one message is expected, and the checks after it show that neither folder has
    // changed.
    EXPECT_EQ(UI->Texts(), (QStringList{"Folder " + Archive + "P1 already exists."}));
    EXPECT_EQ(Entries(P1), (QStringList{"PATIENT"}));
    EXPECT_EQ(ReadFileBytes(P1 + "PATIENT"), patientFile);
    EXPECT_EQ(Entries(Archive + "P1"), (QStringList{"other.txt"}));
}

TEST_F(ActivePatientsDropsTest, AFailedMoveIsReportedAndLeavesThePatientWhole)
{
    // An archive below a regular file cannot be made.
    WriteFileBytes(Dir.path() + "/blocked", "a file");
    // Set before browsing, so that the Archive group is fetched with this path already in place.
    Browser->SetArchivePath(Dir.path() + "/blocked/ARCHIVE/");
    BrowseGroups();
    Browser->DragDropTreeItem(PatientIn(DatabaseGroup, P1), ArchiveGroup);
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Type, mtError);
    EXPECT_FALSE(UI->Entries[0].Text.isEmpty());
    EXPECT_EQ(Entries(P1), (QStringList{"PATIENT"}));
    // The hourglass has to be taken down when the move fails too, or it would stay up after the
    // error.
    EXPECT_EQ(UI->HourglassDepth, 0);
}
