#pragma once

#include "core/browse/browse_folders.h"
#include "platform/base/tdatetime.h"
#include "sources/readers/monitoring/ulvar_samples.h"

#include <cstdint>
#include <vector>

// The header of a sensor file: who recorded what, with which sensor, and its channels.
struct TUlvarSensorHeader
{
    QString UlvarInstrumentId;
    QString PatientId;
    QString ProgramVersion = QStringLiteral("Prior to 1.3.0.1276");
    int32_t SensorId = 0;
    int32_t SensorType = 0;
    int32_t TransProcId = 0;
    uint32_t SensorBatchNumber = 0;
    TDateTime SensorStartTime = 0;
    TDateTime ExpireDate = 0;
    TDateTime RunTime = 0;
    TDateTime UtcTime = 0;
    TDateTime LocalTime = 0;
    uint16_t NumberOfUsedTransducerSensors = 0;
    int32_t ChannelCount = 0;
    // Every channel description of the header, in channel order.
    std::vector<TChannelInfo> channelInfos;

    // Local time minus UTC when the file was recorded.
    TDateTime GetBias() const { return LocalTime - UtcTime; }
};

// An item that stands for a sensor file's header.
class TUlvarSensorBase : public TGroup
{
    BROWSE_ITEM_KIND(TUlvarSensorBase)

public:
    TUlvarSensorHeader &GetHeader() { return FHeader; }
    const TUlvarSensorHeader &GetHeader() const { return FHeader; }
    TDateTime GetBias() const { return FHeader.GetBias(); }

    // Header items are what a file says; they cannot be moved or renamed.
    bool GetCanBeMoved() const override { return false; }
    bool GetCanBeRenamed() const override { return false; }

protected:
    // The header, channel descriptions included.
    void AssignTo(TPersistent &Dest) const override;

private:
    TUlvarSensorHeader FHeader;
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
