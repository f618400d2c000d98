/*
 * Checks what parsed formulas compute: a number, a flag for domain errors and a truth value.
 * Formulas are parsed once into trees whose leaves include the parameter nodes of the fixture, so
 * setting a parameter changes the result of each tree that names it. Calculate gives the number
 * and the flag, while Evaluate gives the truth, which is false whenever the flag is not crfOK. The
 * tests go from single formulas through repeated evaluation with new values to values that no
 * integer can hold.
 */
#include "formula_fixture.h"

#include <cmath>

namespace {

// Value and Evaluate are separate expectations, because a result other than zero may still be
// false: 256 has its lowest 8 bits clear.
struct EvaluationCase
{
    const char *Formula;
    double Value;
    TCalculationResultFlag Flag;
    bool Evaluate;
};

using MathEvaluationTest = FormulaTest;

TEST_F(MathEvaluationTest, FormulasGiveValuesFlagsAndTruth)
{
    // With 10, 3 and 2 a wrong grouping shows in the result: [p0]-[p1]+[p2] is 9 from the left but
    // would be 5 from the right.
    Parameters[0]->SetValue(10);
    Parameters[1]->SetValue(3);
    Parameters[2]->SetValue(2);
    // Rounding takes halves to even, so 0.5 becomes 0 and is false, while 1.5 and 2.5 become 2 and
    // are true. "and" and "or" answer 0 or 1, as "2.5 and 1" gives 1, but "xor" works on the bits:
    // 3 xor 1 is 2, and -1 xor 0 is 255 because only 8 bits remain.
    const EvaluationCase cases[] = {
        // Every operator once.
        {"[p0]+[p1]", 13, crfOK, true},
        {"[p0]-[p1]", 7, crfOK, true},
        {"-[p1]", -3, crfOK, true},
        {"[p0]*[p1]", 30, crfOK, true},
        {"[p1]/[p2]", 1.5, crfOK, true},
        {"[p1]>=3", 1, crfOK, true},
        {"[p1]>=4", 0, crfOK, false},
        {"[p1]<=3", 1, crfOK, true},
        {"[p1]<=2", 0, crfOK, false},
        {"[p1]<4", 1, crfOK, true},
        {"[p1]<3", 0, crfOK, false},
        {"[p1]=3", 1, crfOK, true},
        {"[p1]=3.0000001", 0, crfOK, false},
        {"[p1]>2", 1, crfOK, true},
        {"[p1]>3", 0, crfOK, false},
        {"sqrt 16", 4, crfOK, true},
        {"sqr [p1]", 9, crfOK, true},
        {"cos 0", 1, crfOK, true},
        {"sin 0", 0, crfOK, false},
        {"tan 0", 0, crfOK, false},
        {"exp 0", 1, crfOK, true},
        {"ln 1", 0, crfOK, false},
        {"abs(-[p1])", 3, crfOK, true},
        // Association and binding.
        {"10-3-2", 5, crfOK, true},
        {"[p0]-[p1]+[p2]", 9, crfOK, true},
        {"[p0]/[p1]/[p2]", 10.0 / 3.0 / 2.0, crfOK, true},
        {"-[p0]+[p1]", -7, crfOK, true},
        {"[p0]+[p1]*[p2]", 16, crfOK, true},
        {"[p1]/[p2]>=1.5", 1, crfOK, true},
        // Domain errors give 0 and a flag, and are never true.
        {"5/0", 0, crfInfinity, false},
        {"0/0", 0, crfNAN, false},
        {"(-5)/0", 0, crfNegativeInfinity, false},
        {"-5/0", 0, crfInfinity, false}, // the negation of 5/0
        {"ln(0)", 0, crfUndefined, false},
        {"ln(-1)", 0, crfUndefined, false},
        {"sqrt(-1)", 0, crfComplex, false},
        {"(5/0)/0", 0, crfNAN, false},              // a zero dividend replaces the flag
        {"(sqrt(-1)+1)/0", 0, crfUndefined, false}, // a spoilt dividend is undefined
        {"sqrt(-1)+ln(0)", 0, crfUndefined, false}, // the last error is the one kept
        {"1 or 1/0", 1, crfOK, true},               // the right operand of "or" is skipped
        {"0 and 1/0", 0, crfOK, false},             // ... and of "and"
        {"1 and 1/0", 0, crfInfinity, false},
        // Truth: the lowest 8 bits of the rounded value; "not" tests the whole of it.
        {"256 and 1", 0, crfOK, false},
        {"257 and 1", 1, crfOK, true},
        {"not 256", 0, crfOK, false},
        {"not 0", 1, crfOK, true},
        {"not 0.4", 1, crfOK, true},
        {"3 xor 1", 2, crfOK, true},
        {"256 xor 1", 1, crfOK, true},
        {"(-1) xor 0", 255, crfOK, true},
        {"0.5 or 0", 0, crfOK, false},
        {"1.5 or 0", 1, crfOK, true},
        {"2.5 and 1", 1, crfOK, true},
        {"256", 256, crfOK, false},
        {"-256", -256, crfOK, false},
        {"0.5", 0.5, crfOK, false},
        {"1.5", 1.5, crfOK, true},
        {"-1", -1, crfOK, true},
    };
    for (const EvaluationCase &c : cases) {
        Parser->ParseAndAddFunction(QString::fromUtf8(c.Formula));
        TMathComposition *tree = LastFunction();
        TCalculationResultFlag flag = crfNAN; // Calculate starts from crfOK whatever the flag held
        // Compares within a few units in the last place, which leaves room for rounding in
        // quotients such as 10/3/2.
        EXPECT_DOUBLE_EQ(tree->Calculate(flag), c.Value) << c.Formula;
        EXPECT_EQ(flag, c.Flag) << c.Formula;
        // Runs on the same tree after Calculate, so a flag left by one calculation must not
        // disturb the next.
        EXPECT_EQ(tree->Evaluate(), c.Evaluate) << c.Formula;
    }
}

TEST_F(MathEvaluationTest, EveryFunctionFollowsItsParameterAtEachPointInTime)
{
    Parser->ParseAndAddFunction("[p0]>8");
    Parser->ParseAndAddFunction("[p1]/[p2]>=25");
    const std::vector<TMathComposition *> &functions = Parser->GetListWithFunctions();
    struct Moment
    {
        double P0, P1, P2;
        bool First, Second;
    };
    // The first moment meets the limit exactly, 50/2 = 25; the second just misses both, as 8 is
    // not above 8 and 49/2 is 24.5. The third divides by zero, which makes the comparison false
    // without stopping the evaluation.
    for (const Moment &m : {Moment{9, 50, 2, true, true}, {8, 49, 2, false, false}, {7, 1, 0, false, false}}) {
        // The trees are not parsed again: they hold these very nodes and read the new values at
        // the next Evaluate.
        Parameters[0]->SetValue(m.P0);
        Parameters[1]->SetValue(m.P1);
        Parameters[2]->SetValue(m.P2);
        EXPECT_EQ(functions[0]->Evaluate(), m.First) << m.P0;
        EXPECT_EQ(functions[1]->Evaluate(), m.Second) << m.P1 << "/" << m.P2;
    }
}

TEST_F(MathEvaluationTest, ValuesBeyondTheIntegersAreNoError)
{
    Parser->ParseAndAddFunction("[p0] and 1");
    Parser->ParseAndAddFunction("not [p0]");
    const std::vector<TMathComposition *> &functions = Parser->GetListWithFunctions();
    // Both operators round their operand to an integer, which has no defined result for these
    // values.
    for (const double value : {std::nan(""), 1e300, -1e300, HUGE_VAL}) {
        Parameters[0]->SetValue(value);
        TCalculationResultFlag flag = crfOK;
        functions[0]->Calculate(flag);
        // Only the flag is pinned here; the number that comes out is left open.
        EXPECT_EQ(flag, crfOK);
        functions[1]->Calculate(flag);
        EXPECT_EQ(flag, crfOK);
    }
}

} // namespace
