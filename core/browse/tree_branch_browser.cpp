/*
 * Stands between the tree and a concrete branch: public calls check the read-only flag, the
 * installed filter or both where needed, then call a Do slot, whose base version mostly refuses.
 * Browse lists an item's sons, lets the filter act before and after, and stamps the results with
 * the browser's type and ID. A listing without a start item also renews FTopItems, the owned roots
 * that IsChild searches. GetData swaps delivered series for copies and, when nothing came, tries
 * OnCouldNotGetData and then a last slot.
 */
#include "core/browse/tree_branch_browser.h"

#include "core/browse/browse_item.h"
#include "core/browse/file_system_facade.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

TTreeBranchBrowser::TTreeBranchBrowser(QObject *Owner) : TComponent(Owner) {}

TTreeBranchBrowser::~TTreeBranchBrowser() = default;

// Wrappers -------------------------------------------------------------------------------------

bool TTreeBranchBrowser::FilterVetoes(const TBrowseItem *Item) const
{
    // Without a filter nothing is vetoed. Item may be null and is handed to the filter as it is.
    const TTreeBranchFilter *filter = GetTreeBranchFilter();
    return filter && filter->AddedByFilter(Item);
}

void TTreeBranchBrowser::RefuseWhenReadOnly() const
{
    // Adding and saving raise this error, while the questions and the edits such as DeleteNode and
    // RenameNode just answer false on a read-only branch.
    if (FReadOnly)
        throw Exception(
            QStringLiteral("Exception:This branch is read-only: nothing can be added to it or saved in it."));
}

TBrowseItem *TTreeBranchBrowser::AddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName)
{
    RefuseWhenReadOnly();
    return DoAddFileToTree(FatherBrowseItem, FullFileName);
}

bool TTreeBranchBrowser::CanAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName)
{
    // The filter is asked before the flag is read, and the slot is reached only when neither
    // objects.
    if (FilterVetoes(FatherBrowseItem) || FReadOnly)
        return false;
    return DoCanAddFileToTree(FatherBrowseItem, FullFileName);
}

// The slot is not called at all on a read-only branch, so an override need not test the flag
// itself.
bool TTreeBranchBrowser::CanSaveEntirePlots() { return !FReadOnly && DoCanSaveEntirePlots(); }

bool TTreeBranchBrowser::CanSaveRTF() { return !FReadOnly && DoCanSaveRTF(); }

bool TTreeBranchBrowser::CanSaveSeries() { return !FReadOnly && DoCanSaveSeries(); }

bool TTreeBranchBrowser::CanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem)
{
    if (FilterVetoes(ABrowseItem) || FReadOnly)
        return false;
    return DoCanThisBrowseItemBeDeleted(ABrowseItem);
}

bool TTreeBranchBrowser::CanThisBrowseItemBeRenamed(TBrowseItem *ABrowseItem)
{
    if (FilterVetoes(ABrowseItem) || FReadOnly)
        return false;
    return DoCanThisBrowseItemBeRenamed(ABrowseItem);
}

TBrowseItem *TTreeBranchBrowser::CreateNewObject(TBrowseItem *FatherBrowseItem, TNewMenuItem *MenuItem)
{
    if (FilterVetoes(FatherBrowseItem))
        return nullptr;
    return DoCreateNewObject(FatherBrowseItem, MenuItem);
}

bool TTreeBranchBrowser::DeleteNode(TBrowseItem *ABrowseItem)
{
    if (FilterVetoes(ABrowseItem) || FReadOnly)
        return false;
    return DoDeleteNode(ABrowseItem);
}

void TTreeBranchBrowser::DragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem)
{
    // Either end of the drag can be vetoed. The refusal is silent, as there is no result to report
    // it with.
    if (FilterVetoes(DraggedBrowseItem) || FilterVetoes(TargetBrowseItem) || FReadOnly)
        return;
    DoDragDropTreeItem(DraggedBrowseItem, TargetBrowseItem);
}

bool TTreeBranchBrowser::DropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem)
{
    if (FilterVetoes(TargetBrowseItem) || FReadOnly)
        return false;
    return DoDropAccept(DraggedObject, TargetBrowseItem);
}

bool TTreeBranchBrowser::GetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList)
{
    if (FilterVetoes(FatherBrowseItem) || FReadOnly)
        return false;
    return DoGetCreatableNewObjects(FatherBrowseItem, MenuItemsList);
}

bool TTreeBranchBrowser::GetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList)
{
    if (FilterVetoes(FatherBrowseItem) || FReadOnly)
        return false;
    return DoGetItemActions(FatherBrowseItem, MenuItemsList);
}

