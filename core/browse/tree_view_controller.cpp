/*
 * Keeps a tree view in step with the browse items that a set of branch browsers supply. Opening a
 * node runs ExpandOneLevel, which browses its item and adds a node for each son; closing it runs
 * ClearTree, which drops the child nodes and then the sons. Refreshes go through RefreshNode and
 * MergeNodeChildren, which browse again and pair old items with new ones. Queries and edits find
 * their browser through GetBrowser. GetData needs no tree: it fetches data and passes the series
 * through PrepareSerie. Nodes hold bare item pointers, so a node has to go before its item is
 * freed.
 */
#include "core/browse/tree_view_controller.h"

#include "core/browse/browse_item.h"
#include "core/browse/browse_item_list.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/file_system_facade.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"

#include <algorithm>

namespace {
// Sets a flag for one scope.
class TFlagScope
{
public:
    // The destructor writes false rather than the earlier value, so scopes on one flag must not be
    // nested: the inner one would end the outer one's effect.
    explicit TFlagScope(bool &Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &FFlag;
};

// Takes the results of a browse under Father out of Father's Sons (or out of the list), in
// order: for now they belong to the caller alone.
std::vector<std::unique_ptr<TBrowseItem>> TakeResults(TBrowseItem &Father, TBrowseItemList &List)
{
    // The order is copied before ownership is gathered, since an item can come from two places:
    // RemoveSon yields one that Father holds, and held yields one the list itself owned.
    const std::vector<TBrowseItem *> items = List.Items();
    std::vector<std::unique_ptr<TBrowseItem>> held = List.TakeOwned();
    std::vector<std::unique_ptr<TBrowseItem>> results;
    results.reserve(items.size());
    for (TBrowseItem *item : items) {
        std::unique_ptr<TBrowseItem> own = Father.RemoveSon(item);
        if (own == nullptr) {
            auto at = std::find_if(held.begin(), held.end(), [item](const auto &h) { return h.get() == item; });
            // An item owned by neither is left out, so results can be shorter than items but holds
            // no entry without an owner.
            if (at == held.end())
                continue;
            // The emptied slot stays in held as null, which no later non-null item matches.
            own = std::move(*at);
        }
        results.push_back(std::move(own));
    }
    List.Clear();
    return results;
}
} // namespace

TTreeViewController::TTreeViewController(QObject *AOwner) : TComponent(AOwner)
{
    if (AOwner == nullptr)
        return;
    // children() gives direct children only, so a browser nested deeper in the owner is not
    // listed.
    for (QObject *child : AOwner->children())
        if (auto *browser = dynamic_cast<TTreeBranchBrowser *>(child); browser != nullptr) {
            // A browser that already has another controller is listed here too but keeps that
            // controller; InsertBrowser, by contrast, turns such a browser away.
            FBranchBrowsers.emplace_back(browser);
            // A browser made before its controller would otherwise never reach it with Refresh.
            if (browser->GetTreeViewController() == nullptr)
                browser->SetTreeViewController(this);
        }
}

TTreeViewController::~TTreeViewController()
{
    // Clearing goes through the tree view, so the adapter must still be alive here or have been
    // unset. With none set, ClearTree returns at once and leaves the top items to their browsers.
    try {
        ClearTree(nullptr);
    } catch (...) {
        // Destruction goes on whatever a browser raised while letting its items go.
    }
}

void TTreeViewController::InsertBrowser(TTreeBranchBrowser *Browser)
{
    if (Browser == nullptr)
        return;
    const std::vector<TTreeBranchBrowser *> listed = GetBranchBrowsers();
    if (std::find(listed.begin(), listed.end(), Browser) != listed.end() || Browser->GetTreeViewController() != nullptr)
        return;
    FBranchBrowsers.emplace_back(Browser);
    Browser->SetTreeViewController(this);
}

// A destroyed browser leaves a null QPointer in FBranchBrowsers, which is skipped here, not
// erased. The result is a snapshot of raw pointers, to be used at once and not stored.
std::vector<TTreeBranchBrowser *> TTreeViewController::GetBranchBrowsers() const
{
    std::vector<TTreeBranchBrowser *> browsers;
    for (const QPointer<TTreeBranchBrowser> &browser : FBranchBrowsers)
        if (browser != nullptr)
            browsers.push_back(browser.data());
    return browsers;
}

TTreeBranchBrowser *TTreeViewController::GetBrowser(const TBrowseItem *ABrowseItem) const
{
    if (ABrowseItem == nullptr)
        return nullptr;
    // Each match of the type overwrites candidate, so with browsers A and B and neither holding
    // the item, B is returned. A disabled browser is passed over even when it holds the item, and
    // the call then goes to another of that type or to none.
    TTreeBranchBrowser *candidate = nullptr;
    for (TTreeBranchBrowser *browser : GetBranchBrowsers()) {
        if (browser->GetBrowserType() != ABrowseItem->GetBrowserType() || !browser->GetEnabled())
            continue;
        if (browser->IsChild(ABrowseItem))
            return browser;
        candidate = browser;
    }
    return candidate;
}

TBrowseItem *TTreeViewController::ItemOf(const TTreeNode *Node) const
{
    return Node == nullptr ? nullptr : Node->GetData();
}

// Null passes straight through ItemOf and GetBrowser, which is why the public methods below can
// test the browser alone and need no check of the node.
TTreeBranchBrowser *TTreeViewController::BrowserOf(const TTreeNode *Node) const { return GetBrowser(ItemOf(Node)); }

TTreeNode *TTreeViewController::AddNodeForItem(TTreeNode *Father, TBrowseItem *Item)
{
    TTreeNode *node = FTreeView->AddChild(Father, Item->GetCaption());
    node->SetData(Item);
    FTreeView->SetImageIndex(node, Item->GetImageNumber());
    FTreeView->SetSelectedIndex(node, Item->GetImageNumber());
    // Gives a folder its expand button before it was ever browsed. On a closed node this flag
    // stands for sons not fetched yet, and MergeNodeChildren relies on that reading.
    FTreeView->SetHasChildren(node, Item->GetIsFolder());
    return node;
}

void TTreeViewController::ShowNewNode(TTreeNode *Node, bool Edit)
{
    {
        // Making the node visible opens its ancestors, and each opening comes back through the
        // host as ExpandOneLevel. Without the flag that call would delete the child nodes, the new
        // one among them. The scope ends before editing starts, so later openings browse as usual.
        TFlagScope skip(SkipExpandOneLevel);
        FTreeView->MakeVisible(Node);
    }
    if (Edit)
        FTreeView->EditText(Node);
}

// Removes nodes only; the items stay with their owners until FreeSons or RemoveSon is called. The
// count is read again in each round, as every deletion changes it.
void TTreeViewController::DeleteChildNodes(TTreeNode *Node)
{
    while (FTreeView->GetCount(Node) > 0)
        FTreeView->DeleteNode(FTreeView->GetChild(Node, FTreeView->GetCount(Node) - 1));
}

void TTreeViewController::StartFresh()
{
    if (FTreeView == nullptr)
        return;
    TTreeUpdate update(FTreeView);
    ClearTree(nullptr);
    for (TTreeBranchBrowser *browser : GetBranchBrowsers()) {
        // A disabled browser gets no nodes, although ClearTree above has already freed its top
        // items too.
        if (!browser->GetEnabled())
            continue;
        TBrowseItemList results;
        browser->Browse(nullptr, results);
        // The results are the browser's top items now, and it owns them.
        for (const auto &item : browser->GetTopItems())
            AddNodeForItem(nullptr, item.get());
    }
}

// With a node, empties the branch below it but keeps the node and its own item. With nullptr,
// empties the whole tree and frees the top items of the listed browsers, disabled ones included.
void TTreeViewController::ClearTree(TTreeNode *Node)
{
    if (FTreeView == nullptr)
        return;
    if (Node != nullptr) {
        // Nodes go before the items they show, so that nothing shows a freed item.
        DeleteChildNodes(Node);
        if (TBrowseItem *item = ItemOf(Node); item != nullptr)
            item->FreeSons();
        // Set for any item, folder or not; ExpandOneLevel takes the button away again when the
        // item proves not to be a folder.
        FTreeView->SetHasChildren(Node, true);
        return;
    }
    FTreeView->SetSelected(nullptr);
    FTreeView->Clear();
    for (TTreeBranchBrowser *browser : GetBranchBrowsers())
        browser->FreeTopItems();
}

// Does not close the node: it runs because the node is closing, or from UpdateTreeNodesChildren
// while the node may still be open.
void TTreeViewController::CollapseUnderThisLevel(TTreeNode *Node)
{
    if (FTreeView == nullptr || Node == nullptr)
        return;
    TTreeUpdate update(FTreeView);
    ClearTree(Node);
}

void TTreeViewController::ExpandOneLevel(TTreeNode *Node)
{
    if (FTreeView == nullptr || Node == nullptr || SkipExpandOneLevel)
        return;
    TTreeUpdate update(FTreeView);
    TBrowseItem *item = ItemOf(Node);
    // Child nodes added while the node was closed would show the sons about to be freed.
    DeleteChildNodes(Node);
    if (item != nullptr)
        item->FreeSons();
    if (item == nullptr || !item->GetIsFolder()) {
        FTreeView->SetHasChildren(Node, false);
        return;
    }
    TTreeBranchBrowser *browser = GetBrowser(item);
    // The node keeps its button, so that a later opening can try again, for example once a browser
    // of that type is enabled.
    if (browser == nullptr)
        return;
    TBrowseItemList results;
    browser->Browse(item, results);
    // An empty folder loses its button here. RefreshNode puts it back, so the folder can be opened
    // and browsed once more.
    FTreeView->SetHasChildren(Node, !results.IsEmpty());
    // The new nodes outlive results, so this relies on Browse having given the sons to item and
    // not to the list.
    for (TBrowseItem *son : results.Items())
        AddNodeForItem(Node, son);
}

// Frees everything below the node, unlike the refreshes, which keep matching items. An open node
// is browsed again at once; a closed one waits for its next opening.
void TTreeViewController::UpdateTreeNodesChildren(TTreeNode *ATreeNode)
{
    if (FTreeView == nullptr || ATreeNode == nullptr)
        return;
    const bool wasExpanded = FTreeView->GetExpanded(ATreeNode);
    CollapseUnderThisLevel(ATreeNode);
    if (wasExpanded)
        ExpandOneLevel(ATreeNode);
}

// An empty name gives an empty folder in TrueRefresh, which selects the pass over all top nodes.
void TTreeViewController::Refresh() { TrueRefresh(QString()); }

// Closing an open node comes back through the host as CollapseUnderThisLevel, which removes its
// child nodes, so the count must be read after Collapse. The loop has work only where child nodes
// are still present.
void TTreeViewController::CollapseAll(TTreeNode *Node)
{
    FTreeView->Collapse(Node);
    for (int32_t i = 0; i < FTreeView->GetCount(Node); ++i)
        CollapseAll(FTreeView->GetChild(Node, i));
}

void TTreeViewController::TrueRefresh(const QString &FullFileName)
{
    if (FTreeView == nullptr)
        return;
    TTreeUpdate update(FTreeView);
    // Keeps the name up to and including its last slash: for C:/Data/a.txt the slash is at index
    // 7, so left(8) gives C:/Data/. Without a slash, -1 + 1 = 0 gives an empty folder.
    const QString folder = FullFileName.left(FullFileName.lastIndexOf(QLatin1Char('/')) + 1);
    // On this path a matching node is refreshed whatever GetEnableRefresh says for its browser. A
    // folder that does not exist falls through to the general refresh below.
    if (!folder.isEmpty() && FileSystem().DirectoryExists(folder)) {
        // Case is ignored in the comparison, but the trailing slash is kept, so a disc item
        // matches only if its path ends in one too.
        const QString path = folder.toUpper();
        for (int32_t i = 0; i < FTreeView->GetCount(nullptr); ++i)
            RefreshNodesWithPath(FTreeView->GetChild(nullptr, i), path);
        return;
    }
    for (int32_t i = 0; i < FTreeView->GetCount(nullptr); ++i) {
        TTreeNode *top = FTreeView->GetChild(nullptr, i);
        TBrowseItem *item = ItemOf(top);
        TTreeBranchBrowser *browser = GetBrowser(item);
        // This also catches a top node without an item, so item needs no check of its own below.
        if (browser == nullptr)
            continue;
        if (browser->GetEnableRefresh())
            RefreshNode(top);
        else if (item->GetIsFolder()) {
            // A browser closed to refreshing is not browsed now. Its top folder is shut and keeps
            // a button, so the content is fetched when the user opens it.
            CollapseAll(top);
            FTreeView->SetHasChildren(top, true);
        }
    }
}

void TTreeViewController::RefreshBranch(TTreeBranchBrowser *Branch)
{
    if (FTreeView == nullptr || Branch == nullptr || !Branch->GetEnableRefresh())
        return;
    TTreeUpdate update(FTreeView);
    for (int32_t i = 0; i < FTreeView->GetCount(nullptr); ++i) {
        TTreeNode *top = FTreeView->GetChild(nullptr, i);
        // Nodes carry no mark of their browser, so GetBrowser works it out from the item. A
        // disabled Branch therefore matches no node.
        if (TBrowseItem *item = ItemOf(top); item != nullptr && GetBrowser(item) == Branch)
            RefreshNode(top);
    }
}

void TTreeViewController::RefreshNodesWithPath(TTreeNode *Node, const QString &Path)
{
    if (Node == nullptr)
        return;
    // The cast gives null for a missing item as well as for an item of another type; both lead on
    // to the children.
    if (const auto *disc = dynamic_cast<const TDiscBrowseItem *>(ItemOf(Node));
        disc != nullptr && disc->GetPath().toUpper() == Path)
    {
        // RefreshNode goes down into open children itself, so the search ends at a match.
        RefreshNode(Node);
        return;
    }
    // Walks existing nodes only: a folder that was never opened is not searched, and has nothing
    // on show to update.
    for (int32_t i = 0; i < FTreeView->GetCount(Node); ++i)
        RefreshNodesWithPath(FTreeView->GetChild(Node, i), Path);
}

void TTreeViewController::RefreshNode(TTreeNode *Node)
{
    // This level is merged before the descent, so children that have vanished are not browsed, and
    // the loop runs over the nodes that remain.
    MergeNodeChildren(Node);
    if (FTreeView->GetExpanded(Node))
        for (int32_t i = 0; i < FTreeView->GetCount(Node); ++i)
            RefreshNode(FTreeView->GetChild(Node, i));
    TBrowseItem *item = ItemOf(Node);
    if (item != nullptr && item->GetIsFolder() && !FTreeView->GetHasChildren(Node)) {
        // Flagged afresh, so that the next opening browses the folder again.
        if (FTreeView->GetExpanded(Node))
            FTreeView->Collapse(Node);
        FTreeView->SetHasChildren(Node, true);
    }
}

// Matched old items take the new content, unmatched ones go, and leftover results are appended in
// reverse. Old sons a, b, c against results d, b, c, e: a goes, b and c stay, L keeps d and e, and
// the nodes end as b, c, e, d.
void TTreeViewController::MergeNodeChildren(TTreeNode *N)
{
    TBrowseItem *I = ItemOf(N);
    if (I == nullptr || !I->GetIsFolder())
        return;
    // Sons never fetched, or cleared: nothing to keep.
    if (!FTreeView->GetExpanded(N) && FTreeView->GetHasChildren(N))
        return;
    TTreeBranchBrowser *browser = GetBrowser(I);
    // Without child nodes there is nothing to pair up, so the folder is not browsed here;
    // RefreshNode flags it for a new browse if its button is gone.
    if (browser == nullptr || FTreeView->GetCount(N) == 0)
        return;
    TBrowseItemList browsed;
    browser->Browse(I, browsed);
    std::vector<std::unique_ptr<TBrowseItem>> L = TakeResults(*I, browsed);

    int32_t index = 0;
    while (index < FTreeView->GetCount(N)) {
        TTreeNode *C = FTreeView->GetChild(N, index);
        TBrowseItem *O = ItemOf(C);
        auto R = O == nullptr ? L.end()
                              : std::find_if(L.begin(), L.end(), [O](const auto &r) { return O->Equals(r.get()); });
        if (R != L.end()) {
            // The old item takes the new content and keeps its node, its sons and its identity.
            O->Assign(**R);
            // A result is used up by its match, so two equal old items need two equal results to
            // both survive. Erasing it also frees the temporary item.
            L.erase(R);
            ++index;
            continue;
        }
        ClearTree(C);
        FTreeView->DeleteNode(C);
        if (FTreeView->GetCount(N) > 0) {
            // The ownership RemoveSon hands back is dropped at once, which frees O; its node is
            // already gone by then. index stays as it is, because the next child has moved into
            // this place.
            if (O != nullptr)
                I->RemoveSon(O);
            continue;
        }
        // The last child went: closing the node frees every son (O among them) through the host,
        // and the placeholder makes sure there is something to close.
        FTreeView->AddChild(N, QStringLiteral("Dummy"));
        FTreeView->SetHasChildren(N, true);
        FTreeView->Collapse(N);
        // The closing ran ClearTree, which turned the button on again, so it has to be taken off
        // after Collapse and not before.
        FTreeView->SetHasChildren(N, false);
        break;
    }

    for (auto R = L.rbegin(); R != L.rend(); ++R) {
        TBrowseItem *son = I->AddSon(std::move(*R));
        TTreeNode *node = AddNodeForItem(N, son);
        // If the last old child went above, N is closed now and a new node lies hidden. N is
        // opened with browsing held back, as a fresh browse would delete the nodes just added.
        if (!FTreeView->IsVisible(node)) {
            TFlagScope skip(SkipExpandOneLevel);
            FTreeView->MakeVisible(node);
        }
    }
}

bool TTreeViewController::AddNewItemNode(
    TTreeNode *FatherNode, bool Edit, const std::function<TBrowseItem *(TTreeBranchBrowser &, TBrowseItem *)> &NewItem)
{
    TTreeBranchBrowser *browser = BrowserOf(FatherNode);
    if (FTreeView == nullptr || browser == nullptr)
        return false;
    // The father is opened before NewItem runs: opening frees and browses the sons again, which
    // would destroy an item made earlier.
    if (!FTreeView->GetExpanded(FatherNode))
        FTreeView->Expand(FatherNode);
    TBrowseItem *item = NewItem(*browser, ItemOf(FatherNode));
    // The browser made nothing, so no node is added; the father stays open.
    if (item == nullptr)
        return false;
    ShowNewNode(AddNodeForItem(FatherNode, item), Edit);
    return true;
}

bool TTreeViewController::AddFileToTree(TTreeNode *FatherTreeNode, const QString &FullFileName)
{
    // The file brings its name along, so the node does not go into editing as it does for new
    // objects and saved plots.
    return AddNewItemNode(FatherTreeNode, false, [&FullFileName](TTreeBranchBrowser &Browser, TBrowseItem *Father) {
        return Browser.AddFileToTree(Father, FullFileName);
    });
}

bool TTreeViewController::CanAddFileToTree(TTreeNode *FatherTreeNode, const QString &FullFileName)
{
    TTreeBranchBrowser *browser = BrowserOf(FatherTreeNode);
    return browser != nullptr && browser->CanAddFileToTree(ItemOf(FatherTreeNode), FullFileName);
}

// This and the next two queries pass no item on, so their answer is the same for all nodes of one
// browser.
bool TTreeViewController::CanSaveEntirePlots(TTreeNode *TargetNode)
{
    TTreeBranchBrowser *browser = BrowserOf(TargetNode);
    return browser != nullptr && browser->CanSaveEntirePlots();
}

bool TTreeViewController::CanSaveRTF(TTreeNode *TargetNode)
{
    TTreeBranchBrowser *browser = BrowserOf(TargetNode);
    return browser != nullptr && browser->CanSaveRTF();
}

bool TTreeViewController::CanSaveSeries(TTreeNode *TargetNode)
{
    TTreeBranchBrowser *browser = BrowserOf(TargetNode);
    return browser != nullptr && browser->CanSaveSeries();
}

bool TTreeViewController::CanThisNodeBeDeleted(TTreeNode *ATreeNode)
{
    TTreeBranchBrowser *browser = BrowserOf(ATreeNode);
    return browser != nullptr && browser->CanThisBrowseItemBeDeleted(ItemOf(ATreeNode));
}

bool TTreeViewController::CanThisNodeBeRenamed(TTreeNode *ATreeNode)
{
    TTreeBranchBrowser *browser = BrowserOf(ATreeNode);
    return browser != nullptr && browser->CanThisBrowseItemBeRenamed(ItemOf(ATreeNode));
}

bool TTreeViewController::CreateNewObject(TTreeNode *FatherNode, TNewMenuItem *MenuItem)
{
    return AddNewItemNode(FatherNode, true, [MenuItem](TTreeBranchBrowser &Browser, TBrowseItem *Father) {
        return Browser.CreateNewObject(Father, MenuItem);
    });
}

bool TTreeViewController::SavePlotTo(TQyvObjectPlot *Plot, TTreeNode *Dest)
{
    return AddNewItemNode(Dest, true, [Plot](TTreeBranchBrowser &Browser, TBrowseItem *Father) {
        return Browser.SavePlotTo(Plot, Father);
    });
}

bool TTreeViewController::SaveRTFTo(QTextEdit *Editor, QString &FullFileName, TTreeNode *Dest)
{
    // FullFileName is captured by reference, so a change the browser makes to it reaches the
    // caller. The lambda runs within this call only, so the reference stays valid.
    return AddNewItemNode(Dest, true, [Editor, &FullFileName](TTreeBranchBrowser &Browser, TBrowseItem *Father) {
        return Browser.SaveRTFTo(Editor, FullFileName, Father);
    });
}

bool TTreeViewController::SaveSeriesTo(const std::vector<TSerieObject *> &ListWithSeries, TTreeNode *Dest)
{
    TTreeBranchBrowser *browser = BrowserOf(Dest);
    if (FTreeView == nullptr || ListWithSeries.empty() || browser == nullptr)
        return false;
    // Opened once, before the first save, for the same reason as in AddNewItemNode.
    if (!FTreeView->GetExpanded(Dest))
        FTreeView->Expand(Dest);
    bool result = false;
    for (TSerieObject *serie : ListWithSeries) {
        if (serie == nullptr)
            continue;
        // Reset for each series, so that the item of an earlier one cannot get a second node.
        TBrowseItem *resultItem = nullptr;
        result = browser->SaveSeriesTo(serie, ItemOf(Dest), resultItem);
        if (resultItem != nullptr)
            ShowNewNode(AddNodeForItem(Dest, resultItem), true);
    }
    return result;
}

bool TTreeViewController::DeleteNode(TTreeNode *DeleteTreeNode)
{
    TBrowseItem *item = ItemOf(DeleteTreeNode);
    // Top nodes stay: their items are the browser's top items.
    if (FTreeView == nullptr || item == nullptr || item->GetFather() == nullptr)
        return false;
    TTreeBranchBrowser *browser = GetBrowser(item);
    // The browser acts first and may refuse, in which case tree and items stay as they were. The
    // steps below need it to leave the item itself in place.
    if (browser == nullptr || !browser->DeleteNode(item))
        return false;
    TTreeUpdate update(FTreeView);
    ClearTree(DeleteTreeNode);
    // Read while the node still exists, since its father cannot be asked for after the deletion.
    TTreeNode *parent = FTreeView->GetParent(DeleteTreeNode);
    FTreeView->DeleteNode(DeleteTreeNode);
    if (parent != nullptr && FTreeView->GetCount(parent) == 0)
        FTreeView->SetHasChildren(parent, false);
    // Comes last because this frees the item; until here its node, or the call to GetFather, still
    // needed it.
    item->GetFather()->RemoveSon(item);
    return true;
}

bool TTreeViewController::RenameNode(TTreeNode *NodeToRename, QString &NewName)
{
    TTreeBranchBrowser *browser = BrowserOf(NodeToRename);
    // The node's text is not set here; that is left to the caller.
    return browser != nullptr && browser->RenameNode(ItemOf(NodeToRename), NewName);
}

void TTreeViewController::DragDropNode(TTreeNode *DraggedNode, TTreeNode *TargetNode)
{
    if (TargetNode == nullptr)
        return;
    TBrowseItem *dragged = ItemOf(DraggedNode);
    TBrowseItem *target = ItemOf(TargetNode);
    TTreeBranchBrowser *browser = GetBrowser(target);
    if (dragged != nullptr && target != nullptr && browser != nullptr)
        browser->DragDropTreeItem(dragged, target);
    // The nodes are not moved by hand: merging removes and adds them where the browse results
    // differ. Either node may be gone afterwards, so callers must not go on using them.
    Refresh();
}

bool TTreeViewController::DropAccept(QObject *DraggedObject, TTreeNode *TargetNode)
{
    TDraggedObject dragged;
    dragged.Source = DraggedObject;
    // A drag from this tree's own control is described by the selected item instead of the
    // control. With nothing selected, the control itself stays as the source.
    if (FTreeView != nullptr && DraggedObject != nullptr && DraggedObject == FTreeView->GetControl())
        if (TTreeNode *selected = FTreeView->GetSelected(); selected != nullptr)
            dragged = TDraggedObject{ItemOf(selected), nullptr};
    TTreeBranchBrowser *browser = BrowserOf(TargetNode);
    return browser != nullptr && browser->DropAccept(dragged, ItemOf(TargetNode));
}

bool TTreeViewController::GetCreatableNewObjects(TTreeNode *FatherNode, TMenuItemList &MenuItemsList)
{
    TTreeBranchBrowser *browser = BrowserOf(FatherNode);
    return browser != nullptr && browser->GetCreatableNewObjects(ItemOf(FatherNode), MenuItemsList);
}

bool TTreeViewController::GetItemActions(TTreeNode *FatherNode, TMenuItemList &MenuItemsList)
{
    TTreeBranchBrowser *browser = BrowserOf(FatherNode);
    return browser != nullptr && browser->GetItemActions(ItemOf(FatherNode), MenuItemsList);
}

bool TTreeViewController::PerformItemAction(TTreeNode *FatherNode, TItemActionMenuItem *MenuItem)
{
    TTreeBranchBrowser *browser = BrowserOf(FatherNode);
    return browser != nullptr && browser->PerformItemAction(ItemOf(FatherNode), MenuItem);
}

// Does nothing: the data browser's drops move nodes through DragDropNode.
void TTreeViewController::MoveNode(TTreeNode *, TTreeNode *) {}

QString TTreeViewController::GetInformation(TTreeNode *) { return {}; }

bool TTreeViewController::GetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList, bool blockImportWizard,
                                  TGetDataResultType &ResultType)
{
    ResultList.clear();
    TTreeBranchBrowser *browser = GetBrowser(BrowseStartItem);
    if (browser == nullptr || !browser->GetData(BrowseStartItem, ResultList, blockImportWizard, ResultType))
        return false;
    // The custom identity is moved into the variable and cleared, so it is applied once. This pass
    // ends before any series is prepared, because PrepareSerie hands the name and ID to the
    // handlers and must see the final ones.
    for (const auto &entry : ResultList)
        if (auto *serie = dynamic_cast<TSerieObject *>(entry.get()); serie != nullptr) {
            TQyvDataSet *dataSet = serie->GetDataSet();
            if (dataSet->GetCustomUniqueParameterInformation() != nullptr && dataSet->GetVariable() != nullptr) {
                dataSet->GetVariable()->GetUniqueParameterInformation().Assign(
                    *dataSet->GetCustomUniqueParameterInformation());
                dataSet->SetCustomUniqueParameterInformation(nullptr);
            }
        }
    for (const auto &entry : ResultList)
        if (auto *serie = dynamic_cast<TSerieObject *>(entry.get()); serie != nullptr)
            PrepareSerie(*serie);
    return true;
}

