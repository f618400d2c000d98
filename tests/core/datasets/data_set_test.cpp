/*
 * Checks how a data set behaves in memory: defaults and flags, units, sorting, hiding and trimming
 * points, statistics, lookup, axis texts and copying. Points enter either through AppendPoint,
 * which adds at the end and leaves sorting to DoQuickSort, or through AddPoint, which keeps the
 * order itself. Statistics are brought up to date by UpdateDataInformation, which can be told of
 * one added or one removed point. Some tests change program-wide state such as the clock, the
 * animation time or the line width, and put it back before they end.
 */
#include "data_set_fixtures.h"

#include "core/browse/browse_item.h"
#include "core/browse/browse_variables.h"
#include "core/datasets/animation_state.h"
#include "core/datasets/video_data_set.h"
#include "core/datasets/yy_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/analyzer_points.h"
#include "core/points/infinite_points.h"
#include "core/points/point_order.h"
#include "core/points/std_dev_point.h"
#include "core/series/series_line_width.h"
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

TEST(DataSetCreation, StartsSortedWithIndex100AndUnitScaleOneAndNoUsers)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    EXPECT_EQ(ds->GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal}));
    EXPECT_EQ(ds->GetSupportedAxisFormats_Y(), TTheSerieAxisCapabilities{sacValue});
    EXPECT_EQ(ds->GetIndex100(), 100);
    EXPECT_EQ(ds->GetNoOfUsers(), 0);
    EXPECT_EQ(ds->GetUnitSlope(), 1);
    EXPECT_EQ(ds->GetUnitOffset(), 0);
    EXPECT_EQ(ds->GetReduceTimeLimit(), 7);
    EXPECT_TRUE(ds->GetIsSorted());
    // The default X formats contain ordinal but also date-time, so the flag starts off.
    EXPECT_FALSE(ds->GetOrdinalValuesHasBeenSet());
}

TEST(DataSetFlags, OnlyExactlyOrdinalXSetsTheOrdinalFlagAndInhibitSortClearsIsSorted)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->SetIndex100(40);
    // Zero is not accepted as a value: it brings back the default 100 and does not leave the 40
    // set before.
    ds->SetIndex100(0);
    EXPECT_EQ(ds->GetIndex100(), 100);
    // Ordinal next to another format is not enough; the flag needs ordinal alone, as in the next
    // call.
    ds->SetSupportedAxisFormats_X({sacValue, sacOrdinal});
    EXPECT_FALSE(ds->GetOrdinalValuesHasBeenSet());
    ds->SetSupportedAxisFormats_X({sacOrdinal});
    EXPECT_TRUE(ds->GetOrdinalValuesHasBeenSet());
    ds->SetInhibitSort(true);
    EXPECT_FALSE(ds->GetIsSorted());
    EXPECT_FALSE(ds->GetIsReadOnly());
    TQyvDataSetPtr ancestor(new TQyvDataSet);
    // A single ancestor makes the set read-only. The list takes a plain pointer, and ownership
    // stays with the local variable.
    ds->GetAncestorDataSets().push_back(ancestor.get());
    EXPECT_TRUE(ds->GetIsReadOnly());
}

TEST(DataSetUnits, SourceUnitsFillEmptyUnitsInUseAndTextsAreTrimmed)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->SetVariable(std::make_unique<TBrowseItem>());
    ds->SetUnitInDataSourceY("  mM ");
    EXPECT_EQ(ds->GetUnitInDataSourceY(), "mM");
    EXPECT_EQ(ds->GetUnitInUseY(), "mM");
    // From here a unit in use is present, so the next change of the source unit must leave it
    // alone.
    ds->SetUnitInUseY(" mg/dl");
    ds->SetUnitInDataSourceY("mmol");
    EXPECT_EQ(ds->GetUnitInUseY(), "mg/dl");
    ds->SetUnitInDataSourceX("s");
    EXPECT_EQ(ds->GetUnitInUseX(), "s");
}

TEST(DataSetUnits, WithoutVariableTheXUnitComesFromTheSecondAncestorOfAYVersusYSet)
{
    TQyvDataSetPtr first(new TQyvDataSet), second(new TQyvDataSet), ds(new TQyvDataSet);
    ds->SetUnitInUseX("h");
    second->SetUnitInUseY("mM");
    // Without a variable, the set's own X unit "h" is not reported.
    EXPECT_EQ(ds->GetUnitInUseX(), "");
    ds->SetCalcType(ctYvsY);
    // In a ctYvsY set the second ancestor supplies the X axis, so its Y unit becomes the X unit
    // here. The first ancestor has no unit, which shows that the right one is asked.
    ds->GetAncestorDataSets() = {first.get(), second.get()};
    EXPECT_EQ(ds->GetUnitInUseX(), "mM");
}

