/*
 * Runs the engine's saving and loading of care data files against a real patient folder. Entries
 * are put into the template roots, AppendData merges them into the episodic file of each root, and
 * SaveData writes once-only files instead. Files are then read back through LoadData,
 * LoadDataForPatient or GetFileInfo, or compared with fixed bytes. A file's tag and patient ID
 * decide whether it is merged, set aside under a numbered name, refused or ignored. Roots keep
 * their lists after an append, so tests clear them before entering more.
 */
#include "care/engine/care_data_file.h"
#include "core/persist/velt_stream_parser.h"
#include "engine_fixture.h"
#include "support/raised_message.h"

namespace {

class CareDataFiles : public CareEngineTest
{
protected:
    void SetUp() override
    {
        CareEngineTest::SetUp();
        LoadTemplate(QStringLiteral("sed.xml"),
                     TemplateXml(QStringLiteral("sed.vrl"), OptionXml(QStringLiteral("Sed"))));
        LoadTemplate(QStringLiteral("pos.xml"),
                     TemplateXml(QStringLiteral("pos.vrl"), OptionXml(QStringLiteral("Pos"))));
        // The tests address the roots by number, 0 for sed.vrl and 1 for pos.vrl, so the load
        // order above matters.
        ASSERT_EQ(Engine->TopRootCount(), 2);
        Sed = OfferedCategory(0, 0);
        Pos = OfferedCategory(1, 0);
    }

    // Appends the entries and empties the engine, as the entry dialog leaves it.
    QStringList Append(const QString &patientID)
    {
        // Starts with a stale name, so each result also shows that AppendData empties the list
        // before filling it.
        QStringList changedFiles{QStringLiteral("left from before")};
        Engine->AppendData(PatientFolder(), patientID, changedFiles);
        Engine->ClearAllSelections();
        return changedFiles;
    }

    std::unique_ptr<TCareEventFileInfo> FileInfo(const QString &name) const
    {
        return Engine->GetFileInfo(DataFile(name));
    }

    // Sorted by name, so that the lists can be compared directly whatever order the file system
    // uses.
    QStringList PatientFiles() const { return QDir(PatientFolder()).entryList(QDir::Files, QDir::Name); }

    TCategorization *Sed = nullptr;
    TCategorization *Pos = nullptr;
};

// A once-only care data file of patient "P1" with the tree display name "T" and no lists.
const QByteArray kEmptyOnceOnlyFile =
    Hex("01 00 00 00 A2 00 00 00") + Hex(kStarredHeader20) +
    Hex("FF FF FF FF 3F 00 00 00 E3 07 00 00 36 00 00 00 02 00 00 00 "
        "43 00 61 00 72 00 65 00 45 00 76 00 65 00 6E 00 74 00 44 00 61 00 74 00 61 00 "
        "46 00 69 00 6C 00 65 00 4F 00 6E 00 63 00 65 00 4F 00 6E 00 6C 00 79 00 FB "
        "DF FF FF FF 1F 00 00 00 03 08 00 00 06 00 00 00 02 00 00 00 54 00 "
        "0D 08 00 00 08 00 00 00 02 00 00 00 50 00 31 00 02 "
        "38");

// The same as an episodic file.
const QByteArray kEmptyOngoingFile =
    Hex("01 00 00 00 A0 00 00 00") + Hex(kStarredHeader20) +
    Hex("FF FF FF FF 3D 00 00 00 E3 07 00 00 34 00 00 00 02 00 00 00 "
        "43 00 61 00 72 00 65 00 45 00 76 00 65 00 6E 00 74 00 44 00 61 00 74 00 61 00 "
        "46 00 69 00 6C 00 65 00 4F 00 6E 00 67 00 6F 00 69 00 6E 00 67 00 A1 "
        "DF FF FF FF 1F 00 00 00 03 08 00 00 06 00 00 00 02 00 00 00 54 00 "
        "0D 08 00 00 08 00 00 00 02 00 00 00 50 00 31 00 02 "
        "82");

} // namespace

