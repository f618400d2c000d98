#pragma once

#include "core/browse/file_interprenter.h"
#include "core/model/connection.h"
#include "platform/base/tdatetime.h"
#include "platform/base/tobject.h"
#include "sources/patients/collector_value_faults.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCollectChannelsAbortThread;
class TCollectChannelsVisualizer;
class TPatientDBIterator;

// What a collect program reports of itself.
enum TExtMonState : uint8_t { emsClosed, emsRunningButNotCollecting, emsRunningAndCollecting };

// The active (registered) patients: which patient folders the ward follows, which of them hold
// the three positions of the analyzer program, their bed locations and the focused one. The set
// is kept in the registry after every change and read back with the analyzer's own list. Keys
// belong to the key store; the manager holds plain references and forgets them when the store
// goes away.
class TPatientManager : public TComponent
{
public:
    // Posted once by the constructor: the focused-patient and the active-patients events.
    static constexpr uint32_t kMsgStartUp = 1132;
    // Posted (coalesced) on every activation change: the active-patients event.
    static constexpr uint32_t kMsgActivePatientsChanged = 1133;

    using TNotifyEvent = std::function<void(TObject *Sender)>;
    using TGetPatientLocationEvent =
        std::function<void(TObject *Sender, TStaticPatient *aStaticPatient, QString &Location)>;
    using TPatientLocationChangedEvent =
        std::function<void(TObject *Sender, TStaticPatient *Patient, const QString &OldLocation)>;
    using TPatientRegistrationNoChangedEvent =
        std::function<void(TObject *Sender, TStaticPatient *Patient, int32_t OldLocationNo)>;

    explicit TPatientManager(QObject *Owner = nullptr);
    ~TPatientManager() override;
    QString ClassName() const override { return QStringLiteral("TPatientManager"); }

    const QString &GetDatabasePath() const { return FDatabasePath; }
    void SetDatabasePath(const QString &Value) { FDatabasePath = Value; }
    const QString &GetGoxDataIniFullFileName() const { return FGoxDataIniFullFileName; }
    void SetGoxDataIniFullFileName(const QString &Value) { FGoxDataIniFullFileName = Value; }
    TInternalPatientKeyDB *GetInternalPatientKeyDB() const { return FInternalPatientKeyDB.data(); }
    void SetInternalPatientKeyDB(TInternalPatientKeyDB *Value);
    TFileInterprenter *GetFileInterpreter() const { return FFileInterpreter.data(); }
    void SetFileInterpreter(TFileInterprenter *Value) { FFileInterpreter = Value; }

    TNotifyEvent OnActivePatientsChanged;
    TNotifyEvent OnFocusedPatientChanged;
    TGetPatientLocationEvent OnGetPatientLocation;
    TPatientLocationChangedEvent OnPatientLocationChanged;
    TPatientRegistrationNoChangedEvent OnPatientRegistrationNoChanged;
    TNotifyEvent OnShowVideo;

    const std::vector<TStaticPatient *> &GetActivePatients() const { return FActivePatients; }
    // When the last activation or deactivation was completed.
    TDateTime GetActivePatientsTimestamp() const { return FActivePatientsTimestamp; }
    TStaticPatient *GetFocusedPatient() const { return FFocusedPatient; }
    // A different patient fires OnFocusedPatientChanged.
    void SetFocusedPatient(TStaticPatient *Value);

    // The bed locations; writing at an invalid index appends.
    QString GetPatientLocations(int32_t Index) const;
    void SetPatientLocations(int32_t Index, const QString &Value);
    void PatientLocationsClear() { FPatientLocations.clear(); }
    int32_t GetPatientLocationsCount() const { return static_cast<int32_t>(FPatientLocations.size()); }
    std::vector<std::unique_ptr<TConnection>> &GetMonitorConnections() { return FMonitorConnections; }
    const std::vector<std::unique_ptr<TConnection>> &GetMonitorConnections() const { return FMonitorConnections; }

    // Activates or deactivates the patient of the folder; an ActivePosition below 1 means the
    // next free negative number.
    void PatientActivation(const QString &DataLocation, bool SetActive, int32_t ActivePosition);
    // Deactivates every active patient holding an analyzer position.
    void DeactivateQyv600Patients();
    // The one door through which a patient leaves the active patients: OnDeactivationAsked is
    // asked first (it asks the person about the work the patient's windows hold). On a road the
    // person started, an answer that keeps the work keeps the patient (false); from Outside (the
    // list of registered patients has changed already) the patient goes whatever the answer.
    bool DeactivatePatient(const QString &DataLocation, bool Outside = false);
    // Whether the windows' work may go with a patient that leaves; false keeps it.
    using TDeactivationQuestion = std::function<bool(const QString &DataLocation, bool Outside)>;
    TDeactivationQuestion OnDeactivationAsked;
    TStaticPatient *GetPatientFromCode(const QString &aPatientCode) const;
    TStaticPatient *GetPatientFromRegistrationNo(int32_t registrationNo) const;
    bool SetLocationNoForPatient(const QString &PatientCode, int32_t NewLocationNo);
    bool SetLocationForPatient(const QString &PatientCode, const QString &NewLocation);
    // The bed the patient was last given (by any run), kept with its registration; empty when none.
    QString GetLastLocationOfPatient(const TStaticPatient &Patient) const;
    // An active patient has exactly that location; the empty location is never busy.
    bool IsLocationBusy(const QString &CheckedLocation) const;
    std::unique_ptr<TPatientDBIterator> CreateDatabaseIterator();
    void VideoSelected();

