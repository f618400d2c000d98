/*
 * Runs the internet page branch of the browse tree against sandboxed settings and temporary files,
 * and checks the items it lists. The fixture sets up the settings paths, hands the pattern filter
 * to the browser, and lists one level per call: a null item gives the top folder, a folder gives
 * its sons. Home and search page addresses come from registry values under HKEY_LOCAL_MACHINE,
 * which the tests write between two calls. Asking the browser for a page's data ends in the
 * OnGetPage callback instead of in a result list. The last test uses the item classes without a
 * browser and creates them by class name.
 */
#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/internet/web_page_items.h"
#include "sources/readers/patterns/pattern_browser.h"
#include "sources/sources_registration.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class InternetPageBrowser : public testing::Test
{
protected:
    void SetUp() override
    {
        // The paths are process-wide, so whatever an earlier test left is dropped before they are
        // set up again, and TearDown drops these in turn.
        ResetSettingsPathsForTests();
        InitializeSettingsPaths(QStringLiteral("JUXvorel"));
        FBrowser.SetTreeBranchFilter(&FFilter);
    }
    void TearDown() override { ResetSettingsPathsForTests(); }

    // The sons of Item as the branch lists them.
    std::vector<TBrowseItem *> Browse(TBrowseItem *Item)
    {
        // Clearing first keeps the sons of an earlier call out of the sizes checked by the tests.
        FList.Clear();
        FBrowser.Browse(Item, FList);
        return FList.Items();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    SettingsSandbox FSandbox;
    // The browser is given this filter's address in SetUp; standing before FBrowser, the filter is
    // destroyed after it.
    TPatternBranchFilter FFilter;
    TInternetPageBrowser FBrowser;
    TBrowseItemList FList;
};

} // namespace

TEST_F(InternetPageBrowser, TheTopItemHoldsTheHomePage)
{
    EXPECT_EQ(FBrowser.GetBrowserID(), "WWWBrowser");
    EXPECT_EQ(FBrowser.GetBrowserType(), "WWWBrowser");
    EXPECT_EQ(FBrowser.GetCDLetter(), QLatin1Char('D'));
    const std::vector<TBrowseItem *> top = Browse(nullptr);
    ASSERT_EQ(top.size(), 1u);
    // The cast checks the class of the item; the null check must stop the test, as folder is
    // dereferenced below.
    auto *folder = dynamic_cast<TInternetTopFolder *>(top[0]);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetCaption(), "Internet");
    EXPECT_EQ(folder->GetBrowserID(), "WWWBrowser");

    const std::vector<TBrowseItem *> sons = Browse(folder);
    ASSERT_EQ(sons.size(), 1u);
    auto *home = dynamic_cast<TWebPageItemDefault *>(sons[0]);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetURL(), "about:blank");
    EXPECT_EQ(home->GetCaption(), "Home page");
    EXPECT_EQ(home->GetFather(), folder);
    EXPECT_FALSE(FBrowser.CanThisBrowseItemBeDeleted(home));

    // The installation may name another home page.
    {
        // The inner block destroys the TRegistry object before the branch is browsed again.
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(RegPathMaker, true));
        registry.WriteString("HomePage", "http://ward.test/");
        registry.WriteString("HomePageName", "Ward");
    }
    // The same browser and folder now give the new address and caption, so both values are read
    // when the folder is browsed, not once at the start.
    const std::vector<TBrowseItem *> again = Browse(folder);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(static_cast<TWebPageItem *>(again[0])->GetURL(), "http://ward.test/");
    EXPECT_EQ(again[0]->GetCaption(), "Ward");
}

TEST_F(InternetPageBrowser, TheSearchPageFallsBackOnTheHomePage)
{
    // The order of the three checks shows the precedence: with neither value set the answer is
    // about:blank, HomePage alone replaces that, and SearchPage wins once both exist.
    EXPECT_EQ(DefaultSearchPage(), "about:blank");
    // ASSERT_TRUE needs a function returning void and leaves just this lambda, so after a failed
    // write the test body still goes on.
    const auto write = [](const QString &Name, const QString &Value) {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(RegPathMaker, true));
        registry.WriteString(Name, Value);
    };
    write("HomePage", "http://ward.test/");
    EXPECT_EQ(DefaultSearchPage(), "http://ward.test/");
    write("SearchPage", "http://find.test/");
    EXPECT_EQ(DefaultSearchPage(), "http://find.test/");
}

