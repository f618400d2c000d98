#pragma once

#include <QString>

// What a look at a recording's writer lock found.
struct TRecordingWriterLook
{
    enum TState {
        Free,
        // Nothing is there yet.
        Missing,
        // A writer holds the lock; Reason names it.
        Taken,
        // A named pipe, a link, a directory, or a file that cannot be opened: Reason says which.
        Unusable,
    };
    TState State = Free;
    QString Reason;
};

// The one writer of a monitor recording: a collect program holds an exclusive lock on the
// recording file itself while it writes, so that a second collector for the same file is
// refused instead of mixing its records into it. The lock goes with the process, however it
// ends, so a killed collector leaves nothing behind. Only regular files are locked, and nothing
// here ever waits: a named pipe would hold an open until a writer came, a lock held by another
// process until it let go.
class TRecordingWriterLock
{
public:
    TRecordingWriterLock() = default;
    ~TRecordingWriterLock();
    TRecordingWriterLock(const TRecordingWriterLock &) = delete;
    TRecordingWriterLock &operator=(const TRecordingWriterLock &) = delete;

    // Takes the lock on the file, made empty first when missing and Create is set (never cut
    // back); false, with the reason in Error, when another process holds it, the file is no
    // regular file or it cannot be opened.
    bool Take(const QString &FileName, QString &Error, bool Create = false);
    bool IsHeld() const { return FDescriptor >= 0; }

    // Whether a live writer holds the file's lock, and which one.
    static TRecordingWriterLook Look(const QString &FileName);
    static bool IsTakenByAWriter(const QString &FileName)
    {
        return Look(FileName).State == TRecordingWriterLook::Taken;
    }

private:
    int FDescriptor = -1;
};
