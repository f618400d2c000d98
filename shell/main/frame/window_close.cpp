// The main window's close: the query that refuses while data are collected, the sequence that
// stores everything, the end of the user's session and the steps of the window's destruction.

#include "shell/main/frame/frame_part.h"

#include "core/environment/edition_switches.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "platform/shell/autostart.h"
#include "platform/shell/termination_request.h"
#include "plot/math/serie_math.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/app/guarded_call.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/file_drop_target.h"
#include "shell/main/frame/unanswered_dialogs.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/shell_log.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/automation/automation_factory.h"
#include "sources/patients/automation/automation_links.h"
#include "sources/patients/patient_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QSessionManager>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {

// A channel whose collect program has left stays listed to show the problem, but nothing
// collects on it: only channels with their program, and programs still on the bus, count.
bool StillCollects(const TPatientManager &Patients)
{
    return std::ranges::any_of(Patients.GetDataCollectChannels(),
                               [](const auto &channel) { return !channel->GetCollectProgramLeft(); }) ||
           AutomationClientCount() > 0;
}

} // namespace

void TFramePart::AbortAllCollecting() { FWindow.Bedside().AbortAllCollecting(); }

bool TFramePart::FormCloseQuery()
{
    // Unattended (the session ends, SIGTERM) the close asks nothing; what still collects has
    // held it back before it got here.
    if (Unattended() && !StillCollects(FWindow.Bedside().PatientManager1()))
        return true;
    if (!FWindow.Bedside().PatientManager1().GetDataCollectChannels().empty()) {
        // Said plainly: an abort takes its time, and the program stays open meanwhile.
        if (UIServices().Ask(
                QMainWindow::tr("You are currently collecting data. Would you like to ABORT all DATA COLLECTION?") +
                    QStringLiteral("\n\n") +
                    QMainWindow::tr("%1 stays open after the abort: choose Exit again once the collect programs "
                                    "have stopped.")
                        .arg(EditionName),
                mtConfirmation, Buttons({mbYes, mbNo, mbCancel})) == mrYes)
            AbortAllCollecting();
        // The user closes again once the collect programs have gone.
        return false;
    }
    if (const int32_t clients = AutomationClientCount(); clients > 0) {
        UIServices().Ask(
            QMainWindow::tr("You are currently collecting data. Please shut down the %1 collect applications before "
                            "shutting down %2")
                .arg(clients)
                .arg(EditionName),
            mtConfirmation, Buttons({mbOK}));
        return false;
    }
    if (Unattended())
        return true;
    // The plot windows' work is named: quitting drops it (the text windows asked for theirs).
    QStringList lost;
    for (const QMdiSubWindow *child : FWindow.ChildWindows().WindowsWithUnsavedWork())
        if (dynamic_cast<const TPlotMDIChild *>(child))
            lost << TChildWindowsPart::UnsavedWorkName(*child);
    QString question = QMainWindow::tr("Are You sure that You want to quit?");
    if (!lost.isEmpty())
        question +=
            QStringLiteral("\n\n") +
            (lost.size() == 1
                 ? QMainWindow::tr("1 window holds work that is saved nowhere and will be lost:")
                 : QMainWindow::tr("%1 windows hold work that is saved nowhere and will be lost:").arg(lost.size())) +
            QStringLiteral("\n") + lost.join(QLatin1Char('\n'));
    return UIServices().Ask(question, mtConfirmation, Buttons({mbYes, mbCancel})) == mrYes;
}

bool TFramePart::ChildrenAgreeToClose()
{
    for (QMdiSubWindow *child : FMDIArea->subWindowList())
        if (auto *text = dynamic_cast<TRichEditMDIChild *>(child); text && !text->AgreeToClose())
            return false;
    return true;
}

void TFramePart::ForgetChildrenCloseAgreements()
{
    for (QMdiSubWindow *child : FMDIArea->subWindowList())
        if (auto *text = dynamic_cast<TRichEditMDIChild *>(child))
            text->ForgetCloseAgreement();
}

