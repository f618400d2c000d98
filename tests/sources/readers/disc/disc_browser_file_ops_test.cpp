/*
 * Checks what a disc browser does to entries on disk: copying files in, moving items to the trash,
 * and accepting and carrying out drops. Each test writes its entries below Root, browses to get
 * the items, calls the browser and then reads the folders back, so the result is judged by the
 * disk as well as by the return value. Answers for the user are queued in the recording UI before
 * a deletion, and messages shown during a drop are read from it afterwards.
 */
#include "disc_browser_fixture.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_variables.h"
#include "support/qstring_print.h"

#include <QTemporaryDir>

class DiscBrowserFileOpsTest : public DiscBrowserTest
{
protected:
    // Browses the top folder afresh on each call, so the entry must be on disk before this is
    // called. A caption that is not found gives nullptr, which the cast keeps.
    TDiscBrowseItem *TopSon(const QString &Caption) { return static_cast<TDiscBrowseItem *>(Son(Top(), Caption)); }
    // Tries a real move with a throwaway file, since the trash depends on the system the test runs
    // on. The Trash folder is removed afterwards, otherwise "probe" would turn up in the exact
    // lists that Trashed is compared with.
    bool TrashWorks()
    {
        const QString probe = Put("probe");
        UI->QueueAnswer(mrYes);
        QFile file(probe);
        const bool works = file.moveToTrash();
        QDir(Sandbox.DataHome() + "/Trash").removeRecursively();
        return works;
    }
    QStringList Trashed() const { return Entries(Sandbox.DataHome() + "/Trash/files"); }
};

TEST_F(DiscBrowserFileOpsTest, AFileFromElsewhereIsCopiedInUnderAUniqueName)
{
    QTemporaryDir elsewhere;
    const QString source = elsewhere.path() + "/notes.bin";
    WriteFileBytes(source, "new notes");
    // The name is already taken in the target folder, which forces the copy to become
    // "notes(1).bin": the number goes before the extension.
    Put("notes.bin", "old notes");
    TBrowseItem *top = Top();
    EXPECT_TRUE(Browser->CanAddFileToTree(top, source));

    auto *added = dynamic_cast<TDiscBrowseItem *>(Browser->AddFileToTree(top, source));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetFather(), top);
    EXPECT_EQ(added->GetPath(), Root);
    EXPECT_EQ(added->GetFileName(), "notes(1).bin");
    // The three reads show a copy and not a move or an overwrite: the new bytes are under the
    // numbered name, the older file is unchanged and the source still exists.
    EXPECT_EQ(ReadFileBytes(Root + "notes(1).bin"), "new notes");
    EXPECT_EQ(ReadFileBytes(Root + "notes.bin"), "old notes");
    EXPECT_EQ(ReadFileBytes(source), "new notes");

    // A file of the folder itself is only shown.
    auto *same = dynamic_cast<TDiscBrowseItem *>(Browser->AddFileToTree(top, Root + "notes.bin"));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetFileName(), "notes.bin");
    // Still two entries: adding a file that already lies in the folder makes no "notes(2).bin".
    EXPECT_EQ(Entries(Root), QStringList({"notes(1).bin", "notes.bin"}));

    // A copy that fails gives nothing.
    EXPECT_EQ(Browser->AddFileToTree(top, elsewhere.path() + "/missing.bin"), nullptr);
    // A folder item can outlive its folder or name one that never existed; a path missing on disk
    // is refused as a target.
    TFolder gone;
    gone.SetPath(Root + "gone/");
    EXPECT_FALSE(Browser->CanAddFileToTree(&gone, source));
}

TEST_F(DiscBrowserFileOpsTest, DeletingMovesToTheTrash)
{
    if (!TrashWorks())
        GTEST_SKIP() << "moving files to the trash is not available here";
    Put("old.bin", "old");
    Put("Folder/inner.bin");
    TDiscBrowseItem *file = TopSon("old.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(Browser->CanThisBrowseItemBeDeleted(file));
    // The answer has to be queued before DeleteNode is called.
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Browser->DeleteNode(file));
    EXPECT_FALSE(QFileInfo::exists(Root + "old.bin"));
    EXPECT_EQ(Trashed(), QStringList{"old.bin"});

    TDiscBrowseItem *folder = TopSon("Folder");
    ASSERT_NE(folder, nullptr);
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Browser->DeleteNode(folder));
    EXPECT_FALSE(QFileInfo::exists(Root + "Folder"));
    // The folder goes to the trash as one entry, next to the file deleted before it.
    EXPECT_EQ(Trashed(), QStringList({"Folder", "old.bin"}));
}

