/*
 * Starts FTP operations from the main thread, each as a session with a thread of its own, and
 * reports progress and results to registered observers. AddSession files a session under a free
 * context; RunWaiting then stays in a nested event loop until it ends, while RunAsync returns at
 * once and leaves the end to SessionEnded. The sessions' threads only queue work: statuses go
 * through a locked list, and both statuses and ends are posted as calls to FWindowHandle. The
 * session list, the windows and the observers are thus handled on the main thread without a lock.
 */
#include "sources/exchange/ftp/win_inet_ftp.h"

#include "platform/base/rounding.h"
#include "sources/exchange/ftp/curl_library.h"

#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// How far a transfer has come; Size 0 while unknown.
struct TTransferProgress
{
    // False for operations without a byte count, such as browsing or renaming.
    bool IsTransfer = false;
    uint32_t Done = 0;
    uint32_t Size = 0;
};

// Tells the transfers apart by their type and reads their counters through the locking getters, as
// the session may still be running. A null session gives the empty progress.
TTransferProgress ProgressOf(const TWinInetFTPSession *Session)
{
    if (const auto *get = dynamic_cast<const TFTPGetFileSessionPro *>(Session))
        return {true, get->GetbytesDownloaded(), get->GetExpectedFileSize()};
    if (const auto *put = dynamic_cast<const TFTPPutFileSessionPro *>(Session))
        return {true, put->GetBytesUploaded(), put->GetFileSize()};
    return {};
}

// The remote folder and name of a full remote file name.
std::pair<QString, QString> SplitRemote(const QString &FullName)
{
    // The folder keeps its slash: "/pub/a.txt" gives "/pub/" and "a.txt". Without a slash the
    // index is -1, so "a.txt" gives an empty folder and "a.txt".
    const qsizetype slash = FullName.lastIndexOf(QLatin1Char('/'));
    return {FullName.left(slash + 1), FullName.mid(slash + 1)};
}

} // namespace

TWinInetFTP::TWinInetFTP(TInstanceKey Key) : TSingleton(Key), FWindowHandle(std::make_unique<QObject>())
{
    // Opening the library here, on the main thread, keeps its set-up out of the sessions' threads.
    Curl().GlobalInit(CURL_GLOBAL_DEFAULT);
}

TWinInetFTP::~TWinInetFTP()
{
    // Signals all sessions first, so they wind down side by side while the tags are freed one by
    // one.
    Abort();
    // Each tag waits for its thread; their last queued calls die with the hidden window.
    FActiveSessions.clear();
    // Ending threads still post to this object, so it must outlive the tags. Freeing it drops the
    // queued calls, which hold this.
    FWindowHandle.reset();
    // Comes last, since the library may be shut down only after the threads using it have ended.
    Curl().GlobalCleanup();
}

// Gives the smallest number not in use: with 1 and 3 taken it returns 2. It starts at 1, so 0 is
// not handed out.
uint32_t TWinInetFTP::FreeContext() const
{
    for (uint32_t context = 1;; ++context)
        if (FindTag(context) == nullptr)
            return context;
}

// Gives null once the session has been taken off the list, so callers must check.
TFTPSessionTag *TWinInetFTP::FindTag(uint32_t Context) const
{
    for (const auto &tag : FActiveSessions)
        if (tag->Context == Context)
            return tag.get();
    return nullptr;
}

