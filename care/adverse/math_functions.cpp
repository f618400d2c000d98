/*
 * Computes the functions of one operand: a node takes its operand through OperandValue, checks the
 * domain where the function needs it, and hands the result up. An operand's error causes no early
 * exit, so cos(ln(0)) yields 1 with the flag at crfUndefined.
 */
#include "care/adverse/math_functions.h"

#include "care/adverse/math_operator_names.h"

#include <cmath>

QString TMC_SquareRoot::OperatorName() { return TranslatedOperatorName("sqrt"); }
QString TMC_Square::OperatorName() { return TranslatedOperatorName("sqr"); }
QString TMC_Cosinus::OperatorName() { return TranslatedOperatorName("cos"); }
QString TMC_Tangens::OperatorName() { return TranslatedOperatorName("tan"); }
QString TMC_Exp::OperatorName() { return TranslatedOperatorName("exp"); }
QString TMC_Ln::OperatorName() { return TranslatedOperatorName("ln"); }
QString TMC_Abs::OperatorName() { return TranslatedOperatorName("abs"); }
QString TMC_Sinus::OperatorName() { return TranslatedOperatorName("sin"); }

double TMC_SquareRoot::DoCalculate(TCalculationResultFlag &flag)
{
    const double x = OperandValue(GetArgument(), flag);
    // Exactly 0 passes, so a missing operand yields 0 and keeps the crfUndefined set by
    // OperandValue.
    if (x < 0.0) {
        flag = crfComplex;
        return 0.0;
    }
    return std::sqrt(x);
}

double TMC_Square::DoCalculate(TCalculationResultFlag &flag)
{
    const double x = OperandValue(GetArgument(), flag);
    return x * x;
}

double TMC_Cosinus::DoCalculate(TCalculationResultFlag &flag) { return std::cos(OperandValue(GetArgument(), flag)); }

// The operand is evaluated once for the cosine and once for the sine.
double TMC_Tangens::DoCalculate(TCalculationResultFlag &flag)
{
    // Nesting multiplies the work: tan(tan(x)) evaluates x four times.
    const double cosine = std::cos(OperandValue(GetArgument(), flag));
    // Rarely met: the double nearest pi/2 has a cosine of about 6e-17, not 0, so its tangent is a
    // very large number without a flag.
    if (cosine == 0.0) {
        flag = crfUndefined;
        return 0.0;
    }
    return std::sin(OperandValue(GetArgument(), flag)) / cosine;
}

double TMC_Exp::DoCalculate(TCalculationResultFlag &flag) { return std::exp(OperandValue(GetArgument(), flag)); }

double TMC_Ln::DoCalculate(TCalculationResultFlag &flag)
{
    const double x = OperandValue(GetArgument(), flag);
    // Overwrites an earlier flag: in ln(sqrt(-1)) the operand gives 0 with crfComplex, and the
    // result is 0 with crfUndefined.
    if (x <= 0.0) {
        flag = crfUndefined;
        return 0.0;
    }
    return std::log(x);
}

double TMC_Abs::DoCalculate(TCalculationResultFlag &flag) { return std::fabs(OperandValue(GetArgument(), flag)); }

double TMC_Sinus::DoCalculate(TCalculationResultFlag &flag) { return std::sin(OperandValue(GetArgument(), flag)); }
