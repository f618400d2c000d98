/*
 * Checks the two main requests to a tree branch browser: Browse, which lists items, and GetData,
 * which fetches the objects behind an item. In both, an attached filter is asked first and can
 * keep the browser's own slot from running. Browse stamps the items with the browser's type and
 * ID, keeps those without a start item as its top items, and answers an empty list on an error.
 * GetData empties the list, tries the filter and the slot, then falls back to a handler and
 * DoCouldNotGetData; errors reach the caller. Each fixture scripts the slots through callbacks,
 * and the tests compare results with the recorded calls.
 */
#include "browser_test_support.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

// A browser whose DoBrowse lists top items A and B, or two sons of the start item.
struct BrowseFixture : ::testing::Test
{
    // One callback serves both kinds of browse: without a start item it makes A and B, with one it
    // makes two sons under it. The captions tell a test which kind ran.
    BrowseFixture()
    {
        Browser = new TTestBrowser(&Owner);
        Browser->OnBrowse = [](TBrowseItem *start, TBrowseItemList &list) {
            list.Create<TFolder>(start)->SetCaption(start ? "son 1" : "A");
            list.Create<TFolder>(start)->SetCaption(start ? "son 2" : "B");
        };
    }
    QStringList TopCaptions() const
    {
        QStringList captions;
        for (const auto &item : Browser->GetTopItems())
            captions << item->GetCaption();
        return captions;
    }

    QObject Owner;
    TTestBrowser *Browser = nullptr;
};

} // namespace

TEST_F(BrowseFixture, ABrowseWithoutStartItemMakesStampedTopItems)
{
    TBrowseItemList list;
    Browser->Browse(nullptr, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(TopCaptions(), QStringList({"A", "B"}));
    EXPECT_EQ(Browser->GetTopItems()[0].get(), list[0]);
    // The list still points to the items but no longer frees them, so these pointers last only as
    // long as the browser keeps its top items.
    EXPECT_FALSE(list.Owns(list[0])) << "the top items belong to the browser now";
    for (TBrowseItem *item : list.Items()) {
        EXPECT_EQ(item->GetBrowserType(), "TTestBrowser");
        EXPECT_EQ(item->GetBrowserID(), "Test ID");
    }
}

TEST_F(BrowseFixture, ABrowseFromAnItemMakesItsSonsAndLeavesTheTopItems)
{
    TBrowseItemList list;
    Browser->Browse(nullptr, list);
    TBrowseItem *a = Browser->GetTopItems()[0].get();
    // The same list is passed again and ends up with two items, not four, so Browse empties it
    // first. The item a stays usable because a browse from an item doesn't replace the top items.
    Browser->Browse(a, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1]->GetCaption(), "son 2");
    EXPECT_EQ(list[1]->GetFather(), a);
    EXPECT_EQ(a->GetSons().size(), 2u);
    EXPECT_EQ(list[1]->GetBrowserType(), "TTestBrowser");
    EXPECT_EQ(TopCaptions(), QStringList({"A", "B"}));
}

