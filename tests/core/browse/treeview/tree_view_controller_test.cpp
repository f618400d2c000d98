/*
 * Runs TTreeViewController against an in-memory tree and test browsers whose folder contents sit
 * in a map that each test can edit. Tree.Expand and Tree.Collapse call back into the controller,
 * so opening a node browses its folder and closing it frees the sons. A typical test calls
 * StartFresh, opens nodes, edits Folders behind the controller's back, triggers one operation, and
 * then compares node texts, item sons and the browse count per folder path. Node pointers compared
 * before and after an operation show whether nodes were kept or rebuilt. The second fixture adds
 * units and parameter callbacks to follow a series from an item to its converted data set.
 */
#include "test_browser.h"

#include "core/units/unit_converter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Disc is never passed to InsertBrowser, yet the controller lists it: the controller is created
// after Disc under the same Owner. Browsers that a test creates later have to be inserted by hand
// before StartFresh.
class TreeViewControllerTest : public ::testing::Test
{
protected:
    // The tree view outlives the owner and with it the controller.
    TMemoryTreeView Tree;
    // Deletes Disc and the controller as its QObject children, so the two raw pointers below are
    // never deleted by hand. Members are destroyed in reverse order, which is why Owner has to
    // stay declared after Tree.
    QObject Owner;
    TTestBrowser *Disc = nullptr;
    TTreeViewController *Controller = nullptr;

    void SetUp() override
    {
        Disc = new TTestBrowser(&Owner, QStringLiteral("Disc"), QStringLiteral("/data/"));
        // Keys are full folder paths ending in a slash. The flag marks an entry as a folder, which
        // is what gives its node an expand button before anything below it has been browsed.
        Disc->Folders[QStringLiteral("/data/")] = {{QStringLiteral("a"), true}, {QStringLiteral("x.txt"), false}};
        Disc->Folders[QStringLiteral("/data/a/")] = {{QStringLiteral("b"), true}, {QStringLiteral("y.txt"), false}};
        MakeController();
    }

    // Has to run after Disc exists. The two callbacks are the link between tree and controller:
    // without them Tree.Expand would open a node without fetching its sons.
    void MakeController()
    {
        Controller = new TTreeViewController(&Owner);
        Controller->SetTreeView(&Tree);
        Tree.OnExpanding = [this](TTreeNode *Node) { Controller->ExpandOneLevel(Node); };
        Tree.OnCollapsing = [this](TTreeNode *Node) { Controller->CollapseUnderThisLevel(Node); };
    }

    // The node reached from the top level through the texts given.
    TTreeNode *Node(const QStringList &Texts) const
    {
        // Null stands for the invisible root, so the first text is searched among the top-level
        // nodes. An empty list of texts therefore also returns null.
        TTreeNode *node = nullptr;
        for (const QString &text : Texts) {
            TTreeNode *found = nullptr;
            // Stops at the first match, so of two siblings with the same text the earlier one is
            // returned.
            for (int32_t i = 0; i < Tree.GetCount(node) && found == nullptr; ++i)
                if (Tree.GetText(Tree.GetChild(node, i)) == text)
                    found = Tree.GetChild(node, i);
            // A missing step ends the search at once; going on with null would restart at the top
            // level and could find an unrelated node.
            if (found == nullptr)
                return nullptr;
            node = found;
        }
        return node;
    }

    // A null Parent lists the top-level nodes.
    QStringList Texts(const TTreeNode *Parent) const
    {
        QStringList texts;
        for (int32_t i = 0; i < Tree.GetCount(Parent); ++i)
            texts << Tree.GetText(Tree.GetChild(Parent, i));
        return texts;
    }

    // Reads the item side of the tree. Compared with Texts for the same node, it shows that nodes
    // and browse items were added or removed together.
    QStringList SonCaptions(const TBrowseItem *Item) const
    {
        QStringList captions;
        for (const auto &son : Item->GetSons())
            captions << son->GetCaption();
        return captions;
    }

    // Searches anew on each call, so it stays usable after StartFresh has replaced the nodes.
    TTreeNode *Top() const { return Node({QStringLiteral("/data/")}); }
};

