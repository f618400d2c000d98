#include "core/persist/velt_writer.h"

#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/base/windows1252.h"

namespace {

const QString kHeaderWords = QStringLiteral("Qyv Zivazazaravaz Save File Header ");

} // namespace

void TVeltWriter::SetOutputStream(QIODevice *Value)
{
    FOutputStream = Value;
    FLevels.clear();
    FBuffers.assign(1, QByteArray());
    FCurrentCheckSum = 0;
}

void TVeltWriter::Emit(const void *Data, size_t Count)
{
    CurrentBuffer().append(static_cast<const char *>(Data), static_cast<qsizetype>(Count));
    if (IncludeChecksum)
        AddToChecksum(Data, Count);
}

void TVeltWriter::EmitInt32(int32_t Value)
{
    char bytes[4];
    WriteLittleEndian(bytes, Value);
    Emit(bytes, 4);
}

void TVeltWriter::FlushIfTopLevel()
{
    if (!FLevels.empty() || FBuffers[0].isEmpty())
        return;
    if (!FOutputStream)
        throw Exception(QStringLiteral("Exception:No Stream"));
    const QByteArray &bytes = FBuffers[0];
    if (FOutputStream->write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Could not write the file: %1").arg(FOutputStream->errorString()));
    // A finished top-level record: give back the memory its levels needed.
    FBuffers.assign(1, QByteArray());
}

void TVeltWriter::StartWriteSequence()
{
    FoldBegin(1);
    const QString star = IncludeChecksum ? QStringLiteral("*") : QString();
    WriteStringAnsi(9, star + kHeaderWords + QString::number(VersionMajor) + QLatin1Char('.') +
                           QString::number(VersionMinor));
}

void TVeltWriter::StopWriteSequence()
{
    FoldEnd();
}

void TVeltWriter::FoldBegin(int32_t Identifier)
{
    if (!IncludeChecksum) {
        // Without checksums a fold is written exactly like a group, but remembered as a fold.
        EmitInt32(Identifier);
        FLevels.push_back({0, true});
    } else {
        const uint8_t saved = FCurrentCheckSum;
        FCurrentCheckSum = 0;
        EmitInt32(Identifier); // counted in the new fold's sum, written to the enclosing level
        FLevels.push_back({saved, true});
    }
    if (FBuffers.size() <= FLevels.size())
        FBuffers.emplace_back();
    CurrentBuffer().clear();
}

bool TVeltWriter::FoldEnd()
{
    if (FLevels.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    if (!FLevels.back().Folding)
        throw Exception(QStringLiteral("Exception:Groups and foldings have been mixed up"));
    if (!IncludeChecksum) {
        CloseLevel();
        return true;
    }
    QByteArray &content = CurrentBuffer();
    const int32_t length = static_cast<int32_t>(content.size() + 1);
    char lengthBytes[4];
    WriteLittleEndian(lengthBytes, length);
    AddToChecksum(lengthBytes, 4);
    const uint8_t checksum = FCurrentCheckSum;
    content.append(static_cast<char>(checksum));
    // The fold's bytes sum to its checksum and the checksum byte adds it once more.
    const uint8_t parentSum = static_cast<uint8_t>(FLevels.back().CheckSum + 2 * checksum);
    FLevels.pop_back();
    QByteArray &parent = CurrentBuffer();
    parent.append(lengthBytes, 4);
    parent.append(content);
    content.clear();
    FCurrentCheckSum = parentSum;
    FlushIfTopLevel();
    return true;
}

void TVeltWriter::GroupBegin(int32_t Identifier)
{
    EmitInt32(Identifier);
    FLevels.push_back({0, false});
    if (FBuffers.size() <= FLevels.size())
        FBuffers.emplace_back();
    CurrentBuffer().clear();
}

void TVeltWriter::GroupEnd()
{
    if (FLevels.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    if (FLevels.back().Folding)
        throw Exception(QStringLiteral("Exception:Groups and foldings have been mixed up"));
    CloseLevel();
}

// Writes the level's length and then its content, already counted in the running checksum, into
// the enclosing level.
void TVeltWriter::CloseLevel()
{
    QByteArray &content = CurrentBuffer();
    FLevels.pop_back();
    EmitInt32(static_cast<int32_t>(content.size()));
    CurrentBuffer().append(content);
    content.clear();
    FlushIfTopLevel();
}

void TVeltWriter::WriteItemHeader(int32_t Identifier, int32_t Length)
{
    char bytes[8];
    WriteLittleEndian(bytes, Identifier);
    WriteLittleEndian(bytes + 4, Length);
    Emit(bytes, 8);
    FlushIfTopLevel();
}

void TVeltWriter::WriteIdentifier(int32_t Identifier)
{
    EmitInt32(Identifier);
    FlushIfTopLevel();
}

void TVeltWriter::WriteBoolean(int32_t Identifier, bool Value)
{
    char bytes[9];
    WriteLittleEndian(bytes, Identifier);
    WriteLittleEndian<int32_t>(bytes + 4, 1);
    bytes[8] = Value ? 1 : 0;
    Emit(bytes, sizeof bytes);
    FlushIfTopLevel();
}

void TVeltWriter::WriteInteger(int32_t Identifier, int32_t Value)
{
    char bytes[12];
    WriteLittleEndian(bytes, Identifier);
    WriteLittleEndian<int32_t>(bytes + 4, 4);
    WriteLittleEndian(bytes + 8, Value);
    Emit(bytes, sizeof bytes);
    FlushIfTopLevel();
}

void TVeltWriter::WriteDouble(int32_t Identifier, double Value)
{
    char bytes[16];
    WriteLittleEndian(bytes, Identifier);
    WriteLittleEndian<int32_t>(bytes + 4, 8);
    WriteLittleEndian(bytes + 8, Value);
    Emit(bytes, sizeof bytes);
    FlushIfTopLevel();
}

void TVeltWriter::WriteBuffer(int32_t Identifier, const void *Value, int32_t BufferSize)
{
    char bytes[8];
    WriteLittleEndian(bytes, Identifier);
    WriteLittleEndian(bytes + 4, BufferSize);
    Emit(bytes, 8);
    Emit(Value, static_cast<size_t>(BufferSize));
    FlushIfTopLevel();
}

void TVeltWriter::AppendSingleData(const void *DataBuffer, int32_t NumberOfBytes)
{
    Emit(DataBuffer, static_cast<size_t>(NumberOfBytes));
    FlushIfTopLevel();
}

void TVeltWriter::AppendString(const QString &Value)
{
    const auto count = static_cast<int32_t>(Value.size());
    char bytes[8];
    // Always the length rule of version 1.2 and later: the length counts the element-size field.
    WriteLittleEndian<int32_t>(bytes, count * 2 + 4);
    WriteLittleEndian<int32_t>(bytes + 4, 2);
    Emit(bytes, 8);
    if constexpr (std::endian::native == std::endian::little) {
        Emit(Value.utf16(), static_cast<size_t>(count) * 2);
    } else {
        for (QChar c : Value) {
            char unit[2];
            WriteLittleEndian<uint16_t>(unit, c.unicode());
            Emit(unit, 2);
        }
    }
    FlushIfTopLevel();
}

void TVeltWriter::AppendStringAnsi(const QString &Value)
{
    const QByteArray ansi = StringToWindows1252(Value);
    char bytes[8];
    WriteLittleEndian<int32_t>(bytes, static_cast<int32_t>(ansi.size()) + 4);
    WriteLittleEndian<int32_t>(bytes + 4, 1);
    Emit(bytes, 8);
    Emit(ansi.constData(), static_cast<size_t>(ansi.size()));
    FlushIfTopLevel();
}

void TVeltWriter::WriteString(int32_t Identifier, const QString &Value)
{
    EmitInt32(Identifier);
    AppendString(Value);
}

void TVeltWriter::WriteStringAnsi(int32_t Identifier, const QString &Value)
{
    EmitInt32(Identifier);
    AppendStringAnsi(Value);
}
