/*
 * Declares the function nodes, all built on TMC_UnaryOperators, which makes MathCompositionClassOf
 * mark them as taking one operand. They share priority 2, below the 3 of "*" and "/", so a
 * function binds tighter than the arithmetic: in sqr(3)*2 the square is taken first, giving 18.
 * Evaluation goes through DoCalculate, and the functions with a restricted domain report a
 * violation through the shared flag.
 */
#pragma once

#include "care/adverse/math_operator_bases.h"

// The functions of one operand; angles in radians.

// Square root; below 0 the flag crfComplex and 0.
class TMC_SquareRoot final : public TMathOperatorKind<TMC_SquareRoot, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_SquareRoot";
    // FixedRank orders the classes of this priority, from 12 for TMC_SquareRoot to 19 for
    // TMC_Sinus.
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    // Protected like the base's, so outside code can neither delete a node nor put one on the
    // stack; TryDestroy ends it.
    ~TMC_SquareRoot() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// The operand times itself. It has to follow TMC_SquareRoot in the registry, since the text
// "sqrt(4)" also matches "sqr" at position 0.
class TMC_Square final : public TMathOperatorKind<TMC_Square, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Square";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Square() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_Cosinus final : public TMathOperatorKind<TMC_Cosinus, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Cosinus";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Cosinus() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// Sin x / cos x; where cos x is exactly 0 the flag crfUndefined and 0.
class TMC_Tangens final : public TMathOperatorKind<TMC_Tangens, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Tangens";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Tangens() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// e to the power of the operand; it adds no flag of its own, so exp(ln(0)) gives 1 with the
// crfUndefined of the logarithm.
class TMC_Exp final : public TMathOperatorKind<TMC_Exp, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Exp";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Exp() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// Natural logarithm; at or below 0 the flag crfUndefined and 0.
class TMC_Ln final : public TMathOperatorKind<TMC_Ln, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Ln";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Ln() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// Magnitude of the operand: abs(-3) gives 3.
class TMC_Abs final : public TMathOperatorKind<TMC_Abs, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Abs";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Abs() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_Sinus final : public TMathOperatorKind<TMC_Sinus, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Sinus";
    static constexpr int32_t KPriority = 2;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Sinus() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};
