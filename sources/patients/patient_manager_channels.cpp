// The collection channels of the patient manager: made before a collect program starts, fed by
// the program's calls through the automation server, aborted by the user or at program end.
#include "core/environment/log_master.h"
#include "platform/base/exception.h"
#include "platform/base/modal_gate.h"
#include "platform/base/ui_services.h"
#include "sources/patients/collect_channels_abort_thread.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/collect_program_start.h"
#include "sources/patients/collect_programs_on_record.h"
#include "sources/patients/collector_value_faults.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/sources_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

TCollectChannelsVisualizer *TPatientManager::GetCollectChannelsVisualizer() const
{
    return FCollectChannelsVisualizer.data();
}

void TPatientManager::SetCollectChannelsVisualizer(TCollectChannelsVisualizer *Value)
{
    FCollectChannelsVisualizer = Value;
}

TCollectChannelsAbortThread *TPatientManager::GetAbortThread() const { return FAbortThread.data(); }

bool TPatientManager::WaitWhileAbortProcessActive()
{
    // The abort watcher's steps are timer events of this thread, so processing events lets the
    // abort end; whatever else the events do may come back here, which the design accepts.
    const QPointer<TPatientManager> self(this);
    // The guard is tested before the flag because a processed event may destroy the manager.
    // Waiting for more events keeps the loop from spinning. After a false answer the caller must
    // not touch any member.
    while (self && self->FAbortProcessActive)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !self.isNull();
}

// Call it once the channel list has its new state: the visualizer is refreshed first, then the
// handler runs, and both may read the list.
void TPatientManager::ChannelsChanged()
{
    RefreshVisualizer();
    if (OnDataCollectChannelsChanged)
        OnDataCollectChannelsChanged(this);
}

void TPatientManager::RefreshVisualizer()
{
    if (!FCollectChannelsVisualizer)
        return;
    // Collect programs reach this through the automation server: nothing may raise back to them.
    try {
        FCollectChannelsVisualizer->Update();
    } catch (const Exception &e) {
        qCWarning(lcSources) << "Collection channels:" << e.Message();
    }
}

TDataCollectChannel *TPatientManager::GetNewDataCollectChannel(TStaticPatient *aStaticPatient,
                                                               const TConnection &Connection)
{
    // Waiting processes events, so the channel list may have changed by the time this returns;
    // nothing about it is read beforehand.
    if (!WaitWhileAbortProcessActive())
        return nullptr;
    // Stays null without a patient, yet the change notice at the end is still given.
    TDataCollectChannel *made = nullptr;
    if (aStaticPatient) {
        // The new program takes the place of one that left on the same monitor and patient.
        const QString patientCode = aStaticPatient->GetPatientCode();
        // Only channels whose program has left are freed, and only with the same patient, monitor
        // and port; a channel that is still served stays beside the new one.
        FreeLeftChannels([&](const TDataCollectChannel &left) {
            return left.GetPatientCode() == patientCode && left.GetMonitorName() == Connection.GetMonitorID() &&
                   left.GetMonitorCOMPort() == Connection.GetCOMport();
        });
        auto channel = std::make_unique<TDataCollectChannel>();
        // Counted up before use, so the first channel is 1. As numbers are not given out twice, a
        // late call for a freed channel cannot land on a newer one.
        channel->SetChannelIndex(++FLastChannelIndex);
        channel->SetPatientCode(aStaticPatient->GetPatientCode());
        channel->SetPatientName(aStaticPatient->GetLastName());
        channel->SetPatientId(aStaticPatient->GetPatientID());
        channel->SetPatientPath(aStaticPatient->GetDataLocation());
        channel->SetMonitorName(Connection.GetMonitorID());
        channel->SetMonitorCOMPort(Connection.GetCOMport());
        channel->SetVisualWarning(Connection.GetVisualWarning());
        // A change of the collecting state is passed on twice: to the handler for this one channel
        // and to the one for the whole list.
        channel->OnIsCollectingDataChanged = [this](TObject *Sender) {
            if (OnIsCollectingDataChangedForChannel)
                OnIsCollectingDataChangedForChannel(this, static_cast<TDataCollectChannel *>(Sender));
            if (OnDataCollectChannelsChanged)
                OnDataCollectChannelsChanged(this);
        };
        // Taken before the move empties the local pointer. The channel itself stays at its address
        // when the vector grows, so the result holds until the channel is freed.
        made = channel.get();
        FDataCollectChannels.push_back(std::move(channel));
    }
    ChannelsChanged();
    return made;
}

