#pragma once

#include "platform/base/tdatetime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TStaticPatient;

// One message of the TCP export: its number and its complete text as UTF-8 bytes.
struct TExportMessage
{
    int32_t MessageNo = 0;
    QByteArray Text;
};

// One value of a multi-value message.
struct TExportDataItem
{
    QString Parameter;
    QString ParameterUnit;
    double Value = 0.0;
};

// The message of one value (or record delimiter, whose value is its level): one line of XML
// with root "JUXvorel", a "Patient" element only with a patient, the time rounded to the second.
QByteArray BuildExportMessage(int32_t MessageNo, const TStaticPatient *aPatient, const QString &parameter,
                              const QString &parameterUnit, TDateTime time, double value, bool idDelimiter);
// The message of several values taken at one time; none of them is a delimiter.
QByteArray BuildExportMessage(int32_t MessageNo, const TStaticPatient *aPatient,
                              const std::vector<TExportDataItem> &exportDataItems, TDateTime time);