// Items that may not be deleted never reach the trash, whatever the caller asks.
TEST_F(DiscBrowserFileOpsTest, SomeItemsCannotBeDeleted)
{
    const QString patientFolder = PutPatientFolder("12345678.$90");
    // Built by hand instead of browsed. Path and file name point at files that really exist, so a
    // wrongly allowed deletion would be noticed below.
    TVideoVariable video;
    video.SetPath(Root);
    video.SetFileName("video.vrl");
    Put("video.vrl");
    TZivazazaravazData analyte;
    analyte.SetPath(patientFolder);
    analyte.SetFileName("PATIENT");
    for (TBrowseItem *item : {static_cast<TBrowseItem *>(&video), static_cast<TBrowseItem *>(&analyte), Top()}) {
        // With a yes waiting, a false result comes from the kind of item and not from a declined
        // question.
        UI->QueueAnswer(mrYes);
        EXPECT_FALSE(Browser->CanThisBrowseItemBeDeleted(item)) << item->ClassName().toStdString();
        EXPECT_FALSE(Browser->DeleteNode(item)) << item->ClassName().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(Root + "video.vrl"));
    EXPECT_TRUE(QFileInfo::exists(patientFolder + "PATIENT"));
    // The refusal is silent: the recording UI has no entry after the three attempts.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(DiscBrowserFileOpsTest, DropsAreAcceptedOnFoldersFromMovableItems)
{
    Put("Target/x.bin");
    Put("file.bin");
    PutPatientFolder("12345678.$90");
    TBrowseItem *top = Top();
    TBrowseItemList sons;
    Browser->Browse(top, sons);
    TBrowseItem *target = nullptr, *file = nullptr, *patient = nullptr;
    for (TBrowseItem *son : sons.Items()) {
        if (son->GetCaption() == "Target")
            target = son;
        else if (son->GetCaption() == "file.bin")
            file = son;
        else
            patient = son;
    }
    ASSERT_TRUE(target && file && patient);
    QObject plotWindow;
    EXPECT_TRUE(Browser->DropAccept({file, nullptr}, target));
    EXPECT_TRUE(Browser->DropAccept({file, nullptr}, patient));
    EXPECT_TRUE(Browser->DropAccept({file, nullptr}, top));
    // A drop source is either a browse item or an object; here the item is null and the plot
    // window alone is enough.
    EXPECT_TRUE(Browser->DropAccept({nullptr, &plotWindow}, target));
    EXPECT_FALSE(Browser->DropAccept({file, nullptr}, file)) << "onto a file";
    EXPECT_FALSE(Browser->DropAccept({patient, nullptr}, target)) << "a patient does not move";
}

TEST_F(DiscBrowserFileOpsTest, AFileAndAFolderMoveIntoTheTargetFolder)
{
    Put("file.bin", "content");
    Put("Moved/inner/deep.bin", "deep");
    Put("Target/other.bin");
    TBrowseItem *top = Top();
    TBrowseItemList sons;
    Browser->Browse(top, sons);
    auto find = [&](const QString &Caption) {
        for (TBrowseItem *son : sons.Items())
            if (son->GetCaption() == Caption)
                return son;
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda requires.
        return static_cast<TBrowseItem *>(nullptr);
    };
    // Both moves use items from the one listing taken above, so the second item must still be
    // usable after the first move.
    Browser->DragDropTreeItem(find("file.bin"), find("Target"));
    Browser->DragDropTreeItem(find("Moved"), find("Target"));
    EXPECT_EQ(Entries(Root), QStringList{"Target"});
    // The names are sorted with regard to case, which puts "Moved" before "file.bin".
    EXPECT_EQ(Entries(Root + "Target"), QStringList({"Moved", "file.bin", "other.bin"}));
    EXPECT_EQ(ReadFileBytes(Root + "Target/file.bin"), "content");
    EXPECT_EQ(ReadFileBytes(Root + "Target/Moved/inner/deep.bin"), "deep");
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// The target already holds an entry of that name: nothing moves, nothing merges, and the user
// is told.
TEST_F(DiscBrowserFileOpsTest, ADropOntoASameNamedEntryMovesNothing)
{
    // The four files have different contents, so a merge or an overwrite in either direction would
    // show in the reads below.
    Put("Smith/notes.bin", "source patient");
    Put("file.bin", "source file");
    Put("Target/Smith/notes.bin", "another patient");
    Put("Target/file.bin", "target file");
    TBrowseItemList sons;
    Browser->Browse(Top(), sons);
    TBrowseItem *smith = nullptr, *file = nullptr, *target = nullptr;
    for (TBrowseItem *son : sons.Items()) {
        if (son->GetCaption() == "Smith")
            smith = son;
        else if (son->GetCaption() == "file.bin")
            file = son;
        else if (son->GetCaption() == "Target")
            target = son;
    }
    ASSERT_TRUE(smith && file && target);
    Browser->DragDropTreeItem(smith, target);
    Browser->DragDropTreeItem(file, target);
    EXPECT_EQ(ReadFileBytes(Root + "Smith/notes.bin"), "source patient");
    EXPECT_EQ(ReadFileBytes(Root + "Target/Smith/notes.bin"), "another patient");
    EXPECT_EQ(ReadFileBytes(Root + "file.bin"), "source file");
    EXPECT_EQ(ReadFileBytes(Root + "Target/file.bin"), "target file");
    // One message for each drop, in the order of the drops, naming the full path of the entry that
    // stands in the way.
    EXPECT_EQ(UI->Texts(), QStringList({"Folder " + Root + "Target/Smith already exists.",
                                        "File " + Root + "Target/file.bin already exists."}));

    // Nor does a folder go into one of its own sub-folders.
    Put("Target/Deeper/x.bin");
    TBrowseItem *deeper = Son(target, "Deeper");
    ASSERT_NE(deeper, nullptr);
    Browser->DragDropTreeItem(target, deeper);
    // Had the move gone ahead, "Target" would be listed here beside x.bin.
    EXPECT_EQ(Entries(Root + "Target/Deeper"), QStringList{"x.bin"});
}
