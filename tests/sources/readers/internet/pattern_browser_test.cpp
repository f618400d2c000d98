/*
 * Checks the pattern filter and the pattern browser apart from any real branch. The filter may
 * change the result type of a calculated parameter and lets processing go on through its goOn
 * argument, while the browser itself lists no items and delivers no data. The filter also keeps a
 * pointer to a browser, which must not outlive that browser.
 */
#include "core/browse/browse_folders.h"
#include "core/browse/browse_virtual_data.h"
#include "sources/readers/patterns/pattern_browser.h"

#include <gtest/gtest.h>

TEST(PatternBranchFilter, MarksTheFirstPatternAsCalculatedSeries)
{
    TPatternBranchFilter filter;
    TPatternBrowser browser;
    struct Case
    {
        int32_t PatternIndex;
        TGetDataResultType Expected;
    };
    // Index 1 turns gdrtPlot into gdrtCalculatedSeries; 2 and 0, the neighbours on both sides,
    // leave the type as it came in.
    for (const Case c : {Case{1, gdrtCalculatedSeries}, Case{2, gdrtPlot}, Case{0, gdrtPlot}}) {
        TCalculatedParameter calculated;
        calculated.SetPatternIndex(c.PatternIndex);
        TGetDataResultList results;
        TGetDataResultType type = gdrtPlot;
        // Starts false, so that finding it true proves the filter set it.
        bool goOn = false;
        filter.FilterGetData(&calculated, results, type, &browser, goOn);
        EXPECT_TRUE(goOn);
        EXPECT_EQ(type, c.Expected) << c.PatternIndex;
        EXPECT_TRUE(results.empty());
    }
    TFolder folder;
    TGetDataResultList results;
    // A type that the filter does not produce in the cases above, so an unwanted change would
    // show.
    TGetDataResultType type = gdrtComment;
    bool goOn = false;
    filter.FilterGetData(&folder, results, type, &browser, goOn);
    EXPECT_TRUE(goOn);
    EXPECT_EQ(type, gdrtComment);
}

TEST(PatternBranchFilter, ClaimsOnlyCalculatedParameters)
{
    TPatternBranchFilter filter;
    const TCalculatedParameter calculated;
    const TFolder folder;
    EXPECT_TRUE(filter.AddedByFilter(&calculated));
    EXPECT_FALSE(filter.AddedByFilter(&folder));

    TBrowseItemList list;
    list.Create<TFolder>(nullptr);
    bool goOn = false;
    // The list must come back with its one folder, neither emptied nor added to.
    filter.FilterPostBrowse(nullptr, list, nullptr, goOn);
    EXPECT_TRUE(goOn);
    EXPECT_EQ(list.Count(), 1);
}

TEST(PatternBrowser, AddsNothingAndDeliversNothing)
{
    TPatternBrowser browser;
    EXPECT_EQ(browser.GetBrowserID(), "PatternBrowser");
    EXPECT_EQ(browser.GetBrowserType(), "PatternBrowser");
    TBrowseItemList list;
    browser.Browse(nullptr, list);
    EXPECT_TRUE(list.IsEmpty());
    TCalculatedParameter calculated;
    TGetDataResultList results;
    TGetDataResultType type = gdrtSeries;
    EXPECT_FALSE(browser.GetData(&calculated, results, true, type));
    EXPECT_TRUE(results.empty());

    TPatternBranchFilter filter;
    {
        // Destroying the browser at the end of the block must reset the filter's pointer to null.
        TPatternBrowser shortLived;
        filter.SetPatternBrowser(&shortLived);
        EXPECT_EQ(filter.GetPatternBrowser(), &shortLived);
    }
    EXPECT_EQ(filter.GetPatternBrowser(), nullptr);
}