bool TPatientManager::FreeChannel(int32_t AChannel)
{
    const auto found = std::find_if(FDataCollectChannels.begin(), FDataCollectChannels.end(),
                                    [AChannel](const auto &channel) { return channel->GetChannelIndex() == AChannel; });
    const bool wasFound = found != FDataCollectChannels.end();
    if (wasFound) {
        // The handle must be read before the erase destroys the channel.
        ForgetCollectProgram((*found)->GetCollectProgramHandle());
        FDataCollectChannels.erase(found);
    }
    // Given even when the number was unknown, so listeners must cope with a notice that brings no
    // change.
    ChannelsChanged();
    return wasFound;
}

// Gives null for a number that was freed or not given out. Timers and callbacks keep the number
// and ask here again, because a kept pointer could outlive its channel.
TDataCollectChannel *TPatientManager::GetDataCollectChannelFromIndex(int32_t Channel) const
{
    for (const std::unique_ptr<TDataCollectChannel> &channel : FDataCollectChannels)
        if (channel->GetChannelIndex() == Channel)
            return channel.get();
    return nullptr;
}

bool TPatientManager::CheckExternalCollect(const QString &PatientID, const TConnection &Connection,
                                           bool COMportBlocks) const
{
    for (const std::unique_ptr<TDataCollectChannel> &channel : FDataCollectChannels) {
        // Nothing collects on a channel whose program has left.
        if (channel->GetCollectProgramLeft())
            continue;
        // Both refusals need the same port. With monitor A of a patient collecting on one port,
        // monitor B on that port is allowed while COMportBlocks is false and refused when it is
        // true; on another port both are allowed.
        const bool samePort = channel->GetMonitorCOMPort() == Connection.GetCOMport();
        if (samePort && channel->GetMonitorName() == Connection.GetMonitorID() && channel->GetPatientId() == PatientID)
            return false;
        if (samePort && COMportBlocks)
            return false;
    }
    return true;
}

void TPatientManager::ExternalValue(int32_t Channel, const QString &Parameter, const QString &ParameterUnit,
                                    TDateTime Time, double Value, bool IsDelimiter)
{
    // The value reaches its patient by way of the channel: number to channel, channel to patient
    // code, code to active patient. Either step may come up empty.
    TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    TStaticPatient *patient = channel ? GetPatientFromCode(channel->GetPatientCode()) : nullptr;
    // The call is answered as any other; what becomes of the value is said in the log.
    TCollectorValueFault fault{};
    // Every fault found is counted, but only the three named below stop the value; with any other
    // fault, such as a time in the future, it goes on to the handler.
    if (FindCollectorValueFault(channel != nullptr, patient != nullptr, Time, Value, FFutureTimeCheck, fault)) {
        FCollectorValueFaults.Note(QStringLiteral("Collect program on channel %1").arg(Channel), fault, Parameter, Time,
                                   Value);
        // A value or time that is no number would corrupt every plot and file it reached.
        if (fault == TCollectorValueFault::UnknownChannel || fault == TCollectorValueFault::NotANumber ||
            fault == TCollectorValueFault::ImpossibleTime)
            return;
    }
    // The return for an unknown channel above keeps a null pointer from getting here. Noted before
    // the handler is looked at, so that BreakAfterLastValues knows the parameters even when nobody
    // listens.
    channel->NoteDelivered(Parameter, ParameterUnit, Time, IsDelimiter);
    if (!OnExternalData)
        return;
    // Without an active patient the handler drops the value, as it always has.
    OnExternalData(this, patient, Parameter, ParameterUnit, Time, Value, IsDelimiter);
}

