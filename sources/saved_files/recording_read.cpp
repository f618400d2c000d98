/*
 * Turns the records of a monitor recording or video controller into headers, series and points in
 * the caller's result list. ReadItem dispatches by item id: headers and parameters open a fold and
 * become the current object, data records are decoded from a shared payload buffer, and the rest
 * goes to the current object or is skipped. FPlaces runs parallel to the result list, so a record
 * finds its parameter by position. Points wait there, and video frames in FVideoFrames, until
 * Finish hands them to their data sets.
 */
#include "sources/saved_files/recording_read.h"

#include "core/datasets/video_data_set.h"
#include "core/environment/log_master.h"
#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"
#include "core/persist/velt_reader.h"
#include "core/points/analyzer_points.h"
#include "core/points/infinite_points.h"
#include "core/points/video_frame.h"
#include "core/series/plexa_data_series.h"
#include "core/series/serie.h"
#include "core/series/video_serie.h"
#include "platform/base/byte_order.h"
#include "platform/base/tdatetime.h"
#include "platform/base/windows1252.h"
#include "sources/saved_files/recording_headers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace {

// Index, time and value (or level) of records 220 and 85.
constexpr int32_t kDataRecordSize = 18;
// Index, time, value and result of record 221, before its vial ID.
constexpr int32_t kSampleHeadSize = 19;
// The vial ID's length and element size, and the attempt number after it.
constexpr int32_t kSampleStringFieldsSize = 8;
constexpr int32_t kSampleTailSize = 4;
// Time and frame number of record 230.
constexpr int32_t kFrameRecordSize = 12;

QString VideoCaption(const QString &Argument)
{
    return Format(QCoreApplication::translate("TSaveIt", "Video from %s"), {Argument}, SystemFormatSettings());
}

// Count is in bytes. One-byte elements are read as Windows-1252, two-byte ones as little-endian
// UTF-16, where an odd last byte is dropped: 5 bytes give 2 characters. Another element size gives
// an empty text.
QString DecodeText(const char *Characters, int32_t Count, int32_t ElementSize)
{
    if (ElementSize == 1)
        return Windows1252ToString(Characters, Count);
    if (ElementSize != 2)
        return {};
    QString text(Count / 2, Qt::Uninitialized);
    for (int32_t i = 0; i < Count / 2; ++i)
        text[i] = QChar(ReadLittleEndian<uint16_t>(Characters + 2 * i));
    return text;
}

TVideoDataSet &VideoDataSetOf(TVideoSerie &Serie) { return static_cast<TVideoDataSet &>(*Serie.GetDataSet()); }

} // namespace

TRecordingRead::TRecordingRead(std::vector<std::unique_ptr<TObject>> &ResultList, const QString &FileName,
                               TUndetectableValues UndetectableValues, bool AbortAfterParameters)
    : FResultList(ResultList), FFileName(FileName), FUndetectableValues(UndetectableValues),
      FAbortAfterParameters(AbortAfterParameters)
{
}

TRecordingRead::~TRecordingRead() = default;

// Rebuilds one place per entry of the result, an empty one where the entry is no parameter, so
// appended records find their parameter by position as in the first read. FContinuing makes Finish
// add points singly.
void TRecordingRead::ContinueOverResult()
{
    FContinuing = true;
    FPlaces.clear();
    for (const std::unique_ptr<TObject> &object : FResultList)
        FPlaces.push_back({dynamic_cast<TParameterSerie *>(object.get()), {}});
}

// The new object and its place must get the same position, since PlaceOfParameter looks up by
// position; the resize makes up for objects that others put into the list.
void TRecordingRead::Append(std::unique_ptr<TObject> Object, TParameterSerie *Parameter)
{
    // Places made before the recording was recognised hold no parameter.
    FPlaces.resize(FResultList.size());
    FResultList.push_back(std::move(Object));
    FPlaces.push_back({Parameter, {}});
}

// The recording's header comes first in the list, so parameter 0 is sought at position 1 and
// parameter 4 at 5. When the position is past the end or holds another index, the caller drops the
// record. The pointer holds only until the next Append, which may move the places.
TRecordingRead::TResultPlace *TRecordingRead::PlaceOfParameter(uint16_t Index)
{
    const size_t position = size_t{Index} + 1;
    if (position >= FPlaces.size())
        return nullptr;
    TResultPlace &place = FPlaces[position];
    return place.Parameter && place.Parameter->GetIndex() == Index ? &place : nullptr;
}

