/*
 * Checks the walk over the X values of several inputs that the combining operations share, and the
 * engine around it. The walk visits the X values of all inputs in ascending order and takes from
 * each input its own value, an interpolated one or none, depending on the interval, the operation
 * and DoNotInterpolate. Further tests cover how X is read and rounded for each kind of scale, and
 * how units are brought together. The engine is used in a fixed order: set the type, add the
 * inputs, calculate; afterwards it has forgotten inputs and parameters but keeps the results.
 */
#include "series_math_test_support.h"

#include "core/series/event_serie.h"
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"

#include <cmath>

// Two inputs sampled at 8 and 9 and at 8.5 and 9.5.
class CommonXWalk : public SeriesMathTest
{
protected:
    // Between its points A gives 15 at 8.5, and B gives 2 at 9. The interval both cover is 8.5 to
    // 9.
    std::unique_ptr<TSerie> A = MakeSerie("A", {{8, 10}, {9, 20}});
    std::unique_ptr<TSerie> B = MakeSerie("B", {{8.5, 1}, {9.5, 3}});
};

TEST_F(CommonXWalk, SumKeepsToTheIntervalBothInputsCoverAndInterpolatesThePreviousPoint)
{
    ASSERT_TRUE(Run(ctPlus, {A.get(), B.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    // 8 lies before B's start and 9.5 after A's end, so neither gives a sum; no value is carried
    // beyond an input's ends.
    ExpectPoints(Result(), {{8.5, 15 + 1}, {9, 20 + 2}});
    EXPECT_EQ(Result().GetCaption(), "Sum( A, B)");
    EXPECT_EQ(Result().GetAncestorDataSets(), (std::vector<TQyvDataSet *>{A->GetDataSet(), B->GetDataSet()}));
    EXPECT_EQ(Result().GetCalcType(), ctPlus);
}

TEST_F(CommonXWalk, MeanWithoutTheCommonIntervalUsesTheInputsThatHaveStartedAndNotEnded)
{
    ASSERT_TRUE(Run(ctMean, {A.get(), B.get()}));
    // At 8 and at 9.5 one input stands alone, and the mean is divided by the number of values
    // present, not by the number of inputs.
    ExpectPoints(Result(), {{8, 10}, {8.5, (15 + 1) / 2.0}, {9, (20 + 2) / 2.0}, {9.5, 3}});
    EXPECT_EQ(Result().GetCaption(), "Mean( A, B)");
}

TEST_F(CommonXWalk, ANameWithBlanksAroundItIsNamedOnceWithOneBlankBefore)
{
    A->SetCaption(QStringLiteral("  A "));
    ASSERT_TRUE(Run(ctMean, {A.get(), B.get()}));
    EXPECT_EQ(Result().GetCaption(), "Mean( A, B)");
}

TEST_F(CommonXWalk, MeanWithTheCommonIntervalAskedFor)
{
    // Narrows the mean to the interval that a sum uses by itself: (15 + 1) / 2 at 8.5 and (20 + 2)
    // / 2 at 9.
    Math.UseOnlyLeastCommonInterval = true;
    ASSERT_TRUE(Run(ctMean, {A.get(), B.get()}));
    ExpectPoints(Result(), {{8.5, 8}, {9, 11}});
}

TEST_F(CommonXWalk, WithoutInterpolationOnlyTheInputsWithAPointThereCount)
{
    Math.DoNotInterpolate = true;
    ASSERT_TRUE(Run(ctMean, {A.get(), B.get()}));
    ExpectPoints(Result(), {{8, 10}, {8.5, 1}, {9, 20}, {9.5, 3}});
}

TEST_F(CommonXWalk, WithoutInterpolationTheSumSkipsEveryPointThatWouldNeedOne)
{
    // A sum of this type needs a value from each input, and these two share no X. The result is an
    // empty data set, not a failed calculation.
    Math.DoNotInterpolate = true;
    ASSERT_TRUE(Run(ctPlus, {A.get(), B.get()}));
    ExpectPoints(Result(), {});
}

TEST_F(CommonXWalk, EqualXValuesMeetWithoutInterpolation)
{
    auto C = MakeSerie("C", {{8, 1}, {9, 2}});
    ASSERT_TRUE(Run(ctPlus, {A.get(), C.get()}));
    // Inputs with the same X step forward together, which gives one point per X and not one for
    // each input.
    ExpectPoints(Result(), {{8, 11}, {9, 22}});
}

TEST_F(CommonXWalk, AnEmptyInputPreventsEveryResultOfTheCommonInterval)
{
    auto empty = MakeSerie("E", {});
    // An empty input covers no interval, so none is common to both. The result still exists, and
    // its caption names both inputs.
    ASSERT_TRUE(Run(ctPlus, {A.get(), empty.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    ExpectPoints(Result(), {});
    EXPECT_EQ(Result().GetCaption(), "Sum( A, E)");
}

TEST_F(CommonXWalk, AnEmptyInputIsLeftOutOfTheFullInterval)
{
    auto empty = MakeSerie("E", {});
    // The empty input stands first, which shows that the walk does not take its start from the
    // first input.
    ASSERT_TRUE(Run(ctSum, {empty.get(), A.get()}));
    ExpectPoints(Result(), {{8, 10}, {9, 20}});
}

TEST_F(CommonXWalk, ASinglePointInputTakesPartOnlyAtItsOwnX)
{
    auto single = MakeSerie("S", {{8.5, 100}});
    ASSERT_TRUE(Run(ctSum, {A.get(), single.get()}));
    // One point makes no line, so the 100 counts at 8.5 alone, added to A's interpolated 15; 8 and
    // 9 keep A's own values.
    ExpectPoints(Result(), {{8, 10}, {8.5, 115}, {9, 20}});
}

TEST_F(CommonXWalk, TheEngineForgetsItsInputsAndParametersAfterEveryCalculation)
{
    Math.Constant = 3;
    Math.CustomCalcData = "data";
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    // Without this the next run would add its series to the old ones and combine both sets.
    EXPECT_TRUE(Math.GetDataSetsIn().empty());
    EXPECT_EQ(Math.Constant, 0);
    EXPECT_TRUE(Math.CustomCalcData.isEmpty());
    // The pointer to a single result serves just while a calculation runs; finished results are
    // read from the list.
    EXPECT_EQ(Math.GetResulTQyvDataSet(), nullptr);
}

TEST_F(CommonXWalk, WithoutInputsThereIsNoResult)
{
    Math.Constant = 3;
    // Leaves a result behind, so that the empty list below shows that a calculation without inputs
    // also drops earlier results.
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    Math.SetCalcType(ctSum);
    EXPECT_FALSE(Math.DoCalc());
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
    EXPECT_EQ(Math.Constant, 0);
}

TEST_F(CommonXWalk, ResultsTakenOverByASeriesOutliveTheEngine)
{
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    // The series has to become a user of the data set before the engine lets go of its results.
    std::unique_ptr<TSerieObject> shown = CreateSeriesObject(ctSum, Math.GetResulTQyvDataSets().front());
    Math.EmptyResulTQyvDataSets();
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
    // One user is left, the series; the engine's own share is gone.
    ASSERT_EQ(shown->GetDataSet()->GetNoOfUsers(), 1);
    ExpectPoints(*shown->GetDataSet(), {{8, 10}, {9, 20}});
}

TEST_F(CommonXWalk, InputsAreSortedBeforeTheWalk)
{
    auto unsorted = MakeSerie("U", {});
    // Holds sorting back while the points go in as 9, 8; otherwise the data set could put them in
    // order itself and the test would show nothing.
    unsorted->GetDataSet()->SetInhibitSort(true);
    unsorted->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(9, 2));
    unsorted->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(8, 1));
    unsorted->GetDataSet()->SetInhibitSort(false);
    ASSERT_TRUE(Run(ctSum, {unsorted.get()}));
    ExpectPoints(Result(), {{8, 1}, {9, 2}});
}

// Results are handed to their data set in pieces; a long result must come out whole, in order,
// numbered and with statistics over all of its points.
TEST_F(SeriesMathTest, ALongResultIsCompleteInOrderAndCountedOverAllPoints)
{
    constexpr int n = 10000;
    std::vector<TestPoint> a, b;
    for (int i = 0; i < n; ++i) {
        // A follows Y = X and B follows Y = 2X - 1, half a step later, so that each X needs one
        // input interpolated.
        a.push_back({static_cast<double>(i), static_cast<double>(i)});
        b.push_back({i + 0.5, 2.0 * i});
    }
    const auto A = MakeSerie("A", a);
    const auto B = MakeSerie("B", b);
    // On a value scale X is not rounded to milliseconds, so it can be compared as it is.
    Math.SetDataSetCalculationBase({dsciValueXScale});
    ASSERT_TRUE(Run(ctMinus, {A.get(), B.get()}));
    const TQyvDataSet &result = Result();
    // From B's first point (0.5) to A's last (n - 1): each X of both inputs once.
    ASSERT_EQ(result.Count(), 2 * (n - 1));
    for (int k = 0; k < result.Count(); ++k) {
        const TXYPoint &point = *result.GetPoints()[static_cast<size_t>(k)];
        // Two result points belong to each i: k = 6 is the one at 3.5 and k = 7 the one at 4.
        const int i = k / 2;
        // At i + 0.5 A is interpolated to i + 0.5; at i + 1 B is interpolated to 2i + 1.
        const bool atB = k % 2 == 0;
        // ASSERT stops at the first wrong point; a shift would otherwise be reported thousands of
        // times.
        ASSERT_DOUBLE_EQ(point.XValue, atB ? i + 0.5 : i + 1.0) << "point " << k;
        ASSERT_DOUBLE_EQ(point.YValue, atB ? 0.5 - i : -static_cast<double>(i)) << "point " << k;
        ASSERT_EQ(point.OrdinalNo, k + 1) << "point " << k;
    }
    // The greatest value is the first point and the least is the last one, where i is n - 2.
    // Statistics over a single piece of the result would miss one of the two.
    EXPECT_DOUBLE_EQ(result.GetMaxY_InDataSource(), 0.5);
    EXPECT_DOUBLE_EQ(result.GetMinY_InDataSource(), -(n - 2.0));
}

TEST_F(SeriesMathTest, TimeValuesMeetAtWholeMilliseconds)
{
    const double day = 45000 + 8.0 / 24;
    // 0.4 ms, less than half a millisecond, so it is rounded away and both points fall on the same
    // X.
    const double almostAMillisecond = 0.4 / MSecsPerDay;
    auto A = MakeSerie("A", {{day, 1}});
    auto B = MakeSerie("B", {{day + almostAMillisecond, 2}});
    Math.SetDataSetCalculationBase({dsci1900DateTimeXScale});
    ASSERT_TRUE(Run(ctPlus, {A.get(), B.get()}));
    // A sum needs both inputs and single points are not interpolated, so there is a point here
    // just because the two rounded X values are equal.
    ASSERT_EQ(Result().Count(), 1);
    EXPECT_DOUBLE_EQ(Result().First()->YValue, 3);
    // The X of the result is the rounded time, counted as whole milliseconds of the day: 8 hours
    // are 28800000.
    EXPECT_DOUBLE_EQ(Result().First()->XValue, 45000 + 28800000.0 / MSecsPerDay);
    EXPECT_EQ(Result().GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal}));
}

TEST_F(SeriesMathTest, ValueXValuesAreNotRounded)
{
    const double almostAMillisecond = 0.4 / MSecsPerDay;
    auto A = MakeSerie("A", {{10, 1}});
    auto B = MakeSerie("B", {{10 + almostAMillisecond, 2}});
    Math.SetDataSetCalculationBase({dsciValueXScale});
    ASSERT_TRUE(Run(ctSum, {A.get(), B.get()}));
    // The same tiny difference as in the time test now keeps the points apart, each with the value
    // of one input.
    EXPECT_EQ(Result().Count(), 2);
    EXPECT_EQ(Result().GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacValue, sacOrdinal}));
}