TEST(DataSetSort, InPlaceAdditionsGiveTheOrderOfAFullSort)
{
    // A fixed seed keeps the run repeatable. With 300 values drawn from 0 to 50, repeated keys are
    // certain, so insertion next to equal keys is covered as well.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 50);
    TQyvDataSetPtr ds(new TQyvDataSet);
    QList<double> all;
    for (int i = 0; i < 300; ++i) {
        const double v = x(random);
        all.append(v);
        ds->AddPoint(Point(v));
    }
    std::sort(all.begin(), all.end());
    // No DoQuickSort is called: AddPoint alone has to keep the order.
    EXPECT_EQ(XsOf(*ds), all);
}

TEST(DataSetSort, PointsOfEqualKeyKeepTheirOrder)
{
    // More points than the small-list sort takes, each key many times, appended in an order the
    // keys do not follow; Y counts the points in that order.
    for (bool byOrdinal : {false, true}) {
        SCOPED_TRACE(byOrdinal);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> key(0, 6);
        TQyvDataSetPtr ds(new TQyvDataSet);
        ds->SetSortOrderOrdinal(byOrdinal);
        for (int i = 0; i < 400; ++i) {
            const int k = key(random);
            // In the ordinal pass X is 0 for all points, so a sort that still looked at X would
            // leave the random order and fail.
            auto p = Point(byOrdinal ? 0 : k, i);
            p->OrdinalNo = k;
            ds->AppendPoint(std::move(p));
        }
        ds->DoQuickSort();
        for (int32_t i = 1; i < ds->Count(); ++i) {
            const TXYPoint &a = *ds->Get(i - 1);
            const TXYPoint &b = *ds->Get(i);
            const double ka = byOrdinal ? a.OrdinalNo : a.XValue;
            const double kb = byOrdinal ? b.OrdinalNo : b.XValue;
            ASSERT_LE(ka, kb) << i;
            if (ka == kb) {
                // Y is the running number at insertion, so within one key it has to rise strictly.
                // Two points of key 3 added as numbers 5 and 9 must still come out as 5, 9.
                ASSERT_LT(a.YValue, b.YValue) << "the file order of key " << ka;
            }
        }
    }
}

TEST(DataSetSort, AnalyzerPointsOfEqualXEndInAscendingAttempts)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    // The points share X 5 and carry their attempt number as Y, so the Y values show the order
    // reached after sorting.
    for (int attempt : {3, 1, 2}) {
        auto p = std::make_unique<TPlexaDataPoint>(5, attempt);
        p->AttemptNo = attempt;
        ds->AppendPoint(std::move(p));
    }
    ds->AppendPoint(Point(1));
    ds->DoQuickSort();
    QList<double> ys;
    for (const auto &p : ds->GetPoints())
        ys.append(p->YValue);
    // The leading 1 is the default Y of the plain point at X 1; the remaining 1, 2, 3 are the
    // attempts in ascending order.
    EXPECT_EQ(ys, (QList<double>{1, 1, 2, 3}));
    auto late = std::make_unique<TPlexaDataPoint>(5, 1.5);
    // Attempt 0 belongs before the others, but AddPoint compares only X with the last point and
    // leaves this one at the end. The full sort then moves it to index 1, right behind the point
    // at X 1.
    late->AttemptNo = 0;
    ds->AddPoint(std::move(late)); // the same X as the last point: appended, no sort
    EXPECT_EQ(ds->Last()->YValue, 1.5);
    ds->DoQuickSort();
    EXPECT_EQ(ds->Get(1)->YValue, 1.5);
}

TEST(DataSetSort, ComparatorsAnswerMinusOneZeroOrOne)
{
    TPlexaDataPoint a(1, 0), b(1, 0);
    a.AttemptNo = 1;
    b.AttemptNo = 2;
    TXYPoint plain(1, 0), later(2, 0);
    EXPECT_EQ(ComparePointsByX(&a, &b), -1);
    EXPECT_EQ(ComparePointsByX(&b, &a), 1);
    // The attempt number breaks a tie only when both points have one; against a plain point of the
    // same X the answer is 0.
    EXPECT_EQ(ComparePointsByX(&a, &plain), 0);
    EXPECT_EQ(ComparePointsByX(&later, &plain), 1);
    later.OrdinalNo = 9;
    plain.OrdinalNo = 9;
    // X differs, 2 against 1, but the ordinals are both 9, and this comparator looks at nothing
    // else.
    EXPECT_EQ(ComparePointsByOrdinal(&later, &plain), 0);
    plain.OrdinalNo = 10;
    EXPECT_EQ(ComparePointsByOrdinal(&later, &plain), -1);
}

