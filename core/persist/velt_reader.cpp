/*
 * Walks identifier, length and content records held in memory, in one of two modes the header
 * chooses: folds that each end in a checksum byte, or groups with a length only. A read resets the
 * state, tries the header layouts in turn, then loops over the records and hands their identifiers
 * to the callback. A callback that opens a fold only pushes a level; the loop goes on with the
 * records inside and closes the level once the position reaches its end. Take checks the bounds
 * and feeds the running checksum.
 */
#include "core/persist/velt_reader.h"

#include "platform/base/byte_order.h"
#include "platform/base/scope_exit.h"
#include "platform/base/windows1252.h"

#include <cstring>

namespace {

const QString kStarredHeader = QStringLiteral("*Qyv Zivazazaravaz Save File Header");
const QString kHeader = QStringLiteral("Qyv Zivazazaravaz Save File Header");

// The original platform's StrToInt: leading blanks, an optional sign, digits.
bool TryParseVersionNumber(const QString &text, int32_t &value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool ok = false;
    const QStringView digits = QStringView(text).mid(i);
    if (digits.isEmpty() || digits.front().isSpace())
        return false;
    value = digits.toInt(&ok);
    return ok;
}

// Folds (or groups) open at once at most. The objects that nested records become, and every walk
// over them, follow the nesting by recursion, so a stream nested without end is refused where it
// passes this depth; real files nest a few levels.
constexpr size_t kMaxNestingLevels = 256;

// Called before a level is pushed, with the count already open: at 255 the new level becomes the
// 256th and is allowed, at 256 it raises.
void CheckNestingBelowLimit(size_t OpenLevels)
{
    if (OpenLevels >= kMaxNestingLevels)
        throw Exception(
            QStringLiteral("Exception:Error in file: records nested more than %1 levels deep").arg(kMaxNestingLevels));
}

} // namespace

void TVeltReader::RaiseErrorInFile() { throw Exception(QStringLiteral("Exception:Error in file")); }

void TVeltReader::RaiseEndOfData()
{
    FRanOutOfData = true;
    RaiseErrorInFile();
}

void TVeltReader::ReleaseData()
{
    // The position where the read ended stays; a read past it is refused as beyond the end.
    FData = QByteArray();
    FBytes = nullptr;
    FSize = 0;
}

// Version 2.0, which means 4-byte length fields, is assumed until the header is read, because
// lengths stand in front of the version text. ReadCheckSum is left alone, so callers set it before
// the first byte is taken.
void TVeltReader::Reset(const QByteArray &data)
{
    VersionMajor = 2;
    VersionMinor = 0;
    FAborted = false;
    FRanOutOfData = false;
    AbortPosition = -1;
    DropLevels();
    FData = data;
    FBytes = FData.constData();
    FSize = FData.size();
    FPosition = 0;
    FHasStream = true;
    FCurrentCheckSum = 0;
    FCurrentChecksumPosition = 0;
    CheckSumIsCorrect = true;
}

void TVeltReader::DropLevels()
{
    FInnerStreamList.clear();
    ReadGroupsList.clear();
}

bool TVeltReader::ReadStream(QIODevice *DataStream, TGetObjectCallbackProc ACallback)
{
    if (!DataStream)
        throw Exception(QStringLiteral("Exception:No Stream"));
    if (!DataStream->isSequential())
        DataStream->seek(0);
    const bool result = ReadStream(DataStream->readAll(), std::move(ACallback));
    if (!DataStream->isSequential())
        DataStream->seek(FPosition);
    return result;
}