TEST_F(SeriesMathTest, NegativeElapsedTimesKeepTheirSignWhenRounded)
{
    auto A = MakeSerie("A", {});
    A->GetDataSet()->SetSupportedAxisFormats_X({sacOrdinal, sacElapsedTime});
    // 0.3 ms beyond -1.25 days, so it has to be rounded towards zero. Handling day and fraction
    // without regard to the sign would end at another time.
    A->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(-(1 + 0.25 + 0.3 / MSecsPerDay), 5));
    Math.SetDataSetCalculationBase({dsciRelativeDateTimeXScale});
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    ExpectPoints(Result(), {{-1.25, 5}});
    EXPECT_EQ(Result().GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacOrdinal, sacElapsedTime}));
}

TEST_F(SeriesMathTest, InputsAreReadWithTheirOffsetsSynchronisationAndIndex)
{
    auto A = MakeSerie("A", {{10, 50}, {12, 100}});
    TQyvDataSet &dataSet = *A->GetDataSet();
    dataSet.SetOffsetXNoEvent(1);
    dataSet.SetOffSetY(10);
    dataSet.SetTheSyncPoint(10);
    dataSet.SetIndex100(200);

    Math.SetDataSetCalculationBase({});
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    // Offsets are applied even when no calculation base is asked for: 10 + 1 and 50 + 10.
    ExpectPoints(Result(), {{11, 60}, {13, 110}});

    Math.SetDataSetCalculationBase({dsciSynchronized, dsciIndex});
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    // The sync point is subtracted after the X offset, 11 - 10 = 1. The index takes 200 as 100
    // percent and is applied after the Y offset: 60 / 200 * 100 = 30.
    ExpectPoints(Result(), {{1, 30}, {3, 55}});
}

