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

using TSendClock = std::chrono::steady_clock;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TSendClock::now().time_since_epoch()).count();
}

int64_t MsSince(TSendClock::time_point At)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TSendClock::now() - At).count();
}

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
    // Without a receiver nothing waits for one, and nothing is lost.
    if (FRequestedHost.isEmpty() || !IsValidPort(FRequestedPort))
        return;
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
    TExportTcpStatus status;
    status.Connected = FConnected;
    status.Queued = static_cast<int32_t>(FExportQueue.size());
    status.Lost = FDropped + FMayHaveBeenLost;
    status.LastLoss = FLastLoss;
    status.Waiting = status.Queued + FUnacknowledgedMessages;
    if (FConnected && status.Waiting > 0)
        if (const int64_t idle = NowMs() - FReadSeenAtMs; idle > FTimings.ReadNothingShownMs)
            status.ReadNothingForMs = idle;
    return status;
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
                LookAtTheConnection();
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
                CloseConnection(QStringLiteral("the export moved to %1:%2").arg(host).arg(port));
            FLink->Disconnect();
            FClientHost = host;
            FClientPort = port;
            FQuickCloses = 0;
            FNextConnectAt = {};
        }
        if (!FClientHost.isEmpty() && IsValidPort(FClientPort)) {
            // A reader that closes during the pass is connected again at once, once.
            for (int connection = 0; connection < 2 && !sentAll; ++connection) {
                FReaderClosed = false;
                // A reader that closed at once is not connected again before its pause is over.
                if (!CheckConnection() && TSendClock::now() < FNextConnectAt)
                    break;
                if (!FConnected) {
                    attempted = true;
                    FLink->Disconnect();
                    // A reader that closes as it accepts is seen here, and counted as one.
                    if (FLink->Connect(FClientHost, static_cast<uint16_t>(FClientPort), FTimings.ConnectTimeoutMs,
                                       cancelled)) {
                        NoteConnected();
                        CheckConnection();
                    }
                }
                if (!FConnected)
                    break;
                sentAll = SendQueue();
                LookAtTheConnection();
                if (!FReaderClosed)
                    break;
            }
            if (!FConnected && attempted)
                Sleep(FTimings.RetrySleepMs);
        }
    } else if (FConnected) {
        CloseConnection(QStringLiteral("the export was switched off"));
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
                                .arg(FTimings.ConnectTimeoutMs));
            return false;
        }
        FWrittenOnConnection.push_back({messageNo, static_cast<int64_t>(text.size())});
        FPendingBytes += text.size();
        FBytesWritten += text.size();
        if (FWrittenOnConnection.size() > kWrittenRemembered) {
            FPendingBytes -= FWrittenOnConnection.front().Bytes;
            FWrittenOnConnection.pop_front();
        }
        // After every write: a reader that resets the connection takes the figure with it, and
        // what was written since the last look would count whole.
        SampleUnacknowledged();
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

void TExportTcpThread::LookAtTheConnection()
{
    if (!CheckConnection())
        return;
    SampleUnacknowledged();
    EndQuickClosesIfItLasts();
}

void TExportTcpThread::NoteConnected()
{
    FWrittenOnConnection.clear();
    FPendingBytes = 0;
    FBytesWritten = 0;
    FBytesAcknowledged = 0;
    FConnectedAt = TSendClock::now();
    const std::lock_guard lock(FLock);
    FConnected = true;
    FReadSeenAtMs = NowMs();
    FUnacknowledgedMessages = 0;
}

void TExportTcpThread::SampleUnacknowledged()
{
    // Unknown after a reset, which empties the send queue: the last look holds.
    const int64_t unacknowledged = FLink->UnacknowledgedBytes();
    if (unacknowledged < 0)
        return;
    // The bytes not acknowledged are the last ones written: the messages wholly before them arrived.
    while (!FWrittenOnConnection.empty() && FPendingBytes - FWrittenOnConnection.front().Bytes >= unacknowledged) {
        FPendingBytes -= FWrittenOnConnection.front().Bytes;
        FWrittenOnConnection.pop_front();
    }
    const int64_t acknowledged = FBytesWritten - unacknowledged;
    if (acknowledged > FBytesAcknowledged || unacknowledged == 0)
        FReadSeenAtMs.store(NowMs(), std::memory_order_relaxed);
    FBytesAcknowledged = std::max(FBytesAcknowledged, acknowledged);
    FUnacknowledgedMessages.store(static_cast<int32_t>(FWrittenOnConnection.size()), std::memory_order_relaxed);
}

void TExportTcpThread::NoteReaderClosed()
{
    // A reader that closes each connection at once would otherwise be connected again, and
    // logged, without end: from the second such close on, each connect waits a growing pause.
    FQuickCloses = MsSince(FConnectedAt) < FTimings.QuickCloseMs ? FQuickCloses + 1 : 0;
    if (FQuickCloses < 2) {
        CloseConnection(QStringLiteral("the reader closed the connection"));
        FReaderClosed = true;
        return;
    }
    const int64_t pause =
        std::min<int64_t>(static_cast<int64_t>(FTimings.FirstReconnectPauseMs) << std::min(FQuickCloses - 2, 16),
                          FTimings.MaxReconnectPauseMs);
    FNextConnectAt = TSendClock::now() + std::chrono::milliseconds(pause);
    const int64_t lostBefore = MayHaveBeenLostCount();
    CloseConnection(QStringLiteral("the reader closed the connection at once"), FQuickCloses > 2);
    FLostInQuickCloses += MayHaveBeenLostCount() - lostBefore;
    if (FQuickCloses == 2)
        ProgramLog().Log(QStringLiteral("TCP export: the reader at %1:%2 closes each connection at once; it is "
                                        "connected again after a pause that grows up to %3 s")
                             .arg(FClientHost)
                             .arg(FClientPort)
                             .arg(FTimings.MaxReconnectPauseMs / 1000));
}

void TExportTcpThread::EndQuickClosesIfItLasts()
{
    if (FQuickCloses == 0 || MsSince(FConnectedAt) < FTimings.QuickCloseMs)
        return;
    if (FQuickCloses >= 2)
        ProgramLog().Log(QStringLiteral("TCP export: the reader at %1:%2 keeps its connection again, after %3 "
                                        "connections that it closed at once (%4 messages written into those may "
                                        "not have arrived)")
                             .arg(FClientHost)
                             .arg(FClientPort)
                             .arg(FQuickCloses)
                             .arg(FLostInQuickCloses));
    FQuickCloses = 0;
    FLostInQuickCloses = 0;
    FNextConnectAt = {};
}

void TExportTcpThread::CloseConnection(const QString &Reason, bool Quiet)
{
    // The last look before the close: what the reader's side acknowledged by now arrived.
    SampleUnacknowledged();
    FLink->Disconnect();
    TMessageNumberRanges numbers;
    for (const TWritten &written : FWrittenOnConnection)
        numbers.Add(written.MessageNo);
    const auto lost = static_cast<int64_t>(FWrittenOnConnection.size());
    FWrittenOnConnection.clear();
    FPendingBytes = 0;
    const std::lock_guard lock(FLock);
    FConnected = false;
    FUnacknowledgedMessages = 0;
    FMayHaveBeenLost += lost;
    if (Quiet)
        return;
    if (lost == 0) {
        ProgramLog().Log(QStringLiteral("TCP export: %1").arg(Reason));
        return;
    }
    NoteLossLocked(QStringLiteral("TCP export: %1; %2 messages written into it may not have arrived (numbers %3)")
                       .arg(Reason)
                       .arg(lost)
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
