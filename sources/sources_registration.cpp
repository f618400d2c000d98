#include "sources/sources_registration.h"

#include "sources/readers/monitoring/ulvar_items.h"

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
    RegisterUlvarBrowseItemClasses();
}

void ResetSourcesClassesRegistration() { StartUpDone() = false; }