TEST_F(SeriesMathTest, OrdinalInputsAreWalkedByTheirOrdinalNumbers)
{
    auto A = MakeSerie("A", {{45000.2, 1}, {45000.9, 2}});
    // The numbers start at 4, so they can be mistaken neither for positions in the list nor for
    // the times.
    A->GetDataSet()->Get(0)->OrdinalNo = 4;
    A->GetDataSet()->Get(1)->OrdinalNo = 5;
    Math.SetDataSetCalculationBase({dsciOrdinalXScale});
    EXPECT_TRUE(Math.GetOrdinal());
    ASSERT_TRUE(Run(ctSum, {A.get()}));
    ExpectPoints(Result(), {{4, 1}, {5, 2}});
    // The result must be ordered by its numbers too, since ordinals are the one X scale it
    // supports.
    EXPECT_TRUE(Result().GetSortOrderOrdinal());
    EXPECT_EQ(Result().GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacOrdinal}));
}

TEST_F(SeriesMathTest, OnlyPlainTimeSeriesAreTakenAsInputs)
{
    // A series of events is refused by AddSeries itself, so it does not get as far as the
    // calculation.
    TEventSerie events(nullptr);
    Math.SetCalcType(ctPlus);
    EXPECT_FALSE(Math.AddSeries(events));
    EXPECT_TRUE(Math.GetDataSetsIn().empty());
}

