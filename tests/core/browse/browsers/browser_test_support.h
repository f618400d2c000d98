/*
 * Gives tests of the tree branch browser a browser and a filter whose behaviour is set through
 * public fields and callbacks. A test calls the public methods of the base class; these reach the
 * overridden slots below, which add their own name to Calls and then give the answer the test has
 * set. An exact comparison of Calls therefore shows which slots ran and in what order. Browser and
 * filter keep separate logs, so the order between the two can't be read from them.
 */
#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/tree_branch_browser.h"
#include "core/browse/tree_branch_filter.h"
#include "platform/base/exception.h"

#include <QStringList>
#include <functional>

// A browser whose slots record their calls and answer yes (or a new son of the father).
class TTestBrowser : public TTreeBranchBrowser
{
public:
    using TTreeBranchBrowser::TTreeBranchBrowser;

    QString GetBrowserID() const override { return QStringLiteral("Test ID"); }
    QString GetBrowserType() const override { return QStringLiteral("TTestBrowser"); }

    // Slot names in the order of the calls. Nothing here empties the list, so a test that looks at
    // a later request alone clears it first.
    QStringList Calls;
    // What DoBrowse and DoGetData do besides being recorded.
    std::function<void(TBrowseItem *, TBrowseItemList &)> OnBrowse;
    // Its answer becomes the answer of DoGetData. Left unset, DoGetData answers no and leaves the
    // list and the type as they were.
    std::function<bool(TBrowseItem *, TGetDataResultList &, TGetDataResultType &)> OnGetData;
    bool CouldNotGetDataAnswer = false;

protected:
    // Records the call, then hangs a new folder under Father, which owns it; the returned pointer
    // is only borrowed. Without a father nothing is made and the answer is null, but the call is
    // still recorded.
    TBrowseItem *NewSon(const char *call, TBrowseItem *Father)
    {
        Calls << QString::fromLatin1(call);
        return Father ? Father->AddSon(std::make_unique<TFolder>()) : nullptr;
    }
    // Lets a slot record itself and agree in one expression. DoDragDropTreeItem returns nothing
    // and uses it for the record alone.
    bool Yes(const char *call)
    {
        Calls << QString::fromLatin1(call);
        return true;
    }

    // Leaves the list and the type untouched, so a yes from here can come with an empty list.
    bool DoCouldNotGetData(TBrowseItem *, TGetDataResultList &, TGetDataResultType &) override
    {
        Calls << QStringLiteral("DoCouldNotGetData");
        return CouldNotGetDataAnswer;
    }
    TBrowseItem *DoAddFileToTree(TBrowseItem *F, const QString &) override { return NewSon("DoAddFileToTree", F); }
    void DoBrowse(TBrowseItem *Start, TBrowseItemList &List) override
    {
        Calls << QStringLiteral("DoBrowse");
        if (OnBrowse)
            OnBrowse(Start, List);
    }
    bool DoCanAddFileToTree(TBrowseItem *, const QString &) override { return Yes("DoCanAddFileToTree"); }
    bool DoCanSaveEntirePlots() override { return Yes("DoCanSaveEntirePlots"); }
    bool DoCanSaveRTF() override { return Yes("DoCanSaveRTF"); }
    bool DoCanSaveSeries() override { return Yes("DoCanSaveSeries"); }
    bool DoCanThisBrowseItemBeDeleted(TBrowseItem *) override { return Yes("DoCanThisBrowseItemBeDeleted"); }
    bool DoCanThisBrowseItemBeRenamed(TBrowseItem *) override { return Yes("DoCanThisBrowseItemBeRenamed"); }
    TBrowseItem *DoCreateNewObject(TBrowseItem *F, TNewMenuItem *) override { return NewSon("DoCreateNewObject", F); }
    bool DoDeleteNode(TBrowseItem *) override { return Yes("DoDeleteNode"); }
    void DoDragDropTreeItem(TBrowseItem *, TBrowseItem *) override { Yes("DoDragDropTreeItem"); }
    bool DoDropAccept(const TDraggedObject &, TBrowseItem *) override { return Yes("DoDropAccept"); }
    bool DoGetCreatableNewObjects(TBrowseItem *, TMenuItemList &) override { return Yes("DoGetCreatableNewObjects"); }
    bool DoGetData(TBrowseItem *Item, TGetDataResultList &List, TGetDataResultType &Type) override
    {
        Calls << QStringLiteral("DoGetData");
        return OnGetData ? OnGetData(Item, List, Type) : false;
    }
    QString DoGetInformation(TBrowseItem *) override
    {
        Calls << QStringLiteral("DoGetInformation");
        return QStringLiteral("information");
    }
    bool DoGetItemActions(TBrowseItem *, TMenuItemList &) override { return Yes("DoGetItemActions"); }
    bool DoPerformItemAction(TBrowseItem *, TItemActionMenuItem *) override { return Yes("DoPerformItemAction"); }
    bool DoRenameNode(TBrowseItem *, QString &) override { return Yes("DoRenameNode"); }
    bool DoSavePlot(TQyvObjectPlot *) override { return Yes("DoSavePlot"); }
    TBrowseItem *DoSavePlotTo(TQyvObjectPlot *, TBrowseItem *D) override { return NewSon("DoSavePlotTo", D); }
    TBrowseItem *DoSaveRTFTo(QTextEdit *, QString &, TBrowseItem *D) override { return NewSon("DoSaveRTFTo", D); }
    bool DoSaveSeries(TSerieObject *, bool) override { return Yes("DoSaveSeries"); }
    // Answers yes without setting the item reference, so the caller's pointer keeps the value it
    // had.
    bool DoSaveSeriesTo(TSerieObject *, TBrowseItem *, TBrowseItem *&) override { return Yes("DoSaveSeriesTo"); }
};

// A filter that claims the items it was told it added and can stop the browser.
class TTestFilter : public TTreeBranchFilter
{
public:
    using TTreeBranchFilter::TTreeBranchFilter;

    // Compares addresses, not contents. The null check comes first because Own is null by default,
    // and a null item would otherwise count as added by the filter.
    bool AddedByFilter(const TBrowseItem *BrowseItem) const override { return BrowseItem && BrowseItem == Own; }
    // Delivering and stopping are set separately, so a test can stop the browser with an empty
    // list or with one object in it.
    void FilterGetData(TBrowseItem *, TGetDataResultList &List, TGetDataResultType &, TTreeBranchBrowser *,
                       bool &Continue) override
    {
        Calls << QStringLiteral("FilterGetData");
        if (DeliverOnGetData)
            List.push_back(std::make_unique<TFolder>());
        Continue = ContinueGetData;
    }
    void FilterPreBrowse(TBrowseItem *Start, TBrowseItemList &List, TTreeBranchBrowser *, bool &Continue) override
    {
        Calls << QStringLiteral("FilterPreBrowse");
        // Made under Start, so the item is a son of the start item, or has no father when the
        // browse begins at the top.
        if (AddItemBeforeBrowse)
            List.Create<TFolder>(Start)->SetCaption(QStringLiteral("from the filter"));
        Continue = ContinueBrowse;
    }
    void FilterPostBrowse(TBrowseItem *, TBrowseItemList &, TTreeBranchBrowser *, bool &Continue) override
    {
        Calls << QStringLiteral("FilterPostBrowse");
        Continue = false; // not read by the browser
    }

    const TBrowseItem *Own = nullptr;
    bool ContinueBrowse = true;
    bool ContinueGetData = true;
    bool DeliverOnGetData = false;
    bool AddItemBeforeBrowse = false;
    QStringList Calls;
};
