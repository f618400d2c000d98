#pragma once

// Start-up of the expression language: registers the 21 operator classes with the composition
// registry in the order the adverse-event start-up always used. A second call changes nothing.
void RegisterMathCompositions();
// Empties the composition registry so that RegisterMathCompositions fills it again (tests).
void ResetMathCompositions();
