#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "shell/main/data_road/events_file.h"
#include "sources/saved_files/patient_events_file.h"
#include "sources/saved_files/save_it.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

// The patient's events file rewritten by the program itself: an event taken out and one put in
// (an edit in a plot), then one added as Add Event adds it.
VOREL_FUZZ_TARGET(events_rewrite)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("12345678.$90/Events.vrl"), InputBytes(Data, Size));
    // Left writable, so that every run rewrites the file the input gave.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    TSaveIt saveIt;
    // The file's own first event is the one changed, so that a readable file is written again.
    std::vector<TStoredEvent> removed;
    saveIt.FileName = file;
    if (const std::unique_ptr<TEventSerie> serie = ReadPatientEventsSerie(saveIt))
        for (const auto &point : serie->GetDataSet()->GetPoints())
            if (const auto *event = dynamic_cast<const TEventPoint *>(point.get())) {
                removed.push_back({event->XValue, event->GetText()});
                break;
            }
    ChangeEventsInEventsFile(saveIt, file, removed, {{46000.25, QStringLiteral("Turned")}});
    QString written;
    AddEventToEventsFile(saveIt,
                         {QFileInfo(file).path() + QLatin1Char('/'), QStringLiteral("Tolvansson"),
                          QStringLiteral("19121212-1212"), 46001.0, QStringLiteral("Sedated")},
                         written);
}