TEST(DataSetSort, MissingNumbersSortLastWithoutUpsettingTheSort)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    // A NaN compares false with any number, so a bare less-than would give the sort a
    // contradictory order. The expected result is 1, 2, 3 and then the two NaN points.
    for (double v : {3.0, std::nan(""), 1.0, std::nan(""), 2.0})
        ds->AppendPoint(Point(v));
    ds->DoQuickSort();
    EXPECT_EQ(ds->Get(0)->XValue, 1);
    EXPECT_EQ(ds->Get(2)->XValue, 3);
    EXPECT_TRUE(std::isnan(ds->Last()->XValue));
}

TEST(DataSetSort, ByOrdinalAlsoSortsControlAndReferencePoints)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->SetSortOrderOrdinal(true);
    for (int32_t ordinal : {3, 1, 2}) {
        // X runs against the ordinal: ordinals 1, 2, 3 have X 9, 8, 7. A result of 9, 8, 7
        // therefore proves that the ordinal was the key.
        auto p = Point(10 - ordinal);
        p->OrdinalNo = ordinal;
        ds->AppendPoint(std::move(p));
        auto r = Point(10 - ordinal);
        r->OrdinalNo = ordinal;
        ds->AddReferencePoint(std::move(r));
    }
    ds->DoQuickSort();
    EXPECT_EQ(XsOf(*ds), (QList<double>{9, 8, 7}));
    EXPECT_EQ(ds->GetReferencePoints(0)->OrdinalNo, 1);
    EXPECT_EQ(ds->GetReferencePoints(2)->OrdinalNo, 3);
}

TEST(DataSetPoints, ListIndexErrorsAndHiddenPointsHeldOnce)
{
    TQyvDataSetPtr ds = DataSetWith({1, 2});
    // The valid indexes are 0 and 1; one past the end and a negative index both raise the
    // library's own exception.
    EXPECT_THROW(ds->Get(2), Exception);
    EXPECT_THROW(ds->Get(-1), Exception);
    TXYPoint *p = ds->Get(0);
    ds->HidePoint(p);
    // Hiding the same point again, or a null pointer, changes nothing, which keeps a point from
    // being held twice.
    ds->HidePoint(p);
    ds->HidePoint(nullptr);
    EXPECT_EQ(ds->GetHiddenPoints().size(), 1u);
    EXPECT_EQ(ds->Count(), 1);
    // A hidden point is out of the main list, so it has no index, though the object lives on and
    // the pointer stays valid.
    EXPECT_EQ(ds->IndexOf(p), -1);
    EXPECT_EQ(ds->IndexOf(ds->Get(0)), 0);
    // The same object returns to the place its X calls for, in front of the point at X 2.
    ds->UnHidePoint(p);
    EXPECT_TRUE(ds->GetHiddenPoints().empty());
    EXPECT_EQ(ds->IndexOf(p), 0);
}

TEST(DataSetReduce, KeepsPointsAfterTheLimit)
{
    struct Case
    {
        std::initializer_list<double> Xs;
        QList<double> Kept;
    };
    // The limit is the last X less the default time limit of 7, here 20 - 7 = 13. In the first
    // case 10 and 12 lie below it, and 13 goes along with them. In the second the list already
    // begins at the limit, and nothing is removed.
    for (const Case &c : {Case{{10, 12, 13, 20}, {20}}, Case{{13, 14, 20}, {13, 14, 20}}}) {
        TQyvDataSetPtr ds = DataSetWith(c.Xs);
        ds->Reduce(false, true);
        EXPECT_EQ(XsOf(*ds), c.Kept);
    }
}

