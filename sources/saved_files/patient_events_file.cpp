/*
 * Finds a patient's events file and takes its series out of a saver, turning read failures into
 * nullptr.
 */
#include "sources/saved_files/patient_events_file.h"

#include "core/series/event_serie.h"
#include "platform/base/path_helpers.h"
#include "sources/saved_files/save_it.h"

#include <exception>

const QString PatientEventsFileName = QStringLiteral("Events.vrl");

QString FindPatientEventsFile(const QString &DataLocation)
{
    return FindFileIgnoringCase(DataLocation, PatientEventsFileName);
}

std::unique_ptr<TEventSerie> ReadPatientEventsSerie(TSaveIt &SaveIt)
{
    try {
        // An earlier call may have emptied the first result, so the file must be read again.
        SaveIt.MakeSureThatTheCurrentFileIsReRead();
        SaveIt.Open();
    } catch (const std::exception &) {
        return nullptr;
    }
    if (!SaveIt.GetLastReadChecksumsCorrect() || SaveIt.FileType != ftSingleEventSerie || SaveIt.ResultList.empty() ||
        !dynamic_cast<TEventSerie *>(SaveIt.ResultList.front().get()))
        return nullptr;
    // The type was checked above; release() passes ownership to the caller and leaves a null entry
    // in ResultList.
    return std::unique_ptr<TEventSerie>(static_cast<TEventSerie *>(SaveIt.ResultList.front().release()));
}