TEST_F(TreeViewControllerTest, StartFreshShowsTheTopItemsOfEveryEnabledBrowserWithoutBrowsingFurther)
{
    auto *second = new TTestBrowser(&Owner, QStringLiteral("Web"), QStringLiteral("/web/"));
    auto *disabled = new TTestBrowser(&Owner, QStringLiteral("Off"), QStringLiteral("/off/"));
    // Disabled before StartFresh, which then leaves out its top item although the browser is in
    // the list.
    disabled->SetEnabled(false);
    for (TTestBrowser *browser : {second, disabled})
        Controller->InsertBrowser(browser);

    Controller->StartFresh();

    EXPECT_EQ(Texts(nullptr), (QStringList{"/data/", "/web/"}));
    TTreeNode *top = Top();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(Disc->GetTopItems().size(), 1u);
    EXPECT_EQ(top->GetData(), Disc->GetTopItems()[0].get());
    EXPECT_EQ(Tree.GetImageIndex(top), top->GetData()->GetImageNumber());
    EXPECT_EQ(Tree.GetSelectedIndex(top), top->GetData()->GetImageNumber());
    EXPECT_TRUE(Tree.GetHasChildren(top));
    EXPECT_FALSE(Tree.GetExpanded(top));
    // The expand button checked above comes from the item itself; showing it must not cost a
    // browse of the folder.
    EXPECT_TRUE(Disc->BrowseCount.empty());
    // Back at zero, so an update begun on the tree while filling it was also ended.
    EXPECT_EQ(Tree.GetUpdateCount(), 0);
    EXPECT_EQ(second->GetTreeViewController(), Controller);

    // Rebuilding frees the former top items and shows new ones.
    Controller->StartFresh();
    // The pointer in top belongs to the first build and must not be used from here on, hence the
    // new lookup through Top().
    EXPECT_EQ(Texts(nullptr), (QStringList{"/data/", "/web/"}));
    EXPECT_EQ(Top()->GetData(), Disc->GetTopItems()[0].get());
}

TEST_F(TreeViewControllerTest, SonsAreFetchedWhenANodeOpensAndFreedWhenItCloses)
{
    Controller->StartFresh();
    TTreeNode *top = Top();
    Tree.Expand(top);

    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt"}));
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 1);
    // Uses count() because operator[] would add a zero entry for the folder and so hide the
    // difference between never browsed and looked up.
    EXPECT_EQ(Disc->BrowseCount.count(QStringLiteral("/data/a/")), 0u);
    TTreeNode *a = Node({"/data/", "a"});
    EXPECT_TRUE(Tree.GetHasChildren(a));
    EXPECT_FALSE(Tree.GetHasChildren(Node({"/data/", "x.txt"})));
    EXPECT_EQ(SonCaptions(top->GetData()), (QStringList{"a", "x.txt"}));
    EXPECT_EQ(a->GetData()->GetFather(), top->GetData());

    // Closing removes the child nodes and their items, so the pointer a is dead after this line.
    Tree.Collapse(top);
    EXPECT_EQ(Tree.GetCount(top), 0);
    EXPECT_TRUE(top->GetData()->GetSons().empty());
    // The button has to survive the removal of the children, or the user could not open the node
    // again.
    EXPECT_TRUE(Tree.GetHasChildren(top));

    Tree.Expand(top);
    // The second opening browses again, 1 + 1 = 2: sons are not cached across a collapse.
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 2);
    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt"}));
    EXPECT_EQ(Tree.GetUpdateCount(), 0);
}

TEST_F(TreeViewControllerTest, UpdatingANodesChildrenBrowsesItAgainOnlyWhenItIsOpen)
{
    Controller->StartFresh();
    TTreeNode *top = Top();
    Tree.Expand(top);
    Disc->Folders[QStringLiteral("/data/")].push_back({QStringLiteral("z.txt"), false});

    // The node is open, so its folder is read a second time and the added z.txt appears.
    Controller->UpdateTreeNodesChildren(top);
    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt", "z.txt"}));
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 2);

    // This node is closed. Nothing is browsed, and its button stays so that a later opening still
    // fetches the sons.
    Controller->UpdateTreeNodesChildren(Node({"/data/", "a"}));
    EXPECT_EQ(Disc->BrowseCount.count(QStringLiteral("/data/a/")), 0u);
    EXPECT_TRUE(Tree.GetHasChildren(Node({"/data/", "a"})));
}

