/*
 * Fills the composition registry with the operator classes once and can undo that. The Registered
 * flag and the registry have to change together: the flag alone decides whether
 * RegisterMathCompositions does any work.
 */
#include "care/adverse/math_compositions_registration.h"

#include "care/adverse/composition_registry.h"
#include "care/adverse/math_arithmetic_operators.h"
#include "care/adverse/math_comparison_operators.h"
#include "care/adverse/math_functions.h"
#include "care/adverse/math_logical_operators.h"

namespace {

bool &Registered()
{
    static bool registered = false;
    return registered;
}

} // namespace

void RegisterMathCompositions()
{
    if (Registered())
        return;
    Registered() = true;
    // The order of these calls does not show in the result, as RegisterComposition sorts after
    // each new entry: TMC_Plus comes first here but ends behind TMC_Minus and TMC_XOr.
    RegisterComposition(MathCompositionClassOf<TMC_Plus>());
    RegisterComposition(MathCompositionClassOf<TMC_Minus>());
    RegisterComposition(MathCompositionClassOf<TMC_Multiplication>());
    RegisterComposition(MathCompositionClassOf<TMC_Division>());
    RegisterComposition(MathCompositionClassOf<TMC_BiggerThanOrEqual>());
    RegisterComposition(MathCompositionClassOf<TMC_SmallerThanOrEqual>());
    RegisterComposition(MathCompositionClassOf<TMC_Equals>());
    RegisterComposition(MathCompositionClassOf<TMC_BiggerThan>());
    RegisterComposition(MathCompositionClassOf<TMC_SmallerThan>());
    RegisterComposition(MathCompositionClassOf<TMC_Abs>());
    RegisterComposition(MathCompositionClassOf<TMC_Exp>());
    RegisterComposition(MathCompositionClassOf<TMC_Ln>());
    RegisterComposition(MathCompositionClassOf<TMC_Square>());
    RegisterComposition(MathCompositionClassOf<TMC_SquareRoot>());
    RegisterComposition(MathCompositionClassOf<TMC_Cosinus>());
    RegisterComposition(MathCompositionClassOf<TMC_Sinus>());
    RegisterComposition(MathCompositionClassOf<TMC_Tangens>());
    // Priority 4 like "+" and "-", so it sorts among them rather than behind the functions
    // registered just before.
    RegisterComposition(MathCompositionClassOf<TMC_Or>());
    RegisterComposition(MathCompositionClassOf<TMC_Not>());
    RegisterComposition(MathCompositionClassOf<TMC_And>());
    RegisterComposition(MathCompositionClassOf<TMC_XOr>());
}

void ResetMathCompositions()
{
    ResetCompositionRegistry();
    // Without this the next RegisterMathCompositions would return early and leave the registry
    // empty.
    Registered() = false;
}
