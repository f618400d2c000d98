/*
 * Checks how formula text becomes a tree, and which texts are refused. The parser splits at the
 * loosest operator outside brackets, parses both sides in the same way, and reads what can't be
 * split as a parameter or a number. Results are compared in two forms: the text the tree writes,
 * and a fully bracketed shape that shows each split. Accepted formulas are added to the parser's
 * list, and refused ones raise an error and leave the list alone. Further tests cover the limits
 * on depth and length, the sharing of parameter nodes, and decimal separators.
 */
#include "formula_fixture.h"

namespace {

// Either Text and Shape are set or Error is; the loop decides by Error and leaves the null fields
// of a refused formula unread.
struct ParseCase
{
    const char *Formula;
    const char *Text;  // GetAsString of the tree
    const char *Shape; // the tree with every operator bracketed
    const char *Error; // the parse error instead, when there is one
};

using MathParserTest = FormulaTest;

TEST_F(MathParserTest, FormulasGiveTreesOrErrors)
{
    // Splitting goes by priority and takes the last of equals. In "[p0]>8 and [p1]<2" the "<"
    // splits first, then ">" splits the left side, which leaves "8 and [p1]" as an operand because
    // "and" binds tighter than comparisons. In "[p0]*-3" the "-" is looser than "*", so its left
    // side is "[p0]*", which lacks an operand.
    const ParseCase cases[] = {
        // Of overlapping names the longer one splits.
        {"[p0]>=5", "[p0] >= 5", "([p0] >= 5)", nullptr},
        {"[p0]<=5", "[p0] <= 5", "([p0] <= 5)", nullptr},
        {"[p0] xor [p1]", "[p0] xor [p1]", "([p0] xor [p1])", nullptr},
        {"[p0] or [p1]", "[p0] or [p1]", "([p0] or [p1])", nullptr},
        {"sqrt([p0])", "sqrt [p0]", "sqrt([p0])", nullptr},
        {"sqr([p0])", "sqr [p0]", "sqr([p0])", nullptr},
        // Operator names are found ignoring case.
        {"[p0] XOR [p1]", "[p0] xor [p1]", "([p0] xor [p1])", nullptr},
        {"SQRT 4", "sqrt 4", "sqrt(4)", nullptr},
        // A "-" with nothing before it is the negation; a negative operand needs brackets.
        {"-[p0]", "- [p0]", "(- [p0])", nullptr},
        {"[p0]*-3", nullptr, nullptr, "Exception: Not a valid function"},
        {"[p0]*(-3)", "[p0] * ( - 3)", "([p0] * (- 3))", nullptr},
        // Parameters are named ignoring case; brackets of a name hide operators.
        {"[P0]", "[p0]", "[p0]", nullptr},
        {"[p1]+[P2]", "[p1] + [p2]", "([p1] + [p2])", nullptr},
        // Outer round brackets go, but blanks they uncover stay.
        {"((5))", "5", "5", nullptr},
        {" ( [p0] ) ", nullptr, nullptr, "Exception: Expression is invalid. Could not parse  [p0] "},
        {"( (5) )", nullptr, nullptr, "Exception: Expression is invalid. Could not parse  (5) "},
        {"(5", nullptr, nullptr, "Exception: Brackets do not match"},
        {"5)+(6", nullptr, nullptr, "Exception: Brackets do not match"},
        {"(5)+(6)", "5 + 6", "(5 + 6)", nullptr},
        {"", nullptr, nullptr, "Exception: Not a valid function"},
        {"  ", nullptr, nullptr, "Exception: Not a valid function"},
        {"()", nullptr, nullptr, "Exception: Not a valid function"},
        {"5+", nullptr, nullptr, "Exception: Not a valid function"},
        {"sqrt", nullptr, nullptr, "Exception: Not a valid function"},
        // Names are split before numbers are read.
        {"1E-3", nullptr, nullptr, "Exception: Expression is invalid. Could not parse 1E"},
        {"1E3", "1000", "1000", nullptr},
        {"[p9]", nullptr, nullptr, "Exception: Expression is invalid. Could not parse [p9]"},
        // Equal priorities associate to the left.
        {"10-3-2", "10 - 3 - 2", "((10 - 3) - 2)", nullptr},
        {"[p0]-[p1]+[p2]", "[p0] - [p1] + [p2]", "(([p0] - [p1]) + [p2])", nullptr},
        {"[p0]/[p1]/[p2]", "[p0] / [p1] / [p2]", "(([p0] / [p1]) / [p2])", nullptr},
        {"-[p0]+[p1]", "- [p0] + [p1]", "((- [p0]) + [p1])", nullptr},
        {"[p0] and [p1] or [p2]", "[p0] and [p1] or [p2]", "(([p0] and [p1]) or [p2])", nullptr},
        // Looser operators take the tighter ones as operands; looser operands are bracketed.
        {"([p0]+[p1])*[p2]", "( [p0] + [p1]) * [p2]", "(([p0] + [p1]) * [p2])", nullptr},
        {"[p0]+[p1]*[p2]", "[p0] + [p1] * [p2]", "([p0] + ([p1] * [p2]))", nullptr},
        {"[p1]/[p2]>=25", "[p1] / [p2] >= 25", "(([p1] / [p2]) >= 25)", nullptr},
        {"([p0]>8) and ([p1]<2)", "( [p0] > 8) and ( [p1] < 2)", "(([p0] > 8) and ([p1] < 2))", nullptr},
        {"[p0]>8 and [p1]<2", "[p0] > 8 and [p1] < 2", "(([p0] > (8 and [p1])) < 2)", nullptr},
        {"not [p0] = 1", "not [p0] = 1", "(not([p0]) = 1)", nullptr},
        {"not([p0] = 1)", "not( [p0] = 1)", "not(([p0] = 1))", nullptr},
        {"sqrt 4 + sqrt 9", "sqrt 4 + sqrt 9", "(sqrt(4) + sqrt(9))", nullptr},
        {"sqrt([p0]+1)", "sqrt( [p0] + 1)", "sqrt(([p0] + 1))", nullptr},
        {"sqrt sqrt 16", "sqrt sqrt 16", "sqrt(sqrt(16))", nullptr},
        {"not sqrt 4", "not( sqrt 4)", "not(sqrt(4))", nullptr},
        // A one-operand operator with text before it does not split; the text stays whole.
        {"5 sqrt 4", nullptr, nullptr, "Exception: Expression is invalid. Could not parse 5 sqrt 4"},
        {"[p0] not 1", nullptr, nullptr, "Exception: Expression is invalid. Could not parse [p0] not 1"},
        {"cos -1", nullptr, nullptr, "Exception: Not a valid function"},
    };
    for (const ParseCase &c : cases) {
        // The parser is shared by all cases and its list keeps growing, so a refusal is checked
        // against the size before it.
        const qsizetype before = Parser->GetListWithFunctions().size();
        const QString error = ParseError(QString::fromUtf8(c.Formula));
        if (c.Error) {
            EXPECT_EQ(error, QString::fromUtf8(c.Error)) << c.Formula;
            EXPECT_EQ(Parser->GetListWithFunctions().size(), before) << c.Formula;
            continue;
        }
        // Stops here on an error, because LastFunction would otherwise answer the tree of an
        // earlier case.
        ASSERT_EQ(error, QString()) << c.Formula;
        const TMathComposition *tree = LastFunction();
        EXPECT_EQ(tree->GetAsString(PointNumbers()), QString::fromUtf8(c.Text)) << c.Formula;
        // The text alone can't show the grouping: "10 - 3 - 2" reads the same for either
        // association, but the shapes differ.
        EXPECT_EQ(Shape(tree), QString::fromUtf8(c.Shape)) << c.Formula;
        // What GetAsString writes reads back to the same tree.
        ASSERT_EQ(ParseError(tree->GetAsString(PointNumbers())), QString()) << c.Formula;
        // Guards the brackets GetAsString writes. Without them, ([p0]+[p1])*[p2] would read back
        // as [p0] plus a product.
        EXPECT_EQ(Shape(LastFunction()), QString::fromUtf8(c.Shape)) << c.Formula;
    }
}

TEST_F(MathParserTest, FormulasNestedMoreThan256DeepOrLongerThan1000CharactersAreRefused)
{
    const QString tooDeep = QStringLiteral("Exception: Expression is nested more than 256 levels deep");
    struct DepthCase
    {
        QString Formula;
        QString Error;
    };
    // Negations nested Depth deep around 1: Depth + 1 levels.
    const auto negations = [](int Depth) {
        // The innermost number is a level too: 255 negations make exactly 256 levels and pass, and
        // 256 make 257 and fail. At three characters a negation plus one, the longer text has 769
        // characters, so the length limit plays no part.
        return QStringLiteral("-(").repeated(Depth) + QStringLiteral("1") + QStringLiteral(")").repeated(Depth);
    };
    const QString tooLong = QStringLiteral("Exception: Expression is longer than 1000 characters");
    // The blanks show that length is counted before trimming: 999 blanks and a digit are 1000
    // characters and pass, and one more blank fails. The last formula breaks both limits, and the
    // length is what gets reported.
    const DepthCase cases[] = {
        {negations(255), QString()},
        {negations(256), tooDeep},
        // Equal priorities nest to the left: 299 additions are 300 levels.
        {QStringLiteral("1+").repeated(299) + QStringLiteral("1"), tooDeep},
        // Every level scans its text once per operator it finds: a long formula is refused whole.
        {QStringLiteral(" ").repeated(999) + QStringLiteral("1"), QString()},
        {QStringLiteral(" ").repeated(1000) + QStringLiteral("1"), tooLong},
        {QStringLiteral("sqrt ").repeated(20000) + QStringLiteral("16"), tooLong},
    };
    for (const DepthCase &c : cases) {
        const qsizetype before = Parser->GetListWithFunctions().size();
        // Only the start of the formula goes into a failure message, as the longest has over
        // 100000 characters.
        EXPECT_EQ(ParseError(c.Formula), c.Error) << c.Formula.left(20).toStdString();
        EXPECT_EQ(Parser->GetListWithFunctions().size(), before + (c.Error.isEmpty() ? 1 : 0));
    }
    // Uses all 256 levels again after the refusals, so even one level still counted would make it
    // fail.
    EXPECT_EQ(ParseError(cases[0].Formula), QString()) << "a refused parse leaves no depth counted behind";
}

TEST_F(MathParserTest, ParametersAreSharedNodesAndBracketsHideOperators)
{
    // The blanks around the name are dropped. The name itself contains an operator, which must not
    // split it.
    TMC_SingleParameter *cosine = Parser->AddParameter(QStringLiteral(" [cos] "));
    EXPECT_EQ(cosine->GetParameterName(), QStringLiteral("[cos]"));

    ASSERT_EQ(ParseError("[P0]"), QString());
    // Compares pointers, because the tree has to be the registered node for SetValue to reach it.
    EXPECT_EQ(LastFunction(), Parameters[0]);
    ASSERT_EQ(ParseError("[cos]"), QString());
    EXPECT_EQ(LastFunction(), cosine);
    // The first "cos" is the operator and the one in square brackets is the parameter.
    ASSERT_EQ(ParseError("cos([cos])*[p0]"), QString());
    EXPECT_EQ(Shape(LastFunction()), QStringLiteral("(cos([cos]) * [p0])"));
    const auto *product = dynamic_cast<const TMC_BinaryOperators *>(LastFunction());
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetRightArgument(), Parameters[0]);
    EXPECT_EQ(dynamic_cast<const TMC_UnaryOperators *>(product->GetLeftArgument())->GetArgument(), cosine);
}

