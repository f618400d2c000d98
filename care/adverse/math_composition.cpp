/*
 * Implements evaluation from a root node and the ownership list that ends nodes. Calculate starts
 * an evaluation, and operators then go down through OperandValue; owners come in through the
 * constructor or AddFather and leave through TryDestroy.
 */
#include "care/adverse/math_composition.h"

#include "platform/base/exception.h"
#include "platform/base/rounding.h"

#include <algorithm>

TMathComposition::TMathComposition(TMathComposition *Father) : Fathers{Father} {}

double TMathComposition::Calculate(TCalculationResultFlag &flag)
{
    // Cleared here and not in DoCalculate, so an error deep in the tree survives up to the root.
    flag = crfOK;
    return DoCalculate(flag);
}

bool TMathComposition::Evaluate()
{
    TCalculationResultFlag flag = crfOK;
    const double value = Calculate(flag);
    return flag == crfOK && IsTrueValue(value);
}

QString TMathComposition::GetAsString(const FormatSettings &) const { return Name(); }

void TMathComposition::AddFather(TMathComposition *Father) { Fathers.push_back(Father); }

void TMathComposition::TryDestroy(TMathComposition *Father)
{
    // One entry is taken per call: a node listed twice for one operator needs two TryDestroy
    // calls.
    const auto entry = std::find(Fathers.begin(), Fathers.end(), Father);
    if (entry == Fathers.end())
        return;
    Fathers.erase(entry);
    if (Fathers.empty())
        delete this;
}

void TMathComposition::Free()
{
    if (!Fathers.empty())
        throw Exception(QStringLiteral("Exception:Unauthorized destroy. Use TMathComposition.TryDestroy instead"));
    delete this;
}

double TMathComposition::OperandValue(TMathComposition *Operand, TCalculationResultFlag &flag)
{
    if (!Operand) {
        flag = crfUndefined;
        return 0.0;
    }
    return Operand->DoCalculate(flag);
}

void TMathComposition::ReplaceArgument(TMathComposition *&slot, TMathComposition *Argument)
{
    // Without this return, TryDestroy below would take off the entry the slot still relies on.
    if (Argument == slot)
        return;
    // Checked before the slot changes, so a refusal leaves the old operand in place.
    if (Argument && std::find(Argument->Fathers.begin(), Argument->Fathers.end(), this) == Argument->Fathers.end())
        throw Exception(QStringLiteral("Exception:An operand has to be owned by its operator."));
    TMathComposition *const previous = slot;
    slot = Argument;
    if (previous)
        previous->TryDestroy(this);
}

// 0.5 rounds to 0 and is false; -1 has the low byte 255 and is true.
bool IsTrueValue(double value) { return (Round(value) & 0xFF) != 0; }
