#include "care/adverse/math_parser.h"

#include "care/adverse/composition_registry.h"
#include "care/adverse/formula_text.h"
#include "care/adverse/math_operands.h"
#include "care/adverse/math_operator_bases.h"
#include "core/format/float_format.h"
#include "platform/base/scope_exit.h"
#include "platform/base/string_helpers.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// Far beyond any formula a person writes. Each level of the parse scans its text for operators
// and checks the brackets on both sides of each, so the length bounds the time as the depth
// bounds the stack.
constexpr int kMaxParseDepth = 256;
constexpr qsizetype kMaxFormulaLength = 1000;

EExpressionParseError CouldNotParse(const QString &text)
{
    return EExpressionParseError(QStringLiteral("Exception: Expression is invalid. Could not parse ") + text);
}

struct TOccurrence
{
    qsizetype Position;
    qsizetype Length;
};

// "or" within "xor", "sqr" within "sqrt", ">" within ">=": a name inside a longer name tried
// before it never splits.
bool WithinLongerName(std::span<const TOccurrence> earlier, qsizetype position, qsizetype length)
{
    for (const TOccurrence &o : earlier)
        if (o.Length > length && o.Position <= position && position + length <= o.Position + o.Length)
            return true;
    return false;
}

// What FindSplit asks of the text around each occurrence, worked out in one pass over the text:
// the round-bracket depth before each character and after the last, the lowest depth up to and
// from each position, the square brackets nearest each position and the first non-blank. Each
// question then costs no scan, and a level of the parse stays linear in its text.
class TSplitScan
{
public:
    explicit TSplitScan(const QString &text)
        : FDepth(static_cast<size_t>(text.size()) + 1), FLowestUpTo(FDepth.size()), FLowestFrom(FDepth.size()),
          FSquareBefore(FDepth.size()), FSquareFrom(FDepth.size())
    {
        const size_t n = static_cast<size_t>(text.size());
        for (size_t i = 0; i < n; ++i) {
            const QChar c = text[static_cast<qsizetype>(i)];
            FDepth[i + 1] = FDepth[i] + (c == QLatin1Char('(')) - (c == QLatin1Char(')'));
            FLowestUpTo[i + 1] = std::min(FLowestUpTo[i], FDepth[i + 1]);
            const bool square = c == QLatin1Char('[') || c == QLatin1Char(']');
            FSquareBefore[i] = square ? c.unicode() : (i > 0 ? FSquareBefore[i - 1] : 0);
        }
        FLowestFrom[n] = FDepth[n];
        for (size_t i = n; i-- > 0;) {
            FLowestFrom[i] = std::min(FLowestFrom[i + 1], FDepth[i]);
            const QChar c = text[static_cast<qsizetype>(i)];
            FSquareFrom[i] = c == QLatin1Char('[') || c == QLatin1Char(']') ? c.unicode() : FSquareFrom[i + 1];
        }
        while (FFirstNonBlank < text.size() && text[FFirstNonBlank].unicode() <= 0x20)
            ++FFirstNonBlank;
    }

    // BracketsMatch of the text before position.
    bool LeftPairsUp(qsizetype position) const
    {
        return FDepth[Index(position)] == 0 && FLowestUpTo[Index(position)] >= 0;
    }
    // BracketsMatch of the text from position on.
    bool RightPairsUp(qsizetype position) const
    {
        return FDepth.back() == FDepth[Index(position)] && FLowestFrom[Index(position)] >= FDepth[Index(position)];
    }
    // Nothing but blanks before position.
    bool OnlyBlanksBefore(qsizetype position) const { return position <= FFirstNonBlank; }
    // Going back from position (itself included) a "[" comes before any "]", and going forward a
    // "]" comes before any "[", as in "[cos]".
    bool InsideSquareBrackets(qsizetype position) const
    {
        return FSquareBefore[Index(position)] == u'[' && FSquareFrom[Index(position)] == u']';
    }

private:
    static size_t Index(qsizetype position) { return static_cast<size_t>(position); }

    std::vector<int> FDepth;
    std::vector<int> FLowestUpTo;
    std::vector<int> FLowestFrom;
    std::vector<char16_t> FSquareBefore;
    std::vector<char16_t> FSquareFrom;
    qsizetype FFirstNonBlank = 0;
};

} // namespace

TMathParser::TMathParser(const FormatSettings &settings) : FSettings(settings)
{
    for (const TMathCompositionClass &known : RegisteredCompositions())
        FTokens.push_back({known.Name(), known.Priority, known.OneOperand});
}

TMathParser::~TMathParser()
{
    for (TMathComposition *function : FListWithFunctions)
        function->TryDestroy(nullptr);
    ReleaseParameters();
}

TMC_SingleParameter *TMathParser::AddParameter(const QString &ParameterName)
{
    FListWithParameters.reserve(FListWithParameters.size() + 1);
    auto *parameter = new TMC_SingleParameter(nullptr);
    parameter->SetParameterName(ParameterName);
    FListWithParameters.push_back(parameter);
    return parameter;
}

