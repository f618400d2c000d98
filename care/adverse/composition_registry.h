#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <type_traits>
#include <vector>

class TMathComposition;
class TMC_UnaryOperators;

// An operator class as the registry knows it: its exact class name, its priority, whether it
// takes one operand (written before it) or two, its name (looked up when asked, so it follows the
// user-interface language) and its constructor.
struct TMathCompositionClass
{
    QString ClassName;
    int32_t Priority = 0;
    bool OneOperand = false;
    QString (*Name)() = nullptr;
    // A new node with Father as its one owner.
    TMathComposition *(*Create)(TMathComposition *Father) = nullptr;
};

// The entry of an operator class T of math_*operators.h or math_functions.h.
template <typename T>
TMathCompositionClass MathCompositionClassOf()
{
    return {QString::fromLatin1(T::KClassName), T::KPriority, std::is_base_of_v<TMC_UnaryOperators, T>,
            &T::OperatorName, [](TMathComposition *Father) -> TMathComposition * { return new T(Father); }};
}

// Appends the class to the one ordered list of operator classes and orders the list again: by
// descending priority and, among equal priorities, in the fixed order that parsing and the
// operator menu rely on (">=" "<=" "<" "=" ">", "-" "xor" "+" "or" "and", "*" "/", "sqrt" "sqr"
// "cos" "tan" "exp" "ln" "abs" "sin"); a class outside that order follows those of its priority.
// A class registered a second time (by class name) is not added again.
void RegisterComposition(const TMathCompositionClass &MathCompositionClass);
// Appends the Name of every registered class, in registry order.
void GetAvailableCompositions(QStringList &Names);
// A new node, with Father as its first owner, of the first registered class whose Name equals
// Name exactly; nullptr when none does.
TMathComposition *CreateMathComposition(const QString &Name, TMathComposition *Father);
// The registered classes in registry order.
const std::vector<TMathCompositionClass> &RegisteredCompositions();
// Empties the registry (tests).
void ResetCompositionRegistry();