TEST_F(TreeViewControllerTest, AnEmptyFolderLosesItsExpandButtonAndSkippingLeavesANodeAlone)
{
    // The entry for a in its parent folder is still flagged as a folder, so the node starts out
    // with a button. Opening it finds nothing and takes the button away.
    Disc->Folders[QStringLiteral("/data/a/")].clear();
    Controller->StartFresh();
    Tree.Expand(Top());
    TTreeNode *a = Node({"/data/", "a"});
    Tree.Expand(a);
    EXPECT_FALSE(Tree.GetHasChildren(a));
    EXPECT_EQ(Tree.GetCount(a), 0);

    TTreeNode *x = Node({"/data/", "x.txt"});
    // With the flag set, ExpandOneLevel returns without touching the node. The unchanged pointer x
    // and the browse count, still 1, show that the sons were neither rebuilt nor read again. The
    // caller resets the flag itself.
    Controller->SkipExpandOneLevel = true;
    Controller->ExpandOneLevel(Top());
    Controller->SkipExpandOneLevel = false;
    EXPECT_EQ(Node({"/data/", "x.txt"}), x);
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 1);
}

TEST_F(TreeViewControllerTest, TheBrowserOfAnItemIsTheEnabledOneOfItsTypeThatHoldsIt)
{
    // Shares the type "Disc" with the fixture's browser, so the type alone cannot decide which of
    // the two an item belongs to.
    auto *second = new TTestBrowser(&Owner, QStringLiteral("Disc"), QStringLiteral("/second/"));
    auto *web = new TTestBrowser(&Owner, QStringLiteral("Web"), QStringLiteral("/web/"));
    Controller->InsertBrowser(second);
    Controller->InsertBrowser(web);
    Controller->StartFresh();
    TBrowseItem *underFirst = Top()->GetData();
    TTreeNode *secondTop = Node({"/second/"});
    Tree.Expand(secondTop);
    TBrowseItem *underSecond = secondTop->GetData();
    // Carries a browser type but hangs below no top item, so the lookup has to fall back on the
    // type.
    TSingleFileVariable stray;
    stray.SetBrowserType(QStringLiteral("Disc"));
    TSingleFileVariable unknown;
    unknown.SetBrowserType(QStringLiteral("None"));

    EXPECT_EQ(Controller->GetBrowser(underFirst), Disc);
    EXPECT_EQ(Controller->GetBrowser(underSecond), second);
    // With two enabled browsers of the type and neither holding the item, the one inserted later
    // is returned.
    EXPECT_EQ(Controller->GetBrowser(&stray), second);
    EXPECT_EQ(Controller->GetBrowser(&unknown), nullptr);
    EXPECT_EQ(Controller->GetBrowser(nullptr), nullptr);
    second->SetEnabled(false);
    EXPECT_EQ(Controller->GetBrowser(&stray), Disc);
    // Being enabled outranks holding the item: with second switched off, even an item from its own
    // branch is answered with the other browser of that type.
    EXPECT_EQ(Controller->GetBrowser(underSecond), Disc);
}

TEST_F(TreeViewControllerTest, RefreshKeepsTheNodesAndItemsThatAreStillThere)
{
    Controller->StartFresh();
    TTreeNode *top = Top();
    Tree.Expand(top);
    // The node and item pointers collected here are compared after the refresh. Equal texts alone
    // would not tell a kept node from one that was rebuilt.
    TTreeNode *a = Node({"/data/", "a"});
    Tree.Expand(a);
    TBrowseItem *aItem = a->GetData();
    TTreeNode *b = Node({"/data/", "a", "b"});
    TBrowseItem *bItem = b->GetData();
    TTreeNode *y = Node({"/data/", "a", "y.txt"});

    // One entry goes and one comes in the outer folder, and one comes in the inner folder, so the
    // refresh has to merge on two levels while b and y.txt stay put.
    Disc->Remove(QStringLiteral("/data/"), QStringLiteral("x.txt"));
    Disc->Folders[QStringLiteral("/data/")].push_back({QStringLiteral("z.txt"), false});
    Disc->Folders[QStringLiteral("/data/a/")].push_back({QStringLiteral("w.txt"), false});
    Controller->Refresh();

    EXPECT_EQ(Texts(top), (QStringList{"a", "z.txt"}));
    EXPECT_EQ(SonCaptions(top->GetData()), (QStringList{"a", "z.txt"}));
    EXPECT_EQ(Node({"/data/", "a"}), a);
    EXPECT_EQ(a->GetData(), aItem);
    EXPECT_TRUE(Tree.GetExpanded(a));
    EXPECT_EQ(Node({"/data/", "a", "b"}), b);
    EXPECT_EQ(b->GetData(), bItem);
    EXPECT_EQ(Node({"/data/", "a", "y.txt"}), y);
    // The new file follows the nodes that were kept; these are not moved.
    EXPECT_EQ(Texts(a), (QStringList{"b", "y.txt", "w.txt"}));
    // Visible means that its ancestors are still open, so the refresh did not close the branch on
    // the way.
    EXPECT_TRUE(Tree.IsVisible(Node({"/data/", "a", "w.txt"})));
    // The collapsed folder b was not browsed; the open ones once more each.
    EXPECT_EQ(Disc->BrowseCount.count(QStringLiteral("/data/a/b/")), 0u);
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 2);
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/a/")], 2);
    EXPECT_EQ(Tree.GetUpdateCount(), 0);
}

