#pragma once

#include "core/browse/browse_item_list.h"
#include "core/browse/browser_menu_items.h"
#include "core/browse/get_data_result.h"
#include "core/browse/tree_branch_filter.h"
#include "platform/base/tobject.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QTextEdit;
class TBrowseItem;
class TQyvObjectPlot;
class TSerieObject;

// Offered when a browser could not deliver data for an item; a handler that sets
// SkipDefaultHandling counts as having delivered.
using TOnCouldNotGetData = std::function<void(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                                              TGetDataResultType ResultType, bool &SkipDefaultHandling)>;

// What the tree view controller does for a browser that asks it to refresh; the controller
// implements it (the browser holds the controller as a component and asks for this side).
class ITreeViewRefresh
{
public:
    virtual ~ITreeViewRefresh() = default;
    // Refreshes the whole tree.
    virtual void Refresh() = 0;
};

// What is dropped on a branch: a browse item dragged within the data browser, or else the
// drag source (a plot window, say).
struct TDraggedObject
{
    TBrowseItem *BrowseItem = nullptr;
    QObject *Source = nullptr;
};

// The supplier of one branch of the data browser: its top items, the sons of its items, the data
// behind an item and the edits of the branch. Concrete browsers override the protected Do…
// operations; callers use the public wrappers, which apply Enabled, ReadOnly and the branch
// filter, stamp items with the browser's identity, copy delivered series and fall back when no
// data could be delivered.
class TTreeBranchBrowser : public TComponent
{
public:
    explicit TTreeBranchBrowser(QObject *Owner = nullptr);
    ~TTreeBranchBrowser() override;
    QString ClassName() const override { return QStringLiteral("TTreeBranchBrowser"); }

    // Properties -------------------------------------------------------------------------------
    // Fixed texts of the concrete browser.
    virtual QString GetBrowserID() const = 0;
    virtual QString GetBrowserType() const = 0;
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { DoSetEnabled(Value); }
    bool GetEnableRefresh() const { return FEnableRefresh; }
    void SetEnableRefresh(bool Value) { FEnableRefresh = Value; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Not owned; cleared when the filter goes away.
    TTreeBranchFilter *GetTreeBranchFilter() const { return FTreeBranchFilter.data(); }
    void SetTreeBranchFilter(TTreeBranchFilter *Value) { FTreeBranchFilter = Value; }
    // The tree view controller (a component implementing ITreeViewRefresh); not owned; cleared
    // when it goes away.
    TComponent *GetTreeViewController() const { return FTreeViewController.data(); }
    void SetTreeViewController(TComponent *Value) { FTreeViewController = Value; }
    TOnCouldNotGetData OnCouldNotGetData;

    // The branch's top items, owned, from the last browse without start item.
    const std::vector<std::unique_ptr<TBrowseItem>> &GetTopItems() const { return FTopItems; }

    // Wrappers ---------------------------------------------------------------------------------
    // Adding a file and the saves raise an Exception on a read-only branch.
    // The new item (a son of FatherBrowseItem) or nullptr.
    TBrowseItem *AddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName);
    bool CanAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName);
    bool CanSaveEntirePlots();
    bool CanSaveRTF();
    bool CanSaveSeries();
    bool CanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem);
    bool CanThisBrowseItemBeRenamed(TBrowseItem *ABrowseItem);
    TBrowseItem *CreateNewObject(TBrowseItem *FatherBrowseItem, TNewMenuItem *MenuItem);
    // True when what the item stands for is gone; the caller then frees the item.
    bool DeleteNode(TBrowseItem *ABrowseItem);
    void DragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem);
    bool DropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem);
    bool GetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList);
    bool GetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList);
    bool PerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem);
    bool RenameNode(TBrowseItem *BrowseItemToRename, QString &NewName);
    bool SavePlot(TQyvObjectPlot *Plot);
    TBrowseItem *SavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest);
    TBrowseItem *SaveRTFTo(QTextEdit *Editor, QString &FullFileName, TBrowseItem *Dest);
    bool SaveSeries(TSerieObject *ASerie, bool SaveAs);
    bool SaveSeriesTo(TSerieObject *ASerie, TBrowseItem *Dest, TBrowseItem *&ResultItem);
    // The item's information text; the item is stamped afterwards.
    QString GetInformation(TBrowseItem *BrowseStartItem);
    // Empties ResultList and fills it with the top items (BrowseStartItem nullptr; they become
    // TopItems) or the sons of BrowseStartItem, stamped. Errors are absorbed: the list comes back
    // empty and the items made so far are freed.
    void Browse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList);
    // Empties ResultList and fills it with the data behind BrowseStartItem; delivered series are
    // replaced by fresh copies. Falls back to OnCouldNotGetData (unless blockImportWizard) and
    // DoCouldNotGetData. Without an item: false, and nothing is asked. Errors are passed on.
    bool GetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList, bool blockImportWizard,
                 TGetDataResultType &ResultType);

    // Further operations -----------------------------------------------------------------------
    // ABrowseItem is one of TopItems or anywhere below one of them (the object itself).
    bool IsChild(const TBrowseItem *ABrowseItem) const;
    void StampBrowserOnItems(const TBrowseItemList &Items) const;
    void StampBrowserOnItem(TBrowseItem &Item) const;
    void FreeTopItems();
    // Asks the tree view controller, when one is set, to refresh everything.
    void Refresh();
    // Moves the file or folder to the trash after the user confirmed it; False when it does not
    // exist, the user declined or the move failed.
    bool DeleteToRecycleBin(const QString &FullPath);