void TFramePart::FormClose()
{
    const bool asked = !Unattended();
    // Before the window goes: the template dialog's own question came with the close query.
    FWindow.TemplatePages().CloseTemplateDialog(asked);
    if (!asked)
        FWindow.ChildWindows().LogAndForgetUnsavedWork(
            QMainWindow::tr("%1 closed without a question").arg(EditionName));
    // Each step runs even when one before it failed; a failure is shown, never passed over.
    // Nothing is undone any more: the records go first, and the windows closed below add none.
    RunGuarded([this] {
        FWindow.DataRoad().UndoList().ClearAndFree();
        FWindow.DataRoad().UndoList().SetEnabled(false);
    });
    RunGuarded([] { CloseAutomationLinks(); });
    FWindow.hide();
    RunGuarded([this] { AbortAllCollecting(); });
    if (TemplateAndPatientTabs)
        RunGuarded([this] { FWindow.TemplatePages().TemplateController1().ClearAndFree(); });
    RunGuarded([this] { FWindow.DataRoad().ClearAll(true); });
    RunGuarded([this] { FVorelStateControl->StoreAllSettings(false); });
    // The next login starts the program again, as it was running when the session ended.
    if (FWMEndSessionMessageHasArrived) {
        const QString program = QCoreApplication::applicationFilePath();
        const QString entry = RunOnceEntryFileName(EditionName);
        if (!IsRegisteredForAutostart(program, entry))
            WriteAutostartEntry(entry, EditionName, program);
    }
    QCoreApplication::processEvents();
    FVorelStateControl->IsClosing = true;
    FCloseDone = true;
    // The counterpart of freeing the window: the message loop ends.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

void TFramePart::CloseEvent(QCloseEvent &Event)
{
    if (FCloseDone) {
        Event.accept();
        return;
    }
    // A request that comes while the question is open or the sequence runs changes nothing.
    if (FCloseRunning) {
        Event.ignore();
        return;
    }
    const bool unattended = Unattended();
    // A dialog waits for its answer first: the close would pull the program from under it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !unattended) {
        modal->raise();
        modal->activateWindow();
        Event.ignore();
        return;
    }
    FCloseRunning = true;
    bool allowed = false;
    // The end of the session and a termination request wait for nobody's answer.
    RunGuarded([&] {
        allowed = (unattended || (ChildrenAgreeToClose() && FWindow.TemplatePages().TemplateDialogAgreesToClose())) &&
                  FormCloseQuery();
    });
    if (allowed)
        FormClose();
    else
        ForgetChildrenCloseAgreements();
    FCloseRunning = false;
    Event.setAccepted(allowed);
}

void TFramePart::WMEndSession(QSessionManager *Manager)
{
    CloseWithoutQuestion(Manager, FWMEndSessionMessageHasArrived);
}

void TFramePart::TerminationRequest() { CloseWithoutQuestion(nullptr, FTerminationRequested); }

void TFramePart::CloseWithoutQuestion(QSessionManager *Manager, bool &Reason)
{
    if (!StillCollects(FWindow.Bedside().PatientManager1())) {
        Reason = true;
        // Nobody is there to answer: an open dialog or question is cancelled, its own loop
        // ends, and the close follows once it has unwound (the quit question's close is
        // refused as it unwinds). One that the start or the close opens later goes the same way.
        const bool questionOpen = FCloseRunning || QApplication::activeModalWidget() != nullptr;
        if (!FUnansweredDialogs)
            FUnansweredDialogs = std::make_unique<TUnansweredDialogs>();
        CancelModalDialogs();
        if (questionOpen)
            QMetaObject::invokeMethod(
                &FWindow, [this] { FWindow.close(); }, Qt::QueuedConnection);
        else
            FWindow.close();
        return;
    }
    // Collection goes on: the session manager is told so where it lets the program ask; what a
    // forced end would lose is stored first.
    if (Manager && Manager->allowsInteraction()) {
        FWindow.close();
        Manager->cancel();
        return;
    }
    qCWarning(lcShell) << "The session ends while data are collected: the settings are stored and" << EditionName
                       << "goes on collecting";
    RunGuarded([this] { FVorelStateControl->StoreAllSettings(false); });
    if (Manager)
        Manager->cancel();
}

void TFramePart::CancelModalDialogs()
{
    // From the top: a dialog that opened another one goes after it.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->hide();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

void TFramePart::FormDestroy()
{
    FWindow.DataRoad().SerieMath1().RefreshPlugins(false);
    QObject::disconnect(FClipboardConnection);
    if (FFileDropTarget)
        FFileDropTarget->Stop();
    FTerminationRequest.reset();
    FUnansweredDialogs.reset();
    FWindow.TemplatePages().TemplateController1().UndoList = nullptr;
    FWindow.DataRoad().ReleaseUndoList();
    delete std::exchange(FVorelStateControl, nullptr);
}
