#include "shell/dialogs/standard_events.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"

// The standard-events list "StdEvents.txt" of the template folder, read as the event dialog
// reads it.
VOREL_FUZZ_TARGET(standard_events)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    environment.Place(QStringLiteral("templates/StdEvents.txt"), InputBytes(Data, Size));
    ReadStandardEvents(environment.Folder() + QStringLiteral("templates/"));
}
