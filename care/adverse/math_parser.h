#pragma once

#include "care/adverse/expression_parse_error.h"
#include "care/adverse/math_composition.h"
#include "core/format/format_settings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class TMC_SingleParameter;

// Turns formula texts into trees of TMathComposition by splitting them at their loosest
// operator, recursively. The parser holds its functions and its parameter nodes with the owner
// entry nullptr and gives them up when it goes; a tree may share parameter nodes with other trees
// and with the parameter list, and each lives as long as any of them holds it.
//
// Use: add the parameters the formulas may name, parse each formula once, then for each point in
// time set every parameter's Value and evaluate each function.
class TMathParser
{
public:
    // Takes the operator names of the composition registry as they are now. Numbers in formulas
    // are read with the decimal separator of settings and, failing that, with "." (formulas are
    // stored as text and travel between machines).
    explicit TMathParser(const FormatSettings &settings = SystemFormatSettings());
    ~TMathParser();
    TMathParser(const TMathParser &) = delete;
    TMathParser &operator=(const TMathParser &) = delete;

    // The trees parsed so far, one per formula, in the order added.
    const std::vector<TMathComposition *> &GetListWithFunctions() const { return FListWithFunctions; }
    // The parameter nodes that formulas parsed from now on may name.
    const std::vector<TMC_SingleParameter *> &GetListWithParameters() const { return FListWithParameters; }

    // Appends a new parameter node named ParameterName, held by the parser.
    TMC_SingleParameter *AddParameter(const QString &ParameterName);
    // Gives every parameter node up and empties the list; a node that functions name lives on in
    // them.
    void ReleaseParameters();

    // Parses one formula and appends its tree to the functions. Raises EExpressionParseError
    // "Exception: Brackets do not match", "Exception: Not a valid function" (empty or incomplete),
    // "Exception: Expression is invalid. Could not parse %s", "Exception: Expression is longer
    // than 1000 characters" or, for operators nested more than 256 deep, "Exception: Expression
    // is nested more than 256 levels deep"; a failed parse adds and keeps nothing.
    void ParseAndAddFunction(const QString &Formula);

    // The recursive step: the tree of Text, its root owned by Father (nullptr for no node), which
    // gives it up with TryDestroy; nullptr for a text that holds nothing. Raises
    // EExpressionParseError for text that is neither operator, parameter nor number, having
    // given up whatever it built.
    TMathComposition *Parse(const QString &Text, TMathComposition *Father);
    // Whether the round brackets of Text pair up: the depth never goes below 0 and ends at 0.
    static bool BracketsMatch(const QString &Text);

private:
    struct TToken
    {
        QString Name;
        int32_t Priority = 0;
        bool OneOperand = false;
    };
    struct TSplit
    {
        qsizetype Position = 0;
        const TToken *Token = nullptr;
    };

    std::optional<TSplit> FindSplit(const QString &text) const;
    TMathComposition *ParseOperator(const QString &text, const TSplit &split, TMathComposition *Father);
    TMathComposition *ParseOperand(const QString &text, TMathComposition *Father);

    FormatSettings FSettings;
    // The registry's names in registry order: looser operators first, and of two overlapping names
    // the longer first.
    std::vector<TToken> FTokens;
    std::vector<TMathComposition *> FListWithFunctions;
    std::vector<TMC_SingleParameter *> FListWithParameters;
    // The Parse calls under way: the parse and every walk over a tree follow the nesting by
    // recursion, so it is bounded before the stack is.
    int FParseDepth = 0;
};
