// Work that exists nowhere else (a typed comment, edited or calculated series, a changed text):
// the one question before a step that closes every window, and the close that never throws
// such work away without a word.

#include "shell/main/children/child_windows_part.h"

#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/log_master.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie_object.h"
#include "platform/base/modal_gate.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/children/logged_window_name.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

// Windows of other kinds count as holding nothing, so they never appear in the question and never
// hold up a close.
bool ChildHoldsUnsavedWork(const QMdiSubWindow &Child)
{
    if (const auto *plot = dynamic_cast<const TPlotMDIChild *>(&Child))
        return plot->HoldsUnsavedWork();
    if (const auto *text = dynamic_cast<const TRichEditMDIChild *>(&Child))
        return text->HoldsUnsavedWork();
    return false;
}

void ForgetChildsUnsavedWork(QMdiSubWindow &Child)
{
    if (auto *plot = dynamic_cast<TPlotMDIChild *>(&Child))
        plot->ForgetUnsavedWork();
    else if (auto *text = dynamic_cast<TRichEditMDIChild *>(&Child))
        text->ForgetUnsavedWork();
}

} // namespace

QString TChildWindowsPart::UnsavedWorkName(const QMdiSubWindow &Child)
{
    if (const auto *text = dynamic_cast<const TRichEditMDIChild *>(&Child))
        return text->FileName;
    return Child.windowTitle();
}

// Gives the windows in the order they were created, which is also the order of the names in the
// question. The pointers are plain and do not outlast their windows.
std::vector<QMdiSubWindow *> TChildWindowsPart::WindowsWithUnsavedWork() const
{
    std::vector<QMdiSubWindow *> held;
    for (QMdiSubWindow *child : FWindow.Frame().MDIArea().subWindowList())
        if (ChildHoldsUnsavedWork(*child))
            held.push_back(child);
    return held;
}

// True means that this window no longer stands in the way, so a window that is neither text nor
// plot gives true. False means the save failed or was cancelled, and the work is still unsaved.
bool TChildWindowsPart::SaveUnsavedWork(QMdiSubWindow &Child)
{
    if (auto *text = dynamic_cast<TRichEditMDIChild *>(&Child))
        return text->SaveFile();
    auto *plot = dynamic_cast<TPlotMDIChild *>(&Child);
    if (!plot)
        return true;
    FWindow.DataRoad().StartSavesAt(
        FWindow.DataBrowser().GetPathFromActiveTreeNode(QDir::homePath() + QLatin1Char('/')));
    // Cleared first, so that a cancel left from an earlier save is not taken for one in this save
    // when the flag is read below.
    FWindow.DataRoad().NoteSaveDialogCancelled(false);
    bool saved = false;
    try {
        saved = FWindow.DataBrowser().DiscBrowserGeneralPurpose().SavePlot(plot->Plot);
    } catch (const std::exception &) {
        // An exception counts as a failed save, so the caller gets its false and stops instead of
        // being unwound.
        saved = false;
    }
    if (!saved) {
        // A user who cancelled the dialog knows why nothing was saved and gets no error message,
        // but the result is false all the same.
        if (!FWindow.DataRoad().SaveDialogCancelled())
            UIServices().ShowMessage(TfrmMain::tr("Could not save"), mtError);
        return false;
    }
    plot->NoteSavedWhole();
    return true;
}

// True lets the caller go on to close the windows; nothing is closed here. Yes saves them one by
// one, No drops the claims to be saved, and any other answer gives false. With a TimeoutMs of 0 or
// less the question waits without limit.
bool TChildWindowsPart::ReleaseUnsavedWork(int TimeoutMs)
{
    const std::vector<QMdiSubWindow *> held = WindowsWithUnsavedWork();
    if (held.empty())
        return true;
    QStringList names;
    for (const QMdiSubWindow *child : held)
        names << UnsavedWorkName(*child);
    // One window is named in the question itself. For three it reads "Save changes to these 3
    // windows?", then an empty line and one name per line.
    const QString question = held.size() == 1 ? TfrmMain::tr("Save changes to %1?").arg(names.front())
                                              : TfrmMain::tr("Save changes to these %1 windows?").arg(held.size()) +
                                                    QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
    // Nobody there to answer: the question gives way, and the windows stay as they are.
    QTimer giveWay;
    if (TimeoutMs > 0) {
        giveWay.setSingleShot(true);
        QObject::connect(&giveWay, &QTimer::timeout, &FWindow, [] { TFramePart::CancelModalDialogs(); });
        giveWay.start(TimeoutMs);
    }
    const TModalResult answer = UIServices().Ask(question, mtConfirmation, Buttons({mbYes, mbNo, mbCancel}));
    // Stopped at once, or a late timeout would cancel the save dialogs that a Yes may open next.
    giveWay.stop();
    // A window may have gone while the question was open.
    std::vector<QPointer<QMdiSubWindow>> still(held.begin(), held.end());
    switch (answer) {
    case mrYes:
        // The first save that fails or is cancelled ends the loop with false; windows saved before
        // it stay saved.
        for (const QPointer<QMdiSubWindow> &child : still)
            if (child && ChildHoldsUnsavedWork(*child) && !SaveUnsavedWork(*child))
                return false;
        return true;
    case mrNo:
        for (const QPointer<QMdiSubWindow> &child : still)
            if (child)
                ForgetChildsUnsavedWork(*child);
        return true;
    default:
        return false;
    }
}

