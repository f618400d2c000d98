// The main window's template tabs: the messages that follow the template controller, the tab
// bar of the pages, the idle return, the template menus and the reload.

#include "shell/main/main_form.h"

#include "core/environment/idle_detector.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/app/guarded_call.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_menu_item.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/patient_manager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <optional>
#include <utility>

namespace {

// Every tab of both bars is drawn in this colour with black text.
const QString TemplateTabStyle = QStringLiteral("QTabBar::tab { background-color: rgb(78, 121, 175); color: black; "
                                                "border: 1px solid rgb(40, 62, 90); padding: 2px 8px; }"
                                                "QTabBar::tab:selected { border-color: white; }");

// The idle return repeats after this long without use, when the repetition is switched on.
constexpr double TemplateLongTermTimeout = 4.0 / 24;

// How often a waiting idle return looks whether the person's dialog has closed.
constexpr int IdleReturnRetryMs = 250;

// The entries are told apart by their type, so other actions, such as the reload entry and its
// separator, stay in place. QMenu::actions returns a list by value, so removing and deleting
// entries inside the loop does not disturb the iteration.
void RemoveTemplateEntries(QMenu &Menu)
{
    for (QAction *action : Menu.actions())
        if (dynamic_cast<TTemplateMenuItem *>(action)) {
            Menu.removeAction(action);
            delete action;
        }
}

} // namespace

// The two message handlers below do nothing until the controller has both its motor and its undo
// list.
bool TfrmMain::TemplateReady() const
{
    const TTemplateController &controller = *TemplatePages().TemplateController1();
    return controller.GetVeltrascanDataMotor() && controller.UndoList;
}

void TfrmMain::WMUpdateTemplateTabs(const TMessageEvent &Message)
{
    // When several of these messages are queued, an earlier one returns while another still waits,
    // so the rebuilding is done once, for the last of them.
    if (!TemplateReady() || IsMessageWaiting(this, WMTemplateChangedMessage, &Message))
        return;
    // The bar is rebuilt before the page, because UpdateTemplatePage selects its page by index in
    // the bar.
    UpdateTabsForJux();
    UpdateJuxParameters();
    // A waiting page message will build the page itself; building it here too would close and make
    // the same windows twice.
    if (!IsMessageWaiting(this, WMTemplatePageChangedMessage, &Message))
        UpdateTemplatePage(TemplatePages().TemplateController1()->GetActivePage());
}

void TfrmMain::WMUpdateTemplatePage(const TMessageEvent &Message)
{
    // A waiting template message also ends this one: its handler rebuilds the tabs first and then
    // the page. The page is thus not built against a bar that still shows the old tabs.
    if (!TemplateReady() || IsMessageWaiting(this, WMTemplatePageChangedMessage, &Message) ||
        IsMessageWaiting(this, WMTemplateChangedMessage, &Message))
        return;
    UpdateTemplatePage(TemplatePages().TemplateController1()->GetActivePage());
}

// Empties the bar and fills it again with one tab per page of the controller, in page order, so
// that a tab's index is also its page number. The selected page is left to UpdateTemplatePage.
void TfrmMain::UpdateTabsForJux()
{
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("UpdateTabsForJux"), {});
    QTabBar &tabs = *TemplatePages().TabSetTemplate();
    const TTemplateController &controller = *TemplatePages().TemplateController1();
    tabs.setUpdatesEnabled(false);
    const TScopeExit updates([&tabs] { tabs.setUpdatesEnabled(true); });
    // Removing and adding tabs makes QTabBar emit currentChanged. While this hold lives, the
    // handler in WireTemplateTabs returns at once, so the rebuild neither saves a page nor
    // switches to one.
    const auto hold = TemplatePages().HoldTabSetTemplateUpdates();
    // Runs on leaving, when the new tabs are counted: a template without pages leaves the bar
    // disabled.
    const TScopeExit enable([&tabs] { tabs.setEnabled(tabs.count() > 0); });
    while (tabs.count() > 0)
        tabs.removeTab(tabs.count() - 1);
    for (int32_t page = 0; page < controller.Count(); ++page)
        SetDefaultFormatForTab(tabs, tabs.addTab(controller.Get(page)->PageName));
}

