// The bedside starts, shows and aborts the external collect programs of the monitor connections.

#include "shell/main/bedside/bedside_part.h"

#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "shell/main/bedside/bedside_window.h"
#include "shell/main/bedside/monitor_connections.h"
#include "shell/main/bedside/monitor_menu_item.h"
#include "shell/main/bedside/nothing_to_start.h"
#include "shell/shell_log.h"
#include "sources/patients/collect_program_registrations.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/saved_files/recording_writer_lock.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace {

// The messages keep the main window's translation context.
QString Tr(const char *Text) { return QMainWindow::tr(Text); }

// Start All right after Abort All finds the aborted collector still ending: its lock is looked
// at again for a while, the program's events running meanwhile.
constexpr int kDepartingWriterMs = 3000;
constexpr int kDepartingWriterLookMs = 20;

TRecordingWriterLook LookAtTheRecording(const QString &Recording)
{
    TRecordingWriterLook look = TRecordingWriterLock::Look(Recording);
    if (look.State != TRecordingWriterLook::Taken)
        return look;
    QEventLoop loop;
    QTimer again;
    const QDeadlineTimer deadline(kDepartingWriterMs);
    QObject::connect(&again, &QTimer::timeout, &loop, [&] {
        look = TRecordingWriterLock::Look(Recording);
        if (look.State != TRecordingWriterLook::Taken || deadline.hasExpired())
            loop.quit();
    });
    again.start(kDepartingWriterLookMs);
    loop.exec();
    return look;
}

} // namespace

bool TBedsidePart::StartExternalCollect(TStaticPatient *Patient, const TConnection &Connection, bool AutostartHidden)
{
    TPatientManager &patients = *FPatientManager1;
    TDataCollectChannel *channel = nullptr;
    // The options are opened where a setting in them can mend the failure.
    const auto fail = [&](const QString &Message, bool OptionsCanMend = true) {
        UIServices().ShowMessage(Message, mtError);
        UIServices().ShowMessage(Tr("Could not start collecting external data."), mtError);
        if (channel)
            patients.FreeChannel(channel->GetChannelIndex());
        if (OptionsCanMend)
            FWindow->ShowOptionsDlg(ExternalDevicesOptionsPage);
        return false;
    };
    QString saveFileName;
    QString programFile;
    FindExternalCollectProgram(Connection, saveFileName, programFile);
    if (programFile.isEmpty() || !QFileInfo(programFile).isFile())
        return fail(Tr("Can not find the exe-file %1.").arg(programFile));
    if (!patients.CheckExternalCollect(Patient ? Patient->GetPatientID() : QString(), Connection, true))
        return fail(Tr("Already collecting data."), false);
    // A collect program this program does not know of (one left by a crash, one started by
    // hand) writes the recording: a second writer would interleave its records. Nothing in the
    // options would mend that, so they are not opened.
    if (Patient) {
        const QString recording = CollectProgramRecordingFile(Patient->GetDataLocation(), saveFileName);
        const TRecordingWriterLook look = LookAtTheRecording(recording);
        if (look.State == TRecordingWriterLook::Taken || look.State == TRecordingWriterLook::Unusable) {
            UIServices().ShowMessage(
                (look.State == TRecordingWriterLook::Taken
                     ? Tr("The recording %1 is being written by %2; a second collect program would mix its values "
                          "into it.")
                     : Tr("The recording %1 cannot be written: %2."))
                    .arg(QDir::toNativeSeparators(recording), look.Reason),
                mtError);
            UIServices().ShowMessage(Tr("Could not start collecting external data."), mtError);
            return false;
        }
    }
    channel = patients.GetNewDataCollectChannel(Patient, Connection);
    if (!channel)
        return fail(Tr("Could not create a data collect channel"));
    // Each field is one argument: names and paths from files and users pass whole, whatever
    // they hold.
    QStringList arguments = {QString::number(channel->GetChannelIndex()),
                             QString::number(static_cast<quint64>(FWindow->Widget().winId())),
                             channel->GetPatientPath(),
                             QString::number(Connection.GetCOMport()),
                             channel->GetPatientId(),
                             channel->GetPatientName(),
                             Connection.GetMonitorID()};
    if (AutostartHidden)
        arguments << QStringLiteral("AUTOSTARTHIDE");
    QString error;
    if (!patients.StartCollectProgram(channel->GetChannelIndex(), programFile, arguments,
                                      QFileInfo(programFile).absolutePath(), error))
    {
        qCWarning(lcShell) << "Collect program" << programFile << "could not be run:" << error;
        return fail(Tr("Could not start the external collect program."));
    }
    return true;
}

