#include "core/persist/saved_file_bytes.h"

#include "core/environment/regular_files.h"
#include "core/persist/velt_reader.h"
#include "platform/base/byte_order.h"
#include "platform/base/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <vector>

namespace {

// Enough for the header of every stream the program writes.
constexpr qint64 kHeadBytes = 64 * 1024;
// What a read past the head takes from the file at once.
constexpr qint64 kPieceBytes = 4 * 1024 * 1024;
// The most room taken for a file before it is read.
constexpr qint64 kRoomTakenAtOnce = 256 * 1024 * 1024;
constexpr int64_t kMegabyte = 1024 * 1024;
// Fold 1's identifier and length, read before the stream's version is known.
constexpr int64_t kFileFoldHead = 8;

// The file's bytes, read from its start as far as the walk over its records needs them.
class TBytesReadSoFar
{
public:
    TBytesReadSoFar(QFile &File, QByteArray &Bytes, int64_t Limit) : FFile(File), FBytes(Bytes), FLimit(Limit)
    {
        // Room for a file of the usual sizes is taken at once, which reads nothing, so that its
        // pieces are read in place; beyond that it grows with what is read.
        if (FLimit <= kRoomTakenAtOnce)
            FBytes.reserve(FLimit);
    }

    // Whether the bytes before End are there (read now where they were not yet).
    bool Reach(int64_t End)
    {
        if (End > FLimit) {
            FHitLimit = true;
            return false;
        }
        while (FBytes.size() < End) {
            const qint64 filled = FBytes.size();
            // Growing by what is there already keeps the copies of a long read few.
            const qint64 step = FBytes.capacity() >= FLimit ? kPieceBytes : std::max<qint64>(kPieceBytes, filled);
            const qint64 wanted = std::min<int64_t>(FLimit, std::max<int64_t>(End, filled + step));
            FBytes.resize(wanted);
            const qint64 now = FFile.read(FBytes.data() + filled, wanted - filled);
            if (now < 0)
                throw EInOutError(
                    QStringLiteral("Cannot read file \"%1\". %2").arg(FFile.fileName(), FFile.errorString()));
            FBytes.truncate(filled + now);
            if (now == 0) {
                // A file cut short meanwhile ends where its bytes ended.
                FLimit = FBytes.size();
                return false;
            }
        }
        return true;
    }
    const char *At(int64_t Position) const { return FBytes.constData() + Position; }
    // Whether bytes beyond the limit were wanted.
    bool HitLimit() const { return FHitLimit; }

private:
    QFile &FFile;
    QByteArray &FBytes;
    int64_t FLimit;
    bool FHitLimit = false;
};

// The folds the walk below looks into: those that every reader of the program's files enters as
// folds where they stand (the file's header, a plot or series and, in them, the series and axes).
// A record elsewhere may be a fold, a group or an item, which its bytes do not tell, so it is
// passed over whole by its length.
bool IsFoldWalkedInto(int32_t Parent, int32_t Id)
{
    if (Parent == 1)
        return Id == 3 || Id == 8 || Id == 1000 || Id == 1001 || Id <= -1;
    if (Parent != 8 && Parent != 1000 && Parent != 1001)
        return false;
    switch (Id) {
    case 4:
    case 5:
    case 6:
    case 10:
    case 23:
    case 61:
    case 62:
    case 63:
    case 65:
    case 81:
    case 166:
    case -13:
    case -30:
    case -37:
        return true;
    default:
        return false;
    }
}

// Walks the records of a stream read with checksums, as the record stream's rules lay them out:
// every record an identifier other than 0 (which no record of the program's has) and a length
// that stays inside the fold around it, every fold closed by its checksum byte. Answers where the
// records stop being such records: End when they are whole, else where the first that cannot be
// one begins, or where the file's bytes ran out. Only the heads of records are taken for heads, so
// the zeros a field holds are never taken for the end.
int64_t EndOfWholeRecords(TBytesReadSoFar &Bytes, int64_t End, int LengthWidth)
{
    struct TOpenFold
    {
        int32_t Id;
        int64_t ChecksumAt;
    };
    std::vector<TOpenFold> open{{1, End - 1}};
    int64_t position = kFileFoldHead;
    const int64_t recordHead = 4 + LengthWidth;
    while (!open.empty()) {
        const TOpenFold fold = open.back();
        if (position == fold.ChecksumAt) {
            if (!Bytes.Reach(position + 1))
                return position;
            ++position;
            open.pop_back();
            continue;
        }
        if (position + recordHead > fold.ChecksumAt || !Bytes.Reach(position + recordHead))
            return position;
        const int32_t id = ReadLittleEndian<int32_t>(Bytes.At(position));
        const int64_t length = ReadLittleEndian<int32_t>(Bytes.At(position + 4));
        const int64_t recordEnd = position + recordHead + length;
        if (id == 0 || length < 0 || recordEnd > fold.ChecksumAt)
            return position;
        if (IsFoldWalkedInto(fold.Id, id)) {
            if (length < 1)
                return position;
            open.push_back({id, recordEnd - 1});
            position += recordHead;
        } else {
            if (!Bytes.Reach(recordEnd))
                return position;
            position = recordEnd;
        }
    }
    return position;
}

[[noreturn]] void RefuseAsTooLarge(const QString &FileName, int64_t Wanted)
{
    throw EInOutError(QCoreApplication::translate("SavedFileBytes",
                                                  "The file \"%1\" is too large to be a saved file: %2 MB, where a "
                                                  "saved file holds at most %3 MB.")
                          .arg(FileName)
                          .arg((Wanted + kMegabyte - 1) / kMegabyte)
                          .arg(kLargestSavedFileBytes / kMegabyte));
}

// The rest of a stream that runs on to the end of its file, up to Wanted.
void ReadOn(QFile &File, QByteArray &Bytes, int64_t Wanted)
{
    TBytesReadSoFar read(File, Bytes, Wanted);
    read.Reach(Wanted);
}

} // namespace