    // Collection channels. The operations that collect programs reach (through the automation
    // server) ignore unknown channel indexes and never raise.
    using TExternalDataEvent =
        std::function<void(TObject *Sender, TStaticPatient *aPatient, const QString &Parameter,
                           const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter)>;
    using TChannelEvent = std::function<void(TObject *Sender, TDataCollectChannel *Channel)>;

    // A value from a collect program, with the active patient of its channel (none when that
    // patient is no longer active).
    TExternalDataEvent OnExternalData;
    TChannelEvent OnIsCollectingDataChangedForChannel;
    TNotifyEvent OnDataCollectChannelsChanged;

    // Refreshed on every channel change; not owned, forgotten when it goes away.
    TCollectChannelsVisualizer *GetCollectChannelsVisualizer() const;
    void SetCollectChannelsVisualizer(TCollectChannelsVisualizer *Value);
    const std::vector<std::unique_ptr<TDataCollectChannel>> &GetDataCollectChannels() const
    {
        return FDataCollectChannels;
    }
    // Waits (processing events) while an abort is pending; then, with a patient, makes a channel
    // under the next index (indexes are never reused). Nil without a patient.
    TDataCollectChannel *GetNewDataCollectChannel(TStaticPatient *aStaticPatient, const TConnection &Connection);
    // Frees the channel with that index; whether it was there.
    bool FreeChannel(int32_t AChannel);
    TDataCollectChannel *GetDataCollectChannelFromIndex(int32_t Channel) const;
    // False when a channel already collects this monitor and patient on the connection's port,
    // or, with COMportBlocks, when a channel merely uses that port.
    bool CheckExternalCollect(const QString &PatientID, const TConnection &Connection, bool COMportBlocks) const;
    void ExternalDataPoint(int32_t Channel, const QString &Parameter, const QString &ParameterUnit, TDateTime Time,
                           double Value);
    void ExternalRecordDelimiter(int32_t Channel, const QString &Parameter, const QString &ParameterUnit,
                                 TDateTime Time, int32_t Level);
    // Whether a value entered by patient ID may go on: its patient is active, the value a number
    // and the time a date; a refused value is counted and said in the log, once per program
    // and cause.
    bool AcceptRemoteValue(const QString &CollectProgram, const QString &PatientID, const QString &Parameter,
                           TDateTime Time, double Value);
    // The values refused so far, counted by cause.
    const TCollectorValueFaultLog &GetCollectorValueFaults() const { return FCollectorValueFaults; }
    // Starts Program for the channel, watched until it reports that it runs: one that ends
    // first, or has not reported within the start time, has its channel freed (it was ended),
    // and the person is told which monitor on which bed did not start and why, as the log is,
    // once. False, with the reason in Error, when it could not be run at all.
    bool StartCollectProgram(int32_t Channel, const QString &Program, const QStringList &Arguments,
                             const QString &Folder, QString &Error);
    // How long a started collect program has to report that it runs.
    static constexpr std::chrono::milliseconds kCollectProgramStartTime{10000};
    void SetCollectProgramStartTime(std::chrono::milliseconds Value) { FCollectProgramStartTime = Value; }
    // Binds the channel to the collect program that calls for it first, so that no other
    // program can feed, close or steer it; whether CollectProgram may act on the channel
    // (always for an unknown channel, whose calls are ignored anyway). A channel whose program
    // this run started takes as its first caller only that process or one of its session
    // (CallerProcessId asks the bus, only then); other callers are refused and said in the log,
    // at most once a minute a channel.
    bool ClaimChannel(int32_t Channel, const QString &CollectProgram,
                      const std::function<qint64()> &CallerProcessId = {});
    // The program reports itself alive; CollectProgram is its identity on the session bus, and
    // ProcessId the process the bus names for it (the window handle of the call is not used).
    void ExternalMonitorAlive(int32_t Channel, intptr_t WindowHandle, const QString &CollectProgram,
                              qint64 ProcessId = 0);
    void ExternalMonitorClosing(int32_t Channel);
    void ExternalMonitorStateChange(int32_t Channel, TExtMonState state);
    // CollectProgram left the session bus: its channels stop collecting at once (shown as a
    // problem, said in the log and in a message), and may be started again or aborted.
    void CollectProgramLeft(const QString &CollectProgram);
    // Asks the collect programs of the patient (all with nil), last channel first, to abort, and
    // frees the channels of those that have not closed after the abort watcher's time-out.
    void AbortConnections(TStaticPatient *aPatient);
    bool GetAbortProcessActive() const { return FAbortProcessActive; }
    // Waits, processing events, while an abort runs; false when the manager went away meanwhile.
    bool WaitWhileAbortProcessActive();
    // The watcher of the running abort, if any.
    TCollectChannelsAbortThread *GetAbortThread() const;
    // Messages to the channel's collect program; nothing when it has not reported itself alive.
    void SendStopMessage(int32_t Channel);
    void SendShowMessage(int32_t Channel);
    void SendAbortMessage(int32_t Channel);

