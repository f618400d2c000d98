#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <vector>

// The patient of an Online file.
struct TXMLSchema2009OnlineMetaData
{
    QString PatientId;
    QString LastName;
    QString FirstName;
    QString Note;
};

// A calibration of a recording; fields whose element is missing stay 0 or empty.
struct TUlvarCalibrationPoint
{
    TDateTime ReferenceTime = 0;
    TDateTime AppliedTime = 0;
    double Value = 0;
    double Factor = 0;
    QString ParameterName; // the analyte calibrated
};

// The storage header of a recording folder: the patient and the calibrations.
struct TXMLSchema2009HeaderMetaData
{
    QString PatientId;
    QString LastName;
    QString FirstName;
    QString Note;
    std::vector<TUlvarCalibrationPoint> Calibrations;
};

// What an Online file announces: its patient and whether any sequence holds samples.
struct TUlvarOnlineHeader
{
    TXMLSchema2009OnlineMetaData MetaData;
    bool HasData = false;
};

// One measured value of an Online file.
struct TUlvarOnlinePoint
{
    TDateTime Time = 0;
    double Value = 0;
};
