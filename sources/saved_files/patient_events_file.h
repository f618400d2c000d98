#pragma once

#include <QString>
#include <memory>

class TEventSerie;
class TSaveIt;

// The events entered for a patient without care events are kept in the patient's folder as one
// event series saved alone under this name.
extern const QString PatientEventsFileName;

// The folder's events file (DataLocation ends with "/"), found without regard to case; empty
// when there is none.
QString FindPatientEventsFile(const QString &DataLocation);

// The event series of the file SaveIt names, taken out of the read; nullptr when the file cannot
// be read whole or does not hold an event series saved alone.
std::unique_ptr<TEventSerie> ReadPatientEventsSerie(TSaveIt &SaveIt);
