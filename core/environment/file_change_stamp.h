#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What a file was when it was read: enough to tell later, without reading it again, that it has
// not changed since. A file replaced by another (a save through a temporary and a rename) has a
// new identity; one written in place has a new size or change time. A write in the same clock
// tick as the look leaves size and times as they were, so a look taken that close to the file's
// last change proves nothing, and the file counts as changed until a look made after the tick.
class TFileChangeStamp
{
public:
    // The stamp of Name now; of a file that is not there (or cannot be asked) when it is missing.
    static TFileChangeStamp Of(const QString &Name);

    bool Exists() const { return FExists; }
    int64_t Size() const { return FSize; }
    // Whether Other is a look at the same file (not one that replaced it).
    bool IsSameFileAs(const TFileChangeStamp &Other) const
    {
        return FExists && Other.FExists && FDevice == Other.FDevice && FInode == Other.FInode;
    }

    // Whether this look came a whole timestamp step after the file's last change, so that a
    // later look with the same times proves it unchanged. A missing file is settled.
    bool IsSettled() const;

    // Whether Later, a look at the same name after this one, proves that nothing was written in
    // between. A missing file is unchanged while it stays missing.
    bool ProvesUnchangedAt(const TFileChangeStamp &Later) const;

    // Whether Later shows the same file with the same size and times. Enough for a message given
    // once per change, where saying it twice is the worse fault; not for deciding to skip a read.
    bool LooksUnchangedAt(const TFileChangeStamp &Later) const;

private:
    bool FExists = false;
    uint64_t FDevice = 0;
    uint64_t FInode = 0;
    int64_t FSize = 0;
    int64_t FModifiedNs = 0;
    int64_t FChangedNs = 0;
    // When this look was made, on the clock the file system stamps its times with.
    int64_t FTakenNs = 0;
};

// The digest bound of a watch: a larger file is judged by its stamp alone.
constexpr qint64 kLargestDigestedFile = 16 * 1024 * 1024;

// One look at a file, taken once and shared by every watch of it in one pass (a once-a-second
// update that asks for each of the many series read from one recording): its stamp, and its
// digest once a watch needs one.
class TFileLook
{
public:
    explicit TFileLook(const QString &Name, qint64 LargestDigested = kLargestDigestedFile);

    const QString &Name() const { return FName; }
    const TFileChangeStamp &Stamp() const { return FStamp; }
    bool HasDigest() const { return FDigested; }
    // The digest of the bytes, taken at the first call; empty when the file cannot be read or
    // is larger than the bound.
    const QByteArray &Digest();

    // How many digests have been taken in this process: a test hook.
    static int64_t DigestsTaken();

private:
    QString FName;
    qint64 FLargestDigested;
    TFileChangeStamp FStamp;
    QByteArray FDigest;
    bool FDigested = false;
};

// Whether a file has changed since it was last read, for a reader that acts once per change (a
// re-read, a parsed copy). A changed stamp (identity, size, times) is a change at once. A file
// written in the same clock tick as its read cannot be proved unchanged by its times; only then
// its bytes are digested, so that an unchanged file is not read again every time it is asked
// about until the tick has passed.
class TFileChangeWatch
{
public:
    // LargestDigested: the largest file whose bytes are worth a digest. A large file written a
    // moment ago is most likely still being written and is read again anyway.
    explicit TFileChangeWatch(qint64 LargestDigested = kLargestDigestedFile) : FLargestDigested(LargestDigested) {}

    // Remembers the file as Look found it: called before each read of it, so that a write during
    // the read counts as a change.
    void LookBeforeRead(TFileLook &Look);
    void LookBeforeRead(const QString &Name);

    // Whether the file may have changed since the last LookBeforeRead; true when it was never
    // read. A digest is taken only when the stamp is the one of the read and that read lay
    // within the tick that proves nothing; beyond the digest bound the stamp alone decides.
    bool ChangedSinceLastRead(TFileLook &Look);
    bool ChangedSinceLastRead(const QString &Name);

    // Whether the last read was of Name while it was there.
    bool WasSeenAs(const QString &Name) const { return FHasSeen && FName == Name && FSeen.Exists(); }

private:
    qint64 FLargestDigested;
    QString FName;
    TFileChangeStamp FSeen;
    // The bytes' digest and the look it was taken at, taken before a read: kept only while FSeen
    // cannot prove the file unchanged.
    QByteArray FDigest;
    TFileChangeStamp FDigestStamp;
    bool FHasSeen = false;
};
