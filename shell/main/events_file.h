#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <cstdint>

class TSaveIt;

// One event for a patient's events file.
struct TEventsFileEntry
{
    // The patient's folder, with a trailing "/".
    QString DataLocation;
    QString PatientLastName;
    QString PatientID;
    TDateTime Time = 0;
    QString Text;
};

enum class TEventsFileOutcome : uint8_t {
    Added,
    AddedToNewFile,
    // The file exists but is no readable event series: left as it was, nothing added.
    NotAnEventsFile,
    NotSaved,
};

// Adds the event (at Time, height 1, its text) in time order to the event series of the folder's
// "Events.vrl" (found without regard to case), or to a new series "Events" when there is no such
// file; the file is saved as a single event series and is read-only afterwards. FileName gets
// the file's full name.
TEventsFileOutcome AddEventToEventsFile(TSaveIt &SaveIt, const TEventsFileEntry &Entry, QString &FileName);
