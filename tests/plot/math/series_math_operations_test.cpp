/*
 * Checks the values, captions and units of the operations that work point by point, and of the
 * regression. Small series with gaps and unequal X values are run through the engine; the results
 * are compared with values worked out by hand, with and without interpolation. Operations on a
 * pair want exactly two inputs, those with a constant give one result per input, and the rest
 * combine all inputs into one. The last fixture adds units, since sums, products, quotients and
 * regressions treat these differently.
 */
#include "series_math_test_support.h"

#include "core/datasets/yy_data_set.h"
#include "core/points/infinite_points.h"
#include "core/points/std_dev_point.h"
#include "core/points/yy_point.h"
#include "core/series/std_sem_serie.h"
#include "core/units/unit_converter.h"

#include <algorithm>
#include <cmath>
#include <map>

// A at 1, 2, 3; B at 1.5, 3 (a gap and unequal X); a single point; an empty input.
class SeriesMathOperations : public SeriesMathTest
{
protected:
    std::unique_ptr<TSerie> A = MakeSerie("A", {{1, 2}, {2, 4}, {3, 6}});
    std::unique_ptr<TSerie> B = MakeSerie("B", {{1.5, 1}, {3, 4}});
    std::unique_ptr<TSerie> Single = MakeSerie("S", {{2, 10}});
    std::unique_ptr<TSerie> Empty = MakeSerie("E", {});
};

struct OperationCase
{
    const char *Name;
    TCalcType CalcType;
    // Captions of the fixture's series, in the order they are added; the order matters for
    // differences and quotients.
    std::vector<const char *> Inputs;
    bool DoNotInterpolate;
    QString Caption;
    std::vector<TestPoint> Points;
};

TEST_F(SeriesMathOperations, PointByPointResults)
{
    // B interpolated: 2 at X 2; A interpolated: 3 at X 1.5.
    const std::vector<OperationCase> cases = {
        {"sum", ctPlus, {"A", "B"}, false, "Sum( A, B)", {{1.5, 4}, {2, 6}, {3, 10}}},
        {"sum of all", ctSum, {"A", "B", "S"}, false, "Sum( A, B, S)", {{1, 2}, {1.5, 4}, {2, 16}, {3, 10}}},
        {"sum with empty", ctSum, {"A", "E"}, false, "Sum( A, E)", {{1, 2}, {2, 4}, {3, 6}}},
        {"mean of single", ctMean, {"S"}, false, "Mean( S)", {{2, 10}}},
        {"product", ctMultiply, {"A", "B"}, false, "Multiplied( A, B)", {{1.5, 3}, {2, 8}, {3, 24}}},
        {"product, no interpolation", ctMultiply, {"A", "B"}, true, "Multiplied( A, B)", {{3, 24}}},
        {"difference", ctMinus, {"A", "B"}, false, "Subtraction( A, B)", {{1.5, 2}, {2, 2}, {3, 2}}},
        {"difference, no interpolation", ctMinus, {"A", "B"}, true, "Subtraction( A, B)", {{3, 2}}},
        {"difference with empty", ctMinus, {"A", "E"}, false, "Subtraction( A, E)", {}},
        {"quotient", ctDivide, {"A", "B"}, false, "Division( A, B)", {{1.5, 3}, {2, 2}, {3, 1.5}}},
        {"median of three", ctMedian, {"A", "B", "S"}, false, "Median( A, B, S)", {{1, 2}, {1.5, 2}, {2, 4}, {3, 5}}},
        {"median, no interpolation", ctMedian, {"A", "B"}, true, "Median( A, B)", {{1, 2}, {1.5, 1}, {2, 4}, {3, 5}}},
    };
    for (const OperationCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::map<std::string, TSerie *> series = {
            {"A", A.get()}, {"B", B.get()}, {"S", Single.get()}, {"E", Empty.get()}};
        std::vector<TSerie *> inputs;
        // at() throws for a name that is not in the map, so a mistyped input does not go
        // unnoticed.
        for (const char *name : c.Inputs)
            inputs.push_back(series.at(name));
        // Set for each case, so that none depends on what the one before it left.
        Math.DoNotInterpolate = c.DoNotInterpolate;
        ASSERT_TRUE(Run(c.CalcType, inputs));
        ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
        EXPECT_EQ(Result().GetCaption(), c.Caption);
        ExpectPoints(Result(), c.Points);
    }
}

TEST_F(SeriesMathOperations, PairOperationsNeedExactlyTwoInputs)
{
    for (TCalcType calcType : {ctMinus, ctDivide, ctYvsY}) {
        // A wrong number of inputs is not reported as a failure: DoCalc answers true and there are
        // simply no results. A caller has to look at the list as well.
        EXPECT_TRUE(Run(calcType, {A.get()}));
        EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
        EXPECT_TRUE(Run(calcType, {A.get(), B.get(), Single.get()}));
        EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
    }
}

