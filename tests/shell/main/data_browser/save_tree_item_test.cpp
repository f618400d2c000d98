/*
 * Exercises SaveTreeItem, which takes an item of the browser tree in two ways chosen by its second
 * argument. With 0 it asks for a folder and copies the item's files there; with 1 it opens no
 * dialog and returns the paths to be mailed. The tests run it on file lists, a patient folder and
 * a plain folder in a temporary directory, then compare bytes, returned paths and recorded
 * messages.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_variables.h"
#include "shell/main/main_form.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QTemporaryDir>

namespace {

class SaveTreeItemTest : public MainWindowTest
{
protected:
    // Both paths end in a slash because file names are appended to them directly. Target is made
    // empty, so a first copy meets nothing to replace.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        Source = Temporary.path() + QStringLiteral("/source/");
        Target = Temporary.path() + QStringLiteral("/target/");
        QDir().mkpath(Target);
        for (const char *name : {"one.avi", "two.avi"})
            WriteFileBytes(Source + QString::fromLatin1(name), QByteArray("video ") + name);
        Video.GetFileNamesList() = QStringList{Source + "one.avi", Source + "two.avi"};
        Dialogs->FileAnswer = Target;
    }
    void TearDown() override
    {
        // The recording services are taken out before the window is torn down; Dialogs is not to
        // be used after this.
        SetDialogServices(nullptr);
        MainWindowTest::TearDown();
    }

    QTemporaryDir Temporary;
    QString Source;
    QString Target;
    TMultipleFileVariable Video;
    TRecordingDialogServices *Dialogs = nullptr;
};

} // namespace

TEST_F(SaveTreeItemTest, TheFilesOfAnItemAreCopiedIntoTheChosenFolder)
{
    EXPECT_TRUE(Main->SaveTreeItem(Video, 0).isEmpty());
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{QStringLiteral("Save")});
    EXPECT_EQ(ReadFileBytes(Target + "one.avi"), QByteArray("video one.avi"));
    EXPECT_EQ(ReadFileBytes(Target + "two.avi"), QByteArray("video two.avi"));
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// One.avi already lies in the target, so copying raises the question about replacing. In each case
// it must keep its old bytes, and only the missing source may produce a message.
TEST_F(SaveTreeItemTest, ReplacingAsksAndACancelOrFailureSaysWhatItShould)
{
    const struct
    {
        const char *Name;
        std::optional<QString> Folder;
        bool MissingSource;
        TModalResult Answer;
        QByteArray One;
        QStringList Messages;
    } cases[] = {
        {"no to replacing", Target, false, mrNo, "kept one", {}},
        {"cancel at the question", Target, false, mrCancel, "kept one", {}},
        {"a cancelled folder dialog", std::nullopt, false, mrYes, "kept one", {}},
        {"a missing source", Target, true, mrYes, "kept one", {"Could not perform the specified operation"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts each case from a target holding one.avi alone, so leftovers of an earlier case
        // cannot raise further questions.
        QDir(Target).removeRecursively();
        WriteFileBytes(Target + "one.avi", "kept one");
        Dialogs->FileAnswer = c.Folder;
        UI->Entries.clear();
        // An answer is queued only for the two cases that turn on it; the mrYes in the other two
        // rows is never used.
        if (c.Folder && !c.MissingSource)
            UI->QueueAnswer(c.Answer);
        TMultipleFileVariable item;
        item.GetFileNamesList() = Video.GetFileNamesList();
        // The missing file is last in the list, yet one.avi ahead of it must stay untouched: a gap
        // anywhere stops the replacing of earlier files too.
        if (c.MissingSource)
            item.GetFileNamesList() << Source + "gone.avi";
        Main->SaveTreeItem(item, 0);
        EXPECT_EQ(ReadFileBytes(Target + "one.avi"), c.One);
        QStringList messages;
        // Entries with buttons are questions; those without are plain messages, and only they are
        // compared.
        for (const auto &entry : UI->Entries)
            if (entry.Buttons == 0)
                messages << entry.Text;
        EXPECT_EQ(messages, c.Messages);
    }
}

// The files are added step by step to show the order of preference for mailing: without a patient
// file the whole tree is listed, PATIENT.QYX then replaces that list, and PATIENT goes before
// PATIENT.QYX.
TEST_F(SaveTreeItemTest, APatientFolderIsCopiedWholeAndMailedByItsPatientFile)
{
    const QString folder = Source + QStringLiteral("Smith/");
    WriteFileBytes(folder + "sub/series.vrl", "series");
    WriteFileBytes(folder + "notes.txt", "notes");
    TPatient patient;
    patient.SetPath(folder);
    EXPECT_EQ(Main->SaveTreeItem(patient, 1), (QStringList{folder + "notes.txt", folder + "sub/series.vrl"}));
    WriteFileBytes(folder + "PATIENT.QYX", "qyx");
    EXPECT_EQ(Main->SaveTreeItem(patient, 1), QStringList{folder + "PATIENT.QYX"});
    WriteFileBytes(folder + "PATIENT", "patient");
    EXPECT_EQ(Main->SaveTreeItem(patient, 1), QStringList{folder + "PATIENT"});
    EXPECT_TRUE(Dialogs->FileDialogs.isEmpty());

    // Copying is not narrowed by the patient file: the folder arrives under its own name, Smith,
    // with its subfolder.
    Main->SaveTreeItem(patient, 0);
    for (const char *name : {"PATIENT", "PATIENT.QYX", "notes.txt", "sub/series.vrl"})
        EXPECT_EQ(ReadFileBytes(Target + "Smith/" + name), ReadFileBytes(folder + name)) << name;
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// A plain folder stands for the files below it, here the two that SetUp wrote, given with full
// paths.
TEST_F(SaveTreeItemTest, AFolderIsMailedByEveryFileUnderIt)
{
    TFolder folder;
    folder.SetPath(Source);
    EXPECT_EQ(Main->SaveTreeItem(folder, 1), (QStringList{Source + "one.avi", Source + "two.avi"}));
}
