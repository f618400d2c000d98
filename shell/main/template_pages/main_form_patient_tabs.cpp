// The main window's patient tabs: one per active patient, and the template's patient following
// the focused one.

#include "shell/main/main_form.h"

#include "core/browse/tree_view_controller.h"
#include "core/environment/edition_switches.h"
#include "platform/base/scope_exit.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QTabBar>

namespace {

// The patient tabs' bar is this wide while it holds tabs.
constexpr int PatientTabsWidth = 29;

} // namespace

// Rebuilds the whole tab bar from the manager's active patients instead of working out what
// changed, then selects the focused patient's tab and hides the bar if no tab is left.
void TfrmMain::PatientManager1ActivePatientsChanged()
{
    if (!TemplateAndPatientTabs)
        return;
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        history->VeltrascanDataMotor1->UpdateRegisteredPatient(0, true);
        UpdateAllMDIChildPlots(true);
    }
    QTabBar &tabs = *TemplatePages().TabControlPatients();
    const TPatientManager &patients = Bedside().PatientManager1();
    tabs.setUpdatesEnabled(false);
    const TScopeExit updates([&tabs] { tabs.setUpdatesEnabled(true); });
    // While this is held, TabControlPatientsPageChanged returns at once. Without it, removing and
    // adding tabs would change the current tab and so move the focus to another patient halfway
    // through the rebuild.
    const auto hold = TemplatePages().HoldTabControlPatientsUpdates();
    while (tabs.count() > 0)
        tabs.removeTab(tabs.count() - 1);
    int focusedTab = -1;
    for (const TStaticPatient *patient : patients.GetActivePatients()) {
        const int tab = tabs.addTab(
            QStringLiteral("%1, %2 %3").arg(patient->GetLastName(), patient->GetFirstName(), patient->GetPatientID()));
        // The registration number ties the tab to its patient: TabControlPatientsPageChanged reads
        // it back from here, while the label is only for show.
        tabs.setTabData(tab, patient->GetPatientRegistrationNo());
        SetDefaultFormatForTab(tabs, tab);
        if (patient == patients.GetFocusedPatient())
            focusedTab = tab;
    }
    // If the focused patient is not among the active ones, the bar keeps the tab it chose itself,
    // and the manager's focus stays untouched.
    if (focusedTab >= 0)
        tabs.setCurrentIndex(focusedTab);
    const bool anyTab = tabs.count() > 0;
    tabs.setFixedWidth(anyTab ? PatientTabsWidth : 0);
    tabs.setVisible(anyTab);
    tabs.setEnabled(anyTab);
}

void TfrmMain::TabControlPatientsPageChanged(int Index)
{
    // Changes made by the rebuild are not the user's choice, and QTabBar reports -1 when its last
    // tab is gone; neither may set the focused patient.
    if (TemplatePages().TabControlPatientsUpdateSemaphore() > 0 || Index < 0)
        return;
    TPatientManager &patients = Bedside().PatientManager1();
    patients.SetFocusedPatient(
        patients.GetPatientFromRegistrationNo(TemplatePages().TabControlPatients()->tabData(Index).toInt()));
}

void TfrmMain::PatientManager1FocusedPatientChanged()
{
    const TStaticPatient *focused = Bedside().PatientManager1().GetFocusedPatient();
    // Zero is passed when no patient has the focus.
    TemplatePages().TemplateController1()->SetActivePatient(focused ? focused->GetPatientRegistrationNo() : 0);
    DataBrowser().TreeViewController1()->RefreshBranch(DataBrowser().ActivePatientsBrowser1());
}

// Passes a changed number on to the template only for the focused patient; a null patient or
// another one leaves the template as it is.
void TfrmMain::PatientManager1PatientRegistrationNoChanged(const TStaticPatient *Patient)
{
    if (Patient && Patient == Bedside().PatientManager1().GetFocusedPatient())
        TemplatePages().TemplateController1()->SetActivePatient(Patient->GetPatientRegistrationNo());
}
