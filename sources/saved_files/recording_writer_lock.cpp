#include "sources/saved_files/recording_writer_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// flock, not a record lock: the writers open and close the file for every record, which
// would drop a record lock of the process with each close.
int OpenForLock(const QString &FileName)
{
    return ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

TRecordingWriterLock::~TRecordingWriterLock()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

bool TRecordingWriterLock::Take(const QString &FileName, QString &Error)
{
    if (FDescriptor >= 0)
        return true;
    const int descriptor = OpenForLock(FileName);
    if (descriptor < 0) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(descriptor);
        Error = reason == EWOULDBLOCK
                    ? QCoreApplication::translate("TRecordingWriterLock",
                                                  "another collect program that still runs is writing it")
                    : QString::fromLocal8Bit(std::strerror(reason));
        return false;
    }
    FDescriptor = descriptor;
    return true;
}

bool TRecordingWriterLock::IsTakenByAWriter(const QString &FileName)
{
    const int descriptor = OpenForLock(FileName);
    if (descriptor < 0)
        return false;
    const bool taken = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return taken;
}

bool TRecordingWriterLock::StaysTakenByAWriter(const QString &FileName, int WithinMs)
{
    const QDeadlineTimer deadline(WithinMs);
    while (IsTakenByAWriter(FileName)) {
        if (deadline.hasExpired())
            return true;
        QThread::msleep(20);
    }
    return false;
}
