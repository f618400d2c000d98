#include "sources/saved_files/save_it.h"

#include "care/category_series/abstract_category_series.h"
#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "core/axis/axis.h"
#include "core/environment/log_master.h"
#include "core/environment/once_per_file_change.h"
#include "core/environment/regular_files.h"
#include "core/model/unique_parameter_information.h"
#include "core/persist/persist_it.h"
#include "core/persist/saved_file_bytes.h"
#include "core/persist/velt_editor.h"
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "core/series/serie_registry.h"
#include "platform/base/byte_order.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/saved_files/plot_settings.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/recording_read.h"
#include "sources/saved_files/saved_file_read_ahead.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <typeinfo>

namespace {

// Said once per change of the file, however often a view reads it again.
bool IsNewWarning(const QString &FileName, const QString &Topic)
{
    static QMutex guard;
    static TOncePerFileChange said;
    const QMutexLocker lock(&guard);
    return said.IsNew(FileName, Topic);
}

const QByteArray kHeaderText = QByteArrayLiteral("Qyv Zivazazaravaz Save File Header");
// The head CheckFileType reads first; the identity and kinds lie at the very start of a file.
constexpr qint64 kHeadBytes = 64 * 1024;
// What it reads at most when the head ran out: the kind, the identity and a recording's header
// stand before any data, in the first few KiB of every file the program writes, so a file whose
// head these bytes do not complete is damaged. The cap keeps the check of every file the data
// browser lists to a few milliseconds and megabytes whatever the file holds.
constexpr qint64 kCheckedBytesAtMost = 16 * 1024 * 1024;
constexpr qint64 kProbeBytes = 1024;

std::atomic<int64_t> FilesRead{0};

// Records 220, 85 and 221: a value, a record delimiter, an analyzer sample.
bool IsRecordingDataRecord(int32_t id) { return id == 220 || id == 85 || id == 221; }

// Ends a read made ahead: at what only the main thread may read, or when it is told to stop.
class EReadAheadEnds : public std::exception
{};

} // namespace

TSaveIt::TSaveIt(QObject *AOwner)
    : TComponent(AOwner), FVeltReader(std::make_unique<TVeltReader>()), FVeltWriter(std::make_unique<TVeltWriter>())
{
    FVeltWriter->VersionMajor = 2;
    FVeltWriter->VersionMinor = 0;
    FVeltWriter->IncludeChecksum = true;
}

TSaveIt::~TSaveIt() = default;

void TSaveIt::PrepareForNewSave()
{
    PatientID.clear();
    PatientLastName.clear();
    FileName.clear();
    SaveObject = nullptr;
    FileType = ftUnknown;
    ExtraFileInformation = efiTSerie;
    MinimumReservedSpaceForMonitorParameters = 500;
}

void TSaveIt::ClearResult()
{
    FXAxisList.clear();
    FYAxisList.clear();
    // Series leave their axes before the axes go.
    for (auto &object : ResultList)
        if (dynamic_cast<TSerieObject *>(object.get()))
            object.reset();
    ResultList.clear();
}

void TSaveIt::ForgetLastFile()
{
    FLastFileName.clear();
    FLastFileTime = QDateTime();
}

void TSaveIt::MakeSureThatTheCurrentFileIsReRead() { ForgetLastFile(); }

// Writing ------------------------------------------------------------------------------------------

void TSaveIt::Save()
{
    if (IsReadOnly)
        throw EIsReadOnly(QStringLiteral("Read only"));
    if (FileType != ftSaveSinglePlot && FileType != ftSingleSerie && FileType != ftSingleEventSerie)
        throw Exception(QStringLiteral("Exception:Incorrect filetype"));
    TWholeFileSave file(FileName);
    if (!file.Open())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.ErrorString()));
    TVeltWriter &writer = *FVeltWriter;
    writer.SetOutputStream(&file.Device());
    writer.StartWriteSequence();
    writer.FoldBegin(3);
    writer.WriteInteger(2, FileType);
    writer.WriteInteger(30, ExtraFileInformation);
    if (!PatientID.isEmpty())
        writer.WriteString(203, PatientID);
    if (!PatientLastName.isEmpty())
        writer.WriteString(204, PatientLastName);
    writer.FoldEnd();
    if (FileType == ftSaveSinglePlot) {
        writer.FoldBegin(1001);
        if (auto *plot = dynamic_cast<TQyvObjectPlot *>(SaveObject))
            plot->SaveToStream(writer);
    } else {
        writer.FoldBegin(1000);
        if (auto *serie = dynamic_cast<TSerieObject *>(SaveObject))
            serie->SaveToStream(writer);
    }
    writer.FoldEnd();
    writer.StopWriteSequence();
    writer.SetOutputStream(nullptr);
    if (!file.Commit())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.ErrorString()));
}