TEST_F(SeriesMathTest, ACalculationTypeWithoutOperationGivesNoResult)
{
    auto A = MakeSerie("A", {{1, 1}});
    // The series is added under a type that accepts it and the type is changed afterwards, so that
    // DoCalc meets inputs without an operation.
    Math.SetCalcType(ctPlus);
    ASSERT_TRUE(Math.AddSeries(*A));
    // Nothing computes it here (its library registers it): the caller must learn that it could
    // not be calculated.
    Math.SetCalcType(ctAdverseEvent);
    EXPECT_FALSE(Math.DoCalc());
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
    Math.SetCalcType(ctNOP);
    // With no calculation chosen, no series is accepted.
    EXPECT_FALSE(Math.AddSeries(*A));
    // The factories answer null for a type that has no operation, so callers have to check.
    EXPECT_EQ(CreateSeriesObject(ctNOP, nullptr), nullptr);
    EXPECT_EQ(CreateDataSet(ctAdverseEvent), nullptr);
}

TEST_F(SeriesMathTest, RegisteringTwiceKeepsOneEntryPerOperation)
{
    RegisterSeriesMathOperations();
    // SetUp and the line above registered everything twice. One reset must still leave nothing,
    // which a second entry per operation would prevent.
    ResetSerieMathOperations();
    EXPECT_EQ(FindSerieMathOperation(ctPlus), nullptr);
    RegisterSeriesMathOperations();
    RegisterSeriesMathOperations();
    ASSERT_NE(FindSerieMathOperation(ctPlus), nullptr);
    EXPECT_EQ(FindSerieMathOperation(ctPlus)->ClassName, "TSMSummation");
    // Two types share this class; they differ in the interval they cover, not in how they add.
    EXPECT_EQ(FindSerieMathOperation(ctSum)->ClassName, "TSMSummation");
    EXPECT_EQ(FindSerieMathOperation(ctMean)->ClassName, "TSMAverage");
    EXPECT_EQ(FindSerieMathOperation(ctMeanSEM)->ClassName, "TSMMeanAndStdDevAndSEM");
    auto dataSet = CreateDataSet(ctMean);
    std::unique_ptr<TSerieObject> mean = CreateSeriesObject(ctMean, dataSet.release());
    EXPECT_EQ(mean->ClassName(), "TMeanSerie");
}