TEST_F(InternetPageBrowser, AFolderGivesSubFoldersAndShortcuts)
{
    QTemporaryDir dir;
    // The trailing slash matters: the paths of the items are compared with this string, and file
    // names are appended to it directly.
    const QString path = dir.path() + "/";
    ASSERT_TRUE(QDir(path).mkpath("Sub"));
    ASSERT_TRUE(QDir(path).mkpath(".hidden"));
    // The blank before the extension is deliberate: the caption is trimmed to "Home", while the
    // file name must stay "Home .url" to match the file on disk.
    WriteFileBytes(path + "Home .url", "[InternetShortcut]\r\nURL=http://x.test/\r\n");
    WriteFileBytes(path + "NoAddress.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    // Valid shortcut text under another extension, so that leaving it out shows the choice is made
    // by extension and not by content.
    WriteFileBytes(path + "notes.txt", "[InternetShortcut]\r\nURL=http://no.test/\r\n");
    // A link whose target does not exist; it has the right extension and still must not be listed.
    ASSERT_TRUE(QFile::link(path + "missing-target", path + "Broken.url"));

    TFolder folder;
    folder.SetPath(path);
    const std::vector<TBrowseItem *> sons = Browse(&folder);
    QStringList captions;
    for (const TBrowseItem *son : sons)
        captions << son->GetCaption();
    // Folders come before shortcuts, and a name with a leading dot is listed too. This has to be
    // an ASSERT, since the indices 0 to 3 below rely on four sons.
    ASSERT_EQ(captions, (QStringList{".hidden", "Sub", "Home", "NoAddress"}));
    EXPECT_EQ(sons[0]->GetCaption(), ".hidden");
    EXPECT_EQ(sons[1]->GetCaption(), "Sub");
    auto *sub = dynamic_cast<TFolder *>(sons[1]);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetPath(), path + "Sub/");

    auto *home = dynamic_cast<TWebPageItem *>(sons[2]);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetCaption(), "Home");
    EXPECT_EQ(home->GetURL(), "http://x.test/");
    EXPECT_EQ(home->GetPath(), path);
    EXPECT_EQ(home->GetFileName(), "Home .url");
    EXPECT_FALSE(home->GetIsFolder());
    EXPECT_EQ(home->GetBrowserID(), "WWWBrowser");

    auto *noAddress = dynamic_cast<TWebPageItem *>(sons[3]);
    ASSERT_NE(noAddress, nullptr);
    EXPECT_EQ(noAddress->GetCaption(), "NoAddress");
    EXPECT_EQ(noAddress->GetURL(), "about:blank");

    // The sub-folder is browsed alike; an empty one gives nothing.
    EXPECT_TRUE(Browse(sub).empty());
}

TEST_F(InternetPageBrowser, GettingAPageAsksTheOwnerToShowIt)
{
    TObject *sender = nullptr;
    QStringList shown;
    // The callback holds references to locals of this test, while FBrowser lives on until the
    // fixture is destroyed, so nothing may ask for a page after the body ends.
    FBrowser.OnGetPage = [&](TObject *Sender, const QString &URL) {
        sender = Sender;
        shown << URL;
    };
    TWebPageItem page;
    page.SetURL("http://x.test/");
    TGetDataResultList results;
    TGetDataResultType type = gdrtPlot;
    // True with an empty result list means the request was met by showing the page; there is no
    // series or text to hand back.
    EXPECT_TRUE(FBrowser.GetData(&page, results, true, type));
    EXPECT_EQ(shown, QStringList{"http://x.test/"});
    EXPECT_EQ(sender, &FBrowser);
    EXPECT_TRUE(results.empty());

    TFolder folder;
    // A folder is refused, and the count staying at 1 shows that the callback was not called for
    // it.
    EXPECT_FALSE(FBrowser.GetData(&folder, results, true, type));
    EXPECT_EQ(shown.size(), 1);
}

TEST(WebPageItems, CompareByAddressAndKeepTheirPlaces)
{
    TWebPageItem a;
    a.SetURL("http://a.test/");
    a.SetPath("/links/");
    a.SetFileName("a.url");
    TWebPageItem same;
    same.Assign(a);
    EXPECT_EQ(same.GetURL(), "http://a.test/");
    EXPECT_TRUE(a.Equals(&same));
    TWebPageItem other;
    // Starts as a full copy, so the address set next is the one difference that makes Equals fail.
    other.Assign(a);
    other.SetURL("http://b.test/");
    EXPECT_FALSE(a.Equals(&other));

    EXPECT_EQ(a.GetSuitableName(), "http://a.test/");
    EXPECT_FALSE(a.GetCanBeRenamed());
    EXPECT_EQ(a.GetImageNo(), 34);
    EXPECT_EQ(a.GetLevel(), 10);
    const TWebPageItemDefault home;
    EXPECT_FALSE(home.GetCanBeDeleted());
    EXPECT_EQ(home.GetLevel(), 5);
    EXPECT_EQ(TInternetTopFolder().GetImageNo(), 35);

    // The class table is emptied and the registration reset first, so that the names looked up
    // below are found through this call of RegisterSourcesClasses and not through an earlier one.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    for (const char *name : {"TWebPageItem", "TWebPageItemDefault", "TInternetTopFolder"}) {
        const std::unique_ptr<TBrowseItem> made = TBrowseItem::CreateBrowseItem(QLatin1String(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->ClassName(), QLatin1String(name));
    }
}
