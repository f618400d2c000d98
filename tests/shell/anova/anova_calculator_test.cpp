/*
 * Checks a two-way analysis of variance with replicates: groups are the rows, sample positions the
 * columns, and the series within a group the replicates. The fixture builds series and keeps them
 * alive, AddSeries sorts their pointers into groups, and CalculateANOVA fills the sums of squares,
 * degrees of freedom, F and P values and the text table. DesignProblem names an unfit design
 * beforehand, and CalculateANOVA throws the same message and leaves its results untouched.
 */
#include "shell/anova/anova_calculator.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Series of Y values at X 1, 2, …, owned by the fixture; the calculator only points at them.
class AnovaCalculatorTest : public ::testing::Test
{
protected:
    // Returns a borrowed pointer. It stays valid when AnovaOwned grows, because the vector moves
    // the unique_ptrs and not the series, and it lives as long as the fixture, which outlasts a
    // calculator local to the test.
    TSerieObject *AnovaSeries(const std::vector<double> &Values)
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        for (size_t i = 0; i < Values.size(); ++i)
            serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(static_cast<double>(i + 1), Values[i]));
        AnovaOwned.push_back(std::move(serie));
        return AnovaOwned.back().get();
    }

    // Group numbers start at 1, so index g becomes g + 1. An empty inner list makes no call to
    // AddSeries and therefore creates no group.
    void AddGroups(TAnovaCalulator &Calculator, const std::vector<std::vector<std::vector<double>>> &Groups)
    {
        for (size_t g = 0; g < Groups.size(); ++g)
            for (const std::vector<double> &values : Groups[g])
                Calculator.AddSeries(AnovaSeries(values), static_cast<int32_t>(g + 1));
    }

    std::vector<std::unique_ptr<TSerie>> AnovaOwned;
};

// Ten values of series k of a group with an offset, varied enough that no sum of squares is 0.
std::vector<double> AnovaTenValues(double Offset, int32_t k)
{
    // For offset 10, j = 1 and k = 0 this gives 10 + 0.5 + 2 = 12.5. The k * 3 term makes series
    // with neighbouring k differ at each sample, for example 0, 3 and 1 at j = 0 for k = 0, 1, 2,
    // so there is variation within the groups.
    std::vector<double> values;
    for (int32_t j = 0; j < 10; ++j)
        values.push_back(Offset + j * 0.5 + ((j * 7 + k * 3) % 5));
    return values;
}

} // namespace

