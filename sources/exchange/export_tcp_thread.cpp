#include "sources/exchange/export_tcp_thread.h"

#include "core/environment/log_master.h"

#include <QDateTime>
#include <algorithm>

namespace {

bool IsValidPort(int32_t port) { return port >= 1 && port <= 65535; }

// Between passes the connection is looked at this often, so that a reader's close is seen at
// once and not at the next pass.
constexpr int kConnectionLookMs = 200;
// Enough to cover what the connection's buffers can hold unacknowledged.
constexpr size_t kWrittenRemembered = 100000;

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

int64_t TExportTcpThread::MayHaveBeenLostCount() const
{
    const std::lock_guard lock(FLock);
    return FMayHaveBeenLost;
}

TExportTcpStatus TExportTcpThread::Status() const
{
    const std::lock_guard lock(FLock);
    return {FConnected, static_cast<int32_t>(FExportQueue.size()), FDropped + FMayHaveBeenLost, FLastLoss};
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
            const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(FTimings.PassIntervalMs);
            const auto woken = [&] { return FStop || FPassesRequested > FPassesDone; };
            while (!woken() && std::chrono::steady_clock::now() < due) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
                if (FWake.wait_for(lock, std::min(left, std::chrono::milliseconds(kConnectionLookMs)), woken))
                    break;
                const bool wasConnected = FConnected;
                lock.unlock();
                CheckConnection();
                lock.lock();
                // The reader closed: the pass runs now, so that what queues goes to its next
                // connection instead of meeting the bound while no pass sends.
                if (wasConnected && !FConnected)
                    break;
            }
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
            if (FConnected)
                CloseConnection(QStringLiteral("the export moved to %1:%2").arg(host).arg(port), false);
            FLink->Disconnect();
            FClientHost = host;
            FClientPort = port;
        }
        if (!FClientHost.isEmpty() && IsValidPort(FClientPort)) {
            // A reader that closes during the pass is connected again at once, once.
            for (int connection = 0; connection < 2 && !sentAll; ++connection) {
                FReaderClosed = false;
                if (!CheckConnection()) {
                    attempted = true;
                    FLink->Disconnect();
                    if (FLink->Connect(FClientHost, static_cast<uint16_t>(FClientPort), FTimings.ConnectTimeoutMs,
                                       cancelled) &&
                        FLink->Connected())
                    {
                        const std::lock_guard lock(FLock);
                        FConnected = true;
                    }
                }
                if (!FConnected)
                    break;
                sentAll = SendQueue();
                if (!FReaderClosed)
                    break;
            }
            if (!FConnected && attempted)
                Sleep(FTimings.RetrySleepMs);
        }
    } else if (FConnected) {
        CloseConnection(QStringLiteral("the export was switched off"), false);
    }
    const std::lock_guard lock(FLock);
    FLastPassFailed = !sentAll;
    TrimLocked(FTimings.MaxQueuedMessages);
    if (sentAll)
        EndDropEpisodeLocked();
}

bool TExportTcpThread::SendQueue()
{
    // What a reader that closes may not have read: the messages of this pass (those of earlier
    // passes had the seconds between passes to be read).
    FWrittenOnConnection.clear();
    while (!Stopping()) {
        uint64_t sequence = 0;
        int32_t messageNo = 0;
        QByteArray text;
        {
            const std::lock_guard lock(FLock);
            if (FExportQueue.empty())
                return true;
            sequence = FExportQueue.front().Sequence;
            messageNo = FExportQueue.front().Message.MessageNo;
            text = FExportQueue.front().Message.Text;
        }
        // Written into a connection the reader has closed, it would be lost without a word.
        if (!CheckConnection())
            return false;
        if (!FLink->Write(text, FTimings.ConnectTimeoutMs, [this] { return Stopping(); })) {
            // Sent again, from the head of the queue, once a later pass has reconnected. The
            // reader's close may show only while the write waits.
            if (!FLink->Connected()) {
                NoteReaderClosed();
                return false;
            }
            CloseConnection(QStringLiteral("a write did not go through within %1 ms (the reader takes nothing, or "
                                           "the connection broke)")
                                .arg(FTimings.ConnectTimeoutMs),
                            false);
            return false;
        }
        FWrittenOnConnection.push_back({messageNo, static_cast<int64_t>(text.size())});
        if (FWrittenOnConnection.size() > kWrittenRemembered)
            FWrittenOnConnection.pop_front();
        const std::lock_guard lock(FLock);
        // The head may have been dropped by the bound while it was written.
        if (!FExportQueue.empty() && FExportQueue.front().Sequence == sequence)
            FExportQueue.pop_front();
    }
    return false;
}

bool TExportTcpThread::CheckConnection()
{
    if (!FLink || !FConnected)
        return false;
    if (FLink->Connected())
        return true;
    NoteReaderClosed();
    return false;
}

void TExportTcpThread::NoteReaderClosed()
{
    CloseConnection(QStringLiteral("the reader closed the connection"), true);
    FReaderClosed = true;
}

void TExportTcpThread::CloseConnection(const QString &Reason, bool ReaderClosed)
{
    int64_t unacknowledged = FLink->UnacknowledgedBytes();
    FLink->Disconnect();
    // The newest first: the bytes not acknowledged are the last ones written. A reader that
    // closed may have done so before it read any of the last pass's messages: they all count.
    std::vector<int32_t> lost;
    for (auto written = FWrittenOnConnection.rbegin(); written != FWrittenOnConnection.rend(); ++written) {
        if (unacknowledged <= 0 && !ReaderClosed)
            break;
        lost.push_back(written->MessageNo);
        unacknowledged -= written->Bytes;
    }
    FWrittenOnConnection.clear();
    TMessageNumberRanges numbers;
    for (auto number = lost.rbegin(); number != lost.rend(); ++number)
        numbers.Add(*number);
    const std::lock_guard lock(FLock);
    FConnected = false;
    if (lost.empty()) {
        ProgramLog().Log(QStringLiteral("TCP export: %1").arg(Reason));
        return;
    }
    FMayHaveBeenLost += static_cast<int64_t>(lost.size());
    NoteLossLocked(QStringLiteral("TCP export: %1; %2 messages written into it may not have arrived (numbers %3)")
                       .arg(Reason)
                       .arg(lost.size())
                       .arg(numbers.Text()));
}

void TExportTcpThread::NoteLossLocked(const QString &Line)
{
    FLastLoss = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + Line;
    ProgramLog().Log(Line);
}

void TExportTcpThread::Sleep(int Ms)
{
    std::unique_lock lock(FLock);
    FWake.wait_for(lock, std::chrono::milliseconds(Ms), [this] { return FStop.load(); });
}

void TExportTcpThread::TrimLocked(int Bound)
{
    while (static_cast<int>(FExportQueue.size()) > Bound) {
        FDroppedNumbersInEpisode.Add(FExportQueue.front().Message.MessageNo);
        FExportQueue.pop_front();
        ++FDropped;
        ++FDroppedInEpisode;
    }
}

void TExportTcpThread::EndDropEpisodeLocked()
{
    if (FDroppedInEpisode == 0)
        return;
    NoteLossLocked(QStringLiteral("TCP export: %1 messages were dropped (numbers %2), the oldest first, while none "
                                  "could be sent")
                       .arg(FDroppedInEpisode)
                       .arg(FDroppedNumbersInEpisode.Text()));
    FDroppedInEpisode = 0;
    FDroppedNumbersInEpisode.Clear();
}