TSavedFileBytes ReadSavedFileBytes(const QString &FileName, int64_t AtMost)
{
    QFile file(FileName);
    if (!OpenRegularFileForReading(file))
        throw EInOutError(IsSpecialFile(FileName)
                              ? NotAFileText(FileName)
                              : QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const qint64 size = file.size();
    TSavedFileBytes read;
    read.Bytes = file.read(std::min(size, kHeadBytes));
    int lengthWidth = 4;
    const int64_t end = TVeltReader::EndOfChecksummedStream(read.Bytes, &lengthWidth);
    if (end < 0) {
        // Records that run on to the file's end: it is read whole, up to the bound.
        int64_t wanted = size;
        if (AtMost >= 0 && wanted > AtMost) {
            wanted = AtMost;
            read.Cut = true;
        } else if (wanted > kLargestSavedFileBytes)
            RefuseAsTooLarge(FileName, wanted);
        if (wanted < read.Bytes.size())
            read.Bytes.truncate(wanted);
        else
            ReadOn(file, read.Bytes, wanted);
        return read;
    }
    // A stream read with checksums is read as far as its records are records, so a fold that
    // claims more than its file holds costs no more than what is really there.
    int64_t limit = std::min<int64_t>(end, size);
    if (AtMost >= 0 && limit > AtMost)
        limit = AtMost;
    else if (limit > kLargestSavedFileBytes)
        RefuseAsTooLarge(FileName, limit);
    TBytesReadSoFar bytes(file, read.Bytes, limit);
    const int64_t whole = EndOfWholeRecords(bytes, end, lengthWidth);
    if (whole < end && bytes.HitLimit() && limit == AtMost) {
        // The head asked for, as far as it reaches.
        read.Cut = true;
        bytes.Reach(limit);
        read.Bytes.truncate(limit);
        read.BytesBehind = size > end ? size - end : 0;
        return read;
    }
    // Records that stop before their fold's end: a damaged end, all of it unread.
    read.Damaged = whole < end;
    read.Bytes.truncate(std::min<int64_t>(whole, read.Bytes.size()));
    read.BytesBehind = std::max<int64_t>(size - read.Bytes.size(), 0);
    return read;
}