void TTreeViewController::PrepareSerie(TSerieObject &Serie)
{
    TQyvDataSet *dataSet = Serie.GetDataSet();
    // Comes before the early returns, so it holds for series without a variable or a converter
    // too.
    dataSet->SetHasChanged(false);
    if (dataSet->GetVariable() == nullptr)
        return;
    TUniqueParameterInformation &P = dataSet->GetVariable()->GetUniqueParameterInformation();
    const QString U = dataSet->GetUnitInDataSourceY();
    // Reported before the preferred unit is asked for, so a listener that records parameters can
    // know this one by then.
    if (OnParameter)
        OnParameter(P.GetParameterName(), P.GetParameterID(), U);
    QString unitToUse = U;
    if (OnGetPreferredUnit)
        OnGetPreferredUnit(P.GetParameterName(), P.GetParameterID(), U, unitToUse);
    // Placed before the converter check, so the displayed name is set even when no unit can be
    // converted.
    if (OnGetParameterNameFromParameterID) {
        QString name = P.GetParameterName();
        OnGetParameterNameFromParameterID(P.GetParameterID(), name);
        P.SetDisplayedName(name);
    }
    if (FUnitConverter == nullptr)
        return;
    double slope = 1;
    double intercept = 0;
    try {
        FUnitConverter->ConvertUnit(U, unitToUse, P.GetParameterID(), slope, intercept);
    } catch (const Exception &) {
        // Units that do not convert: the series stays as read.
        return;
    }
    // Recorded only after a successful conversion, and also when it changes nothing, so the unit
    // in use is set either way.
    dataSet->SetUnitSlope(slope);
    dataSet->SetUnitOffset(intercept);
    dataSet->SetUnitInUseY(unitToUse);
    // Both values must be neutral to skip the points: slope 1 with intercept 273.15 still changes
    // every value.
    if (slope == 1 && intercept == 0)
        return;
    // The loop changes the points in place through pointers, so this has to come first.
    dataSet->OwnPoints();
    for (const auto &point : dataSet->GetPoints())
        point->YValue = TXYPoint::ConvertUnit(point->YValue, slope, intercept);
    // Follows the loop so that it works from the converted values.
    dataSet->UpdateDataInformation(nullptr, nullptr);
}
