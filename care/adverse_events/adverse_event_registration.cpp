/*
 * Makes the expression operators, the series operations and the adverse-event series known to
 * their registries, so that each can be found there.
 */
#include "care/adverse_events/adverse_event_registration.h"

#include "care/adverse/math_compositions_registration.h"
#include "care/adverse_events/adverse_event_series.h"
#include "care/adverse_events/sm_adverse_event.h"
#include "care/adverse_events/sm_adverse_event_summary.h"
#include "core/series/serie_registry.h"
#include "plot/math/series_math_operations.h"

void RegisterAdverseEventUnit()
{
    // A TMathParser copies the operator names when it is constructed, so one built before this
    // call would miss operators registered here.
    RegisterMathCompositions();
    // The operations of this unit follow the built-in ones, which are looked up first.
    RegisterSeriesMathOperations();
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMExpression>(QStringLiteral("TSMExpression")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMAdverseEvent>(QStringLiteral("TSMAdverseEvent")));
    RegisterSerieMathOperation(
        TSeriesMathFunctionClass::Of<TSMAdverseEventSummary>(QStringLiteral("TSMAdverseEventSummary")));
    RegisterSerieObjectClass(SerieObjectClassOf<TAdverseEventSeries>());
}