bool TTreeBranchBrowser::PerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem)
{
    return !FReadOnly && DoPerformItemAction(FatherBrowseItem, MenuItem);
}

bool TTreeBranchBrowser::RenameNode(TBrowseItem *BrowseItemToRename, QString &NewName)
{
    // NewName is passed by reference, so the slot can hand back a name other than the one
    // requested.
    return !FReadOnly && DoRenameNode(BrowseItemToRename, NewName);
}

bool TTreeBranchBrowser::SavePlot(TQyvObjectPlot *Plot)
{
    RefuseWhenReadOnly();
    return DoSavePlot(Plot);
}

TBrowseItem *TTreeBranchBrowser::SavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest)
{
    RefuseWhenReadOnly();
    return DoSavePlotTo(Plot, Dest);
}

TBrowseItem *TTreeBranchBrowser::SaveRTFTo(QTextEdit *Editor, QString &FullFileName, TBrowseItem *Dest)
{
    RefuseWhenReadOnly();
    return DoSaveRTFTo(Editor, FullFileName, Dest);
}

bool TTreeBranchBrowser::SaveSeries(TSerieObject *ASerie, bool SaveAs)
{
    RefuseWhenReadOnly();
    return DoSaveSeries(ASerie, SaveAs);
}

bool TTreeBranchBrowser::SaveSeriesTo(TSerieObject *ASerie, TBrowseItem *Dest, TBrowseItem *&ResultItem)
{
    RefuseWhenReadOnly();
    return DoSaveSeriesTo(ASerie, Dest, ResultItem);
}

QString TTreeBranchBrowser::GetInformation(TBrowseItem *BrowseStartItem)
{
    // The stamp comes after the slot and overwrites whatever type and ID the slot may have set on
    // the item.
    QString information = DoGetInformation(BrowseStartItem);
    if (BrowseStartItem)
        StampBrowserOnItem(*BrowseStartItem);
    return information;
}

void TTreeBranchBrowser::Browse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList)
{
    // A disabled branch returns an empty list, and since it leaves before the end its present top
    // items stay untouched.
    ResultList.Clear();
    if (!FEnabled)
        return;
    try {
        bool Continue = true;
        if (TTreeBranchFilter *filter = GetTreeBranchFilter())
            filter->FilterPreBrowse(BrowseStartItem, ResultList, this, Continue);
        // A filter that clears Continue replaces the branch's own listing: what it put into the
        // list is kept, and the filter's second call is skipped too.
        if (Continue) {
            DoBrowse(BrowseStartItem, ResultList);
            if (TTreeBranchFilter *filter = GetTreeBranchFilter()) {
                // The call needs a flag, but its value is not read afterwards.
                bool postContinue = true;
                filter->FilterPostBrowse(BrowseStartItem, ResultList, this, postContinue);
            }
        }
        // Done after both filter calls, so items added by the filter are stamped as well.
        StampBrowserOnItems(ResultList);
    } catch (const std::exception &) {
        // A branch that cannot be listed shows no sons.
        ResultList.FreeItems();
    }
    // Only a listing of the roots may change FTopItems; sons listed for an item leave it alone.
    if (BrowseStartItem)
        return;

    // The listed items become the top items, in order. A former top item listed again keeps its
    // place; the others go (the controller has normally freed them already).
    std::vector<std::unique_ptr<TBrowseItem>> former = std::move(FTopItems);
    FTopItems.clear();
    // The loop below still needs the order of Items() after ownership has been taken out of the
    // list.
    std::vector<std::unique_ptr<TBrowseItem>> owned = ResultList.TakeOwned();
    // Moving an item out leaves a null slot behind, so an item listed twice is found only once and
    // cannot get two owners.
    auto takeFrom = [](std::vector<std::unique_ptr<TBrowseItem>> &from, const TBrowseItem *item) {
        const auto it = std::find_if(from.begin(), from.end(), [item](const auto &p) { return p.get() == item; });
        return it == from.end() ? nullptr : std::move(*it);
    };
    // With former tops A and B and a listing of B and a new C, B comes from former and C from
    // owned, giving B, C. A remains in former and is destroyed when the function returns.
    for (TBrowseItem *item : ResultList.Items()) {
        std::unique_ptr<TBrowseItem> top = takeFrom(owned, item);
        if (!top)
            top = takeFrom(former, item);
        if (top)
            FTopItems.push_back(std::move(top));
    }
}

