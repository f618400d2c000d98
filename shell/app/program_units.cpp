/*
 * Runs the start-up registrations of the libraries in one fixed sequence. No step's result is
 * checked, and an exception from one leaves the later ones undone.
 */
#include "shell/app/program_units.h"

#include "care/care_registration.h"
#include "care/dialogs/adverse_event_setup_dlg.h"
#include "core/browse/browse_item_classes.h"
#include "core/environment/settings_paths.h"
#include "core/model/identity_records.h"
#include "core/points/xy_point.h"
#include "core/series/serie_quick_save.h"
#include "core/series/serie_registry.h"
#include "plot/control/plot_unit_startup.h"
#include "plot/math/series_math_operations.h"
#include "shell/app/program_version.h"
#include "shell/services/dialog_services.h"
#include "sources/sources_registration.h"

void RegisterProgramUnits(std::unique_ptr<IUIServices> UIServices)
{
    // Inside this function the parameter hides the global accessor UIServices(), and it is empty
    // after the move.
    SetUIServices(std::move(UIServices));
    InstallProgramVersionTexts();
    RegisterIdentityRecords();
    RegisterPointClasses();
    RegisterSerieQuickSave();
    RegisterSeriesClasses();
    RegisterBrowseItemClasses();
    RegisterCareUnit();
    InstallAdverseEventSetupDialog();
    RegisterSourcesClasses();
    RegisterSeriesMathOperations();
    InitializePlotUnit();
    InstallColorBoxChoice();
    // InstallProgramVersionTexts uses the same edition name as the product name.
    InitializeSettingsPaths(QString::fromLatin1(IntensiveCareEditionName));
}
