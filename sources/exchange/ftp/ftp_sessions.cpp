/*
 * Runs a single FTP operation on its own thread over one libcurl handle. Start launches Execute,
 * which connects and logs in through a Request with an empty path, then lets the derived session's
 * PerformAction issue further requests or commands on the same handle. The library's callbacks
 * turn its traffic into status notifications and stop the transfer once Terminate has set its
 * flag. Transfers pass their data through pointers to objects on PerformAction's stack, so Request
 * puts the neutral options back before it returns. The byte counters are locked because another
 * thread may read them while the transfer runs.
 */
#include "sources/exchange/ftp/ftp_sessions.h"

#include "platform/base/whole_file_save.h"
#include "sources/exchange/ftp/curl_library.h"
#include "sources/exchange/ftp/ftp_listing.h"

#include <QByteArrayList>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// The library's receive buffer and the largest piece ReadUpload hands over, so an upload checks
// for an abort after at most this many bytes.
constexpr size_t BlockSize = 1024;
// A listing larger than this is no directory a person browses; the request is cut off.
constexpr qsizetype MaxListingSize = 64 * 1024 * 1024;

// FTP ends a command at a line break, so Url and SendCommands refuse text that holds one.
bool HasLineBreak(const QString &Text) { return Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n')); }

QString JoinRemote(const QString &Dir, const QString &File)
{
    // An empty folder must not gain a slash, since a leading one means the server's root: "" and
    // "a.txt" give "a.txt", while "pub" and "a.txt" give "pub/a.txt".
    if (Dir.isEmpty() || Dir.endsWith(QLatin1Char('/')))
        return Dir + File;
    return Dir + QLatin1Char('/') + File;
}

// Claims to have taken all the bytes, as another count would end the transfer with an error.
// Without a write callback libcurl would print to standard output.
size_t Discard(char *, size_t Size, size_t Count, void *) { return Size * Count; }

// Reports the end of the data at once; without a read callback libcurl would read standard input.
size_t NothingToRead(char *, size_t, size_t, void *) { return 0; }

size_t AppendListing(char *Data, size_t Size, size_t Count, void *Listing)
{
    auto &listing = *static_cast<QByteArray *>(Listing);
    const size_t n = Size * Count;
    // A result smaller than n makes libcurl fail the transfer, so an oversized listing ends as a
    // failed Request.
    if (listing.size() + static_cast<qsizetype>(n) > MaxListingSize)
        return 0;
    listing.append(Data, static_cast<qsizetype>(n));
    return n;
}

} // namespace

// The transfer library's callbacks, with its own signatures, handed on to the session.
struct TFTPSessionCallbacks
{
    static int Debug(CURL *, curl_infotype Type, char *, size_t Size, void *Session)
    {
        auto *session = static_cast<TWinInetFTPSession *>(Session);
        // Other kinds, such as the library's own text messages, are no traffic and are not
        // counted.
        if (Type == CURLINFO_HEADER_IN || Type == CURLINFO_DATA_IN)
            session->Received(Size);
        else if (Type == CURLINFO_HEADER_OUT || Type == CURLINFO_DATA_OUT)
            session->Sent(Size);
        return 0;
    }
    static int Progress(void *Session, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // Called at least once a second, so an abort also ends a stalled transfer.
        return static_cast<TWinInetFTPSession *>(Session)->GetTerminated() ? 1 : 0;
    }
    static curl_socket_t OpenSocket(void *Session, curlsocktype, curl_sockaddr *Address)
    {
        // Has room for either address form and stays empty for another address family.
        char text[INET6_ADDRSTRLEN] = {};
        if (Address->family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&Address->addr)->sin_addr, text, sizeof text);
        else if (Address->family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&Address->addr)->sin6_addr, text, sizeof text);
        static_cast<TWinInetFTPSession *>(Session)->SocketOpened(QString::fromLatin1(text));
        // Once this callback is set, the library leaves creating the socket to it.
        return socket(Address->family, Address->socktype, Address->protocol);
    }
};

// Session ----------------------------------------------------------------------------------------

TWinInetFTPSession::~TWinInetFTPSession()
{
    // By now the derived fields are gone, so TFTPSessionTag stops and joins the thread before it
    // frees a session; these calls then find nothing left to wait for.
    Terminate();
    WaitFor();
}