void TPatientManager::BreakAfterLastValues(TDataCollectChannel &Channel)
{
    TStaticPatient *patient = GetPatientFromCode(Channel.GetPatientCode());
    // Just after each parameter's last value: whatever comes next, however dated, is not
    // joined to it.
    constexpr TDateTime OneMillisecond = 1.0 / 86400000.0;
    for (const TChannelParameter &parameter : Channel.GetParameters()) {
        // A parameter that already ended in a delimiter needs no second break.
        if (!parameter.EndsInAValue)
            continue;
        // Times count in days, so the step is one part in 86,400,000: a last value at 12:00:00.000
        // is followed by a delimiter at 12:00:00.001.
        const TDateTime at = parameter.LastTime + OneMillisecond;
        Channel.NoteDelivered(parameter.Parameter, parameter.Unit, at, true);
        if (OnExternalData)
            OnExternalData(this, patient, parameter.Parameter, parameter.Unit, at, 0, true);
    }
}

void TPatientManager::ExternalDataPoint(int32_t Channel, const QString &Parameter, const QString &ParameterUnit,
                                        TDateTime Time, double Value)
{
    ExternalValue(Channel, Parameter, ParameterUnit, Time, Value, false);
}

void TPatientManager::ExternalRecordDelimiter(int32_t Channel, const QString &Parameter, const QString &ParameterUnit,
                                              TDateTime Time, int32_t Level)
{
    // The level travels in the place of the value; the last argument tells the receiver which of
    // the two it is.
    ExternalValue(Channel, Parameter, ParameterUnit, Time, Level, true);
}

bool TPatientManager::AcceptRemoteValue(const QString &CollectProgram, const QString &PatientID,
                                        const QString &Parameter, TDateTime Time, double Value)
{
    // Matched by patient ID, whereas values that come through a channel are matched by patient
    // code.
    const bool active = std::ranges::any_of(
        FActivePatients, [&](const TStaticPatient *patient) { return patient->GetPatientID() == PatientID; });
    TCollectorValueFault fault{};
    // No channel takes part in this entry, so the channel counts as known.
    if (!FindCollectorValueFault(true, active, Time, Value, FFutureTimeCheck, fault))
        return true;
    FCollectorValueFaults.Note(QStringLiteral("Collect program %1 entering by patient ID").arg(CollectProgram), fault,
                               Parameter, Time, Value);
    // A time in the future is counted yet let through, the same as for values that come by
    // channel; any other fault refuses the value.
    return fault == TCollectorValueFault::TimeInTheFuture;
}

bool TPatientManager::StartCollectProgram(int32_t Channel, const QString &Program, const QStringList &Arguments,
                                          const QString &Folder, QString &Error)
{
    TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    if (!channel) {
        Error = QStringLiteral("no channel %1").arg(Channel);
        return false;
    }
    // The manager is passed along as owner; only a start that fails at once is deleted here.
    auto *start = new TCollectProgramStart(
        FCollectProgramStartTime,
        [this, Channel] {
            // Looked up by number at each question because the channel may have been freed
            // meanwhile. A missing channel counts as started, so that no failure is reported for
            // it; otherwise the handle set by ExternalMonitorAlive is the sign of life.
            const TDataCollectChannel *started = GetDataCollectChannelFromIndex(Channel);
            return !started || !started->GetCollectProgramHandle().isEmpty();
        },
        this);
    // On failure the channel stays in the list, and freeing it is left to the caller.
    if (!start->Start(Program, Arguments, Folder, Error)) {
        delete start;
        return false;
    }
    // ClaimChannel measures the first caller of the channel against this process.
    channel->SetStartedProcessId(start->ProcessId());
    start->OnFailed = [this, Channel](const QString &Reason) { CollectProgramStartFailed(Channel, Reason); };
    // Copied because the program may end long after its channel has been freed.
    const QString monitor = channel->GetMonitorName();
    start->OnEnded = [Channel, monitor, pid = start->ProcessId()](const QString &How) {
        ProgramLog().Log(QStringLiteral("Collect program of monitor %1 (channel %2, process %3) %4")
                             .arg(monitor)
                             .arg(Channel)
                             .arg(pid)
                             .arg(How));
    };
    return true;
}

