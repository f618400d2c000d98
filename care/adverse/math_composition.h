#pragma once

#include "care/adverse/calculation_result_flag.h"
#include "core/format/format_settings.h"
#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>
#include <vector>

// A node of a formula. Nodes form a graph rather than a tree: one parameter node serves every
// formula and every place that names it. So a node keeps the list of its owners (Fathers; an
// entry nullptr stands for an owner that is no node, such as a parser's list, and counts like any
// other) and frees itself when the last one gives it up with TryDestroy.
//
// Nodes live on the heap only and only their owners end them: every destructor is protected, and
// nothing but TryDestroy and Free deletes a node. An operator gives up its operands when it goes,
// so a node's pointers to its operands and its operands' entries for it never outlive either.
class TMathComposition : public TPersistent
{
public:
    // A new node with Father (which may be nullptr) as its one owner.
    explicit TMathComposition(TMathComposition *Father);
    TMathComposition(const TMathComposition &) = delete;
    TMathComposition &operator=(const TMathComposition &) = delete;

    QString ClassName() const override { return QStringLiteral("TMathComposition"); }

    // Sets the flag to crfOK and gives the value of the subtree; a domain error on the way sets
    // the flag and gives 0.
    double Calculate(TCalculationResultFlag &flag);
    // True when Calculate leaves the flag at crfOK and gives a true value (IsTrueValue).
    bool Evaluate();

    // A higher number binds more loosely; numbers and parameters are 0.
    virtual int32_t Priority() const { return 0; }
    // The operator's name as the user writes it; empty for nodes that are no operator.
    virtual QString Name() const { return QString(); }
    // The formula text of the subtree, numbers in the general float form of settings.
    virtual QString GetAsString(const FormatSettings &settings) const;
    // Whether the subtree is complete.
    virtual bool Validate() const = 0;

    const std::vector<TMathComposition *> &GetFathers() const { return Fathers; }
    // Father becomes one more owner; it gives the node up with TryDestroy like the first.
    void AddFather(TMathComposition *Father);
    // Takes the first entry equal to Father off the owners; the node frees itself when none is
    // left. A Father that holds no entry changes nothing.
    void TryDestroy(TMathComposition *Father);
    // Frees the node. Refused, before anything is freed, while it has owners: owners give a node up
    // with TryDestroy instead.
    void Free();

protected:
    ~TMathComposition() override = default;

    // The node's value under the flag of the evaluation in progress.
    virtual double DoCalculate(TCalculationResultFlag &flag) = 0;
    // The value of an operand of this evaluation; a missing operand (a tree that does not
    // validate) gives 0 with crfUndefined rather than a crash.
    static double OperandValue(TMathComposition *Operand, TCalculationResultFlag &flag);
    // Stores Argument in slot. Argument must already list this node among its owners (it was made
    // or named for this node); the node that held the slot before is given up.
    void ReplaceArgument(TMathComposition *&slot, TMathComposition *Argument);

private:
    std::vector<TMathComposition *> Fathers;
};

// Truth of a value for "and", "or" and Evaluate: rounded to an integer (halves to even), true
// unless its lowest 8 bits are all zero, so 256 is false. Stored definitions rely on this.
bool IsTrueValue(double value);
