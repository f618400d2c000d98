// The patient tabs: one per active patient, and the template's patient following
// the focused one.

#include "shell/main/template_pages/template_pages_part.h"

#include "core/browse/tree_view_controller.h"
#include "core/environment/edition_switches.h"
#include "platform/base/scope_exit.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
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

// Rebuilds the patient bar from the active patients and selects the focused one. The kept series
// are dealt with even when the tabs are switched off, so that step must stay above the early
// return.
void TTemplatePagesPart::PatientManager1ActivePatientsChanged()
{
    // Before the live views follow the beds: what the person kept stays theirs.
    FWindow.ChildWindows().KeepSeriesWhosePatientLeft();
    if (!TemplateAndPatientTabs)
        return;
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        history->VeltrascanDataMotor1->UpdateRegisteredPatient(0, true);
        FWindow.DataRoad().UpdateAllMDIChildPlots(true);
    }
    QTabBar &tabs = *FTabControlPatients;
    const TPatientManager &patients = FWindow.Bedside().PatientManager1();
    tabs.setUpdatesEnabled(false);
    const TScopeExit updates([&tabs] { tabs.setUpdatesEnabled(true); });
    // Adding the first tab already makes it current. Without the hold that signal would save the
    // page and move the focus to the first patient.
    const auto hold = HoldTabControlPatientsUpdates();
    while (tabs.count() > 0)
        tabs.removeTab(tabs.count() - 1);
    // Stays -1 when the focused patient is not among the active ones; the bar then keeps its own
    // choice and the focus is not changed.
    int focusedTab = -1;
    for (const TStaticPatient *patient : patients.GetActivePatients()) {
        const int tab = tabs.addTab(
            QStringLiteral("%1, %2 %3").arg(patient->GetLastName(), patient->GetFirstName(), patient->GetPatientID()));
        // The registration number is the link back to the patient, as a tab's index changes with
        // every rebuild.
        tabs.setTabData(tab, patient->GetPatientRegistrationNo());
        SetDefaultFormatForTab(tabs, tab);
        if (patient == patients.GetFocusedPatient())
            focusedTab = tab;
    }
    if (focusedTab >= 0)
        tabs.setCurrentIndex(focusedTab);
    const bool anyTab = tabs.count() > 0;
    tabs.setFixedWidth(anyTab ? PatientTabsWidth : 0);
    tabs.setVisible(anyTab);
    tabs.setEnabled(anyTab);
}

// QTabBar reports -1 when its last tab goes, which names no patient.
void TTemplatePagesPart::TabControlPatientsPageChanged(int Index)
{
    if (FTabControlPatientsUpdateSemaphore > 0 || Index < 0)
        return;
    TPatientManager &patients = FWindow.Bedside().PatientManager1();
    patients.SetFocusedPatient(patients.GetPatientFromRegistrationNo(FTabControlPatients->tabData(Index).toInt()));
}

void TTemplatePagesPart::PatientManager1FocusedPatientChanged()
{
    const TStaticPatient *focused = FWindow.Bedside().PatientManager1().GetFocusedPatient();
    // Zero tells the controller that no patient has the focus.
    FTemplateController1->SetActivePatient(focused ? focused->GetPatientRegistrationNo() : 0);
    FWindow.DataBrowser().TreeViewController1().RefreshBranch(FWindow.DataBrowser().ActivePatientsBrowser1());
}

// The controller was given the number and not the patient, so a new number of the focused patient
// must be passed on. The null test matters: with nobody focused, a null patient would equal the
// focused one and be dereferenced.
void TTemplatePagesPart::PatientManager1PatientRegistrationNoChanged(const TStaticPatient *Patient)
{
    if (Patient && Patient == FWindow.Bedside().PatientManager1().GetFocusedPatient())
        FTemplateController1->SetActivePatient(Patient->GetPatientRegistrationNo());
}
