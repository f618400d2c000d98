#include "data_set_fixtures.h"

#include "core/points/infinite_points.h"
#include "platform/base/tdatetime.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct NotificationCase
{
    const char *Name;
    std::function<void(TQyvDataSet &)> Setup; // before subscribing
    std::function<void(TQyvDataSet &)> Action;
    QStringList Expected;
    QList<double> XsAfter;
};

void Nothing(TQyvDataSet &) {}

std::vector<std::unique_ptr<TXYPoint>> Points(std::initializer_list<double> xs)
{
    std::vector<std::unique_ptr<TXYPoint>> points;
    for (double x : xs)
        points.push_back(Point(x));
    return points;
}

TPointList ListOfPoints(std::initializer_list<double> xs)
{
    TPointList points;
    for (double x : xs)
        points.push_back(Point(x));
    return points;
}

void Fill(TQyvDataSet &ds, std::initializer_list<double> xs)
{
    for (double x : xs)
        ds.AppendPoint(Point(x));
}

class DataSetNotifications : public ::testing::TestWithParam<NotificationCase>
{
protected:
    void SetUp() override { SetClock(std::make_unique<TFixedClock>(100.0)); }
    void TearDown() override { SetClock(nullptr); }
};

TEST_P(DataSetNotifications, FiresExactlyTheseEventsInOrder)
{
    const NotificationCase &c = GetParam();
    TQyvDataSetPtr ds(new TQyvDataSet);
    c.Setup(*ds);
    TRecordingSubscriber subscriber;
    subscriber.Subscribe(*ds);
    c.Action(*ds);
    EXPECT_EQ(subscriber.Events, c.Expected);
    EXPECT_EQ(XsOf(*ds), c.XsAfter);
}