TEST(DataSetReduce, InhibitedSetsAreNeverReducedAndHiddenAndReferencePointsAreTrimmedToo)
{
    TQyvDataSetPtr inhibited(new TQyvDataSet);
    inhibited->SetInhibitSort(true);
    for (double x : {1, 2, 20})
        inhibited->AppendPoint(Point(x));
    inhibited->Reduce(false, true);
    // All three points stay, although 1 and 2 lie below 20 - 7 = 13.
    EXPECT_EQ(inhibited->Count(), 3);

    TQyvDataSetPtr ds = DataSetWith({15, 20});
    ds->AddReferencePoint(Point(1));
    ds->AddReferencePoint(Point(19));
    ds->AppendPoint(Point(2));
    ds->DoQuickSort();
    // After the sort, index 0 is the point at X 2, so a point below the limit now sits in the
    // hidden list.
    ds->HidePoint(ds->Get(0));
    // The entry refers to the point at X 15, which survives the reduction; the list is emptied all
    // the same.
    ds->GetListWithIndexPoints() = {ds->Get(0)};
    ds->Reduce(false, true); // limit 13: no plain point goes
    EXPECT_EQ(XsOf(*ds), (QList<double>{15, 20}));
    EXPECT_TRUE(ds->GetHiddenPoints().empty());
    // Of the reference points 1 and 19, only 19 lies above the limit of 13.
    EXPECT_EQ(ds->GetReferencePointsCount(), 1);
    EXPECT_TRUE(ds->GetListWithIndexPoints().empty());
}

TEST(DataSetStatistics, AnEmptySetGetsTheDefaultRanges)
{
    // A fixed clock makes the X range of an empty set predictable: it starts at the present time
    // and is one day long, 45000.5 to 45001.5.
    SetClock(std::make_unique<TFixedClock>(45000.5));
    TQyvDataSetPtr ds(new TQyvDataSet);
    // Set beforehand to show that the update clears it when there are no points.
    ds->SetIsSyncPointDefined(true);
    ds->UpdateDataInformation(nullptr, nullptr);
    EXPECT_EQ(ds->GetMinY_InDataSource(), 0);
    EXPECT_EQ(ds->GetMaxY_InDataSource(), 1);
    EXPECT_EQ(ds->GetMinX_InDataSource(), 45000.5);
    EXPECT_EQ(ds->GetMaxX_InDataSource(), 45001.5);
    EXPECT_EQ(ds->GetOrdinalMinX(), 1);
    EXPECT_EQ(ds->GetOrdinalMaxX(), 10);
    EXPECT_FALSE(ds->GetIsSyncPointDefined());
    // The clock is shared by the whole program, so it is put back.
    SetClock(nullptr);
}

TEST(DataSetStatistics, FullIncrementalAndFirstPointRemovalUpdates)
{
    TQyvDataSetPtr ds = DataSetWith({3, 1, 2}); // Y 30, 10, 20
    ds->DoQuickSort();
    ds->SetVariable(std::make_unique<TBrowseItem>());
    ds->UpdateDataInformation(nullptr, nullptr);
    EXPECT_EQ(ds->GetMinX_InDataSource(), 1);
    EXPECT_EQ(ds->GetMaxX_InDataSource(), 3);
    EXPECT_EQ(ds->GetMinY_InDataSource(), 10);
    EXPECT_EQ(ds->GetMaxY_InDataSource(), 30);
    EXPECT_EQ(ds->Get(2)->OrdinalNo, 3); // renumbered
    EXPECT_EQ(ds->GetTheSyncPoint(), 1); // follows the data
    EXPECT_FALSE(ds->GetIsSyncPointDefined());

    // AddPoint returns the stored point, and passing it on lets the update widen the ranges:
    // maximum X goes from 3 to 4 and maximum Y from 30 to 50.
    TXYPoint *added = ds->AddPoint(Point(4, 50));
    ds->UpdateDataInformation(added, nullptr);
    EXPECT_EQ(ds->GetMaxX_InDataSource(), 4);
    EXPECT_EQ(ds->GetMaxY_InDataSource(), 50);

    ds->AddPoint(Point(0.5, 15)); // first, not an extreme
    ds->UpdateDataInformation(nullptr, nullptr);
    // Delete hands the point over to the caller. It has to stay alive until the update has seen
    // it, so it is held in a variable.
    auto removed = ds->Delete(0);
    ds->UpdateDataInformation(nullptr, removed.get());
    // The low end of X moves from the removed 0.5 to the next point, at 1.
    EXPECT_EQ(ds->GetMinX_InDataSource(), 1);
    EXPECT_EQ(ds->GetMinY_InDataSource(), 10);
}