void TMathParser::ReleaseParameters()
{
    for (TMC_SingleParameter *parameter : FListWithParameters)
        parameter->TryDestroy(nullptr);
    FListWithParameters.clear();
}

void TMathParser::ParseAndAddFunction(const QString &Formula)
{
    if (Formula.size() > kMaxFormulaLength)
        throw EExpressionParseError(
            QStringLiteral("Exception: Expression is longer than %1 characters").arg(kMaxFormulaLength));
    if (!BracketsMatch(Formula))
        throw EExpressionParseError(QStringLiteral("Exception: Brackets do not match"));
    FListWithFunctions.reserve(FListWithFunctions.size() + 1);
    TMathComposition *tree = Parse(Formula, nullptr);
    if (!tree || !tree->Validate()) {
        if (tree)
            tree->TryDestroy(nullptr);
        throw EExpressionParseError(QStringLiteral("Exception: Not a valid function"));
    }
    FListWithFunctions.push_back(tree);
}

bool TMathParser::BracketsMatch(const QString &Text)
{
    int depth = 0;
    for (const QChar c : Text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    return depth == 0;
}

TMathComposition *TMathParser::Parse(const QString &Text, TMathComposition *Father)
{
    if (FParseDepth >= kMaxParseDepth)
        throw EExpressionParseError(
            QStringLiteral("Exception: Expression is nested more than %1 levels deep").arg(kMaxParseDepth));
    ++FParseDepth;
    const TScopeExit done([this] { --FParseDepth; });
    QString text = Trim(Text);
    // Blanks uncovered here stay, so "( (5) )" keeps its inner brackets and does not parse.
    while (OuterBracketsEnclose(text))
        text = text.mid(1, text.size() - 2);
    if (text.isEmpty())
        return nullptr;
    if (const std::optional<TSplit> split = FindSplit(text))
        return ParseOperator(text, *split, Father);
    return ParseOperand(text, Father);
}

// An occurrence qualifies outside square brackets when the round brackets of the texts on either
// side pair up; one of a one-operand operator also needs nothing but blanks before it, since such
// an operator has no use for that text. The first names in registry order that qualify give the
// loosest priority present. Of its two-operand names the rightmost occurrence splits, so equal
// priorities associate to the left ("10-3-2" is 5); of its one-operand names the leftmost.
std::optional<TMathParser::TSplit> TMathParser::FindSplit(const QString &text) const
{
    const TSplitScan scan(text);
    std::vector<TOccurrence> tried;
    std::optional<TSplit> chosen;
    for (const TToken &token : FTokens) {
        if (chosen && token.Priority < chosen->Token->Priority)
            break;
        const qsizetype length = token.Name.size();
        if (length == 0)
            continue;
        const std::size_t triedBefore = tried.size();
        for (qsizetype position = 0; position + length <= text.size(); ++position) {
            if (!NameAt(text, position, token.Name))
                continue;
            tried.push_back({position, length});
            if (WithinLongerName({tried.data(), triedBefore}, position, length) || scan.InsideSquareBrackets(position))
                continue;
            if (!scan.LeftPairsUp(position) || !scan.RightPairsUp(position + length))
                continue;
            if (token.OneOperand && !scan.OnlyBlanksBefore(position))
                continue;
            const bool better =
                !chosen || (token.OneOperand ? chosen->Token->OneOperand && position < chosen->Position
                                             : chosen->Token->OneOperand || position > chosen->Position);
            if (better)
                chosen = TSplit{position, &token};
        }
    }
    return chosen;
}

TMathComposition *TMathParser::ParseOperator(const QString &text, const TSplit &split, TMathComposition *Father)
{
    TMathComposition *node = CreateMathComposition(split.Token->Name, Father);
    if (!node)
        throw CouldNotParse(text);
    const QString left = text.left(split.Position);
    const QString right = text.mid(split.Position + split.Token->Name.size());
    try {
        if (auto *binary = dynamic_cast<TMC_BinaryOperators *>(node)) {
            binary->SetLeftArgument(Parse(left, node));
            binary->SetRightArgument(Parse(right, node));
        } else if (auto *unary = dynamic_cast<TMC_UnaryOperators *>(node)) {
            unary->SetArgument(Parse(right, node));
        }
    } catch (...) {
        node->TryDestroy(Father);
        throw;
    }
    return node;
}

TMathComposition *TMathParser::ParseOperand(const QString &text, TMathComposition *Father)
{
    for (TMC_SingleParameter *parameter : FListWithParameters)
        if (text.compare(parameter->GetParameterName(), Qt::CaseInsensitive) == 0) {
            parameter->AddFather(Father);
            return parameter;
        }
    FormatSettings point = FSettings;
    point.DecimalSeparator = QLatin1Char('.');
    double value = 0.0;
    if (TryStrToFloat(text, value, FSettings) || TryStrToFloat(text, value, point))
        return new TMC_ConstantValue(Father, value);
    throw CouldNotParse(text);
}