void TWinInetFTPSession::Start()
{
    // Set the public fields before calling Start, since the thread reads them without a lock.
    FUserID = UserID.toUtf8();
    FPassword = Password.toUtf8();
    FThread = std::thread([this] { Execute(); });
}

void TWinInetFTPSession::WaitFor()
{
    // A thread cannot join itself, and one already joined is not joinable, so a second call
    // returns at once.
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

// Runs on the session's thread, so OnStatus must be ready for that; Context lets the receiver find
// the session again.
void TWinInetFTPSession::Notify(uint32_t Status, uint32_t BytesCount, const QString &Address, uintptr_t SecondHandle)
{
    if (!OnStatus)
        return;
    TFTPCallbackInfo info;
    info.InternetHandle = reinterpret_cast<uintptr_t>(FHandle);
    info.Context = Context;
    info.InternetStatus = Status;
    info.IPAddress = Address;
    info.BytesCount = BytesCount;
    info.SecondHandle = SecondHandle;
    OnStatus(info);
}

void TWinInetFTPSession::SocketOpened(const QString &Address)
{
    // Only the control connection; the data connections that follow are part of the requests.
    if (FSocketOpened)
        return;
    FSocketOpened = true;
    // When the library asks for a socket the name is already resolved, so both stages are reported
    // here, one after the other.
    Notify(ftpNameResolved, 0, Address);
    Notify(ftpConnectingToServer);
}

void TWinInetFTPSession::Sent(size_t Count)
{
    // The library reports a sent block in one call, so the start and the end of sending are
    // notified together.
    Notify(ftpSendingRequest);
    Notify(ftpRequestSent, static_cast<uint32_t>(Count));
}

void TWinInetFTPSession::Received(size_t Count)
{
    // The server's greeting is the first thing a connected socket receives.
    if (!FConnectedNotified) {
        FConnectedNotified = true;
        Notify(ftpConnectedToServer);
    }
    Notify(ftpReceivingResponse);
    Notify(ftpResponseReceived, static_cast<uint32_t>(Count));
}

QByteArray TWinInetFTPSession::Url(const QString &Path) const
{
    QUrl server;
    server.setScheme(QStringLiteral("ftp"));
    server.setHost(Server, QUrl::StrictMode);
    server.setPort(ServerPort);
    if (!server.isValid() || server.host().isEmpty() || HasLineBreak(Path))
        return {};
    QByteArray url = server.toEncoded(QUrl::FullyEncoded) + '/';
    // "%2F" makes the first directory change go to the server's root.
    if (Path.startsWith(QLatin1Char('/')))
        url += "%2F/";
    // Encoding piece by piece keeps the slashes as separators, while a "#" or "?" in a name loses
    // its special meaning in an address.
    QByteArrayList segments;
    for (const QString &segment : Path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QUrl::toPercentEncoding(segment));
    url += segments.join('/');
    // The final slash makes libcurl list a folder instead of fetching a file. For "/" alone the
    // root part already ends in one.
    if (Path.endsWith(QLatin1Char('/')) && !segments.isEmpty())
        url += '/';
    return url;
}

void TWinInetFTPSession::SetCommonOptions()
{
    CURL *h = FHandle;
    // Signals act on the whole process, so the library must not use them for time-outs in a
    // session's thread.
    Curl().EasySetopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl().EasySetopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    // Without a user name libcurl logs in as anonymous.
    if (!FUserID.isEmpty()) {
        Curl().EasySetopt(h, CURLOPT_USERNAME, FUserID.constData());
        Curl().EasySetopt(h, CURLOPT_PASSWORD, FPassword.constData());
    }
    // To libcurl 0 means its default or no limit, so 0 or a negative value becomes 1 second, while
    // 30 stays 30.
    const long seconds = std::max<long>(1, TimeOutSeconds);
    Curl().EasySetopt(h, CURLOPT_CONNECTTIMEOUT, seconds);
    Curl().EasySetopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // Less than one byte a second over that many seconds counts as a stall and ends the transfer.
    Curl().EasySetopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().EasySetopt(h, CURLOPT_LOW_SPEED_TIME, seconds);
    // The debug callback only counts bytes: what is sent holds the password.
    Curl().EasySetopt(h, CURLOPT_VERBOSE, 1L);
    Curl().EasySetopt(h, CURLOPT_DEBUGFUNCTION, &TFTPSessionCallbacks::Debug);
    Curl().EasySetopt(h, CURLOPT_DEBUGDATA, this);
    // The progress callback runs only while this is 0.
    Curl().EasySetopt(h, CURLOPT_NOPROGRESS, 0L);
    Curl().EasySetopt(h, CURLOPT_XFERINFOFUNCTION, &TFTPSessionCallbacks::Progress);
    Curl().EasySetopt(h, CURLOPT_XFERINFODATA, this);
    Curl().EasySetopt(h, CURLOPT_OPENSOCKETFUNCTION, &TFTPSessionCallbacks::OpenSocket);
    Curl().EasySetopt(h, CURLOPT_OPENSOCKETDATA, this);
    Curl().EasySetopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(BlockSize));
    ResetRequestOptions();
}

