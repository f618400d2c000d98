/*
 * Recognises calculated parameters by a cast on the browse item and relabels the result for one
 * pattern index, letting each request continue.
 */
#include "sources/readers/patterns/pattern_browser.h"

#include "core/browse/browse_virtual_data.h"

bool TPatternBranchFilter::AddedByFilter(const TBrowseItem *BrowseItem) const
{
    return dynamic_cast<const TCalculatedParameter *>(BrowseItem) != nullptr;
}

void TPatternBranchFilter::FilterGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &,
                                         TGetDataResultType &ResultType, TTreeBranchBrowser *, bool &Continue)
{
    Continue = true;
    const auto *calculated = dynamic_cast<const TCalculatedParameter *>(BrowseStartItem);
    // The cast also gives null for a null start item, so the index is read only behind this test.
    if (calculated && calculated->GetPatternIndex() == 1)
        ResultType = gdrtCalculatedSeries;
}

void TPatternBranchFilter::FilterPostBrowse(TBrowseItem *, TBrowseItemList &, TTreeBranchBrowser *, bool &Continue)
{
    Continue = true;
}