TEST_F(MathParserTest, NumbersReadWithTheUserSeparatorOrAPoint)
{
    struct NumberCase
    {
        const char *Formula;
        double Value;
    };
    // Builds a new parser, so the earlier trees are gone and the entries of Parameters point to
    // new nodes.
    MakeParser(CommaNumbers());
    // "-1,5*2" is the negation of the product, since "*" binds tighter than "-"; the value is -3
    // either way.
    for (const NumberCase &c : {NumberCase{"2,5", 2.5}, {"2.5", 2.5}, {"-1,5*2", -3.0}, {"1E3", 1000.0}}) {
        ASSERT_EQ(ParseError(QString::fromUtf8(c.Formula)), QString()) << c.Formula;
        TCalculationResultFlag flag = crfOK;
        EXPECT_EQ(LastFunction()->Calculate(flag), c.Value) << c.Formula;
    }
    EXPECT_EQ(ParseError("2,5"), QString());
    // Writing uses the separator of the settings, even though reading accepts a point as well.
    EXPECT_EQ(LastFunction()->GetAsString(CommaNumbers()), QStringLiteral("2,5"));
    // The thousand separator is not accepted in a number, although the settings define one.
    EXPECT_EQ(ParseError("1.000,5"), QStringLiteral("Exception: Expression is invalid. Could not parse 1.000,5"));

    MakeParser(PointNumbers());
    // The comma is accepted only when it is the decimal separator of the settings; the point
    // always is.
    EXPECT_EQ(ParseError("2,5"), QStringLiteral("Exception: Expression is invalid. Could not parse 2,5"));
    EXPECT_EQ(ParseError("0.000125"), QString());
    // Small numbers are written out in full; the large one below keeps an exponent.
    EXPECT_EQ(LastFunction()->GetAsString(PointNumbers()), QStringLiteral("0.000125"));
    EXPECT_EQ(ParseError("1E20"), QString());
    EXPECT_EQ(LastFunction()->GetAsString(PointNumbers()), QStringLiteral("1E20"));
}

// Needs no parser and no registry, as BracketsMatch is static.
TEST(MathParserBrackets, MatchWhenTheDepthNeverGoesBelowZeroAndEndsAtZero)
{
    EXPECT_TRUE(TMathParser::BracketsMatch(""));
    EXPECT_TRUE(TMathParser::BracketsMatch("(a(b)c)[d]"));
    EXPECT_TRUE(TMathParser::BracketsMatch("()()"));
    EXPECT_FALSE(TMathParser::BracketsMatch("(()"));
    // Equal counts are not enough: the first character already takes the depth to -1.
    EXPECT_FALSE(TMathParser::BracketsMatch(")("));
    EXPECT_FALSE(TMathParser::BracketsMatch("a)"));
}

} // namespace
