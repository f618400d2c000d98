#pragma once

#include "core/model/unique_parameter_information.h"
#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>
#include <memory>

class TSerieObject;
class TVeltReader;

// One recorded parameter of a monitor recording (group 210): its index in the data records, its
// unit and identity, and the series its records filled.
class TParameterSerie : public TPersistent
{
public:
    TParameterSerie();
    ~TParameterSerie() override;
    QString ClassName() const override { return QStringLiteral("TParameterSerie"); }

    // Items 211 to 216; any other item is skipped.
    void ReadItem(int32_t id, TVeltReader &VeltReader);

    uint16_t GetIndex() const { return FIndex; }
    void SetIndex(uint16_t Value) { FIndex = Value; }
    QString ParameterUnitName;
    // Made by the first data record of the parameter.
    std::unique_ptr<TSerieObject> Serie;
    TUniqueParameterInformation &GetUniqueParameterInformation() const { return *FUniqueParameterInformation; }

private:
    uint16_t FIndex = 0;
    std::unique_ptr<TUniqueParameterInformation> FUniqueParameterInformation;
};

// The header of a monitor recording (fold 200).
class TMonitorInfo : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TMonitorInfo"); }
    // Items 201 to 204; any other item is skipped.
    void ReadItem(int32_t id, TVeltReader &VeltReader);

    QString Monitor;
    QString MonitorID;
    QString PatientID;
    QString PatientName;
};

// The header of one video file of a video controller (fold 232).
class TVideoInfo : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TVideoInfo"); }
    // Items 231, 203 and 204; any other item is skipped.
    void ReadItem(int32_t id, TVeltReader &VeltReader);

    QString AVIFileName;
    QString PatientID;
    QString PatientName;
};

// The header of a drug-dose file (group 300).
class TDrugInfo : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TDrugInfo"); }
    // Items 301, 302, 203 and 204; any other item is skipped.
    void ReadItem(int32_t id, TVeltReader &VeltReader);

    QString DrugName;
    QString DrugUnit;
    QString PatientID;
    QString PatientName;
};