const NotificationCase kCases[] = {
    {"AddToEmpty", Nothing, [](TQyvDataSet &ds) { ds.AddPoint(Point(5)); }, {"PointAppended@5"}, {5}},
    {"AddSameXAsLast",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.AddPoint(Point(5)); },
     {"PointAppended@5"},
     {1, 5, 5}},
    {"AddSmallerX",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.AddPoint(Point(3)); },
     {"PointAdded@3", "Sorted"},
     {1, 3, 5}},
    {"AddSmallestX",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.AddPoint(Point(0)); },
     {"PointAdded@0", "Sorted"},
     {0, 1, 5}},
    {"AddSmallerXWhileSortInhibited",
     [](TQyvDataSet &ds) {
         ds.SetInhibitSort(true);
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.AddPoint(Point(3)); },
     {"PointAdded@3"},
     {1, 5, 3}},
    {"AppendSmallerXChecksNoOrder",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.AppendPoint(Point(3)); },
     {"PointAppended@3"},
     {1, 5, 3}},
    {"AddReferencePoint", Nothing, [](TQyvDataSet &ds) { ds.AddReferencePoint(Point(3)); }, {}, {}},
    {"AddControlPoint",
     Nothing,
     [](TQyvDataSet &ds) { ds.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(3, 0)); },
     {},
     {}},
    {"Delete",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.Delete(0); },
     {"PointRemoved@1"},
     {5}},
    {"Remove",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.Remove(ds.Get(1)); },
     {"PointRemoved@5"},
     {1}},
    {"RemoveAPointNotInTheList",
     [](TQyvDataSet &ds) { Fill(ds, {1}); },
     [](TQyvDataSet &ds) {
         TXYPoint stranger(9, 9);
         EXPECT_EQ(ds.Remove(&stranger), nullptr);
     },
     {"PointRemoved@9"},
     {1}},
    {"Hide",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.HidePoint(ds.Get(0)); },
     {},
     {5}},
    {"UnHideBeforeTheLast",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
         ds.HidePoint(ds.Get(0));
     },
     [](TQyvDataSet &ds) { ds.UnHidePoint(ds.GetHiddenPoints().front().get()); },
     {"PointAdded@1", "Sorted"},
     {1, 5}},
    {"OffsetXUnchanged", Nothing, [](TQyvDataSet &ds) { ds.SetOffSetX(0); }, {"OffsetChanged"}, {}},
    {"OffsetY", Nothing, [](TQyvDataSet &ds) { ds.SetOffSetY(2); }, {"OffsetChanged"}, {}},
    {"OffsetXWithoutEvent", Nothing, [](TQyvDataSet &ds) { ds.SetOffsetXNoEvent(2); }, {}, {}},
    {"Index100Changed", Nothing, [](TQyvDataSet &ds) { ds.SetIndex100(50); }, {"Index100Changed"}, {}},
    {"Index100Unchanged", Nothing, [](TQyvDataSet &ds) { ds.SetIndex100(100); }, {}, {}},
    {"Index100ZeroIsAChangeStoredAs100", Nothing, [](TQyvDataSet &ds) { ds.SetIndex100(0); }, {"Index100Changed"}, {}},
    {"CaptionChanged", Nothing, [](TQyvDataSet &ds) { ds.SetCaption("Lactate"); }, {"CaptionChanged"}, {}},
    {"CaptionSame",
     [](TQyvDataSet &ds) { ds.SetCaption("Lactate"); },
     [](TQyvDataSet &ds) { ds.SetCaption("Lactate"); },
     {},
     {}},
    {"SilentCaption", Nothing, [](TQyvDataSet &ds) { ds.SetSilentCaption("Lactate"); }, {}, {}},
    {"ReadOnlyAlwaysAnnounced", Nothing, [](TQyvDataSet &ds) { ds.SetIsReadOnly(false); }, {"ReadOnlyChanged"}, {}},
    {"SortTwoPoints",
     [](TQyvDataSet &ds) {
         Fill(ds, {5, 1});
     },
     [](TQyvDataSet &ds) { ds.DoQuickSort(); },
     {"Sorted"},
     {1, 5}},
    {"SortPointsInOrderStillAnnounces",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) { ds.DoQuickSort(); },
     {"Sorted"},
     {1, 5}},
    {"SortAfterAnXChangedInPlace",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5});
     },
     [](TQyvDataSet &ds) {
         ds.Get(0)->XValue = 9;
         ds.DoQuickSort();
     },
     {"Sorted"},
     {5, 9}},
    {"SortOnePoint", [](TQyvDataSet &ds) { Fill(ds, {5}); }, [](TQyvDataSet &ds) { ds.DoQuickSort(); }, {}, {5}},
    {"SortInhibited",
     [](TQyvDataSet &ds) {
         ds.SetInhibitSort(true);
         Fill(ds, {5, 1});
     },
     [](TQyvDataSet &ds) { ds.DoQuickSort(); },
     {},
     {5, 1}},
    {"ReduceOnePoint",
     [](TQyvDataSet &ds) {
         Fill(ds, {10, 20});
     },
     [](TQyvDataSet &ds) { ds.Reduce(false, true); },
     {"PointRemoved@10"},
     {20}},
    {"ReduceSeveralPoints",
     [](TQyvDataSet &ds) {
         Fill(ds, {10, 12, 13, 20});
     },
     [](TQyvDataSet &ds) { ds.Reduce(false, true); },
     {"HasBeenUpdated"},
     {20}},
    {"ReduceSilently",
     [](TQyvDataSet &ds) {
         Fill(ds, {10, 12, 20});
     },
     [](TQyvDataSet &ds) { ds.Reduce(false, false); },
     {},
     {20}},
    {"ReduceFromNow",
     [](TQyvDataSet &ds) {
         Fill(ds, {92, 93, 94});
     },
     [](TQyvDataSet &ds) { ds.Reduce(true, true); },
     {"HasBeenUpdated"},
     {94}},
    {"AddToAReducedSetTrimsOlderPoints",
     [](TQyvDataSet &ds) {
         Fill(ds, {50});
         ds.SetReduced(true);
     },
     [](TQyvDataSet &ds) { ds.AddPoint(Point(99)); },
     {"PointRemoved@50", "PointAppended@99"},
     {99}},
    {"AddPointsInOrderAnnouncesOnce",
     [](TQyvDataSet &ds) { Fill(ds, {1}); },
     [](TQyvDataSet &ds) {
         ds.AddPoints(Points({1, 2, 3}));
     },
     {"HasBeenUpdated"},
     {1, 1, 2, 3}},
    {"AddPointsOutOfOrderSortsOnce",
     [](TQyvDataSet &ds) { Fill(ds, {5}); },
     [](TQyvDataSet &ds) {
         ds.AddPoints(Points({3, 1}));
     },
     {"Sorted", "HasBeenUpdated"},
     {1, 3, 5}},
    {"AddPointsWhileSortInhibited",
     [](TQyvDataSet &ds) {
         ds.SetInhibitSort(true);
         Fill(ds, {5});
     },
     [](TQyvDataSet &ds) { ds.AddPoints(Points({1})); },
     {"HasBeenUpdated"},
     {5, 1}},
    {"AddNoPoints", Nothing, [](TQyvDataSet &ds) { ds.AddPoints({}); }, {}, {}},
    {"AddPointsToAReducedSetTrimsOnce",
     [](TQyvDataSet &ds) {
         Fill(ds, {50});
         ds.SetReduced(true);
     },
     [](TQyvDataSet &ds) {
         ds.AddPoints(Points({60, 98, 99}));
     },
     {"HasBeenUpdated", "HasBeenUpdated"},
     {98, 99}},
    {"AddPointsInKeyOrderMoveIntoAnEmptySetAndAnnounceOnce",
     Nothing,
     [](TQyvDataSet &ds) {
         ds.AddPointsInKeyOrder(ListOfPoints({1, 2, 2, 3}));
     },
     {"HasBeenUpdated"},
     {1, 2, 2, 3}},
    {"AddPointsInKeyOrderAfterTheLastAnnounceOnce",
     [](TQyvDataSet &ds) { Fill(ds, {1}); },
     [](TQyvDataSet &ds) {
         ds.AddPointsInKeyOrder(ListOfPoints({1, 4}));
     },
     {"HasBeenUpdated"},
     {1, 1, 4}},
    {"AddPointsInKeyOrderBeforeTheLastSortOnce",
     [](TQyvDataSet &ds) { Fill(ds, {5}); },
     [](TQyvDataSet &ds) {
         ds.AddPointsInKeyOrder(ListOfPoints({1, 3}));
     },
     {"Sorted", "HasBeenUpdated"},
     {1, 3, 5}},
    {"AddPointsInKeyOrderToAReducedSetTrimsOnce",
     [](TQyvDataSet &ds) {
         Fill(ds, {50});
         ds.SetReduced(true);
     },
     [](TQyvDataSet &ds) {
         ds.AddPointsInKeyOrder(ListOfPoints({60, 98, 99}));
     },
     {"HasBeenUpdated", "HasBeenUpdated"},
     {98, 99}},
    {"AppendPointsOutOfOrderKeepsTheirOrderAndAnnouncesOnce",
     [](TQyvDataSet &ds) { Fill(ds, {5}); },
     [](TQyvDataSet &ds) {
         ds.AppendPoints(Points({3, 7, 1}));
     },
     {"HasBeenUpdated"},
     {5, 3, 7, 1}},
    {"AppendPointsToAReducedSetTrimsOnce",
     [](TQyvDataSet &ds) {
         Fill(ds, {50});
         ds.SetReduced(true);
     },
     [](TQyvDataSet &ds) {
         ds.AppendPoints(Points({60, 98, 99}));
     },
     {"HasBeenUpdated", "HasBeenUpdated"},
     {98, 99}},
    {"Clear",
     [](TQyvDataSet &ds) { Fill(ds, {1}); },
     [](TQyvDataSet &ds) { ds.ClearAndDestroyPoints(); },
     {"AllPointsCleared"},
     {}},
    {"TakeAllPointsInTheirOrder",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5, 7});
         ds.HidePoint(ds.Get(2));
         ds.AddReferencePoint(Point(3));
         ds.GetListWithIndexPoints() = {ds.Get(0)};
     },
     [](TQyvDataSet &ds) {
         const std::vector<std::unique_ptr<TXYPoint>> taken = ds.TakeAllPoints();
         ASSERT_EQ(taken.size(), 2u);
         EXPECT_EQ(taken[0]->XValue, 1);
         EXPECT_EQ(taken[1]->XValue, 5);
         EXPECT_TRUE(ds.GetListWithIndexPoints().empty()) << "its index points went with them";
         EXPECT_EQ(ds.GetHiddenPoints().size(), 1u);
         EXPECT_EQ(ds.GetReferencePointsCount(), 1);
     },
     {"AllPointsCleared"},
     {}},
    {"TakePointListInTheirOrder",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5, 7});
         ds.HidePoint(ds.Get(2));
         ds.GetListWithIndexPoints() = {ds.Get(0)};
     },
     [](TQyvDataSet &ds) {
         const TPointList taken = ds.TakePointList();
         ASSERT_EQ(taken.size(), 2u);
         EXPECT_EQ(taken[0]->XValue, 1);
         EXPECT_EQ(taken[1]->XValue, 5);
         EXPECT_TRUE(ds.GetListWithIndexPoints().empty()) << "its index points went with them";
         EXPECT_EQ(ds.GetHiddenPoints().size(), 1u);
     },
     {"AllPointsCleared"},
     {}},
    {"RemovePointsInOnePassAndListOrder",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 2, 3, 4, 5});
         ds.GetListWithIndexPoints() = {ds.Get(0)};
     },
     [](TQyvDataSet &ds) {
         // Given out of order and once twice: taken once each, in the list's order.
         const std::vector<TXYPoint *> doomed = {ds.Get(3), ds.Get(1), ds.Get(3), ds.Get(0)};
         const std::vector<std::unique_ptr<TXYPoint>> taken = ds.RemovePoints(doomed);
         ASSERT_EQ(taken.size(), 3u);
         EXPECT_EQ(taken[0]->XValue, 1);
         EXPECT_EQ(taken[1]->XValue, 2);
         EXPECT_EQ(taken[2]->XValue, 4);
         EXPECT_TRUE(ds.GetListWithIndexPoints().empty()) << "an index point went with them";
     },
     {"ManyPointsRemoved"},
     {3, 5}},
    {"RemovePointsPassesOverHiddenAndForeignPoints",
     [](TQyvDataSet &ds) {
         Fill(ds, {1, 5, 7});
         ds.HidePoint(ds.Get(2));
     },
     [](TQyvDataSet &ds) {
         TXYPoint stranger(9, 9);
         const std::vector<TXYPoint *> doomed = {ds.GetHiddenPoints().front().get(), &stranger, ds.Get(1)};
         const std::vector<std::unique_ptr<TXYPoint>> taken = ds.RemovePoints(doomed);
         ASSERT_EQ(taken.size(), 1u);
         EXPECT_EQ(taken[0]->XValue, 5);
         EXPECT_EQ(ds.GetHiddenPoints().size(), 1u);
     },
     {"ManyPointsRemoved"},
     {1}},
    {"RemovePointsThatTakesNothingAnnouncesNothing",
     [](TQyvDataSet &ds) { Fill(ds, {1}); },
     [](TQyvDataSet &ds) {
         TXYPoint stranger(9, 9);
         const std::vector<TXYPoint *> doomed = {&stranger};
         EXPECT_TRUE(ds.RemovePoints(doomed).empty());
         EXPECT_TRUE(ds.RemovePoints({}).empty());
     },
     {},
     {1}},
    {"TriggerHasBeenUpdated",
     Nothing,
     [](TQyvDataSet &ds) { ds.TriggerHasBeenUpdatedEvent(); },
     {"HasBeenUpdated"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Calls, DataSetNotifications, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(DataSetSubscribers, AreToldInSubscriptionOrderAndLeaveByReceiverAndCode)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    QStringList heard;
    struct Listener : TObject
    {
        QStringList *Heard = nullptr;
        QString Name;
        void Changed(TObject *, TDSNotification, TObject *) { Heard->append(Name); }
        void Other(TObject *, TDSNotification, TObject *) { Heard->append(Name + "'"); }
    } a, b;
    a.Heard = b.Heard = &heard;
    a.Name = "a";
    b.Name = "b";
    EXPECT_FALSE(ds->GetIsEditing());
    ds->SetEditingDataChangedCallback(&a, {}, {&a, &Listener::Changed});
    ds->SetEditingDataChangedCallback(&b, {}, {&b, &Listener::Changed});
    ds->SetEditingDataChangedCallback(&a, {}, {&a, &Listener::Other});
    ds->SetEditingDataChangedCallback(&b, {}, {&b, &Listener::Changed}); // twice: told twice
    EXPECT_TRUE(ds->GetIsEditing());
    ds->TriggerHasBeenUpdatedEvent();
    EXPECT_EQ(heard, (QStringList{"a", "b", "a'", "b"}));

    heard.clear();
    ds->SetEditingDataChangedCallback(&a, {&a, &Listener::Changed}, {}); // only a's Changed
    ds->SetEditingDataChangedCallback(&b, {&a, &Listener::Other}, {});   // wrong receiver: nothing
    ds->TriggerHasBeenUpdatedEvent();
    EXPECT_EQ(heard, (QStringList{"b", "a'", "b"}));

    ds->SetEditingDataChangedCallback(&a, {&a, &Listener::Other}, {});
    ds->SetEditingDataChangedCallback(&b, {&b, &Listener::Changed}, {});
    EXPECT_FALSE(ds->GetIsEditing());
}

TEST(DataSetSubscribers, ASubscriberMayLeaveWhileBeingTold)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    struct Leaver : TObject
    {
        TQyvDataSet *DataSet = nullptr;
        int Calls = 0;
        void Changed(TObject *, TDSNotification, TObject *)
        {
            ++Calls;
            DataSet->SetEditingDataChangedCallback(this, {this, &Leaver::Changed}, {});
        }
    } leaver;
    leaver.DataSet = ds.get();
    TRecordingSubscriber after;
    ds->SetEditingDataChangedCallback(&leaver, {}, {&leaver, &Leaver::Changed});
    after.Subscribe(*ds);
    ds->SetOffSetY(1);
    ds->SetOffSetY(2);
    EXPECT_EQ(leaver.Calls, 1);
    EXPECT_EQ(after.Events, (QStringList{"OffsetChanged", "OffsetChanged"}));
}

TEST(DataSetChanges, SetHasChangedExceptForSorting)
{
    TQyvDataSetPtr ds = DataSetWith({5, 1});
    ds->SetHasChanged(false);
    ds->DoQuickSort();
    EXPECT_FALSE(ds->GetHasChanged());
    ds->SetOffSetX(1);
    EXPECT_TRUE(ds->GetHasChanged());
}

TEST(DataSetChanges, IndexPointsAreForgottenWhenOneOfThemGoes)
{
    TQyvDataSetPtr ds = DataSetWith({1, 2, 3});
    ds->GetListWithIndexPoints() = {ds->Get(1)};
    auto other = ds->Delete(0);
    EXPECT_EQ(ds->GetListWithIndexPoints().size(), 1u);
    ds->DoDataSetChanged(ds.get(), dsnPointEdited, ds->Get(0));
    EXPECT_TRUE(ds->GetListWithIndexPoints().empty());

    ds->GetListWithIndexPoints() = {ds->Get(1)};
    ds->DoDataSetChanged(ds.get(), dsnManyPointsRemoved, nullptr);
    EXPECT_TRUE(ds->GetListWithIndexPoints().empty());
}

} // namespace
