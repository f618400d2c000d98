/*
 * Checks which new objects a disc browser offers for a folder and what it makes of the chosen one.
 * A test gets the menu entries from GetCreatableNewObjects, picks one by its caption and passes it
 * with the father item to CreateNewObject. New folders and copies of templates need no help from
 * outside, while patients and comment files come from the handlers OnCreateNewPatient and
 * OnCreateNewCommentFile, which answer the name of the file they made. The last test stands apart
 * and checks how a menu entry is copied.
 */
#include "disc_browser_fixture.h"

#include "platform/base/exception.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "sources/readers/files/new_windows_file_menu_item.h"
#include "support/qstring_print.h"

namespace {

// Keeps the order of the list, because the position of the entries is part of what is compared.
QStringList Captions(const TMenuItemList &Items)
{
    QStringList captions;
    for (const auto &item : Items)
        captions << item->Caption;
    return captions;
}

} // namespace

class DiscBrowserNewObjectsTest : public DiscBrowserTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it installs the recording UI and prepares Root and the
        // browser. The templates go below the sandboxed home, so the lists compared later have
        // known contents.
        DiscBrowserTest::SetUp();
        Templates = Sandbox.Home() + "/Templates/";
        WriteFileBytes(Templates + "Text Document.txt", "template text\r\n");
        WriteFileBytes(Templates + "Drawing.svg", "<svg/>");
    }
    TMenuItemList NewObjects(TBrowseItem *Father)
    {
        TMenuItemList items;
        Browser->GetCreatableNewObjects(Father, items);
        return items;
    }
    // The entry of that caption, or nullptr.
    static TNewMenuItem *Entry(const TMenuItemList &Items, const QString &Caption)
    {
        // Answers a pointer into the list, which must therefore outlive its use. A matching
        // caption on an entry that is not a TNewMenuItem gives nullptr as well.
        for (const auto &item : Items)
            if (item->Caption == Caption)
                return dynamic_cast<TNewMenuItem *>(item.get());
        return nullptr;
    }

    QString Templates;
};