TEST_F(TreeViewControllerTest, RefreshOfAFolderWhoseFilesAllVanishedLeavesItClosedWithItsButton)
{
    Controller->StartFresh();
    Tree.Expand(Top());
    TTreeNode *a = Node({"/data/", "a"});
    Tree.Expand(a);
    // Empties a folder that is open at the moment of the refresh.
    Disc->Folders[QStringLiteral("/data/a/")].clear();

    Controller->Refresh();

    EXPECT_EQ(Node({"/data/", "a"}), a);
    EXPECT_FALSE(Tree.GetExpanded(a));
    EXPECT_EQ(Tree.GetCount(a), 0);
    // Differs from opening an empty folder, which takes the button away. Here it stays, and the
    // lines below use it to open the node once the folder has a file again.
    EXPECT_TRUE(Tree.GetHasChildren(a));
    EXPECT_TRUE(a->GetData()->GetSons().empty());

    Disc->Folders[QStringLiteral("/data/a/")] = {{QStringLiteral("new.txt"), false}};
    Tree.Expand(a);
    EXPECT_EQ(Texts(a), (QStringList{"new.txt"}));
}

TEST_F(TreeViewControllerTest, RefreshClosesTheBranchesOfBrowsersThatRefuseRefreshing)
{
    Controller->StartFresh();
    TTreeNode *top = Top();
    Tree.Expand(top);
    Tree.Expand(Node({"/data/", "a"}));
    // A browser that refuses refreshing has its open branch closed by Refresh instead of read
    // again. The nodes drop their possibly outdated sons, and the next opening fetches them.
    Disc->SetEnableRefresh(false);

    Controller->Refresh();

    EXPECT_FALSE(Tree.GetExpanded(top));
    EXPECT_EQ(Tree.GetCount(top), 0);
    EXPECT_TRUE(Tree.GetHasChildren(top));
    EXPECT_TRUE(top->GetData()->GetSons().empty());
    // Still the one browse from the first opening.
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 1);

    // RefreshBranch does nothing for such a browser either.
    Tree.Expand(top);
    Disc->Remove(QStringLiteral("/data/"), QStringLiteral("x.txt"));
    Controller->RefreshBranch(Disc);
    // The removed x.txt is still shown, which proves that RefreshBranch left the branch alone. The
    // same call removes it as soon as refreshing is enabled.
    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt"}));
    Disc->SetEnableRefresh(true);
    Controller->RefreshBranch(Disc);
    EXPECT_EQ(Texts(top), (QStringList{"a"}));
}

TEST_F(TreeViewControllerTest, TrueRefreshOfAFileRefreshesOnlyTheNodesOfItsFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // path() comes without a closing slash, but the keys in Folders need one.
    const QString root = temp.path() + "/";
    // The subfolder really exists on disk, while the files are entries in the map and nothing
    // more.
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("a")));
    auto *disc = new TTestBrowser(&Owner, QStringLiteral("Temp"), root);
    disc->Folders[root] = {{QStringLiteral("a"), true}, {QStringLiteral("x.txt"), false}};
    disc->Folders[root + "a/"] = {{QStringLiteral("y.txt"), false}};
    // TrueRefresh works in spite of this setting, unlike Refresh and RefreshBranch.
    disc->SetEnableRefresh(false);
    Controller->InsertBrowser(disc);
    Controller->StartFresh();
    TTreeNode *top = Node({root});
    Tree.Expand(top);
    TTreeNode *a = Node({root, "a"});
    Tree.Expand(a);

    // Both folders change, but the path refreshed below lies in a/. The new.txt added here must
    // therefore stay unseen in the outer node.
    disc->Folders[root].push_back({QStringLiteral("new.txt"), false});
    disc->Folders[root + "a/"] = {{QStringLiteral("z.txt"), false}};
    Controller->TrueRefresh(root + "a/z.txt");

    EXPECT_EQ(Texts(a), (QStringList{"z.txt"}));
    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt"}));
    EXPECT_TRUE(Tree.GetExpanded(top));
}

