#pragma once

#include "care/adverse/math_operator_bases.h"

// The logical operators, on the truth of IsTrueValue unless said otherwise.

// Exclusive or of the lowest 8 bits of both operands rounded (0..255).
class TMC_XOr final : public TMathOperatorKind<TMC_XOr, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_XOr";
    static constexpr int32_t KPriority = 4;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_XOr() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// 1 when left is true (right is then not evaluated) or right is true, else 0.
class TMC_Or final : public TMathOperatorKind<TMC_Or, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Or";
    static constexpr int32_t KPriority = 4;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Or() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// 1 when left and right are true (right is not evaluated when left is false), else 0.
class TMC_And final : public TMathOperatorKind<TMC_And, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_And";
    static constexpr int32_t KPriority = 4;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_And() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// 1 when the operand rounded is 0, else 0.
class TMC_Not final : public TMathOperatorKind<TMC_Not, TMC_UnaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Not";
    static constexpr int32_t KPriority = 1;
    static QString OperatorName();
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Not() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};
