/*
 * Gives up the operands of the expression tree's operator nodes and answers for the subtree below
 * each node. Text and validity are both worked out by recursion into the operands, so the nesting
 * of the tree sets the depth of the calls.
 */
#include "care/adverse/math_operator_bases.h"

namespace {

bool IsValid(const TMathComposition *node) { return node && node->Validate(); }

} // namespace

TMC_BinaryOperators::~TMC_BinaryOperators()
{
    // The operands are given up rather than deleted, since a parameter node may be shared with
    // other trees.
    SetLeftArgument(nullptr);
    SetRightArgument(nullptr);
}

QString TMC_BinaryOperators::GetAsString(const FormatSettings &settings) const
{
    QString text;
    if (FLeftArgument) {
        // A higher Priority() binds more loosely: an operand of 5 under an operator of 3 is
        // bracketed, one of 2 is not.
        const QString left = FLeftArgument->GetAsString(settings);
        text = FLeftArgument->Priority() > Priority() ? QStringLiteral("( ") + left + QStringLiteral(") ")
                                                      : left + QLatin1Char(' ');
    }
    text += Name();
    if (FRightArgument) {
        const QString right = FRightArgument->GetAsString(settings);
        text += FRightArgument->Priority() > Priority() ? QStringLiteral(" ( ") + right + QLatin1Char(')')
                                                        : QLatin1Char(' ') + right;
    }
    return text;
}

bool TMC_BinaryOperators::Validate() const { return IsValid(FLeftArgument) && IsValid(FRightArgument); }

TMC_UnaryOperators::~TMC_UnaryOperators() { SetArgument(nullptr); }

QString TMC_UnaryOperators::GetAsString(const FormatSettings &settings) const
{
    if (!FArgument)
        return Name();
    const QString operand = FArgument->GetAsString(settings);
    return Name() + (FArgument->Priority() > Priority() ? QStringLiteral("( ") + operand + QLatin1Char(')')
                                                        : QLatin1Char(' ') + operand);
}

bool TMC_UnaryOperators::Validate() const { return IsValid(FArgument); }