// A NaN or infinite X or Y has no place in a plot: the extremes the axes are scaled to and the
// means are those of the other points, whichever way the statistics are brought up to date.
TEST(DataSetStatistics, PointsWithoutAPlaceInThePlotLeaveTheExtremesAndMeansAlone)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A point counts only when both X and Y are finite. In the first case (1, NaN) gives up its X
    // as well, so the minimum X is 2 and the mean Y is (20 + 30) / 2 = 25. In the third only (1,
    // 10) and (2, 20) remain, with a mean of 15.
    const struct
    {
        const char *Name;
        std::vector<std::pair<double, double>> Points; // in X order
        double MinX, MaxX, MinY, MaxY, MeanY;
    } cases[] = {
        {"a NaN value first", {{1, nan}, {2, 20}, {3, 30}}, 2, 3, 20, 30, 25},
        {"infinite values between", {{1, 10}, {2, inf}, {3, -inf}, {4, 40}}, 1, 4, 10, 40, 25},
        {"infinite and NaN times at the ends", {{-inf, 5}, {1, 10}, {2, 20}, {inf, 50}, {nan, 60}}, 1, 2, 10, 20, 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TQyvDataSetPtr ds(new TQyvDataSet);
        for (const auto &[x, y] : c.Points)
            ds->AppendPoint(Point(x, y));
        ds->UpdateDataInformation(nullptr, nullptr);
        EXPECT_EQ(ds->GetMinX_InDataSource(), c.MinX);
        EXPECT_EQ(ds->GetMaxX_InDataSource(), c.MaxX);
        EXPECT_EQ(ds->GetMinY_InDataSource(), c.MinY);
        EXPECT_EQ(ds->GetMaxY_InDataSource(), c.MaxY);
        EXPECT_EQ(ds->GetMeanY(), c.MeanY);
        // A point added at the end widens nothing.
        for (const double y : {nan, inf, -inf}) {
            // X lies one beyond the present maximum and would widen the range by itself; the
            // unusable Y keeps it out.
            TXYPoint *added = ds->AddPoint(Point(c.MaxX + 1, y));
            ds->UpdateDataInformation(added, nullptr);
        }
        EXPECT_EQ(ds->GetMaxX_InDataSource(), c.MaxX);
        EXPECT_EQ(ds->GetMinY_InDataSource(), c.MinY);
        EXPECT_EQ(ds->GetMaxY_InDataSource(), c.MaxY);
    }

    // The first point goes and the next one has no place: the low X end is the point after it.
    TQyvDataSetPtr ds(new TQyvDataSet);
    for (const auto &[x, y] : std::vector<std::pair<double, double>>{{0.5, 15}, {1, nan}, {2, 10}, {3, 30}})
        ds->AppendPoint(Point(x, y));
    ds->UpdateDataInformation(nullptr, nullptr);
    auto removed = ds->Delete(0);
    ds->UpdateDataInformation(nullptr, removed.get());
    EXPECT_EQ(ds->GetMinX_InDataSource(), 2);

    // Nothing but such points: the ranges of an empty set.
    TQyvDataSetPtr none(new TQyvDataSet);
    none->AppendPoint(Point(nan, 1));
    none->AppendPoint(Point(1, inf));
    none->UpdateDataInformation(nullptr, nullptr);
    EXPECT_EQ(none->GetMinY_InDataSource(), 0);
    EXPECT_EQ(none->GetMaxY_InDataSource(), 1);
    // The start is the present time, which is not fixed here, so only the width of 1 can be
    // checked.
    EXPECT_EQ(none->GetMaxX_InDataSource(), none->GetMinX_InDataSource() + 1);
    EXPECT_EQ(none->GetMeanY(), 0);
}

TEST(DataSetStatistics, MeansRenumberAndTheAreaIsInUnitsOfTheKey)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    ds->AppendPoint(Point(0, 1));
    ds->AppendPoint(Point(1, 3));
    // An ordinal far from the point's position, to show that the area by X ignores it and the area
    // by ordinal uses it.
    ds->Get(1)->OrdinalNo = 9;
    // One day (or one X unit) at a mean of 2; by ordinal, eight steps.
    EXPECT_EQ(ds->TotalAreaUnderCurve(), 2);
    // Gives the ordinal axis a span of 9 - 1 = 8, so the area becomes 8 × 2 = 16.
    ds->Get(0)->OrdinalNo = 1;
    ds->SetSortOrderOrdinal(true);
    EXPECT_EQ(ds->TotalAreaUnderCurve(), 16);
    ds->SetSortOrderOrdinal(false);
    // Asking for a mean brings the statistics up to date and renumbers the points, so the 9 set
    // above becomes 2. The area checks must come first because they need the 9.
    EXPECT_EQ(ds->GetMeanY(), 2);
    EXPECT_EQ(ds->Get(1)->OrdinalNo, 2);
    EXPECT_EQ(ds->GetMeanX(), 0.5);
    TQyvDataSetPtr empty(new TQyvDataSet);
    // An empty set answers 0, where dividing by its point count would give no number.
    EXPECT_EQ(empty->GetMeanY(), 0);
    EXPECT_EQ(empty->TotalAreaUnderCurve(), 0);
}

