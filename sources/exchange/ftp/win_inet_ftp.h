#pragma once

#include "core/model/singleton.h"
#include "sources/exchange/ftp/ftp_callback_info.h"
#include "sources/exchange/ftp/ftp_observer.h"
#include "sources/exchange/ftp/ftp_server_info.h"
#include "sources/exchange/ftp/ftp_session_tag.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The process-wide FTP client. Every operation runs on a thread of its own; its status
// notifications are queued under a lock and handed to the main thread by a queued call, which
// makes their texts, updates the operation's status window and tells the observers. Waiting
// operations keep the main thread's events flowing until they end; downloads and uploads return
// at once and end in DownloadFinished and UploadFinished on the main thread. Passwords are
// never logged or shown.
class TWinInetFTP : public TSingleton
{
public:
    explicit TWinInetFTP(TInstanceKey Key);
    // Stops every operation and waits for it.
    ~TWinInetFTP() override;
    QString ClassName() const override { return QStringLiteral("TWinInetFTP"); }

    // The client, made on first use; ReleaseInstance frees it.
    static TWinInetFTP *Instance() { return TSingleton::Instance<TWinInetFTP>(); }

    // The agent name the client's connection is opened with; FTP itself sends no such name.
    static constexpr char AgentName[] = "DUVirive";
    // Connect, response and stall time-out of each step of an operation.
    int32_t TimeOutSeconds = 30;

    bool BrowseDir(const TFTPServerInfo &server, const QString &directory, QStringList &directories, QStringList &files,
                   bool StatusDlg);
    void GetRemoteFile(const TFTPServerInfo &server, const QString &RemoteDir, const QString &RemoteFile,
                       const QString &FullLocalFileName, bool StatusDlg);
    // Deletes the local file afterwards when DeleteLocalFile is set and the server confirmed the
    // whole upload.
    void UploadLocalFile(const TFTPServerInfo &server, const QString &fullLocalFileName,
                         const QString &fullRemoteFilename, bool DeleteLocalFile, bool StatusDlg);
    bool CreateRemoteDirectory(const TFTPServerInfo &server, const QString &directory, bool StatusDlg);
    bool DeleteRemoteDirectory(const TFTPServerInfo &server, const QString &directory, bool StatusDlg);
    bool DeleteRemoteFile(const TFTPServerInfo &server, const QString &fullRemoteFile, bool StatusDlg);
    bool RenameRemoteFile(const TFTPServerInfo &server, const QString &fullOldFileName, const QString &fullNewFileName,
                          bool StatusDlg);
    // Tells every active operation to stop; a transfer in progress is cut off within a second.
    void Abort();

    // An observer is added once; not owned.
    void RegisterObserver(IWinInetFTPObserver *Observer);
    void UnregisterObserver(IWinInetFTPObserver *Observer);

    const std::vector<std::unique_ptr<TFTPSessionTag>> &GetActiveSessions() const { return FActiveSessions; }

private:
    // The smallest positive context no active operation uses.
    uint32_t FreeContext() const;
    TFTPSessionTag &AddSession(std::unique_ptr<TWinInetFTPSession> Session, const TFTPServerInfo &server,
                               bool StatusDlg);
    // Runs Session while the main thread's events flow; Read sees it before it is freed.
    bool RunWaiting(std::unique_ptr<TWinInetFTPSession> Session, const TFTPServerInfo &server, bool StatusDlg,
                    const std::function<void(TWinInetFTPSession &)> &Read = {});
    void RunAsync(std::unique_ptr<TWinInetFTPSession> Session, const TFTPServerInfo &server, bool StatusDlg);
    std::unique_ptr<TFTPSessionTag> TakeSession(const TWinInetFTPSession *Session);
    TFTPSessionTag *FindTag(uint32_t Context) const;
    // Any thread.
    void QueueStatus(const TFTPCallbackInfo &Info);
    // The main thread, once per queued notification.
    void HandleStatus();
    void SessionEnded(TWinInetFTPSession *Session);

    // Receives the queued calls on the main thread.
    std::unique_ptr<QObject> FWindowHandle;
    std::vector<std::unique_ptr<TFTPSessionTag>> FActiveSessions;
    std::vector<IWinInetFTPObserver *> FObservers;
    std::mutex FThreadListLock;
    std::deque<TFTPCallbackInfo> FThreadList;
};
