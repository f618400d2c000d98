#include "sources/readers/disc/disc_file_moves.h"

#include "core/environment/file_routines.h"
#include "core/environment/regular_files.h"
#include "platform/base/exception.h"
#include "sources/readers/disc/writable_while_changed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

bool Exists(const QString &Path) { return QFileInfo(Path).exists() || QFileInfo(Path).isSymLink(); }

// The rename(2) error, or 0 on success; never replaces Destination.
int RenameNoReplace(const QString &Source, const QString &Destination)
{
    const QByteArray from = QFile::encodeName(Source);
    const QByteArray to = QFile::encodeName(Destination);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace flag: the check just before is all there is.
    if (Exists(Destination))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

namespace {

// What a copy and its comparison hold at once: the bytes of a file of any length pass through
// pieces of this size.
constexpr int64_t kPieceBytes = 4 * 1024 * 1024;

// Where the next data at or after Position begins, or Size when only a hole is left. A file system
// that keeps no holes answers Position itself: all of it is data.
int64_t NextData(int Descriptor, int64_t Position, int64_t Size)
{
    const off_t found = ::lseek(Descriptor, Position, SEEK_DATA);
    if (found < 0)
        return errno == ENXIO ? Size : Position;
    return std::min<int64_t>(found, Size);
}

int64_t NextHole(int Descriptor, int64_t Position, int64_t Size)
{
    const off_t found = ::lseek(Descriptor, Position, SEEK_HOLE);
    return found < 0 ? Size : std::min<int64_t>(found, Size);
}

// Moves Count bytes at Offset with Call (pread or pwrite), again where a signal broke in or
// the call moved less; false on an error or where the file ends first.
template <typename Byte, typename Transfer>
bool TransferExactly(Transfer Call, int Descriptor, Byte *Buffer, int64_t Count, int64_t Offset)
{
    while (Count > 0) {
        const ssize_t now = Call(Descriptor, Buffer, static_cast<size_t>(Count), Offset);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        Buffer += now;
        Count -= now;
        Offset += now;
    }
    return true;
}

bool ReadExactly(int Descriptor, char *Buffer, int64_t Count, int64_t Offset)
{
    return TransferExactly(::pread, Descriptor, Buffer, Count, Offset);
}

bool WriteExactly(int Descriptor, const char *Buffer, int64_t Count, int64_t Offset)
{
    return TransferExactly(::pwrite, Descriptor, Buffer, Count, Offset);
}

// Copies From's bytes Begin to End into To at the same place: in the kernel where it can
// (copy_file_range, which also shares the blocks where the file system can), else read and
// written in pieces.
bool CopyRange(int From, int To, int64_t Begin, int64_t End, std::vector<char> &Buffer,
               const std::function<bool()> &Cancelled)
{
    bool inKernel = true;
    while (Begin < End) {
        if (Cancelled && Cancelled())
            return false;
        const int64_t count = std::min(kPieceBytes, End - Begin);
        if (inKernel) {
            loff_t in = Begin, out = Begin;
            const ssize_t now = ::copy_file_range(From, &in, To, &out, static_cast<size_t>(count), 0);
            if (now > 0) {
                Begin += now;
                continue;
            }
            if (now < 0 && errno == EINTR)
                continue;
            if (now == 0 || (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP))
                return false;
            inKernel = false;
        }
        Buffer.resize(static_cast<size_t>(kPieceBytes));
        if (!ReadExactly(From, Buffer.data(), count, Begin) || !WriteExactly(To, Buffer.data(), count, Begin))
            return false;
        Begin += count;
    }
    return true;
}

// Copies the data of From into To, leaving its holes holes, and gives To From's length.
bool CopyKeepingHoles(int From, int To, int64_t Size, const std::function<bool()> &Cancelled)
{
    std::vector<char> buffer;
    for (int64_t position = 0; position < Size;) {
        const int64_t data = NextData(From, position, Size);
        if (data >= Size)
            break;
        const int64_t hole = NextHole(From, data, Size);
        if (!CopyRange(From, To, data, std::max(hole, data + 1), buffer, Cancelled))
            return false;
        position = std::max(hole, data + 1);
    }
    return ::ftruncate(To, Size) == 0 && ::fdatasync(To) == 0;
}

// Whether A and B hold the same Size bytes: compared in pieces wherever either holds data, since
// a hole reads as zeros.
bool SameBytes(int A, int B, int64_t Size, const std::function<bool()> &Cancelled)
{
    std::vector<char> a(static_cast<size_t>(kPieceBytes));
    std::vector<char> b(static_cast<size_t>(kPieceBytes));
    for (int64_t position = 0; position < Size;) {
        const int64_t dataA = NextData(A, position, Size);
        const int64_t dataB = NextData(B, position, Size);
        const int64_t begin = std::min(dataA, dataB);
        if (begin >= Size)
            return true;
        const int64_t endA = dataA == begin ? NextHole(A, begin, Size) : dataA;
        const int64_t endB = dataB == begin ? NextHole(B, begin, Size) : dataB;
        const int64_t end = std::max(std::min(endA, endB), begin + 1);
        for (int64_t at = begin; at < end; at += kPieceBytes) {
            if (Cancelled && Cancelled())
                return false;
            const int64_t count = std::min(kPieceBytes, end - at);
            if (!ReadExactly(A, a.data(), count, at) || !ReadExactly(B, b.data(), count, at) ||
                std::memcmp(a.data(), b.data(), static_cast<size_t>(count)) != 0)
                return false;
        }
        position = end;
    }
    return true;
}

} // namespace

bool CopyFileVerified(const QString &Source, const QString &Destination, const std::function<bool()> &Cancelled)
{
    if (Exists(Destination))
        return false;
    QFile source(Source);
    if (!OpenRegularFileForReading(source))
        return false;
    const int64_t size = source.size();
    // The copy is made beside its place and takes it only once it is whole and the same.
    QTemporaryFile copy(Destination + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return false;
    const int from = source.handle();
    const int to = copy.handle();
    if (!CopyKeepingHoles(from, to, size, Cancelled) || !SameBytes(from, to, size, Cancelled))
        return false;
    copy.setPermissions(PermissionBitsOf(Source));
    if (RenameNoReplace(copy.fileName(), Destination) != 0)
        return false;
    copy.setAutoRemove(false);
    return true;
}

bool MoveFileOrFolder(const QString &Source, const QString &Destination)
{
    if (!Exists(Source) || Exists(Destination))
        return false;
    const int error = RenameNoReplace(Source, Destination);
    if (error == 0)
        return true;
    if (error != EXDEV)
        return false;
    if (QFileInfo(Source).isDir()) {
        try {
            MoveDirectory(Source, Destination);
        } catch (const Exception &) {
            // The source is complete; what the move made of the new folder goes again.
            QDir(Destination).removeRecursively();
            return false;
        }
        return !Exists(Source);
    }
    if (!CopyFileVerified(Source, Destination))
        return false;
    return QFile::remove(Source);
}

bool RenameWithoutReplacing(const QString &Source, const QString &Destination)
{
    return Exists(Source) && RenameNoReplace(Source, Destination) == 0;
}

bool SameFolder(const QString &A, const QString &B)
{
    const auto canonical = [](const QString &Path) {
        const QString resolved = QFileInfo(Path).canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(Path) : resolved;
    };
    return canonical(A) == canonical(B);
}