TEST_F(TreeViewControllerTest, RenameAndDeleteFollowTheBrowsersRights)
{
    Controller->StartFresh();
    Tree.Expand(Top());
    TTreeNode *x = Node({"/data/", "x.txt"});
    struct TCase
    {
        bool ReadOnly;
        bool Allowed;
        bool Expected;
    };
    // The right to delete or rename counts while the browser is writable; in the third case
    // read-only overrides a right that was granted.
    for (const TCase &c : {TCase{false, true, true}, TCase{false, false, false}, TCase{true, true, false}}) {
        Disc->SetReadOnly(c.ReadOnly);
        Disc->Deletable = Disc->Renamable = c.Allowed;
        // The streamed flags name the failing case, as the line number is the same for each of
        // them.
        EXPECT_EQ(Controller->CanThisNodeBeDeleted(x), c.Expected) << c.ReadOnly << c.Allowed;
        EXPECT_EQ(Controller->CanThisNodeBeRenamed(x), c.Expected) << c.ReadOnly << c.Allowed;
    }
    Disc->SetReadOnly(false);
    EXPECT_FALSE(Controller->CanThisNodeBeDeleted(nullptr));

    // The name is passed by reference and comes back trimmed, so the caller can show the text that
    // was really used.
    QString name = QStringLiteral("  renamed.txt ");
    EXPECT_TRUE(Controller->RenameNode(x, name));
    EXPECT_EQ(name, QStringLiteral("renamed.txt"));
    EXPECT_EQ(x->GetData()->GetCaption(), QStringLiteral("renamed.txt"));

    // A top node is never deleted here.
    EXPECT_FALSE(Controller->DeleteNode(Top()));
    EXPECT_EQ(Tree.GetCount(nullptr), 1);
}

TEST_F(TreeViewControllerTest, DeletingANodeFreesItsItemAndTheLastOneTakesTheButton)
{
    Controller->StartFresh();
    Tree.Expand(Top());
    TTreeNode *a = Node({"/data/", "a"});
    Tree.Expand(a);

    EXPECT_TRUE(Controller->DeleteNode(Node({"/data/", "x.txt"})));
    EXPECT_EQ(Texts(Top()), (QStringList{"a"}));
    EXPECT_EQ(SonCaptions(Top()->GetData()), (QStringList{"a"}));
    // One son is left, so the button has to stay.
    EXPECT_TRUE(Tree.GetHasChildren(Top()));

    EXPECT_TRUE(Controller->DeleteNode(Node({"/data/", "a", "y.txt"})));
    EXPECT_TRUE(Controller->DeleteNode(Node({"/data/", "a", "b"})));
    EXPECT_EQ(Tree.GetCount(a), 0);
    // Deleting the last son takes the button from a. The two deletions above go through the same
    // path; it is the empty list of sons that makes the difference.
    EXPECT_FALSE(Tree.GetHasChildren(a));
    EXPECT_TRUE(a->GetData()->GetSons().empty());

    Disc->SetReadOnly(true);
    EXPECT_FALSE(Controller->DeleteNode(a));
    EXPECT_EQ(Node({"/data/", "a"}), a);
}