void TRecordingRead::ReadItem(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 200: {
        auto info = std::make_unique<TMonitorInfo>();
        VeltReader.FoldBegin(id);
        VeltReader.SetCurrentObject(info.get());
        Append(std::move(info));
        return;
    }
    // Item 205 stands before the data records, so a read that wants only headers and parameters
    // can end here.
    case 205:
        if (FAbortAfterParameters)
            VeltReader.Abort();
        else
            VeltReader.SkipItem();
        return;
    case 210: {
        auto parameter = std::make_unique<TParameterSerie>();
        // Taken before the move below; the object stays at its address when the list takes it
        // over.
        TParameterSerie *raw = parameter.get();
        VeltReader.FoldBegin(id);
        VeltReader.SetCurrentObject(raw);
        Append(std::move(parameter), raw);
        return;
    }
    case 220:
        ReadDataPoint(VeltReader);
        return;
    case 85:
        ReadRecordDelimiter(VeltReader);
        return;
    case 221:
        ReadAnalyzerSample(VeltReader);
        return;
    case 232:
        ReadVideoHeader(VeltReader);
        return;
    case 230:
        ReadVideoFrame(VeltReader);
        return;
    default:
        break;
    }
    TObject *current = VeltReader.GetCurrentObject();
    if (auto *parameter = dynamic_cast<TParameterSerie *>(current))
        parameter->ReadItem(id, VeltReader);
    else if (auto *monitor = dynamic_cast<TMonitorInfo *>(current))
        monitor->ReadItem(id, VeltReader);
    else if (auto *video = dynamic_cast<TVideoInfo *>(current))
        ReadVideoHeaderItem(id, VeltReader, *video);
    else
        VeltReader.SkipItem();
}

// The bytes lie in FPayload, which the next record overwrites, so decode them before reading on. A
// record longer than Size is read whole, which leaves the reader at the next one.
const char *TRecordingRead::RecordPayload(TVeltReader &VeltReader, int32_t Size)
{
    const int32_t length = VeltReader.ReadRecordLength();
    if (length < Size) {
        // Shorter than its layout: dropped without reading past the record.
        VeltReader.MoveRelative(length);
        return nullptr;
    }
    FPayload.resize(static_cast<size_t>(length));
    VeltReader.ReadRawBuffer(FPayload.data(), length);
    return FPayload.data();
}

// Index at 0, time at 2 and value at 10 make 2 + 8 + 8 = 18 bytes, kDataRecordSize.
void TRecordingRead::ReadDataPoint(TVeltReader &VeltReader)
{
    const char *payload = RecordPayload(VeltReader, kDataRecordSize);
    if (!payload)
        return;
    TResultPlace *place = PlaceOfParameter(ReadLittleEndian<uint16_t>(payload));
    if (!place)
        return;
    const double time = ReadLittleEndian<double>(payload + 2);
    const double value = ReadLittleEndian<double>(payload + 10);
    if (!Plottable(time, value))
        return;
    // The first record kept decides the kind of series: TSerie here, TPlexaDataSeries when an
    // analyzer sample comes first. Finish relies on a series existing wherever points were
    // collected.
    if (!place->Parameter->Serie)
        place->Parameter->Serie = std::make_unique<TSerie>(nullptr);
    place->Points.push_back(std::make_unique<TXYPoint>(time, value));
}

// A refusal raises the count that Finish logs, so ask once per record.
bool TRecordingRead::Plottable(double Time, double Value)
{
    if (IsPossibleTime(Time) && std::isfinite(Value))
        return true;
    ++FDroppedValues;
    return false;
}

void TRecordingRead::ReadRecordDelimiter(TVeltReader &VeltReader)
{
    const char *payload = RecordPayload(VeltReader, kDataRecordSize);
    if (!payload)
        return;
    TResultPlace *place = PlaceOfParameter(ReadLittleEndian<uint16_t>(payload));
    if (!place)
        return;
    const double time = ReadLittleEndian<double>(payload + 2);
    const double level = ReadLittleEndian<double>(payload + 10);
    if (!Plottable(time, level))
        return;
    if (!place->Parameter->Serie)
        place->Parameter->Serie = std::make_unique<TSerie>(nullptr);
    // Unlike a point, a delimiter goes straight into the data set and does not wait for Finish.
    place->Parameter->Serie->GetDataSet()->AddControlPoint(std::make_unique<TRecordDelimiterPoint>(time, level));
}

void TRecordingRead::ReadAnalyzerSample(TVeltReader &VeltReader)
{
    const char *payload = RecordPayload(VeltReader, kSampleHeadSize + kSampleStringFieldsSize + kSampleTailSize);
    if (!payload)
        return;
    // RecordPayload sized FPayload to the record, so this is its full length. The fixed fields
    // take 19 + 8 + 4 = 31 bytes: a record of 41 leaves at most 10 for the vial ID.
    const auto length = static_cast<int32_t>(FPayload.size());
    int32_t characterBytes = ReadLittleEndian<int32_t>(payload + kSampleHeadSize);
    // Such a stream counts the 4-byte element size in the length: a stored 14 means 10 bytes of
    // characters.
    if (VeltReader.StringLengthIncludesElementSize())
        characterBytes -= 4;
    // The vial ID must end before the attempt number, which must end within the record.
    if (characterBytes < 0 || characterBytes > length - kSampleHeadSize - kSampleStringFieldsSize - kSampleTailSize)
        return;
    TResultPlace *place = PlaceOfParameter(ReadLittleEndian<uint16_t>(payload));
    if (!place)
        return;
    const TAnalyseResult result = AnalyseResultFromOrdinal(static_cast<uint8_t>(payload[18]));
    if (result == arUnderDetectionLimit && FUndetectableValues == uvSkip)
        return;
    // With uvSetToZero the stored value is not looked at, so it cannot get the sample dropped; its
    // time still can.
    const double y = result == arUnderDetectionLimit && FUndetectableValues == uvSetToZero
                         ? 0
                         : ReadLittleEndian<double>(payload + 10);
    if (!Plottable(ReadLittleEndian<double>(payload + 2), y))
        return;
    auto point = std::make_unique<TPlexaDataPoint>(ReadLittleEndian<double>(payload + 2), y);
    point->AnalyseResult = result;
    const char *characters = payload + kSampleHeadSize + kSampleStringFieldsSize;
    point->VialID = DecodeText(characters, characterBytes, ReadLittleEndian<int32_t>(payload + kSampleHeadSize + 4));
    point->AttemptNo = ReadLittleEndian<int32_t>(characters + characterBytes);
    if (!place->Parameter->Serie)
        place->Parameter->Serie = std::make_unique<TPlexaDataSeries>(nullptr);
    place->Points.push_back(std::move(point));
}