// The text colour belongs to the single tab, while the style sheet and the font are shared by the
// bar. These two are compared first, because setting them again for each added tab would restyle
// the whole bar every time.
void TfrmMain::SetDefaultFormatForTab(QTabBar &Bar, int Index)
{
    Bar.setTabTextColor(Index, Qt::black);
    // The bar draws all its tabs alike: the colour and the font are the bar's.
    if (Bar.styleSheet() != TemplateTabStyle)
        Bar.setStyleSheet(TemplateTabStyle);
    QFont tabFont(QStringLiteral("Times New Roman"));
    // One point larger than the window's own font: a window font of 9 points gives tabs of 10.
    tabFont.setPointSize(font().pointSize() + 1);
    if (Bar.font() != tabFont)
        Bar.setFont(tabFont);
}

// Passes the controller the data sets still shown by windows with unsaved work, then copies the
// template's idle settings to the detector. It has to run after each change of template, or the
// idle return would keep the previous template's time and switch.
void TfrmMain::UpdateJuxParameters()
{
    TTemplateController &controller = *TemplatePages().TemplateController1();
    TIdleDetector &idle = *TemplatePages().IdleDetector1();
    // The windows that will stay beside the new page keep what they show.
    std::vector<const TQyvDataSet *> shown;
    for (const QMdiSubWindow *child : ChildWindows().WindowsWithUnsavedWork())
        if (const auto *plotChild = dynamic_cast<const TPlotMDIChild *>(child))
            for (const TSerieObject *series : plotChild->Plot->GetSeries().Items())
                shown.push_back(series->GetDataSet());
    controller.UpdateCurrentParameters(shown);
    idle.SetTimeOut(controller.GetBackToDefaultTimeOut());
    idle.SetLongTermTimeout(TemplateLongTermTimeout);
    // Set after both times, so that a detector switched on here starts with the new ones.
    idle.SetEnabled(controller.AutoBackToDefault);
}

// After the warning is accepted, releases the windows and reloads the template, which ends on its
// default page if it names one. While a modal dialog is open, it puts itself off and looks again
// every 250 ms.
void TfrmMain::IdleDetector1IdleTimeout()
{
    // The program's own question never comes over a dialog the person has open.
    if (QApplication::activeModalWidget()) {
        // The exchange sets the flag and returns its old value, so the first call starts a timer
        // and further timeouts during the wait add none. With a dialog open for one second, one
        // chain of about four looks runs, not several side by side.
        if (!std::exchange(TemplatePages().IdleReturnWaiting, true))
            QTimer::singleShot(IdleReturnRetryMs, this, [this] {
                // Cleared before the retry: if a dialog is still open, the retry must find the
                // flag false to start the next timer. Otherwise the waiting would end without a
                // return.
                TemplatePages().IdleReturnWaiting = false;
                RunGuarded([this] { IdleDetector1IdleTimeout(); });
            });
        return;
    }
    const auto warning = std::make_unique<TfrmJuxIdleWarning>(this);
    // A dismissed warning leaves everything as it is, and so does an open template settings
    // dialog, whose page must not be reloaded beneath it.
    if (warning->exec() != QDialog::Accepted || TemplatePages().frmJuxTemplateSettings())
        return;
    // The return goes on whatever the answer: a window whose work is kept stays beside the page.
    ChildWindows().ReleaseUnsavedWork(TemplatePages().IdleReturnQuestionMs());
    ReloadTemplatePages();
}

// The new page is added through the controller and not to the bar, whose tabs are made from the
// controller's pages in UpdateTabsForJux.
void TfrmMain::CreateNewTab()
{
    const std::optional<QString> name =
        DialogServices().InputBox(tr("New Tab"), tr("Enter new tab name"), tr("New Tab"));
    if (name)
        TemplatePages().TemplateController1()->AddPage(*name);
}

void TfrmMain::DeleteCurrentTab() { TemplatePages().TemplateController1()->RemoveActivePage(); }