TEST_F(TreeViewControllerTest, DropsAreAskedOfTheTargetsBrowserWithTheDraggedItem)
{
    Controller->StartFresh();
    Tree.Expand(Top());
    TTreeNode *a = Node({"/data/", "a"});
    TTreeNode *x = Node({"/data/", "x.txt"});
    // The dragged item is not a parameter of DropAccept. When the drag comes from the tree's own
    // control, the selected node supplies it.
    Tree.SetSelected(x);

    Disc->AcceptDrop = true;
    EXPECT_TRUE(Controller->DropAccept(Tree.GetControl(), a));
    EXPECT_EQ(Disc->LastDropped.BrowseItem, x->GetData());
    // Item and source exclude each other here: a drag from within the tree gives an item and no
    // source, a drag from elsewhere gives the source and no item.
    EXPECT_EQ(Disc->LastDropped.Source, nullptr);

    QObject plotWindow;
    Disc->AcceptDrop = false;
    EXPECT_FALSE(Controller->DropAccept(&plotWindow, a));
    EXPECT_EQ(Disc->LastDropped.BrowseItem, nullptr);
    EXPECT_EQ(Disc->LastDropped.Source, &plotWindow);

    Disc->AcceptDrop = true;
    // Without a target node there is no browser to ask, so the answer is no even though the
    // browser would accept.
    EXPECT_FALSE(Controller->DropAccept(&plotWindow, nullptr));
    Disc->SetReadOnly(true);
    EXPECT_FALSE(Controller->DropAccept(&plotWindow, a));
    Disc->SetReadOnly(false);

    // A drop refreshes the whole tree afterwards; without a target nothing happens.
    Controller->DragDropNode(x, nullptr);
    EXPECT_TRUE(Disc->DragDrops.empty());
    // Takes the file out of the folder without telling the tree, so that the refresh after the
    // drop has a visible effect: the node x disappears.
    Disc->Remove(QStringLiteral("/data/"), QStringLiteral("x.txt"));
    // Fetched before the drop because the refresh rebuilds parts of the tree; the recorded drop
    // has to name this same item.
    TBrowseItem *target = a->GetData();
    Controller->DragDropNode(x, a);
    ASSERT_EQ(Disc->DragDrops.size(), 1u);
    EXPECT_EQ(Disc->DragDrops[0].second, target);
    EXPECT_EQ(Texts(Top()), (QStringList{"a"}));
}

TEST_F(TreeViewControllerTest, ANewObjectOpensItsFatherAndIsNamedByTheUser)
{
    Controller->StartFresh();
    TTreeNode *top = Top();
    // Owns the offered entries. The pointer folder leads into this list, so the list has to live
    // until the last call that uses it.
    TMenuItemList offered;
    ASSERT_TRUE(Controller->GetCreatableNewObjects(top, offered));
    ASSERT_EQ(offered.size(), 1u);
    auto *folder = dynamic_cast<TNewMenuItem *>(offered[0].get());
    ASSERT_NE(folder, nullptr);

    // The father is still closed here. It gets opened, which browses it once, and the new node is
    // then added behind the fetched ones without a second browse.
    EXPECT_TRUE(Controller->CreateNewObject(top, folder));

    EXPECT_TRUE(Tree.GetExpanded(top));
    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt", "New Folder"}));
    TTreeNode *created = Node({"/data/", "New Folder"});
    // The new node is left in editing mode so that the user can type its name.
    EXPECT_EQ(Tree.GetEditing(), created);
    EXPECT_EQ(created->GetData()->GetFather(), top->GetData());
    EXPECT_EQ(Disc->BrowseCount[QStringLiteral("/data/")], 1);
    EXPECT_FALSE(Controller->CreateNewObject(nullptr, folder));
}

TEST_F(TreeViewControllerTest, FilesSavedSeriesAndItemActionsGoToTheNodesBrowser)
{
    Controller->StartFresh();
    TTreeNode *top = Top();
    // The node is closed, yet afterwards it shows its fetched sons plus the new file, named by the
    // last part of the path. Unlike a newly created object, it is not put into editing.
    EXPECT_TRUE(Controller->AddFileToTree(top, QStringLiteral("/elsewhere/new.txt")));
    EXPECT_EQ(Texts(top), (QStringList{"a", "x.txt", "new.txt"}));
    EXPECT_EQ(Tree.GetEditing(), nullptr);
    EXPECT_FALSE(Controller->AddFileToTree(nullptr, QStringLiteral("/elsewhere/new.txt")));

    TTreeNode *a = Node({"/data/", "a"});
    TSerie first(nullptr);
    TSerie second(nullptr);
    EXPECT_FALSE(Controller->SaveSeriesTo({}, a));
    // The null entry is skipped: three pointers go in and two files come out. The last one saved
    // is the node left for editing.
    EXPECT_TRUE(Controller->SaveSeriesTo({&first, nullptr, &second}, a));
    EXPECT_EQ(Texts(a), (QStringList{"b", "y.txt", "saved 2.vrs", "saved 3.vrs"}));
    EXPECT_EQ(Tree.GetEditing(), Node({"/data/", "a", "saved 3.vrs"}));
    EXPECT_TRUE(Tree.IsVisible(Tree.GetEditing()));

    TMenuItemList actions;
    ASSERT_TRUE(Controller->GetItemActions(a, actions));
    // Points into actions, so it is used for the last time before that list is handed to
    // GetItemActions again.
    auto *open = dynamic_cast<TItemActionMenuItem *>(actions.at(0).get());
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(Controller->PerformItemAction(a, open));
    EXPECT_EQ(Disc->Actions, (QStringList{"Open a on a"}));
    Disc->SetReadOnly(true);
    EXPECT_FALSE(Controller->PerformItemAction(a, open));
    EXPECT_FALSE(Controller->GetItemActions(a, actions));
}