TEST_F(CareDataFiles, FilesWithoutEntriesHoldTheTagAndTheFileInformation)
{
    // Drops the two templates of SetUp, which leaves e.vrl as the one root to be written.
    Engine->CreateBlankTemplate();
    Engine->CreateNewRoot(QStringLiteral("e.vrl"), QStringLiteral("T"));
    QStringList changedFiles;
    Engine->AppendData(PatientFolder(), QStringLiteral("P1"), changedFiles);
    // Compared as hex text, so that a mismatch prints readable bytes.
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("e.vrl"))).toHex(' '), kEmptyOngoingFile.toHex(' '));
    // The file was created all the same: the list names files that gained a categorization, not
    // files that were written.
    EXPECT_TRUE(changedFiles.isEmpty()) << "no categorization was added";
    // Replaces the episodic file of the same name. The two forms differ in their tag, which
    // SaveData sets without the engine being switched to once-only data here.
    Engine->SaveData(PatientFolder(), QStringLiteral("P1"));
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("e.vrl"))).toHex(' '), kEmptyOnceOnlyFile.toHex(' '));
}

TEST_F(CareDataFiles, TheFirstAppendCreatesAndReportsTheFileTheSecondMergesQuietly)
{
    // The number is the X value of the entry, and FileEntries lists these values in stored order.
    Enter(Sed, 10);
    Enter(Sed, 11);
    EXPECT_EQ(Append(QStringLiteral("p1")), QStringList{DataFile(QStringLiteral("sed.vrl"))})
        << "pos.vrl holds nothing new";
    EXPECT_EQ(FileEntries(DataFile(QStringLiteral("sed.vrl"))), QStringList{QStringLiteral("Sed: 10 11")});
    const auto info = FileInfo(QStringLiteral("sed.vrl"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->PatientID, QStringLiteral("p1"));
    EXPECT_EQ(info->TreeDisplayName, QStringLiteral("sed.vrl data"));

    // A value below the stored ones shows that merging appends and does not sort: 10 11 becomes 10
    // 11 5.
    Enter(Sed, 5);
    EXPECT_TRUE(Append(QStringLiteral("p1")).isEmpty()) << "the file held the categorization already";
    EXPECT_EQ(FileEntries(DataFile(QStringLiteral("sed.vrl"))), QStringList{QStringLiteral("Sed: 10 11 5")})
        << "the stored entries first";

    // Both files change, but Sed was already in its file while Pos is new to pos.vrl, so one name
    // is reported.
    Enter(Sed, 6);
    Enter(Pos, 7);
    EXPECT_EQ(Append(QStringLiteral("p1")), QStringList{DataFile(QStringLiteral("pos.vrl"))});
    EXPECT_EQ(FileEntries(DataFile(QStringLiteral("sed.vrl"))), QStringList{QStringLiteral("Sed: 10 11 5 6")});
    EXPECT_EQ(FileEntries(DataFile(QStringLiteral("pos.vrl"))), QStringList{QStringLiteral("Pos: 7")});
    EXPECT_EQ(PatientFiles(), (QStringList{QStringLiteral("pos.vrl"), QStringLiteral("sed.vrl")}));
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(CareDataFiles, AppendingLeavesTheRootsHoldingTheMergedFile)
{
    Enter(Sed, 1);
    Append(QStringLiteral("p1"));
    Enter(Sed, 2);
    QStringList changedFiles;
    // Calls the engine directly, because the fixture's Append would clear the roots that are
    // inspected here.
    Engine->AppendData(PatientFolder(), QStringLiteral("p1"), changedFiles);
    // The stored entry 1 and the new entry 2 end up in a single list, with the stored one first.
    ASSERT_EQ(Engine->GetTopRoots(0)->SelectionCount(), 1);
    TCareEventOccurrences *merged = Engine->GetTopRoots(0)->GetSelection(0);
    ASSERT_EQ(merged->Count(), 2);
    EXPECT_EQ(merged->GetItem(0)->XValue, 1);
    EXPECT_EQ(merged->GetItem(0)->Categorization, Sed) << "the stored definition became the template's object";
}

TEST_F(CareDataFiles, AFileOfAnotherPatientIsKeptUnderANewName)
{
    const QString file = DataFile(QStringLiteral("sed.vrl"));
    Enter(Sed, 1);
    Append(QStringLiteral("P2"));
    const QByteArray foreign = ReadFileBytes(file);

    Enter(Sed, 2);
    // The name is reported again although sed.vrl existed before, since the file now under that
    // name started out empty.
    EXPECT_EQ(Append(QStringLiteral("p1")), QStringList{file}) << "a new file";
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("sed(1).vrl"))), foreign) << "kept whole";
    EXPECT_EQ(FileEntries(file), QStringList{QStringLiteral("Sed: 2")}) << "the new entries alone";
    EXPECT_EQ(FileInfo(QStringLiteral("sed.vrl"))->PatientID, QStringLiteral("p1"));

    // Letter case does not make another patient.
    Enter(Sed, 3);
    // "P1" matches the stored "p1", so this is an ordinary merge: nothing is reported and no
    // numbered file appears.
    EXPECT_TRUE(Append(QStringLiteral("P1")).isEmpty());
    EXPECT_EQ(FileEntries(file), QStringList{QStringLiteral("Sed: 2 3")});
    EXPECT_EQ(FileInfo(QStringLiteral("sed.vrl"))->PatientID, QStringLiteral("p1")) << "the stored record stays";
    EXPECT_FALSE(QFileInfo::exists(DataFile(QStringLiteral("sed(2).vrl"))));

    const QByteArray ownFile = ReadFileBytes(file);
    // sed(1).vrl is taken by the first foreign file, so this one must go to sed(2).vrl and leave
    // the other untouched.
    Enter(Sed, 4);
    Append(QStringLiteral("Q9"));
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("sed(2).vrl"))), ownFile) << "the next free number";
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("sed(1).vrl"))), foreign);
    EXPECT_EQ(FileEntries(file), QStringList{QStringLiteral("Sed: 4")});
}

