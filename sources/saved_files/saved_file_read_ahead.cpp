#include "sources/saved_files/saved_file_read_ahead.h"

#include "core/environment/regular_files.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <utility>

namespace {

// How long the program's end waits for a read under way to see that it is to stop: longer than
// the read of one record takes, short against the second a person waits for a program to end.
constexpr std::chrono::milliseconds kWaitAtEnd{300};

TSavedFileReadAhead *&RunningReadAhead()
{
    static TSavedFileReadAhead *running = nullptr;
    return running;
}

QString FullNameOfRead(const QString &FileName) { return QFileInfo(FileName).absoluteFilePath(); }

// The size and modification time of the file; -1 and none when it is not there.
std::pair<qint64, QDateTime> SizeAndTimeOfRead(const QString &FileName)
{
    const QFileInfo info(FileName);
    if (!info.exists())
        return {-1, QDateTime()};
    return {info.size(), info.lastModified()};
}

} // namespace

TSavedFileReadAhead::TSavedFileReadAhead(const QStringList &FileNames)
{
    if (RunningReadAhead())
        return;
    auto shared = std::make_shared<TShared>();
    for (const QString &name : FileNames) {
        // A named pipe would hold the thread until something wrote to it.
        if (QFileInfo(name).isFile() && !IsSpecialFile(name) && TVeltrascanReader::IsOwnFileName(name))
            shared->Entries.emplace_back().FileName = FullNameOfRead(name);
    }
    if (shared->Entries.empty())
        return;
    FShared = std::move(shared);
    RunningReadAhead() = this;
    FThread = std::thread(&TSavedFileReadAhead::ReadAll, FShared, QCoreApplication::instance()->thread());
}

TSavedFileReadAhead::~TSavedFileReadAhead()
{
    if (RunningReadAhead() != this)
        return;
    RunningReadAhead() = nullptr;
    std::unique_lock lock(FShared->Mutex);
    FShared->Stopping = true;
    const bool finished = FShared->Changed.wait_for(lock, kWaitAtEnd, [this] { return FShared->Finished; });
    lock.unlock();
    if (finished)
        FThread.join();
    else
        FThread.detach();
}

void TSavedFileReadAhead::ReadAll(const std::shared_ptr<TShared> &Shared, QThread *MainThread)
{
    const auto finish = [&Shared] {
        std::lock_guard lock(Shared->Mutex);
        Shared->Finished = true;
        Shared->Changed.notify_all();
    };
    for (TEntry &entry : Shared->Entries) {
        QString fileName;
        {
            std::lock_guard lock(Shared->Mutex);
            if (Shared->Stopping)
                break;
            entry.State = TState::Reading;
            fileName = entry.FileName;
        }
        const auto before = SizeAndTimeOfRead(fileName);
        auto read = std::make_unique<TSaveIt>();
        read->FileName = fileName;
        // A file that changed while it was read is left to Open.
        if (!read->ReadAhead(Shared->Stopping) || SizeAndTimeOfRead(fileName) != before)
            read.reset();
        std::lock_guard lock(Shared->Mutex);
        // A read nobody will take is freed here, on the thread that made it.
        if (Shared->Stopping) {
            read.reset();
            break;
        }
        if (read)
            read->moveToThread(MainThread);
        entry.Read = std::move(read);
        std::tie(entry.Size, entry.Modified) = before;
        entry.State = TState::Done;
        Shared->Changed.notify_all();
    }
    finish();
}

std::unique_ptr<TSaveIt> TSavedFileReadAhead::Take(const QString &FileName, TUndetectableValues UndetectableValues)
{
    TSavedFileReadAhead *running = RunningReadAhead();
    return running ? running->TakeRead(FileName, UndetectableValues) : nullptr;
}

std::unique_ptr<TSaveIt> TSavedFileReadAhead::TakeRead(const QString &FileName, TUndetectableValues UndetectableValues)
{
    const QString fullName = FullNameOfRead(FileName);
    std::unique_lock lock(FShared->Mutex);
    for (TEntry &entry : FShared->Entries) {
        if (entry.FileName != fullName || entry.State == TState::Taken)
            continue;
        // The files are opened in the order they are read: the thread is at this one or before.
        FShared->Changed.wait(lock, [&] { return entry.State == TState::Done; });
        entry.State = TState::Taken;
        std::unique_ptr<TSaveIt> read = std::move(entry.Read);
        const std::pair<qint64, QDateTime> readState{entry.Size, entry.Modified};
        lock.unlock();
        if (!read || SizeAndTimeOfRead(fullName) != readState)
            return nullptr;
        // A recording's samples under the detection limit are read as the settings say.
        if (read->FileType == ftMonitorData && read->UndetectableValues != UndetectableValues)
            return nullptr;
        return read;
    }
    return nullptr;
}
