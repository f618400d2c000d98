/*
 * Checks RenameNode on files, folders and patients. A file or folder is renamed on disk within the
 * folder that holds it, and a refused name leaves the disk as it was. A patient's folder keeps its
 * name; the new name is written to Patient.vrl inside it, from where the next Browse picks it up.
 * RenameNode takes the name by reference and may change it, so the tests pass named QString
 * variables.
 */
#include "disc_browser_fixture.h"

#include "support/core/stream_bytes.h"
#include "support/qstring_print.h"

namespace {

// "Qyv Zivazazaravaz Save File Header" as UTF-16LE code units, written out by hand.
const QByteArray HeaderBytes = Hex("51 00 79 00 76 00 20 00 5A 00 69 00 76 00 61 00 7A 00 61 00 7A 00 61 00 72 00 61 00"
                                   "76 00 61 00 7A 00 20 00 53 00 61 00 76 00 65 00 20 00 46 00 69 00 6C 00 65 00"
                                   "20 00 48 00 65 00 61 00 64 00 65 00 72 00");

} // namespace

class DiscBrowserRenameTest : public DiscBrowserTest
{
protected:
    // The patient item of a fresh patient folder.
    TPatient *Patient()
    {
        // Creates the folder and remembers its path, so PatientFolder may be used only after this
        // call. The patient is expected to be the first son; an empty listing or another kind of
        // item gives nullptr.
        PatientFolder = PutPatientFolder("12345678.$90");
        TBrowseItemList sons;
        Browser->Browse(Top(), sons);
        return sons.IsEmpty() ? nullptr : dynamic_cast<TPatient *>(sons[0]);
    }
    QString PatientFolder;
};

TEST_F(DiscBrowserRenameTest, AFileKeepsItsExtensionAndTheRenameIsAnnounced)
{
    Put("data.vrl", ReadFileBytes(FixturePath("saved_files/series.vrl")));
    TBrowseItemList sons;
    Browser->Browse(Top(), sons);
    ASSERT_EQ(sons.Count(), 1);
    auto *item = static_cast<TDiscBrowseItem *>(sons[0]);
    QStringList announced;
    // Set before the rename, so that the announcement is caught.
    Browser->OnRenameFileEvent = [&](const QString &Old, const QString &New) { announced << Old << New; };

    QString newName = "notes.txt";
    ASSERT_TRUE(Browser->RenameNode(item, newName));
    // The extension typed by the user is dropped and the old one put back: "notes.txt" on data.vrl
    // becomes notes.vrl.
    EXPECT_EQ(item->GetFileName(), "notes.vrl");
    EXPECT_EQ(item->GetPath(), Root);
    // The variable comes back holding the item's own suitable name, not the text that was passed
    // in.
    EXPECT_EQ(newName, item->GetASuitableName());
    EXPECT_EQ(Entries(Root), QStringList{"notes.vrl"});
    EXPECT_EQ(announced, QStringList({Root + "data.vrl", Root + "notes.vrl"}));
}

TEST_F(DiscBrowserRenameTest, AFileRenameNeverReplacesOrLeavesItsFolder)
{
    Put("a.bin", "A");
    Put("b.bin", "B");
    Put("Sub/keep.txt");
    TBrowseItemList sons;
    Browser->Browse(Top(), sons);
    TDiscBrowseItem *a = nullptr;
    for (TBrowseItem *son : sons.Items())
        if (static_cast<TDiscBrowseItem *>(son)->GetFileName() == "a.bin")
            a = static_cast<TDiscBrowseItem *>(son);
    ASSERT_NE(a, nullptr);
    // "b" gains the old extension and would hit b.bin, "../a" and "Sub/a" lead out of the folder,
    // and the last two are no usable file names. The loop copies each name because RenameNode
    // needs a modifiable one.
    for (QString name : {QString("b"), QString("../a"), QString("Sub/a"), QString(""), QString("..")}) {
        EXPECT_FALSE(Browser->RenameNode(a, name)) << name.toStdString();
        EXPECT_EQ(a->GetFileName(), "a.bin");
    }
    EXPECT_EQ(ReadFileBytes(Root + "a.bin"), "A");
    EXPECT_EQ(ReadFileBytes(Root + "b.bin"), "B");
    EXPECT_EQ(Entries(Root + "Sub"), QStringList{"keep.txt"});
}