// Runs before the page or the patient changes, while the windows and the controller's active page
// still belong together. For the page bar, choosing the page that is already active saves nothing.
void TfrmMain::TabControlPatientsPageChange(const QTabBar &Sender, int Index)
{
    const TTemplatePagesPart &pages = TemplatePages();
    // A change made by the program under a hold is no choice of the user, and saving then could
    // write half-built windows into a page.
    if (pages.TabSetTemplateUpdateSemaphore() > 0)
        return;
    // A patient tab's index has nothing to do with the page: leaving a patient always saves.
    if (&Sender == pages.TabControlPatients() || Index != pages.TemplateController1()->GetActivePage())
        SaveCurrentTab();
}

// Makes the chosen tab the controller's active page. It must come after the save in
// TabControlPatientsPageChange, which writes into whichever page is active at that moment.
void TfrmMain::TabSetTemplatePageChanged(int Index)
{
    const TTemplatePagesPart &pages = TemplatePages();
    if (pages.TabSetTemplateUpdateSemaphore() > 0)
        return;
    pages.TemplateController1()->SetActivePage(Index);
    // An open settings dialog is told of the change so that it can follow the page now active; the
    // callback may be unset.
    if (pages.frmJuxTemplateSettings() && pages.OnTemplateSettingsPageShown())
        pages.OnTemplateSettingsPageShown()();
}

