// The collection channels of the patient manager: made before a collect program starts, fed by
// the program's calls through the automation server, aborted by the user or at program end.
#include "platform/base/exception.h"
#include "sources/patients/collect_channels_abort_thread.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/collector_value_faults.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/sources_log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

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
    while (self && self->FAbortProcessActive)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !self.isNull();
}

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
    if (!WaitWhileAbortProcessActive())
        return nullptr;
    TDataCollectChannel *made = nullptr;
    if (aStaticPatient) {
        auto channel = std::make_unique<TDataCollectChannel>();
        channel->SetChannelIndex(++FLastChannelIndex);
        channel->SetPatientCode(aStaticPatient->GetPatientCode());
        channel->SetPatientName(aStaticPatient->GetLastName());
        channel->SetPatientId(aStaticPatient->GetPatientID());
        channel->SetPatientPath(aStaticPatient->GetDataLocation());
        channel->SetMonitorName(Connection.GetMonitorID());
        channel->SetMonitorCOMPort(Connection.GetCOMport());
        channel->SetVisualWarning(Connection.GetVisualWarning());
        channel->OnIsCollectingDataChanged = [this](TObject *Sender) {
            if (OnIsCollectingDataChangedForChannel)
                OnIsCollectingDataChangedForChannel(this, static_cast<TDataCollectChannel *>(Sender));
            if (OnDataCollectChannelsChanged)
                OnDataCollectChannelsChanged(this);
        };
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
    if (wasFound)
        FDataCollectChannels.erase(found);
    ChannelsChanged();
    return wasFound;
}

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
    const TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    TStaticPatient *patient = channel ? GetPatientFromCode(channel->GetPatientCode()) : nullptr;
    // The call is answered as any other; what becomes of the value is said in the log.
    TCollectorValueFault fault{};
    if (FindCollectorValueFault(channel != nullptr, patient != nullptr, Time, Value, Clock().Now(), fault)) {
        FCollectorValueFaults.Note(Channel, fault, Parameter, Time, Value);
        // A value that is no number would corrupt every plot and file it reached.
        if (fault == TCollectorValueFault::UnknownChannel || fault == TCollectorValueFault::NotANumber)
            return;
    }
    if (!OnExternalData)
        return;
    // Without an active patient the handler drops the value, as it always has.
    OnExternalData(this, patient, Parameter, ParameterUnit, Time, Value, IsDelimiter);
}

void TPatientManager::ExternalDataPoint(int32_t Channel, const QString &Parameter, const QString &ParameterUnit,
                                        TDateTime Time, double Value)
{
    ExternalValue(Channel, Parameter, ParameterUnit, Time, Value, false);
}

void TPatientManager::ExternalRecordDelimiter(int32_t Channel, const QString &Parameter, const QString &ParameterUnit,
                                              TDateTime Time, int32_t Level)
{
    ExternalValue(Channel, Parameter, ParameterUnit, Time, Level, true);
}

bool TPatientManager::ClaimChannel(int32_t Channel, const QString &CollectProgram)
{
    TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    if (!channel)
        return true;
    if (channel->GetCollectProgramOwner().isEmpty())
        channel->SetCollectProgramOwner(CollectProgram);
    return channel->GetCollectProgramOwner() == CollectProgram;
}

void TPatientManager::ExternalMonitorAlive(int32_t Channel, intptr_t WindowHandle, const QString &CollectProgram)
{
    Q_UNUSED(WindowHandle);
    if (TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel))
        channel->SetCollectProgramHandle(CollectProgram);
}

void TPatientManager::ExternalMonitorClosing(int32_t Channel) { FreeChannel(Channel); }

void TPatientManager::ExternalMonitorStateChange(int32_t Channel, TExtMonState state)
{
    if (TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel))
        channel->SetIsCollectingData(state == emsRunningAndCollecting);
    RefreshVisualizer();
}

void TPatientManager::AbortConnections(TStaticPatient *aPatient)
{
    if (FDataCollectChannels.empty())
        return;
    // The patient may be gone by the time the wait ends; only its code is needed.
    const QString patientCode = aPatient ? aPatient->GetPatientCode() : QString();
    const bool abortAll = aPatient == nullptr;
    if (!WaitWhileAbortProcessActive())
        return;
    FAbortProcessActive = true;
    for (auto i = static_cast<qsizetype>(FDataCollectChannels.size()) - 1; i >= 0; --i) {
        const TDataCollectChannel &channel = *FDataCollectChannels[static_cast<size_t>(i)];
        if (abortAll || channel.GetPatientCode() == patientCode)
            SendAbortMessage(channel.GetChannelIndex());
    }
    delete FAbortThread.data();
    auto *watcher = new TCollectChannelsAbortThread(this, patientCode, abortAll);
    FAbortThread = watcher;
    watcher->Start();
}

void TPatientManager::AbortProcessFinished() { FAbortProcessActive = false; }

void TPatientManager::SendToCollectProgram(int32_t Channel, uint32_t Msg)
{
    const TDataCollectChannel *channel = GetDataCollectChannelFromIndex(Channel);
    // A program that has not yet reported itself alive cannot be reached.
    if (!channel || channel->GetCollectProgramHandle().isEmpty())
        return;
    CollectProgramMessenger().PostToCollectProgram(channel->GetCollectProgramHandle(), Msg, Channel);
}

void TPatientManager::SendStopMessage(int32_t Channel) { SendToCollectProgram(Channel, kMsgCollectProgramStop); }
void TPatientManager::SendShowMessage(int32_t Channel) { SendToCollectProgram(Channel, kMsgCollectProgramShow); }
void TPatientManager::SendAbortMessage(int32_t Channel) { SendToCollectProgram(Channel, kMsgCollectProgramAbort); }