TEST_F(BrowseFixture, ADisabledBrowserListsNothingAndKeepsItsTopItems)
{
    TBrowseItemList list;
    Browser->Browse(nullptr, list);
    Browser->SetEnabled(false);
    // Cleared so that the DoBrowse of the first, enabled browse isn't taken for a call made while
    // disabled.
    Browser->Calls.clear();
    Browser->Browse(nullptr, list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(Browser->Calls.contains("DoBrowse"));
    EXPECT_EQ(TopCaptions(), QStringList({"A", "B"}));
}

// A stop skips DoBrowse and FilterPostBrowse but not the closing steps: what the filter put in the
// list still becomes a stamped top item.
TEST_F(BrowseFixture, AFilterThatStopsTheBrowseStillHasItsItemsStampedAsTopItems)
{
    auto *filter = new TTestFilter(&Owner);
    filter->ContinueBrowse = false;
    filter->AddItemBeforeBrowse = true;
    Browser->SetTreeBranchFilter(filter);
    TBrowseItemList list;
    Browser->Browse(nullptr, list);
    EXPECT_FALSE(Browser->Calls.contains("DoBrowse"));
    EXPECT_EQ(filter->Calls, QStringList({"FilterPreBrowse"}));
    EXPECT_EQ(TopCaptions(), QStringList({"from the filter"}));
    EXPECT_EQ(list[0]->GetBrowserID(), "Test ID");
}

TEST_F(BrowseFixture, AFilterThatLetsTheBrowseGoOnIsAskedAgainAfterIt)
{
    auto *filter = new TTestFilter(&Owner);
    filter->AddItemBeforeBrowse = true;
    Browser->SetTreeBranchFilter(filter);
    TBrowseItemList list;
    Browser->Browse(nullptr, list);
    EXPECT_EQ(filter->Calls, QStringList({"FilterPreBrowse", "FilterPostBrowse"}));
    // The filter's item comes first because the browser adds to the list it gets from the filter
    // instead of starting a new one.
    EXPECT_EQ(TopCaptions(), QStringList({"from the filter", "A", "B"}));
}

// Covers both owners of a half-made item. With a start item the new son already hangs under its
// father and must be taken out again without touching the earlier son; without one the list holds
// it, and it must not become a top item.
TEST_F(BrowseFixture, AFailingBrowseFreesWhatItMadeAndAnswersAnEmptyList)
{
    TFolder start;
    start.AddSon(std::make_unique<TFolder>())->SetCaption("earlier son");
    Browser->OnBrowse = [](TBrowseItem *s, TBrowseItemList &list) {
        list.Create<TFolder>(s);
        throw EInOutError("The folder went away");
    };
    TBrowseItemList list;
    EXPECT_NO_THROW(Browser->Browse(&start, list));
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(start.GetSons().size(), 1u);
    EXPECT_EQ(start.GetSons()[0]->GetCaption(), "earlier son");

    Browser->Browse(nullptr, list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(Browser->GetTopItems().empty());
}

// The grandson is added directly, not by a browse, so it carries no stamp and is still found. The
// stranger carries the right type and ID and is not. Only the place in the tree counts.
TEST_F(BrowseFixture, IsChildFindsItemsAnywhereInTheBranchByIdentity)
{
    TBrowseItemList list;
    Browser->Browse(nullptr, list);
    TBrowseItem *b = Browser->GetTopItems()[1].get();
    Browser->Browse(b, list);
    TBrowseItem *grandson = list[1]->AddSon(std::make_unique<TFolder>());

    EXPECT_TRUE(Browser->IsChild(b));
    EXPECT_TRUE(Browser->IsChild(grandson));
    TFolder stranger;
    stranger.SetBrowserType("TTestBrowser");
    stranger.SetBrowserID("Test ID");
    EXPECT_FALSE(Browser->IsChild(&stranger));
    EXPECT_FALSE(Browser->IsChild(nullptr));

    // From here on b and grandson point to freed items, so only the stranger, which the test owns,
    // may still be asked about.
    Browser->FreeTopItems();
    EXPECT_TRUE(Browser->GetTopItems().empty());
    EXPECT_FALSE(Browser->IsChild(&stranger));
}

// GetData ----------------------------------------------------------------------------------------

namespace {

struct GetDataFixture : ::testing::Test
{
    // Sets up the handler that is offered a request which gave no data. It notes the item and the
    // type it was given, and its skip flag decides whether the browser's own fallback still runs.
    GetDataFixture()
    {
        Browser = new TTestBrowser(&Owner);
        Browser->OnCouldNotGetData = [this](TBrowseItem *item, TGetDataResultList &, TGetDataResultType type,
                                            bool &skip) {
            Offered << (item ? item->GetCaption() : QStringLiteral("nil"));
            OfferedType = type;
            skip = SkipInHandler;
        };
        Item.SetCaption("Glucose");
    }

    QObject Owner;
    TTestBrowser *Browser = nullptr;
    TFolder Item;
    QStringList Offered;
    // Starts with a value the tests don't expect, so a later gdrtSeries must have come from the
    // handler.
    TGetDataResultType OfferedType = gdrtCalculatedSeries;
    bool SkipInHandler = false;
};

} // namespace

TEST_F(GetDataFixture, DeliveredObjectsComeBackInAListEmptiedFirst)
{
    Browser->OnGetData = [](TBrowseItem *, TGetDataResultList &list, TGetDataResultType &type) {
        list.push_back(std::make_unique<TFolder>());
        type = gdrtPlot;
        return true;
    };
    TGetDataResultList list;
    // An object left from earlier. The list holds one object after the call, not two, so GetData
    // emptied it before the slot added its own.
    list.push_back(std::make_unique<TFolder>());
    TGetDataResultType type = gdrtSeries;
    EXPECT_TRUE(Browser->GetData(&Item, list, false, type));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(type, gdrtPlot);
    EXPECT_TRUE(Offered.isEmpty());
    EXPECT_FALSE(Browser->Calls.contains("DoCouldNotGetData"));
}

TEST_F(GetDataFixture, NothingDeliveredIsOfferedToTheHandlerAndThenTheBrowser)
{
    TGetDataResultList list;
    // The slot doesn't touch the type, yet it comes back as gdrtSeries: GetData sets that default
    // before it asks, whatever the caller passed in.
    TGetDataResultType type = gdrtPlot;
    EXPECT_FALSE(Browser->GetData(&Item, list, false, type));
    EXPECT_EQ(type, gdrtSeries);
    EXPECT_EQ(Offered, QStringList({"Glucose"}));
    EXPECT_EQ(OfferedType, gdrtSeries);
    EXPECT_EQ(Browser->Calls, QStringList({"DoGetData", "DoCouldNotGetData"}));

    // The answer of DoCouldNotGetData is now the answer of the whole request, even though the list
    // is still empty.
    Browser->CouldNotGetDataAnswer = true;
    EXPECT_TRUE(Browser->GetData(&Item, list, false, type));
}

// Skipping means that the handler has dealt with the request, so GetData answers yes with an empty
// list. A caller can't take a yes as proof that there is an object to read.
TEST_F(GetDataFixture, AHandlerThatSkipsTheDefaultHandlingCountsAsDelivered)
{
    SkipInHandler = true;
    TGetDataResultList list;
    TGetDataResultType type = gdrtSeries;
    EXPECT_TRUE(Browser->GetData(&Item, list, false, type));
    EXPECT_FALSE(Browser->Calls.contains("DoCouldNotGetData"));
}

TEST_F(GetDataFixture, BlockingTheImportWizardKeepsTheHandlerOut)
{
    SkipInHandler = true;
    TGetDataResultList list;
    TGetDataResultType type = gdrtSeries;
    // The third argument is the block. The handler would have skipped and turned the answer into
    // yes; kept out, it leaves the decision to DoCouldNotGetData, which says no.
    EXPECT_FALSE(Browser->GetData(&Item, list, true, type));
    EXPECT_TRUE(Offered.isEmpty());
    EXPECT_TRUE(Browser->Calls.contains("DoCouldNotGetData"));
}

// The list is emptied even for a null item, but the type keeps the caller's value, as the request
// ends before the default is set.
TEST_F(GetDataFixture, WithoutAnItemTheAnswerIsNoAndNothingIsAskedOrOffered)
{
    TGetDataResultList list;
    list.push_back(std::make_unique<TFolder>());
    TGetDataResultType type = gdrtComment;
    EXPECT_FALSE(Browser->GetData(nullptr, list, false, type));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(type, gdrtComment);
    EXPECT_TRUE(Offered.isEmpty()) << "the import handler is not called";
    EXPECT_TRUE(Browser->Calls.isEmpty());
}

// Goes through three settings of the filter: stop with nothing, stop with an object, and go on.
// When the filter stops the browser, the list decides the answer: empty means no and leads to the
// fallbacks, one object means yes and ends the request.
TEST_F(GetDataFixture, AFilterThatStopsTheBrowserHasGotTheDataOnlyWhenItDeliveredSome)
{
    auto *filter = new TTestFilter(&Owner);
    filter->ContinueGetData = false;
    Browser->SetTreeBranchFilter(filter);
    TGetDataResultList list;
    TGetDataResultType type = gdrtSeries;
    EXPECT_FALSE(Browser->GetData(&Item, list, false, type));
    EXPECT_EQ(filter->Calls, QStringList({"FilterGetData"}));
    EXPECT_EQ(Browser->Calls, QStringList({"DoCouldNotGetData"})) << "not DoGetData; the fallbacks follow";
    EXPECT_EQ(Offered, QStringList({"Glucose"}));

    // Both logs are emptied, so that the checks for silence below see only the second request.
    Offered.clear();
    Browser->Calls.clear();
    filter->DeliverOnGetData = true;
    EXPECT_TRUE(Browser->GetData(&Item, list, false, type));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(Browser->Calls.isEmpty());
    EXPECT_TRUE(Offered.isEmpty());

    filter->DeliverOnGetData = false;
    filter->ContinueGetData = true;
    EXPECT_FALSE(Browser->GetData(&Item, list, false, type)) << "the browser's own answer counts then";
    EXPECT_TRUE(Browser->Calls.contains("DoGetData"));
}

// Browse swallows the same kind of error and answers an empty list; GetData must let it through,
// so that its caller can tell a failure from an item without data.
TEST_F(GetDataFixture, ErrorsWhileGettingDataArePassedOn)
{
    Browser->OnGetData = [](TBrowseItem *, TGetDataResultList &, TGetDataResultType &) -> bool {
        throw EInOutError("Could not read the file");
    };
    TGetDataResultList list;
    TGetDataResultType type = gdrtSeries;
    EXPECT_THROW(Browser->GetData(&Item, list, false, type), EInOutError);
}

TEST_F(GetDataFixture, DeliveredSeriesAreReplacedByCopiesOnDataSetsOfTheirOwn)
{
    // These pointers are kept only to compare addresses. The delivered series is replaced during
    // GetData, so they must not be read through afterwards.
    const TSerie *delivered = nullptr;
    const TQyvDataSet *deliveredDataSet = nullptr;
    Browser->OnGetData = [&](TBrowseItem *item, TGetDataResultList &list, TGetDataResultType &) {
        auto series = std::make_unique<TSerie>(nullptr);
        series->SetCaption("Glucose series");
        TQyvDataSet *dataSet = series->GetDataSet();
        // Holds back sorting so that the points stay in the order 3, 1, 2. Lifting it again
        // doesn't sort them by itself, as the check on the first point shows.
        dataSet->SetInhibitSort(true);
        dataSet->AddPoint(std::make_unique<TXYPoint>(3, 30));
        dataSet->AddPoint(std::make_unique<TXYPoint>(1, 10));
        dataSet->AddPoint(std::make_unique<TXYPoint>(2, 20));
        dataSet->SetInhibitSort(false);
        EXPECT_EQ(dataSet->Get(0)->XValue, 3) << "delivered out of order";
        auto variable = std::make_unique<TFolder>();
        variable->SetCaption(item->GetCaption());
        dataSet->SetVariable(std::move(variable));
        delivered = series.get();
        deliveredDataSet = dataSet;
        list.push_back(std::move(series));
        // A second, empty series shows that the replacement covers the whole list and copes with a
        // data set without points.
        list.push_back(std::make_unique<TSerie>(nullptr));
        return true;
    };
    TGetDataResultList list;
    TGetDataResultType type = gdrtSeries;
    ASSERT_TRUE(Browser->GetData(&Item, list, false, type));
    ASSERT_EQ(list.size(), 2u);

    const auto *copy = dynamic_cast<const TSerie *>(list[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, delivered);
    EXPECT_EQ(copy->ClassName(), "TSerie");
    EXPECT_EQ(copy->GetCaption(), "Glucose series");
    const TQyvDataSet *dataSet = copy->GetDataSet();
    EXPECT_NE(dataSet, deliveredDataSet);
    // The copy is the only user of its data set, so changing it can't affect another series.
    EXPECT_EQ(dataSet->GetNoOfUsers(), 1);
    ASSERT_EQ(dataSet->Count(), 3);
    // The delivered 3, 1, 2 arrives as 1, 2, 3: the points are in order of their X value in the
    // copy.
    EXPECT_EQ(dataSet->Get(0)->XValue, 1);
    EXPECT_EQ(dataSet->Get(1)->XValue, 2);
    EXPECT_EQ(dataSet->Get(2)->XValue, 3);
    ASSERT_NE(dataSet->GetVariable(), nullptr);
    EXPECT_EQ(dataSet->GetVariable()->GetCaption(), "Glucose");
    EXPECT_NE(dataSet->GetVariable(), &Item);
    EXPECT_NE(dynamic_cast<const TSerie *>(list[1].get()), nullptr);
}

// The object is a TSerie here too, but the result type is gdrtCalculatedSeries. The same address
// comes back, so it is the type set by the slot, not the class of the object, that decides on
// copying.
TEST_F(GetDataFixture, ObjectsOfOtherResultTypesAreHandedOverAsDelivered)
{
    const TObject *delivered = nullptr;
    Browser->OnGetData = [&](TBrowseItem *, TGetDataResultList &list, TGetDataResultType &type) {
        list.push_back(std::make_unique<TSerie>(nullptr));
        delivered = list.back().get();
        type = gdrtCalculatedSeries;
        return true;
    };
    TGetDataResultList list;
    TGetDataResultType type = gdrtSeries;
    ASSERT_TRUE(Browser->GetData(&Item, list, false, type));
    EXPECT_EQ(list[0].get(), delivered);
}
