#pragma once

#include "platform/base/tobject.h"
#include "sources/exchange/ftp/ftp_callback_info.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <thread>

// One FTP operation on a thread of its own, over one transfer handle of libcurl: it connects and
// logs in (a failed connection ends it with false), learns the current remote directory and,
// unless terminated, runs PerformAction, whose result becomes ReturnValue. Status notifications
// go to OnStatus on the session's thread; OnTerminate is called there last.
class TWinInetFTPSession : public TObject
{
public:
    TWinInetFTPSession() = default;
    // Stops the thread and waits for it.
    ~TWinInetFTPSession() override;
    TWinInetFTPSession(const TWinInetFTPSession &) = delete;
    TWinInetFTPSession &operator=(const TWinInetFTPSession &) = delete;
    QString ClassName() const override { return QStringLiteral("TWinInetFTPSession"); }

    uint32_t Context = 0;
    QString Server;
    uint16_t ServerPort = 21;
    QString UserID;
    // Never logged or shown.
    QString Password;
    // Connect, response and stall time-out of every step.
    int32_t TimeOutSeconds = 30;
    std::function<void(const TFTPCallbackInfo &)> OnStatus;
    std::function<void(TWinInetFTPSession *)> OnTerminate;

    // Set by the thread before it ends; read them afterwards.
    const QString &GetCurrentDirectory() const { return FCurrentDirectory; }
    bool GetDoneProcessing() const { return FDoneProcessing; }
    bool ReturnValue() const { return FReturnValue; }

    void Start();
    // Asks the operation to stop at its next step; a transfer in progress is cut off.
    void Terminate() { FTerminated = true; }
    bool GetTerminated() const { return FTerminated; }
    // Waits for the thread to end.
    void WaitFor();

protected:
    // The operation; the base does nothing.
    virtual bool PerformAction() { return false; }

    // One request on the session's connection: the FTP address of Path (segments separated by
    // "/"; a leading "/" starts at the server's root), the options set by Configure (the handle
    // is passed), then the transfer. True when it ran to its end and was not terminated.
    bool Request(const QString &Path, const std::function<void(void *Handle)> &Configure);
    // Sends Commands one after the other without a transfer; true when the server accepted all.
    bool SendCommands(const QStringList &Commands);
    // The transfer handle, while the thread runs.
    void *GetHandle() const { return FHandle; }

private:
    friend struct TFTPSessionCallbacks;
    void Execute();
    void Notify(uint32_t Status, uint32_t BytesCount = 0, const QString &Address = {}, uintptr_t SecondHandle = 0);
    // What the transfer library reports of the connection, on the session's thread.
    void SocketOpened(const QString &Address);
    void Sent(size_t Count);
    void Received(size_t Count);
    QByteArray Url(const QString &Path) const;
    void SetCommonOptions();
    void ResetRequestOptions();

    void *FHandle = nullptr;
    bool FSocketOpened = false;
    bool FConnectedNotified = false;
    QByteArray FUserID;
    QByteArray FPassword;
    std::thread FThread;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FDoneProcessing = false;
    bool FReturnValue = false;
    QString FCurrentDirectory;
};

// Lists RemoteDirectory: folders into CurDirectories, everything else into CurFiles. False when
// the directory cannot be entered, its name is empty or it holds nothing.
class TFTPBrowseSession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPBrowseSession"); }
    QString RemoteDirectory;
    QStringList CurDirectories;
    QStringList CurFiles;

protected:
    bool PerformAction() override;
};

class TFTPGetFileSession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPGetFileSession"); }
    QString NewFile;
    QString RemoteDir;
    QString RemoteFile;
};

// Downloads RemoteDir + RemoteFile into NewFile in blocks of 1024 bytes. The file is written
// under a temporary name and put in place only when the whole file has come: an aborted or
// failed download leaves no partial file, and a file already there stays as it was.
class TFTPGetFileSessionPro : public TFTPGetFileSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPGetFileSessionPro"); }
    uint32_t GetbytesDownloaded() const;
    // 0 while unknown (the server did not give it, or it is 4 GiB or more).
    uint32_t GetExpectedFileSize() const;

protected:
    bool PerformAction() override;

private:
    void AddDownloaded(uint32_t Count);
    mutable std::shared_mutex FBytesLock;
    mutable std::shared_mutex FSizeLock;
    uint32_t FbytesDownloaded = 0;
    uint32_t FExpectedFileSize = 0;
};

class TFTPPutFileSession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPPutFileSession"); }
    QString LocalFile;
    QString RemoteDir;
    QString RemoteFile;
    bool RemoveLocalFile = false;
};

// Uploads LocalFile (read whole) to RemoteDir + RemoteFile in blocks of at most 1024 bytes; true
// only when all was written and the server confirmed the transfer.
class TFTPPutFileSessionPro : public TFTPPutFileSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPPutFileSessionPro"); }
    uint32_t GetBytesUploaded() const;
    uint32_t GetFileSize() const;

protected:
    bool PerformAction() override;

private:
    void AddUploaded(uint32_t Count);
    mutable std::shared_mutex FBytesLock;
    mutable std::shared_mutex FSizeLock;
    uint32_t FBytesUploaded = 0;
    uint32_t FFileSize = 0;
};

class TFTPCreateDirectorySession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPCreateDirectorySession"); }
    QString NewDirectoryName;

protected:
    bool PerformAction() override;
};

class TFTPRemoveDirectorySession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPRemoveDirectorySession"); }
    QString Directory;

protected:
    bool PerformAction() override;
};

class TFTPDeleteFileSession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPDeleteFileSession"); }
    QString FileName;

protected:
    bool PerformAction() override;
};

class TFTPRenameFileSession : public TWinInetFTPSession
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPRenameFileSession"); }
    QString ExistingFileName;
    QString NewFileName;

protected:
    bool PerformAction() override;
};