bool TVeltReader::ReadStream(const QByteArray &DataStream, TGetObjectCallbackProc ACallback)
{
    Callback = std::move(ACallback);
    Reset(DataStream);
    // The bytes are let go when the read is over: a reader kept for the next file would hold a
    // large file's bytes beside what was read from them.
    const TScopeExit release([this] { ReleaseData(); });
    try {
        ReadHeaderOfCurrentLayout();
    } catch (const Exception &) {
        // Not the current layout: try the old one under the version left behind, then under 1.0,
        // whose string length rule older headers were written with.
        DropLevels();
        // The failed attempt may leave a sum and a checksum position behind; they go unused
        // because the old layout switches checksums off before its first read.
        FPosition = 0;
        FRanOutOfData = false;
        try {
            ReadHeaderOfOldLayout();
        } catch (const Exception &) {
            VersionMajor = 1;
            VersionMinor = 0;
            DropLevels();
            FPosition = 0;
            FRanOutOfData = false;
            ReadHeaderOfOldLayout();
        }
    }
    if (ReadCheckSum)
        return ReadFoldsWithChecksums();
    return ReadGroups();
}

bool TVeltReader::ReadMoreGroups(const QByteArray &More, TGetObjectCallbackProc ACallback)
{
    // Reset goes back to 2.0, so the version of the earlier header, which decides the width of
    // length fields, is carried across it.
    const int32_t major = VersionMajor;
    const int32_t minor = VersionMinor;
    Callback = std::move(ACallback);
    Reset(More);
    const TScopeExit release([this] { ReleaseData(); });
    VersionMajor = major;
    VersionMinor = minor;
    ReadCheckSum = false;
    return ReadGroups();
}

// Head may be much shorter than the stream, because FoldBegin accepts a length beyond the bytes at
// hand: a first length of 1000 is read with the position then at 8, which puts the checksum byte
// at 1007 and gives the answer 1008. If the header cannot be read, LengthWidth stays untouched.
int64_t TVeltReader::EndOfChecksummedStream(const QByteArray &Head, int *LengthWidth)
{
    TVeltReader reader;
    reader.Reset(Head);
    try {
        reader.ReadHeaderOfCurrentLayout();
    } catch (const Exception &) {
        return -1;
    }
    if (LengthWidth)
        *LengthWidth = reader.VersionMajor == 1 && reader.VersionMinor == 0 ? 8 : 4;
    return reader.ReadCheckSum ? reader.FEndOfFile + 1 : -1;
}

// Fold 1 encloses the stream, and its first record, 9, holds the header text followed by the
// version. Checksums are on from the first byte, since the star that asks for them comes after
// bytes that already belong to the sum.
void TVeltReader::ReadHeaderOfCurrentLayout()
{
    ReadCheckSum = true;
    if (ReadType() != 1)
        throw EInvalidQyvFIle(QStringLiteral("Exception: No Qyv file"));
    FoldBegin(1);
    // Kept apart because each nested fold replaces FCurrentChecksumPosition with its own.
    FEndOfFile = FCurrentChecksumPosition;
    if (ReadType() != 9)
        throw EInvalidQyvFIle(QStringLiteral("Exception:Not a valid qyv-file"));
    const QString header = ReadString();
    if (header.left(35) == kStarredHeader) {
        SetVersionFromText(header.mid(35));
    } else if (header.left(34) == kHeader) {
        // Fold 1 stays in FInnerStreamList, but the group functions look only at ReadGroupsList,
        // so the records start at level 0 and run to the end of the data.
        ReadCheckSum = false;
        SetVersionFromText(header.mid(34));
    } else {
        throw Exception(QStringLiteral("Exception:Not a valid qyv-file"));
    }
}

// Here record 1 is itself the header string, with no fold around it.
void TVeltReader::ReadHeaderOfOldLayout()
{
    ReadCheckSum = false;
    if (ReadType() != 1)
        throw EInvalidQyvFIle(QStringLiteral("Exception: No Qyv file"));
    QString header;
    try {
        header = ReadString();
    } catch (const Exception &) {
        // Bytes that do not even form a string are no header either.
        throw EInvalidQyvFIle(QStringLiteral("Exception:Not a valid qyv-file"));
    }
    if (header.left(34) != kHeader)
        throw EInvalidQyvFIle(QStringLiteral("Exception:Not a valid qyv-file"));
    SetVersionFromText(header.mid(34));
}

