#pragma once

#include "core/browse/browse_folders.h"
#include "platform/base/tdatetime.h"
#include "sources/readers/monitoring/ulvar_samples.h"

#include <cstdint>
#include <vector>

// The header of a sensor file: who recorded what, with which sensor, and its channels.
class TUlvarSensorBase : public TGroup
{
    BROWSE_ITEM_KIND(TUlvarSensorBase)

public:
    const QString &GetUlvarInstrumentId() const { return FUlvarInstrumentId; }
    void SetUlvarInstrumentId(const QString &Value) { FUlvarInstrumentId = Value; }
    const QString &GetPatientId() const { return FPatientId; }
    void SetPatientId(const QString &Value) { FPatientId = Value; }
    const QString &GetProgramVersion() const { return FProgramVersion; }
    void SetProgramVersion(const QString &Value) { FProgramVersion = Value; }
    int32_t GetSensorId() const { return FSensorId; }
    void SetSensorId(int32_t Value) { FSensorId = Value; }
    int32_t GetSensorType() const { return FSensorType; }
    void SetSensorType(int32_t Value) { FSensorType = Value; }
    int32_t GetTransProcId() const { return FTransProcId; }
    void SetTransProcId(int32_t Value) { FTransProcId = Value; }
    uint32_t GetSensorBatchNumber() const { return FSensorBatchNumber; }
    void SetSensorBatchNumber(uint32_t Value) { FSensorBatchNumber = Value; }
    TDateTime GetSensorStartTime() const { return FSensorStartTime; }
    void SetSensorStartTime(TDateTime Value) { FSensorStartTime = Value; }
    TDateTime GetExpireDate() const { return FExpireDate; }
    void SetExpireDate(TDateTime Value) { FExpireDate = Value; }
    TDateTime GetRunTime() const { return FRunTime; }
    void SetRunTime(TDateTime Value) { FRunTime = Value; }
    TDateTime GetUtcTime() const { return FUtcTime; }
    void SetUtcTime(TDateTime Value) { FUtcTime = Value; }
    TDateTime GetLocalTime() const { return FLocalTime; }
    void SetLocalTime(TDateTime Value) { FLocalTime = Value; }
    uint16_t GetNumberOfUsedTransducerSensors() const { return FNumberOfUsedTransducerSensors; }
    void SetNumberOfUsedTransducerSensors(uint16_t Value) { FNumberOfUsedTransducerSensors = Value; }
    int32_t GetChannelCount() const { return FChannelCount; }
    void SetChannelCount(int32_t Value) { FChannelCount = Value; }
    // Every channel description of the header, in channel order.
    std::vector<TChannelInfo> &GetChannelInfos() { return channelInfos; }
    const std::vector<TChannelInfo> &GetChannelInfos() const { return channelInfos; }

    // Local time minus UTC when the file was recorded.
    TDateTime GetBias() const { return FLocalTime - FUtcTime; }

    // Header items are what a file says; they cannot be moved or renamed.
    bool GetCanBeMoved() const override { return false; }
    bool GetCanBeRenamed() const override { return false; }

protected:
    // The header fields with a copy of the channel descriptions.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FUlvarInstrumentId;
    QString FPatientId;
    QString FProgramVersion = QStringLiteral("Prior to 1.3.0.1276");
    int32_t FSensorId = 0;
    int32_t FSensorType = 0;
    int32_t FTransProcId = 0;
    uint32_t FSensorBatchNumber = 0;
    TDateTime FSensorStartTime = 0;
    TDateTime FExpireDate = 0;
    TDateTime FRunTime = 0;
    TDateTime FUtcTime = 0;
    TDateTime FLocalTime = 0;
    uint16_t FNumberOfUsedTransducerSensors = 0;
    int32_t FChannelCount = 0;
    std::vector<TChannelInfo> channelInfos;
};

// The browse item of a sensor file (raw ".log" or minute ".min").
class TUlvarSensor : public TUlvarSensorBase
{
    BROWSE_ITEM_KIND(TUlvarSensor)

public:
    // PatientId, first and last name.
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override;
    int32_t GetLevel() const override { return 5; }
};