// Takes back what Configure has set. The data pointers refer to the caller's locals and the
// command list is freed after its request, so neither may stay on the handle.
void TWinInetFTPSession::ResetRequestOptions()
{
    CURL *h = FHandle;
    Curl().EasySetopt(h, CURLOPT_NOBODY, 0L);
    Curl().EasySetopt(h, CURLOPT_UPLOAD, 0L);
    Curl().EasySetopt(h, CURLOPT_QUOTE, static_cast<curl_slist *>(nullptr));
    Curl().EasySetopt(h, CURLOPT_WRITEFUNCTION, &Discard);
    Curl().EasySetopt(h, CURLOPT_WRITEDATA, static_cast<void *>(nullptr));
    Curl().EasySetopt(h, CURLOPT_READFUNCTION, &NothingToRead);
    Curl().EasySetopt(h, CURLOPT_READDATA, static_cast<void *>(nullptr));
    Curl().EasySetopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
}

bool TWinInetFTPSession::Request(const QString &Path, const std::function<void(void *Handle)> &Configure)
{
    if (FTerminated)
        return false;
    const QByteArray url = Url(Path);
    if (url.isEmpty())
        return false;
    Curl().EasySetopt(FHandle, CURLOPT_URL, url.constData());
    if (Configure)
        Configure(FHandle);
    // libcurl keeps the connection with the handle, so later requests can go on without a new
    // log-in.
    const CURLcode code = Curl().EasyPerform(FHandle);
    ResetRequestOptions();
    // A transfer that finished but was aborted meanwhile still counts as failed.
    return code == CURLE_OK && !FTerminated;
}

// Puts the raw commands in a libcurl list, which a request with an empty path sends; NOBODY keeps
// that request from fetching a listing as well. The library stops at the first command the server
// refuses.
bool TWinInetFTPSession::SendCommands(const QStringList &Commands)
{
    curl_slist *list = nullptr;
    for (const QString &command : Commands) {
        // A line break would smuggle in a command of its own.
        if (HasLineBreak(command)) {
            Curl().SlistFreeAll(list);
            return false;
        }
        // A failed append returns null and leaves the old list as it was, still to be freed.
        curl_slist *longer = Curl().SlistAppend(list, command.toUtf8().constData());
        if (!longer) {
            Curl().SlistFreeAll(list);
            return false;
        }
        list = longer;
    }
    const bool sent = Request(QString(), [list](void *Handle) {
        Curl().EasySetopt(Handle, CURLOPT_QUOTE, list);
        Curl().EasySetopt(Handle, CURLOPT_NOBODY, 1L);
    });
    // Freed only now, because libcurl keeps the pointer and does not copy the list; Request has
    // cleared the option by then.
    Curl().SlistFreeAll(list);
    return sent;
}

