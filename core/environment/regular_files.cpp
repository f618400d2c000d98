#include "core/environment/regular_files.h"

#include "platform/base/exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsSpecialFile(const QString &Name)
{
    const QFileInfo info(Name);
    return info.exists() && !info.isFile() && !info.isDir();
}

QString NotAFileText(const QString &Name)
{
    return QCoreApplication::translate("RegularFiles", "Cannot open \"%1\": it is not a file.").arg(Name);
}

void RequireRegularFile(const QString &Name)
{
    if (!QFileInfo(Name).isFile())
        throw EInOutError(NotAFileText(Name));
}

bool OpenRegularFileForReading(QFile &File)
{
    // Opened without waiting, then asked what it is: a pipe that a name was swapped for between
    // a look and the open still cannot hold the program.
    const int descriptor = ::open(QFile::encodeName(File.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // What cannot be opened at all fails as the file's own open fails, with its reason.
    if (descriptor < 0)
        return File.open(QIODevice::ReadOnly);
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        ::close(descriptor);
        return false;
    }
    if (!File.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}
