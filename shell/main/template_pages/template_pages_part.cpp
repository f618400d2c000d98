// The template pages' components, made and wired as the main window's construction asks.

#include "shell/main/template_pages/template_pages_part.h"

#include "core/environment/idle_detector.h"
#include "platform/messages/messages.h"
#include "shell/app/guarded_call.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/patient_manager.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>

// Parent owns the bar, and the part keeps only a plain pointer. It has to exist before
// WireTemplateTabs, which connects to it and fills it.
QTabBar &TTemplatePagesPart::CreateTabControlPatients(QWidget &Parent)
{
    FTabControlPatients = new QTabBar(&Parent);
    FTabControlPatients->setObjectName(QStringLiteral("TabControlPatients"));
    FTabControlPatients->setShape(QTabBar::RoundedWest);
    FTabControlPatients->setAutoFillBackground(true);
    return *FTabControlPatients;
}

QTabBar &TTemplatePagesPart::CreateTabSetTemplate(QWidget &Parent)
{
    FTabSetTemplate = new QTabBar(&Parent);
    FTabSetTemplate->setObjectName(QStringLiteral("TabSetTemplate"));
    FTabSetTemplate->setShape(QTabBar::RoundedSouth);
    FTabSetTemplate->setAutoFillBackground(true);
    return *FTabSetTemplate;
}

// Made before WireTemplateTabs, which dereferences the pointer to set the timeout handler.
void TTemplatePagesPart::CreateIdleDetector() { FIdleDetector1 = new TIdleDetector(&FWindow); }

void TTemplatePagesPart::CreateTemplateController()
{
    FTemplateController1 = new TTemplateController(&FWindow);
    FTemplateController1->setObjectName(QStringLiteral("TemplateController1"));
    // The tabs and the page follow the template through the message queue.
    FTemplateController1->OnTemplateChanged = [this](TObject *) {
        // Posted rather than called, so the tabs are rebuilt after the controller's change has
        // returned. WMUpdateTemplateTabs skips a message while a later one of its kind waits, so a
        // burst of changes ends in one rebuild.
        PostMessage(&FWindow, TfrmMain::WMTemplateChangedMessage);
    };
    FTemplateController1->OnActivePageChanged = [this](TObject *, int32_t OldPage) {
        PostMessage(&FWindow, TfrmMain::WMTemplatePageChangedMessage, OldPage);
    };
}

// Needs both tab bars, the idle detector, the bedside's two patient managers and the frame's
// splitter to exist, for it dereferences them all.
void TTemplatePagesPart::WireTemplateTabs()
{
    QTabBar *pageTabs = FTabSetTemplate;
    QTabBar *patientTabs = FTabControlPatients;
    QObject::connect(pageTabs, &QTabBar::currentChanged, &FWindow, [this, pageTabs](int Index) {
        // UpdateTabsForJux removes and adds tabs under this count, and each step can move the
        // current index. Without the test a rebuild would save and switch pages by itself.
        if (FTabSetTemplateUpdateSemaphore > 0)
            return;
        RunGuarded([&] {
            // The order matters: the first call compares Index with the controller's active page,
            // still the old one, and saves the page being left. The second then makes Index
            // active; run first, it would make the two equal and nothing would be saved.
            TabControlPatientsPageChange(*pageTabs, Index);
            TabSetTemplatePageChanged(Index);
        });
    });
    QObject::connect(patientTabs, &QTabBar::currentChanged, &FWindow, [this, patientTabs](int Index) {
        if (FTabControlPatientsUpdateSemaphore > 0)
            return;
        RunGuarded([&] {
            // With the patient bar as sender the page is saved whatever the index, before the
            // patient changes.
            TabControlPatientsPageChange(*patientTabs, Index);
            TabControlPatientsPageChanged(Index);
        });
    });
    // Both managers report to the same handlers, so a change in the archive also refreshes the
    // tabs.
    for (TPatientManager *manager : {&FWindow.Bedside().PatientManager1(), &FWindow.Bedside().PatientManagerArchive()})
    {
        manager->OnActivePatientsChanged = [this](TObject *) { PatientManager1ActivePatientsChanged(); };
        manager->OnFocusedPatientChanged = [this](TObject *) { PatientManager1FocusedPatientChanged(); };
        manager->OnPatientRegistrationNoChanged = [this](TObject *, TStaticPatient *Patient, int32_t) {
            PatientManager1PatientRegistrationNoChanged(Patient);
        };
    }
    FIdleDetector1->OnIdleTimeout = [this](QObject *) { RunGuarded([this] { IdleDetector1IdleTimeout(); }); };

    FpopupJUX = new QMenu(&FWindow);
    FpopupJUX->setObjectName(QStringLiteral("popupJUX"));
    QMenu *popup = FpopupJUX;
    // The window's translation context, where these texts have always been.
    QAction *reloadCurrent = popup->addAction(QMainWindow::tr("Reload Current"));
    reloadCurrent->setObjectName(QStringLiteral("ReloadCurrent1"));
    QObject::connect(reloadCurrent, &QAction::triggered, &FWindow, [this] { ReloadCurrent1Click(); });
    popup->addSeparator();
    QObject::connect(popup, &QMenu::aboutToShow, &FWindow, [this] { popupJUXPopup(); });
    pageTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the bar's coordinates, while the menu opens at a screen
    // position.
    QObject::connect(pageTabs, &QTabBar::customContextMenuRequested, &FWindow,
                     [popup, pageTabs](const QPoint &At) { popup->popup(pageTabs->mapToGlobal(At)); });
    QObject::connect(&FWindow.Frame().SplitterTreeView(), &QSplitter::splitterMoved, &FWindow,
                     [this] { SplitterTreeViewMoved(); });
    // Disabled until UpdateTabsForJux has made at least one tab.
    pageTabs->setEnabled(false);
    // The handlers above hear only later changes, so patients already active get their tabs here.
    PatientManager1ActivePatientsChanged();
}

// Until a motor is set here, TemplateReady is false and the template's messages are dropped.
void TTemplatePagesPart::UseSeriesMotor(TSeriesMotor *Motor) { FTemplateController1->SetVeltrascanDataMotor(Motor); }

void TTemplatePagesPart::SetTemplatePath(const QString &Value)
{
    FTemplatePath = Value;
    // Code that appends a file name can rely on the separator: "a/b" is kept as "a/b/".
    if (!FTemplatePath.endsWith(QLatin1Char('/')))
        FTemplatePath += QLatin1Char('/');
}
