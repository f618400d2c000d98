#include "care/adverse_events/sm_adverse_event.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "plot/math/serie_math.h"

// An adverse-event definition file ("AdverseEventDef" XML), decoded and written out again as
// the calculation stores it.
VOREL_FUZZ_TARGET(adverse_definition)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("definition.xml"), InputBytes(Data, Size));
    TSerieMath math;
    TSMAdverseEvent definition(math);
    try {
        if (definition.DecodeFile(file))
            definition.Encode();
    } catch (const Exception &) {
    }
}
