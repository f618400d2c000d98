#include "sources/sources_registration.h"

namespace {

bool &StartUpDone()
{
    static bool done = false;
    return done;
}

} // namespace

void RegisterSourcesClasses()
{
    if (StartUpDone())
        return;
    StartUpDone() = true;
}

void ResetSourcesClassesRegistration() { StartUpDone() = false; }
