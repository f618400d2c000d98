#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <cstdint>
#include <vector>

class TSaveIt;
class TSerieObject;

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
    Changed,
    // The file exists but is no readable event series: left as it was, nothing added.
    NotAnEventsFile,
    // An event to change is not (or no longer) in the file: left as it was.
    EventNotFound,
    NotSaved,
    // The file name is a link that leads out of the patient's folder: nothing was written, and
    // no file's mode changed.
    LinkOutOfItsFolder,
};

// An event of an events file: where it lies and what it says.
struct TStoredEvent
{
    double X = 0;
    QString Text;
};

// Adds the event (at Time, height 1, its text) in time order to the event series of the folder's
// "Events.vrl" (found without regard to case), or to a new series "Events" when there is no such
// file; the file is saved as a single event series and is read-only afterwards. FileName gets
// the file's full name.
TEventsFileOutcome AddEventToEventsFile(TSaveIt &SaveIt, const TEventsFileEntry &Entry, QString &FileName);

// The events file a plot's series was read from: a saved event series named as the patient's
// events file; empty for any other series.
QString StoredEventsFileOf(const TSerieObject &Series);

// Takes each of Removed out of the events file (found by its X and text, the first such event)
// and puts each of Added in, in time order, and saves the file as Add Event does. Nothing is
// written unless every removed event is found and the file reads whole.
TEventsFileOutcome ChangeEventsInEventsFile(TSaveIt &SaveIt, const QString &FileName,
                                            const std::vector<TStoredEvent> &Removed,
                                            const std::vector<TStoredEvent> &Added);

// What the user is told when a change of a stored event could not be written; empty for a
// change that was written.
QString StoredEventsFailureText(TEventsFileOutcome Outcome, const QString &FileName);