// Asks nobody: for each window the loss is logged under the reason Why, and then its claim is
// dropped. The windows themselves stay open.
void TChildWindowsPart::LogAndForgetUnsavedWork(const QString &Why)
{
    for (QMdiSubWindow *child : WindowsWithUnsavedWork()) {
        ProgramLog().Log(TfrmMain::tr("%1: the work in %2 was not saved")
                             .arg(Why, LoggedWindowName(*child, FWindow.Frame().MDIArea().subWindowList())));
        ForgetChildsUnsavedWork(*child);
    }
}

// Works on plot windows with unsaved work only. A series whose registered patient is no longer
// known to the patient manager is cut loose from that registration and says so in its caption, so
// the data stays on display without pointing at a patient who is gone.
void TChildWindowsPart::KeepSeriesWhosePatientLeft()
{
    const TPatientManager &patients = FWindow.Bedside().PatientManager1();
    bool kept = false;
    for (QMdiSubWindow *child : WindowsWithUnsavedWork()) {
        auto *plot = dynamic_cast<TPlotMDIChild *>(child);
        if (!plot)
            continue;
        for (TSerieObject *series : plot->Plot->GetSeries().Items()) {
            TQyvDataSet &data = *series->GetDataSet();
            TBrowseItem *variable = data.GetVariable();
            // Without a variable there is no patient information to check.
            if (!variable)
                continue;
            TUniquePatientInformation &patient = variable->GetUniquePatientInformation();
            // Skips series that never came from a registered patient and those whose registration
            // number is still found.
            if (!patient.GetFromRegisteredPatient() ||
                patients.GetPatientFromRegistrationNo(patient.GetFromRegisteredPatientNumber()))
                continue;
            // Clearing the flag also makes a later run skip this series, so the remark is not
            // added to the caption twice.
            patient.SetFromRegisteredPatient(false);
            data.SetCaption(TfrmMain::tr("%1 (the patient has left the bed)").arg(data.GetCaption()));
            data.SetCustomCaption(true);
            plot->Plot->Invalidate();
            kept = true;
        }
    }
    // An undo step of the series' display would take the kept series away again.
    if (kept)
        FWindow.DataRoad().UndoList().ClearAndFree();
}

// Returns the windows that are still open; an empty result means all have gone. Without
// KeepUnsavedWork the work is not looked at, and only a window that refuses to close remains.
std::vector<QMdiSubWindow *> TChildWindowsPart::CloseAndReleaseChildren(bool KeepUnsavedWork)
{
    // A copy, because each close changes the work area's own list.
    const QList<QMdiSubWindow *> children = FWindow.Frame().MDIArea().subWindowList();
    // A window deleted under its own dialog would be freed again by the dialog's caller: every
    // window stays, and the step that asked is told so.
    if (!ModalGate::CheckNoModalDialog("CloseAndReleaseChildren", &FWindow, {}))
        return {children.begin(), children.end()};
    std::vector<QMdiSubWindow *> kept;
    // The last first.
    for (auto at = children.rbegin(); at != children.rend(); ++at) {
        QPointer<QMdiSubWindow> child = *at;
        if (!child)
            continue;
        // Tested before close, so a window with work to keep is not even asked to close.
        if (KeepUnsavedWork && ChildHoldsUnsavedWork(*child)) {
            kept.push_back(child);
            continue;
        }
        // A window that refused to close stays as it is; one that closed goes.
        if (!child->close()) {
            kept.push_back(child);
            continue;
        }
        // A window set to delete itself on close has only queued its deletion. Sending those
        // events now completes it, and child then reads null, so the delete below does nothing; a
        // window that was merely hidden is deleted there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete child.data();
    }
    return kept;
}