// Reading ------------------------------------------------------------------------------------------

void TSaveIt::Open()
{
    const QFileInfo info(FileName);
    if (!info.exists()) {
        FLastReadChecksumsCorrect = true;
        ForgetLastFile();
        ClearResult();
        FileType = ftUnknown;
        ExtraFileInformation = efiTSerie;
        PatientID.clear();
        PatientLastName.clear();
        return;
    }
    const QDateTime time = info.lastModified();
    if (!time.isValid())
        ForgetLastFile();
    std::erase_if(ResultList, [](const std::unique_ptr<TObject> &object) { return !object; });
    const TFileChangeStamp now = TFileChangeStamp::Of(FileName);
    const bool kept = FileName == FLastFileName && !ResultList.empty() && ResultIsWhole();
    // A recording is known by its stamp, to the nanosecond; another file by its time.
    if (kept &&
        (FRecordingPlace ? FRecordingPlace->Stamp.LooksUnchangedAt(now) : time.isValid() && time == FLastFileTime))
        return;
    // A recording that grew since it was read: only what was appended is read.
    if (kept && ReadAppendedRecords(now)) {
        FLastFileTime = time;
        FResultCounts = ResultCounts();
        return;
    }
    FStampBeforeRead = now;
    ForgetLastFile();
    KeepPlainPointsOfResult();
    ForgetRead();
    // The files named at the start were read while the splash waited.
    std::unique_ptr<TSaveIt> ahead;
    if (!FReadingAhead && !AbortAfterParameters)
        ahead = TSavedFileReadAhead::Take(FileName, UndetectableValues);
    const bool checksumsCorrect = ahead ? TakeResultOf(*ahead) : ReadFileIntoResult();
    ++FilesRead;
    FLastFileName = FileName;
    FLastFileTime = time;
    FResultCounts = ResultCounts();
    if (FReadingAhead) {
        // The open that takes this read judges it and says what it found.
        FLastReadChecksumsCorrect = checksumsCorrect;
        return;
    }
    // A torn series' closing checksums were never read; the warning below says so.
    FLastReadChecksumsCorrect = checksumsCorrect && !FLastReadSeriesTorn;
    if (FLastReadUnreadBytes > 0 && !FQuietAboutDamagedEnd && IsNewWarning(FileName, QStringLiteral("damaged end")))
        UIServices().ShowMessage(
            QCoreApplication::translate("TSaveIt", "The file \"%1\" ends in a damaged or incomplete record: its last "
                                                   "%2 bytes could not be read. What was recorded before them is "
                                                   "shown.")
                .arg(FileName)
                .arg(FLastReadUnreadBytes),
            mtWarning);
    if (!checksumsCorrect && IsNewWarning(FileName, QStringLiteral("checksum")))
        UIServices().ShowMessage(FileName + QStringLiteral(" has a checksum error."), mtError);
    ReportUnplottablePointsLeftOut();
    for (const auto &object : ResultList)
        if (auto *serie = dynamic_cast<TSerieObject *>(object.get()))
            serie->ShowUserMessagesRead(FileName);
}

int64_t TSaveIt::FilesReadSoFar() { return FilesRead.load(); }

std::vector<int32_t> TSaveIt::ResultCounts() const
{
    std::vector<int32_t> counts;
    for (const auto &object : ResultList) {
        const auto *parameter = dynamic_cast<const TParameterSerie *>(object.get());
        const TSerieObject *serie =
            parameter ? parameter->Serie.get() : dynamic_cast<const TSerieObject *>(object.get());
        counts.push_back(serie && serie->GetDataSet() ? serie->GetDataSet()->Count() : -1);
    }
    return counts;
}

