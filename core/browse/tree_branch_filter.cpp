/*
 * Each default hook sets Continue to true whatever it held before and leaves the lists untouched,
 * so a derived filter overrides just the stages it changes.
 */
#include "core/browse/tree_branch_filter.h"

void TTreeBranchFilter::FilterGetData(TBrowseItem *, TGetDataResultList &, TGetDataResultType &, TTreeBranchBrowser *,
                                      bool &Continue)
{
    Continue = true;
}

void TTreeBranchFilter::FilterPostBrowse(TBrowseItem *, TBrowseItemList &, TTreeBranchBrowser *, bool &Continue)
{
    Continue = true;
}

void TTreeBranchFilter::FilterPreBrowse(TBrowseItem *, TBrowseItemList &, TTreeBranchBrowser *, bool &Continue)
{
    Continue = true;
}
