/*
 * Runs the registration functions of the sources once, guarded by a flag that a reset can clear.
 */
#include "sources/sources_registration.h"

#include "sources/exchange/database/db_query_items.h"
#include "sources/exchange/ftp/ftp_items.h"
#include "sources/patients/patient_records_registration.h"
#include "sources/readers/instruments/licox_items.h"
#include "sources/readers/instruments/scgm_items.h"
#include "sources/readers/monitoring/ulvar_items.h"
#include "sources/readers/plexa/plexa_items.h"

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
    // Set before the calls, so a nested call returns at once.
    StartUpDone() = true;
    RegisterUlvarBrowseItemClasses();
    RegisterPlexaBrowseItemClasses();
    RegisterDBBrowserItemClasses();
    RegisterPatientRecords();
    RegisterSCGMBrowseItemClasses();
    RegisterLicoxBrowseItemClasses();
    RegisterFtpBrowseItemClasses();
}

// Clears the flag alone and undoes no registration; the next RegisterSourcesClasses runs the whole
// list again.
void ResetSourcesClassesRegistration() { StartUpDone() = false; }
