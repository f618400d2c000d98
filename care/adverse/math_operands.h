#pragma once

#include "care/adverse/math_composition.h"

// A number written in a formula.
class TMC_ConstantValue final : public TMathComposition
{
public:
    TMC_ConstantValue(TMathComposition *Father, double Value) : TMathComposition(Father), FValue(Value) {}
    QString ClassName() const override { return QStringLiteral("TMC_ConstantValue"); }

    double GetValue() const { return FValue; }
    void SetValue(double Value) { FValue = Value; }

    QString GetAsString(const FormatSettings &settings) const override;
    bool Validate() const override { return true; }

protected:
    ~TMC_ConstantValue() override = default;
    double DoCalculate(TCalculationResultFlag &) override { return FValue; }

private:
    double FValue;
};

// An input of the formulas, such as "[p0]": its owner sets Value before each evaluation. One
// node serves every formula that names it.
class TMC_SingleParameter final : public TMathComposition
{
public:
    using TMathComposition::TMathComposition;
    QString ClassName() const override { return QStringLiteral("TMC_SingleParameter"); }

    const QString &GetParameterName() const { return FParameterName; }
    // Blanks and control characters around the name are dropped.
    void SetParameterName(const QString &ParameterName);
    double GetValue() const { return FValue; }
    void SetValue(double Value) { FValue = Value; }

    QString GetAsString(const FormatSettings &) const override { return FParameterName; }
    bool Validate() const override { return true; }

protected:
    ~TMC_SingleParameter() override = default;
    double DoCalculate(TCalculationResultFlag &) override { return FValue; }

private:
    QString FParameterName;
    double FValue = 0.0;
};