TEST_F(CareDataFiles, AFileWithTheNameButAnotherTagIsKeptUnderANewName)
{
    // Comes as a third root beside the two from SetUp, so one append meets both kinds of
    // unsuitable file.
    Engine->CreateNewRoot(QStringLiteral("other.vrl"), QStringLiteral("O"));
    TVeltStreamParser writer;
    writer.TagString = QStringLiteral("PatientKey");
    // A well-formed file without objects, so the tag is the sole reason for setting it aside.
    writer.SaveToFile(DataFile(QStringLiteral("other.vrl")), {});
    const QByteArray original = ReadFileBytes(DataFile(QStringLiteral("other.vrl")));
    // This file belongs to P1, the patient of the append below, so the patient check cannot be
    // what moves it.
    WriteFileBytes(DataFile(QStringLiteral("pos.vrl")), kEmptyOnceOnlyFile);

    // Nothing was entered; the files are set aside and replaced even when there are no new
    // entries.
    Append(QStringLiteral("P1"));
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("other(1).vrl"))), original);
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("pos(1).vrl"))), kEmptyOnceOnlyFile)
        << "a once-only file of the same patient is not episodic data either";
    const auto info = FileInfo(QStringLiteral("other.vrl"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TreeDisplayName, QStringLiteral("O"));
    // A well-formed file of another kind is moved without a message; the user is told when a file
    // cannot be read cleanly.
    EXPECT_TRUE(UI->Entries.isEmpty()) << "nothing was damaged";
}

TEST_F(CareDataFiles, RootsWithoutASaveFileNameFail)
{
    // Added after the two template roots, so those are handled before the failure.
    Engine->CreateNewRoot(QString(), QStringLiteral("nameless"));
    QStringList changedFiles;
    EXPECT_EQ(MessageOf([&] { Engine->AppendData(PatientFolder(), QStringLiteral("p1"), changedFiles); }),
              QStringLiteral("No local save file name is set"));
    EXPECT_EQ(MessageOf([&] { Engine->SaveData(PatientFolder(), QStringLiteral("p1")); }),
              QStringLiteral("No local save file name is set"));
    // The save is not undone as a whole: files of earlier roots stay written when a later root
    // fails.
    EXPECT_TRUE(QFileInfo::exists(DataFile(QStringLiteral("sed.vrl")))) << "the roots before are written";

    Engine->CreateBlankTemplate();
    // The patient folder lies directly inside Folder, so this name would lead to a file in Folder
    // itself.
    Engine->CreateNewRoot(QStringLiteral("../escape.vrl"), QStringLiteral("E"));
    // Accepts any error text; what counts is that something is raised and that no file appears
    // outside the patient folder.
    EXPECT_NE(MessageOf([&] { Engine->SaveData(PatientFolder(), QStringLiteral("p1")); }),
              QStringLiteral("<nothing raised>"));
    EXPECT_FALSE(QFileInfo::exists(Folder.filePath(QStringLiteral("escape.vrl"))));
}