void TWinInetFTPSession::Execute()
{
    CURL *handle = Curl().EasyInit();
    FHandle = handle;
    if (handle) {
        Notify(ftpHandleCreated, 0, {}, reinterpret_cast<uintptr_t>(handle));
        SetCommonOptions();
        Notify(ftpResolvingName, 0, Server);
        // Connecting logs in and learns the directory the server starts in.
        const bool connected = Request(QString(), [](void *Handle) { Curl().EasySetopt(Handle, CURLOPT_NOBODY, 1L); });
        if (connected) {
            // The string belongs to the handle, so it is copied before the cleanup.
            char *entryPath = nullptr;
            if (Curl().EasyGetinfo(handle, CURLINFO_FTP_ENTRY_PATH, &entryPath) == CURLE_OK && entryPath)
                FCurrentDirectory = QString::fromUtf8(entryPath);
            if (!FTerminated)
                FReturnValue = PerformAction();
        }
        Notify(ftpClosingConnection);
        // Closing the connection may still run the callbacks, so FHandle keeps its value until the
        // last notification has gone out.
        Curl().EasyCleanup(handle);
        Notify(ftpConnectionClosed);
        Notify(ftpHandleClosing);
        FHandle = nullptr;
    }
    // Reached without a handle too, so the end is reported even then, with the result still false.
    FDoneProcessing = true;
    if (OnTerminate)
        OnTerminate(this);
}

// Browse ------------------------------------------------------------------------------------------

bool TFTPBrowseSession::PerformAction()
{
    if (RemoteDirectory.isEmpty())
        return false;
    QByteArray listing;
    // Without the final slash the folder would be fetched as a file: "pub" becomes "pub/".
    const QString folder =
        RemoteDirectory.endsWith(QLatin1Char('/')) ? RemoteDirectory : RemoteDirectory + QLatin1Char('/');
    const bool listed = Request(folder, [&listing](void *Handle) {
        Curl().EasySetopt(Handle, CURLOPT_WRITEFUNCTION, &AppendListing);
        Curl().EasySetopt(Handle, CURLOPT_WRITEDATA, &listing);
    });
    if (!listed)
        return false;
    for (const QByteArray &line : listing.split('\n')) {
        const std::optional<TFtpListEntry> entry = ParseFtpListLine(line);
        // The choice yields the member list itself, so the name lands in CurDirectories or
        // CurFiles.
        if (entry)
            (entry->IsDirectory ? CurDirectories : CurFiles).append(entry->Name);
    }
    return !CurDirectories.isEmpty() || !CurFiles.isEmpty();
}

// Download ----------------------------------------------------------------------------------------

uint32_t TFTPGetFileSessionPro::GetbytesDownloaded() const
{
    // The main thread reads this for the status window while the session's thread adds to it.
    std::shared_lock lock(FBytesLock);
    return FbytesDownloaded;
}

uint32_t TFTPGetFileSessionPro::GetExpectedFileSize() const
{
    std::shared_lock lock(FSizeLock);
    return FExpectedFileSize;
}

void TFTPGetFileSessionPro::AddDownloaded(uint32_t Count)
{
    std::unique_lock lock(FBytesLock);
    // Wraps past 4 GiB, as the counter's width says.
    FbytesDownloaded += Count;
}

namespace {

// What WriteDownload gets through the library's untyped pointer; Written counts the bytes and says
// whether to go on.
struct TDownloadTarget
{
    TWholeFileSave *File;
    std::function<bool(uint32_t)> Written;
};

size_t WriteDownload(char *Data, size_t Size, size_t Count, void *Target)
{
    auto *target = static_cast<TDownloadTarget *>(Target);
    const size_t n = Size * Count;
    // A short write, for instance on a full disk, returns 0, which libcurl takes as an error.
    // Bytes are counted only once written.
    if (target->File->Device().write(Data, static_cast<qint64>(n)) != static_cast<qint64>(n))
        return 0;
    return target->Written(static_cast<uint32_t>(n)) ? n : 0;
}

} // namespace

bool TFTPGetFileSessionPro::PerformAction()
{
    const QString remote = JoinRemote(RemoteDir, RemoteFile);
    // The size first, when the server gives it.
    if (Request(remote, [](void *Handle) { Curl().EasySetopt(Handle, CURLOPT_NOBODY, 1L); })) {
        // libcurl gives -1 for an unknown size. A size of 4294967296 does not fit the field, so
        // that stays 0. The download goes on in either case.
        curl_off_t size = -1;
        if (Curl().EasyGetinfo(GetHandle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) == CURLE_OK && size >= 0 &&
            size <= static_cast<curl_off_t>(UINT32_MAX))
        {
            std::unique_lock lock(FSizeLock);
            FExpectedFileSize = static_cast<uint32_t>(size);
        }
    }
    TWholeFileSave file(NewFile);
    if (!file.Open())
        return false;
    TDownloadTarget target{&file, [this](uint32_t Count) {
                               AddDownloaded(Count);
                               return !GetTerminated();
                           }};
    const bool received = Request(remote, [&target](void *Handle) {
        Curl().EasySetopt(Handle, CURLOPT_WRITEFUNCTION, &WriteDownload);
        Curl().EasySetopt(Handle, CURLOPT_WRITEDATA, &target);
    });
    if (!received) {
        file.Cancel();
        return false;
    }
    return file.Commit();
}