bool TTreeBranchBrowser::GetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList, bool blockImportWizard,
                                 TGetDataResultType &ResultType)
{
    ResultList.clear();
    // Without an item there is nothing to get, and nothing to offer the import handler either.
    if (!BrowseStartItem)
        return false;
    // Set beforehand, so that a filter or slot that leaves the type alone is taken to deliver
    // series.
    ResultType = gdrtSeries;
    bool Continue = true;
    bool result = false;
    if (TTreeBranchFilter *filter = GetTreeBranchFilter()) {
        filter->FilterGetData(BrowseStartItem, ResultList, ResultType, this, Continue);
        // A filter that stopped the browser has got the data only when it delivered some.
        result = !ResultList.empty();
    }
    // The slot's answer replaces the filter's, even when the filter delivered something and the
    // slot answers false.
    if (Continue)
        result = DoGetData(BrowseStartItem, ResultList, ResultType);
    // This runs before the fallbacks below, so series that a fallback delivers are handed on as
    // they are.
    if (ResultType == gdrtSeries)
        ReplaceSeriesByCopies(ResultList);
    if (!result) {
        // Blocking the wizard skips only this handler; the slot below still gets its chance.
        if (OnCouldNotGetData && !blockImportWizard) {
            // It starts out false, as result is false here. A handler that sets it to true has
            // settled the request, and DoCouldNotGetData is then not called.
            bool SkipDefaultHandling = result;
            OnCouldNotGetData(BrowseStartItem, ResultList, ResultType, SkipDefaultHandling);
            result = SkipDefaultHandling;
        }
        if (!result)
            result = DoCouldNotGetData(BrowseStartItem, ResultList, ResultType);
    }
    return result;
}

void TTreeBranchBrowser::ReplaceSeriesByCopies(TGetDataResultList &ResultList)
{
    // Entries are replaced in place, so order and count stay the same, and objects other than
    // series pass through unchanged.
    for (std::unique_ptr<TObject> &entry : ResultList) {
        const auto *old = dynamic_cast<const TSerieObject *>(entry.get());
        if (!old)
            continue;
        const TQyvDataSet *oldDataSet = old->GetDataSet();
        TQyvDataSetPtr dataSet = oldDataSet->Create();
        // The copy takes its own copy of the data set's item, so freeing the old series never
        // touches an item of the tree.
        dataSet->Assign(*oldDataSet);
        // The data set is released only after Clone has returned; if Clone throws, dataSet still
        // frees it.
        std::unique_ptr<TSerieObject> copy = old->Clone(dataSet.get(), true);
        TQyvDataSet *newDataSet = dataSet.release(); // the copy holds it now
        newDataSet->DoQuickSort();
        newDataSet->UpdateDataInformation(nullptr, nullptr);
        // This must come last: it destroys the old series, after which old and oldDataSet may no
        // longer be used.
        entry = std::move(copy);
    }
}

// Further operations ---------------------------------------------------------------------------

namespace {

// Walks the tree depth first and counts the root as part of it. Item is only compared by address
// and not dereferenced, so even a pointer to an item already freed may be asked about.
bool IsInSubtree(const TBrowseItem &Root, const TBrowseItem *Item)
{
    if (&Root == Item)
        return true;
    return std::any_of(Root.GetSons().begin(), Root.GetSons().end(),
                       [Item](const auto &son) { return IsInSubtree(*son, Item); });
}

} // namespace

bool TTreeBranchBrowser::IsChild(const TBrowseItem *ABrowseItem) const
{
    // Null stands for no item and belongs to no branch.
    if (!ABrowseItem)
        return false;
    return std::any_of(FTopItems.begin(), FTopItems.end(),
                       [ABrowseItem](const auto &top) { return IsInSubtree(*top, ABrowseItem); });
}

void TTreeBranchBrowser::StampBrowserOnItems(const TBrowseItemList &Items) const
{
    // Both texts are fetched once and then shared by all items of the list.
    const QString browserType = GetBrowserType();
    const QString browserID = GetBrowserID();
    for (TBrowseItem *item : Items.Items()) {
        item->SetBrowserType(browserType);
        item->SetBrowserID(browserID);
    }
}

void TTreeBranchBrowser::StampBrowserOnItem(TBrowseItem &Item) const
{
    Item.SetBrowserType(GetBrowserType());
    Item.SetBrowserID(GetBrowserID());
}

void TTreeBranchBrowser::FreeTopItems()
{
    // The items are moved out first, so FTopItems is already empty while they are destroyed, and
    // an IsChild call made during that time finds nothing.
    std::vector<std::unique_ptr<TBrowseItem>> former = std::move(FTopItems);
    FTopItems.clear();
}

