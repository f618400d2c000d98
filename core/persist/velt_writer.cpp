/*
 * Builds tagged records in little-endian order in FBuffer and hands each finished top-level record
 * to the output device. Opening a fold or group pushes an entry on FLevels and reserves four bytes
 * for its length; closing it pops the entry and fills them in, so nested items stay in memory
 * until the outermost level closes. With IncludeChecksum set, a running byte sum follows the
 * emitted bytes, and a fold saves it, restarts it and merges its own sum back. Begin and end calls
 * must match in kind and order.
 */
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
    // A level left over from the previous stream would keep FlushIfTopLevel from writing, and old
    // bytes or sums would end up in the new stream.
    FLevels.clear();
    FBuffer.clear();
    FCurrentCheckSum = 0;
}

void TVeltWriter::EmitInt32(int32_t Value)
{
    char bytes[4];
    WriteLittleEndian(bytes, Value);
    Emit(bytes, 4);
}

void TVeltWriter::FlushIfTopLevel()
{
    // An empty buffer returns before the device check, so a missing device is reported only when
    // there are bytes to write.
    if (!FLevels.empty() || FBuffer.empty())
        return;
    if (!FOutputStream)
        throw Exception(QStringLiteral("Exception:No Stream"));
    // A device may accept fewer bytes than offered, so a short count is an error just like -1.
    if (FOutputStream->write(FBuffer.data(), static_cast<qint64>(FBuffer.size())) !=
        static_cast<qint64>(FBuffer.size()))
        throw EInOutError(QStringLiteral("Could not write the file: %1").arg(FOutputStream->errorString()));
    // The memory stays with the writer for its next record; a writer lives for one or a few saves.
    FBuffer.clear();
}

void TVeltWriter::StartWriteSequence()
{
    // The fold stays open after the header, so the records written up to StopWriteSequence become
    // its content and reach the device together.
    FoldBegin(1);
    const QString star = IncludeChecksum ? QStringLiteral("*") : QString();
    WriteStringAnsi(9, star + kHeaderWords + QString::number(VersionMajor) + QLatin1Char('.') +
                           QString::number(VersionMinor));
}

void TVeltWriter::StopWriteSequence() { FoldEnd(); }

void TVeltWriter::OpenLevel(int32_t Identifier, bool Folding, uint8_t savedCheckSum)
{
    EmitInt32(Identifier);
    // LengthOffset is the position of the four bytes appended next, kept as an offset because
    // growing the buffer may move it. The placeholder bypasses Emit, since the real length enters
    // the sum only on closing.
    FLevels.push_back({savedCheckSum, Folding, FBuffer.size()});
    const char placeholder[4] = {};
    FBuffer.append(placeholder, 4); // the length, known when the level closes
}

int32_t TVeltWriter::CloseLevel(int32_t extraBytes)
{
    const TWriteFoldingObject level = FLevels.back();
    FLevels.pop_back();
    // Identifier and length field are not counted. A fold at the top level with one Boolean item
    // (9 bytes) has LengthOffset 4 and 17 bytes in the buffer: 17 - 4 - 4 + 1 checksum byte = 10.
    const auto length = static_cast<int32_t>(FBuffer.size() - level.LengthOffset - 4) + extraBytes;
    WriteLittleEndian(FBuffer.data() + level.LengthOffset, length);
    return length;
}

void TVeltWriter::FoldBegin(int32_t Identifier)
{
    if (!IncludeChecksum) {
        // Without checksums a fold is written exactly like a group, but remembered as a fold.
        OpenLevel(Identifier, true, 0);
        return;
    }
    // The identifier counts in the new fold's sum.
    const uint8_t saved = FCurrentCheckSum;
    FCurrentCheckSum = 0;
    OpenLevel(Identifier, true, saved);
}

bool TVeltWriter::FoldEnd()
{
    if (FLevels.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    if (!FLevels.back().Folding)
        throw Exception(QStringLiteral("Exception:Groups and foldings have been mixed up"));
    if (!IncludeChecksum) {
        CloseLevel(0);
        FlushIfTopLevel();
        return true;
    }
    // Read before CloseLevel, which removes the entry.
    const uint8_t savedCheckSum = FLevels.back().CheckSum;
    const int32_t length = CloseLevel(1);
    char lengthBytes[4];
    WriteLittleEndian(lengthBytes, length);
    // The length is summed after the content although it precedes it in the stream; order does not
    // matter to a byte sum. An empty fold 1 has length 1, so its checksum is 2 and the enclosing
    // sum grows by 4.
    AddToChecksum(lengthBytes, 4);
    const uint8_t checksum = FCurrentCheckSum;
    FBuffer.push_back(static_cast<char>(checksum));
    // The fold's bytes sum to its checksum and the checksum byte adds it once more.
    FCurrentCheckSum = static_cast<uint8_t>(savedCheckSum + 2 * checksum);
    FlushIfTopLevel();
    return true;
}

// The saved sum of 0 is not read back: a group goes on adding to the sum already running.
void TVeltWriter::GroupBegin(int32_t Identifier) { OpenLevel(Identifier, false, 0); }

void TVeltWriter::GroupEnd()
{
    if (FLevels.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    if (FLevels.back().Folding)
        throw Exception(QStringLiteral("Exception:Groups and foldings have been mixed up"));
    // A group's bytes, its length included, count in the enclosing fold's sum.
    const int32_t length = CloseLevel(0);
    if (IncludeChecksum) {
        char lengthBytes[4];
        WriteLittleEndian(lengthBytes, length);
        AddToChecksum(lengthBytes, 4);
    }
    FlushIfTopLevel();
}

// The length is written as given, so the caller must append exactly that many payload bytes.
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

template <typename T>
void TVeltWriter::WriteFixedItem(int32_t Identifier, T Value)
{
    char bytes[8 + sizeof(T)];
    WriteLittleEndian(bytes, Identifier);
    WriteLittleEndian(bytes + 4, static_cast<int32_t>(sizeof(T)));
    WriteLittleEndian(bytes + 8, Value);
    Emit(bytes, sizeof bytes);
    FlushIfTopLevel();
}

void TVeltWriter::WriteBoolean(int32_t Identifier, bool Value) { WriteFixedItem<uint8_t>(Identifier, Value ? 1 : 0); }

void TVeltWriter::WriteInteger(int32_t Identifier, int32_t Value) { WriteFixedItem(Identifier, Value); }

void TVeltWriter::WriteDouble(int32_t Identifier, double Value) { WriteFixedItem(Identifier, Value); }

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
    // "AB" gives length 8, element size 2 and four bytes of text; an empty string gives length 4
    // and no elements.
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
    // EmitInt32 does not flush, so even at the top level the identifier goes out together with the
    // string body.
    EmitInt32(Identifier);
    AppendString(Value);
}

void TVeltWriter::WriteStringAnsi(int32_t Identifier, const QString &Value)
{
    EmitInt32(Identifier);
    AppendStringAnsi(Value);
}
