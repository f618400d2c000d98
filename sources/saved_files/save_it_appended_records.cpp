// A monitor recording grows by whole records at its end while a patient is collected from: the
// once-a-second update reads what was appended since the last read instead of the whole file,
// as long as what was read before is still the file's.

#include "core/environment/regular_files.h"
#include "core/persist/velt_reader.h"
#include "core/series/serie_object.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/recording_read.h"
#include "sources/saved_files/save_it.h"

#include <QFile>
#include <atomic>

namespace {

// The last bytes of the records read that are compared: a few records.
constexpr qsizetype kTailBytes = 256;
// What is read alone at most: a recording that grew more than this since is read whole.
constexpr int64_t kAppendedBytesAtMost = 64 * 1024 * 1024;

std::atomic<int64_t> AppendedReads{0};

} // namespace

int64_t TSaveIt::AppendedReadsSoFar() { return AppendedReads.load(); }

void TSaveIt::KeepRecordingPlace(const QByteArray &Bytes, int64_t FirstRecord)
{
    TRecordingPlace place;
    place.Stamp = FStampBeforeRead;
    place.End = Bytes.size();
    place.Head = Bytes.left(FirstRecord);
    place.Tail = Bytes.right(std::min<qsizetype>(kTailBytes, Bytes.size() - FirstRecord));
    place.VersionMajor = FVeltReader->VersionMajor;
    place.VersionMinor = FVeltReader->VersionMinor;
    FRecordingPlace = std::move(place);
}

bool TSaveIt::AppendedPartIsOurs(QFile &File, const TFileChangeStamp &Now) const
{
    const TRecordingPlace &place = *FRecordingPlace;
    // The same size with other times is a write in place: read whole.
    if (!Now.Exists() || !Now.IsSameFileAs(place.Stamp) || Now.Size() <= place.End ||
        Now.Size() - place.End > kAppendedBytesAtMost)
        return false;
    if (!OpenRegularFileForReading(File) || File.read(place.Head.size()) != place.Head)
        return false;
    return File.seek(place.End - place.Tail.size()) && File.read(place.Tail.size()) == place.Tail;
}

bool TSaveIt::ReadAppendedRecords(const TFileChangeStamp &Now)
{
    if (!FRecordingPlace || FileType != ftMonitorData || AbortAfterParameters || FReadingAhead)
        return false;
    // A data set that a shown series shares would take the new points besides the motor's copy.
    for (const auto &object : ResultList)
        if (const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
            parameter && parameter->Serie && parameter->Serie->GetDataSet()->GetNoOfUsers() > 1)
            return false;
    QFile file(FileName);
    if (!AppendedPartIsOurs(file, Now))
        return false;
    TRecordingPlace &place = *FRecordingPlace;
    const QByteArray more = file.read(Now.Size() - place.End);
    if (file.error() != QFileDevice::NoError)
        return false;
    ++AppendedReads;
    place.Stamp = Now;
    TRecordingRead read(ResultList, FileName, UndetectableValues, false);
    read.ContinueOverResult();
    TVeltReader &reader = *FVeltReader;
    reader.VersionMajor = place.VersionMajor;
    reader.VersionMinor = place.VersionMinor;
    int64_t wholeRecordsEnd = 0;
    try {
        reader.ReadMoreGroups(more, [&read, &wholeRecordsEnd](int32_t id, TVeltReader &r) {
            read.ReadItem(id, r);
            if (r.GetCurrentLevel() == 0)
                wholeRecordsEnd = r.GetPosition();
        });
    } catch (const Exception &) {
        // A record still being written ends the part read; it is read with what follows it.
        // Anything else is damage, which a whole read reports.
        if (!reader.RanOutOfData()) {
            FRecordingPlace.reset();
            return false;
        }
    }
    read.Finish();
    const QByteArray records = more.left(wholeRecordsEnd);
    place.End += wholeRecordsEnd;
    if (wholeRecordsEnd > 0)
        place.Tail = (place.Tail + records).right(kTailBytes);
    return true;
}
