// The main window's template tabs: the messages that follow the template controller, the tab
// bar of the pages, the idle return, the template menus and the reload.

#include "shell/main/main_form.h"

#include "core/environment/idle_detector.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "platform/messages/messages.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/app/guarded_call.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/template_pages/template_menu_item.h"
#include "shell/services/dialog_services.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/patient_manager.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTreeWidget>
#include <optional>

namespace {

// Every tab of both bars is drawn in this colour with black text.
const QString TemplateTabStyle = QStringLiteral("QTabBar::tab { background-color: rgb(78, 121, 175); color: black; "
                                                "border: 1px solid rgb(40, 62, 90); padding: 2px 8px; }"
                                                "QTabBar::tab:selected { border-color: white; }");

// The idle return repeats after this long without use, when the repetition is switched on.
constexpr double TemplateLongTermTimeout = 4.0 / 24;

void RemoveTemplateEntries(QMenu &Menu)
{
    for (QAction *action : Menu.actions())
        if (dynamic_cast<TTemplateMenuItem *>(action)) {
            Menu.removeAction(action);
            delete action;
        }
}

} // namespace

bool TfrmMain::TemplateReady() const
{
    return TemplateController1->GetVeltrascanDataMotor() && TemplateController1->UndoList;
}

void TfrmMain::WMUpdateTemplateTabs(const TMessageEvent &Message)
{
    if (!TemplateReady() || IsMessageWaiting(this, WMTemplateChangedMessage, &Message))
        return;
    UpdateTabsForJux();
    UpdateJuxParameters();
    if (!IsMessageWaiting(this, WMTemplatePageChangedMessage, &Message))
        UpdateTemplatePage(TemplateController1->GetActivePage());
}

void TfrmMain::WMUpdateTemplatePage(const TMessageEvent &Message)
{
    if (!TemplateReady() || IsMessageWaiting(this, WMTemplatePageChangedMessage, &Message) ||
        IsMessageWaiting(this, WMTemplateChangedMessage, &Message))
        return;
    UpdateTemplatePage(TemplateController1->GetActivePage());
}

void TfrmMain::UpdateTabsForJux()
{
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("UpdateTabsForJux"), {});
    TabSetTemplate->setUpdatesEnabled(false);
    ++TabSetTemplateUpdateSemaphore;
    const TScopeExit restore([this] {
        TabSetTemplate->setEnabled(TabSetTemplate->count() > 0);
        --TabSetTemplateUpdateSemaphore;
        TabSetTemplate->setUpdatesEnabled(true);
    });
    while (TabSetTemplate->count() > 0)
        TabSetTemplate->removeTab(TabSetTemplate->count() - 1);
    for (int32_t page = 0; page < TemplateController1->Count(); ++page)
        SetDefaultFormatForTab(*TabSetTemplate, TabSetTemplate->addTab(TemplateController1->Get(page)->PageName));
}

void TfrmMain::SetDefaultFormatForTab(QTabBar &Bar, int Index)
{
    Bar.setTabTextColor(Index, Qt::black);
    // The bar draws all its tabs alike: the colour and the font are the bar's.
    if (Bar.styleSheet() != TemplateTabStyle)
        Bar.setStyleSheet(TemplateTabStyle);
    QFont tabFont(QStringLiteral("Times New Roman"));
    tabFont.setPointSize(font().pointSize() + 1);
    if (Bar.font() != tabFont)
        Bar.setFont(tabFont);
}

void TfrmMain::UpdateJuxParameters()
{
    TemplateController1->UpdateCurrentParameters();
    IdleDetector1->SetTimeOut(TemplateController1->GetBackToDefaultTimeOut());
    IdleDetector1->SetLongTermTimeout(TemplateLongTermTimeout);
    IdleDetector1->SetEnabled(TemplateController1->AutoBackToDefault);
}

void TfrmMain::IdleDetector1IdleTimeout()
{
    const auto warning = std::make_unique<TfrmJuxIdleWarning>(this);
    if (warning->exec() != QDialog::Accepted || frmJuxTemplateSettings)
        return;
    // The return goes on whatever the answer: a window whose work is kept stays beside the page.
    ReleaseUnsavedWork(IdleReturnQuestionMs);
    ReloadTemplatePages();
}

void TfrmMain::CreateNewTab()
{
    const std::optional<QString> name =
        DialogServices().InputBox(tr("New Tab"), tr("Enter new tab name"), tr("New Tab"));
    if (name)
        TemplateController1->AddPage(*name);
}

void TfrmMain::DeleteCurrentTab() { TemplateController1->RemoveActivePage(); }

void TfrmMain::TabControlPatientsPageChange(const QTabBar &Sender, int Index)
{
    if (TabSetTemplateUpdateSemaphore > 0)
        return;
    // A patient tab's index has nothing to do with the page: leaving a patient always saves.
    if (&Sender == TabControlPatients || Index != TemplateController1->GetActivePage())
        SaveCurrentTab();
}