// Upload ------------------------------------------------------------------------------------------

uint32_t TFTPPutFileSessionPro::GetBytesUploaded() const
{
    std::shared_lock lock(FBytesLock);
    return FBytesUploaded;
}

uint32_t TFTPPutFileSessionPro::GetFileSize() const
{
    std::shared_lock lock(FSizeLock);
    return FFileSize;
}

void TFTPPutFileSessionPro::AddUploaded(uint32_t Count)
{
    // Counts what the library has taken, which can reach the file's size before the server has
    // confirmed anything.
    std::unique_lock lock(FBytesLock);
    FBytesUploaded += Count;
}

namespace {

struct TUploadSource
{
    const QByteArray *Data;
    qsizetype At = 0;
    std::function<bool(uint32_t)> Read;
};

size_t ReadUpload(char *Buffer, size_t Size, size_t Count, void *Source)
{
    auto *source = static_cast<TUploadSource *>(Source);
    // With room for 1024 bytes or more, a file of 2500 bytes goes out as 1024, 1024 and 452; a
    // further call gets 0, which marks the end.
    const size_t n = std::min({Size * Count, BlockSize, static_cast<size_t>(source->Data->size() - source->At)});
    std::memcpy(Buffer, source->Data->constData() + source->At, n);
    source->At += static_cast<qsizetype>(n);
    // The abort code ends the transfer with an error, whereas 0 would look like the normal end of
    // the file.
    return source->Read(static_cast<uint32_t>(n)) ? n : CURL_READFUNC_ABORT;
}

} // namespace

bool TFTPPutFileSessionPro::PerformAction()
{
    QFile local(LocalFile);
    if (!local.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = local.readAll();
    // After a read error readAll still returns what it got, so this check keeps a partial file
    // from being sent.
    if (local.error() != QFileDevice::NoError)
        return false;
    {
        std::unique_lock lock(FSizeLock);
        FFileSize = static_cast<uint32_t>(data.size());
    }
    // Like data, this must outlive the request, which reads through pointers to both.
    TUploadSource source{&data, 0, [this](uint32_t Count) {
                             AddUploaded(Count);
                             return !GetTerminated();
                         }};
    const bool sent = Request(JoinRemote(RemoteDir, RemoteFile), [&source, &data](void *Handle) {
        Curl().EasySetopt(Handle, CURLOPT_UPLOAD, 1L);
        Curl().EasySetopt(Handle, CURLOPT_READFUNCTION, &ReadUpload);
        Curl().EasySetopt(Handle, CURLOPT_READDATA, &source);
        Curl().EasySetopt(Handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
    });
    // The transfer ends with the server's confirmation that the whole file arrived.
    return sent && source.At == data.size();
}

// Commands ----------------------------------------------------------------------------------------

bool TFTPCreateDirectorySession::PerformAction()
{
    // The name goes out as given, not percent-encoded, since it is part of a command and not of an
    // address.
    return !NewDirectoryName.isEmpty() && SendCommands({QStringLiteral("MKD ") + NewDirectoryName});
}

bool TFTPRemoveDirectorySession::PerformAction()
{
    return !Directory.isEmpty() && SendCommands({QStringLiteral("RMD ") + Directory});
}

bool TFTPDeleteFileSession::PerformAction()
{
    return !FileName.isEmpty() && SendCommands({QStringLiteral("DELE ") + FileName});
}

bool TFTPRenameFileSession::PerformAction()
{
    // The server needs both commands in this order on one connection, so they share a list; if it
    // refuses RNFR, RNTO is not sent.
    return !ExistingFileName.isEmpty() && !NewFileName.isEmpty() &&
           SendCommands({QStringLiteral("RNFR ") + ExistingFileName, QStringLiteral("RNTO ") + NewFileName});
}
