// The main window's messages from other programs and the clipboard's changes.

#include "shell/main/frame/frame_part.h"

#include "core/browse/tree_view_controller.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/clipboard/clipboard.h"
#include "platform/messages/messages.h"
#include "platform/shell/termination_request.h"
#include "platform/shell/window_front.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/edit_paste.h"
#include "shell/main/frame/file_drop_target.h"
#include "shell/main/frame/text_drop_target.h"
#include "shell/main/main_form.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/reader_set.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QSessionManager>
#include <QTimer>
#include <QTreeWidget>

// Looks for the two names in turn and returns the first that is a file: with both "patient" and
// "PATIENT.QYX" in the folder, the former. An empty result makes WMPatientDataChanged stop without
// a refresh.
QString TFramePart::PatientDataFileOf(const QString &DataLocation)
{
    if (DataLocation.isEmpty())
        return {};
    const QString folder = IncludeTrailingPathDelimiter(DataLocation);
    for (const QString &name : {QStringLiteral("Patient"), QStringLiteral("Patient.qyx")})
        if (const QString found = FindFileIgnoringCase(folder, name); !found.isEmpty() && QFileInfo(found).isFile())
            return found;
    return {};
}

bool TFramePart::HandleOutsideMessage(const TMessageEvent &Message)
{
    switch (Message.Msg) {
    case WMPatientDataChangedMessage:
        // The re-load may take a patient, and its windows, away: never under the person's dialog.
        if (!FWindow.WaitForModalDialogs(Message))
            WMPatientDataChanged(Message);
        // Handled also when WaitForModalDialogs returned true and the re-load did not run here:
        // the caller must not take the message for an unknown one.
        return true;
    case WMBringToFrontMessage:
        BringWindowToFront(static_cast<uint64_t>(Message.LParam));
        return true;
    case WMCollectingStartedMessage:
        WMCollectingStarted(Message);
        return true;
    default:
        return false;
    }
}

// Works in two ways, by WParam: a registration number re-reads that patient's file into the
// history canvas and updates the plots, while 0 has the patient manager load the active patients.
// Both end in RefreshTreeView.
void TFramePart::WMPatientDataChanged(const TMessageEvent &Message)
{
    // Stays empty unless one patient's file was found and the re-read and plot update went through
    // without an exception.
    QString fileName;
    if (Message.WParam != 0) {
        try {
            FWindow.DataBrowser().Readers().ReadQyv600QyxFiles1()->LastExecutedResult = false;
            // The lookup lies within the try as well, so a failure here also ends in the refresh
            // with an empty name. A null patient does the same without an exception.
            const TStaticPatient *patient =
                FWindow.Bedside().PatientManager1().GetPatientFromRegistrationNo(static_cast<int32_t>(Message.WParam));
            if (patient && !patient->GetDataLocation().isEmpty()) {
                fileName = PatientDataFileOf(patient->GetDataLocation());
                // A folder without the patient's data file changes nothing.
                if (fileName.isEmpty())
                    return;
                // Without a history canvas the plots are still updated and the tree is refreshed
                // with the file's name.
                if (TfrmSerieCanvas *history = GetSerieCanvas())
                    history->VeltrascanDataMotor1->UpdateSeriesFromThisFile(fileName);
                FWindow.DataRoad().UpdateAllMDIChildPlots(true);
            }
        } catch (const std::exception &) {
            // The re-read fails silently; the refresh below then covers every branch.
            fileName.clear();
        }
    } else {
        // This call is outside the try: an exception from it leaves the method, and the tree is
        // not refreshed.
        FWindow.Bedside().PatientManager1().LoadActivePatients(Message.LParam == 0);
    }
    FWindow.DataRoad().RefreshTreeView(fileName);
}

void TFramePart::WMCollectingStarted(const TMessageEvent &Message)
{
    // WParam is read as a channel index; when it yields no channel, the tree is refreshed with an
    // empty path instead of the channel's patient path.
    const TDataCollectChannel *channel =
        FWindow.Bedside().PatientManager1().GetDataCollectChannelFromIndex(static_cast<int32_t>(Message.WParam));
    FWindow.DataRoad().RefreshTreeView(channel ? IncludeTrailingPathDelimiter(channel->GetPatientPath()) : QString());
}

// Posts to the main window instead of refreshing at once, so the monitor's call returns before the
// tree is touched. The end of collecting posts nothing.
void TFramePart::ExternalMonitorStateChanged(int32_t Channel, bool IsCollecting)
{
    if (IsCollecting)
        PostMessage(&FWindow, WMCollectingStartedMessage, Channel, 0);
}

// Runs at each clipboard change once ConnectOutsideWorld has connected it, so the action is
// switched only when its state really differs. The new value is both stored and returned.
bool TFramePart::UpdatePasteAvailability()
{
    FPasteAvailable = PasteIsPossible(FWindow, Clipboard().GetMimeData());
    if (QAction *paste = FActionList ? FActionList->Action(QStringLiteral("actionEditPaste")) : nullptr;
        paste && paste->isEnabled() != FPasteAvailable)
        paste->setEnabled(FPasteAvailable);
    return FPasteAvailable;
}

// Needs the tree view, the MDI area and the timer to exist already, as it watches or connects to
// each of them.
void TFramePart::ConnectOutsideWorld()
{
    // The guard encloses the whole drop, since the callback is run from event handling, where an
    // exception must not escape into Qt.
    FFileDropTarget = new TFileDropTarget(
        FWindow, [this](const QStringList &FileNames, QPoint At) { RunGuarded([&] { WMDropFiles(FileNames, At); }); });
    for (QWidget *widget :
         {static_cast<QWidget *>(&FWindow), FWindow.DataBrowser().TreeView1().viewport(), FMDIArea->viewport()})
        FFileDropTarget->Watch(*widget);
    FWindow.DataRoad().CreateTextDropTarget();
    if (auto *clipboard = QGuiApplication::clipboard())
        FClipboardConnection =
            QObject::connect(clipboard, &QClipboard::dataChanged, &FWindow, [this] { UpdatePasteAvailability(); });
    // FWindow is the context object, so this connection ends when the window is destroyed. The
    // lambda itself captures the part.
    QObject::connect(FTimer1, &QTimer::timeout, &FWindow, [this] { Timer1Timer(); });
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &FWindow,
                     [this](QSessionManager &Manager) { WMEndSession(&Manager); });
    // Its callback captures this part, so the part owns the object and takes it along when it is
    // destroyed.
    FTerminationRequest = std::make_unique<TTerminationRequest>([this] { TerminationRequest(); });
}
