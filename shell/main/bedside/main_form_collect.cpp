// The main window starts the external collect programs of the monitor connections.

#include "shell/main/main_form.h"

#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "platform/shell/image_list.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_connections.h"
#include "shell/main/bedside/monitor_menu_item.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/collect_program_registrations.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/saved_files/recording_writer_lock.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

namespace {

// The images of the "Active Connections" action: all well, a problem, the problem's flash.
constexpr int32_t ConnectionsImageOK = 37;
constexpr int32_t ConnectionsImageProblem = 38;
constexpr int32_t ConnectionsImageFlash = 39;

// The number set here is the state that the flash handler toggles on; an icon set without it would
// put the flashing out of step.
void SetActionImage(QAction &Action, const TImageList &Images, int32_t Image)
{
    Action.setProperty("ImageIndex", Image);
    Action.setIcon(Images.GetIcon(Image));
}

} // namespace

// Checks come first, in order: the program exists, the connection is not already collecting, the
// recording has no other writer. Then a channel is made and the program launched with that
// channel's data. True means that the program was started, not that any data has arrived. Patient
// may be null; the ID is then empty and the recording is not checked.
bool TfrmMain::StartExternalCollect(TStaticPatient *Patient, const TConnection &Connection, bool AutostartHidden)
{
    TPatientManager &patients = *Bedside().PatientManager1();
    // Stays null until the checks have passed. The lambda below captures it by reference, so a
    // failure before that point frees nothing and a failed launch gives the new channel back.
    TDataCollectChannel *channel = nullptr;
    const auto fail = [&](const QString &Message) {
        UIServices().ShowMessage(Message, mtError);
        UIServices().ShowMessage(tr("Could not start collecting external data."), mtError);
        if (channel)
            patients.FreeChannel(channel->GetChannelIndex());
        ShowOptionsDlg(ExternalDevicesOptionsPage);
        return false;
    };
    QString saveFileName;
    QString programFile;
    // Fills both strings: programFile is what gets launched, saveFileName is needed further down
    // to build the path of the recording.
    FindExternalCollectProgram(Connection, saveFileName, programFile);
    if (programFile.isEmpty() || !QFileInfo(programFile).isFile())
        return fail(tr("Can not find the exe-file %1.").arg(programFile));
    if (!patients.CheckExternalCollect(Patient ? Patient->GetPatientID() : QString(), Connection, true))
        return fail(tr("Already collecting data."));
    // A collect program this program does not know of (one left by a crash, one started by
    // hand) writes the recording: a second writer would interleave its records. Nothing in the
    // options would mend that, so they are not opened.
    if (Patient) {
        const QString recording = CollectProgramRecordingFile(Patient->GetDataLocation(), saveFileName);
        // Start All right after Abort All finds the aborted collector still ending.
        if (TRecordingWriterLock::StaysTakenByAWriter(recording, 3000)) {
            UIServices().ShowMessage(tr("The recording %1 is being written by another collect program that still "
                                        "runs; a second one would mix its values into it.")
                                         .arg(QDir::toNativeSeparators(recording)),
                                     mtError);
            UIServices().ShowMessage(tr("Could not start collecting external data."), mtError);
            // Returns directly instead of through fail, which would open the options dialog. No
            // channel exists yet, so nothing has to be given back.
            return false;
        }
    }
    // The channel has to exist before the launch, because its index and its patient fields are
    // passed to the program as arguments.
    channel = patients.GetNewDataCollectChannel(Patient, Connection);
    if (!channel)
        return fail(tr("Could not create a data collect channel"));
    // Each field is one argument: names and paths from files and users pass whole, whatever
    // they hold.
    QStringList arguments = {QString::number(channel->GetChannelIndex()),
                             QString::number(static_cast<quint64>(winId())),
                             channel->GetPatientPath(),
                             QString::number(Connection.GetCOMport()),
                             channel->GetPatientId(),
                             channel->GetPatientName(),
                             Connection.GetMonitorID()};
    // Appended last, as an eighth argument, so that the seven before it keep their positions.
    if (AutostartHidden)
        arguments << QStringLiteral("AUTOSTARTHIDE");
    // A detached process is not a child of this one and goes on running after this program ends.
    // Its working directory is the folder of the executable.
    if (!QProcess::startDetached(programFile, arguments, QFileInfo(programFile).absolutePath()))
        return fail(tr("Could not start the external collect program."));
    return true;
}

// The patient manager must exist by now, since the last step dereferences it.
void TfrmMain::SetUpCollectChannelsVisualizer()
{
    // Creates the object that the next line dereferences, so it has to come first.
    Bedside().CreateCollectChannelsVisualizer(*this);
    TCollectChannelsVisualizer &visualizer = *Bedside().CollectChannelsVisualizer1();
    visualizer.ImageNo_OK = ConnectionsImageOK;
    visualizer.ImageNo_NotConnectedActive = ConnectionsImageProblem;
    visualizer.ImageNo_NotConnectedConfirmed = ConnectionsImageFlash;
    visualizer.SetImageList(Frame().imgMenu());
    visualizer.SetPopup(Frame().PopupMenuActiveConnections());
    visualizer.SetPatientManager(Bedside().PatientManager1());
    visualizer.OnSystemOKChanged = [this](TObject *Sender) { CollectChannelsVisualizer1SystemOKChanged(Sender); };
    visualizer.OnProblemFlash = [this](TObject *Sender) { CollectChannelsVisualizer1ProblemFlash(Sender); };
    // Registered last, so that the manager gets a visualizer whose images, pop-up and handlers are
    // already in place.
    Bedside().PatientManager1()->SetCollectChannelsVisualizer(&visualizer);
}