protected:
    virtual bool DoCouldNotGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                                   TGetDataResultType &ResultType);
    virtual TBrowseItem *DoAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName);
    // Appends the top items (made without father) or the sons of BrowseStartItem (made with it
    // as father).
    virtual void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) = 0;
    virtual bool DoCanAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName);
    virtual bool DoCanSaveEntirePlots();
    virtual bool DoCanSaveRTF();
    virtual bool DoCanSaveSeries();
    virtual bool DoCanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem);
    virtual bool DoCanThisBrowseItemBeRenamed(TBrowseItem *ABrowseItem);
    virtual TBrowseItem *DoCreateNewObject(TBrowseItem *FatherBrowseItem, TNewMenuItem *MenuItem);
    virtual bool DoDeleteNode(TBrowseItem *ABrowseItem);
    virtual void DoDragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem);
    virtual bool DoDropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem);
    virtual bool DoGetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList);
    // Fills ResultList with new objects, sets ResultType and answers True when something was
    // delivered.
    virtual bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                           TGetDataResultType &ResultType) = 0;
    virtual QString DoGetInformation(TBrowseItem *BrowseStartItem);
    virtual bool DoGetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList);
    virtual bool DoPerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem);
    virtual bool DoRenameNode(TBrowseItem *BrowseItemToRename, QString &NewName);
    virtual bool DoSavePlot(TQyvObjectPlot *Plot);
    virtual TBrowseItem *DoSavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest);
    virtual TBrowseItem *DoSaveRTFTo(QTextEdit *Editor, QString &FullFileName, TBrowseItem *Dest);
    virtual bool DoSaveSeries(TSerieObject *ASerie, bool SaveAs);
    virtual bool DoSaveSeriesTo(TSerieObject *ASerie, TBrowseItem *Dest, TBrowseItem *&ResultItem);
    // An override must still store the value (call this one).
    virtual void DoSetEnabled(bool Value);

private:
    // A branch filter is set and says it added the item.
    bool FilterVetoes(const TBrowseItem *Item) const;
    // Raises the read-only error when the branch is read-only.
    void RefuseWhenReadOnly() const;
    // Replaces every series of the list by a copy of its own on a data set of its own.
    static void ReplaceSeriesByCopies(TGetDataResultList &ResultList);

    bool FEnabled = true;
    bool FEnableRefresh = true;
    bool FReadOnly = false;
    std::vector<std::unique_ptr<TBrowseItem>> FTopItems;
    QPointer<TTreeBranchFilter> FTreeBranchFilter;
    QPointer<TComponent> FTreeViewController;
};