bool TSaveIt::ResultIsWhole() const { return ResultCounts() == FResultCounts; }

void TSaveIt::KeepPlainPointsOfResult()
{
    for (const auto &object : ResultList) {
        auto *serie = dynamic_cast<TSerieObject *>(object.get());
        TQyvDataSet *dataSet = serie ? serie->GetDataSet() : nullptr;
        // A data set or list a shown series shares stays with it.
        if (!dataSet || dataSet->GetNoOfUsers() > 1 || dataSet->SharesPoints())
            continue;
        TPointList points = dataSet->TakePointList();
        FSparePoints.reserve(FSparePoints.size() + points.size());
        for (std::unique_ptr<TXYPoint> &point : points) {
            const TXYPoint &kind = *point;
            if (typeid(kind) == typeid(TXYPoint))
                FSparePoints.push_back(std::move(point));
        }
    }
}

void TSaveIt::DropSparePoints()
{
    if (FSerieWithSpares)
        FSerieWithSpares->TakeSparePoints();
    FSerieWithSpares = nullptr;
    FSparePoints.clear();
}

void TSaveIt::ForgetRead()
{
    ClearResult();
    FileType = ftUnknown;
    ExtraFileInformation = efiTSerie;
    PatientID.clear();
    PatientLastName.clear();
    FLastReadChecksumsCorrect = false;
    FLastReadUnreadBytes = 0;
    FLastReadSeriesTorn = false;
    FRecordingPlace.reset();
}

bool TSaveIt::ReadFileIntoResult()
{
    // A listing wants a recording's headers and parameters alone, which stand before its records
    // in its first kilobytes: its head is read first, and the rest only when the head does not
    // reach the reserve the read ends at.
    if (AbortAfterParameters) {
        const TSavedFileBytes head = ReadSavedFileBytes(FileName, kHeadBytes);
        if (!head.Cut)
            return ReadBytesIntoResult(head);
        try {
            const bool checksumsCorrect = ReadBytesIntoResult(head);
            if (FVeltReader->AbortPosition >= 0)
                return checksumsCorrect;
        } catch (const Exception &) {
        }
        ForgetRead();
    }
    return ReadBytesIntoResult(ReadSavedFileBytes(FileName));
}

bool TSaveIt::ReadBytesIntoResult(const TSavedFileBytes &File)
{
    const QByteArray &bytes = File.Bytes;
    TVeltReader &reader = *FVeltReader;
    const TScopeExit clear([this, &reader] {
        DropSparePoints();
        FDefinitionsBeingRead.clear();
        reader.OnLevelEnded = nullptr;
        FinishRecordingRead();
    });
    reader.OnLevelEnded = [this](TVeltReader *, uint8_t, bool) { DefinitionFoldsEnded(); };
    // Where the whole records read so far end: top-level records of a recording, any item else.
    int64_t wholeRecordsEnd = -1;
    // Where a recording's first data record stands: its headers, parameters and reserve before.
    int64_t firstRecord = -1;
    bool checksumsCorrect = true;
    try {
        checksumsCorrect = reader.ReadStream(bytes, [this, &wholeRecordsEnd, &firstRecord](int32_t id, TVeltReader &r) {
            if (FRecordingRead && r.GetCurrentLevel() == 0) {
                wholeRecordsEnd = r.GetPosition() - 4;
                if (firstRecord < 0 && IsRecordingDataRecord(id))
                    firstRecord = wholeRecordsEnd;
            }
            ReadCallback(id, r);
            if (!FRecordingRead || r.GetCurrentLevel() == 0)
                wholeRecordsEnd = r.GetPosition();
        });
    } catch (const Exception &) {
        // A recording grows record by record, a saved series point by point: one cut short (a
        // crash, a full disk) or damaged at its end leaves everything before it readable, and
        // those are the patient's values.
        // A file whose records stopped being records before their fold's end was read up to
        // there, and everything in it up to there is kept the same way.
        const bool damaged = File.Damaged && reader.RanOutOfData();
        if (wholeRecordsEnd < 0 || !(FRecordingRead || KeepsATornSeries(damaged)))
            throw;
        // A damaged file's bytes were read to their end, the last fold's checksum byte included.
        FLastReadUnreadBytes =
            std::max<int64_t>(damaged ? File.BytesBehind : bytes.size() + File.BytesBehind - wholeRecordsEnd, 1);
        FLastReadSeriesTorn = !FRecordingRead;
        return checksumsCorrect;
    }
    // Bytes behind the file's outermost record belong to no record: a damaged end, warned of as
    // one, though everything before them was read whole.
    FLastReadUnreadBytes = File.BytesBehind;
    if (FileType == ftMonitorData && File.BytesBehind == 0 && !AbortAfterParameters)
        KeepRecordingPlace(bytes, firstRecord < 0 ? bytes.size() : firstRecord);
    return checksumsCorrect;
}