TEST_F(SeriesMathTest, TheVersionCannotBeChanged)
{
    Math.SetVersion("other");
    // The setter accepts a value and ignores it. An engine that has not been told otherwise
    // calculates ctPlus.
    EXPECT_EQ(Math.GetVersion(), "Ver 1.0 2000-09-20");
    EXPECT_EQ(Math.GetCalcType(), ctPlus);
}

// Units ----------------------------------------------------------------------------------------

TEST_F(SeriesMathUnits, LaterInputsAreConvertedToTheFirstInputsUnit)
{
    auto A = MakeSerie("A", {{1, 2}}, "mmol/L");
    auto B = MakeSerie("B", {{1, 3000}}, "µmol/L");
    ASSERT_TRUE(Run(ctSum, {A.get(), B.get()}));
    // 3000 µmol/L become 3 before adding. The first input's unit decides, so the order of the
    // inputs changes the numbers of the result.
    ExpectPoints(Result(), {{1, 5}});
    EXPECT_EQ(Result().GetUnitInUseY(), "mmol/L");
}

TEST_F(SeriesMathUnits, InputsWhoseUnitsCannotBeConvertedAreNotCombined)
{
    auto A = MakeSerie("A", {{1, 2}}, "mmol/L");
    auto B = MakeSerie("B", {{1, 3000}}, "mg");
    // These types add, compare or line up values directly, which has no meaning across unlike
    // units. Products and quotients are not in the list because they go on without a common unit.
    for (TCalcType calcType : {ctPlus, ctSum, ctMean, ctMeanStdDev, ctMeanSEM, ctMinus, ctMedian, ctMerge}) {
        SCOPED_TRACE(static_cast<int>(calcType));
        EXPECT_FALSE(Run(calcType, {A.get(), B.get()}));
        EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
        // Refused inputs must be dropped too, or the next round of this loop would begin with
        // them.
        EXPECT_TRUE(Math.GetDataSetsIn().empty());
    }
}

TEST_F(SeriesMathUnits, WithoutAConverterOnlyEqualUnitsCombine)
{
    // Without a converter the unit names are compared as they stand: equal names combine, and even
    // related units are refused.
    Math.SetUnitConverter(nullptr);
    auto A = MakeSerie("A", {{1, 2}}, "mmol/L");
    auto B = MakeSerie("B", {{1, 3}}, "mmol/L");
    auto C = MakeSerie("C", {{1, 3}}, "µmol/L");
    EXPECT_TRUE(Run(ctSum, {A.get(), B.get()}));
    EXPECT_FALSE(Run(ctSum, {A.get(), C.get()}));
}

