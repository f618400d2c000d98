/*
 * Runs each public call of the browser under changing conditions and checks whether it gets
 * through to the slot behind it. WrapperCases is the shared table: it pairs a call with the slot
 * it should reach and with the conditions that should stop it, and three tests walk it on a
 * writable branch, on a read-only branch and with a filter set. TTestBrowser records the slots
 * that ran in Calls, which SlotWasCalled searches. The remaining tests cover returned answers,
 * starting state, refresh, references to deleted components and the copying of menu items.
 */
#include "browser_test_support.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

// One wrapper called on an item of the branch; answers whether the wrapper let the call through
// (a yes, a new item, or for the operations without an answer the slot's call).
struct WrapperCase
{
    // Printed when a check fails, but also read by the read-only test, which decides from this
    // text whether an exception is expected. Rewording an entry can therefore change what is
    // tested.
    const char *Name;
    const char *Slot;
    // False for CreateNewObject and GetInformation alone: a read-only branch still creates objects
    // and still gives information.
    bool RefusedWhenReadOnly;
    // True where a filter may veto the call because the item belongs to it. It is independent of
    // the read-only flag: CreateNewObject is vetoed for a filter's item yet allowed on a read-only
    // branch.
    bool RefusedForFilterItems;
    std::function<void(TTreeBranchBrowser &, TBrowseItem *)> Call;
};

std::vector<WrapperCase> WrapperCases()
{
    // Static so that the lambdas can name it without a capture and still find it alive after this
    // function has returned. It is never the filter's own item, so in the two-item calls only the
    // item handed in by the test can cause a veto.
    static TFolder other;
    return {
        {"AddFileToTree", "DoAddFileToTree", true, false, [](auto &b, auto *i) { b.AddFileToTree(i, "/x"); }},
        {"CanAddFileToTree", "DoCanAddFileToTree", true, true, [](auto &b, auto *i) { b.CanAddFileToTree(i, "/x"); }},
        {"CanSaveEntirePlots", "DoCanSaveEntirePlots", true, false, [](auto &b, auto *) { b.CanSaveEntirePlots(); }},
        {"CanSaveRTF", "DoCanSaveRTF", true, false, [](auto &b, auto *) { b.CanSaveRTF(); }},
        {"CanSaveSeries", "DoCanSaveSeries", true, false, [](auto &b, auto *) { b.CanSaveSeries(); }},
        {"CanThisBrowseItemBeDeleted", "DoCanThisBrowseItemBeDeleted", true, true,
         [](auto &b, auto *i) { b.CanThisBrowseItemBeDeleted(i); }},
        {"CanThisBrowseItemBeRenamed", "DoCanThisBrowseItemBeRenamed", true, true,
         [](auto &b, auto *i) { b.CanThisBrowseItemBeRenamed(i); }},
        {"CreateNewObject", "DoCreateNewObject", false, true,
         [](auto &b, auto *i) {
             TNewMenuItem menu;
             b.CreateNewObject(i, &menu);
         }},
        {"DeleteNode", "DoDeleteNode", true, true, [](auto &b, auto *i) { b.DeleteNode(i); }},
        {"DragDropTreeItem (dragged)", "DoDragDropTreeItem", true, true,
         [](auto &b, auto *i) { b.DragDropTreeItem(i, &other); }},
        {"DragDropTreeItem (target)", "DoDragDropTreeItem", true, true,
         [](auto &b, auto *i) { b.DragDropTreeItem(&other, i); }},
        {"DropAccept", "DoDropAccept", true, true,
         [](auto &b, auto *i) {
             b.DropAccept({&other, nullptr}, i);
         }},
        {"GetCreatableNewObjects", "DoGetCreatableNewObjects", true, true,
         [](auto &b, auto *i) {
             TMenuItemList menus;
             b.GetCreatableNewObjects(i, menus);
         }},
        {"GetItemActions", "DoGetItemActions", true, true,
         [](auto &b, auto *i) {
             TMenuItemList menus;
             b.GetItemActions(i, menus);
         }},
        {"PerformItemAction", "DoPerformItemAction", true, false,
         [](auto &b, auto *i) {
             TItemActionMenuItem menu;
             b.PerformItemAction(i, &menu);
         }},
        {"RenameNode", "DoRenameNode", true, false,
         [](auto &b, auto *i) {
             QString name = "new";
             b.RenameNode(i, name);
         }},
        {"SavePlot", "DoSavePlot", true, false, [](auto &b, auto *) { b.SavePlot(nullptr); }},
        {"SavePlotTo", "DoSavePlotTo", true, false, [](auto &b, auto *i) { b.SavePlotTo(nullptr, i); }},
        {"SaveRTFTo", "DoSaveRTFTo", true, false,
         [](auto &b, auto *i) {
             QString name = "/x.rtf";
             b.SaveRTFTo(nullptr, name, i);
         }},
        {"SaveSeries", "DoSaveSeries", true, false, [](auto &b, auto *) { b.SaveSeries(nullptr, true); }},
        {"SaveSeriesTo", "DoSaveSeriesTo", true, false,
         [](auto &b, auto *i) {
             TBrowseItem *result = nullptr;
             b.SaveSeriesTo(nullptr, i, result);
         }},
        {"GetInformation", "DoGetInformation", false, false, [](auto &b, auto *i) { b.GetInformation(i); }},
    };
}

