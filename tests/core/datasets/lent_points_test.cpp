// A reader's data set lends its list to the data set assigned from it: one list until either
// changes it, and then each its own, the changing one's points where they were.

#include "core/datasets/yy_data_set.h"
#include "data_set_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// X, Y and ordinal of every point, to compare whole lists.
using TPointValues = std::vector<std::tuple<double, double, int32_t>>;

// Copies the numbers out, so a result taken before a change or before the data set is freed can
// still be compared afterwards.
TPointValues ValuesOf(const TQyvDataSet &DataSet)
{
    TPointValues values;
    for (const auto &p : DataSet.GetPoints())
        values.emplace_back(p->XValue, p->YValue, p->OrdinalNo);
    return values;
}

// Equal values cannot tell a shared point from a copied one, so the tests compare addresses. The
// pointers do not own the points and may outlive them; use them for comparison unless the data set
// holding them is known to live.
std::vector<const TXYPoint *> AddressesOf(const TQyvDataSet &DataSet)
{
    std::vector<const TXYPoint *> addresses;
    for (const auto &p : DataSet.GetPoints())
        addresses.push_back(p.get());
    return addresses;
}

// A reader's data set of five points 1..5 and the data set assigned from it.
struct TLentPair
{
    // The members below are initialized before this body runs, so Reader already has its points.
    // Lending must be switched on before Assign for the list to be shared, and the update numbers
    // the points first, so that a later update of the copy finds nothing to renumber.
    TLentPair()
    {
        Reader->SetLendsPoints(true);
        Reader->UpdateDataInformation(nullptr, nullptr);
        Copy->Assign(*Reader);
    }
    TQyvDataSetPtr Reader = DataSetWith({1, 2, 3, 4, 5});
    TQyvDataSetPtr Copy{new TQyvDataSet};
};

TEST(LentPoints, TheAssignedDataSetReadsTheReadersPointsWithoutCopies)
{
    TLentPair pair;
    EXPECT_TRUE(pair.Copy->SharesPoints());
    // Proves the sharing independently of the flag: both lists hold the very same point objects.
    EXPECT_EQ(AddressesOf(*pair.Copy), AddressesOf(*pair.Reader));
    // What the browser does to a fresh copy leaves a numbered list in order shared.
    pair.Copy->DoQuickSort();
    pair.Copy->UpdateDataInformation(nullptr, nullptr);
    pair.Copy->GetMeanY();
    EXPECT_TRUE(pair.Copy->SharesPoints());
    EXPECT_EQ(pair.Copy->GetMaxX_InDataSource(), 5);
}

