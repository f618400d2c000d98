#include "sources/saved_files/saved_file_read_ahead.h"

#include "core/environment/regular_files.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <utility>

namespace {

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
    for (const QString &name : FileNames) {
        // A named pipe would hold the thread until something wrote to it.
        if (QFileInfo(name).isFile() && !IsSpecialFile(name) && TVeltrascanReader::IsOwnFileName(name))
            FEntries.emplace_back().FileName = FullNameOfRead(name);
    }
    if (FEntries.empty())
        return;
    RunningReadAhead() = this;
    FThread = std::thread([this] { ReadAll(); });
}

TSavedFileReadAhead::~TSavedFileReadAhead()
{
    if (RunningReadAhead() != this)
        return;
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FThread.join();
    RunningReadAhead() = nullptr;
}

void TSavedFileReadAhead::ReadAll()
{
    QThread *mainThread = QCoreApplication::instance()->thread();
    for (TEntry &entry : FEntries) {
        QString fileName;
        {
            std::lock_guard lock(FMutex);
            if (FStopping)
                return;
            entry.State = TState::Reading;
            fileName = entry.FileName;
        }
        const auto before = SizeAndTimeOfRead(fileName);
        auto read = std::make_unique<TSaveIt>();
        read->FileName = fileName;
        // A file that changed while it was read is left to Open.
        if (!read->ReadAhead() || SizeAndTimeOfRead(fileName) != before)
            read.reset();
        else
            read->moveToThread(mainThread);
        std::lock_guard lock(FMutex);
        entry.Read = std::move(read);
        std::tie(entry.Size, entry.Modified) = before;
        entry.State = TState::Done;
        FChanged.notify_all();
    }
}

std::unique_ptr<TSaveIt> TSavedFileReadAhead::Take(const QString &FileName, TUndetectableValues UndetectableValues)
{
    TSavedFileReadAhead *running = RunningReadAhead();
    return running ? running->TakeRead(FileName, UndetectableValues) : nullptr;
}

std::unique_ptr<TSaveIt> TSavedFileReadAhead::TakeRead(const QString &FileName, TUndetectableValues UndetectableValues)
{
    const QString fullName = FullNameOfRead(FileName);
    std::unique_lock lock(FMutex);
    for (TEntry &entry : FEntries) {
        if (entry.FileName != fullName || entry.State == TState::Taken)
            continue;
        // The files are opened in the order they are read: the thread is at this one or before.
        FChanged.wait(lock, [&] { return entry.State == TState::Done; });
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