// Expects a number on each side of the first dot; without a dot both texts are empty and the
// conversion fails. A failure leaves version 0.0 behind, under which ReadStream then tries the old
// layout with 4-byte lengths.
void TVeltReader::SetVersionFromText(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString majorText = dot < 0 ? QString() : text.left(dot);
    const QString minorText = dot < 0 ? QString() : text.mid(dot + 1);
    int32_t major = 0, minor = 0;
    const bool majorOk = TryParseVersionNumber(majorText, major);
    const bool minorOk = majorOk && TryParseVersionNumber(minorText, minor);
    if (!minorOk) {
        VersionMajor = 0;
        VersionMinor = 0;
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(majorOk ? minorText : majorText));
    }
    VersionMajor = major;
    VersionMinor = minor;
}

// The callback has to consume the content after the identifier or open it as a level, or the next
// ReadType would start in the middle of it. When this answers true the levels are gone, so callers
// leave their loops at once.
bool TVeltReader::DeliverNextItem()
{
    const int32_t id = ReadType();
    if (Callback)
        Callback(id, *this);
    else
        SkipItem();
    if (!FAborted)
        return false;
    AbortPosition = FPosition;
    DropLevels();
    return true;
}

// The inner loop reads FCurrentChecksumPosition afresh on each pass, as a callback that begins a
// fold moves it to that fold's end. At FEndOfFile only the checksum of fold 1 is left, which the
// FoldEnd after the loop takes.
bool TVeltReader::ReadFoldsWithChecksums()
{
    if (OnHeaderRead)
        OnHeaderRead(this);
    while (FPosition < FEndOfFile && !FInnerStreamList.empty()) {
        while (FPosition < FCurrentChecksumPosition)
            if (DeliverNextItem())
                return false;
        if (!FInnerStreamList.empty())
            FoldEnd();
    }
    if (!FInnerStreamList.empty())
        FoldEnd();
    if (!FInnerStreamList.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    return CheckSumIsCorrect;
}

// currentEnd is worked out again before each record because the callback may have opened a group.
bool TVeltReader::ReadGroups()
{
    auto currentEnd = [this] {
        return ReadGroupsList.empty() ? FSize
                                      : ReadGroupsList.back().StartPosition + ReadGroupsList.back().RecordLength;
    };
    while (FPosition < FSize) {
        while (FPosition < currentEnd())
            if (DeliverNextItem())
                return true;
        if (!ReadGroupsList.empty())
            FoldEnd();
    }
    // Folds that end together with the stream are closed as well, so their objects are complete.
    while (!ReadGroupsList.empty())
        FoldEnd();
    return true;
}

void TVeltReader::ReadRecordAndFieldLength(int32_t &RecordLength, int32_t &FieldLength)
{
    const char *p = Take(8);
    RecordLength = ReadLittleEndian<int32_t>(p);
    FieldLength = ReadLittleEndian<int32_t>(p + 4);
}

void TVeltReader::ReadRawBuffer(void *Buffer, int32_t NoOfBytesToRead)
{
    const char *p = Take(NoOfBytesToRead);
    if (NoOfBytesToRead > 0)
        std::memcpy(Buffer, p, static_cast<size_t>(NoOfBytesToRead));
}

void TVeltReader::ReadBuffer(void *Buffer, int32_t NoOfBytesToRead)
{
    if (ReadRecordLength() != NoOfBytesToRead)
        RaiseErrorInFile();
    ReadRawBuffer(Buffer, NoOfBytesToRead);
}

bool TVeltReader::ReadBoolean()
{
    const int32_t length = ReadRecordLength();
    if (length < 1)
        RaiseErrorInFile();
    return Take(length)[0] != 0;
}

double TVeltReader::ReadDouble()
{
    const int32_t length = ReadRecordLength();
    if (length < 8)
        RaiseErrorInFile();
    return ReadLittleEndian<double>(Take(length));
}

// Items of one to three bytes are read unsigned: a single FF gives 255, while four bytes of FF
// give -1. The bytes 01 02 03 give 1 + 512 + 196608 = 197121.
int32_t TVeltReader::ReadInteger()
{
    const int32_t length = ReadRecordLength();
    const auto *p = reinterpret_cast<const uint8_t *>(Take(length));
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return ReadLittleEndian<uint16_t>(p);
    case 0:
        return 0;
    case 3:
        return p[0] | (p[1] << 8) | (p[2] << 16);
    default:
        // 4 bytes, or wider items of which the low four bytes hold the value.
        return ReadLittleEndian<int32_t>(p);
    }
}