void TPatientManager::CollectProgramStartFailed(int32_t Channel, const QString &Reason)
{
    const TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    // With the channel gone there is nothing to free and nobody to tell.
    if (!channel)
        return;
    const QString bed = BedOf(*channel);
    // Line breaks in the reason become bars to keep the log entry on one line; the message to the
    // person keeps them.
    ProgramLog().Log(
        QStringLiteral("Collect program on channel %1 (monitor %2, bed %3) did not start: %4; the "
                       "channel was freed")
            .arg(Channel)
            .arg(channel->GetMonitorName(), bed, QString(Reason).replace(QLatin1Char('\n'), QStringLiteral(" | "))));
    SayLater(QCoreApplication::translate("TPatientManager", "The monitor %1 on bed %2 (%3) did not start: %4")
                 .arg(channel->GetMonitorName(), bed, channel->GetPatientName(), Reason));
    // Comes last, since the texts above still read from the channel that this destroys.
    FreeChannel(Channel);
}

// A patient who is not active and one without a bed both give the dash.
QString TPatientManager::BedOf(const TDataCollectChannel &Channel) const
{
    const TStaticPatient *patient = GetPatientFromCode(Channel.GetPatientCode());
    const QString bed = patient ? patient->GetPatientLocation() : QString();
    return bed.isEmpty() ? QStringLiteral("-") : bed;
}

void TPatientManager::SayLater(const QString &Text)
{
    // After the call or signal that brought it has been handled (a message box runs an event loop
    // of its own), and never over a dialog the person has open.
    QTimer::singleShot(0, this, [this, Text] {
        // The text is captured by value because it is shown after the caller's string is gone. The
        // manager is the context of the timer, so a message still waiting is dropped with it.
        ModalGate::RunWhenNoModalDialog(this, [Text] { UIServices().ShowMessage(Text, mtWarning); });
    });
}

bool TPatientManager::ClaimChannel(int32_t Channel, const QString &CollectProgram,
                                   const std::function<qint64()> &CallerProcessId)
{
    TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    if (!channel) {
        NoteStrayCollectProgram(CollectProgram, Channel);
        // True although nothing was claimed: calls for an unknown channel have no effect further
        // on.
        return true;
    }
    // An empty owner means that no program has been bound yet, so this caller is the first.
    if (channel->GetCollectProgramOwner().isEmpty()) {
        // The started program, or a process it forked or left behind in its session.
        const qint64 started = channel->GetStartedProcessId();
        const qint64 caller = started > 0 && CallerProcessId ? CallerProcessId() : 0;
        // A session carries the process number of its leader. If process 500 was started, callers
        // 500 and 512 in session 500 pass, while 600 in a session of its own is refused. Numbers
        // of 0 or below are turned away before getsid, which would take 0 to mean this program
        // itself.
        if (started > 0 && caller != started && (caller <= 0 || ::getsid(static_cast<pid_t>(caller)) != started)) {
            NoteRefusedCaller(*channel, CollectProgram, caller);
            return false;
        }
        // Binds the channel for as long as it exists. A channel without a started process goes to
        // whoever calls first.
        channel->SetCollectProgramOwner(CollectProgram);
    }
    if (channel->GetCollectProgramOwner() == CollectProgram)
        return true;
    // Here the process number is asked for the log line alone; the decision rests on the bound
    // name.
    NoteRefusedCaller(*channel, CollectProgram, CallerProcessId ? CallerProcessId() : 0);
    return false;
}

void TPatientManager::NoteRefusedCaller(const TDataCollectChannel &Channel, const QString &CollectProgram,
                                        qint64 CallerPid)
{
    // One clock serves all channels. It measures elapsed time, so setting the system clock does
    // not disturb the interval.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    constexpr qint64 kRefusalLogIntervalMs = 60000;
    TRefusals &refusals = FRefusedCallers[Channel.GetChannelIndex()];
    ++refusals.Since;
    // The added minute keeps the reading at 60000 or more, because 0 in LoggedAtMs stands for not
    // yet logged.
    const qint64 now = clock.elapsed() + kRefusalLogIntervalMs;
    // Refusals within the minute are merely counted. The first is logged with a count of 1; after
    // three silent ones, the next line says 4.
    if (refusals.LoggedAtMs != 0 && now - refusals.LoggedAtMs < kRefusalLogIntervalMs)
        return;
    const QString owner =
        Channel.GetStartedProcessId() > 0
            ? QStringLiteral("the collect program started for it (process %1)").arg(Channel.GetStartedProcessId())
            : QStringLiteral("the collect program %1, which called for it first").arg(Channel.GetCollectProgramOwner());
    ProgramLog().Log(QStringLiteral("Channel %1 (monitor %2) refused %3 (process %4): it belongs to %5; %6 calls "
                                    "refused since the last such line")
                         .arg(Channel.GetChannelIndex())
                         .arg(Channel.GetMonitorName(), CollectProgram)
                         .arg(CallerPid)
                         .arg(owner)
                         .arg(refusals.Since));
    refusals.LoggedAtMs = now;
    refusals.Since = 0;
}

