// The writers of monitor recordings and video controllers. Their records are appended without
// checksums to the end of the file, so a recording grows while it is made; only a parameter fold
// goes into the reserve near the file's start.
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "platform/base/byte_order.h"
#include "platform/base/scope_exit.h"
#include "platform/base/whole_file_save.h"
#include "sources/saved_files/recording_headers.h"
#include "sources/saved_files/save_it.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The bytes the calls write through an unchecksummed version 2.0 writer.
QByteArray RecordingBytes(const std::function<void(TVeltWriter &)> &Calls)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TVeltWriter writer;
    writer.VersionMajor = 2;
    writer.VersionMinor = 0;
    writer.IncludeChecksum = false;
    writer.SetOutputStream(&buffer);
    Calls(writer);
    return bytes;
}

[[noreturn]] void RaiseWriteError(const QString &FileName, const QString &Reason)
{
    throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, Reason));
}

void AppendToFile(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    // Unbuffered, so that a failing write reports the system's reason itself.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        RaiseWriteError(FileName, file.errorString());
    const qint64 lengthBefore = file.size();
    // A write that is cut short (the disk filled in the middle) is tried on, so that its failure
    // comes with the system's reason.
    qint64 written = 0;
    while (written < Bytes.size()) {
        const qint64 now = file.write(Bytes.constData() + written, Bytes.size() - written);
        if (now <= 0)
            break;
        written += now;
    }
    if (written == Bytes.size())
        return;
    const QString reason = file.errorString();
    // A record written in part would make the reader take the next one's bytes for its own.
    file.resize(lengthBefore);
    RaiseWriteError(FileName, reason);
}

void WriteReserve(TVeltWriter &Writer, int32_t Length)
{
    Writer.WriteItemHeader(205, Length);
    const QByteArray zeros(std::max(Length, 0), '\0');
    Writer.AppendSingleData(zeros.constData(), static_cast<int32_t>(zeros.size()));
}

// A data record 220 or 85: index, time and a value.
QByteArray DataRecord(int32_t Identifier, uint16_t Index, double Time, double Value)
{
    QByteArray bytes;
    AppendLittleEndian<int32_t>(bytes, Identifier);
    AppendLittleEndian<int32_t>(bytes, 18);
    AppendLittleEndian<uint16_t>(bytes, Index);
    AppendLittleEndian<double>(bytes, Time);
    AppendLittleEndian<double>(bytes, Value);
    return bytes;
}

// Where the reserve fold 205 begins and how long its content is.
struct TReserve
{
    int64_t Position = -1;
    int32_t Length = 0;
};

TReserve FindReserve(const QByteArray &File)
{
    TReserve reserve;
    TVeltReader reader;
    reader.ReadStream(File, [&reserve](int32_t id, TVeltReader &r) {
        if (id != 205) {
            r.SkipItem();
            return;
        }
        reserve.Position = r.GetPosition() - 4;
        reserve.Length = r.ReadRecordLength();
        r.Abort();
    });
    return reserve;
}

} // namespace

void TSaveIt::OpenForWriter(bool ParametersOnly)
{
    const bool abortAfterParameters = AbortAfterParameters;
    AbortAfterParameters = ParametersOnly;
    const TScopeExit restore([this, abortAfterParameters] {
        AbortAfterParameters = abortAfterParameters;
        ForgetLastFile();
    });
    ForgetLastFile();
    Open();
}

void TSaveIt::InitiateMonitorSaveFile(const QString &MonitorName, const QString &MonitorID, const QString &APatientID,
                                      const QString &PatientName)
{
    FileType = ftMonitorData;
    ExtraFileInformation = efiTSerie;
    // An empty file is one its writer made to take the lock on before writing anything.
    if (!QFileInfo::exists(FileName) || QFileInfo(FileName).size() == 0) {
        AppendToFile(FileName, RecordingBytes([&](TVeltWriter &writer) {
                         writer.StartWriteSequence();
                         writer.FoldBegin(3);
                         writer.WriteInteger(2, ftMonitorData);
                         writer.WriteInteger(30, efiTSerie);
                         writer.FoldEnd();
                         writer.FoldBegin(200);
                         writer.WriteString(201, MonitorName);
                         writer.WriteString(202, MonitorID);
                         writer.WriteString(203, APatientID);
                         writer.WriteString(204, PatientName);
                         writer.FoldEnd();
                         WriteReserve(writer, MinimumReservedSpaceForMonitorParameters);
                         writer.StopWriteSequence();
                     }));
        ForgetLastFile();
        if (OnFileStructureChanged)
            OnFileStructureChanged(FileName);
        return;
    }
    // Read whole, quietly: a damaged end is cut off below instead of shown.
    const bool quietBefore = FQuietAboutDamagedEnd;
    FQuietAboutDamagedEnd = true;
    const TScopeExit loud([this, quietBefore] { FQuietAboutDamagedEnd = quietBefore; });
    OpenForWriter(false);
    if (FileType != ftMonitorData)
        throw Exception(QStringLiteral("Exception:Incorrect filetype"));
    bool found = false;
    for (const auto &object : ResultList) {
        const auto *info = dynamic_cast<const TMonitorInfo *>(object.get());
        if (!info)
            continue;
        if (info->Monitor != MonitorName || info->MonitorID != MonitorID || info->PatientID != APatientID ||
            info->PatientName != PatientName)
            throw Exception(QStringLiteral("Exception:The existing file does not match!"));
        found = true;
    }
    if (!found)
        throw Exception(QStringLiteral("Exception:No MonitorInfo!"));
    if (FLastReadUnreadBytes > 0)
        CutOffDamagedEnd();
}