bool TSaveIt::TakeResultOf(TSaveIt &Ahead)
{
    ResultList = std::move(Ahead.ResultList);
    FXAxisList = std::move(Ahead.FXAxisList);
    FYAxisList = std::move(Ahead.FYAxisList);
    FileType = Ahead.FileType;
    ExtraFileInformation = Ahead.ExtraFileInformation;
    PatientID = Ahead.PatientID;
    PatientLastName = Ahead.PatientLastName;
    FLastReadUnreadBytes = Ahead.FLastReadUnreadBytes;
    FLastReadSeriesTorn = Ahead.FLastReadSeriesTorn;
    return Ahead.FLastReadChecksumsCorrect;
}

bool TSaveIt::ReadAhead(const std::atomic<bool> &Stop)
{
    FReadingAhead = true;
    FStopReadingAhead = &Stop;
    try {
        Open();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool TSaveIt::KeepsATornSeries(bool Damaged)
{
    if (!Damaged && FileType != ftSingleSerie && FileType != ftSingleEventSerie)
        return false;
    bool kept = Damaged;
    for (const auto &object : ResultList)
        if (auto *serie = dynamic_cast<TSerieObject *>(object.get()); serie && serie->GetDataSet()) {
            // The end of its fold, which completes it, was never read.
            serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
            kept = true;
        }
    return kept;
}

void TSaveIt::ReportUnplottablePointsLeftOut()
{
    int64_t leftOut = 0;
    for (const auto &object : ResultList) {
        auto *serie = dynamic_cast<TSerieObject *>(object.get());
        if (TQyvDataSet *dataSet = serie ? serie->GetDataSet() : nullptr) {
            leftOut += dataSet->GetUnplottablePointsLeftOut();
            // What is done to the series later is no read.
            dataSet->SetLeavesOutUnplottablePoints(false);
        }
    }
    if (leftOut > 0)
        ProgramLog().Log(QStringLiteral("Saved file \"%1\": %2 values that are no numbers were left out")
                             .arg(QFileInfo(FileName).fileName())
                             .arg(leftOut));
}

void TSaveIt::FinishRecordingRead()
{
    if (!FRecordingRead)
        return;
    FRecordingRead->Finish();
    FRecordingRead.reset();
}

void TSaveIt::ReadCallback(int32_t id, TVeltReader &VeltReader)
{
    if (FStopReadingAhead && FStopReadingAhead->load(std::memory_order_relaxed))
        throw EReadAheadEnds();
    if (FRecordingRead && id != 30) {
        FRecordingRead->ReadItem(id, VeltReader);
        return;
    }
    switch (id) {
    case 2:
        FileType = static_cast<TQyvFileType>(std::clamp(VeltReader.ReadInteger(), 0, int32_t{ftDrugDoseSerie}));
        if ((FileType == ftMonitorData || FileType == ftVideoFileController) && !FRecordingRead)
            FRecordingRead =
                std::make_unique<TRecordingRead>(ResultList, FileName, UndetectableValues, AbortAfterParameters);
        return;
    case 3:
    case 1000:
        VeltReader.FoldBegin(id);
        return;
    case 30:
        ExtraFileInformation =
            static_cast<TExtraFileInformation>(std::clamp(VeltReader.ReadInteger(), 0, int32_t{efiTStdSEMSerie}));
        return;
    case 203:
    case 204:
    case 301:
    case 302:
    case 300:
        ReadIdentityOrDrugHeader(id, VeltReader);
        return;
    case 1001:
    case 8: {
        VeltReader.FoldBegin(id);
        auto plotTemplate = std::make_unique<TPlotTemplate>();
        VeltReader.SetCurrentObject(plotTemplate.get());
        ResultList.push_back(std::move(plotTemplate));
        return;
    }
    case 5:
    case 6:
        ReadAxisFold(id, VeltReader);
        return;
    case -6:
    case -7:
        ReadDefinitionFold(id, VeltReader);
        return;
    case 70:
        ReadComment(VeltReader);
        return;
    default:
        break;
    }
    if (IsStoredSeriesRecord(id))
        ReadSerieFold(id, VeltReader);
    else
        ReadCurrentObjectItem(id, VeltReader);
}

void TSaveIt::ReadIdentityOrDrugHeader(int32_t id, TVeltReader &VeltReader)
{
    TObject *current = VeltReader.GetCurrentObject();
    if (id == 300 && !current) {
        // A group in the unchecksummed drug-dose files.
        auto info = std::make_unique<TDrugInfo>();
        VeltReader.FoldBegin(id);
        VeltReader.SetCurrentObject(info.get());
        ResultList.push_back(std::move(info));
        return;
    }
    auto *drug = dynamic_cast<TDrugInfo *>(current);
    if (drug)
        drug->ReadItem(id, VeltReader);
    // The identity is the file's wherever it stands, in the drug header as well.
    if (id == 203)
        PatientID = drug ? drug->PatientID : VeltReader.ReadString();
    else if (id == 204)
        PatientLastName = drug ? drug->PatientName : VeltReader.ReadString();
    else if (!drug)
        ReadCurrentObjectItem(id, VeltReader);
}

void TSaveIt::ReadAxisFold(int32_t id, TVeltReader &VeltReader)
{
    const bool horizontal = id == 5;
    auto axis = std::make_unique<TAxis>(nullptr, TPoint{0, 0}, horizontal ? TPoint{1, 0} : TPoint{0, 1});
    VeltReader.FoldBegin(id);
    VeltReader.SetCurrentObject(axis.get());
    (horizontal ? FXAxisList : FYAxisList).push_back(axis.get());
    ResultList.push_back(std::move(axis));
}

void TSaveIt::ReadSerieFold(int32_t id, TVeltReader &VeltReader)
{
    if (FReadingAhead && (id == -13 || id == -37))
        throw EReadAheadEnds();
    std::unique_ptr<TSerieObject> serie = CreateSeries(id, nullptr);
    if (!serie) {
        VeltReader.SkipItem();
        return;
    }
    // The data set's identity items are recorded here.
    serie->GetDataSet()->SetCustomUniqueParameterInformation(std::make_unique<TUniqueParameterInformation>());
    // A value that is no number leaves a plot blank and breaks every date routine.
    serie->GetDataSet()->SetLeavesOutUnplottablePoints(true);
    // The points of the result read before are filled again: the series read last passes on
    // those it left.
    if (FSerieWithSpares)
        FSparePoints = FSerieWithSpares->TakeSparePoints();
    FSerieWithSpares = FSparePoints.empty() ? nullptr : serie.get();
    if (FSerieWithSpares)
        serie->SetSparePoints(std::move(FSparePoints));
    VeltReader.FoldBegin(id);
    VeltReader.SetCurrentObject(serie.get());
    ResultList.push_back(std::move(serie));
}

void TSaveIt::ReadDefinitionFold(int32_t id, TVeltReader &VeltReader)
{
    if (FReadingAhead)
        throw EReadAheadEnds();
    std::unique_ptr<TObject> definition;
    if (id == -6)
        definition = std::make_unique<TCategorization>();
    else
        definition = std::make_unique<TCareEventSet>();
    // Handed to the category series once read whole: the series pools what it takes.
    auto *series = dynamic_cast<TAbstractCategorySeries *>(VeltReader.GetCurrentObject());
    VeltReader.FoldBegin(id);
    VeltReader.SetCurrentObject(definition.get());
    FDefinitionsBeingRead.push_back({VeltReader.GetCurrentLevel(), std::move(definition), series});
}

void TSaveIt::DefinitionFoldsEnded()
{
    while (!FDefinitionsBeingRead.empty() && FVeltReader->GetCurrentLevel() < FDefinitionsBeingRead.back().Level) {
        TDefinitionBeingRead done = std::move(FDefinitionsBeingRead.back());
        FDefinitionsBeingRead.pop_back();
        auto *persist = dynamic_cast<IPersistIT *>(done.Definition.get());
        persist->CompleteObjectLoadingI();
        if (done.Series)
            done.Series->AttachObjectI(std::move(done.Definition));
    }
}

void TSaveIt::ReadComment(TVeltReader &VeltReader)
{
    // The length is checked against the bytes left before anything is allocated for it.
    int32_t length = VeltReader.ReadRecordLength();
    char sizeField[4];
    VeltReader.ReadRawBuffer(sizeField, 4);
    const int32_t elementSize = ReadLittleEndian<int32_t>(sizeField);
    if (VeltReader.StringLengthIncludesElementSize())
        length -= 4;
    if (length < 0)
        throw Exception(QStringLiteral("Exception:Error in file"));
    QByteArray characters(length, Qt::Uninitialized);
    VeltReader.ReadRawBuffer(characters.data(), length);
    // The document's bytes were stored as the first half of the character data.
    if (elementSize == 2)
        characters.truncate(length / 2);
    auto comment = std::make_unique<TRichTextObject>();
    comment->SetRichTextCommentStream(characters);
    ResultList.push_back(std::move(comment));
}

void TSaveIt::ReadCurrentObjectItem(int32_t id, TVeltReader &VeltReader)
{
    TObject *current = VeltReader.GetCurrentObject();
    if (!current) {
        VeltReader.SkipItem();
        return;
    }
    if (auto *serie = dynamic_cast<TSerieObject *>(current)) {
        if (id == 12) {
            // A position beyond the axes read so far leaves the series without an X axis.
            const int32_t index = VeltReader.ReadInteger();
            if (index >= 0 && static_cast<size_t>(index) < FXAxisList.size())
                serie->SetUseXAxis(FXAxisList[static_cast<size_t>(index)]);
        } else if (id == 13) {
            // Beyond them the first Y axis, none when no Y axis was read.
            const int32_t index = VeltReader.ReadInteger();
            if (index >= 0 && static_cast<size_t>(index) < FYAxisList.size())
                serie->SetUseYAxis(FYAxisList[static_cast<size_t>(index)]);
            else
                serie->SetUseYAxis(FYAxisList.empty() ? nullptr : FYAxisList.front());
        } else if (VeltReader.VersionMajor >= 2 || !ReadLegacyPoint(id, VeltReader, *serie)) {
            serie->ReadItemFromStream(id, VeltReader);
        }
    } else if (auto *plotTemplate = dynamic_cast<TPlotTemplate *>(current)) {
        plotTemplate->GetPlotSettings().ReadItemFromStream(id, VeltReader);
    } else if (auto *persist = dynamic_cast<IPersistIT *>(current)) {
        persist->ReadItemFromStreamI(id, VeltReader);
    } else {
        VeltReader.SkipItem();
    }
}

// Head, identity and probe -------------------------------------------------------------------------

bool TSaveIt::CheckFileType()
{
    ForgetLastFile();
    ClearResult();
    // What the file does not say must not be left over from the file probed before it.
    FileType = ftUnknown;
    ExtraFileInformation = efiTSerie;
    PatientID.clear();
    PatientLastName.clear();
    FFileTypeFound = false;
    FExtraInformationFound = false;
    FHeaderFound = false;
    QFile file(FileName);
    // The data browser checks every file it lists: a pipe or a device must not hold it.
    if (!OpenRegularFileForReading(file))
        throw EInOutError(IsSpecialFile(FileName)
                              ? NotAFileText(FileName)
                              : QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QByteArray head = file.read(kHeadBytes);
    const auto callback = [this](int32_t id, TVeltReader &r) { CheckFileTypeCallback(id, r); };
    TVeltReader &reader = *FVeltReader;
    try {
        reader.ReadStream(head, callback);
    } catch (const Exception &) {
        // Only a head cut off before the read was done calls for more of the file; bytes that
        // are no stream of ours are refused as they are, however large the file.
        if (!reader.RanOutOfData() || file.atEnd())
            throw;
        ClearResult();
        FFileTypeFound = false;
        FExtraInformationFound = false;
        FHeaderFound = false;
        reader.ReadStream(head + file.read(kCheckedBytesAtMost - head.size()), callback);
    }
    return FFileTypeFound;
}

void TSaveIt::CheckFileTypeCallback(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 2:
        FileType = static_cast<TQyvFileType>(std::clamp(VeltReader.ReadInteger(), 0, int32_t{ftDrugDoseSerie}));
        FFileTypeFound = true;
        return;
    case 3:
        VeltReader.FoldBegin(id);
        return;
    case 30:
        ExtraFileInformation =
            static_cast<TExtraFileInformation>(std::clamp(VeltReader.ReadInteger(), 0, int32_t{efiTStdSEMSerie}));
        FExtraInformationFound = true;
        return;
    case 200:
    case 300: {
        // A recording's or drug file's own header; its texts belong to it, not to the identity.
        std::unique_ptr<TObject> info;
        if (id == 200)
            info = std::make_unique<TMonitorInfo>();
        else
            info = std::make_unique<TDrugInfo>();
        VeltReader.FoldBegin(id);
        VeltReader.SetCurrentObject(info.get());
        ResultList.push_back(std::move(info));
        FHeaderFound = true;
        return;
    }
    default:
        break;
    }
    TObject *current = VeltReader.GetCurrentObject();
    if (auto *monitor = dynamic_cast<TMonitorInfo *>(current)) {
        monitor->ReadItem(id, VeltReader);
        return;
    }
    if (auto *drug = dynamic_cast<TDrugInfo *>(current)) {
        drug->ReadItem(id, VeltReader);
        return;
    }
    if (id == 203) {
        PatientID = VeltReader.ReadString();
        return;
    }
    if (id == 204) {
        PatientLastName = VeltReader.ReadString();
        return;
    }
    const bool headerKind = FileType == ftMonitorData || FileType == ftDrugDoseSerie;
    if (headerKind ? FHeaderFound : FFileTypeFound && FExtraInformationFound)
        VeltReader.Abort();
    else
        VeltReader.SkipItem();
}

bool TSaveIt::GetPatientInformation(QString &Name, QString &ID)
{
    // A file that cannot be opened for writing reports false: its identity could not be changed.
    if (QFile file(FileName); !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    bool nameFound = false;
    bool idFound = false;
    const auto readIdentity = [&](const QByteArray &Bytes) {
        TVeltReader reader;
        reader.ReadStream(Bytes, [&](int32_t id, TVeltReader &r) {
            switch (id) {
            case 3:
            case 200:
            case 232:
            case 300:
                r.FoldBegin(id);
                break;
            case 203:
                ID = r.ReadString();
                idFound = true;
                break;
            case 204:
                Name = r.ReadString();
                nameFound = true;
                break;
            default:
                r.SkipItem();
            }
            if (idFound && nameFound)
                r.Abort();
        });
    };
    try {
        // The identity stands in the file's first records: the rest is read only when they
        // reach past its head.
        const TSavedFileBytes head = ReadSavedFileBytes(FileName, kHeadBytes);
        try {
            readIdentity(head.Bytes);
        } catch (const Exception &) {
            if (!head.Cut)
                throw;
        }
        if (head.Cut && !(idFound && nameFound)) {
            idFound = nameFound = false;
            readIdentity(ReadSavedFileBytes(FileName).Bytes);
        }
    } catch (const std::exception &) {
        return false;
    }
    return idFound && nameFound;
}

bool TSaveIt::SetPatientInformation(const QString &strNewFirstName, const QString &strNewLastName,
                                    const QString &strNewID, const std::vector<TIdentityReplacement> &AlsoOld)
{
    ForgetLastFile();
    ClearResult();
    TVeltEditor editor;
    editor.ScanFile(FileName);
    editor.SetPatientInformation(strNewFirstName, strNewLastName, strNewID, AlsoOld);
    editor.SaveToFile(FileName, false);
    return true;
}

bool TSaveIt::TestForPossibleVorelFile() const
{
    QFile file(FileName);
    if (!OpenRegularFileForReading(file))
        return false;
    return file.read(kProbeBytes).contains(kHeaderText);
}