QString TVeltReader::ReadString()
{
    int32_t length = 0, elementSize = 0;
    ReadRecordAndFieldLength(length, elementSize);
    // Where the length counts the 4-byte element size as well, a stored 9 leaves 5 bytes of text.
    if (StringLengthIncludesElementSize()) {
        // A damaged length shorter than the element-size field holds no text (and must not wrap).
        if (length < 4)
            RaiseErrorInFile();
        length -= 4;
    }
    const char *p = Take(length);
    if (elementSize == 1) {
        const void *zero = std::memchr(p, 0, static_cast<size_t>(length));
        const qsizetype count = zero ? static_cast<const char *>(zero) - p : length;
        return Windows1252ToString(p, count);
    }
    // Unlike one-byte text, this does not stop at a zero. An odd last byte is consumed without
    // giving a character: 5 bytes make 2 characters.
    if (elementSize == 2) {
        QString result(length / 2, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(result.data());
        for (int32_t i = 0; i < length / 2; ++i)
            out[i] = ReadLittleEndian<uint16_t>(p + 2 * i);
        return result;
    }
    // No writer produces other element sizes; the item is consumed and holds no text.
    return QString();
}

void TVeltReader::MoveRelative(int64_t NoOfSteps)
{
    if (NoOfSteps == 0)
        return;
    // Moving backwards could make a damaged stream loop forever.
    if (NoOfSteps < 0)
        RaiseErrorInFile();
    if (NoOfSteps > FSize - FPosition)
        RaiseEndOfData();
    // Skipped through Take so that the bytes still enter the checksum of the open fold.
    Take(NoOfSteps);
}

int64_t TVeltReader::GetPosition() const
{
    if (!FHasStream)
        throw Exception(QStringLiteral("Exception:No Stream"));
    return FPosition;
}

// Has to follow the ReadType that delivered Identifier directly: the sum is corrected by exactly
// those bytes, and the length field is expected next.
void TVeltReader::FoldBegin(int32_t Identifier)
{
    if (!ReadCheckSum) {
        GroupBegin(ReadRecordLength());
        return;
    }
    CheckNestingBelowLimit(FInnerStreamList.size());
    // ReadType counted the identifier in the enclosing sum; it belongs to this fold's sum.
    FCurrentCheckSum = static_cast<uint8_t>(FCurrentCheckSum - ByteSumOfInteger(Identifier));
    // Saves what FoldEnd restores. The subtraction wraps within a byte: a sum of 4 less identifier
    // bytes adding up to 10 gives 250, the value before ReadType.
    FInnerStreamList.push_back({nullptr, FCurrentCheckSum, FCurrentChecksumPosition});
    // Set before the length field is read, because its bytes count in this fold's sum too.
    FCurrentCheckSum = ByteSumOfInteger(Identifier);
    // Not checked against the bytes left: a truncated file then fails where its data ends, with
    // the read error, instead of looking like no file of ours at all.
    const int32_t length = ReadLengthField();
    // The length includes the checksum byte: a length of 10, with the position now at 8, puts the
    // checksum at 17, after nine content bytes. A length of 0 lands one byte behind the position,
    // which FoldEnd refuses.
    FCurrentChecksumPosition = FPosition + length - 1;
}

// A wrong checksum is only noted and the read goes on, but content not consumed to the byte
// raises. In group mode there is no checksum, so listeners get 0 and false without that meaning
// damage.
bool TVeltReader::FoldEnd()
{
    if (!ReadCheckSum) {
        GroupEnd();
        if (OnLevelEnded)
            OnLevelEnded(this, 0, false);
        return true;
    }
    if (FInnerStreamList.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    if (FPosition != FCurrentChecksumPosition)
        throw Exception(QStringLiteral("Exception:The file has been corrupted."));
    if (FPosition >= FSize)
        RaiseEndOfData();
    // Read directly instead of through Take, which would add the stored byte to the sum it is
    // compared with.
    const auto stored = static_cast<uint8_t>(FBytes[FPosition++]);
    const bool match = stored == FCurrentCheckSum;
    if (!match)
        CheckSumIsCorrect = false;
    const TReadFoldingObject level = FInnerStreamList.back();
    FInnerStreamList.pop_back();
    // The enclosing sum covers what is nested in it, stored checksum included: 100 outside, 200
    // inside and 200 stored make 500, kept as 244.
    FCurrentCheckSum = static_cast<uint8_t>(FCurrentCheckSum + stored + level.CheckSum);
    FCurrentChecksumPosition = level.ChecksumPosition;
    if (OnLevelEnded)
        OnLevelEnded(this, stored, match);
    return match;
}

void TVeltReader::GroupBegin(int32_t RecordLength)
{
    if (RecordLength < 0)
        RaiseErrorInFile();
    if (RecordLength > FSize - FPosition)
        RaiseEndOfData();
    CheckNestingBelowLimit(ReadGroupsList.size());
    ReadGroupsList.push_back({nullptr, RecordLength, FPosition});
}

void TVeltReader::GroupEnd()
{
    if (ReadGroupsList.empty())
        throw Exception(QStringLiteral("Exception:Foldings do not match"));
    const TReadGroupObject group = ReadGroupsList.back();
    ReadGroupsList.pop_back();
    // Skips what was left unread: in a group of 40 bytes from 100, a position of 130 moves on by
    // 10. A position past the end makes the step negative, which raises.
    MoveRelative(group.StartPosition + group.RecordLength - FPosition);
}

// Keeps a single start and length outside the level lists, so simple groups cannot nest: a second
// begin replaces the first.
void TVeltReader::SimpleGroupBegin(int32_t RecordLength)
{
    if (RecordLength < 0)
        RaiseErrorInFile();
    if (RecordLength > FSize - FPosition)
        RaiseEndOfData();
    FSimpleGroupStartPosition = FPosition;
    FSimpleGroupRecordLength = RecordLength;
}

void TVeltReader::SimpleGroupEnd() { MoveRelative(FSimpleGroupStartPosition + FSimpleGroupRecordLength - FPosition); }

// Fold 1 counts in checksum mode, so its direct records are at level 1; in group mode the
// outermost records are at level 0.
int32_t TVeltReader::GetCurrentLevel() const
{
    return static_cast<int32_t>(ReadCheckSum ? FInnerStreamList.size() : ReadGroupsList.size());
}

TObject *TVeltReader::GetCurrentObject() const
{
    if (ReadCheckSum)
        return FInnerStreamList.empty() ? nullptr : FInnerStreamList.back().ObjectPointer;
    return ReadGroupsList.empty() ? nullptr : ReadGroupsList.back().ObjectPointer;
}

// The level only notes the pointer and does not own the object; the note is gone when the level
// ends.
void TVeltReader::SetCurrentObject(TObject *Value)
{
    if (ReadCheckSum ? FInnerStreamList.empty() : ReadGroupsList.empty())
        throw Exception(QStringLiteral("Exception:Error in VeltReader.SetCurrentObject"));
    if (ReadCheckSum)
        FInnerStreamList.back().ObjectPointer = Value;
    else
        ReadGroupsList.back().ObjectPointer = Value;
}