bool SlotWasCalled(const TTestBrowser &browser, const char *slot)
{
    // A misspelt slot name would look like a refusal. The writable-branch test guards against
    // that, because there every entry of the table must be found.
    return browser.Calls.contains(QString::fromLatin1(slot));
}

} // namespace

TEST(TreeBranchBrowserWrappers, EveryWrapperReachesItsSlotOnAWritableBranch)
{
    for (const WrapperCase &c : WrapperCases()) {
        QObject owner;
        // A new browser for each case keeps Calls empty at the start, so a slot recorded by an
        // earlier case cannot satisfy this one. The owner deletes the browser at the end of the
        // pass.
        auto *browser = new TTestBrowser(&owner);
        TFolder item;
        c.Call(*browser, &item);
        EXPECT_TRUE(SlotWasCalled(*browser, c.Slot)) << c.Name;
    }
}

TEST(TreeBranchBrowserWrappers, AReadOnlyBranchRefusesEditsAddsAndSavesButStillCreates)
{
    for (const WrapperCase &c : WrapperCases()) {
        QObject owner;
        auto *browser = new TTestBrowser(&owner);
        browser->SetReadOnly(true);
        TFolder item;
        // Adding a file and saving are refused with an error, the other refusals answer no.
        const QString name = QString::fromLatin1(c.Name);
        // AddFileToTree is matched in full and the saves by their first letters, so
        // CanAddFileToTree and CanSaveSeries stay among the calls that answer no, while SavePlotTo
        // and SaveSeries must raise.
        const bool raises = name == "AddFileToTree" || name.startsWith("Save");
        try {
            c.Call(*browser, &item);
            // Reached only when the call returned normally, so a refusal that should raise but
            // merely answers is caught here.
            EXPECT_FALSE(raises) << c.Name << " did not raise";
        } catch (const Exception &e) {
            EXPECT_TRUE(raises) << c.Name << " raised";
            EXPECT_EQ(e.Message(), "Exception:This branch is read-only: nothing can be added to it or saved in it.");
        }
        // Checked after both outcomes: a refusal must stop before the slot, whether it raises or
        // answers no.
        EXPECT_EQ(SlotWasCalled(*browser, c.Slot), !c.RefusedWhenReadOnly) << c.Name;
    }
}

TEST(TreeBranchBrowserWrappers, TheFilterVetoesEditsOfItsOwnItemsOnly)
{
    for (const WrapperCase &c : WrapperCases()) {
        QObject owner;
        auto *browser = new TTestBrowser(&owner);
        auto *filter = new TTestFilter(&owner);
        browser->SetTreeBranchFilter(filter);
        TFolder filtersItem;
        // Marks the one item the filter claims. The second half of the pass uses another item,
        // which the same filter must leave alone.
        filter->Own = &filtersItem;
        c.Call(*browser, &filtersItem);
        EXPECT_EQ(SlotWasCalled(*browser, c.Slot), !c.RefusedForFilterItems) << c.Name;

        // Without this, a slot recorded for the filter's item would make the second check pass
        // even if the second call were blocked.
        browser->Calls.clear();
        TFolder browsersItem;
        c.Call(*browser, &browsersItem);
        EXPECT_TRUE(SlotWasCalled(*browser, c.Slot)) << c.Name << " on an item of the browser";
    }
}

TEST(TreeBranchBrowserWrappers, AnswersOfTheSlotsComeBackAndRefusalsAnswerNo)
{
    QObject owner;
    auto *browser = new TTestBrowser(&owner);
    TFolder father;
    TBrowseItem *added = browser->AddFileToTree(&father, "/data/a.txt");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetFather(), &father);
    EXPECT_TRUE(browser->DeleteNode(&father));

    browser->SetReadOnly(true);
    EXPECT_FALSE(browser->DeleteNode(&father));
    EXPECT_FALSE(browser->CanSaveSeries());
    QString name = "kept";
    EXPECT_FALSE(browser->RenameNode(&father, name));
    // The name is handed over as a variable, so a refused rename must also leave the caller's text
    // as it was.
    EXPECT_EQ(name, "kept");
}

