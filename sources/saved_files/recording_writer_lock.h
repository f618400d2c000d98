#pragma once

#include <QString>

// The one writer of a monitor recording: a collect program holds an exclusive lock on the
// recording file itself while it writes, so that a second collector for the same file is
// refused instead of mixing its records into it. The lock goes with the process, however it
// ends, so a killed collector leaves nothing behind.
class TRecordingWriterLock
{
public:
    TRecordingWriterLock() = default;
    ~TRecordingWriterLock();
    TRecordingWriterLock(const TRecordingWriterLock &) = delete;
    TRecordingWriterLock &operator=(const TRecordingWriterLock &) = delete;

    // Takes the lock on the existing file; false, with the reason in Error, when another
    // writer holds it or the file cannot be opened.
    bool Take(const QString &FileName, QString &Error);
    bool IsHeld() const { return FDescriptor >= 0; }

    // Whether a live writer holds the file's lock (false for a file that does not exist).
    static bool IsTakenByAWriter(const QString &FileName);
    // Whether a live writer still holds it after up to WithinMs: a collector that was just told
    // to end lets go only when its process has ended.
    static bool StaysTakenByAWriter(const QString &FileName, int WithinMs);

private:
    int FDescriptor = -1;
};