    // Rebuilds the active set from the registry list and the analyzer's ini. Never raises. Each
    // patient that leaves goes through DeactivatePatient: from Outside (another program changed
    // the list) whatever the answer, else an answer that keeps the work keeps the patient.
    void LoadActivePatients(bool Qyv600Rules, bool Outside = true);
    // Rewrites the registry list: the new values first, the surplus ones deleted afterwards, so
    // that an interruption leaves the list whole.
    void StoreActivePatients();

protected:
    bool event(QEvent *Event) override;
    // Between writing the new values and deleting the surplus ones (tests interrupt here).
    virtual void ActivePatientValuesWritten() {}

private:
    bool IsActive(const TStaticPatient *Patient) const;
    int32_t NextFreeNegativeNumber() const;
    void Deactivate(TStaticPatient *Patient);
    QString ChooseLocation(TStaticPatient *Patient);
    void ApplyFocusRule();
    void DetachQyv600Patients(bool keepActive);
    void PostActivePatientsChanged();
    void ForgetKeys();
    void ChannelsChanged();
    void RefreshVisualizer();
    void ExternalValue(int32_t Channel, const QString &Parameter, const QString &ParameterUnit, TDateTime Time,
                       double Value, bool IsDelimiter);
    void SendToCollectProgram(int32_t Channel, uint32_t Msg);
    // A record delimiter for every parameter of the channel whose last word was a value.
    void BreakAfterLastValues(TDataCollectChannel &Channel);
    // A collect program that calls for a channel this run has not given out is noted (and said
    // once in the log), so that an abort of all reaches it too.
    void NoteStrayCollectProgram(const QString &CollectProgram, int32_t Channel);
    // Refuses CollectProgram (process CallerPid) the channel, in the log at most once a minute.
    void NoteRefusedCaller(const TDataCollectChannel &Channel, const QString &CollectProgram, qint64 CallerPid);
    void CollectProgramStartFailed(int32_t Channel, const QString &Reason);
    // The bed of the channel's patient ("-" without one).
    QString BedOf(const TDataCollectChannel &Channel) const;
    // A message to the person once the call that found it has been answered: a message box runs
    // an event loop of its own.
    void SayLater(const QString &Text);
    // Frees the channels whose collect program has left and that Matches; whether any was.
    bool FreeLeftChannels(const std::function<bool(const TDataCollectChannel &)> &Matches);
    // The abort watcher's completion.
    void AbortProcessFinished();
    friend class TCollectChannelsAbortThread;

    QString FDatabasePath;
    QString FGoxDataIniFullFileName;
    QPointer<TInternalPatientKeyDB> FInternalPatientKeyDB;
    QPointer<TFileInterprenter> FFileInterpreter;
    std::vector<TStaticPatient *> FActivePatients;
    TDateTime FActivePatientsTimestamp = 0.0;
    TStaticPatient *FFocusedPatient = nullptr;
    QStringList FPatientLocations;
    std::vector<std::unique_ptr<TConnection>> FMonitorConnections;

    std::vector<std::unique_ptr<TDataCollectChannel>> FDataCollectChannels;
    int32_t FLastChannelIndex = 0;
    bool FAbortProcessActive = false;
    QPointer<TCollectChannelsVisualizer> FCollectChannelsVisualizer;
    QPointer<TCollectChannelsAbortThread> FAbortThread;
    TCollectorValueFaultLog FCollectorValueFaults;
    // By bus name, with the channel each called for.
    QHash<QString, int32_t> FStrayCollectPrograms;
    TFutureTimeCheck FFutureTimeCheck;
    std::chrono::milliseconds FCollectProgramStartTime = kCollectProgramStartTime;
    // By channel: when a refusal was last logged, and the refusals since.
    struct TRefusals
    {
        qint64 LoggedAtMs = 0;
        int64_t Since = 0;
    };
    QHash<int32_t, TRefusals> FRefusedCallers;
};