TEST(TreeBranchBrowserWrappers, ABrowserStartsEnabledWritableAndRefreshing)
{
    QObject owner;
    // Declared after its owner and so destroyed before it. In the reverse order the owner would
    // delete a child that lives on the stack.
    TTestBrowser browser(&owner);
    EXPECT_TRUE(browser.GetEnabled());
    EXPECT_TRUE(browser.GetEnableRefresh());
    EXPECT_FALSE(browser.GetReadOnly());
    EXPECT_TRUE(browser.GetTopItems().empty());
    EXPECT_EQ(browser.GetTreeBranchFilter(), nullptr);
    EXPECT_EQ(browser.GetTreeViewController(), nullptr);
    browser.SetEnabled(false);
    EXPECT_FALSE(browser.GetEnabled());
}

TEST(TreeBranchBrowserWrappers, GetInformationStampsTheItemWithTheBrowsersIdentity)
{
    QObject owner;
    TTestBrowser browser(&owner);
    TFolder item;
    EXPECT_EQ(browser.GetInformation(&item), "information");
    EXPECT_EQ(item.GetBrowserType(), "TTestBrowser");
    EXPECT_EQ(item.GetBrowserID(), "Test ID");
    // Without an item there is nothing to stamp, but the answer still has to come back.
    EXPECT_EQ(browser.GetInformation(nullptr), "information");
}

namespace {

// Needs both bases: the interface receives the refresh, and being a component lets the browser
// learn of its deletion.
class TRefreshCounter : public TComponent, public ITreeViewRefresh
{
public:
    using TComponent::TComponent;
    void Refresh() override { ++Refreshes; }
    int Refreshes = 0;
};

} // namespace

TEST(TreeBranchBrowserWrappers, RefreshGoesToTheControllerAndReferencesClearWhenTheirComponentGoes)
{
    QObject owner;
    TTestBrowser browser(&owner);
    browser.Refresh(); // no controller: nothing happens

    auto *controller = new TRefreshCounter(&owner);
    auto *filter = new TTestFilter(&owner);
    browser.SetTreeViewController(controller);
    browser.SetTreeBranchFilter(filter);
    browser.Refresh();
    // Exactly one: the refresh asked for before there was a controller is not made up later, and
    // setting the controller or the filter does not refresh by itself.
    EXPECT_EQ(controller->Refreshes, 1);

    // Both are deleted while the browser still lives and before their owner, which is the case
    // where a kept pointer would dangle. The calls below would then use freed objects.
    delete controller;
    delete filter;
    EXPECT_EQ(browser.GetTreeViewController(), nullptr);
    EXPECT_EQ(browser.GetTreeBranchFilter(), nullptr);
    browser.Refresh();
    TFolder item;
    EXPECT_TRUE(browser.DeleteNode(&item)); // no filter left to veto
}

TEST(BrowserMenuItems, EachKindCopiesToItsOwnKindOnly)
{
    int clicks = 0;
    TItemActionMenuItem action;
    action.Caption = "Open";
    // Counts through a reference, so the original and a copied handler raise the same counter.
    action.OnClick = [&clicks](TObject *) { ++clicks; };
    action.Enabled = false;
    action.Checked = true;

    TItemActionMenuItem actionCopy;
    actionCopy.Assign(action);
    EXPECT_EQ(actionCopy.Caption, "Open");
    EXPECT_FALSE(actionCopy.Enabled);
    EXPECT_TRUE(actionCopy.Checked);
    ASSERT_TRUE(actionCopy.OnClick);
    // Calling the copy's handler shows that a working function was copied and not just the fact
    // that one was set.
    actionCopy.OnClick(&actionCopy);
    EXPECT_EQ(clicks, 1);

    TNewMenuItem newItem;
    newItem.Caption = "New folder";
    newItem.Checked = true;
    newItem.Enabled = false;
    TNewMenuItem newCopy;
    newCopy.Assign(newItem);
    EXPECT_EQ(newCopy.Caption, "New folder");
    EXPECT_FALSE(newCopy.Enabled);
    EXPECT_FALSE(newCopy.Checked) << "a new-object item does not copy the check mark";

    // The refusal holds in both directions, although the two kinds share fields such as Caption
    // and Enabled.
    EXPECT_THROW(newCopy.Assign(action), Exception);
    EXPECT_THROW(actionCopy.Assign(newItem), Exception);
}