void TfrmMain::CollectChannelsVisualizer1SystemOKChanged(TObject *)
{
    QAction *action = Frame().ActionList()->Action(QStringLiteral("actionJuxActiveMonitorConnections"));
    if (!action)
        return;
    // The channel list decides first: when it is empty, the action is greyed out and the OK image
    // is shown without asking the visualizer.
    const bool anyChannel = !Bedside().PatientManager1()->GetDataCollectChannels().empty();
    action->setEnabled(anyChannel);
    SetActionImage(*action, *Frame().imgMenu(),
                   !anyChannel || Bedside().CollectChannelsVisualizer1()->GetSystemOK() ? ConnectionsImageOK
                                                                                        : ConnectionsImageProblem);
}

void TfrmMain::CollectChannelsVisualizer1ProblemFlash(TObject *)
{
    QAction *action = Frame().ActionList()->Action(QStringLiteral("actionJuxActiveMonitorConnections"));
    // Without this test a late flash could put a problem image back on an action that already
    // shows that all is well.
    if (!action || !Bedside().CollectChannelsVisualizer1()->GetSystemProblemFlag())
        return;
    // The property holds the image shown last: 38 gives 39, and 39 or 37 gives 38. A property
    // never set reads as 0 and also gives 38.
    SetActionImage(*action, *Frame().imgMenu(),
                   action->property("ImageIndex").toInt() == ConnectionsImageProblem ? ConnectionsImageFlash
                                                                                     : ConnectionsImageProblem);
}

// Starts the collecting that the clicked entry stands for, or, when that is refused, asks the
// programs already running for it to show themselves. The pop-up is emptied of its monitor entries
// in either case.
void TfrmMain::MonitorMenuItemClick(TMonitorMenuItem &Item)
{
    TPatientManager &patients = *Bedside().PatientManager1();
    std::vector<std::unique_ptr<TConnection>> &connections = patients.GetMonitorConnections();
    TStaticPatient *patient = Item.Patient;
    // The number was stored in the entry earlier and is checked against the list as it is now.
    // With three connections 0 to 2 pass; -1 or 3 skips straight to the clean-up.
    if (patient && Item.ConnectionNo >= 0 && Item.ConnectionNo < static_cast<int32_t>(connections.size())) {
        // A copy, so that the connection stays valid if the list changes while the start shows
        // messages or the options dialog.
        const TConnection connection = *connections[static_cast<size_t>(Item.ConnectionNo)];
        if (patients.CheckExternalCollect(patient->GetPatientID(), connection, false)) {
            StartExternalCollect(patient, connection, false);
        } else {
            // Name, ID, data path and monitor must all agree, so the same monitor collecting for
            // another patient is left alone.
            for (const auto &channel : patients.GetDataCollectChannels())
                if (channel->GetPatientName() == patient->GetLastName() &&
                    channel->GetPatientId() == patient->GetPatientID() &&
                    channel->GetPatientPath() == patient->GetDataLocation() &&
                    channel->GetMonitorName() == connection.GetMonitorID())
                    patients.SendShowMessage(channel->GetChannelIndex());
        }
    }
    // The entries go later: the clicked one is still delivering its signal.
    for (QAction *action : Frame().PopupMenuMonitors()->actions())
        if (auto *entry = dynamic_cast<TMonitorMenuItem *>(action)) {
            // actions() returns a list by value, so removing entries does not disturb the loop.
            // Actions of other types stay in the menu.
            Frame().PopupMenuMonitors()->removeAction(entry);
            entry->deleteLater();
        }
}

// Moves collecting along with the patient: what ran for the old location is aborted and waited
// for, then each connection serving the new location is started hidden. A patient whose location
// is now empty gets just the abort.
void TfrmMain::PatientManager1PatientLocationChanged(TObject *, TStaticPatient *Patient, const QString &)
{
    if (!Patient)
        return;
    TPatientManager &patients = *Bedside().PatientManager1();
    patients.AbortConnections(Patient);
    if (Patient->GetPatientLocation().isEmpty())
        return;
    // False when the manager went away meanwhile.
    if (!patients.WaitWhileAbortProcessActive())
        return;
    // A program started once the close has begun would collect for nobody.
    if (Frame().CloseHasBegun())
        return;
    // Read after the wait, so that the connections are matched with the location the patient has
    // by then.
    const QString location = Patient->GetPatientLocation();
    std::vector<std::unique_ptr<TConnection>> &connections = patients.GetMonitorConnections();
    // An index, with the size read again on each pass, stays valid if a start changes the list; an
    // iterator might not.
    for (size_t i = 0; i < connections.size(); ++i) {
        const TConnection connection = *connections[i];
        // A connection that serves the location but fails the check is passed over silently,
        // without the message a start would show.
        if (ConnectionServesLocation(connection, location) &&
            patients.CheckExternalCollect(Patient->GetPatientID(), connection, true))
            StartExternalCollect(Patient, connection, true);
    }
}
