/*
 * Checks two operations that do not combine inputs value by value at common X values. Merging puts
 * the points of all inputs into one series sorted by X, with offsets applied and values converted
 * to the first input's unit. Clustering handles each input on its own and replaces the points of
 * each interval by one point with their mean, on a grid centred on the sync point. The math's
 * Constant is the width of that interval in days.
 */
#include "series_math_test_support.h"

#include "core/units/unit_converter.h"

TEST_F(SeriesMathTest, MergeGivesOneSortedSeriesOfAllPointsWithTheirOffsets)
{
    TUnitConverter converter;
    converter.AddUnit("mmol/L", "", true, 1, 0, "");
    converter.AddUnit("µmol/L", "mmol/L", false, 1000, 0, "");
    Math.SetUnitConverter(&converter);
    const double eight = 45000 + 8.0 / 24;
    const double nine = 45000 + 9.0 / 24;
    auto A = MakeSerie("A", {{eight, 1}, {nine, 2}}, "mmol/L");
    auto B = MakeSerie("B", {{eight, 1000}, {nine, 3000}}, "µmol/L");
    // B's points move one day later and up by 1000 of B's own unit, so 1000 and 3000 become 2000
    // and 4000.
    B->GetDataSet()->SetOffsetXNoEvent(1);
    B->GetDataSet()->SetOffSetY(1000);
    auto E = MakeSerie("E", {}, "mmol/L");
    // B comes first, so its unit is the one of the result: A's 1 and 2 mmol/L become 1000 and
    // 2000. The empty input adds no points but is named in the caption and counted among the
    // ancestors.
    ASSERT_TRUE(Run(ctMerge, {B.get(), E.get(), A.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    EXPECT_EQ(Result().GetCaption(), "Merged(B, E, A)");
    EXPECT_EQ(Result().GetUnitInUseY(), "µmol/L");
    ExpectPoints(Result(), {{eight, 1000}, {nine, 2000}, {eight + 1, 2000}, {nine + 1, 4000}});
    // The third point is B's first one; its ordinal number is raised by one, as its X is.
    EXPECT_EQ(Result().Get(2)->OrdinalNo, B->GetDataSet()->Get(0)->OrdinalNo + 1);
    EXPECT_EQ(Result().Get(0)->ClassName(), "TXYPoint");
    EXPECT_EQ(Result().GetAncestorDataSets().size(), 3u);
}

TEST_F(SeriesMathTest, MergeOfASinglePoint)
{
    auto S = MakeSerie("S", {{5, 7}});
    ASSERT_TRUE(Run(ctMerge, {S.get()}));
    EXPECT_EQ(Result().GetCaption(), "Merged(S)");
    ExpectPoints(Result(), {{5, 7}});
}

// One series around a sync point at noon, with an interval of half an hour. The distances in
// minutes are chosen so that one interval holds two points and one between the others holds none.
class SeriesMathCluster : public SeriesMathTest
{
protected:
    static constexpr double Noon = 45000.5;
    static constexpr double Minute = 1.0 / (24 * 60);
    std::unique_ptr<TSerie> A = MakeSerie("A", {{Noon - 20 * Minute, 9},
                                                {Noon + 5 * Minute, 2},
                                                {Noon + 10 * Minute, 4},
                                                {Noon + 40 * Minute, 6},
                                                {Noon + 100 * Minute, 8}});
    void SetUp() override
    {
        // The base registers the operations; without it ctCluster would not be found.
        SeriesMathTest::SetUp();
        A->GetDataSet()->SetTheSyncPoint(Noon);
        // Half an hour in days. A calculation sets Constant back to 0, so this serves one run per
        // test.
        Math.Constant = 1.0 / 48;
    }
};

TEST_F(SeriesMathCluster, OnePointPerIntervalCentredOnTheSyncPointsGrid)
{
    ASSERT_TRUE(Run(ctCluster, {A.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    EXPECT_EQ(Result().GetCaption(), "Cluster( A, 30 minutes)");
    const double c = 1.0 / 48;
    // The interval around noon reaches from -15 to +15 minutes and holds 2 and 4, mean 3. The
    // point at -20 goes to -30, the one at 40 to 30 and the one at 100 to 90. The interval around
    // 60 is empty and gives no point.
    ExpectPoints(Result(), {{-1 * c + Noon, 9}, {Noon, 3}, {c + Noon, 6}, {3 * c + Noon, 8}});
    EXPECT_DOUBLE_EQ(Result().GetTheSyncPoint(), Noon);
    EXPECT_EQ(Result().GetAncestorDataSets(), std::vector<TQyvDataSet *>{A->GetDataSet()});
}

TEST_F(SeriesMathCluster, SynchronisedInputsClusterAroundZero)
{
    // X now counts from the sync point, so the same grid lies around 0 and the result's own sync
    // point is 0 too.
    Math.SetDataSetCalculationBase({dsciSynchronized});
    ASSERT_TRUE(Run(ctCluster, {A.get()}));
    const double c = 1.0 / 48;
    ExpectPoints(Result(), {{-1 * c, 9}, {0, 3}, {c, 6}, {3 * c, 8}});
    EXPECT_DOUBLE_EQ(Result().GetTheSyncPoint(), 0);
}

TEST_F(SeriesMathCluster, EachInputSeparatelyAndNothingForAnEmptyOne)
{
    auto E = MakeSerie("E", {});
    // 50 minutes lies between 45 and 75 and so goes to the interval centred on 60 minutes, two
    // steps from noon.
    auto S = MakeSerie("S", {{Noon + 50 * Minute, 1}});
    S->GetDataSet()->SetTheSyncPoint(Noon);
    ASSERT_TRUE(Run(ctCluster, {E.get(), S.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 2u);
    EXPECT_EQ(Result(0).GetCaption(), "Cluster( E, 30 minutes)");
    ExpectPoints(Result(0), {});
    ExpectPoints(Result(1), {{Noon + 2.0 / 48, 1}});
}

TEST_F(SeriesMathCluster, NoIntervalGivesNoClusters)
{
    // Without a width there is no grid to put the points on; the calculation still succeeds and
    // gives a named, empty result.
    Math.Constant = 0;
    ASSERT_TRUE(Run(ctCluster, {A.get()}));
    EXPECT_EQ(Result().GetCaption(), "Cluster( A, 0 minutes)");
    ExpectPoints(Result(), {});
}