TEST(LentPoints, EveryChangeOfTheCopyLeavesTheReadersPointsAsTheyWere)
{
    // Each change starts from a freshly shared pair. The ordinals in After show what a change
    // leaves alone: the added 2.5 gets ordinal 2 although the point at X 2 has it too, and
    // deleting the first point leaves 2 to 5, because numbering waits for UpdateDataInformation.
    const struct
    {
        const char *Name;
        std::function<void(TQyvDataSet &)> Change;
        TPointValues After;
    } cases[] = {
        {"added",
         [](TQyvDataSet &d) { d.AddPoint(Point(2.5, 7)); },
         {{1, 10, 1}, {2, 20, 2}, {2.5, 7, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}}},
        {"appended",
         [](TQyvDataSet &d) { d.AppendPoint(Point(6, 60)); },
         {{1, 10, 1}, {2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}, {6, 60, 6}}},
        {"deleted", [](TQyvDataSet &d) { d.Delete(0); }, {{2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}}},
        {"removed", [](TQyvDataSet &d) { d.Remove(d.Get(4)); }, {{1, 10, 1}, {2, 20, 2}, {3, 30, 3}, {4, 40, 4}}},
        {"many removed",
         [](TQyvDataSet &d) {
             // These pointers are fetched while the list is still shared, so the removal has to
             // find them after the lists have parted.
             TXYPoint *const doomed[] = {d.Get(1), d.Get(3)};
             d.RemovePoints(doomed);
         },
         {{1, 10, 1}, {3, 30, 3}, {5, 50, 5}}},
        {"hidden", [](TQyvDataSet &d) { d.HidePoint(d.Get(2)); }, {{1, 10, 1}, {2, 20, 2}, {4, 40, 4}, {5, 50, 5}}},
        {"moved in place and sorted",
         [](TQyvDataSet &d) {
             // A write through Get bypasses the data set's own methods, so the copy must part from
             // the reader first; otherwise the reader's point would move to 9 as well.
             d.OwnPoints();
             d.Get(0)->XValue = 9;
             d.DoQuickSort();
         },
         {{2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}, {9, 10, 1}}},
        {"renumbered after a move",
         [](TQyvDataSet &d) {
             d.OwnPoints();
             d.Get(0)->XValue = 9;
             d.DoQuickSort();
             // The sort alone leaves ordinal 1 on the moved point, as in the case before; this
             // update numbers the list by position, giving it 5.
             d.UpdateDataInformation(nullptr, nullptr);
         },
         {{2, 20, 1}, {3, 30, 2}, {4, 40, 3}, {5, 50, 4}, {9, 10, 5}}},
        {"reduced to the last day",
         [](TQyvDataSet &d) {
             // Counted back from the last point, 5 − 1.5 = 3.5, so 4 and 5 stay, and they are
             // renumbered from 1.
             d.SetReduceTimeLimit(1.5);
             d.Reduce(false, true);
         },
         {{4, 40, 1}, {5, 50, 2}}},
        {"taken", [](TQyvDataSet &d) { d.TakePointList(); }, {}},
        {"cleared", [](TQyvDataSet &d) { d.ClearAndDestroyPoints(); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TLentPair pair;
        const TPointValues before = ValuesOf(*pair.Reader);
        c.Change(*pair.Copy);
        EXPECT_EQ(ValuesOf(*pair.Copy), c.After);
        EXPECT_EQ(ValuesOf(*pair.Reader), before);
        // Sharing ends for both sides at once, even where the change leaves the copy empty.
        EXPECT_FALSE(pair.Copy->SharesPoints());
        EXPECT_FALSE(pair.Reader->SharesPoints());
    }
}

TEST(LentPoints, TheChangingCopyKeepsItsPointsAndTheReaderTakesCopies)
{
    TLentPair pair;
    const std::vector<const TXYPoint *> held = AddressesOf(*pair.Copy);
    pair.Copy->OwnPoints();
    // Those who hold points of the copy (a selection, an undo record) still find them in it.
    EXPECT_EQ(AddressesOf(*pair.Copy), held);
    EXPECT_EQ(pair.Copy->IndexOf(held[3]), 3);
    // None of the reader's points may be one the copy held before, so the reader is the side that
    // received new objects.
    for (const TXYPoint *point : AddressesOf(*pair.Reader))
        EXPECT_EQ(std::find(held.begin(), held.end(), point), held.end());
    EXPECT_EQ(ValuesOf(*pair.Reader), ValuesOf(*pair.Copy));
}

TEST(LentPoints, AChangeOfTheReadersDataSetLeavesTheCopyAsItWas)
{
    const struct
    {
        const char *Name;
        std::function<void(TQyvDataSet &)> Change;
        TPointValues After;
    } cases[] = {
        {"deleted", [](TQyvDataSet &d) { d.Delete(0); }, {{2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}}},
        // Points named by the addresses they had while shared.
        {"removed", [](TQyvDataSet &d) { d.Remove(d.Get(1)); }, {{1, 10, 1}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}}},
        {"many removed",
         [](TQyvDataSet &d) {
             // After the parting these addresses belong to the copy's points. The removal must
             // still take out the reader's counterparts at positions 0 and 4, leaving 2, 3 and 4.
             TXYPoint *const doomed[] = {d.Get(0), d.Get(4)};
             d.RemovePoints(doomed);
         },
         {{2, 20, 2}, {3, 30, 3}, {4, 40, 4}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TLentPair pair;
        const std::vector<const TXYPoint *> held = AddressesOf(*pair.Copy);
        const TPointValues before = ValuesOf(*pair.Copy);
        c.Change(*pair.Reader);
        EXPECT_EQ(ValuesOf(*pair.Reader), c.After);
        // The copy keeps its objects even when the reader is the one changing, so pointers held
        // into the copy stay valid whichever side changes.
        EXPECT_EQ(AddressesOf(*pair.Copy), held);
        EXPECT_EQ(ValuesOf(*pair.Copy), before);
    }
}

TEST(LentPoints, EitherFreedLeavesTheOtherWhole)
{
    {
        TLentPair pair;
        const TPointValues values = ValuesOf(*pair.Reader);
        // Freeing the lender must not free the points, as the copy still reads them; it becomes
        // their sole holder and no longer counts as sharing.
        pair.Reader.reset();
        EXPECT_FALSE(pair.Copy->SharesPoints());
        EXPECT_EQ(ValuesOf(*pair.Copy), values);
        // The remaining data set must also be able to change its list without the other: 5 − 1 = 4
        // points.
        pair.Copy->Delete(0);
        EXPECT_EQ(pair.Copy->Count(), 4);
    }
    {
        TLentPair pair;
        const TPointValues values = ValuesOf(*pair.Copy);
        pair.Copy.reset();
        EXPECT_FALSE(pair.Reader->SharesPoints());
        EXPECT_EQ(ValuesOf(*pair.Reader), values);
    }
}

TEST(LentPoints, OnlyOneCopyAtATimeSharesAndOnlyPlainDataSetsLend)
{
    TLentPair pair;
    TQyvDataSetPtr second(new TQyvDataSet);
    // The first copy still shares the list, so this assignment has to make copies.
    second->Assign(*pair.Reader);
    EXPECT_FALSE(second->SharesPoints());
    EXPECT_EQ(ValuesOf(*second), ValuesOf(*pair.Reader));
    // Once the first has its own, the reader lends again.
    pair.Copy->Delete(0);
    TQyvDataSetPtr third(new TQyvDataSet);
    third->Assign(*pair.Reader);
    EXPECT_TRUE(third->SharesPoints());

    // Not lending, a data set of another kind, or one whose index points refer to its list: copies.
    TQyvDataSetPtr notLending = DataSetWith({1, 2});
    TQyvDataSetPtr yy(new TYYDataSet);
    TQyvDataSetPtr indexed = DataSetWith({1, 2});
    indexed->SetLendsPoints(true);
    // The span puts pointers to points of this list into the index list, which is what rules out
    // lending here although lending is switched on.
    ASSERT_TRUE(indexed->SetIndex100FromSpan(1, 2));
    for (TQyvDataSet *source : {notLending.get(), indexed.get()}) {
        TQyvDataSetPtr copy(new TQyvDataSet);
        copy->Assign(*source);
        EXPECT_FALSE(copy->SharesPoints());
    }
    pair.Copy->ClearAndDestroyPoints();
    yy->Assign(*pair.Reader);
    EXPECT_FALSE(yy->SharesPoints());
    EXPECT_EQ(yy->Count(), 5);
}

TEST(LentPoints, AReadersDataSetThatStopsLendingTakesCopiesOfItsList)
{
    TLentPair pair;
    const std::vector<const TXYPoint *> held = AddressesOf(*pair.Copy);
    // Switching lending off parts the lists at once, without waiting for a change on either side.
    pair.Reader->SetLendsPoints(false);
    EXPECT_FALSE(pair.Reader->SharesPoints());
    EXPECT_EQ(AddressesOf(*pair.Copy), held);
    EXPECT_EQ(ValuesOf(*pair.Reader), ValuesOf(*pair.Copy));
}

TEST(LentPoints, ACopyOfAReaderThatReadOnTakesItsStatisticsWithTheList)
{
    // What the reader did to its data set after the first copy went, and what a fresh copy's
    // sort and full update then show.
    const struct
    {
        const char *Name;
        std::function<void(TQyvDataSet &)> ReadOn;
        // Sharing survives only if the copy's sort and full update find the order, the ordinals
        // and the statistics already right; otherwise the copy has to write to the points and
        // parts from the reader.
        bool StillShared;
        TPointValues After;
    } cases[] = {
        {"appended, each widening",
         [](TQyvDataSet &d) {
             // Passing the appended point to the update widens the statistics for it alone.
             // Ordinals 6 and 7 fit the positions, so the copy has nothing left to correct.
             for (double x : {6.0, 7.0})
                 d.UpdateDataInformation(d.AppendPoint(Point(x, -x)), nullptr);
         },
         true,
         {{1, 10, 1}, {2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}, {6, -6, 6}, {7, -7, 7}}},
        {"appended, never widened",
         [](TQyvDataSet &d) { d.AppendPoint(Point(7, -7)); },
         false,
         {{1, 10, 1}, {2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}, {7, -7, 6}}},
        {"put between, widening",
         [](TQyvDataSet &d) { d.UpdateDataInformation(d.AddPoint(Point(2.5, -7)), nullptr); },
         false,
         {{1, 10, 1}, {2, 20, 2}, {2.5, -7, 3}, {3, 30, 4}, {4, 40, 5}, {5, 50, 6}}},
        {"one taken and another appended",
         [](TQyvDataSet &d) {
             // One out and one in leaves the count at 5, so the count cannot reveal the change.
             // The remaining ordinals 2 to 5 no longer match the positions, and the copy's update
             // has to renumber them.
             d.Delete(0);
             d.UpdateDataInformation(d.AppendPoint(Point(7, -7)), nullptr);
         },
         false,
         {{2, 20, 1}, {3, 30, 2}, {4, 40, 3}, {5, 50, 4}, {7, -7, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TLentPair pair;
        // Only one copy shares at a time, so the first must go before the next assignment can
        // borrow the list.
        pair.Copy.reset();
        c.ReadOn(*pair.Reader);
        TQyvDataSetPtr copy(new TQyvDataSet);
        copy->Assign(*pair.Reader);
        copy->DoQuickSort();
        copy->UpdateDataInformation(nullptr, nullptr);
        EXPECT_EQ(copy->SharesPoints(), c.StillShared);
        EXPECT_EQ(ValuesOf(*copy), c.After);
        // After is in X order, so its ends are the expected limits. In the last case the minimum
        // must rise from 1 to 2, which widening alone could not do.
        EXPECT_EQ(copy->GetMinX_InDataSource(), std::get<0>(c.After.front()));
        EXPECT_EQ(copy->GetMaxX_InDataSource(), std::get<0>(c.After.back()));
        EXPECT_EQ(copy->GetMinY_InDataSource(), -7);
        EXPECT_EQ(copy->GetMaxY_InDataSource(), 50);
        EXPECT_EQ(copy->GetOrdinalMaxX(), static_cast<int32_t>(c.After.size()));
    }
}

TEST(LentPoints, TheCopysListMovesWholeIntoAnEmptyDataSetAndStaysShared)
{
    TLentPair pair;
    // Taken before the move, to show afterwards that the list arrived without any point being
    // copied.
    const std::vector<const TXYPoint *> readers = AddressesOf(*pair.Reader);
    TQyvDataSetPtr shown(new TQyvDataSet);
    shown->AddPointsOf(*pair.Copy);
    EXPECT_EQ(AddressesOf(*shown), readers);
    EXPECT_TRUE(shown->SharesPoints());
    // The serial goes along with the list, and the emptied source ends up with a different one.
    EXPECT_EQ(shown->GetPointsSerial(), pair.Reader->GetPointsSerial());
    EXPECT_EQ(pair.Copy->Count(), 0);
    EXPECT_NE(pair.Copy->GetPointsSerial(), pair.Reader->GetPointsSerial());
    // Changed afterwards, the shown data set keeps its points and the reader takes copies.
    shown->AppendPoint(Point(6, 60));
    EXPECT_FALSE(pair.Reader->SharesPoints());
    EXPECT_EQ(ValuesOf(*pair.Reader), (TPointValues{{1, 10, 1}, {2, 20, 2}, {3, 30, 3}, {4, 40, 4}, {5, 50, 5}}));
    // The first point is still the object the reader had before the change.
    EXPECT_EQ(shown->Get(0), readers.front());

    // Into points of its own, or from a list nobody shares: the points are handed over one by one.
    TLentPair second;
    TQyvDataSetPtr filled = DataSetWith({0});
    filled->AddPointsOf(*second.Copy);
    EXPECT_EQ(XsOf(*filled), (QList<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(filled->SharesPoints());
    // The copy's points were handed over to filled, yet the reader keeps five of its own.
    EXPECT_EQ(ValuesOf(*second.Reader).size(), 5u);
    TQyvDataSetPtr alone = DataSetWith({1, 2});
    TQyvDataSetPtr empty(new TQyvDataSet);
    // With nobody sharing, the points change owner and the source ends up empty.
    empty->AddPointsOf(*alone);
    EXPECT_EQ(XsOf(*empty), (QList<double>{1, 2}));
    EXPECT_EQ(alone->Count(), 0);
}

} // namespace
