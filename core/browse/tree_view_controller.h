#pragma once

#include "core/browse/browser_menu_items.h"
#include "core/browse/get_data_result.h"
#include "core/browse/tree_branch_browser.h"
#include "core/browse/tree_view_adapter.h"
#include "core/units/unit_converter.h"
#include "platform/base/tobject.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTextEdit;
class TBrowseItem;
class TQyvObjectPlot;
class TSerieObject;

// A parameter was read: its name and unit in the source.
using TOnParameterEvent = std::function<void(const QString &ParameterSourceName, const QString &ParameterID,
                                             const QString &ParameterSourceUnit)>;
// The unit in which a parameter is to be shown; UnitToUse starts as the source unit.
using TOnGetPreferredUnitEvent = std::function<void(const QString &ParameterName, const QString &ParameterID,
                                                    const QString &ParameterUnit, QString &UnitToUse)>;
// The display name of a parameter; ParameterName starts as the name from the source.
using TOnGetParameterNameFromParameterIDEvent = std::function<void(const QString &ParameterID, QString &ParameterName)>;

// Binds the data browser (a tree view) to the browse items of the owner's tree-branch browsers.
// Each node refers to one item (never owning it): text the item's caption, both images its
// image number, the expand button at first its folder flag. Sons are fetched when a node opens
// and freed when it closes; refreshes keep the nodes (and items) that are still there. Edits of a
// node go to the browser of its item, and delivered series get the parameter identity and the
// preferred unit.
//
// The host wires the tree view: OnExpanding to ExpandOneLevel, OnCollapsing to
// CollapseUnderThisLevel. The controller relies on the second whenever it closes a node itself.
class TTreeViewController : public TComponent, public ITreeViewRefresh
{
public:
    // Lists every tree-branch browser among the owner's components.
    explicit TTreeViewController(QObject *AOwner = nullptr);
    ~TTreeViewController() override;
    TTreeViewController(const TTreeViewController &) = delete;
    TTreeViewController &operator=(const TTreeViewController &) = delete;
    QString ClassName() const override { return QStringLiteral("TTreeViewController"); }

    // A browser added to the owner after creation: listed, and given this controller when it
    // has none and is not listed yet.
    void InsertBrowser(TTreeBranchBrowser *Browser);
    // The live browsers in the order found (a destroyed browser leaves the list).
    std::vector<TTreeBranchBrowser *> GetBranchBrowsers() const;

    TOnGetParameterNameFromParameterIDEvent OnGetParameterNameFromParameterID;
    TOnGetPreferredUnitEvent OnGetPreferredUnit;
    TOnParameterEvent OnParameter;
    // Not owned; it must outlive the controller or be unset first.
    TTreeViewAdapter *GetTreeView() const { return FTreeView; }
    void SetTreeView(TTreeViewAdapter *Value) { FTreeView = Value; }
    // Not owned; cleared when it goes away.
    TUnitConverter *GetUnitConverter() const { return FUnitConverter.data(); }
    void SetUnitConverter(TUnitConverter *Value) { FUnitConverter = Value; }
    // While set, ExpandOneLevel does nothing (a new node is being made visible).
    bool SkipExpandOneLevel = false;

    // The enabled browser of the item's type that holds it, else the last enabled one of that
    // type; nullptr for none or for a nullptr item.
    TTreeBranchBrowser *GetBrowser(const TBrowseItem *ABrowseItem) const;

    // Building, opening and closing.
    void StartFresh();
    void ClearTree(TTreeNode *Node);
    void CollapseUnderThisLevel(TTreeNode *Node);
    void ExpandOneLevel(TTreeNode *Node);
    void UpdateTreeNodesChildren(TTreeNode *ATreeNode);

    // Refreshing in place.
    void Refresh() override;
    void TrueRefresh(const QString &FullFileName);
    void RefreshBranch(TTreeBranchBrowser *Branch);

    // Edits, routed to the browser of the node's item.
    bool AddFileToTree(TTreeNode *FatherTreeNode, const QString &FullFileName);
    bool CanAddFileToTree(TTreeNode *FatherTreeNode, const QString &FullFileName);
    bool CanSaveEntirePlots(TTreeNode *TargetNode);
    bool CanSaveRTF(TTreeNode *TargetNode);
    bool CanSaveSeries(TTreeNode *TargetNode);
    bool CanThisNodeBeDeleted(TTreeNode *ATreeNode);
    bool CanThisNodeBeRenamed(TTreeNode *ATreeNode);
    bool CreateNewObject(TTreeNode *FatherNode, TNewMenuItem *MenuItem);
    bool SavePlotTo(TQyvObjectPlot *Plot, TTreeNode *Dest);
    bool SaveRTFTo(QTextEdit *Editor, QString &FullFileName, TTreeNode *Dest);
    bool SaveSeriesTo(const std::vector<TSerieObject *> &ListWithSeries, TTreeNode *Dest);
    bool DeleteNode(TTreeNode *DeleteTreeNode);
    bool RenameNode(TTreeNode *NodeToRename, QString &NewName);
    void DragDropNode(TTreeNode *DraggedNode, TTreeNode *TargetNode);
    // DraggedObject is the drag source; this controller's tree view stands for its selected item.
    bool DropAccept(QObject *DraggedObject, TTreeNode *TargetNode);
    bool GetCreatableNewObjects(TTreeNode *FatherNode, TMenuItemList &MenuItemsList);
    bool GetItemActions(TTreeNode *FatherNode, TMenuItemList &MenuItemsList);
    bool PerformItemAction(TTreeNode *FatherNode, TItemActionMenuItem *MenuItem);
    // Moves go through DragDropNode.
    void MoveNode(TTreeNode *SourceNode, TTreeNode *DropTargetNode);
    QString GetInformation(TTreeNode *Node);

    // The data behind an item, with series given their parameter identity and converted to the
    // preferred unit. ResultList is emptied first. Errors of the browser are passed on; unit
    // conversion errors are absorbed per series.
    bool GetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList, bool blockImportWizard,
                 TGetDataResultType &ResultType);

private:
    TBrowseItem *ItemOf(const TTreeNode *Node) const;
    TTreeBranchBrowser *BrowserOf(const TTreeNode *Node) const;
    TTreeNode *AddNodeForItem(TTreeNode *Father, TBrowseItem *Item);
    // Makes a new node visible without browsing the nodes opened on the way; then, when Edit is
    // set, puts it into editing mode.
    void ShowNewNode(TTreeNode *Node, bool Edit);
    // The node-adding pattern: opens the father, asks NewItem for the item and adds its node.
    bool AddNewItemNode(TTreeNode *FatherNode, bool Edit,
                        const std::function<TBrowseItem *(TTreeBranchBrowser &, TBrowseItem *)> &NewItem);
    void DeleteChildNodes(TTreeNode *Node);
    void CollapseAll(TTreeNode *Node);
    void RefreshNode(TTreeNode *Node);
    void MergeNodeChildren(TTreeNode *N);
    void RefreshNodesWithPath(TTreeNode *Node, const QString &Path);
    // Gives a delivered series the preferred unit; conversion errors leave it as read.
    void PrepareSerie(TSerieObject &Serie);

    std::vector<QPointer<TTreeBranchBrowser>> FBranchBrowsers;
    TTreeViewAdapter *FTreeView = nullptr;
    QPointer<TUnitConverter> FUnitConverter;
};