TEST(DataSetAnimation, CountsOnlyPointsUpToTheAnimationTime)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    // Both variables are shared by the whole program. While the first is true, Count and Last also
    // see only points up to the animation time.
    AnimationRunning = true;
    AnimationTime = 2;
    // The point at X 3 is stored although it lies beyond the time; it is counted again as soon as
    // the animation is off.
    for (double x : {1, 2, 3})
        ds->AddPoint(Point(x));
    EXPECT_EQ(ds->GetAnimatedCount(), 2);
    EXPECT_EQ(ds->Count(), 2);
    EXPECT_EQ(ds->Last()->XValue, 2);
    // Switched off before the last check and for later tests, whose counts would otherwise be cut
    // short.
    AnimationRunning = false;
    EXPECT_EQ(ds->Count(), 3);
}

TEST(DataSetLookup, SimilarPointsAreFoundAmongEqualX)
{
    // The first round has nothing but points at X 5; the second puts neighbours on both sides, so
    // the search has to find the run of equal X and stay within it.
    for (std::initializer_list<double> others : {std::initializer_list<double>{}, {1, 2, 9, 10}}) {
        TQyvDataSetPtr ds(new TQyvDataSet);
        for (double x : others)
            ds->AppendPoint(Point(x, 0));
        for (double y : {7, 8, 9})
            ds->AddPoint(Point(5, y));
        // Finding Y 7, 8 and 9 in turn covers the first, the middle and the last point of the run.
        for (double y : {7, 8, 9}) {
            TXYPoint *found = ds->GetSimilarPoint(TXYPoint(5, y));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->YValue, y);
        }
        // Three ways to miss: the X exists without this Y, the Y exists without this X, and the X
        // lies beyond the last point.
        EXPECT_EQ(ds->GetSimilarPoint(TXYPoint(5, 6)), nullptr);
        EXPECT_EQ(ds->GetSimilarPoint(TXYPoint(4, 7)), nullptr);
        EXPECT_EQ(ds->GetSimilarPoint(TXYPoint(50, 7)), nullptr);
    }
    TQyvDataSetPtr inhibited(new TQyvDataSet);
    inhibited->SetInhibitSort(true);
    // X falls from 3 to 1, so a search that relies on ascending X could not be used for this set.
    inhibited->AppendPoint(Point(3, 1));
    inhibited->AppendPoint(Point(1, 2));
    EXPECT_EQ(inhibited->GetSimilarPoint(TXYPoint(1, 2)), inhibited->Get(1));
}

// Makes a set whose variable carries the given parameter name, the source of its axis text. The
// name is filled in before the set takes over the item.
TQyvDataSetPtr Named(const QString &name)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    auto item = std::make_unique<TBrowseItem>();
    item->GetUniqueParameterInformation().SetParameterName(name);
    ds->SetVariable(std::move(item));
    return ds;
}

TEST(DataSetAxisTexts, AncestorNamesSortedOnceInBrackets)
{
    // The blanks around one name and the small letter in the other are deliberate: they have to
    // end up as a single "Glucose".
    TQyvDataSetPtr lactate = Named("Lactate"), glucose = Named(" Glucose "), glucose2 = Named("glucose");
    EXPECT_EQ(glucose->GetYAxisText(), "Glucose");
    TQyvDataSetPtr calculated(new TQyvDataSet);
    calculated->GetAncestorDataSets() = {lactate.get(), glucose.get()};
    EXPECT_EQ(calculated->GetYAxisText(), "(Glucose, Lactate)");
    // A null ancestor is passed over, and names that differ only in letter case are listed once.
    calculated->GetAncestorDataSets() = {glucose.get(), glucose2.get(), nullptr};
    EXPECT_EQ(calculated->GetYAxisText(), "(Glucose)");
    calculated->GetAncestorDataSets().clear();
    EXPECT_EQ(calculated->GetYAxisText(), "");
    EXPECT_EQ(calculated->GetXAxisText(), "");

    TQyvDataSetPtr yy(new TYYDataSet);
    yy->GetAncestorDataSets() = {lactate.get(), glucose.get()};
    // This type uses the ancestors one by one, without brackets: the second names the X axis and
    // the first names the Y axis.
    EXPECT_EQ(yy->GetXAxisText(), "Glucose");
    EXPECT_EQ(yy->GetYAxisText(), "Lactate");
    EXPECT_TRUE(yy->GetInhibitSort());
    EXPECT_EQ(yy->GetSupportedAxisFormats_X(), TTheSerieAxisCapabilities{sacValue});
    TQyvDataSetPtr video(new TVideoDataSet);
    video->SetVariable(std::make_unique<TBrowseItem>());
    EXPECT_EQ(video->GetYAxisText(), "");
}