// Call this before Start, so that the first status already finds its tag and window, and the
// thread finds its settings.
TFTPSessionTag &TWinInetFTP::AddSession(std::unique_ptr<TWinInetFTPSession> Session, const TFTPServerInfo &server,
                                        bool StatusDlg)
{
    Session->Server = server.Server;
    Session->ServerPort = server.ServerPort;
    Session->UserID = server.UserID;
    Session->Password = server.Password;
    Session->TimeOutSeconds = TimeOutSeconds;
    Session->Context = FreeContext();
    // Runs on the session's thread, so it only queues.
    Session->OnStatus = [this](const TFTPCallbackInfo &Info) { QueueStatus(Info); };

    std::unique_ptr<TFTPSessionTag> tag;
    if (StatusDlg) {
        auto dialogTag = std::make_unique<TFTPDialogSessionTag>();
        dialogTag->StatusDialog = new TfrmFtpStatus();
        const uint32_t context = Session->Context;
        // Holds the context and not the tag, which may be gone when the button is pressed; the
        // lookup then finds nothing.
        dialogTag->StatusDialog->SetCancelProc([this, context] {
            if (TFTPSessionTag *owner = FindTag(context))
                owner->Thread->Terminate();
        });
        tag = std::move(dialogTag);
    } else {
        tag = std::make_unique<TFTPSessionTag>();
    }
    tag->Context = Session->Context;
    tag->Thread = std::move(Session);
    FActiveSessions.push_back(std::move(tag));
    // Refers to the tag itself, not to its slot in the list, so later additions do not invalidate
    // it.
    return *FActiveSessions.back();
}

// Hands the tag over to the caller, who can still read the session's results before freeing it.
// Only addresses are compared, so Session itself is not touched.
std::unique_ptr<TFTPSessionTag> TWinInetFTP::TakeSession(const TWinInetFTPSession *Session)
{
    const auto found = std::find_if(FActiveSessions.begin(), FActiveSessions.end(),
                                    [Session](const auto &tag) { return tag->Thread.get() == Session; });
    if (found == FActiveSessions.end())
        return nullptr;
    std::unique_ptr<TFTPSessionTag> tag = std::move(*found);
    FActiveSessions.erase(found);
    return tag;
}

bool TWinInetFTP::RunWaiting(std::unique_ptr<TWinInetFTPSession> Session, const TFTPServerInfo &server, bool StatusDlg,
                             const std::function<void(TWinInetFTPSession &)> &Read)
{
    // Stays valid after the move below, as the tag then owns the same object.
    TWinInetFTPSession *session = Session.get();
    // Shared with the callback, so the loop still exists whenever the queued quit runs.
    auto loop = std::make_shared<QEventLoop>();
    QObject *window = FWindowHandle.get();
    // Queued behind the session's last notifications, so they are all handled when the loop ends.
    session->OnTerminate = [window, loop](TWinInetFTPSession *) {
        QMetaObject::invokeMethod(
            window, [loop] { loop->quit(); }, Qt::QueuedConnection);
    };
    AddSession(std::move(Session), server, StatusDlg);
    session->Start();
    // The queued quit can run only when events are handled, so a session that ends before this
    // point still stops the loop. Other events of the program go on meanwhile.
    loop->exec();
    std::unique_ptr<TFTPSessionTag> tag = TakeSession(session);
    if (!tag)
        return false;
    // The thread may still be leaving OnTerminate; after the join its plain fields can be read
    // without a lock.
    tag->Thread->WaitFor();
    const bool result = session->ReturnValue();
    // Has to copy what it needs, since the session is freed on return.
    if (Read)
        Read(*session);
    return result;
}

void TWinInetFTP::RunAsync(std::unique_ptr<TWinInetFTPSession> Session, const TFTPServerInfo &server, bool StatusDlg)
{
    TWinInetFTPSession *session = Session.get();
    QObject *window = FWindowHandle.get();
    // Called on the session's thread, which must not free its own session, so the end is posted to
    // the main thread.
    session->OnTerminate = [this, window](TWinInetFTPSession *Ended) {
        QMetaObject::invokeMethod(
            window, [this, Ended] { SessionEnded(Ended); }, Qt::QueuedConnection);
    };
    AddSession(std::move(Session), server, StatusDlg);
    session->Start();
}