TEST_F(SeriesMathUnits, TheConverterIsForgottenWhenItGoesAway)
{
    auto converter = std::make_unique<TUnitConverter>();
    Math.SetUnitConverter(converter.get());
    // The math does not own the converter; it has to notice its end, or the next calculation would
    // use a dead pointer.
    converter.reset();
    EXPECT_EQ(Math.GetUnitConverter(), nullptr);
}

TEST_F(SeriesMathUnits, CustomUnitsConvertEachInputThatCanBeConverted)
{
    auto A = MakeSerie("A", {{1, 2}}, "µmol/L");
    auto B = MakeSerie("B", {{1, 3}}, "mg");
    Math.SetCalcType(ctSum);
    // The inputs are added but not calculated, since the operation below reads them from the math
    // while they are still there.
    ASSERT_TRUE(Math.AddSeries(*A));
    ASSERT_TRUE(Math.AddSeries(*B));
    std::unique_ptr<TSeriesMathFunction> operation = CreateSeriesMathFunction(ctSum, Math);
    ASSERT_NE(operation, nullptr);
    // A leftover unit, to show that the conversion clears it instead of leaving it in place.
    operation->ResultingUnit = "old";
    // Answers false as soon as one input cannot be converted, yet still converts the others: the
    // first gets the factor 0.001, while the mass keeps factor 1 and offset 0.
    EXPECT_FALSE(operation->ConvertToCustomUnit({"mmol/L", "mmol/L"}));
    EXPECT_TRUE(operation->ResultingUnit.isEmpty());
    EXPECT_EQ(operation->UnitConversionSlope, (std::vector<double>{0.001, 1}));
    EXPECT_EQ(operation->UnitConversionOffset, (std::vector<double>{0, 0}));
    // Each input has its own target unit, and a target equal to the input's unit needs no
    // conversion.
    EXPECT_TRUE(operation->ConvertToCustomUnit({"mmol/L", "mg"}));

    // Both factors go back to 1: the first input is in its own unit again and the mass cannot
    // follow it. The unit of the first input is kept even though the answer is false.
    EXPECT_FALSE(operation->ConvertToFirstUnit(false));
    EXPECT_EQ(operation->UnitConversionSlope, (std::vector<double>{1, 1}));
    EXPECT_EQ(operation->ResultingUnit, "µmol/L");
    // With true the same mismatch is let through.
    EXPECT_TRUE(operation->ConvertToFirstUnit(true));
}

TEST_F(SeriesMathTest, APointWithoutATimeStopsTheCalculationAndTheEngineForgetsItsInputs)
{
    auto A = MakeSerie("A", {{1, 1}, {2, 2}});
    auto broken = MakeSerie("B", {{1, 1}, {2, 2}});
    // NaN is neither less than, equal to nor greater than another X, so the walk cannot place or
    // pass this point.
    broken->GetDataSet()->Get(1)->XValue = std::nan("");
    Math.Constant = 2;
    // This type handles its inputs one after the other, so A is finished before the broken series
    // is reached.
    Math.SetCalcType(ctAddConstant);
    ASSERT_TRUE(Math.AddSeries(*A));
    ASSERT_TRUE(Math.AddSeries(*broken));
    try {
        Math.DoCalc();
        // Reached just when DoCalc returns normally; without it the test would pass although
        // nothing was thrown.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  "Exception:One of the series contains more than one point that has the same time-value!");
    }
    // The clearing has to happen on the way out of an exception too, or the broken series would
    // still be an input of the next calculation.
    EXPECT_TRUE(Math.GetDataSetsIn().empty());
    EXPECT_EQ(Math.Constant, 0);
    EXPECT_EQ(Math.GetResulTQyvDataSet(), nullptr);
    // The result made before the failure stays.
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    ExpectPoints(Result(), {{1, 3}, {2, 4}});
}