TEST_F(DiscBrowserNewObjectsTest, AFolderOffersItsEntriesThenTheTemplates)
{
    const TMenuItemList items = NewObjects(Top());
    // The browser's own entries come first, then a separator with the caption "-", then the
    // templates. "Drawing" precedes "Text Document" although it was written second.
    EXPECT_EQ(Captions(items), QStringList({"Patient", "Comment File", "New Folder", "-", "Drawing", "Text Document"}));
    EXPECT_NE(dynamic_cast<TNewPatientMenuItem *>(items[0].get()), nullptr);
    EXPECT_TRUE(items[0]->Enabled);
    EXPECT_NE(dynamic_cast<TNewCommentFileMenuItem *>(items[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<TNewFolderMenuItem *>(items[2].get()), nullptr);
    EXPECT_FALSE(items[3]->Enabled);
    auto *text = dynamic_cast<TNewWindowsFileMenuItem *>(items[5].get());
    ASSERT_NE(text, nullptr);
    // The caption drops the extension, so the entry keeps it separately, with its dot, along with
    // the full path of the template.
    EXPECT_EQ(text->Extension, ".txt");
    EXPECT_EQ(text->ShellNewPath, Templates + "Text Document.txt");
}

TEST_F(DiscBrowserNewObjectsTest, APatientMayHoldNoPatientAndAMissingFolderOnlyTemplates)
{
    PutPatientFolder("12345678.$90");
    TBrowseItemList sons;
    Browser->Browse(Top(), sons);
    ASSERT_EQ(sons.Count(), 1);
    const TMenuItemList items = NewObjects(sons[0]);
    ASSERT_EQ(Captions(items).mid(0, 4), QStringList({"Patient", "Comment File", "New Folder", "-"}));
    // The entry is disabled, not left out, so the positions of the others stay the same.
    EXPECT_FALSE(items[0]->Enabled);

    TFolder gone;
    gone.SetPath(Root + "gone/");
    // For a folder that is not on disk the own entries and the separator both fall away.
    EXPECT_EQ(Captions(NewObjects(&gone)), QStringList({"Drawing", "Text Document"}));
    TUnknownFile file;
    file.SetPath(Root);
    TMenuItemList none;
    // An item that is not a folder gets no list, even though its path names an existing folder.
    EXPECT_FALSE(Browser->GetCreatableNewObjects(&file, none));
}

TEST_F(DiscBrowserNewObjectsTest, NewFoldersAreNumberedWithoutBlank)
{
    TBrowseItem *top = Top();
    const TMenuItemList items = NewObjects(top);
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        // The same entry is used three times. Each pass meets the folders made before it, which
        // gives "New Folder", "New Folder1" and "New Folder2".
        TBrowseItem *made = Browser->CreateNewObject(top, Entry(items, "New Folder"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetFather(), top);
        EXPECT_EQ(made->GetBrowserType(), "FileBrowser");
        paths << static_cast<TDiscBrowseItem *>(made)->GetPath();
    }
    EXPECT_EQ(paths, QStringList({Root + "New Folder/", Root + "New Folder1/", Root + "New Folder2/"}));
}

TEST_F(DiscBrowserNewObjectsTest, ANewFileIsACopyOfItsTemplateUnderAUniqueName)
{
    TBrowseItem *top = Top();
    const TMenuItemList items = NewObjects(top);
    // The name is "New " plus the template's file name. The second pass finds the first copy and
    // puts "(1)" before the extension, unlike folders, whose number is simply appended.
    for (const QString name : {"New Text Document.txt", "New Text Document(1).txt"}) {
        auto *made = dynamic_cast<TDiscBrowseItem *>(Browser->CreateNewObject(top, Entry(items, "Text Document")));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetFileName(), name);
        EXPECT_EQ(ReadFileBytes(Root + name), "template text\r\n");
    }
}

TEST_F(DiscBrowserNewObjectsTest, PatientsAndCommentFilesComeFromTheHandlers)
{
    TBrowseItem *top = Top();
    const TMenuItemList items = NewObjects(top);
    EXPECT_EQ(Browser->CreateNewObject(top, Entry(items, "Comment File")), nullptr) << "no handler";

    QStringList asked;
    Browser->OnCreateNewCommentFile = [&](const QString &Path, QString &Name) {
        // The handler receives the folder's path and answers the full file name through Name. It
        // writes the file before it returns, because the browser then looks for that file to make
        // the item.
        asked << Path;
        Name = Path + "Comment.rtf";
        WriteFileBytes(Name, "{\\rtf1 x}");
    };
    auto *comment = dynamic_cast<TRichTextFile *>(Browser->CreateNewObject(top, Entry(items, "Comment File")));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetFileName(), "Comment.rtf");
    // Asked once: the attempt made before the handler was set left no trace.
    EXPECT_EQ(asked, QStringList{Root});

    Browser->OnCreateNewPatient = [&](const QString &Path, QString &Name) {
        Name = PutPatientFolder("New") + "PATIENT";
        (void)Path;
    };
    EXPECT_NE(Browser->CreateNewObject(top, Entry(items, "Patient")), nullptr);

    // A file the readers show nowhere cannot be the new object.
    Browser->OnCreateNewCommentFile = [&](const QString &Path, QString &Name) {
        // The file exists but its name is hidden, so no item can be made from it. That case raises
        // an exception, whereas a handler that leaves Name alone gives nullptr.
        Name = Path + ".hidden.rtf";
        WriteFileBytes(Name, "x");
    };
    try {
        Browser->CreateNewObject(top, Entry(items, "Comment File"));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Error kawej8973");
    }
    // A handler that made nothing gives nothing.
    Browser->OnCreateNewCommentFile = [](const QString &, QString &) {};
    EXPECT_EQ(Browser->CreateNewObject(top, Entry(items, "Comment File")), nullptr);
}

TEST(DeidentifyFileMenuItem, AssignCopiesTheEntireFolderChoice)
{
    TDeidentifyFileMenuItem from;
    from.Caption = "Change";
    from.DeIdentifyEntireFolder = true;
    from.Enabled = false;
    TDeidentifyFileMenuItem to;
    to.Assign(from);
    // Caption and Enabled are compared as well, since Assign must carry over the fields shared
    // with other menu entries and not just the flag of this type.
    EXPECT_TRUE(to.DeIdentifyEntireFolder);
    EXPECT_EQ(to.Caption, "Change");
    EXPECT_FALSE(to.Enabled);
}