TEST_F(DiscBrowserRenameTest, AFolderRenameMovesItsPath)
{
    Put("Old/x.bin");
    Put("Taken/y.bin");
    auto *folder = dynamic_cast<TFolder *>(Son(Top(), "Old"));
    ASSERT_NE(folder, nullptr);
    QString taken = "Taken";
    // "Taken" already exists, so the rename is refused and nothing is merged into it.
    EXPECT_FALSE(Browser->RenameNode(folder, taken));
    EXPECT_EQ(Entries(Root + "Taken"), QStringList{"y.bin"});
    QString outside = "../Outside";
    EXPECT_FALSE(Browser->RenameNode(folder, outside));
    QString name = "New";
    ASSERT_TRUE(Browser->RenameNode(folder, name));
    // The item follows its folder, with the closing slash kept, so it can go on being used.
    EXPECT_EQ(folder->GetPath(), Root + "New/");
    EXPECT_EQ(Entries(Root + "New"), QStringList{"x.bin"});
    EXPECT_FALSE(QFileInfo::exists(Root + "Old"));
}

TEST_F(DiscBrowserRenameTest, APatientNameIsWrittenAsTheHeaderThenTheName)
{
    TPatient *patient = Patient();
    ASSERT_NE(patient, nullptr);
    QString name = "Ann";
    ASSERT_TRUE(Browser->RenameNode(patient, name));
    const QByteArray expected = HeaderBytes + Hex("41 00 6E 00 6E 00");
    // The header has 34 characters, which is 68 bytes in UTF-16LE, and "Ann" adds 6. There is no
    // length field or terminator.
    ASSERT_EQ(expected.size(), 74);
    EXPECT_EQ(ReadFileBytes(PatientFolder + "Patient.vrl"), expected);
    EXPECT_EQ(patient->GetPatientDisplayedName(), "Ann");

    // The analyzer reader reads the name back.
    TBrowseItemList sons;
    // A new listing is needed here, since the name has to come from the file and not from the item
    // just renamed.
    Browser->Browse(Top(), sons);
    EXPECT_EQ(static_cast<TPatient *>(sons[0])->GetPatientDisplayedName(), "Ann");

    // Renamed again, the file is replaced in one step.
    QString longer = "Annabel";
    ASSERT_TRUE(Browser->RenameNode(static_cast<TPatient *>(sons[0]), longer));
    // The whole file is compared: 68 bytes of header and 14 for "Annabel". Nothing of the shorter
    // name is left in between.
    EXPECT_EQ(ReadFileBytes(PatientFolder + "Patient.vrl"),
              HeaderBytes + Hex("41 00 6E 00 6E 00 61 00 62 00 65 00 6C 00"));
}

TEST_F(DiscBrowserRenameTest, AOneCharacterNameRemovesThePatientFile)
{
    TPatient *patient = Patient();
    ASSERT_NE(patient, nullptr);
    // A valid file with the name "Bo" must exist first, so that its removal can be seen.
    WriteFileBytes(PatientFolder + "Patient.vrl", HeaderBytes + Hex("42 00 6F 00"));
    QString name = "A";
    // The result is false because no name was written, yet the item itself shows "A" from now on.
    EXPECT_FALSE(Browser->RenameNode(patient, name));
    EXPECT_FALSE(QFileInfo::exists(PatientFolder + "Patient.vrl"));
    EXPECT_EQ(patient->GetPatientDisplayedName(), "A");
    EXPECT_EQ(patient->GetCaption(), "A");
}

TEST_F(DiscBrowserRenameTest, APatientFileOfAnotherKindIsLeftAlone)
{
    TPatient *patient = Patient();
    ASSERT_NE(patient, nullptr);
    const QByteArray foreign = QByteArray("Not a patient file at all, but long enough to look like one.......");
    // The different spelling of the file name shows that an existing file is found whatever its
    // case, and that no second one is put beside it.
    WriteFileBytes(PatientFolder + "patient.VRL", foreign);
    QString name = "Bob";
    EXPECT_FALSE(Browser->RenameNode(patient, name));
    EXPECT_EQ(ReadFileBytes(PatientFolder + "patient.VRL"), foreign);
    EXPECT_FALSE(QFileInfo::exists(PatientFolder + "Patient.vrl"));
    // As with the one-character name, the item takes the new name although the file was not
    // written.
    EXPECT_EQ(patient->GetPatientDisplayedName(), "Bob");
}