void TBedsidePart::StartAllCollecting()
{
    // Starting a program processes events: the lists are copied first.
    const std::vector<TStaticPatient *> patients = FPatientManager1->GetActivePatients();
    std::vector<TConnection> connections;
    for (const auto &connection : FPatientManager1->GetMonitorConnections())
        connections.push_back(*connection);
    bool tried = false;
    for (TStaticPatient *patient : patients)
        for (const TConnection &connection : connections)
            if (ConnectionServesLocation(connection, patient->GetPatientLocation()) &&
                FPatientManager1->CheckExternalCollect(patient->GetPatientID(), connection, true))
            {
                tried = true;
                StartExternalCollect(patient, connection, true);
            }
    // A start that fails says why itself.
    if (!tried)
        UIServices().ShowMessage(NothingToStartText(*FPatientManager1), mtInformation);
}

void TBedsidePart::MonitorMenuItemClick(TMonitorMenuItem &Item)
{
    TPatientManager &patients = *FPatientManager1;
    std::vector<std::unique_ptr<TConnection>> &connections = patients.GetMonitorConnections();
    TStaticPatient *patient = Item.Patient;
    if (patient && Item.ConnectionNo >= 0 && Item.ConnectionNo < static_cast<int32_t>(connections.size())) {
        const TConnection connection = *connections[static_cast<size_t>(Item.ConnectionNo)];
        if (patients.CheckExternalCollect(patient->GetPatientID(), connection, false)) {
            StartExternalCollect(patient, connection, false);
        } else {
            for (const auto &channel : patients.GetDataCollectChannels())
                if (channel->GetPatientName() == patient->GetLastName() &&
                    channel->GetPatientId() == patient->GetPatientID() &&
                    channel->GetPatientPath() == patient->GetDataLocation() &&
                    channel->GetMonitorName() == connection.GetMonitorID())
                    patients.SendShowMessage(channel->GetChannelIndex());
        }
    }
    // The entries go later: the clicked one is still delivering its signal.
    if (QMenu *popup = FWindow->MonitorsPopup())
        for (QAction *action : popup->actions())
            if (auto *entry = dynamic_cast<TMonitorMenuItem *>(action)) {
                popup->removeAction(entry);
                entry->deleteLater();
            }
}

void TBedsidePart::PatientManager1PatientLocationChanged(TObject *, TStaticPatient *Patient, const QString &)
{
    if (!Patient)
        return;
    TPatientManager &patients = *FPatientManager1;
    patients.AbortConnections(Patient);
    if (Patient->GetPatientLocation().isEmpty())
        return;
    // False when the manager went away meanwhile.
    if (!patients.WaitWhileAbortProcessActive())
        return;
    // A program started once the close has begun would collect for nobody.
    if (FWindow->CloseBegun())
        return;
    const QString location = Patient->GetPatientLocation();
    std::vector<std::unique_ptr<TConnection>> &connections = patients.GetMonitorConnections();
    for (size_t i = 0; i < connections.size(); ++i) {
        const TConnection connection = *connections[i];
        if (ConnectionServesLocation(connection, location) &&
            patients.CheckExternalCollect(Patient->GetPatientID(), connection, true))
            StartExternalCollect(Patient, connection, true);
    }
}