// The worked example: by hand, T = 42, C = 147, Q = 182, group totals 15 and 27, sample totals
// 10, 14 and 18, cell totals 3, 5, 7, 5, 9, 13.
TEST_F(AnovaCalculatorTest, WorkedExampleGivesTheTableOfSquaresAndProbabilities)
{
    TAnovaCalulator calculator;
    AddGroups(calculator, {{{1, 2, 3}, {2, 3, 4}}, {{2, 4, 6}, {3, 5, 7}}});
    calculator.CalculateANOVA(FormatSettings{});

    // The group totals give (225 + 729) / 6 = 159, and 159 - 147 = 12.
    EXPECT_NEAR(static_cast<double>(calculator.SSrow), 12.0, 1e-12);
    // Samples at the same position add up to 8, 14 and 20 over four values each: 660 / 4 = 165,
    // and 165 - 147 = 18.
    EXPECT_NEAR(static_cast<double>(calculator.SScol), 18.0, 1e-12);
    // The squared cell totals add up to 358; halved, as a cell has two values, that is 179. Taking
    // off 147, 12 and 18 leaves 2, and the residual is 182 - 179 = 3.
    EXPECT_NEAR(static_cast<double>(calculator.SSinteraction), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(calculator.SSres), 3.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(calculator.SStot), 35.0, 1e-12);
    EXPECT_EQ(calculator.DFrow, 1);
    EXPECT_EQ(calculator.DFcol, 2);
    EXPECT_EQ(calculator.DFinteraction, 2);
    // Each of the 2 · 3 cells has two replicates and so one degree of freedom, which gives 6. The
    // parts 1 + 2 + 2 + 6 add up to the total of 11, one less than the twelve values.
    EXPECT_EQ(calculator.DFwithin, 6);
    EXPECT_EQ(calculator.DFtotal, 11);
    EXPECT_NEAR(calculator.MSrow, 12.0, 1e-12);
    EXPECT_NEAR(calculator.MScol, 9.0, 1e-12);
    EXPECT_NEAR(calculator.MSinteraction, 1.0, 1e-12);
    EXPECT_NEAR(calculator.MSwithin, 0.5, 1e-12);
    // Each F is its mean square over the one within the cells: 12 / 0.5, 9 / 0.5 and 1 / 0.5.
    EXPECT_NEAR(calculator.Frow, 24.0, 1e-12);
    EXPECT_NEAR(calculator.Fcol, 18.0, 1e-12);
    EXPECT_NEAR(calculator.Finteraction, 2.0, 1e-12);
    // F(2, 6) has the tail (1 + F/3)^-3: 1/27 · … = 0.216 at F = 2, 1/343 at F = 18.
    EXPECT_NEAR(calculator.Pinteraction, 0.216, 1e-9);
    EXPECT_NEAR(calculator.Pcol, 1.0 / 343.0, 1e-9);
    // F(1, 6) at 24: mpmath.betainc(3, 0.5, 0, 6/30) = 0.00271368…
    EXPECT_NEAR(calculator.Prow, 0.0027137, 1e-7);
    // Statistical tables of the F law at 5 %.
    EXPECT_NEAR(calculator.Pcrit_row, 5.98738, 1e-5);
    EXPECT_NEAR(calculator.Pcrit_col, 5.14325, 1e-5);
    EXPECT_NEAR(calculator.Pcrit_interaction, 5.14325, 1e-5);

    // Ten parts mean that no line break follows the closing rule, as a trailing one would add an
    // empty eleventh. The mix of spaces and tabs is compared exactly, so a change to a label or
    // its padding breaks these checks.
    const QStringList lines = calculator.ResultText.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QString(138, QLatin1Char('-')));
    EXPECT_EQ(lines[1], QStringLiteral("Source of Variation\tSS\t\tdf\tMS\t\tF\tP-value\t\tF crit"));
    EXPECT_EQ(lines[2], QString(69, QLatin1Char('-')));
    EXPECT_EQ(lines[3], QStringLiteral("Treatment   \t\t12.00 \t1 \t12.00 \t24.00 \t0.00271 \t5.9874"));
    EXPECT_EQ(lines[4], QStringLiteral("Sample #       \t\t18.00 \t2 \t9.00 \t18.00 \t0.00292 \t5.1433"));
    EXPECT_EQ(lines[5], QStringLiteral("Treatment*Sample # \t2.00 \t2 \t1.00 \t2.00 \t0.216 \t5.1433"));
    EXPECT_EQ(lines[6], QStringLiteral("Between Patient \t\t3.00 \t6 \t0.50"));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QStringLiteral("Total         \t\t35.00 \t11"));
    EXPECT_EQ(lines[9], QString(138, QLatin1Char('-')));
}

TEST_F(AnovaCalculatorTest, ThreeSeriesOfTenPointsGiveTheirDegreesOfFreedom)
{
    TAnovaCalulator calculator;
    for (int32_t k = 0; k < 3; ++k) {
        calculator.AddSeries(AnovaSeries(AnovaTenValues(10, k)), 1);
        calculator.AddSeries(AnovaSeries(AnovaTenValues(12, k + 1)), 2);
    }
    calculator.CalculateANOVA(FormatSettings{});
    EXPECT_EQ(calculator.DFrow, 1);
    EXPECT_EQ(calculator.DFcol, 9);
    // Two groups of ten samples make 20 cells, each with 3 - 1 degrees of freedom, hence 40
    // within; the 60 values give 59 in total.
    EXPECT_EQ(calculator.DFinteraction, 9);
    EXPECT_EQ(calculator.DFwithin, 40);
    EXPECT_EQ(calculator.DFtotal, 59);
    // Statistical tables of the F law at 5 %.
    EXPECT_NEAR(calculator.Pcrit_row, 4.08475, 1e-5);
    EXPECT_NEAR(calculator.Pcrit_col, 2.12403, 1e-5);
}

TEST_F(AnovaCalculatorTest, PointsBeyondTheShortestSeriesCountNowhere)
{
    TAnovaCalulator cut;
    TAnovaCalulator longer;
    for (int32_t k = 0; k < 3; ++k) {
        cut.AddSeries(AnovaSeries(AnovaTenValues(10, k)), 1);
        cut.AddSeries(AnovaSeries(AnovaTenValues(12, k + 1)), 2);
        // The first group's series get 11, 12 and 13 points while the second group's keep ten, so
        // the shortest length of ten has to be found across both groups.
        std::vector<double> extended = AnovaTenValues(10, k);
        for (int32_t extra = 0; extra <= k; ++extra)
            extended.push_back(1000.0 * (extra + 1)); // wild values that would change every sum
        longer.AddSeries(AnovaSeries(extended), 1);
        longer.AddSeries(AnovaSeries(AnovaTenValues(12, k + 1)), 2);
    }
    // Limit is the significance level behind the critical F values; both calculators need the same
    // one for their texts to match.
    cut.Limit = longer.Limit = 0.01;
    cut.CalculateANOVA(FormatSettings{});
    longer.CalculateANOVA(FormatSettings{});
    EXPECT_EQ(longer.DFtotal, 59);
    EXPECT_EQ(longer.ResultText, cut.ResultText);
    EXPECT_DOUBLE_EQ(static_cast<double>(longer.SStot), static_cast<double>(cut.SStot));
    EXPECT_DOUBLE_EQ(static_cast<double>(longer.SSinteraction), static_cast<double>(cut.SSinteraction));
}