TEST_F(SeriesMathOperations, TheMedianOfAnEvenNumberOfValuesIsTheMeanOfTheMiddleTwo)
{
    auto one = MakeSerie("1", {{5, 1}});
    auto four = MakeSerie("4", {{5, 4}});
    auto two = MakeSerie("2", {{5, 2}});
    auto three = MakeSerie("3", {{5, 3}});
    // The values arrive as 1, 4, 2, 3. Taking the middle two without sorting would give 3 instead
    // of (2 + 3) / 2.
    ASSERT_TRUE(Run(ctMedian, {one.get(), four.get(), two.get(), three.get()}));
    ExpectPoints(Result(), {{5, 2.5}});
}

// The quotient 7 / 0 is not left out: its X keeps a point, marked by its class and with a Y of 0.
// Code that reads YValue alone would take it for a real zero.
TEST_F(SeriesMathOperations, DivisionByZeroGivesAnInfinitePoint)
{
    auto zero = MakeSerie("Z", {{1, 5}, {2, 0}});
    auto numerator = MakeSerie("N", {{1, 10}, {2, 7}});
    ASSERT_TRUE(Run(ctDivide, {numerator.get(), zero.get()}));
    ASSERT_EQ(Result().Count(), 2);
    EXPECT_EQ(Result().Get(0)->ClassName(), "TXYPoint");
    EXPECT_DOUBLE_EQ(Result().Get(0)->YValue, 2);
    EXPECT_EQ(Result().Get(1)->ClassName(), "TInfinitePoint");
    EXPECT_DOUBLE_EQ(Result().Get(1)->XValue, 2);
    EXPECT_DOUBLE_EQ(Result().Get(1)->YValue, 0);
}

TEST_F(SeriesMathOperations, MeanWithStandardErrorOverThreeValues)
{
    auto two = MakeSerie("a", {{1, 2}});
    auto four = MakeSerie("b", {{1, 4}});
    auto six = MakeSerie("c", {{1, 6}});
    ASSERT_TRUE(Run(ctMeanSEM, {two.get(), four.get(), six.get()}));
    EXPECT_EQ(Result().GetCaption(), "Mean, SEM( a, b, c)");
    ASSERT_EQ(Result().Count(), 1);
    const auto *point = dynamic_cast<const TStdDevPoint *>(Result().First());
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->YValue, 4);
    // The squared deviations from 4 add up to 8; divided by n - 1 = 2 that is 4, with the root 2.
    // Dividing by n would give about 1.63.
    EXPECT_DOUBLE_EQ(point->StandardDev, 2);
    EXPECT_DOUBLE_EQ(point->StandardErrorOfTheMean, 2 / std::sqrt(3.0));
    EXPECT_EQ(point->n, 3);
    EXPECT_EQ(point->OfWhichInterploated, 0);
}

TEST_F(SeriesMathOperations, MeanWithStandardDeviationCountsTheValuesItUsed)
{
    ASSERT_TRUE(Run(ctMeanStdDev, {A.get(), B.get()}));
    EXPECT_EQ(Result().GetCaption(), "Mean, StdDev( A, B)");
    // Point 0 is at X 1, where A stands alone; point 1 is at 1.5, where A is interpolated to 3 and
    // B has its own 1.
    const auto *interpolated = dynamic_cast<const TStdDevPoint *>(Result().Get(1));
    ASSERT_NE(interpolated, nullptr);
    EXPECT_DOUBLE_EQ(interpolated->XValue, 1.5);
    EXPECT_DOUBLE_EQ(interpolated->YValue, 2);
    // n counts the interpolated value too; the next field says how many of the n were
    // interpolated.
    EXPECT_EQ(interpolated->n, 2);
    EXPECT_EQ(interpolated->OfWhichInterploated, 1);

    Math.DoNotInterpolate = true;
    ASSERT_TRUE(Run(ctMeanStdDev, {A.get(), B.get()}));
    const auto *alone = dynamic_cast<const TStdDevPoint *>(Result().Get(1));
    ASSERT_NE(alone, nullptr);
    EXPECT_DOUBLE_EQ(alone->YValue, 1);
    // With a single value n - 1 is 0, so the spread has to be given as 0 rather than divided out.
    EXPECT_DOUBLE_EQ(alone->StandardDev, 0);
    EXPECT_DOUBLE_EQ(alone->StandardErrorOfTheMean, 0);
    EXPECT_EQ(alone->n, 1);
    EXPECT_EQ(alone->OfWhichInterploated, 0);
}