// Rebuilds the template entries of both menus from the files in the template folder, so that added
// or deleted files show up. Either menu may be null and is then passed over.
void TfrmMain::FillTemplateMenu()
{
    QMenu *templatesMenu = Frame().ActionList()->Action(QStringLiteral("actionJuxTemplatesMainMenu"))->menu();
    const std::vector<QMenu *> menus{templatesMenu, TemplatePages().popupJUX()};
    const TTemplateController &controller = *TemplatePages().TemplateController1();
    for (QMenu *menu : menus)
        if (menu)
            RemoveTemplateEntries(*menu);
    // Listed by name, as the file system hands them out where templates came from.
    const QStringList files =
        QDir(GetTemplatePath())
            .entryList({QStringLiteral("*.jux")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        // Folder and file name are joined without a separator, so the template path has to end
        // with one.
        const QString fullName = GetTemplatePath() + file;
        const bool current = fullName.compare(controller.GetFileName(), Qt::CaseInsensitive) == 0;
        for (QMenu *menu : menus) {
            if (!menu)
                continue;
            // Cutting four characters removes the extension, so "ward.jux" is listed as "ward". An
            // action has one parent here, so each menu gets an entry of its own and owns it.
            auto *entry = new TTemplateMenuItem(file.left(file.size() - 4), fullName, menu);
            entry->setCheckable(true);
            entry->setChecked(current);
            connect(entry, &QAction::triggered, this, [this, entry] { TemplateMenuItemClick(*entry); });
            menu->addAction(entry);
        }
    }
}

void TfrmMain::popupJUXPopup() { FillTemplateMenu(); }

// If the unsaved work is not released, the current template stays. The file name must be set
// before ReadPages, which takes no name of its own.
void TfrmMain::TemplateMenuItemClick(const TTemplateMenuItem &Item)
{
    if (!ChildWindows().ReleaseUnsavedWork())
        return;
    // Created after the question, so that the wait cursor does not lie over it.
    const THourglass hourglass;
    TTemplateController &controller = *TemplatePages().TemplateController1();
    controller.SetFileName(Item.FileName);
    controller.ReadPages();
}

// Goes through the action and not straight to its handler, so that a disabled action also stops
// this menu entry.
void TfrmMain::ReloadCurrent1Click()
{
    Frame().ActionList()->Action(QStringLiteral("actionJuxReloadCurrent"))->trigger();
}

// The settings dialog is tested first, so nobody is asked about unsaved work for a reload that
// would not take place.
void TfrmMain::actionJuxReloadCurrentExecute()
{
    if (TemplatePages().frmJuxTemplateSettings() || !ChildWindows().ReleaseUnsavedWork())
        return;
    ReloadTemplatePages();
}

// Shared by the idle return and the manual reload; both deal with unsaved work before they call
// it.
void TfrmMain::ReloadTemplatePages()
{
    const THourglass hourglass;
    const auto hold = TemplatePages().HoldTabSetTemplateUpdates();
    DataRoad().UndoList()->ClearAndFree();
    TTemplateController &controller = *TemplatePages().TemplateController1();
    // Taken before ReadPages, which may change the active page.
    const int32_t remembered = controller.GetActivePage();
    controller.ReadPages();
    // The default page is read from the freshly loaded template, and -1 means that it has none.
    // With page 0 remembered, a default of 2 opens page 2 and a default of -1 opens page 0 again.
    controller.SetActivePage(controller.DefaultTimeoutPage != -1 ? controller.DefaultTimeoutPage : remembered);
}

void TfrmMain::SplitterTreeViewMoved()
{
    // The handle beside a hidden tree would move nothing.
    Frame().SplitterTreeView()->handle(1)->setVisible(!DataBrowser().TreeView1()->isHidden());
}

// Connects the bars, the patient managers, the idle detector and the pop-up to their handlers. It
// is meant to run once: a second call would connect the signals twice and save every page twice.
void TfrmMain::WireTemplateTabs()
{
    QTabBar *pageTabs = TemplatePages().TabSetTemplate();
    QTabBar *patientTabs = TemplatePages().TabControlPatients();
    connect(pageTabs, &QTabBar::currentChanged, this, [this, pageTabs](int Index) {
        if (TemplatePages().TabSetTemplateUpdateSemaphore() > 0)
            return;
        RunGuarded([&] {
            // The save has to come first: after TabSetTemplatePageChanged the active page is the
            // new one, and the old windows would be written into it.
            TabControlPatientsPageChange(*pageTabs, Index);
            TabSetTemplatePageChanged(Index);
        });
    });
    connect(patientTabs, &QTabBar::currentChanged, this, [this, patientTabs](int Index) {
        if (TemplatePages().TabControlPatientsUpdateSemaphore() > 0)
            return;
        RunGuarded([&] {
            // Saved before the focus moves to the other patient, which also changes the template's
            // active patient.
            TabControlPatientsPageChange(*patientTabs, Index);
            TabControlPatientsPageChanged(Index);
        });
    });
    // Both managers report to the same handlers, although the patient tabs are filled from
    // PatientManager1 alone.
    for (TPatientManager *manager : {Bedside().PatientManager1(), Bedside().PatientManagerArchive()}) {
        manager->OnActivePatientsChanged = [this](TObject *) { PatientManager1ActivePatientsChanged(); };
        manager->OnFocusedPatientChanged = [this](TObject *) { PatientManager1FocusedPatientChanged(); };
        manager->OnPatientRegistrationNoChanged = [this](TObject *, TStaticPatient *Patient, int32_t) {
            PatientManager1PatientRegistrationNoChanged(Patient);
        };
    }
    TemplatePages().IdleDetector1()->OnIdleTimeout = [this](QObject *) {
        RunGuarded([this] { IdleDetector1IdleTimeout(); });
    };

    // The fixed entries are added once, here; the template entries are appended below the
    // separator each time the menu is about to show.
    QMenu *popup = &TemplatePages().CreatePopupJUX(*this);
    QAction *reloadCurrent = popup->addAction(tr("Reload Current"));
    reloadCurrent->setObjectName(QStringLiteral("ReloadCurrent1"));
    connect(reloadCurrent, &QAction::triggered, this, [this] { ReloadCurrent1Click(); });
    popup->addSeparator();
    connect(popup, &QMenu::aboutToShow, this, [this] { popupJUXPopup(); });
    // Without this policy the bar does not emit customContextMenuRequested, and the pop-up would
    // not open.
    pageTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pageTabs, &QTabBar::customContextMenuRequested, this,
            [popup, pageTabs](const QPoint &At) { popup->popup(pageTabs->mapToGlobal(At)); });
    connect(Frame().SplitterTreeView(), &QSplitter::splitterMoved, this, [this] { SplitterTreeViewMoved(); });
    pageTabs->setEnabled(false);
    // Called once by hand, so that the patient bar matches the patients already active before the
    // handlers were set.
    PatientManager1ActivePatientsChanged();
}

const QString &TfrmMain::GetTemplatePath() const { return TemplatePages().TemplatePath(); }

void TfrmMain::SetTemplatePath(const QString &Value) { TemplatePages().SetTemplatePath(Value); }
