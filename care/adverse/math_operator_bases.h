#pragma once

#include "care/adverse/math_composition.h"

// Base of the two-operand operators. Either operand may be missing while a tree is built; such
// a tree does not validate.
class TMC_BinaryOperators : public TMathComposition
{
public:
    using TMathComposition::TMathComposition;
    QString ClassName() const override { return QStringLiteral("TMC_BinaryOperators"); }

    TMathComposition *GetLeftArgument() const { return FLeftArgument; }
    TMathComposition *GetRightArgument() const { return FRightArgument; }
    // The operand must list this node among its owners; the one set before is given up.
    void SetLeftArgument(TMathComposition *Argument) { ReplaceArgument(FLeftArgument, Argument); }
    void SetRightArgument(TMathComposition *Argument) { ReplaceArgument(FRightArgument, Argument); }

    // Left, name, right; an operand that binds more loosely than this operator is bracketed.
    QString GetAsString(const FormatSettings &settings) const override;
    bool Validate() const override;

protected:
    // Gives both operands up.
    ~TMC_BinaryOperators() override;

private:
    TMathComposition *FLeftArgument = nullptr;
    TMathComposition *FRightArgument = nullptr;
};

// Base of the one-operand operators, written before their operand.
class TMC_UnaryOperators : public TMathComposition
{
public:
    using TMathComposition::TMathComposition;
    QString ClassName() const override { return QStringLiteral("TMC_UnaryOperators"); }

    TMathComposition *GetArgument() const { return FArgument; }
    // The operand must list this node among its owners; the one set before is given up.
    void SetArgument(TMathComposition *Argument) { ReplaceArgument(FArgument, Argument); }

    // The name, then the operand, bracketed when it binds more loosely than this operator.
    QString GetAsString(const FormatSettings &settings) const override;
    bool Validate() const override;

protected:
    // Gives the operand up.
    ~TMC_UnaryOperators() override;

private:
    TMathComposition *FArgument = nullptr;
};

// What an operator class answers from its class constants (Self::KClassName, Self::KPriority,
// Self::OperatorName()), so the registry and each node read the same values.
template <typename Self, typename Base>
class TMathOperatorKind : public Base
{
public:
    using Base::Base;
    QString ClassName() const override { return QString::fromLatin1(Self::KClassName); }
    int32_t Priority() const override { return Self::KPriority; }
    QString Name() const override { return Self::OperatorName(); }

protected:
    ~TMathOperatorKind() override = default;
};
