/*
 * Adds one event to a patient's events file by reading the whole series, inserting a point and
 * writing the file again. SaveIt serves both steps: its file name is set for the read, then it is
 * prepared anew and filled for the save. The series lives only as long as the call.
 */
#include "shell/main/events_file.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "sources/readers/disc/writable_while_changed.h"
#include "sources/saved_files/patient_events_file.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>

namespace {

// Saves Serie as the file, then takes the owner's write permission off, for a new file too.
bool SaveEventsSerie(TSaveIt &SaveIt, TEventSerie &Serie, const TEventsFileEntry &Entry, const QString &FileName)
{
    SaveIt.PrepareForNewSave();
    SaveIt.FileName = FileName;
    SaveIt.FileType = ftSingleEventSerie;
    SaveIt.PatientLastName = Entry.PatientLastName;
    SaveIt.PatientID = Entry.PatientID;
    SaveIt.SaveObject = &Serie;
    try {
        {
            // The inner block destroys this object before the permissions are set below, so its
            // destructor cannot run after them.
            const TWritableWhileChanged writable(FileName);
            SaveIt.Save();
        }
        SaveIt.SaveObject = nullptr;
        return QFile::setPermissions(FileName,
                                     PermissionBitsOf(FileName) & ~QFileDevice::Permissions(QFile::WriteOwner));
    } catch (const std::exception &) {
        // The series belongs to the caller and dies there, so SaveIt must drop the pointer on
        // failure too.
        SaveIt.SaveObject = nullptr;
        return false;
    }
}

} // namespace

TEventsFileOutcome AddEventToEventsFile(TSaveIt &SaveIt, const TEventsFileEntry &Entry, QString &FileName)
{
    const QString found = FindPatientEventsFile(Entry.DataLocation);
    const bool isNew = found.isEmpty();
    // Set before the outcome is known, so the caller has the name on failure as well.
    FileName = isNew ? Entry.DataLocation + PatientEventsFileName : found;
    SaveIt.PrepareForNewSave();
    SaveIt.FileName = FileName;
    std::unique_ptr<TEventSerie> serie;
    if (isNew) {
        serie = std::make_unique<TEventSerie>(nullptr);
        serie->SetCaption(QCoreApplication::translate("TfrmMain", "Events"));
    } else {
        // A folder of that name is not read: serie stays null and is refused like an unreadable
        // file.
        if (QFileInfo(FileName).isFile())
            serie = ReadPatientEventsSerie(SaveIt);
        if (!serie)
            return TEventsFileOutcome::NotAnEventsFile;
    }
    auto point = std::make_unique<TEventPoint>(Entry.Time, 1);
    point->SetText(Entry.Text);
    serie->GetDataSet()->AddPoint(std::move(point));
    if (!SaveEventsSerie(SaveIt, *serie, Entry, FileName))
        return TEventsFileOutcome::NotSaved;
    return isNew ? TEventsFileOutcome::AddedToNewFile : TEventsFileOutcome::Added;
}
