#include "sources/sources_registration.h"

#include "sources/readers/bedside/plexa_items.h"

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
    RegisterPlexaBrowseItemClasses();
}

void ResetSourcesClassesRegistration() { StartUpDone() = false; }