TEST_F(SeriesMathOperations, SpreadResultsAreShownWithTheirSpread)
{
    auto dataSet = CreateDataSet(ctMeanStdDev);
    // release() gives up the data set, so that the unique_ptr does not delete what the series now
    // uses.
    std::unique_ptr<TSerieObject> sd = CreateSeriesObject(ctMeanStdDev, dataSet.release());
    auto *sdSerie = dynamic_cast<TStdSEMSerie *>(sd.get());
    ASSERT_NE(sdSerie, nullptr);
    EXPECT_TRUE(sdSerie->GetShowSD());
    EXPECT_FALSE(sdSerie->GetShowSEM());
    // A series can also be made without a data set; which spread it shows depends on the
    // calculation type alone.
    std::unique_ptr<TSerieObject> sem = CreateSeriesObject(ctMeanSEM, nullptr);
    auto *semSerie = dynamic_cast<TStdSEMSerie *>(sem.get());
    ASSERT_NE(semSerie, nullptr);
    EXPECT_FALSE(semSerie->GetShowSD());
    EXPECT_TRUE(semSerie->GetShowSEM());
}

TEST_F(SeriesMathOperations, ConstantsApplyToEachInputSeparately)
{
    Math.Constant = 2.5;
    ASSERT_TRUE(Run(ctAddConstant, {A.get(), Single.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 2u);
    EXPECT_EQ(Result(0).GetCaption(), "A + 2.5");
    ExpectPoints(Result(0), {{1, 4.5}, {2, 6.5}, {3, 8.5}});
    EXPECT_EQ(Result(0).GetAncestorDataSets(), std::vector<TQyvDataSet *>{A->GetDataSet()});
    EXPECT_EQ(Result(1).GetCaption(), "S + 2.5");
    ExpectPoints(Result(1), {{2, 12.5}});
    // The result remembers the constant it was made with, although the engine itself goes back to
    // 0.
    EXPECT_DOUBLE_EQ(Result(1).GetCalcConstant(), 2.5);

    // Has to be set again, because the calculation before has reset it.
    Math.Constant = 3;
    ASSERT_TRUE(Run(ctMultiplyWithConstant, {B.get(), Empty.get()}));
    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 2u);
    EXPECT_EQ(Result(0).GetCaption(), "B * 3");
    ExpectPoints(Result(0), {{1.5, 3}, {3, 12}});
    EXPECT_EQ(Result(1).GetCaption(), "E * 3");
    // An empty input still takes its place in the results, so that positions match those of the
    // inputs.
    ExpectPoints(Result(1), {});
}

TEST_F(SeriesMathOperations, RegressionPairsTheValuesOfEachCommonTime)
{
    ASSERT_TRUE(Run(ctYvsY, {A.get(), B.get()}));
    EXPECT_EQ(Result().GetCaption(), "Regression( A, B)");
    EXPECT_EQ(Result().ClassName(), "TYYDataSet");
    EXPECT_EQ(Result().GetSupportedAxisFormats_X(), (TTheSerieAxisCapabilities{sacValue}));
    ASSERT_EQ(Result().Count(), 3);
    const auto *first = dynamic_cast<const TYYPoint *>(Result().Get(0));
    ASSERT_NE(first, nullptr);
    // The second input gives X and the first gives Y: at time 1.5 B is 1 and A is interpolated to
    // 3. The time itself survives in DateTime.
    EXPECT_DOUBLE_EQ(first->XValue, 1);
    EXPECT_DOUBLE_EQ(first->YValue, 3);
    EXPECT_DOUBLE_EQ(first->DateTime, 1.5);
    std::unique_ptr<TSerieObject> shown = CreateSeriesObject(ctYvsY, nullptr);
    EXPECT_EQ(shown->ClassName(), "TYYSerie");
}

TEST_F(SeriesMathOperations, RegressionFitsAStraightLineThroughItsPairs)
{
    // Glucose against insulin at the same times, both sampled on days from 45000 on.
    struct Case
    {
        const char *Name;
        std::vector<TestPoint> Glucose; // Y of the pairs
        std::vector<TestPoint> Insulin; // X of the pairs
        // The line is Y = a0 + a1 * X, and R2 is the share of the spread in Y that it explains.
        double a0, a1, R2;
    } cases[] = {
        // X 1..5, Y 2 4 5 4 5: means 3 and 4, Sxx 10, Sxy 6, Syy 6; slope 0.6, 4 - 0.6 × 3, 36 / 60.
        {"five pairs",
         {{45000, 2}, {45001, 4}, {45002, 5}, {45003, 4}, {45004, 5}},
         {{45000, 1}, {45001, 2}, {45002, 3}, {45003, 4}, {45004, 5}},
         2.2,
         0.6,
         0.6},
        // On the line Y = 10 - 2X exactly.
        {"a falling line", {{45000, 8}, {45001, 6}, {45002, 0}}, {{45000, 1}, {45001, 2}, {45002, 5}}, 10, -2, 1},
        // Y the same throughout: the flat line fits every pair.
        {"constant Y", {{45000, 3}, {45001, 3}}, {{45000, 1}, {45001, 2}}, 3, 0, 1},
        // One X throughout, or a single pair: no line.
        {"one X", {{45000, 1}, {45001, 2}}, {{45000, 4}, {45001, 4}}, 0, 0, 0},
        {"a single pair", {{45000, 1}}, {{45000, 4}}, 0, 0, 0},
        // Large X, as values like times give them: sums about the means stay exact.
        {"large X",
         {{45000, 1}, {45001, 3}, {45002, 5}},
         {{45000, 1e9}, {45001, 1e9 + 1}, {45002, 1e9 + 2}},
         1 - 2e9,
         2,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto glucose = MakeSerie("G", c.Glucose);
        auto insulin = MakeSerie("I", c.Insulin);
        // Glucose goes first to become Y; swapping the two would fit the inverse relation.
        ASSERT_TRUE(Run(ctYvsY, {glucose.get(), insulin.get()}));
        const auto &pairs = dynamic_cast<const TYYDataSet &>(Result());
        // Both inputs have the same days in each case, so each day gives one pair and nothing is
        // interpolated.
        ASSERT_EQ(pairs.Count(), static_cast<int32_t>(c.Glucose.size()));
        // The tolerance grows with the intercept, since 1 - 2e9 cannot be held to an absolute
        // 1e-9; max() keeps it from shrinking to nothing for intercepts near 0.
        EXPECT_NEAR(pairs.a0, c.a0, 1e-9 * std::max(1.0, std::fabs(c.a0)));
        EXPECT_NEAR(pairs.a1, c.a1, 1e-12);
        EXPECT_NEAR(pairs.R2, c.R2, 1e-12);
    }
}

// One point per series, all at X 1, so that the results differ just by how the units are handled.
// 4000 µmol/L is 4 mmol/L, and the mass unit cannot be converted to either.
class SeriesMathOperationUnits : public SeriesMathUnits
{
protected:
    std::unique_ptr<TSerie> Milli = MakeSerie("M", {{1, 2}}, "mmol/L");
    std::unique_ptr<TSerie> Micro = MakeSerie("U", {{1, 4000}}, "µmol/L");
    std::unique_ptr<TSerie> Mass = MakeSerie("G", {{1, 8}}, "mg");
};

TEST_F(SeriesMathOperationUnits, ProductsAndQuotientsSayWhatTheirUnitIs)
{
    ASSERT_TRUE(Run(ctMultiply, {Milli.get(), Micro.get()}));
    // The second factor is converted first: 2 * 4. Without that the product would be 8000 and its
    // unit wrong.
    ExpectPoints(Result(), {{1, 8}});
    EXPECT_EQ(Result().GetUnitInUseY(), "mmol/L^2");
    ASSERT_TRUE(Run(ctMultiply, {Milli.get(), Mass.get()}));
    ExpectPoints(Result(), {{1, 16}});
    // Units that cannot be converted do not stop a product: the numbers are multiplied as they
    // are, 2 * 8, and the unit is left empty.
    EXPECT_EQ(Result().GetUnitInUseY(), "");

    ASSERT_TRUE(Run(ctDivide, {Milli.get(), Micro.get()}));
    ExpectPoints(Result(), {{1, 0.5}});
    // After conversion, 2 / 4, the units cancel out.
    EXPECT_EQ(Result().GetUnitInUseY(), "");
    ASSERT_TRUE(Run(ctDivide, {Mass.get(), Milli.get()}));
    ExpectPoints(Result(), {{1, 4}});
    // Unlike units stay in the name as numerator / denominator, and the values 8 / 2 are not
    // converted.
    EXPECT_EQ(Result().GetUnitInUseY(), "mg/mmol/L");
}

TEST_F(SeriesMathOperationUnits, ConstantsAndRegressionKeepTheValuesAsTheyAre)
{
    Math.Constant = 1;
    ASSERT_TRUE(Run(ctAddConstant, {Micro.get()}));
    ExpectPoints(Result(), {{1, 4001}});
    // The constant has no unit of its own, so the sum does not claim one.
    EXPECT_EQ(Result().GetUnitInUseY(), "");
    ASSERT_TRUE(Run(ctYvsY, {Milli.get(), Micro.get()}));
    ASSERT_EQ(Result().Count(), 1);
    // The two inputs lie on different axes, so neither is converted: X keeps 4000 in its own unit,
    // and each axis has its own unit name.
    EXPECT_DOUBLE_EQ(Result().First()->XValue, 4000);
    EXPECT_EQ(Result().GetUnitInUseY(), "mmol/L");
    EXPECT_EQ(Result().GetUnitInUseX(), "µmol/L");
}
