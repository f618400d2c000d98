/*
 * Joins the menu tables into one ordered list, answers from the edition switches whether an entry
 * is shown, and supplies the shared handlers for rows without a command of their own. The handlers
 * keep no state and work through the TCommandCall they are given.
 */
#include "shell/main/commands/command_table.h"

#include "core/environment/edition_switches.h"
#include "shell/actions/action_updater.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/menu_tables.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_window_menu_tables.h"

#include <QAction>

namespace {

using W = TShownWhen;

// Holds addresses, so the list does not depend on the order in which the tables themselves are
// initialised.
const TMenuTable *const Tables[] = {
    &FileMenuTable,      &EditMenuTable,           &ViewMenuTable,           &ExplorerMenuTable,
    &PlotCommandsTable,  &PlotWindowPlotMenuTable, &PlotWindowEditMenuTable, &PlotWindowPopupTable,
    &ToolsMenuTable,     &CalculateMenuTable,      &MonitorsMenuTable,       &JuxBarTable,
    &TemplatesMenuTable, &WindowMenuTable,         &HelpMenuTable,
};

} // namespace

std::span<const TMenuTable *const> MenuTables() { return Tables; }

// The switch has no default label, so a compiler can warn when a new TShownWhen value lacks a
// case.
bool IsShownInEdition(TShownWhen When)
{
    switch (When) {
    case W::Always:
        return true;
    case W::Never:
        return false;
    case W::IntensiveCare:
        return IntensiveCareEdition;
    case W::NotIntensiveCare:
        return !IntensiveCareEdition;
    case W::NotUS:
        return !USEdition;
    case W::PatientSupport:
        return PatientSupportEdition;
    case W::PatientSupportNotUS:
        return PatientSupportEdition && !USEdition;
    case W::TemplateTabs:
        return TemplateAndPatientTabs;
    case W::DemoData:
        return DemoDataGenerator;
    case W::AdverseEvents:
        return AdverseEventActions;
    case W::NotHideHistory:
        return !HideHistory;
    }
    // Reached only by a value outside the enumeration, which counts as shown.
    return true;
}

void DoesNothing(const TCommandCall &) {}

void AlwaysEnabled(const TCommandCall &Call) { Call.Action.setEnabled(true); }

void EnabledWithPlotWindow(const TCommandCall &Call)
{
    Call.Action.setEnabled(Call.Main.ChildWindows().GetActivePlotChild());
}

void Disable(const TCommandCall &Call) { Call.Action.setEnabled(false); }

void UpdatedWhileHidden(const TCommandCall &Call) { TActionUpdater::UpdateWhileHidden(Call.Action); }
