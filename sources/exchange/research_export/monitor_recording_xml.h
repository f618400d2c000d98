#pragma once

#include "platform/base/tobject.h"

#include <QString>
#include <memory>
#include <vector>

class TSimpleXmlWriterAbstract;

// Writes the objects read from one monitor recording as "MonitorData" (monitor name and, when
// not empty, its ID) with one "Parameter" per parameter series that follows the monitor
// information. Answers false, writing nothing, when the recording has no monitor information
// or belongs to another patient (IDs compared without regard to case). A failure while
// writing closes "MonitorData" and raises.
bool WriteMonitorData(TSimpleXmlWriterAbstract &Writer, const std::vector<std::unique_ptr<TObject>> &Objects,
                      const QString &PatientID);