void TSaveIt::CutOffDamagedEnd()
{
    QFile file(FileName);
    const qint64 wholeRecords = file.size() - FLastReadUnreadBytes;
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !file.resize(wholeRecords))
        RaiseWriteError(FileName, file.errorString());
    FLastReadUnreadBytes = 0;
}

void TSaveIt::WriteParameterIndex(int32_t Index, const QString &ParamName, const QString &ParamMeasurementPlace,
                                  const QString &ParamExtraName, const QString &ParameterId, const QString &ParamUnit)
{
    const QByteArray fold = RecordingBytes([&](TVeltWriter &writer) {
        writer.FoldBegin(210);
        writer.WriteInteger(211, Index);
        writer.WriteString(212, ParamName);
        writer.WriteString(213, ParamMeasurementPlace);
        writer.WriteString(214, ParamExtraName);
        writer.WriteString(215, ParamUnit);
        writer.WriteString(216, ParameterId);
        writer.FoldEnd();
    });
    ForgetLastFile();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        RaiseWriteError(FileName, file.errorString());
    const QByteArray bytes = file.readAll();
    const TReserve reserve = FindReserve(bytes);
    if (reserve.Position < 0)
        throw Exception(QStringLiteral("Exception:No reserved space for parameters!"));
    const auto foldSize = static_cast<int32_t>(fold.size());
    if (foldSize < reserve.Length) {
        // The fold and a shorter reserve take the old reserve's place; the rest of it stays zero.
        QByteArray head = fold;
        AppendLittleEndian<int32_t>(head, 205);
        AppendLittleEndian<int32_t>(head, reserve.Length - foldSize);
        if (!file.seek(reserve.Position) || file.write(head) != head.size() || !file.flush())
            RaiseWriteError(FileName, file.errorString());
        return;
    }
    file.close();
    // A larger reserve: everything behind the old one moves, so the file is replaced whole and an
    // interruption leaves the old recording as it was.
    const int32_t newLength =
        static_cast<int32_t>(std::max<int64_t>(reserve.Position, MinimumReservedSpaceForMonitorParameters));
    const int64_t behindOldReserve = reserve.Position + 8 + reserve.Length;
    QByteArray newBytes = bytes.left(reserve.Position) + fold;
    AppendLittleEndian<int32_t>(newBytes, 205);
    AppendLittleEndian<int32_t>(newBytes, newLength);
    newBytes += QByteArray(newLength, '\0') + bytes.mid(behindOldReserve);
    if (const auto failure = SaveWholeFile(FileName, newBytes))
        RaiseWriteError(FileName, *failure);
}

void TSaveIt::WriteSingleMonitorData(uint16_t Index, double Time, double YValue)
{
    ForgetLastFile();
    AppendToFile(FileName, DataRecord(220, Index, Time, YValue));
}

void TSaveIt::WriteMonitorRecordingDelimiter(uint16_t Index, double Time, int32_t Level)
{
    ForgetLastFile();
    AppendToFile(FileName, DataRecord(85, Index, Time, Level));
}

void TSaveIt::InitiateVideoController(const QString &AVIFileName, const QString &APatientID, const QString &PatientName)
{
    FileType = ftVideoFileController;
    // The controller names its AVI files without their folder: they lie beside it.
    const QString aviName = QFileInfo(AVIFileName).fileName();
    const auto videoHeader = [&](TVeltWriter &writer) {
        writer.FoldBegin(232);
        writer.WriteString(231, aviName);
        writer.WriteString(203, APatientID);
        writer.WriteString(204, PatientName);
        writer.FoldEnd();
    };
    if (!QFileInfo::exists(FileName)) {
        AppendToFile(FileName, RecordingBytes([&](TVeltWriter &writer) {
                         writer.StartWriteSequence();
                         writer.StopWriteSequence();
                         writer.FoldBegin(3);
                         writer.WriteInteger(2, ftVideoFileController);
                         writer.WriteInteger(30, ExtraFileInformation);
                         writer.FoldEnd();
                         videoHeader(writer);
                     }));
        ForgetLastFile();
        if (OnFileStructureChanged)
            OnFileStructureChanged(FileName);
        return;
    }
    OpenForWriter(false);
    if (FileType != ftVideoFileController)
        throw Exception(QStringLiteral("Exception:Incorrect filetype"));
    const TVideoInfo *last = nullptr;
    for (const auto &object : ResultList) {
        const auto *info = dynamic_cast<const TVideoInfo *>(object.get());
        if (!info)
            continue;
        if (info->PatientID != APatientID || info->PatientName != PatientName)
            throw Exception(QStringLiteral("Exception:The existing file does not match!"));
        last = info;
    }
    if (!last)
        throw Exception(QStringLiteral("Exception:No Header!"));
    if (last->AVIFileName != aviName)
        AppendToFile(FileName, RecordingBytes(videoHeader));
}

void TSaveIt::WriteSingleVideoFrame(double Time, int32_t Frame)
{
    QByteArray bytes;
    AppendLittleEndian<int32_t>(bytes, 230);
    AppendLittleEndian<int32_t>(bytes, 12);
    AppendLittleEndian<double>(bytes, Time);
    AppendLittleEndian<int32_t>(bytes, Frame);
    ForgetLastFile();
    AppendToFile(FileName, bytes);
}

void TSaveIt::InsertEmptySpace(int32_t Length)
{
    ForgetLastFile();
    AppendToFile(FileName, RecordingBytes([Length](TVeltWriter &writer) { WriteReserve(writer, Length); }));
}

void TSaveIt::AppendDrugDose(const QString &, const QString &, const QString &, const QString &, const QString &,
                             double, double, bool &)
{
}
