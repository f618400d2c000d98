#include "sources/sources_registration.h"

#include "sources/patients/patient_records_registration.h"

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
    RegisterPatientRecords();
}

void ResetSourcesClassesRegistration() { StartUpDone() = false; }
