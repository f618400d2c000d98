/*
 * Reads, changes and rewrites a patient's events file as one event series. Both changing functions
 * follow the same path: the series is read through the caller's TSaveIt or newly made, altered in
 * memory, and handed to SaveEventsSerie, the one place that writes. An earlier return therefore
 * leaves the file alone. The TSaveIt is shared state: reading fills it with the file's patient
 * identity, and each save prepares it afresh and sets its fields again.
 */
#include "shell/main/data_road/events_file.h"

#include "core/browse/browse_saved_files.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "platform/base/path_helpers.h"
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
bool SaveEventsSerie(TSaveIt &SaveIt, TEventSerie &Serie, const QString &PatientLastName, const QString &PatientID,
                     const QString &FileName)
{
    // The fields are set after this call, as it readies the object for another save. Serie stays
    // the caller's; SaveIt only borrows it.
    SaveIt.PrepareForNewSave();
    SaveIt.FileName = FileName;
    SaveIt.FileType = ftSingleEventSerie;
    SaveIt.PatientLastName = PatientLastName;
    SaveIt.PatientID = PatientID;
    SaveIt.SaveObject = &Serie;
    try {
        {
            // The inner block ends this guard before the permissions are set below, so the
            // read-only mode is the last change made to the file.
            const TWritableWhileChanged writable(FileName);
            SaveIt.Save();
        }
        // Cleared here and in the handler, since the callers destroy the series on return and
        // SaveIt would keep a dangling pointer.
        SaveIt.SaveObject = nullptr;
        return QFile::setPermissions(FileName,
                                     PermissionBitsOf(FileName) & ~QFileDevice::Permissions(QFile::WriteOwner));
    } catch (const std::exception &) {
        SaveIt.SaveObject = nullptr;
        return false;
    }
}

// The first event of the data set at X with Text; nullptr when there is none.
TXYPoint *StoredEventAt(const TQyvDataSet &DataSet, const TStoredEvent &Event)
{
    // X is compared exactly, so a rounded or recalculated time finds nothing. The point returned
    // still belongs to the data set.
    for (const auto &point : DataSet.GetPoints())
        if (const auto *event = dynamic_cast<const TEventPoint *>(point.get()))
            if (event->XValue == Event.X && event->GetText() == Event.Text)
                return point.get();
    return nullptr;
}

} // namespace

// FileName is set before any step that can fail, so the caller can name the file in a message
// whatever the outcome.
TEventsFileOutcome AddEventToEventsFile(TSaveIt &SaveIt, const TEventsFileEntry &Entry, QString &FileName)
{
    const QString found = FindPatientEventsFile(Entry.DataLocation);
    const bool isNew = found.isEmpty();
    FileName = isNew ? Entry.DataLocation + PatientEventsFileName : found;
    SaveIt.PrepareForNewSave();
    SaveIt.FileName = FileName;
    std::unique_ptr<TEventSerie> serie;
    if (isNew) {
        serie = std::make_unique<TEventSerie>(nullptr);
        serie->SetCaption(QCoreApplication::translate("TfrmMain", "Events"));
    } else {
        // A folder of that name is not read: serie stays null and the call ends below without
        // writing.
        if (QFileInfo(FileName).isFile())
            serie = ReadPatientEventsSerie(SaveIt);
        if (!serie)
            return TEventsFileOutcome::NotAnEventsFile;
    }
    auto point = std::make_unique<TEventPoint>(Entry.Time, 1);
    point->SetText(Entry.Text);
    serie->GetDataSet()->AddPoint(std::move(point));
    if (!SaveEventsSerie(SaveIt, *serie, Entry.PatientLastName, Entry.PatientID, FileName))
        return TEventsFileOutcome::NotSaved;
    return isNew ? TEventsFileOutcome::AddedToNewFile : TEventsFileOutcome::Added;
}

QString StoredEventsFileOf(const TSerieObject &Series)
{
    const auto *source = dynamic_cast<const TSingleEventSerie *>(Series.GetDataSet()->GetVariable());
    // Both must hold: the series is an event series and its data come from a saved one. The null
    // test on source comes before its first use.
    if (!dynamic_cast<const TEventSerie *>(&Series) || !source ||
        source->GetFileName().compare(PatientEventsFileName, Qt::CaseInsensitive) != 0)
        return QString();
    return IncludeTrailingPathDelimiter(source->GetPath()) + source->GetFileName();
}

TEventsFileOutcome ChangeEventsInEventsFile(TSaveIt &SaveIt, const QString &FileName,
                                            const std::vector<TStoredEvent> &Removed,
                                            const std::vector<TStoredEvent> &Added)
{
    SaveIt.PrepareForNewSave();
    SaveIt.FileName = FileName;
    const std::unique_ptr<TEventSerie> serie = QFileInfo(FileName).isFile() ? ReadPatientEventsSerie(SaveIt) : nullptr;
    if (!serie)
        return TEventsFileOutcome::NotAnEventsFile;
    // The file keeps the identity it was saved with.
    const QString lastName = SaveIt.PatientLastName;
    // Both are copies, because SaveEventsSerie prepares SaveIt anew before it sets the identity
    // again.
    const QString patientID = SaveIt.PatientID;
    TQyvDataSet &dataSet = *serie->GetDataSet();
    // Each event found is removed before the next is looked up, so equal entries take different
    // points. With (5, "A") listed twice but stored once, the second lookup fails and the first
    // removal is never saved.
    for (const TStoredEvent &event : Removed) {
        TXYPoint *stored = StoredEventAt(dataSet, event);
        if (!stored)
            return TEventsFileOutcome::EventNotFound;
        dataSet.Remove(stored);
    }
    // Additions follow the removals, so a removal cannot take out an event that was just added
    // with the same X and text.
    for (const TStoredEvent &event : Added) {
        auto point = std::make_unique<TEventPoint>(event.X, 1);
        point->SetText(event.Text);
        dataSet.AddPoint(std::move(point));
    }
    if (!SaveEventsSerie(SaveIt, *serie, lastName, patientID, FileName))
        return TEventsFileOutcome::NotSaved;
    return TEventsFileOutcome::Changed;
}

QString StoredEventsFailureText(TEventsFileOutcome Outcome, const QString &FileName)
{
    const auto text = [&](const char *Text) { return QCoreApplication::translate("TfrmMain", Text).arg(FileName); };
    switch (Outcome) {
    case TEventsFileOutcome::NotAnEventsFile:
        return text("%1 is not an events file that can be read. It was left unchanged, and so was the event.");
    case TEventsFileOutcome::EventNotFound:
        return text("The event is no longer in %1: this plot showed an outdated copy of the file, which it now "
                    "shows as the file is. The file was left unchanged.");
    case TEventsFileOutcome::NotSaved:
        return text("Could not save %1. The file was left unchanged, and so was the event.");
    default:
        return QString();
    }
}