TEST_F(CareDataFiles, SaveDataRewritesEachFileInAFolderGivenWithOrWithoutSeparator)
{
    Engine->CreateBlankTemplate();
    Engine->CreateNewRoot(QStringLiteral("once.vrl"), QStringLiteral("T"));
    const QString withoutSeparator = Folder.filePath(QStringLiteral("patient"));
    ASSERT_FALSE(withoutSeparator.endsWith(QLatin1Char('/')));
    Engine->SaveData(withoutSeparator, QStringLiteral("P1"));
    EXPECT_EQ(ReadFileBytes(DataFile(QStringLiteral("once.vrl"))), kEmptyOnceOnlyFile);
    // Joining folder and name without a separator would have produced "patientonce.vrl" beside the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(withoutSeparator + QStringLiteral("once.vrl")));

    QStringList changedFiles{QStringLiteral("x")};
    // A missing folder is neither an error nor created. AppendData still empties the list it is
    // given.
    Engine->SaveData(Folder.filePath(QStringLiteral("missing")), QStringLiteral("P1"));
    Engine->AppendData(Folder.filePath(QStringLiteral("missing/")), QStringLiteral("P1"), changedFiles);
    EXPECT_TRUE(changedFiles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Folder.filePath(QStringLiteral("missing"))));
}

TEST_F(CareDataFiles, LoadDataForPatientRefusesAnotherPatientsFile)
{
    Enter(Sed, 1);
    Append(QStringLiteral("A1"));
    const QString file = DataFile(QStringLiteral("sed.vrl"));

    // The IDs "a1" and "A1" count as the same patient, and the result is the display name stored
    // in the file.
    EXPECT_EQ(Engine->LoadDataForPatient(file, QStringLiteral("a1")), QStringLiteral("sed.vrl data"));
    ASSERT_EQ(Engine->GetTopRoots(0)->SelectionCount(), 1);
    EXPECT_EQ(Engine->GetTopRoots(0)->GetSelection(0)->First()->Categorization, Sed);
    // Empties the root, so that the zero checked below shows that the refused file added nothing.
    Engine->ClearAllSelections();

    EXPECT_EQ(MessageOf([&] { Engine->LoadDataForPatient(file, QStringLiteral("B2")); }),
              QStringLiteral("PatientID mismatch"));
    EXPECT_EQ(Engine->GetTopRoots(0)->SelectionCount(), 0) << "nothing of that file is taken";
    EXPECT_EQ(Engine->OtherSelectionCount(), 0);
}

TEST_F(CareDataFiles, LoadDataPutsListsNoTemplateOffersIntoOtherSelections)
{
    Enter(Sed, 1);
    Enter(Pos, 2);
    Append(QStringLiteral("A1"));
    // From here pos.vrl is the sole template and its root has number 0, not 1 as after SetUp.
    Engine->CreateBlankTemplate();
    LoadTemplate(QStringLiteral("pos.xml"), TemplateXml(QStringLiteral("pos.vrl"), OptionXml(QStringLiteral("Pos"))));

    const TCareDataFileIdentity identity = Engine->LoadData(DataFile(QStringLiteral("sed.vrl")));
    EXPECT_EQ(identity.TreeDisplayName, QStringLiteral("sed.vrl data"));
    EXPECT_EQ(identity.PatientID, QStringLiteral("A1"));
    ASSERT_EQ(Engine->OtherSelectionCount(), 1);
    // Sed is no longer offered by a template, but the loaded entry still resolves to the same
    // object, so the pool outlives the templates.
    EXPECT_EQ(Engine->GetOtherSelection(0)->First()->Categorization, Sed) << "pooled all the same";
    Engine->LoadData(DataFile(QStringLiteral("pos.vrl")));
    ASSERT_EQ(Engine->GetTopRoots(0)->SelectionCount(), 1);
    // The offered category is looked up again rather than compared with Pos, because the template
    // was loaded anew.
    EXPECT_EQ(Engine->GetTopRoots(0)->GetSelection(0)->First()->Categorization, OfferedCategory(0, 0));
    EXPECT_EQ(Engine->OtherSelectionCount(), 1) << "what was there stays";

    // The research export reads with neither templates nor pool: everything is another selection.
    TCareInputEngine exportEngine;
    // Two loads into one engine add up: the lists of the second file follow those of the first, so
    // Pos is at index 1.
    exportEngine.LoadData(DataFile(QStringLiteral("sed.vrl")));
    exportEngine.LoadData(DataFile(QStringLiteral("pos.vrl")));
    ASSERT_EQ(exportEngine.OtherSelectionCount(), 2);
    EXPECT_EQ(exportEngine.GetOtherSelection(1)->First()->Categorization->GetCategoryName(), QStringLiteral("Pos"));
    EXPECT_NE(exportEngine.GetOtherSelection(1)->First()->Categorization,
              Engine->GetTopRoots(0)->GetSelection(0)->First()->Categorization)
        << "nothing pooled";
}

