#include "sources/readers/disc/disc_file_moves.h"

#include "core/environment/file_routines.h"
#include "core/environment/regular_files.h"
#include "platform/base/exception.h"
#include "platform/base/whole_file_save.h"
#include "sources/readers/disc/writable_while_changed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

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

bool CopyFileVerified(const QString &Source, const QString &Destination)
{
    if (Exists(Destination))
        return false;
    QFile source(Source);
    if (!OpenRegularFileForReading(source))
        return false;
    const QByteArray content = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    if (SaveWholeFile(Destination, content))
        return false;
    QFile copy(Destination);
    const bool same = copy.open(QIODevice::ReadOnly) && copy.readAll() == content;
    copy.close();
    if (!same) {
        QFile::remove(Destination);
        return false;
    }
    QFile::setPermissions(Destination, PermissionBitsOf(Source));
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