TEST(DataSetCopy, OwnPointCopiesSharedAncestorsNoHiddenPoints)
{
    TQyvDataSetPtr ancestor(new TQyvDataSet);
    TQyvDataSetPtr source = DataSetWith({1, 2});
    auto sd = std::make_unique<TStdDevPoint>(3, 4);
    sd->StandardDev = 0.5;
    source->AppendPoint(std::move(sd));
    source->AddReferencePoint(Point(7));
    source->AddControlPoint(std::make_unique<TRecordDelimiterPoint>(1.5, 0));
    // Hides the point at X 1, so the copy should hold only X 2 and 3.
    source->HidePoint(source->Get(0));
    source->GetAncestorDataSets().push_back(ancestor.get());
    source->SetCaption("Lac");
    source->SetIndex100(50);
    source->SetTheSyncPointOrdinal(4);
    auto item = std::make_unique<TSingleFileVariable>();
    item->GetUniqueParameterInformation().SetParameterName("Lactate");
    source->SetVariable(std::move(item));
    source->SetUnitInUseY("mM");
    source->SetCustomUniqueParameterInformation(std::make_unique<TUniqueParameterInformation>());

    TQyvDataSetPtr dest(new TQyvDataSet);
    // A point that must disappear; it is added before the subscription, so its arrival is not
    // among the recorded events.
    dest->AppendPoint(Point(99));
    TRecordingSubscriber subscriber;
    subscriber.Subscribe(*dest);
    dest->Assign(*source);
    // The order counts: the index changes from 100 to 50 before the old points are cleared.
    EXPECT_EQ(subscriber.Events, (QStringList{"Index100Changed", "AllPointsCleared"}));
    EXPECT_EQ(XsOf(*dest), (QList<double>{2, 3}));
    // The copy has point objects of its own, so changing or deleting one in the source leaves it
    // untouched.
    EXPECT_NE(dest->Get(0), source->Get(0));
    // The cast succeeds only if the copy kept the derived type; a copy made as a plain point would
    // lose StandardDev.
    ASSERT_NE(dynamic_cast<TStdDevPoint *>(dest->Get(1)), nullptr);
    EXPECT_EQ(static_cast<TStdDevPoint *>(dest->Get(1))->StandardDev, 0.5);
    EXPECT_EQ(dest->GetReferencePointsCount(), 1);
    ASSERT_EQ(dest->GetControlPoints().size(), 1u);
    EXPECT_NE(dynamic_cast<TRecordDelimiterPoint *>(dest->GetControlPoints().front().get()), nullptr);
    EXPECT_TRUE(dest->GetHiddenPoints().empty());
    // Ancestors are shared and not copied: the list holds the same pointer as the source.
    EXPECT_EQ(dest->GetAncestorDataSets(), (std::vector<TQyvDataSet *>{ancestor.get()}));
    EXPECT_EQ(dest->GetCaption(), "Lac");
    EXPECT_EQ(dest->GetIndex100(), 50);
    EXPECT_EQ(dest->GetTheSyncPointOrdinal(), 0); // not copied
    // The variable is cloned with its own derived type, and the next check shows that it is a
    // separate object.
    ASSERT_NE(dynamic_cast<TSingleFileVariable *>(dest->GetVariable()), nullptr);
    EXPECT_NE(dest->GetVariable(), source->GetVariable());
    EXPECT_EQ(dest->GetYAxisText(), "Lactate");
    EXPECT_EQ(dest->GetUnitInUseY(), "mM");
    ASSERT_NE(dest->GetCustomUniqueParameterInformation(), nullptr);
    EXPECT_NE(dest->GetCustomUniqueParameterInformation(), source->GetCustomUniqueParameterInformation());

    // A data set cannot be assigned to a point; the mismatch raises an exception and does not copy
    // in part.
    TXYPoint notADataSet;
    EXPECT_THROW(notADataSet.Assign(*source), EConvertError);
}

