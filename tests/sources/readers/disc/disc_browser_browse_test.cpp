/*
 * Checks how a disc browser turns folders on disk into browse items. The path tests and the
 * fallback test build their own TDiscBrowser, while the DiscBrowserTest cases use the fixture's
 * browser with the real readers behind it. Browse with a null father gives the top folder, and
 * handing that item back to Browse gives its entries. Larger listings are flattened by Describe
 * into sorted text lines, so that a comparison does not depend on the order in which items arrive.
 */
#include "disc_browser_fixture.h"

#include "support/qstring_print.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// One line per item: class, caption, identifier, path and file name.
QStringList Describe(const TBrowseItemList &Items)
{
    QStringList lines;
    for (TBrowseItem *item : Items.Items()) {
        // The items have to be TDiscBrowseItem objects, because path and file name exist only at
        // that level.
        auto *disc = dynamic_cast<TDiscBrowseItem *>(item);
        lines << QStringLiteral("%1 %2 [%3] %4|%5")
                     .arg(item->ClassName(), item->GetCaption(), disc->GetFileTypeIdentifier(), disc->GetPath(),
                          disc->GetFileName());
    }
    lines.sort();
    return lines;
}

// The expectations are non-fatal, so one wrong item does not hide the next; the caption in the
// message tells which item failed.
void ExpectStamped(const TBrowseItemList &Items)
{
    for (TBrowseItem *item : Items.Items()) {
        EXPECT_EQ(item->GetBrowserType(), "FileBrowser") << item->GetCaption().toStdString();
        EXPECT_EQ(item->GetBrowserID(), "FileBrowser") << item->GetCaption().toStdString();
    }
}

} // namespace

TEST(DiscBrowserPaths, StartAndArchivePathKeepTheFolderPart)
{
    // The value is cut after its last slash. "/data/patients" has no closing slash, so "patients"
    // counts as a file name and "/data/" is kept; "patients" has no slash and leaves nothing.
    const struct
    {
        const char *Value;
        const char *Kept;
    } cases[] = {{"/data/patients/", "/data/patients/"},
                 {"/data/patients/PATIENT", "/data/patients/"},
                 {"/data/patients", "/data/"},
                 {"patients", ""}};
    TDiscBrowser browser;
    EXPECT_EQ(browser.GetStartPath(), "/");
    EXPECT_EQ(browser.GetBrowserID(), "FileBrowser");
    EXPECT_EQ(browser.GetBrowserType(), "FileBrowser");
    for (const auto &c : cases) {
        browser.SetStartPath(c.Value);
        browser.SetArchivePath(c.Value);
        EXPECT_EQ(browser.GetStartPath(), c.Kept) << c.Value;
        EXPECT_EQ(browser.GetArchivePath(), c.Kept) << c.Value;
    }
}

TEST(DiscBrowserPaths, TheInterpreterIsForgottenWhenItGoes)
{
    TDiscBrowser browser;
    auto interprenter = std::make_unique<TFileInterprenter>();
    browser.SetFileInterprenter(interprenter.get());
    // Destroys the interpreter while the browser still refers to it. The browser must then answer
    // nullptr instead of a dangling pointer.
    interprenter.reset();
    EXPECT_EQ(browser.GetFileInterprenter(), nullptr);
    TBrowseItemList list;
    // Without an interpreter the call reports failure and does not need one to be set first.
    EXPECT_FALSE(browser.ExpandFile(nullptr, QStringLiteral("/"), list));
}

TEST_F(DiscBrowserTest, TheTopFolderIsTheStartPath)
{
    TBrowseItem *top = Top();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(dynamic_cast<TTopFolder *>(top), nullptr);
    EXPECT_EQ(top->GetFather(), nullptr);
    EXPECT_EQ(top->GetCaption(), Root);
    EXPECT_EQ(static_cast<TDiscBrowseItem *>(top)->GetPath(), Root);
    // The top folder stands for a folder, so the whole start path sits in its path and its file
    // name stays empty.
    EXPECT_TRUE(static_cast<TDiscBrowseItem *>(top)->GetFileName().isEmpty());
    EXPECT_EQ(top->GetBrowserType(), "FileBrowser");
}

