#pragma once

#include "core/browse/browse_item_list.h"
#include "core/browse/get_data_result.h"
#include "platform/base/tobject.h"

class TBrowseItem;
class TTreeBranchBrowser;

// Hooked into a tree-branch browser, a filter adds items of its own to the branch, vetoes the
// edits of those items and may take over getting data. The base lets everything through.
class TTreeBranchFilter : public TComponent
{
public:
    explicit TTreeBranchFilter(QObject *Owner = nullptr) : TComponent(Owner) {}
    QString ClassName() const override { return QStringLiteral("TTreeBranchFilter"); }

    // Whether the filter itself added BrowseItem; the browser then refuses edits of it.
    virtual bool AddedByFilter(const TBrowseItem *BrowseItem) const = 0;
    // Before the browser gets data; Continue false keeps the browser from getting it.
    virtual void FilterGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                               TGetDataResultType &ResultType, TTreeBranchBrowser *Sender, bool &Continue);
    // After the browser listed the items (Continue is not read).
    virtual void FilterPostBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList, TTreeBranchBrowser *Sender,
                                  bool &Continue);
    // Before the browser lists the items; Continue false keeps the browser from listing them.
    virtual void FilterPreBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList, TTreeBranchBrowser *Sender,
                                 bool &Continue);
};
