/*
 * Declares the five comparison nodes, which evaluate both operands and give a number that other
 * nodes can use in turn. Their priorities are the highest of the operator classes, so they bind
 * most loosely: in 1+2 >= 3 the sum is taken first and the result is 1. An operand's error stays
 * in the flag, so Evaluate is false even where the comparison gives 1.
 */
#pragma once

#include "care/adverse/math_operator_bases.h"

// The comparisons: 1 when they hold, else 0.

class TMC_BiggerThanOrEqual final : public TMathOperatorKind<TMC_BiggerThanOrEqual, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_BiggerThanOrEqual";
    // One above "<", "=" and ">", which puts ">=" ahead of them in the registry; a search in that
    // order meets ">=" before its own first character ">".
    static constexpr int32_t KPriority = 6;
    static QString OperatorName() { return QStringLiteral(">="); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_BiggerThanOrEqual() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_SmallerThanOrEqual final : public TMathOperatorKind<TMC_SmallerThanOrEqual, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_SmallerThanOrEqual";
    static constexpr int32_t KPriority = 6;
    static QString OperatorName() { return QStringLiteral("<="); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_SmallerThanOrEqual() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_SmallerThan final : public TMathOperatorKind<TMC_SmallerThan, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_SmallerThan";
    // Shared with "=" and ">", so FixedRank decides among the three: 2, 3 and 4.
    static constexpr int32_t KPriority = 5;
    static QString OperatorName() { return QStringLiteral("<"); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_SmallerThan() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_Equals final : public TMathOperatorKind<TMC_Equals, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Equals";
    static constexpr int32_t KPriority = 5;
    static QString OperatorName() { return QStringLiteral("="); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Equals() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_BiggerThan final : public TMathOperatorKind<TMC_BiggerThan, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_BiggerThan";
    static constexpr int32_t KPriority = 5;
    static QString OperatorName() { return QStringLiteral(">"); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_BiggerThan() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};
