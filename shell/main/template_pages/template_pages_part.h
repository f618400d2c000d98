#pragma once

#include "platform/base/scope_exit.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class QMenu;
class QTabBar;
class QWidget;
class TIdleDetector;
class TMessageEvent;
class TSeriesMotor;
class TStaticPatient;
class TTemplateController;
class TTemplateMenuItem;
class TfrmJuxTemplateSettings;
class TfrmMain;

// The template pages and patient tabs: the template's tabs, its pages' plot windows, the
// patient tabs, the template menus, the template settings dialog and the idle return.
// Its components are children of the main window and of its frame, made where the window's
// construction asks for them, so that they keep their place among the window's other components.
class TTemplatePagesPart
{
public:
    explicit TTemplatePagesPart(TfrmMain &Window) : FWindow(Window) {}
    TTemplatePagesPart(const TTemplatePagesPart &) = delete;
    TTemplatePagesPart &operator=(const TTemplatePagesPart &) = delete;

    // The construction's steps, in the window's order ------------------------------------------
    // The patient tabs, left of the data browser, and the template tabs, under the work area,
    // made in the frame's Parent, which lays them out.
    QTabBar &CreateTabControlPatients(QWidget &Parent);
    QTabBar &CreateTabSetTemplate(QWidget &Parent);
    void CreateIdleDetector();
    // The controller, whose changes reach the tabs and the page through the message queue.
    void CreateTemplateController();
    // The template tabs, the patient tabs, the idle return and the template menus.
    void WireTemplateTabs();

    // The components others need whole ---------------------------------------------------------
    QTabBar &TabControlPatients() const { return *FTabControlPatients; }
    QTabBar &TabSetTemplate() const { return *FTabSetTemplate; }
    TIdleDetector &IdleDetector1() const { return *FIdleDetector1; }
    TTemplateController &TemplateController1() const { return *FTemplateController1; }
    // The template tabs' pop-up.
    QMenu &popupJUX() const { return *FpopupJUX; }
    // The history window hands its series motor over as it is made: the template's pages
    // describe the motor's series.
    void UseSeriesMotor(TSeriesMotor *Motor);

    // The template's messages and tabs (template_tabs.cpp) --------------------------------------
    // The template's page list (1131) or active page (1130) changed; both wait for the motor and
    // the undo list, and give way to a later one of the other kind.
    void WMUpdateTemplateTabs(const TMessageEvent &Message);
    void WMUpdateTemplatePage(const TMessageEvent &Message);
    // The motor's series from the recipes, and the idle return as the template asks.
    void UpdateJuxParameters();
    void CreateNewTab();
    void DeleteCurrentTab();
    // Before a tab of either bar takes over: the page is saved when it is left.
    void TabControlPatientsPageChange(const QTabBar &Sender, int Index);
    // Above 0 while the program itself rebuilds the template tabs, whose changes are then not
    // the user's.
    int32_t TabSetTemplateUpdateSemaphore() const { return FTabSetTemplateUpdateSemaphore; }

    // The page's plot windows (template_page.cpp) -----------------------------------------------
    // Every child closed, then the page's plot windows made (-1 stands for page 0).
    void UpdateTemplatePage(int32_t PageNo);
    // The plot windows replace the parts of the active page.
    void SaveCurrentTab();
    // The tree's width and the splitter follow the tree's visibility.
    void SplitterTreeViewMoved();

    // The patient tabs (patient_tabs.cpp) -------------------------------------------------------
    // One patient tab per active patient of the main manager, the focused one selected.
    void PatientManager1ActivePatientsChanged();

    // The template menus and the reload (template_menus.cpp) ------------------------------------
    // One entry per ".jux" file of the template folder in the Templates menu and in popupJUX.
    void FillTemplateMenu();
    void popupJUXPopup();
    void ReloadCurrent1Click();
    // The pages read again from the file (not while the template settings dialog exists, nor
    // when the user keeps unsaved work); then the default page, or the one shown before.
    void actionJuxReloadCurrentExecute();

    // The idle return (idle_return.cpp) ---------------------------------------------------------
    // The revert window counts down; its OK asks about unsaved work (unanswered for
    // QuestionWaitMs, it is kept beside the page) and reloads the template. It waits while a
    // dialog of the person's is open.
    void IdleDetector1IdleTimeout(int QuestionWaitMs = IdleReturnQuestionMs);

    // The template settings dialog (template_settings_dialog.cpp) -------------------------------
    // Made when missing, then shown in front; at most one exists.
    void ShowTemplateSettings();
    // The dialog while it exists, else nullptr.
    TfrmJuxTemplateSettings *TemplateSettingsDialog() const;
    // The dialog's own question (above it), asked before the program's; and its close before
    // the window goes, unasked (the log naming what is lost) when Asked is false.
    bool TemplateDialogAgreesToClose();
    void CloseTemplateDialog(bool Asked);

    // The folder of the templates; a missing trailing "/" is appended.
    const QString &TemplatePath() const { return FTemplatePath; }
    void SetTemplatePath(const QString &Value);

private:
    // How long the idle return's question waits for somebody before the windows are kept.
    static constexpr int IdleReturnQuestionMs = 60000;

    // Whether the template controller has been given its motor and undo list.
    bool TemplateReady() const;
    // One template tab per page, captioned with the page's name.
    void UpdateTabsForJux();
    // The tab's colours and font: blue with black text in the window's serif type, one size up.
    void SetDefaultFormatForTab(QTabBar &Bar, int Index) const;
    void TabSetTemplatePageChanged(int Index);
    void TabControlPatientsPageChanged(int Index);
    void PatientManager1FocusedPatientChanged();
    void PatientManager1PatientRegistrationNoChanged(const TStaticPatient *Patient);
    void TemplateMenuItemClick(const TTemplateMenuItem &Item);
    void ReloadTemplatePages();
    [[nodiscard]] auto HoldTabControlPatientsUpdates()
    {
        ++FTabControlPatientsUpdateSemaphore;
        return TScopeExit([this] { --FTabControlPatientsUpdateSemaphore; });
    }
    [[nodiscard]] auto HoldTabSetTemplateUpdates()
    {
        ++FTabSetTemplateUpdateSemaphore;
        return TScopeExit([this] { --FTabSetTemplateUpdateSemaphore; });
    }

    TfrmMain &FWindow;
    QTabBar *FTabControlPatients = nullptr;
    QTabBar *FTabSetTemplate = nullptr;
    TIdleDetector *FIdleDetector1 = nullptr;
    TTemplateController *FTemplateController1 = nullptr;
    QMenu *FpopupJUX = nullptr;
    // Above 0 while the program itself changes a bar's tabs.
    int32_t FTabControlPatientsUpdateSemaphore = 0;
    int32_t FTabSetTemplateUpdateSemaphore = 0;
    QPointer<TfrmJuxTemplateSettings> FTemplateSettings;
    QString FTemplatePath;
};
