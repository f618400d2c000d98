#include "care/adverse/math_arithmetic_operators.h"

double TMC_Plus::DoCalculate(TCalculationResultFlag &flag)
{
    const double left = OperandValue(GetLeftArgument(), flag);
    return left + OperandValue(GetRightArgument(), flag);
}

bool TMC_Minus::Validate() const
{
    const TMathComposition *left = GetLeftArgument();
    const TMathComposition *right = GetRightArgument();
    return right && right->Validate() && (!left || left->Validate());
}

double TMC_Minus::DoCalculate(TCalculationResultFlag &flag)
{
    if (!GetLeftArgument())
        return -OperandValue(GetRightArgument(), flag);
    const double left = OperandValue(GetLeftArgument(), flag);
    return left - OperandValue(GetRightArgument(), flag);
}

double TMC_Multiplication::DoCalculate(TCalculationResultFlag &flag)
{
    const double left = OperandValue(GetLeftArgument(), flag);
    return left * OperandValue(GetRightArgument(), flag);
}

// The divisor goes first. Dividing by exactly 0 gives 0, and the dividend says why: 0 makes the
// result not a number whatever was flagged before; otherwise an infinity of the dividend's sign,
// unless an earlier error already spoilt the value, which leaves it undefined.
double TMC_Division::DoCalculate(TCalculationResultFlag &flag)
{
    const double divisor = OperandValue(GetRightArgument(), flag);
    const double dividend = OperandValue(GetLeftArgument(), flag);
    if (divisor != 0.0)
        return dividend / divisor;
    if (dividend == 0.0)
        flag = crfNAN;
    else if (flag == crfOK)
        flag = dividend > 0.0 ? crfInfinity : crfNegativeInfinity;
    else
        flag = crfUndefined;
    return 0.0;
}
