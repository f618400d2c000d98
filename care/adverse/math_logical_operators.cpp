#include "care/adverse/math_logical_operators.h"

#include "care/adverse/math_operator_names.h"
#include "platform/base/rounding.h"

QString TMC_XOr::OperatorName() { return TranslatedOperatorName("xor"); }
QString TMC_Or::OperatorName() { return TranslatedOperatorName("or"); }
QString TMC_And::OperatorName() { return TranslatedOperatorName("and"); }
QString TMC_Not::OperatorName() { return TranslatedOperatorName("not"); }

namespace {

// The conversion to an unsigned byte keeps the lowest 8 bits of the two's complement.
uint8_t LowestByte(double value) { return static_cast<uint8_t>(Round(value)); }

} // namespace

double TMC_XOr::DoCalculate(TCalculationResultFlag &flag)
{
    const uint8_t left = LowestByte(OperandValue(GetLeftArgument(), flag));
    return left ^ LowestByte(OperandValue(GetRightArgument(), flag));
}

double TMC_Or::DoCalculate(TCalculationResultFlag &flag)
{
    if (IsTrueValue(OperandValue(GetLeftArgument(), flag)))
        return 1.0;
    return IsTrueValue(OperandValue(GetRightArgument(), flag)) ? 1.0 : 0.0;
}

double TMC_And::DoCalculate(TCalculationResultFlag &flag)
{
    if (!IsTrueValue(OperandValue(GetLeftArgument(), flag)))
        return 0.0;
    return IsTrueValue(OperandValue(GetRightArgument(), flag)) ? 1.0 : 0.0;
}

// Unlike the truth of "and" and "or", the whole rounded value counts: "not 256" is 0.
double TMC_Not::DoCalculate(TCalculationResultFlag &flag)
{
    return Round(OperandValue(GetArgument(), flag)) == 0 ? 1.0 : 0.0;
}
