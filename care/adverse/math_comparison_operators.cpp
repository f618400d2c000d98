/*
 * Evaluates the comparisons: both operands are computed under the shared flag, then compared as
 * doubles.
 */
#include "care/adverse/math_comparison_operators.h"

namespace {

double Truth(bool holds) { return holds ? 1.0 : 0.0; }

} // namespace

double TMC_BiggerThanOrEqual::DoCalculate(TCalculationResultFlag &flag)
{
    // A statement of its own fixes left before right; within one expression C++ leaves the order
    // open, and the later of two errors is the one the flag keeps.
    const double left = OperandValue(GetLeftArgument(), flag);
    return Truth(left >= OperandValue(GetRightArgument(), flag));
}

double TMC_SmallerThanOrEqual::DoCalculate(TCalculationResultFlag &flag)
{
    const double left = OperandValue(GetLeftArgument(), flag);
    return Truth(left <= OperandValue(GetRightArgument(), flag));
}

double TMC_SmallerThan::DoCalculate(TCalculationResultFlag &flag)
{
    const double left = OperandValue(GetLeftArgument(), flag);
    return Truth(left < OperandValue(GetRightArgument(), flag));
}

double TMC_Equals::DoCalculate(TCalculationResultFlag &flag)
{
    const double left = OperandValue(GetLeftArgument(), flag);
    // Exact, with no tolerance: 0.1+0.2 = 0.3 gives 0.
    return Truth(left == OperandValue(GetRightArgument(), flag));
}

double TMC_BiggerThan::DoCalculate(TCalculationResultFlag &flag)
{
    const double left = OperandValue(GetLeftArgument(), flag);
    return Truth(left > OperandValue(GetRightArgument(), flag));
}