void TPatientManager::NoteStrayCollectProgram(const QString &CollectProgram, int32_t Channel)
{
    // A program without a name could not be reached by an abort. A known one is not logged again
    // and keeps the channel number it called with first.
    if (CollectProgram.isEmpty() || FStrayCollectPrograms.contains(CollectProgram))
        return;
    // AbortConnections sends this number along with the abort, as the stray has no channel in the
    // list.
    FStrayCollectPrograms.insert(CollectProgram, Channel);
    ProgramLog().Log(QStringLiteral("Collect program %1 calls for channel %2, which this run of the program has not "
                                    "given out (one left by an earlier run, one started by hand, or one whose "
                                    "channel was released); Abort All ends it")
                         .arg(CollectProgram)
                         .arg(Channel));
}

void TPatientManager::ExternalMonitorAlive(int32_t Channel, intptr_t WindowHandle, const QString &CollectProgram,
                                           qint64 ProcessId)
{
    Q_UNUSED(WindowHandle);
    if (TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel)) {
        // Setting the handle ends the wait of the start watcher and makes the stop, show and abort
        // messages possible. A call for an unknown channel changes nothing.
        channel->SetCollectProgramHandle(CollectProgram);
        if (!CollectProgram.isEmpty())
            RecordCollectProgram(
                {CollectProgram, Channel, channel->GetMonitorName(), ProcessId, ProcessStartOf(ProcessId)});
    }
}

// An orderly end removes the channel at once, so a later departure of the program from the bus
// finds no channel and raises no message.
void TPatientManager::ExternalMonitorClosing(int32_t Channel) { FreeChannel(Channel); }

void TPatientManager::ExternalMonitorStateChange(int32_t Channel, TExtMonState state)
{
    // A closed program and one that runs without collecting both count as not collecting.
    if (TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel))
        channel->SetIsCollectingData(state == emsRunningAndCollecting);
    RefreshVisualizer();
}

void TPatientManager::CollectProgramLeft(const QString &CollectProgram)
{
    if (CollectProgram.isEmpty())
        return;
    // Dropped from the records first, whether or not a channel turns out to belong to the program.
    ForgetCollectProgram(CollectProgram);
    FStrayCollectPrograms.remove(CollectProgram);
    const QString at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QStringList stopped;
    for (const std::unique_ptr<TDataCollectChannel> &channel : FDataCollectChannels) {
        // Both names are checked because the owner is set by the first claim and the handle only
        // by the report of being alive: a program that leaves between the two is still found.
        // Channels already marked are passed over, so that a departure is told once.
        if (channel->GetCollectProgramLeft() || (channel->GetCollectProgramOwner() != CollectProgram &&
                                                 channel->GetCollectProgramHandle() != CollectProgram))
            continue;
        // Marked before the break and the state change below, so that the handlers they fire
        // already see the channel as left.
        channel->SetCollectProgramLeft(true);
        const TStaticPatient *patient = GetPatientFromCode(channel->GetPatientCode());
        // The log line may carry an empty bed, while the message to the person shows a dash for
        // it.
        const QString bed = patient ? patient->GetPatientLocation() : QString();
        ProgramLog().Log(QStringLiteral("Collect program on channel %1 (monitor %2, bed %3) ended at %4 without "
                                        "closing its channel; the channel no longer collects")
                             .arg(channel->GetChannelIndex())
                             .arg(channel->GetMonitorName(), bed, at));
        stopped << QCoreApplication::translate("TPatientManager", "The monitor %1 on bed %2 (%3) stopped at %4: its "
                                                                  "collect program has ended.")
                       .arg(channel->GetMonitorName(), bed.isEmpty() ? QStringLiteral("-") : bed,
                            channel->GetPatientName(), at);
        // The line of each parameter breaks at the gap, as it does at a collect program's pause.
        BreakAfterLastValues(*channel);
        // On a change this shows the problem and fires the channel events.
        channel->SetIsCollectingData(false);
    }
    if (stopped.isEmpty())
        return;
    // Needed besides the state change above, which fires nothing for a channel that was not
    // collecting when its program left.
    ChannelsChanged();
    // One program may have served several channels; their lines are joined into a single message.
    SayLater(stopped.join(QLatin1Char('\n')));
}