// Adds what GetData needs to deliver a series: units to convert between and callbacks that report
// and rename parameters. The tree is already built and its top node open when a test starts.
class TreeViewControllerDataTest : public TreeViewControllerTest
{
protected:
    TUnitConverter Converter;
    QStringList Parameters;

    void SetUp() override
    {
        // Comes first because it creates the controller that the lines below configure.
        TreeViewControllerTest::SetUp();
        Converter.AddUnit(QStringLiteral("mmol/L"), QString(), true, 1, 0, QString());
        // One mmol/L equals 18 mg/dL here. The unit kPa below is a base of its own, so no
        // conversion leads from it to the other two.
        Converter.AddUnit(QStringLiteral("mg/dL"), QStringLiteral("mmol/L"), false, 18, 0, QString());
        Converter.AddUnit(QStringLiteral("kPa"), QString(), true, 1, 0, QString());
        Controller->SetUnitConverter(&Converter);
        Controller->OnParameter = [this](const QString &Name, const QString &ID, const QString &Unit) {
            Parameters << Name + "|" + ID + "|" + Unit;
        };
        // Rewrites the name in place: "Glucose" with ID "GLU" becomes "Glucose (GLU)".
        Controller->OnGetParameterNameFromParameterID = [](const QString &ID, QString &Name) {
            Name = Name + " (" + ID + ")";
        };
        Controller->StartFresh();
        Tree.Expand(Top());
    }

    // The returned data set belongs to Result. Calling Open again with the same list replaces the
    // content, so a pointer from the earlier call must not be used afterwards.
    TQyvDataSet *Open(const QString &PreferredUnit, TGetDataResultList &Result)
    {
        // Captures the unit by value: the callback stays in the controller after this method has
        // returned, when a reference could be dangling.
        Controller->OnGetPreferredUnit = [PreferredUnit](const QString &, const QString &, const QString &,
                                                         QString &Unit) { Unit = PreferredUnit; };
        // Starts with a different type so that the change to gdrtSeries can be seen.
        TGetDataResultType type = gdrtPlot;
        EXPECT_TRUE(Controller->GetData(Node({"/data/", "x.txt"})->GetData(), Result, false, type));
        EXPECT_EQ(type, gdrtSeries);
        EXPECT_EQ(Result.size(), 1u);
        auto *serie = Result.empty() ? nullptr : dynamic_cast<TSerieObject *>(Result[0].get());
        return serie == nullptr ? nullptr : serie->GetDataSet();
    }

    static std::vector<double> Ys(const TQyvDataSet &DataSet)
    {
        std::vector<double> ys;
        for (const auto &point : DataSet.GetPoints())
            ys.push_back(point->YValue);
        return ys;
    }
};

TEST_F(TreeViewControllerDataTest, DeliveredSeriesAreConvertedToThePreferredUnit)
{
    TGetDataResultList result;
    TQyvDataSet *dataSet = Open(QStringLiteral("mg/dL"), result);
    ASSERT_NE(dataSet, nullptr);

    // The source values 2 and 5 times 18 give 36 and 90. The maximum noted for the data source has
    // to be scaled along with them, see below.
    EXPECT_EQ(Ys(*dataSet), (std::vector<double>{36, 90}));
    EXPECT_EQ(dataSet->GetUnitSlope(), 18);
    EXPECT_EQ(dataSet->GetUnitOffset(), 0);
    EXPECT_EQ(dataSet->GetUnitInUseY(), QStringLiteral("mg/dL"));
    EXPECT_EQ(dataSet->GetMaxY_InDataSource(), 90);
    // Converting on delivery must not count as a change made to the data.
    EXPECT_FALSE(dataSet->GetHasChanged());
    // Reported with the unit of the source and the plain name, not with the preferred unit or the
    // displayed name.
    EXPECT_EQ(Parameters, (QStringList{"Glucose|GLU|mmol/L"}));
    EXPECT_EQ(dataSet->GetVariable()->GetUniqueParameterInformation().GetDisplayedName(), "Glucose (GLU)");
}

