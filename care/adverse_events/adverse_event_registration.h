#pragma once

// Start-up of the adverse-event unit, in this order: the 21 operator classes of the expression
// language; the built-in series operations, then TSMExpression and TSMAdverseEvent after them;
// TAdverseEventSeries with the series-class registry. Every registry ignores a class it already
// holds, so a second call changes nothing and a call after a registry's reset fills it again.
void RegisterAdverseEventUnit();