void TTreeBranchBrowser::Refresh()
{
    // The cast gives null both for an absent controller and for one that cannot refresh; in either
    // case nothing happens.
    if (auto *controller = dynamic_cast<ITreeViewRefresh *>(GetTreeViewController()))
        controller->Refresh();
}

bool TTreeBranchBrowser::DeleteToRecycleBin(const QString &FullPath)
{
    // A missing entry ends the call before the user is asked anything.
    const std::optional<TFileAttributes> attributes = FileSystem().GetFileAttributes(FullPath);
    if (!attributes)
        return false;
    // A path ending in a slash has no file name, so the question shows the full path: "/data/old"
    // asks about "old", "/data/old/" about "/data/old/".
    const QString name = QFileInfo(FullPath).fileName().isEmpty() ? FullPath : QFileInfo(FullPath).fileName();
    const QString question =
        attributes->Directory
            ? QStringLiteral("Are you sure you want to move the folder \"%1\" and all its contents to the trash?")
            : QStringLiteral("Are you sure you want to move \"%1\" to the trash?");
    // Any answer but yes, including a closed dialog that reports something else, leaves the entry
    // where it is.
    if (UIServices().Ask(question.arg(name), mtConfirmation, Buttons({mbYes, mbNo})) != mrYes)
        return false;
    // Created after the answer, so it covers only the move and not the wait for the user.
    THourglass hourglass;
    QFile entry(FullPath);
    // The move acts on the real disk even when an override answered the attribute question above.
    // The result is false when the entry could not be moved.
    return entry.moveToTrash();
}

// Base behaviour of the slots ------------------------------------------------------------------

bool TTreeBranchBrowser::DoCouldNotGetData(TBrowseItem *, TGetDataResultList &, TGetDataResultType &) { return false; }

// From here on the slots refuse by default with false, null or an empty text. A branch overrides
// those it supports, and the public calls pass the refusal on unchanged.
TBrowseItem *TTreeBranchBrowser::DoAddFileToTree(TBrowseItem *, const QString &) { return nullptr; }

bool TTreeBranchBrowser::DoCanAddFileToTree(TBrowseItem *, const QString &) { return false; }

bool TTreeBranchBrowser::DoCanSaveEntirePlots() { return false; }

bool TTreeBranchBrowser::DoCanSaveRTF() { return false; }

bool TTreeBranchBrowser::DoCanSaveSeries() { return false; }

bool TTreeBranchBrowser::DoCanThisBrowseItemBeDeleted(TBrowseItem *) { return false; }

bool TTreeBranchBrowser::DoCanThisBrowseItemBeRenamed(TBrowseItem *) { return false; }

TBrowseItem *TTreeBranchBrowser::DoCreateNewObject(TBrowseItem *, TNewMenuItem *) { return nullptr; }

bool TTreeBranchBrowser::DoDeleteNode(TBrowseItem *) { return false; }

// A drop on a branch without its own handling is ignored without a message.
void TTreeBranchBrowser::DoDragDropTreeItem(TBrowseItem *, TBrowseItem *) {}

bool TTreeBranchBrowser::DoDropAccept(const TDraggedObject &, TBrowseItem *) { return false; }

bool TTreeBranchBrowser::DoGetCreatableNewObjects(TBrowseItem *, TMenuItemList &) { return false; }

QString TTreeBranchBrowser::DoGetInformation(TBrowseItem *) { return {}; }

bool TTreeBranchBrowser::DoGetItemActions(TBrowseItem *, TMenuItemList &) { return false; }

bool TTreeBranchBrowser::DoPerformItemAction(TBrowseItem *, TItemActionMenuItem *) { return false; }

bool TTreeBranchBrowser::DoRenameNode(TBrowseItem *, QString &) { return false; }

bool TTreeBranchBrowser::DoSavePlot(TQyvObjectPlot *) { return false; }

TBrowseItem *TTreeBranchBrowser::DoSavePlotTo(TQyvObjectPlot *, TBrowseItem *) { return nullptr; }

TBrowseItem *TTreeBranchBrowser::DoSaveRTFTo(QTextEdit *, QString &, TBrowseItem *) { return nullptr; }

bool TTreeBranchBrowser::DoSaveSeries(TSerieObject *, bool) { return false; }

bool TTreeBranchBrowser::DoSaveSeriesTo(TSerieObject *, TBrowseItem *, TBrowseItem *&) { return false; }

// Only the flag changes here; the tree shows the effect after the next Browse.
void TTreeBranchBrowser::DoSetEnabled(bool Value) { FEnabled = Value; }