TEST_F(CareDataFiles, FilesThatAreNoCareDataGiveNothing)
{
    TVeltStreamParser writer;
    writer.TagString = QStringLiteral("PatientKey");
    TCareEventFileInfo info;
    info.PatientID = QStringLiteral("p1");
    // The file holds proper file information for p1, so its tag alone makes the engine pass over
    // it.
    writer.SaveToFile(DataFile(QStringLiteral("key.vrl")), {&info});

    EXPECT_EQ(Engine->GetFileInfo(DataFile(QStringLiteral("key.vrl"))), nullptr) << "own format, another tag";
    EXPECT_EQ(Engine->GetFileInfo(DataFile(QStringLiteral("missing.vrl"))), nullptr);
    // Loading a file of another kind, or one that does not exist, raises nothing and returns an
    // empty identity.
    const TCareDataFileIdentity identity = Engine->LoadData(DataFile(QStringLiteral("key.vrl")));
    EXPECT_TRUE(identity.PatientID.isEmpty());
    EXPECT_TRUE(Engine->LoadData(DataFile(QStringLiteral("missing.vrl"))).TreeDisplayName.isEmpty());
    EXPECT_EQ(Engine->OtherSelectionCount(), 0);

    WriteFileBytes(DataFile(QStringLiteral("once.vrl")), kEmptyOnceOnlyFile);
    // File information is read from once-only files as well as from episodic ones.
    const auto onceOnly = Engine->GetFileInfo(DataFile(QStringLiteral("once.vrl")));
    ASSERT_NE(onceOnly, nullptr);
    EXPECT_EQ(onceOnly->PatientID, QStringLiteral("P1"));
    EXPECT_EQ(onceOnly->TreeDisplayName, QStringLiteral("T"));
}

TEST_F(CareDataFiles, LoadingADamagedFileFails)
{
    WriteFileBytes(DataFile(QStringLiteral("once.vrl")), kEmptyOnceOnlyFile);
    QByteArray damaged = kEmptyOnceOnlyFile;
    // Flips the lowest bit of the last byte; the length stays the same and the checksum no longer
    // fits.
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x01);
    WriteFileBytes(DataFile(QStringLiteral("damaged.vrl")), damaged);
    WriteFileBytes(DataFile(QStringLiteral("truncated.vrl")), kEmptyOnceOnlyFile.left(60));

    EXPECT_EQ(MessageOf([&] { Engine->LoadData(DataFile(QStringLiteral("damaged.vrl"))); }),
              DataFile(QStringLiteral("damaged.vrl")) + QStringLiteral(" has a checksum error."));
    // Asks for P1, the patient the file was made for, so the error cannot come from a patient
    // mismatch.
    EXPECT_EQ(
        MessageOf([&] { Engine->LoadDataForPatient(DataFile(QStringLiteral("damaged.vrl")), QStringLiteral("P1")); }),
        DataFile(QStringLiteral("damaged.vrl")) + QStringLiteral(" has a checksum error."));
    // The text for a cut-off file is left open; the load has to raise something rather than return
    // partial data.
    EXPECT_NE(MessageOf([&] { Engine->LoadData(DataFile(QStringLiteral("truncated.vrl"))); }),
              QStringLiteral("<nothing raised>"));
    // The undamaged bytes load in the same engine, which ties the failures above to the damage and
    // shows that they leave the engine usable.
    EXPECT_EQ(Engine->LoadData(DataFile(QStringLiteral("once.vrl"))).PatientID, QStringLiteral("P1"));
}