bool TPatientManager::FreeLeftChannels(const std::function<bool(const TDataCollectChannel &)> &Matches)
{
    const auto removed = std::erase_if(FDataCollectChannels, [&](const std::unique_ptr<TDataCollectChannel> &channel) {
        // The condition of the caller is asked only about channels whose program has left, so it
        // need not test that itself.
        return channel->GetCollectProgramLeft() && Matches(*channel);
    });
    // Unlike FreeChannel, this gives no notice when nothing was removed.
    if (removed == 0)
        return false;
    ChannelsChanged();
    return true;
}

void TPatientManager::AbortConnections(TStaticPatient *aPatient)
{
    // Every collect program still calling for a channel of this program's number is reached.
    if (!aPatient)
        for (auto stray = FStrayCollectPrograms.cbegin(); stray != FStrayCollectPrograms.cend(); ++stray)
            CollectProgramMessenger().PostToCollectProgram(stray.key(), kMsgCollectProgramAbort, stray.value());
    // Tested after the strays have been sent their abort, since they can exist while this list is
    // empty.
    if (FDataCollectChannels.empty())
        return;
    // The patient may be gone by the time the wait ends; only its code is needed.
    const QString patientCode = aPatient ? aPatient->GetPatientCode() : QString();
    const bool abortAll = aPatient == nullptr;
    // One abort runs at a time: a second one waits here for the first to finish and then works on
    // what is left of the list.
    if (!WaitWhileAbortProcessActive())
        return;
    // A program that has left cannot answer: its channels go at once.
    const auto aborted = [&](const TDataCollectChannel &channel) {
        return abortAll || channel.GetPatientCode() == patientCode;
    };
    FreeLeftChannels(aborted);
    // Without a channel to abort no watcher is started, so the flag below must not be raised:
    // nothing would lower it, and WaitWhileAbortProcessActive would not end.
    if (std::none_of(FDataCollectChannels.begin(), FDataCollectChannels.end(),
                     [&](const auto &channel) { return aborted(*channel); }))
        return;
    // Raised before the first message goes out, so that a new channel asked for from here on waits
    // until the abort is over.
    FAbortProcessActive = true;
    for (auto i = static_cast<qsizetype>(FDataCollectChannels.size()) - 1; i >= 0; --i) {
        const TDataCollectChannel &channel = *FDataCollectChannels[static_cast<size_t>(i)];
        if (aborted(channel))
            SendAbortMessage(channel.GetChannelIndex());
    }
    // The flag was down, so this can only be the watcher of an earlier abort that has finished, or
    // null, which delete accepts.
    delete FAbortThread.data();
    // The watcher is given the patient's code, not the pointer, because it works on after this
    // call has returned.
    auto *watcher = new TCollectChannelsAbortThread(this, patientCode, abortAll);
    FAbortThread = watcher;
    watcher->Start();
}

// Lowering the flag releases whoever waits in WaitWhileAbortProcessActive.
void TPatientManager::AbortProcessFinished() { FAbortProcessActive = false; }

// The single way out for the three messages below, so the check for a reachable program stands
// here once.
void TPatientManager::SendToCollectProgram(int32_t Channel, uint32_t Msg)
{
    const TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    // A program that has not yet reported itself alive cannot be reached.
    if (!channel || channel->GetCollectProgramHandle().isEmpty())
        return;
    CollectProgramMessenger().PostToCollectProgram(channel->GetCollectProgramHandle(), Msg, Channel);
}

// An unknown channel, or a program not yet reported alive, is passed over in silence: the caller
// learns nothing of it from these three.
void TPatientManager::SendStopMessage(int32_t Channel) { SendToCollectProgram(Channel, kMsgCollectProgramStop); }
void TPatientManager::SendShowMessage(int32_t Channel) { SendToCollectProgram(Channel, kMsgCollectProgramShow); }
void TPatientManager::SendAbortMessage(int32_t Channel) { SendToCollectProgram(Channel, kMsgCollectProgramAbort); }