TEST_F(AnovaCalculatorTest, UnfitDesignsAreRefusedBeforeAnythingIsCalculated)
{
    struct AnovaRefusalCase
    {
        const char *name;
        std::vector<std::vector<std::vector<double>>> groups;
        const char *message;
    };
    // The cases with no series at all create no groups, so they get the message about two groups.
    // One series in each group passes the check for equal numbers and fails the next one.
    const AnovaRefusalCase cases[] = {
        {"one group", {{{1, 2}, {2, 3}}}, "The analysis needs two groups of series."},
        {"unequal groups",
         {{{1, 2, 3}, {2, 3, 4}}, {{2, 4, 6}, {3, 5, 7}, {4, 5, 6}}},
         "The groups hold different numbers of series: every group needs as many series as the first."},
        {"one series each", {{{1, 2, 3}}, {{2, 4, 6}}}, "Every group needs at least two series."},
        {"no series at all", {{}, {}}, "The analysis needs two groups of series."},
        {"one point", {{{1, 2, 3}, {2}}, {{2, 4, 6}, {3, 5, 7}}}, "Every series needs at least two points."},
        {"no points", {{{1, 2, 3}, {}}, {{2, 4, 6}, {3, 5, 7}}}, "Every series needs at least two points."},
    };
    for (const AnovaRefusalCase &c : cases) {
        TAnovaCalulator calculator;
        AddGroups(calculator, c.groups);
        EXPECT_EQ(calculator.DesignProblem(), QString::fromUtf8(c.message)) << c.name;
        try {
            calculator.CalculateANOVA(FormatSettings{});
            // Reached only if nothing was thrown; without it a missing refusal would pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": no refusal";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.name;
        }
        EXPECT_TRUE(calculator.ResultText.isEmpty()) << c.name;
        EXPECT_EQ(calculator.DFtotal, 0) << c.name;
    }
}

TEST(AnovaCalculatorGroups, AddSeriesCreatesTheGroupsUpToItsNumber)
{
    TAnovaCalulator calculator;
    // The made-up addresses are never dereferenced: AddSeries stores the pointers and the test
    // compares them. Calculating with them would crash.
    auto *const first = reinterpret_cast<TSerieObject *>(0x1000);
    auto *const second = reinterpret_cast<TSerieObject *>(0x2000);
    calculator.AddSeries(first, 3);
    calculator.AddSeries(second, 3);
    ASSERT_EQ(calculator.SeriesGroups.size(), 3U);
    EXPECT_TRUE(calculator.SeriesGroups[0].empty());
    EXPECT_TRUE(calculator.SeriesGroups[1].empty());
    EXPECT_EQ(calculator.SeriesGroups[2], (std::vector<TSerieObject *>{first, second}));
}

TEST_F(AnovaCalculatorTest, ReplicatesEqualAtEverySampleAreRefused)
{
    // In the first design the groups and samples differ but the replicates do not. Values such as
    // 0.1 have no exact binary form, so a residual found by subtracting sums may come out as a
    // tiny number instead of 0. In the second design nothing varies, and F would be 0/0.
    const std::vector<std::vector<std::vector<double>>> designs[] = {
        {{{1, 2, 3}, {1, 2, 3}}, {{0.1, 0.2, 0.3}, {0.1, 0.2, 0.3}}},
        {{{5, 5, 5}, {5, 5, 5}}, {{5, 5, 5}, {5, 5, 5}}},
    };
    for (const auto &groups : designs) {
        TAnovaCalulator calculator;
        AddGroups(calculator, groups);
        // The design passes the checks on counts; the refusal depends on the values and comes from
        // CalculateANOVA.
        EXPECT_TRUE(calculator.DesignProblem().isEmpty());
        try {
            calculator.CalculateANOVA(FormatSettings{});
            ADD_FAILURE() << "no refusal";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The series of each group are equal at every sample: there is no "
                                                  "variation within the groups to test against."));
        }
        EXPECT_TRUE(calculator.ResultText.isEmpty());
        EXPECT_EQ(calculator.DFtotal, 0);
    }
}
