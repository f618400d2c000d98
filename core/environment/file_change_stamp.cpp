#include "core/environment/file_change_stamp.h"

#include "core/environment/regular_files.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace {

// Longer than any file system's timestamp step (FAT's two seconds) and the kernel's coarse
// clock tick that stamps file times: a change this close to a look may not have moved the times.
constexpr int64_t TimestampStepNs = 2'000'000'000;

int64_t Nanoseconds(const timespec &Time) { return static_cast<int64_t>(Time.tv_sec) * 1'000'000'000 + Time.tv_nsec; }

int64_t RealTimeNowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// The digest of Name's bytes, or empty when it cannot be read or is larger than Largest.
QByteArray DigestOf(const QString &Name, qint64 Largest)
{
    QFile file(Name);
    if (!OpenRegularFileForReading(file) || file.size() > Largest)
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QByteArray();
    return hash.result();
}

} // namespace

TFileChangeStamp TFileChangeStamp::Of(const QString &Name)
{
    TFileChangeStamp stamp;
    // Taken before the look: a write that lands during it is later than the look's own time.
    stamp.FTakenNs = RealTimeNowNs();
    struct stat status
    {};
    if (Name.isEmpty() || ::stat(QFile::encodeName(Name).constData(), &status) != 0)
        return stamp;
    stamp.FExists = true;
    stamp.FDevice = static_cast<uint64_t>(status.st_dev);
    stamp.FInode = static_cast<uint64_t>(status.st_ino);
    stamp.FSize = static_cast<int64_t>(status.st_size);
    stamp.FModifiedNs = Nanoseconds(status.st_mtim);
    stamp.FChangedNs = Nanoseconds(status.st_ctim);
    return stamp;
}

bool TFileChangeStamp::LooksUnchangedAt(const TFileChangeStamp &Later) const
{
    if (!FExists || !Later.FExists)
        return !FExists && !Later.FExists;
    return FDevice == Later.FDevice && FInode == Later.FInode && FSize == Later.FSize &&
           FModifiedNs == Later.FModifiedNs && FChangedNs == Later.FChangedNs;
}

bool TFileChangeStamp::IsSettled() const
{
    if (!FExists)
        return true;
    const int64_t lastChange = FModifiedNs > FChangedNs ? FModifiedNs : FChangedNs;
    return FTakenNs - lastChange >= TimestampStepNs;
}

bool TFileChangeStamp::ProvesUnchangedAt(const TFileChangeStamp &Later) const
{
    // The same times prove something only when this look came a whole step after the last
    // change, so that a write after the look would have had to move them.
    return LooksUnchangedAt(Later) && IsSettled();
}

void TFileChangeWatch::LookBeforeRead(const QString &Name)
{
    FName = Name;
    FSeen = TFileChangeStamp::Of(Name);
    FHasSeen = true;
    FDigest = FSeen.IsSettled() ? QByteArray() : DigestOf(Name, FLargestDigested);
}

bool TFileChangeWatch::ChangedSinceLastRead(const QString &Name)
{
    if (!FHasSeen || Name != FName)
        return true;
    const TFileChangeStamp now = TFileChangeStamp::Of(Name);
    if (FSeen.ProvesUnchangedAt(now))
        return false;
    if (!FSeen.LooksUnchangedAt(now) || FDigest.isEmpty() || DigestOf(Name, FLargestDigested) != FDigest)
        return true;
    // The same bytes: this look stands for the read, and once it is a tick after the last
    // change the times alone prove the file unchanged again.
    FSeen = now;
    if (FSeen.IsSettled())
        FDigest.clear();
    return false;
}
