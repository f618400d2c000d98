#include "core/environment/file_change_stamp.h"

#include "core/environment/regular_files.h"

#include <QCryptographicHash>
#include <QFile>

#include <atomic>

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

std::atomic<int64_t> DigestCount{0};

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
    // A modification time later than the look was set by someone (a file dated ahead) and says
    // nothing about the last write; the change time, which nobody can set, then decides alone.
    const int64_t lastChange =
        FModifiedNs > FTakenNs ? FChangedNs : (FModifiedNs > FChangedNs ? FModifiedNs : FChangedNs);
    return FTakenNs - lastChange >= TimestampStepNs;
}

bool TFileChangeStamp::ProvesUnchangedAt(const TFileChangeStamp &Later) const
{
    // The same times prove something only when this look came a whole step after the last
    // change, so that a write after the look would have had to move them.
    return LooksUnchangedAt(Later) && IsSettled();
}

TFileLook::TFileLook(const QString &Name, qint64 LargestDigested)
    : FName(Name), FLargestDigested(LargestDigested), FStamp(TFileChangeStamp::Of(Name))
{
}

const QByteArray &TFileLook::Digest()
{
    if (!FDigested) {
        FDigested = true;
        ++DigestCount;
        FDigest = DigestOf(FName, FLargestDigested);
    }
    return FDigest;
}

int64_t TFileLook::DigestsTaken() { return DigestCount.load(); }

void TFileChangeWatch::LookBeforeRead(TFileLook &Look)
{
    FName = Look.Name();
    FSeen = Look.Stamp();
    FHasSeen = true;
    if (Look.HasDigest()) {
        FDigest = Look.Digest();
        FDigestStamp = Look.Stamp();
    }
    // A digest taken at an earlier look stands for this read's bytes while the stamp is the same.
    if (FSeen.IsSettled() || !FDigestStamp.LooksUnchangedAt(FSeen))
        FDigest.clear();
}

void TFileChangeWatch::LookBeforeRead(const QString &Name)
{
    TFileLook look(Name, FLargestDigested);
    LookBeforeRead(look);
}

bool TFileChangeWatch::ChangedSinceLastRead(TFileLook &Look)
{
    if (!FHasSeen || Look.Name() != FName)
        return true;
    const TFileChangeStamp &now = Look.Stamp();
    if (!FSeen.LooksUnchangedAt(now))
        return true;
    if (FSeen.IsSettled() || FSeen.Size() > FLargestDigested)
        return false;
    const QByteArray &digest = Look.Digest();
    if (!FDigest.isEmpty() && digest == FDigest) {
        // The same bytes: this look stands for the read, and once it is a tick after the last
        // change the times alone prove the file unchanged again.
        FSeen = now;
        if (FSeen.IsSettled())
            FDigest.clear();
        return false;
    }
    // Nothing to compare with yet: this digest, taken before the read that follows, is what the
    // next look compares with.
    FDigest = digest;
    FDigestStamp = now;
    return true;
}

bool TFileChangeWatch::ChangedSinceLastRead(const QString &Name)
{
    TFileLook look(Name, FLargestDigested);
    return ChangedSinceLastRead(look);
}