// Each fold 232 adds its own TVideoInfo, but all share the one series made at the first.
void TRecordingRead::ReadVideoHeader(TVeltReader &VeltReader)
{
    auto info = std::make_unique<TVideoInfo>();
    VeltReader.FoldBegin(232);
    VeltReader.SetCurrentObject(info.get());
    Append(std::move(info));
    if (FVideoSerie)
        return;
    auto serie = std::make_unique<TVideoSerie>(nullptr);
    VideoDataSetOf(*serie).AVIFileNamePath = QFileInfo(FFileName).absolutePath() + QLatin1Char('/');
    serie->SetCaption(VideoCaption(QString()));
    // Frames whose time is no number are left out as they are added, and counted by the open.
    serie->GetDataSet()->SetLeavesOutUnplottablePoints(true);
    FVideoSerie = serie.get();
    Append(std::move(serie));
}

// FVideoSerie is set whenever a TVideoInfo is current, since ReadVideoHeader provides both.
void TRecordingRead::ReadVideoHeaderItem(int32_t id, TVeltReader &VeltReader, TVideoInfo &Info)
{
    Info.ReadItem(id, VeltReader);
    TVideoDataSet &dataSet = VideoDataSetOf(*FVideoSerie);
    if (id == 231) {
        dataSet.AVIFileNamesOnly.append(Info.AVIFileName);
        // Frames that follow belong to the file named last: after the third name the number is 2.
        dataSet.CurrentAVIFileNumber = static_cast<int32_t>(dataSet.AVIFileNamesOnly.size()) - 1;
    } else if (id == 203 || id == 204) {
        // Built anew for the name and for the ID, as either may come first; the one not yet read
        // is blank.
        FVideoSerie->SetCaption(VideoCaption(Info.PatientName + QLatin1Char(' ') + Info.PatientID));
    }
}

void TRecordingRead::ReadVideoFrame(TVeltReader &VeltReader)
{
    const char *payload = RecordPayload(VeltReader, kFrameRecordSize);
    if (!payload || !FVideoSerie)
        return;
    auto frame =
        std::make_unique<TVideoFrame>(ReadLittleEndian<double>(payload), ReadLittleEndian<int32_t>(payload + 8));
    // Noted now, because the next file name changes the current number while this frame still
    // waits.
    frame->AVIFileNumber = VideoDataSetOf(*FVideoSerie).CurrentAVIFileNumber;
    FVideoFrames.push_back(std::move(frame));
}

// Empties the count, the places and the frames, so a second call adds and logs nothing. The series
// stay, owned by the result list.
void TRecordingRead::Finish()
{
    if (FDroppedValues > 0)
        ProgramLog().Log(QStringLiteral("Recording \"%1\": %2 values that are no numbers or have a time that is no "
                                        "date were dropped")
                             .arg(QFileInfo(FFileName).fileName())
                             .arg(FDroppedValues));
    FDroppedValues = 0;
    for (TResultPlace &place : FPlaces) {
        if (place.Points.empty())
            continue;
        TQyvDataSet *dataSet = place.Parameter->Serie->GetDataSet();
        if (FContinuing) {
            // What arrived widens what was known: no pass over the points read before.
            for (std::unique_ptr<TXYPoint> &point : place.Points)
                if (const TXYPoint *added = dataSet->AppendPoint(std::move(point)))
                    dataSet->UpdateDataInformation(added, nullptr);
            place.Points.clear();
            continue;
        }
        // A first read hands over a parameter's points together and has the information worked out
        // once.
        dataSet->AddPoints(std::move(place.Points));
        dataSet->UpdateDataInformation(nullptr, nullptr);
    }
    if (FVideoSerie && !FVideoFrames.empty()) {
        TQyvDataSet *dataSet = FVideoSerie->GetDataSet();
        dataSet->AddPoints(std::move(FVideoFrames));
        dataSet->UpdateDataInformation(nullptr, nullptr);
    }
    FPlaces.clear();
    FVideoFrames.clear();
}
