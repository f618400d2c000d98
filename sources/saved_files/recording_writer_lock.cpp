#include "sources/saved_files/recording_writer_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString Tr(const char *Text) { return QCoreApplication::translate("TRecordingWriterLock", Text); }

QString KindOf(mode_t Mode)
{
    if (S_ISFIFO(Mode))
        return Tr("it is a named pipe, not a file");
    if (S_ISDIR(Mode))
        return Tr("it is a folder, not a file");
    if (S_ISSOCK(Mode))
        return Tr("it is a socket, not a file");
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return Tr("it is a device, not a file");
    return Tr("it is not a regular file");
}

// flock, not a record lock: the writers open and close the file for every record, which
// would drop a record lock of the process with each close. Without blocking: a named pipe
// opened for reading would wait for a writer; a link is not followed, so the lock is on the
// file that is written and not on whatever the link names.
int OpenForLock(const QString &FileName, bool Create, QString &Error)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | (Create ? O_CREAT : 0);
    const int descriptor = ::open(QFile::encodeName(FileName).constData(), flags, 0666);
    if (descriptor < 0) {
        Error = errno == ELOOP ? Tr("it is a symbolic link, not a file") : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        Error = KindOf(status.st_mode);
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

QString ProgramNameOf(const QString &Pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(Pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// The process that holds a flock on the open file, as the system lists it ("1: FLOCK ADVISORY
// WRITE 4711 08:01:1234 0 EOF"; waiters are marked "->"); "another process" where it cannot tell.
QString HolderOf(int Descriptor)
{
    struct stat status
    {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::fstat(Descriptor, &status) == 0 && locks.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString file = QStringLiteral("%1:%2:%3")
                                 .arg(major(status.st_dev), 2, 16, QLatin1Char('0'))
                                 .arg(minor(status.st_dev), 2, 16, QLatin1Char('0'))
                                 .arg(status.st_ino);
        const QList<QByteArray> lines = locks.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
            if (fields.size() < 6 || fields.value(1) != QLatin1String("FLOCK") ||
                fields.value(5).compare(file, Qt::CaseInsensitive) != 0)
                continue;
            const QString &pid = fields[4];
            const QString name = ProgramNameOf(pid);
            return name.isEmpty() ? Tr("process %1").arg(pid) : Tr("process %1 (%2)").arg(pid, name);
        }
    }
    return Tr("another process");
}

} // namespace

TRecordingWriterLock::~TRecordingWriterLock()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

bool TRecordingWriterLock::Take(const QString &FileName, QString &Error, bool Create)
{
    if (FDescriptor >= 0)
        return true;
    const int descriptor = OpenForLock(FileName, Create, Error);
    if (descriptor < 0)
        return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        Error = reason == EWOULDBLOCK ? Tr("%1 holds its lock and writes it").arg(HolderOf(descriptor))
                                      : QString::fromLocal8Bit(std::strerror(reason));
        ::close(descriptor);
        return false;
    }
    FDescriptor = descriptor;
    return true;
}

TRecordingWriterLook TRecordingWriterLock::Look(const QString &FileName)
{
    TRecordingWriterLook look;
    struct stat status
    {};
    if (::lstat(QFile::encodeName(FileName).constData(), &status) != 0 && errno == ENOENT) {
        look.State = TRecordingWriterLook::Missing;
        return look;
    }
    const int descriptor = OpenForLock(FileName, false, look.Reason);
    if (descriptor < 0) {
        look.State = TRecordingWriterLook::Unusable;
        return look;
    }
    if (::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        look.State = TRecordingWriterLook::Taken;
        look.Reason = HolderOf(descriptor);
    }
    ::close(descriptor);
    return look;
}