TEST_F(TreeViewControllerDataTest, TheSameUnitKeepsTheValuesAndIncompatibleUnitsKeepEverything)
{
    TGetDataResultList result;
    TQyvDataSet *same = Open(QStringLiteral("mmol/L"), result);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(Ys(*same), (std::vector<double>{2, 5}));
    EXPECT_EQ(same->GetUnitSlope(), 1);
    EXPECT_EQ(same->GetUnitInUseY(), QStringLiteral("mmol/L"));

    // Leaves a second entry in the list. Open expects exactly one result, so GetData has to empty
    // the list before filling it.
    result.push_back(std::make_unique<TSerie>(nullptr));
    TQyvDataSet *incompatible = Open(QStringLiteral("kPa"), result);
    ASSERT_NE(incompatible, nullptr);
    // No conversion exists between the units, so values, slope and unit stay as a matching set
    // rather than being changed in part.
    EXPECT_EQ(Ys(*incompatible), (std::vector<double>{2, 5}));
    EXPECT_EQ(incompatible->GetUnitSlope(), 1);
    EXPECT_EQ(incompatible->GetUnitInUseY(), QStringLiteral("mmol/L"));
    EXPECT_FALSE(incompatible->GetHasChanged());

    // A null converter is allowed: the series still arrives, in its own unit.
    Controller->SetUnitConverter(nullptr);
    TQyvDataSet *noConverter = Open(QStringLiteral("mg/dL"), result);
    ASSERT_NE(noConverter, nullptr);
    EXPECT_EQ(Ys(*noConverter), (std::vector<double>{2, 5}));
}

TEST_F(TreeViewControllerDataTest, ACustomParameterIdentityBecomesTheVariables)
{
    Disc->CustomIdentity = true;
    TGetDataResultList result;
    TQyvDataSet *dataSet = Open(QStringLiteral("mmol/L"), result);
    ASSERT_NE(dataSet, nullptr);
    // The identity has moved from the data set into its variable. The callback already receives
    // the new one, Lactate instead of Glucose, so the move comes before the report.
    EXPECT_EQ(dataSet->GetCustomUniqueParameterInformation(), nullptr);
    EXPECT_EQ(dataSet->GetVariable()->GetUniqueParameterInformation().GetParameterID(), QStringLiteral("LAC"));
    EXPECT_EQ(Parameters, (QStringList{"Lactate|LAC|mmol/L"}));
}

TEST_F(TreeViewControllerDataTest, AnItemWithoutBrowserDeliversNothing)
{
    TGetDataResultList result;
    // Gives the list some content, so that finding it empty later shows that a failed call clears
    // it too.
    result.push_back(std::make_unique<TSerie>(nullptr));
    TSingleFileVariable stray;
    stray.SetBrowserType(QStringLiteral("None"));
    TGetDataResultType type = gdrtPlot;
    EXPECT_FALSE(Controller->GetData(&stray, result, false, type));
    EXPECT_TRUE(result.empty());
}

TEST_F(TreeViewControllerTest, ABrowserThatGoesAwayLeavesTheList)
{
    auto *web = new TTestBrowser(&Owner, QStringLiteral("Web"), QStringLiteral("/web/"));
    Controller->InsertBrowser(web);
    // Inserting the same browser twice has no effect: Disc and web make two.
    Controller->InsertBrowser(web);
    EXPECT_EQ(Controller->GetBranchBrowsers().size(), 2u);
    // The destroyed browser has to leave the list by itself; a pointer left behind would be used
    // at the next StartFresh.
    delete web;
    EXPECT_EQ(Controller->GetBranchBrowsers(), (std::vector<TTreeBranchBrowser *>{Disc}));
    EXPECT_EQ(Disc->GetTreeViewController(), Controller);
}
} // namespace
