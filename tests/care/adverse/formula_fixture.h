#pragma once

#include "care/adverse/math_compositions_registration.h"
#include "care/adverse/math_operands.h"
#include "care/adverse/math_operator_bases.h"
#include "care/adverse/math_parser.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <memory>

// Number settings pinned for tests: "." or "," as the decimal separator.
inline FormatSettings PointNumbers() { return FormatSettings(); }
inline FormatSettings CommaNumbers()
{
    FormatSettings settings;
    settings.DecimalSeparator = QLatin1Char(',');
    settings.ThousandSeparator = QLatin1Char('.');
    return settings;
}

// The tree with every operator bracketed, so that the way a text was split shows:
// "(([p0] - [p1]) + [p2])", "sqrt([p0])", "(- [p0])".
inline QString Shape(const TMathComposition *node)
{
    if (!node)
        return QStringLiteral("<none>");
    if (const auto *binary = dynamic_cast<const TMC_BinaryOperators *>(node)) {
        const QString left =
            binary->GetLeftArgument() ? Shape(binary->GetLeftArgument()) + QLatin1Char(' ') : QString();
        return QLatin1Char('(') + left + node->Name() + QLatin1Char(' ') + Shape(binary->GetRightArgument()) +
               QLatin1Char(')');
    }
    if (const auto *unary = dynamic_cast<const TMC_UnaryOperators *>(node))
        return node->Name() + QLatin1Char('(') + Shape(unary->GetArgument()) + QLatin1Char(')');
    return node->GetAsString(PointNumbers());
}

// A registry filled as at start-up and a parser over the parameters [p0], [p1] and [p2].
class FormulaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterMathCompositions();
        MakeParser(PointNumbers());
    }

    void MakeParser(const FormatSettings &settings)
    {
        Parser = std::make_unique<TMathParser>(settings);
        for (int i = 0; i < 3; ++i)
            Parameters[i] = Parser->AddParameter(QStringLiteral("[p%1]").arg(i));
    }

    // The message of the parse error that Formula raises; empty when it parses.
    QString ParseError(const QString &formula)
    {
        try {
            Parser->ParseAndAddFunction(formula);
        } catch (const EExpressionParseError &e) {
            return e.Message();
        }
        return QString();
    }

    // The tree of the function parsed last.
    TMathComposition *LastFunction() const
    {
        const std::vector<TMathComposition *> &functions = Parser->GetListWithFunctions();
        return functions.empty() ? nullptr : functions.back();
    }

    std::unique_ptr<TMathParser> Parser;
    TMC_SingleParameter *Parameters[3] = {};
};