void TfrmMain::TabSetTemplatePageChanged(int Index)
{
    if (TabSetTemplateUpdateSemaphore > 0)
        return;
    TemplateController1->SetActivePage(Index);
    if (frmJuxTemplateSettings && OnTemplateSettingsPageShown)
        OnTemplateSettingsPageShown();
}

void TfrmMain::FillTemplateMenu()
{
    QMenu *templatesMenu = ActionList->Action(QStringLiteral("actionJuxTemplatesMainMenu"))->menu();
    const std::vector<QMenu *> menus{templatesMenu, popupJUX};
    for (QMenu *menu : menus)
        if (menu)
            RemoveTemplateEntries(*menu);
    // Listed by name, as the file system hands them out where templates came from.
    const QStringList files =
        QDir(GetTemplatePath())
            .entryList({QStringLiteral("*.jux")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString fullName = GetTemplatePath() + file;
        const bool current = fullName.compare(TemplateController1->GetFileName(), Qt::CaseInsensitive) == 0;
        for (QMenu *menu : menus) {
            if (!menu)
                continue;
            auto *entry = new TTemplateMenuItem(file.left(file.size() - 4), fullName, menu);
            entry->setCheckable(true);
            entry->setChecked(current);
            connect(entry, &QAction::triggered, this, [this, entry] { TemplateMenuItemClick(*entry); });
            menu->addAction(entry);
        }
    }
}

void TfrmMain::popupJUXPopup() { FillTemplateMenu(); }

void TfrmMain::TemplateMenuItemClick(const TTemplateMenuItem &Item)
{
    if (!ReleaseUnsavedWork())
        return;
    const THourglass hourglass;
    TemplateController1->SetFileName(Item.FileName);
    TemplateController1->ReadPages();
}

void TfrmMain::ReloadCurrent1Click() { ActionList->Action(QStringLiteral("actionJuxReloadCurrent"))->trigger(); }

void TfrmMain::actionJuxReloadCurrentExecute()
{
    if (frmJuxTemplateSettings || !ReleaseUnsavedWork())
        return;
    ReloadTemplatePages();
}

void TfrmMain::ReloadTemplatePages()
{
    const THourglass hourglass;
    ++TabSetTemplateUpdateSemaphore;
    const TScopeExit lower([this] { --TabSetTemplateUpdateSemaphore; });
    UndoList->ClearAndFree();
    TTemplateController &controller = *TemplateController1;
    const int32_t remembered = controller.GetActivePage();
    controller.ReadPages();
    controller.SetActivePage(controller.DefaultTimeoutPage != -1 ? controller.DefaultTimeoutPage : remembered);
}

void TfrmMain::SplitterTreeViewMoved()
{
    // The handle beside a hidden tree would move nothing.
    SplitterTreeView->handle(1)->setVisible(!TreeView1->isHidden());
}

void TfrmMain::WireTemplateTabs()
{
    connect(TabSetTemplate, &QTabBar::currentChanged, this, [this](int Index) {
        if (TabSetTemplateUpdateSemaphore > 0)
            return;
        RunGuarded([&] {
            TabControlPatientsPageChange(*TabSetTemplate, Index);
            TabSetTemplatePageChanged(Index);
        });
    });
    connect(TabControlPatients, &QTabBar::currentChanged, this, [this](int Index) {
        if (TabControlPatientsUpdateSemaphore > 0)
            return;
        RunGuarded([&] {
            TabControlPatientsPageChange(*TabControlPatients, Index);
            TabControlPatientsPageChanged(Index);
        });
    });
    for (TPatientManager *manager : {Bedside().PatientManager1(), Bedside().PatientManagerArchive()}) {
        manager->OnActivePatientsChanged = [this](TObject *) { PatientManager1ActivePatientsChanged(); };
        manager->OnFocusedPatientChanged = [this](TObject *) { PatientManager1FocusedPatientChanged(); };
        manager->OnPatientRegistrationNoChanged = [this](TObject *, TStaticPatient *Patient, int32_t) {
            PatientManager1PatientRegistrationNoChanged(Patient);
        };
    }
    IdleDetector1->OnIdleTimeout = [this](QObject *) { RunGuarded([this] { IdleDetector1IdleTimeout(); }); };

    popupJUX = new QMenu(this);
    popupJUX->setObjectName(QStringLiteral("popupJUX"));
    QAction *reloadCurrent = popupJUX->addAction(tr("Reload Current"));
    reloadCurrent->setObjectName(QStringLiteral("ReloadCurrent1"));
    connect(reloadCurrent, &QAction::triggered, this, [this] { ReloadCurrent1Click(); });
    popupJUX->addSeparator();
    connect(popupJUX, &QMenu::aboutToShow, this, [this] { popupJUXPopup(); });
    TabSetTemplate->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabSetTemplate, &QTabBar::customContextMenuRequested, this,
            [this](const QPoint &At) { popupJUX->popup(TabSetTemplate->mapToGlobal(At)); });
    connect(SplitterTreeView, &QSplitter::splitterMoved, this, [this] { SplitterTreeViewMoved(); });
    TabSetTemplate->setEnabled(false);
    PatientManager1ActivePatientsChanged();
}