void TWinInetFTP::SessionEnded(TWinInetFTPSession *Session)
{
    std::unique_ptr<TFTPSessionTag> tag = TakeSession(Session);
    if (!tag)
        return;
    tag->Thread->WaitFor();
    const bool result = Session->ReturnValue();
    const auto *get = dynamic_cast<const TFTPGetFileSessionPro *>(Session);
    const auto *put = dynamic_cast<const TFTPPutFileSessionPro *>(Session);
    // Copied because the session goes with the tag. The remote name comes without its folder: an
    // upload to "/pub/a.txt" reports "a.txt".
    const QString localFile = get ? get->NewFile : put ? put->LocalFile : QString();
    const QString remoteFile = get ? get->RemoteFile : put ? put->RemoteFile : QString();
    const bool removeLocalFile = put && put->RemoveLocalFile;
    // Freeing the tag closes the status window.
    tag.reset();
    // Works on a copy, so an observer may register or unregister during its call without upsetting
    // the loop.
    const std::vector<IWinInetFTPObserver *> observers = FObservers;
    // From here on get and put only tell the kind of operation, as the session they point to is
    // gone.
    if (get) {
        for (IWinInetFTPObserver *observer : observers)
            observer->DownloadFinished(localFile, remoteFile, result);
    } else if (put) {
        for (IWinInetFTPObserver *observer : observers)
            observer->UploadFinished(localFile, remoteFile, result);
        // Done after the observers' calls, so the file is still there while they run. A failed
        // upload keeps it.
        if (removeLocalFile && result && QFile::exists(localFile))
            QFile::remove(localFile);
    }
}

// Adds one entry and posts one call, and that call takes one entry off the front.
void TWinInetFTP::QueueStatus(const TFTPCallbackInfo &Info)
{
    {
        std::lock_guard lock(FThreadListLock);
        FThreadList.push_back(Info);
    }
    QMetaObject::invokeMethod(
        FWindowHandle.get(), [this] { HandleStatus(); }, Qt::QueuedConnection);
}

void TWinInetFTP::HandleStatus()
{
    TFTPCallbackInfo info;
    {
        std::lock_guard lock(FThreadListLock);
        if (FThreadList.empty())
            return;
        // Taken out under the lock but handled after it is released, so a slow observer does not
        // hold up the sessions' threads.
        info = FThreadList.front();
        FThreadList.pop_front();
    }
    const TFTPStatusText status = FtpStatusText(info);
    TFTPSessionTag *tag = FindTag(info.Context);
    if (tag && info.InternetStatus == ftpHandleCreated)
        tag->InternetHandle = info.SecondHandle;
    if (tag && info.InternetStatus == ftpHandleClosing)
        tag->InternetHandle = 0;

    // Observers get 0 unless the session has a status window and a transfer size that is known.
    int percent = 0;
    // A null tag gives null here too, so the statuses of a session already gone reach the
    // observers alone.
    auto *dialogTag = dynamic_cast<TFTPDialogSessionTag *>(tag);
    if (status.Shown && dialogTag && dialogTag->StatusDialog) {
        TfrmFtpStatus &dialog = *dialogTag->StatusDialog;
        const TTransferProgress progress = ProgressOf(tag->Thread.get());
        if (progress.IsTransfer) {
            if (progress.Size > 0) {
                // Computed as double, since Done times 100 can exceed 32 bits. With 1536 of 6144
                // bytes the share is 25.
                const double share = static_cast<double>(progress.Done) * 100.0 / progress.Size;
                percent = static_cast<int>(Round(share));
                dialog.ProgressBar->setVisible(true);
                // Only the bar is limited: 1100 of 1000 bytes reads 110% in the text and for the
                // observers, while the bar stays at 100.
                dialog.ProgressBar->setValue(std::clamp(percent, 0, dialog.ProgressBar->maximum()));
                dialog.lblStatus->setText(
                    QStringLiteral("Progress %1% (%2/%3)").arg(percent).arg(progress.Done).arg(progress.Size));
            } else {
                dialog.lblStatus->setText(QStringLiteral("Progress (%1/unknown)").arg(progress.Done));
            }
        } else {
            dialog.lblStatus->setText(status.Text);
        }
    }
    const std::vector<IWinInetFTPObserver *> observers = FObservers;
    for (IWinInetFTPObserver *observer : observers)
        observer->StatusChanged(status.Text, status.Shown, percent);
}

// Operations --------------------------------------------------------------------------------------