TEST(DataSetCopy, EveryPointKeepsItsKindAndValues)
{
    TQyvDataSetPtr source(new TQyvDataSet);
    auto plain = std::make_unique<TXYPoint>(1.25, -3.5);
    plain->OrdinalNo = 42; // set apart from X, as a renumbered list has it
    source->AppendPoint(std::move(plain));
    auto targeted = std::make_unique<TTargetedPoint>(2, 7);
    targeted->Target = "bed 3";
    source->AppendPoint(std::move(targeted));
    source->AppendPoint(std::make_unique<TSpecialPoint>(3, 0));
    // A point built without values is copied like the others.
    source->AppendPoint(std::make_unique<TXYPoint>());

    TQyvDataSetPtr dest(new TQyvDataSet);
    dest->Assign(*source);
    ASSERT_EQ(dest->Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const TXYPoint &copy = *dest->Get(i);
        const TXYPoint &original = *source->Get(i);
        EXPECT_NE(&copy, &original);
        // For classes with virtual functions, typeid on a reference gives the real type of the
        // object, so a copy reduced to its base class is caught.
        EXPECT_EQ(typeid(copy), typeid(original)) << i;
        EXPECT_EQ(copy.XValue, original.XValue) << i;
        EXPECT_EQ(copy.YValue, original.YValue) << i;
        EXPECT_EQ(copy.OrdinalNo, original.OrdinalNo) << i;
    }
    EXPECT_EQ(dest->Get(0)->OrdinalNo, 42);
    EXPECT_EQ(static_cast<const TTargetedPoint *>(dest->Get(1))->Target, "bed 3");
}

TEST(DataSetCopy, VideoDataSetCopiesItsFiles)
{
    TQyvDataSetPtr source(new TVideoDataSet), dest(new TVideoDataSet);
    auto &s = static_cast<TVideoDataSet &>(*source);
    s.AVIFileNamePath = "/v/";
    s.AVIFileNamesOnly = QStringList{"a.avi"};
    s.CurrentAVIFileNumber = 2;
    // An old entry in the target shows that Assign replaces the list and does not add to it.
    static_cast<TVideoDataSet &>(*dest).AVIFileNamesOnly = QStringList{"old.avi"};
    dest->Assign(*source);
    const auto &d = static_cast<const TVideoDataSet &>(*dest);
    EXPECT_EQ(d.AVIFileNamePath, "/v/");
    EXPECT_EQ(d.AVIFileNamesOnly, QStringList{"a.avi"});
    EXPECT_EQ(d.CurrentAVIFileNumber, 2);
}

TEST(DataSetCopy, YVersusYDataSetCopiesItsLine)
{
    TQyvDataSetPtr source(new TYYDataSet), dest(new TYYDataSet);
    auto &s = static_cast<TYYDataSet &>(*source);
    s.a0 = 2.2;
    s.a1 = 0.6;
    s.R2 = 0.6;
    // The call goes through the base class pointer, so it must still reach the fields that only
    // TYYDataSet has.
    dest->Assign(*source);
    const auto &d = static_cast<const TYYDataSet &>(*dest);
    EXPECT_EQ(d.a0, 2.2);
    EXPECT_EQ(d.a1, 0.6);
    EXPECT_EQ(d.R2, 0.6);
}

TEST(SeriesLineWidth, TenthsOfAMillimetreInPixelsAtLeastOne)
{
    // The width is shared by the whole program, so it is saved here and restored at the end.
    const int32_t saved = SeriesLineWidthInDeciMM;
    EXPECT_EQ(SeriesLineWidthInDeciMM, 3);
    UpdateSeriesLineWidthInPixels(96); // 96 × 1000 div 254 = 377; × 3 div 1000 = 1
    EXPECT_EQ(SeriesLineWidthInPixels, 1);
    UpdateSeriesLineWidthInPixels(600); // 2362 × 3 div 1000 = 7
    EXPECT_EQ(SeriesLineWidthInPixels, 7);
    // A width of 0 would come out as 0 pixels; the lower bound makes it 1, so a line stays
    // visible.
    SeriesLineWidthInDeciMM = 0;
    UpdateSeriesLineWidthInPixels(600);
    EXPECT_EQ(SeriesLineWidthInPixels, 1);
    SeriesLineWidthInDeciMM = saved;
    // Recalculates the pixel width from the restored value. No resolution is passed, so only the
    // lower bound can be checked.
    UpdateSeriesLineWidthInPixels();
    EXPECT_GE(SeriesLineWidthInPixels, 1);
}

} // namespace
