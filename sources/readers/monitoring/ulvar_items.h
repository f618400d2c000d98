#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_variables.h"
#include "sources/readers/monitoring/ulvar_sensor.h"

#include <cstdint>

// The patient of an Online XML file.
class TUlvarXmlPatient : public TGroup
{
    BROWSE_ITEM_KIND(TUlvarXmlPatient)

public:
    bool GetHasData() const { return FHasData; }
    void SetHasData(bool Value) { FHasData = Value; }
    // PatientID and last name.
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 1; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FHasData = false;
};

// The patient of a recording folder.
class TUlvarRawPatient : public TGroup
{
    BROWSE_ITEM_KIND(TUlvarRawPatient)

public:
    bool GetHasCalibrations() const { return FHasCalibrations; }
    void SetHasCalibrations(bool Value) { FHasCalibrations = Value; }
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 42; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FHasCalibrations = false;
};

// One way of showing a raw file's channels: all samples or the valid ones, concentrations or
// A/D counts, filtered or not.
class TUlvarSensorGroup : public TGroup
{
    BROWSE_ITEM_KIND(TUlvarSensorGroup)

public:
    bool GetShowAll() const { return FShowAll; }
    void SetShowAll(bool Value) { FShowAll = Value; }
    bool GetFilter() const { return FFilter; }
    void SetFilter(bool Value) { FFilter = Value; }
    bool GetADCounts() const { return FADCounts; }
    void SetADCounts(bool Value) { FADCounts = Value; }
    int32_t GetImageNo() const override { return FADCounts ? 45 : FShowAll ? 46 : 47; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FShowAll = false;
    bool FFilter = false;
    bool FADCounts = false;
};

// A series of the monitoring system; only its subclasses are made.
class TUlvarDataSeries : public TPartOfFileVariable
{
public:
    QString ClassName() const override { return QStringLiteral("TUlvarDataSeries"); }
    // Raises: the kind itself stands for no series.
    std::unique_ptr<TObject> CreateEmptyObject() const override;

    const QString &GetParamName() const { return FParamName; }
    void SetParamName(const QString &Value) { FParamName = Value; }
    QString GetASuitableName() const override { return FParamName; }
    // ParamName, the patient's last name and ID.
    QString GetSuitableSeriesName() const override;
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 10; }

protected:
    void AssignTo(TPersistent &Dest) const override;
    // "what patientLastName patientID", trimmed.
    QString SeriesName(const QString &What) const;

private:
    QString FParamName;
};

// The header of a sensor file, shown as text.
class TSensorMetaData : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TSensorMetaData)

public:
    const TUlvarSensorHeader &GetHeader() const { return FHeader; }
    TDateTime GetBias() const { return FHeader.GetBias(); }
    // The header fields of Sensor, then its base fields.
    void AssignSensor(const TUlvarSensor &Sensor);
    int32_t GetImageNo() const override { return 11; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    TUlvarSensorHeader FHeader;
};

// An analyte of an Online file.
class TUlvarDataSeriesSimple : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesSimple)
};

// One channel of a raw file.
class TUlvarDataSeriesRaw : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesRaw)

public:
    double GetSlope() const { return FSlope; }
    double GetOffset() const { return FOffset; }
    double GetTempComp() const { return FTempComp; }
    double GetT0() const { return FT0; }
    int32_t GetchannelIndex() const { return FchannelIndex; }
    void SetchannelIndex(int32_t Value) { FchannelIndex = Value; }
    bool GetShowAll() const { return FShowAll; }
    void SetShowAll(bool Value) { FShowAll = Value; }
    bool GetFilter() const { return FFilter; }
    void SetFilter(bool Value) { FFilter = Value; }
    bool GetUseRawADValues() const { return FUseRawADValues; }
    void SetUseRawADValues(bool Value) { FUseRawADValues = Value; }
    // ParamName and the calibration constants of the channel.
    void AssignChannel(const TChannelInfo &Channel);
    TChannelInfo GetChannel() const { return {GetParamName(), FSlope, FOffset, FTempComp, FT0}; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    double FSlope = 0;
    double FOffset = 0;
    double FTempComp = 0;
    double FT0 = 0;
    int32_t FchannelIndex = 0;
    bool FShowAll = false;
    bool FFilter = false;
    bool FUseRawADValues = false;
};

// The sensor temperature of a raw file.
class TUlvarDataSeriesTemp : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesTemp)

public:
    bool GetFilter() const { return FFilter; }
    void SetFilter(bool Value) { FFilter = Value; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FFilter = false;
};

// The sample states of a raw file.
class TUlvarDataSeriesState : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesState)
};

enum TMinuteDataParam : uint8_t { paramGlucose, paramLactate, paramGlucoseCalibFactor, paramLactateCalibFactor };

// One value of a minute file.
class TUlvarDataSeriesMinute : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesMinute)

public:
    TMinuteDataParam GetMinuteDataParam() const { return FMinuteDataParam; }
    void SetMinuteDataParam(TMinuteDataParam Value) { FMinuteDataParam = Value; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    TMinuteDataParam FMinuteDataParam = paramGlucose;
};

// The calibration factors of an analyte in a recording's storage header.
class TUlvarDataSeriesCalibration : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesCalibration)

public:
    QString GetASuitableName() const override;
    QString GetSuitableSeriesName() const override;
};

class TUlvarDataSeriesAlarmLog : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesAlarmLog)

public:
    QString GetASuitableName() const override;
    QString GetSuitableSeriesName() const override;
};

class TUlvarDataSeriesFlushLog : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarDataSeriesFlushLog)

public:
    QString GetASuitableName() const override;
    QString GetSuitableSeriesName() const override;
};

// The service log: a folder of its tags, each tag (and the whole log) a series of events.
class TUlvarServiceLog : public TUlvarDataSeries
{
    BROWSE_ITEM_KIND(TUlvarServiceLog)

public:
    const QString &GetServiceTag() const { return FServiceTag; }
    void SetServiceTag(const QString &Value) { FServiceTag = Value; }
    QString GetASuitableName() const override;
    QString GetSuitableSeriesName() const override;
    int32_t GetImageNo() const override { return GetIsFolder() ? 5 : 8; }
    int32_t GetLevel() const override { return 11; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FServiceTag;
};

// Makes every item kind above creatable by class name.
void RegisterUlvarBrowseItemClasses();