bool TWinInetFTP::BrowseDir(const TFTPServerInfo &server, const QString &directory, QStringList &directories,
                            QStringList &files, bool StatusDlg)
{
    auto session = std::make_unique<TFTPBrowseSession>();
    session->RemoteDirectory = directory;
    // The lists are replaced after a failure as well, with whatever the session has gathered. The
    // cast fits because the session was made just above.
    return RunWaiting(std::move(session), server, StatusDlg, [&directories, &files](TWinInetFTPSession &Ended) {
        const auto &browse = static_cast<TFTPBrowseSession &>(Ended);
        directories = browse.CurDirectories;
        files = browse.CurFiles;
    });
}

// Returns before the transfer has begun or failed; the result comes through DownloadFinished.
void TWinInetFTP::GetRemoteFile(const TFTPServerInfo &server, const QString &RemoteDir, const QString &RemoteFile,
                                const QString &FullLocalFileName, bool StatusDlg)
{
    auto session = std::make_unique<TFTPGetFileSessionPro>();
    session->RemoteDir = RemoteDir;
    session->RemoteFile = RemoteFile;
    session->NewFile = FullLocalFileName;
    RunAsync(std::move(session), server, StatusDlg);
}

void TWinInetFTP::UploadLocalFile(const TFTPServerInfo &server, const QString &fullLocalFileName,
                                  const QString &fullRemoteFilename, bool DeleteLocalFile, bool StatusDlg)
{
    auto session = std::make_unique<TFTPPutFileSessionPro>();
    // Split here and joined again by the session, so the observers can be given the bare name.
    std::tie(session->RemoteDir, session->RemoteFile) = SplitRemote(fullRemoteFilename);
    session->LocalFile = fullLocalFileName;
    session->RemoveLocalFile = DeleteLocalFile;
    RunAsync(std::move(session), server, StatusDlg);
}

// Like the other waiting commands, gives false both for a refusal by the server and for an abort.
bool TWinInetFTP::CreateRemoteDirectory(const TFTPServerInfo &server, const QString &directory, bool StatusDlg)
{
    auto session = std::make_unique<TFTPCreateDirectorySession>();
    session->NewDirectoryName = directory;
    return RunWaiting(std::move(session), server, StatusDlg);
}

bool TWinInetFTP::DeleteRemoteDirectory(const TFTPServerInfo &server, const QString &directory, bool StatusDlg)
{
    auto session = std::make_unique<TFTPRemoveDirectorySession>();
    session->Directory = directory;
    return RunWaiting(std::move(session), server, StatusDlg);
}

bool TWinInetFTP::DeleteRemoteFile(const TFTPServerInfo &server, const QString &fullRemoteFile, bool StatusDlg)
{
    auto session = std::make_unique<TFTPDeleteFileSession>();
    session->FileName = fullRemoteFile;
    return RunWaiting(std::move(session), server, StatusDlg);
}

bool TWinInetFTP::RenameRemoteFile(const TFTPServerInfo &server, const QString &fullOldFileName,
                                   const QString &fullNewFileName, bool StatusDlg)
{
    auto session = std::make_unique<TFTPRenameFileSession>();
    session->ExistingFileName = fullOldFileName;
    session->NewFileName = fullNewFileName;
    return RunWaiting(std::move(session), server, StatusDlg);
}

// Only sets the flags and does not wait; the tags stay listed until the end of their sessions is
// handled.
void TWinInetFTP::Abort()
{
    for (const auto &tag : FActiveSessions)
        tag->Thread->Terminate();
}

// Ignores null and an observer already listed, so one registered twice is still told once.
void TWinInetFTP::RegisterObserver(IWinInetFTPObserver *Observer)
{
    if (Observer && std::find(FObservers.begin(), FObservers.end(), Observer) == FObservers.end())
        FObservers.push_back(Observer);
}

// The list holds plain pointers, so an observer must unregister before it is destroyed. One
// removed while a round of calls is under way may still get that round's call, which works on a
// copy.
void TWinInetFTP::UnregisterObserver(IWinInetFTPObserver *Observer) { std::erase(FObservers, Observer); }
