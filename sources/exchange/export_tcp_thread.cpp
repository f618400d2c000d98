#include "sources/exchange/export_tcp_thread.h"

#include "core/environment/log_master.h"

namespace {

bool IsValidPort(int32_t port) { return port >= 1 && port <= 65535; }

} // namespace

TExportTcpThread::TExportTcpThread(TExportTcpTimings Timings, TExportLinkFactory LinkFactory)
    : FTimings(Timings), FLinkFactory(std::move(LinkFactory))
{
}

TExportTcpThread::~TExportTcpThread()
{
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
    const std::lock_guard lock(FLock);
    EndDropEpisodeLocked();
}

void TExportTcpThread::Start()
{
    if (!FThread.joinable())
        FThread = std::thread([this] { Execute(); });
}

void TExportTcpThread::RequestSend(TExportMessage exportMessage)
{
    const std::lock_guard lock(FLock);
    FExportQueue.push_back({FNextSequence++, std::move(exportMessage)});
    const bool passesSend = FActive && !FRequestedHost.isEmpty() && !FLastPassFailed;
    TrimLocked(passesSend ? FTimings.MaxQueuedWhileSending : FTimings.MaxQueuedMessages);
}

void TExportTcpThread::Connect(const QString &host, int32_t port)
{
    const std::lock_guard lock(FLock);
    if (host == FRequestedHost && port == FRequestedPort)
        return;
    FRequestedHost = host;
    FRequestedPort = port;
    FConnectionChange = true;
}

int32_t TExportTcpThread::QueueCount() const
{
    const std::lock_guard lock(FLock);
    return static_cast<int32_t>(FExportQueue.size());
}

int64_t TExportTcpThread::DroppedCount() const
{
    const std::lock_guard lock(FLock);
    return FDropped;
}

void TExportTcpThread::RunOnePass()
{
    if (!FThread.joinable()) {
        SendPass();
        return;
    }
    std::unique_lock lock(FLock);
    const uint64_t target = ++FPassesRequested;
    FWake.notify_all();
    FWake.wait(lock, [&] { return FPassesDone >= target || FStop; });
}

void TExportTcpThread::Execute()
{
    while (!Stopping()) {
        uint64_t requested = 0;
        {
            std::unique_lock lock(FLock);
            FWake.wait_for(lock, std::chrono::milliseconds(FTimings.PassIntervalMs),
                           [&] { return FStop || FPassesRequested > FPassesDone; });
            if (FStop)
                break;
            requested = FPassesRequested;
        }
        SendPass();
        {
            const std::lock_guard lock(FLock);
            FPassesDone = requested;
        }
        FWake.notify_all();
    }
    // The socket belongs to this thread and goes with it.
    FLink.reset();
}

void TExportTcpThread::SendPass()
{
    if (!FLink)
        FLink = FLinkFactory();
    bool sentAll = false;
    if (FActive) {
        QString host;
        int32_t port = 0;
        bool changed = false;
        {
            const std::lock_guard lock(FLock);
            if (FConnectionChange) {
                host = FRequestedHost;
                port = FRequestedPort;
                FConnectionChange = false;
                changed = true;
            }
        }
        const auto cancelled = [this] { return Stopping(); };
        bool attempted = false;
        if (changed) {
            FLink->Disconnect();
            FClientHost = host;
            FClientPort = port;
        }
        if (!FClientHost.isEmpty() && IsValidPort(FClientPort)) {
            if (!FLink->Connected()) {
                attempted = true;
                FLink->Connect(FClientHost, static_cast<uint16_t>(FClientPort), FTimings.ConnectTimeoutMs, cancelled);
            }
            if (FLink->Connected())
                sentAll = SendQueue();
            else if (attempted)
                Sleep(FTimings.RetrySleepMs);
        }
    }
    const std::lock_guard lock(FLock);
    FLastPassFailed = !sentAll;
    TrimLocked(FTimings.MaxQueuedMessages);
    if (sentAll)
        EndDropEpisodeLocked();
}

bool TExportTcpThread::SendQueue()
{
    while (!Stopping()) {
        uint64_t sequence = 0;
        QByteArray text;
        {
            const std::lock_guard lock(FLock);
            if (FExportQueue.empty())
                return true;
            sequence = FExportQueue.front().Sequence;
            text = FExportQueue.front().Message.Text;
        }
        if (!FLink->Write(text, FTimings.ConnectTimeoutMs, [this] { return Stopping(); })) {
            // Sent again, from the head of the queue, once a later pass has reconnected.
            FLink->Disconnect();
            return false;
        }
        const std::lock_guard lock(FLock);
        // The head may have been dropped by the bound while it was written.
        if (!FExportQueue.empty() && FExportQueue.front().Sequence == sequence)
            FExportQueue.pop_front();
    }
    return false;
}

void TExportTcpThread::Sleep(int Ms)
{
    std::unique_lock lock(FLock);
    FWake.wait_for(lock, std::chrono::milliseconds(Ms), [this] { return FStop.load(); });
}

void TExportTcpThread::TrimLocked(int Bound)
{
    while (static_cast<int>(FExportQueue.size()) > Bound) {
        FExportQueue.pop_front();
        ++FDropped;
        ++FDroppedInEpisode;
    }
}

void TExportTcpThread::EndDropEpisodeLocked()
{
    if (FDroppedInEpisode == 0)
        return;
    ProgramLog().Log(QStringLiteral("TCP export: %1 messages were dropped, the oldest first, while none could be sent")
                         .arg(FDroppedInEpisode));
    FDroppedInEpisode = 0;
}
