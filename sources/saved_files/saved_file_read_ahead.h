#pragma once

#include "core/datasets/qyv_data_set.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QThread;
class TSaveIt;

// Own saved files read on a thread of their own before they are opened, so that the files named
// at the program's start are read while its splash waits: TSaveIt::Open then takes what was read
// instead of reading the file again, as long as it is still the file that was read (same size and
// modification time before and after the read). A file that holds care definitions, which are
// pooled program-wide, or that could not be read (a name swapped for a pipe fails at once) is
// left to Open, which reads it as ever and reports what it finds. At most one read ahead is under
// way in the program at a time.
class TSavedFileReadAhead
{
public:
    // Starts reading those of FileNames that name regular files with an own-file extension, in
    // their order.
    explicit TSavedFileReadAhead(const QStringList &FileNames);
    // Files not begun are not read and a read under way is told to stop. The program's end waits
    // for it a moment only: a read the system holds (a stalled disk) is left to end by itself.
    ~TSavedFileReadAhead();
    TSavedFileReadAhead(const TSavedFileReadAhead &) = delete;
    TSavedFileReadAhead &operator=(const TSavedFileReadAhead &) = delete;

    // The read of FileName made ahead, waited for until it is made; nullptr when there is none
    // (not named, refused, or the file changed since). Taken once. Main thread; the files are
    // to be taken in their order.
    static std::unique_ptr<TSaveIt> Take(const QString &FileName, TUndetectableValues UndetectableValues);

private:
    enum class TState { Waiting, Reading, Done, Taken };
    struct TEntry
    {
        QString FileName;
        TState State = TState::Waiting;
        std::unique_ptr<TSaveIt> Read;
        // The file as the read found it.
        qint64 Size = -1;
        QDateTime Modified;
    };
    // What the thread and the program share; the thread keeps it while it runs, so one left to
    // end by itself never reaches anything freed.
    struct TShared
    {
        std::vector<TEntry> Entries;
        std::atomic<bool> Stopping{false};
        bool Finished = false;
        std::mutex Mutex;
        std::condition_variable Changed;
    };

    static void ReadAll(const std::shared_ptr<TShared> &Shared, QThread *MainThread);
    std::unique_ptr<TSaveIt> TakeRead(const QString &FileName, TUndetectableValues UndetectableValues);

    std::shared_ptr<TShared> FShared;
    std::thread FThread;
};