// Every kind of entry a data folder holds, through the real readers: each becomes the item its
// reader makes, stamped with this browser; hidden entries and the patient key file are shown
// nowhere, also one level down.
TEST_F(DiscBrowserTest, AFolderTreeIsListedThroughTheReaders)
{
    Put("plot.vrl", ReadFileBytes(FixturePath("saved_files/plot.vrl")));
    const QString patient = PutPatientFolder("12345678.$90");
    Put("12345678.$90/PatientKey.vrl");
    Put("notes.txt", "some notes");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Root + "picture.bmp"));
    Put("data.bin", "\x01\x02");
    Put(".hidden", "secret");
    Put(".hiddenfolder/inside.txt");
    Put("Sub/.hidden.txt");
    Put("Sub/inner.bin");

    TBrowseItemList sons;
    Browser->Browse(Top(), sons);
    ExpectStamped(sons);
    const QStringList lines = Describe(sons);
    // Six remain: plot.vrl, the patient, notes.txt, picture.bmp, data.bin and Sub. The entries
    // .hidden and .hiddenfolder drop out.
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    // Describe puts a blank before the caption, so this pattern catches captions that begin with
    // ".hidden", the hidden folder included.
    EXPECT_TRUE(lines.filter(" .hidden").isEmpty());
    EXPECT_EQ(lines.filter("TFolder Sub [] " + Root + "Sub/|").size(), 1) << lines.join('\n').toStdString();
    // The rich text item shows its caption without the extension, whereas the unknown file below
    // keeps "data.bin" in full.
    EXPECT_EQ(lines.filter("TRichTextFile notes [RTFReader] " + Root + "|notes.txt").size(), 1);
    EXPECT_EQ(lines.filter("TUnknownFile data.bin [] " + Root + "|data.bin").size(), 1);
    EXPECT_EQ(lines.filter("|plot.vrl").size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^TImageFile .*\\|picture.bmp$")).size(), 1)
        << lines.join('\n').toStdString();
    const QStringList patients = lines.filter("TPatient ");
    ASSERT_EQ(patients.size(), 1);
    // A patient folder becomes a single item whose path is the folder itself and whose file name
    // is PATIENT.
    EXPECT_TRUE(patients[0].endsWith(patient + "|PATIENT")) << patients[0].toStdString();

    TBrowseItem *sub = nullptr;
    for (TBrowseItem *item : sons.Items())
        if (item->GetCaption() == "Sub")
            sub = item;
    ASSERT_NE(sub, nullptr);
    TBrowseItemList inner;
    Browser->Browse(sub, inner);
    ExpectStamped(inner);
    EXPECT_EQ(Describe(inner), QStringList{"TUnknownFile inner.bin [] " + Root + "Sub/|inner.bin"});
}

TEST_F(DiscBrowserTest, ExpandFileStampsEveryItem)
{
    TBrowseItemList list;
    ASSERT_TRUE(Browser->ExpandFile(nullptr, Put("a.bin"), list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->GetBrowserID(), "FileBrowser");
    EXPECT_EQ(list[0]->GetBrowserType(), "FileBrowser");
    // A hidden file is refused even when it is asked for directly by its full name.
    EXPECT_FALSE(Browser->ExpandFile(nullptr, Put(".b"), list));
}

// Without a reader that lists folders, the top folder lists its own entries.
TEST(DiscBrowserFallback, ATopFolderNoReaderListsShowsItsEntries)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    WriteFileBytes(root + "Sub/x.bin", "x");
    WriteFileBytes(root + ".hidden/x.bin", "x");
    QObject owner;
    // No reader is created on this owner, so the interpreter has nothing that could list a folder.
    auto *interprenter = new TFileInterprenter(&owner);
    TDiscBrowser browser;
    browser.SetFileInterprenter(interprenter);
    browser.SetStartPath(root);
    TBrowseItemList top;
    browser.Browse(nullptr, top);
    TBrowseItemList sons;
    browser.Browse(top[0], sons);
    // Only Sub is left, as the fallback listing skips hidden folders too.
    ASSERT_EQ(sons.Count(), 1);
    EXPECT_NE(dynamic_cast<TFolder *>(sons[0]), nullptr);
    EXPECT_EQ(static_cast<TDiscBrowseItem *>(sons[0])->GetPath(), root + "Sub/");
    EXPECT_EQ(sons[0]->GetBrowserType(), "FileBrowser");
}
