#pragma once

#include "platform/base/tdatetime.h"
#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// A parameter a channel has delivered, with whether its last word was a value (not a break).
struct TChannelParameter
{
    QString Parameter;
    QString Unit;
    TDateTime LastTime = 0.0;
    bool EndsInAValue = false;
};

// One collection channel: the numbered link between an active patient, one monitor connection
// and the collect program that reads that monitor. The patient manager owns its channels.
class TDataCollectChannel : public TObject
{
public:
    using TNotifyEvent = std::function<void(TObject *Sender)>;

    QString ClassName() const override { return QStringLiteral("TDataCollectChannel"); }

    int32_t GetChannelIndex() const { return FChannelIndex; }
    void SetChannelIndex(int32_t Value) { FChannelIndex = Value; }
    // The collect program's identity on the session bus; empty until it reports itself alive.
    const QString &GetCollectProgramHandle() const { return FCollectProgramHandle; }
    void SetCollectProgramHandle(const QString &Value) { FCollectProgramHandle = Value; }
    // The process this run started for the channel, 0 for a channel fed by a program started
    // elsewhere.
    qint64 GetStartedProcessId() const { return FStartedProcessId; }
    void SetStartedProcessId(qint64 Value) { FStartedProcessId = Value; }
    // The collect program bound to the channel by its first call; empty until then.
    const QString &GetCollectProgramOwner() const { return FCollectProgramOwner; }
    void SetCollectProgramOwner(const QString &Value) { FCollectProgramOwner = Value; }
    // The collect program left the session bus (it ended or was killed) without closing the
    // channel: nothing feeds it any more, another program may take its place.
    bool GetCollectProgramLeft() const { return FCollectProgramLeft; }
    void SetCollectProgramLeft(bool Value) { FCollectProgramLeft = Value; }
    bool GetIsCollectingData() const { return FIsCollectingData; }
    // On a change only: the stored problem flag becomes the opposite value, then
    // OnIsCollectingDataChanged fires.
    void SetIsCollectingData(bool Value);
    int32_t GetMonitorCOMPort() const { return FMonitorCOMPort; }
    void SetMonitorCOMPort(int32_t Value) { FMonitorCOMPort = Value; }
    const QString &GetMonitorName() const { return FMonitorName; }
    void SetMonitorName(const QString &Value) { FMonitorName = Value; }
    const QString &GetPatientCode() const { return FPatientCode; }
    void SetPatientCode(const QString &Value) { FPatientCode = Value; }
    const QString &GetPatientId() const { return FPatientId; }
    void SetPatientId(const QString &Value) { FPatientId = Value; }
    const QString &GetPatientName() const { return FPatientName; }
    void SetPatientName(const QString &Value) { FPatientName = Value; }
    const QString &GetPatientPath() const { return FPatientPath; }
    void SetPatientPath(const QString &Value) { FPatientPath = Value; }
    // A problem to show: the stored flag, and only while problems of this channel are shown.
    bool GetProblemFlag() const { return FProblemFlag && FVisualWarning; }
    void SetProblemFlag(bool Value) { FProblemFlag = Value; }
    bool GetVisualWarning() const { return FVisualWarning; }
    void SetVisualWarning(bool Value) { FVisualWarning = Value; }

    // Notes a value or break of Parameter that went on to the series.
    void NoteDelivered(const QString &Parameter, const QString &Unit, TDateTime Time, bool IsDelimiter);
    // The parameters in the order they first came.
    const std::vector<TChannelParameter> &GetParameters() const { return FParameters; }

    TNotifyEvent OnIsCollectingDataChanged;

private:
    int32_t FChannelIndex = 0;
    QString FCollectProgramHandle;
    QString FCollectProgramOwner;
    qint64 FStartedProcessId = 0;
    bool FCollectProgramLeft = false;
    bool FIsCollectingData = false;
    int32_t FMonitorCOMPort = 0;
    QString FMonitorName;
    QString FPatientCode;
    QString FPatientId;
    QString FPatientName;
    QString FPatientPath;
    // A new channel has a problem until its program reports that it collects.
    bool FProblemFlag = true;
    bool FVisualWarning = true;
    std::vector<TChannelParameter> FParameters;
};
