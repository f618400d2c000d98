// The main window's messages from other programs and the clipboard's changes.

#include "shell/main/main_form.h"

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
#include "shell/main/frame/frame_part.h"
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

// Tries "Patient" first, then "Patient.qyx", in any letter case, so the name without an extension
// wins when both are there. A folder called "Patient" fails the isFile test, and the second name
// still gets its turn. The result is empty when the location is empty or neither file exists.
QString TfrmMain::PatientDataFileOf(const QString &DataLocation)
{
    if (DataLocation.isEmpty())
        return {};
    const QString folder = IncludeTrailingPathDelimiter(DataLocation);
    for (const QString &name : {QStringLiteral("Patient"), QStringLiteral("Patient.qyx")})
        if (const QString found = FindFileIgnoringCase(folder, name); !found.isEmpty() && QFileInfo(found).isFile())
            return found;
    return {};
}

// True tells the caller that the message was one of the three handled here, whatever came of it;
// false leaves any other message to the caller.
bool TfrmMain::HandleOutsideMessage(const TMessageEvent &Message)
{
    switch (Message.Msg) {
    case WMPatientDataChangedMessage:
        WMPatientDataChanged(Message);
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

// A WParam other than 0 is the registration number of the one patient whose data file is read
// again; 0 reloads the active patients instead. Either way the tree is refreshed at the end,
// except when the patient's folder has no data file.
void TfrmMain::WMPatientDataChanged(const TMessageEvent &Message)
{
    QString fileName;
    if (Message.WParam != 0) {
        try {
            DataBrowser().Readers().ReadQyv600QyxFiles1()->LastExecutedResult = false;
            const TStaticPatient *patient =
                Bedside().PatientManager1().GetPatientFromRegistrationNo(static_cast<int32_t>(Message.WParam));
            // An unknown patient, or one without a data location, skips the re-read and the plots
            // but still reaches the refresh, with an empty file name.
            if (patient && !patient->GetDataLocation().isEmpty()) {
                fileName = PatientDataFileOf(patient->GetDataLocation());
                // A folder without the patient's data file changes nothing.
                if (fileName.isEmpty())
                    return;
                if (TfrmSerieCanvas *history = GetSerieCanvas())
                    history->VeltrascanDataMotor1->UpdateSeriesFromThisFile(fileName);
                // Comes after the history canvas has taken in the file, and runs also when there
                // is no such canvas.
                UpdateAllMDIChildPlots(true);
            }
        } catch (const std::exception &) {
            // The re-read fails silently; the refresh below then covers every branch.
            fileName.clear();
        }
    } else {
        // LParam 0 passes true, any other value false.
        Bedside().PatientManager1().LoadActivePatients(Message.LParam == 0);
    }
    RefreshTreeView(fileName);
}

// WParam is the channel's index, as ExternalMonitorStateChanged posts it. An index without a
// channel refreshes the tree with an empty path.
void TfrmMain::WMCollectingStarted(const TMessageEvent &Message)
{
    const TDataCollectChannel *channel =
        Bedside().PatientManager1().GetDataCollectChannelFromIndex(static_cast<int32_t>(Message.WParam));
    RefreshTreeView(channel ? IncludeTrailingPathDelimiter(channel->GetPatientPath()) : QString());
}

// Only the start of collecting posts a message. The channel number travels in WParam, and the tree
// is refreshed when WMCollectingStarted receives it, not inside this call.
void TfrmMain::ExternalMonitorStateChanged(int32_t Channel, bool IsCollecting)
{
    if (IsCollecting)
        PostMessage(this, WMCollectingStartedMessage, Channel, 0);
}

bool TfrmMain::UpdatePasteAvailability()
{
    // The answer is kept in the field even while there is no action list or no paste action to
    // switch.
    FPasteAvailable = PasteIsPossible(*this, Clipboard().GetMimeData());
    if (QAction *paste =
            Frame().ActionList() ? Frame().ActionList()->Action(QStringLiteral("actionEditPaste")) : nullptr;
        paste && paste->isEnabled() != FPasteAvailable)
        paste->setEnabled(FPasteAvailable);
    return FPasteAvailable;
}

void TfrmMain::ConnectOutsideWorld()
{
    // Has to be set before the loop below, which fetches it back through Frame() to watch the
    // widgets.
    Frame().SetFileDropTarget(new TFileDropTarget(
        *this, [this](const QStringList &FileNames, QPoint At) { RunGuarded([&] { WMDropFiles(FileNames, At); }); }));
    for (QWidget *widget :
         {static_cast<QWidget *>(this), DataBrowser().TreeView1()->viewport(), Frame().MDIArea()->viewport()})
        Frame().FileDropTarget()->Watch(*widget);
    DataRoad().CreateTextDropTarget();
    if (auto *clipboard = QGuiApplication::clipboard())
        FClipboardConnection =
            connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdatePasteAvailability(); });
    connect(Frame().Timer1(), &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &Manager) { WMEndSession(&Manager); });
    FTerminationRequest = std::make_unique<TTerminationRequest>([this] { TerminationRequest(); });
}
