/*
 * Declares the nodes for "+", "-", "*" and "/", whose constants and OperatorName are what
 * MathCompositionClassOf reads to build a registry entry. Evaluation runs through DoCalculate,
 * where a node takes its operands' values under one shared flag and combines them.
 */
#pragma once

#include "care/adverse/math_operator_bases.h"

// The arithmetic operators.

class TMC_Plus final : public TMathOperatorKind<TMC_Plus, TMC_BinaryOperators>
{
public:
    // Has to match the spelling in FixedRank, or the class sorts behind the listed ones of its
    // priority.
    static constexpr const char *KClassName = "TMC_Plus";
    static constexpr int32_t KPriority = 4;
    static QString OperatorName() { return QStringLiteral("+"); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Plus() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// Left - right; with no left operand the negation of right.
class TMC_Minus final : public TMathOperatorKind<TMC_Minus, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Minus";
    // Above the 3 of "*" and "/", so "-" binds more loosely: 2*3-4 is (2*3)-4, giving 2.
    static constexpr int32_t KPriority = 4;
    static QString OperatorName() { return QStringLiteral("-"); }
    using TMathOperatorKind::TMathOperatorKind;
    // A missing left operand makes the node a negation.
    bool Validate() const override;

protected:
    ~TMC_Minus() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

class TMC_Multiplication final : public TMathOperatorKind<TMC_Multiplication, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Multiplication";
    static constexpr int32_t KPriority = 3;
    static QString OperatorName() { return QStringLiteral("*"); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Multiplication() override = default;
    double DoCalculate(TCalculationResultFlag &flag) override;
};

// Left / right; a zero divisor gives 0 and a flag that depends on the dividend.
class TMC_Division final : public TMathOperatorKind<TMC_Division, TMC_BinaryOperators>
{
public:
    static constexpr const char *KClassName = "TMC_Division";
    static constexpr int32_t KPriority = 3;
    static QString OperatorName() { return QStringLiteral("/"); }
    using TMathOperatorKind::TMathOperatorKind;

protected:
    ~TMC_Division() override = default;
    // With no earlier error, 6/0 gives 0 with crfInfinity, -6/0 gives 0 with crfNegativeInfinity
    // and 0/0 gives 0 with crfNAN.
    double DoCalculate(TCalculationResultFlag &flag) override;
};
