/*
 * Tests the list that gathers undo records in numbered groups, and the records themselves. The
 * list tests add records and read back the group numbers, the count and the current group, which
 * shows when a group is opened, shared or dropped. The record tests build a small series, store in
 * a record what is needed to go back, change the data set directly and call Undo. The tests own
 * the series; a record only refers to one, except the record for a deleted series, which can own
 * it.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Gives one number per record, oldest first, so three records of one group show up as {5, 5, 5}
// and an empty list as {}.
std::vector<int32_t> Groups(const TUndoObjectsList &List)
{
    std::vector<int32_t> groups;
    for (int32_t i = 0; i < List.Count(); ++i)
        groups.push_back(List.Get(i)->GroupIndex);
    return groups;
}

// The data set takes over each point. The caller owns the series and must keep it alive as long as
// a record is meant to reach it.
std::unique_ptr<TSerie> MakeSerie(const std::vector<std::pair<double, double>> &Points)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    for (const auto &[x, y] : Points)
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(x, y));
    return serie;
}

// The values are copied out as plain pairs, so that a whole series can be compared with ==
// whichever point objects it holds by then.
std::vector<std::pair<double, double>> SeriePointsOf(const TSerieObject &Serie)
{
    std::vector<std::pair<double, double>> points;
    for (const auto &p : Serie.GetDataSet()->GetPoints())
        points.emplace_back(p->XValue, p->YValue);
    return points;
}

using Points = std::vector<std::pair<double, double>>;

} // namespace

TEST(UndoObjectsList, GroupLimitKeepsTheNewestGroups)
{
    TUndoObjectsList list;
    list.SetGroupLimit(50);
    // Each Add with true ends its group, so 51 calls give groups 0 to 50. The step from oldest to
    // newest is then 50 - 0 = 50, which the limit still allows, hence 51 records and not 50.
    for (int32_t group = 0; group <= 50; ++group)
        list.Add(std::make_unique<TUndoObject>(), true);
    EXPECT_EQ(list.Count(), 51);
    EXPECT_EQ(list.GetLastGroupIndex(), 50);
    list.Add(std::make_unique<TUndoObject>(), true);
    // Group 0 goes first; then the step from 0 to group 1 counts, and group 1 goes too.
    ASSERT_EQ(list.Count(), 50);
    EXPECT_EQ(Groups(list).front(), 2);
    EXPECT_EQ(Groups(list).back(), 51);
}

TEST(UndoObjectsList, AddingAsTheSettingsSay)
{
    struct Case
    {
        const char *Name;
        int32_t GroupLimit;
        int32_t StartGroup;
        bool Enabled;
        int32_t Records;
        // Passed to each Add: true moves the current group on by one after the record, false
        // leaves it where it is.
        bool Increase;
        std::vector<int32_t> Groups;
        // The current group moves on even when the record itself is dropped: limit 0 with start
        // group 3 ends at 4 with an empty list. A disabled list stays at 0.
        int32_t GroupAfter;
    };
    const std::vector<Case> cases = {
        {"limit 0 keeps group 0", 0, 0, true, 2, false, {0, 0}, 0},
        {"limit 0 drops another group at once", 0, 3, true, 1, true, {}, 4},
        {"no limit", -1, 0, true, 3, true, {0, 1, 2}, 3},
        {"disabled frees the records", -1, 0, false, 2, true, {}, 0},
        {"without increase one group", -1, 5, true, 3, false, {5, 5, 5}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TUndoObjectsList list;
        list.SetGroupLimit(c.GroupLimit);
        list.SetCurrentGroupNumber(c.StartGroup);
        list.SetEnabled(c.Enabled);
        for (int32_t i = 0; i < c.Records; ++i)
            list.Add(std::make_unique<TUndoObject>(), c.Increase);
        EXPECT_EQ(Groups(list), c.Groups);
        EXPECT_EQ(list.GetCurrentGroupNumber(), c.GroupAfter);
    }
}

TEST(UndoObjectsList, ATransactionMakesOneGroup)
{
    TUndoObjectsList list;
    list.SetGroupLimit(-1);
    list.SetCurrentGroupNumber(4);
    list.SetInTransaction(true);
    // Opening the transaction has already moved the group from 4 to 5. The 20 set here leaves no
    // trace: the records carry 5, and closing moves on to 6.
    list.SetCurrentGroupNumber(20);
    // The flag runs true, false, true, yet it must not split the group inside a transaction.
    for (int i = 0; i < 3; ++i)
        list.Add(std::make_unique<TUndoObject>(), i % 2 == 0);
    list.SetInTransaction(false);
    EXPECT_EQ(Groups(list), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(list.GetCurrentGroupNumber(), 6);
    EXPECT_EQ(list.GetLastGroupIndex(), 5);
}

TEST(UndoObjectsList, RemoveHandsBackAndSeriesRecordsGoWithTheirDataSet)
{
    TUndoObjectsList list;
    list.SetGroupLimit(-1);
    auto a = MakeSerie({{1, 1}});
    auto b = MakeSerie({{1, 1}});
    // The clone is built on a's own data set, and this sharing is what ties the records of the two
    // series together in the removal below.
    auto sharing = a->Clone(a->GetDataSet(), false);
    for (TSerieObject *serie :
         {static_cast<TSerieObject *>(a.get()), static_cast<TSerieObject *>(b.get()), sharing.get()}) {
        auto record = std::make_unique<TUndoChangeSerieOffsetX>();
        record->SetSeries(serie);
        list.Add(std::move(record), true);
    }
    list.Add(std::make_unique<TUndoObject>(), true);
    // Four records are in the list. Asking for sharing also takes out a's record, as the data set
    // is the same. The record of b stays, although its point has equal values, and so does the
    // plain one.
    list.RemoveAllUndoObjectsForSeries(sharing.get());
    ASSERT_EQ(list.Count(), 2);
    // The cast holds only for index 0, where b's record now is; the record after it is a plain
    // TUndoObject.
    EXPECT_EQ(static_cast<TSeriesUndo *>(list.Get(0))->GetSeries(), b.get());

    TUndoObject *last = list.Last();
    std::unique_ptr<TUndoObject> taken = list.Remove(last);
    EXPECT_EQ(taken.get(), last);
    EXPECT_EQ(list.Count(), 1);
    // The pointer is still valid because taken owns the record. A record that is no longer in the
    // list gives null.
    EXPECT_EQ(list.Remove(last), nullptr);
    list.ClearAndFree();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetLastGroupIndex(), 0);
}

TEST(UndoRecords, EditIsUndoneBySimilarPointsEvenWhenThePointWasReplaced)
{
    auto serie = MakeSerie({{1, 10}, {2, 20}});
    TQyvDataSet &dataSet = *serie->GetDataSet();
    TUndoEditPoint record;
    record.SetSeries(serie.get());
    // The record gets copies of the point before and after the edit, not the data set's own
    // object. That is why Undo can still find (2, 25) after the swap below and bring back (2, 20).
    record.AddCopyOfOldPoint(std::make_unique<TXYPoint>(2, 20));
    dataSet.Get(1)->YValue = 25;
    record.AddEditedPoint(std::make_unique<TXYPoint>(2, 25));
    // Another object with the same values takes the edited point's place.
    dataSet.Remove(dataSet.Get(1));
    dataSet.AddPoint(std::make_unique<TXYPoint>(2, 25));
    record.Undo();
    EXPECT_EQ(SeriePointsOf(*serie), (Points{{1, 10}, {2, 20}}));
    EXPECT_TRUE(dataSet.NeedsToBeRedrawn);
}

TEST(UndoRecords, AddRemoveAndOffsetRecords)
{
    auto serie = MakeSerie({{1, 10}, {2, 20}, {3, 30}});
    TQyvDataSet &dataSet = *serie->GetDataSet();

    TUndoAddPoint added;
    added.SetSeries(serie.get());
    added.AddAddedPoint(std::make_unique<TXYPoint>(3, 30));
    // The series has no (9, 9). Undo takes out (3, 30), passes over this one and still empties its
    // list.
    added.AddAddedPoint(std::make_unique<TXYPoint>(9, 9));
    added.Undo();
    EXPECT_EQ(SeriePointsOf(*serie), (Points{{1, 10}, {2, 20}}));
    EXPECT_TRUE(added.GetAddedPoints().empty());

    TUndoRemovePoint removed;
    removed.SetSeries(serie.get());
    // Remove hands the point over, and the record owns it until Undo gives it back. It returns to
    // the front, ahead of (2, 20).
    removed.AddRemovedPoint(dataSet.Remove(dataSet.Get(0)));
    ASSERT_EQ(dataSet.Count(), 1);
    removed.Undo();
    EXPECT_EQ(SeriePointsOf(*serie), (Points{{1, 10}, {2, 20}}));
    EXPECT_TRUE(removed.GetRemovedPoints().empty());

    TUndoChangeSerieOffsetX offset;
    offset.SetSeries(serie.get());
    offset.EarlierOffsetX = 0.25;
    dataSet.SetOffSetX(1);
    offset.Undo();
    EXPECT_DOUBLE_EQ(dataSet.GetOffSetX(), 0.25);
}

TEST(UndoRecords, ARecordWhoseSeriesIsGoneDoesNothing)
{
    auto keep = MakeSerie({{1, 10}});
    TUndoRemovePoint removed;
    TUndoAddPoint added;
    TUndoEditPoint edited;
    TUndoChangeSerieOffsetX offset;
    {
        // This series dies at the end of the block while the records live on. From then on
        // GetSeries has to give null and not a dangling pointer.
        auto gone = MakeSerie({{1, 10}});
        for (TSeriesUndo *record : std::initializer_list<TSeriesUndo *>{&removed, &added, &edited, &offset})
            record->SetSeries(gone.get());
        removed.AddRemovedPoint(std::make_unique<TXYPoint>(5, 5));
        added.AddAddedPoint(std::make_unique<TXYPoint>(1, 10));
        edited.AddEditedPoint(std::make_unique<TXYPoint>(1, 10));
    }
    for (TSeriesUndo *record : std::initializer_list<TSeriesUndo *>{&removed, &added, &edited, &offset}) {
        EXPECT_EQ(record->GetSeries(), nullptr);
        record->Undo();
    }
    EXPECT_EQ(removed.GetRemovedPoints().size(), 1u) << "kept for nobody, freed with the record";
    EXPECT_EQ(SeriePointsOf(*keep), (Points{{1, 10}}));
}

TEST(UndoRecords, OwningRecordsAndZoomCopies)
{
    TUndoDeleteSeries deleted;
    deleted.SetOwnedSeries(MakeSerie({{1, 1}}));
    TSerieObject *owned = deleted.GetSeries();
    ASSERT_NE(owned, nullptr);
    // Ownership moves to back, so the reset below is what destroys the series.
    std::unique_ptr<TSerieObject> back = deleted.TakeOwnedSeries();
    EXPECT_EQ(back.get(), owned);
    back.reset();
    EXPECT_EQ(deleted.GetSeries(), nullptr);

    TAxis x(nullptr, {0, 100}, {500, 100});
    x.SetStartValue(10);
    x.SetInterval(5);
    TZoomUndo zoom;
    zoom.SaveXAxis(x);
    // There is one place for the X axis, but Y axes are collected: saving the same axis twice
    // gives two entries.
    zoom.SaveYAxis(x);
    zoom.SaveYAxis(x);
    ASSERT_NE(zoom.XAxis, nullptr);
    EXPECT_EQ(zoom.YAxes.size(), 2u);
    EXPECT_EQ(zoom.XAxis->StopPoint, x.StopPoint);
    EXPECT_DOUBLE_EQ(zoom.XAxis->GetStartValue(), 10);
    EXPECT_DOUBLE_EQ(zoom.XAxis->GetInterval(), 5);
    EXPECT_EQ(zoom.XAxis->GetUseCanvas(), nullptr);
}
