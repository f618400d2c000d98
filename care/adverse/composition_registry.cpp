/*
 * Keeps the one sorted list of operator classes that turns an operator name into a new node.
 * RegisterComposition adds an entry and sorts the list at once, so the lookups below can walk it
 * front to back as it stands. The list starts empty, and until classes are registered
 * CreateMathComposition gives nullptr for any name.
 */
#include "care/adverse/composition_registry.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TMathCompositionClass> &Registry()
{
    static std::vector<TMathCompositionClass> registry;
    return registry;
}

// The order among equal priorities is fixed by hand: "xor" before "or" and "sqrt" before "sqr"
// keep the longer of two overlapping names first, and the rest is what stored formulas and the
// operator menu were made with. No sort of the registration order gives it.
int FixedRank(const QString &className)
{
    // The index in this list is the rank: TMC_Minus is 5, TMC_XOr 6 and TMC_Plus 7, so these three
    // classes of priority 4 come out as "-", "xor", "+".
    static const QStringList order = {"TMC_BiggerThanOrEqual",
                                      "TMC_SmallerThanOrEqual",
                                      "TMC_SmallerThan",
                                      "TMC_Equals",
                                      "TMC_BiggerThan",
                                      "TMC_Minus",
                                      "TMC_XOr",
                                      "TMC_Plus",
                                      "TMC_Or",
                                      "TMC_And",
                                      "TMC_Multiplication",
                                      "TMC_Division",
                                      "TMC_SquareRoot",
                                      "TMC_Square",
                                      "TMC_Cosinus",
                                      "TMC_Tangens",
                                      "TMC_Exp",
                                      "TMC_Ln",
                                      "TMC_Abs",
                                      "TMC_Sinus",
                                      "TMC_Not"};
    const qsizetype rank = order.indexOf(className);
    // indexOf gives -1 for a class that is not listed; the size of the list, 21, puts it behind
    // the ranked ones.
    return rank < 0 ? static_cast<int>(order.size()) : static_cast<int>(rank);
}

} // namespace

void RegisterComposition(const TMathCompositionClass &MathCompositionClass)
{
    std::vector<TMathCompositionClass> &registry = Registry();
    // The first entry stays: a repeat is dropped before the list is touched, even when its
    // priority or name differs.
    for (const TMathCompositionClass &known : registry)
        if (known.ClassName == MathCompositionClass.ClassName)
            return;
    registry.push_back(MathCompositionClass);
    // Stable, so two unlisted classes of one priority, both ranked 21, keep the order they were
    // registered in.
    std::stable_sort(registry.begin(), registry.end(),
                     [](const TMathCompositionClass &a, const TMathCompositionClass &b) {
                         if (a.Priority != b.Priority)
                             return a.Priority > b.Priority;
                         return FixedRank(a.ClassName) < FixedRank(b.ClassName);
                     });
}

void GetAvailableCompositions(QStringList &Names)
{
    for (const TMathCompositionClass &known : Registry())
        Names.append(known.Name());
}

TMathComposition *CreateMathComposition(const QString &Name, TMathComposition *Father)
{
    for (const TMathCompositionClass &known : Registry())
        if (known.Name() == Name)
            return known.Create(Father);
    return nullptr;
}

// The live list, not a copy: registering or resetting while a caller iterates over it invalidates
// the iterators.
const std::vector<TMathCompositionClass> &RegisteredCompositions() { return Registry(); }

void ResetCompositionRegistry() { Registry().clear(); }
