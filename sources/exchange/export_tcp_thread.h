#pragma once

#include "sources/exchange/export_link.h"
#include "sources/exchange/export_message.h"
#include "sources/exchange/message_number_ranges.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// The timings and the bound of the TCP export.
struct TExportTcpTimings
{
    int PassIntervalMs = 5000;
    // After a connect that failed.
    int RetrySleepMs = 15000;
    int ConnectTimeoutMs = 20000;
    // Kept while no pass sends (export inactive, no host, a peer that is down or reads nothing).
    int MaxQueuedMessages = 100;
    // Kept while passes empty the queue into a peer that reads: what arrives between two
    // passes (at 200 values a second, a thousand) is sent whole; only a peer that slows down
    // for minutes meets this bound.
    int MaxQueuedWhileSending = 60000;
    // A connected reader that has taken nothing for longer is said to read nothing.
    int ReadNothingShownMs = 5000;
    // A reader that closes a connection sooner closed it at once: the next connect waits a
    // pause that doubles from the first up to the last.
    int QuickCloseMs = 2000;
    int FirstReconnectPauseMs = 1000;
    int MaxReconnectPauseMs = 60000;
};

// What the export's status shows: the connection, what waits, and what was lost.
struct TExportTcpStatus
{
    bool Connected = false;
    int32_t Queued = 0;
    // Dropped by the bounds, and written into connections that closed before they arrived.
    int64_t Lost = 0;
    // The last loss, as the log says it; empty while nothing was lost.
    QString LastLoss;
    // How long a connected reader has taken nothing while messages waited for it (0 while it
    // reads), and the messages that wait: written but not acknowledged, and queued.
    int64_t ReadNothingForMs = 0;
    int32_t Waiting = 0;
};

// The sending thread of the TCP export: keeps the connection to the requested peer and writes
// the queued messages in order, every pass interval. One lock guards the queue, the requested
// host and port and the change flag; it is never held while connecting or writing, so queuing
// on the main thread never waits on the network.
class TExportTcpThread
{
public:
    explicit TExportTcpThread(TExportTcpTimings Timings = {}, TExportLinkFactory LinkFactory = CreateTcpExportLink);
    // Stops and joins the thread: sleeps wake at once, a running connect or write gives up
    // within a short slice.
    ~TExportTcpThread();
    TExportTcpThread(const TExportTcpThread &) = delete;
    TExportTcpThread &operator=(const TExportTcpThread &) = delete;

    void Start();

    // Appends the message. While no pass sends (inactive, no host, the last pass failed), the
    // oldest beyond the bound are dropped at once; otherwise the queue may grow up to the larger
    // bound until the next pass.
    void RequestSend(TExportMessage exportMessage);
    // Takes the peer for the next pass when host or port differ from the requested ones.
    void Connect(const QString &host, int32_t port);
    int32_t QueueCount() const;
    // The messages dropped by the bounds since the thread was made.
    int64_t DroppedCount() const;
    // The messages written into connections that closed before their reader's side had
    // acknowledged them: they may not have arrived. (What that side acknowledged but its
    // program never read cannot be seen from here.)
    int64_t MayHaveBeenLostCount() const;
    TExportTcpStatus Status() const;
    // While inactive, passes do nothing and messages only queue.
    void SetActive(bool Value) { FActive = Value; }
    bool GetActive() const { return FActive; }

    // Has the sending thread run one pass now and waits until it is done (tests); without a
    // running thread the pass runs on the caller's thread.
    void RunOnePass();

private:
    struct TQueued
    {
        uint64_t Sequence;
        TExportMessage Message;
    };

    void Execute();
    void SendPass();
    // Writes the queue in order; whether it was sent whole.
    bool SendQueue();
    // Whether the connection is up; one that was up and is no more is closed with its losses.
    bool CheckConnection();
    // Closes the connection its reader closed, and has the queue sent at once on a new one.
    void NoteReaderClosed();
    // Drops the connection; the messages written into it that the reader's side had not
    // acknowledged are counted, and logged unless Quiet.
    void CloseConnection(const QString &Reason, bool Quiet = false);
    // Between writes: whether the connection is up, what its reader has taken, and whether it
    // has lasted.
    void LookAtTheConnection();
    // Looks at what the reader's side has acknowledged: the messages wholly acknowledged are
    // forgotten, and a reader that took something is seen reading.
    void SampleUnacknowledged();
    // A new connection is made: nothing written into it yet.
    void NoteConnected();
    // A connection that lasts ends the episode of readers that close at once.
    void EndQuickClosesIfItLasts();
    void NoteLossLocked(const QString &Line);
    // Sleeps up to Ms, waking early when the thread is to stop.
    void Sleep(int Ms);
    bool Stopping() const { return FStop; }
    // Drops the oldest beyond Bound, counting them in the current episode of drops.
    void TrimLocked(int Bound);
    // Says the episode's drops in the log, once, when it is over (or the thread ends).
    void EndDropEpisodeLocked();

    const TExportTcpTimings FTimings;
    const TExportLinkFactory FLinkFactory;

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TQueued> FExportQueue;
    uint64_t FNextSequence = 0;
    QString FRequestedHost;
    int32_t FRequestedPort = 0;
    bool FConnectionChange = false;
    uint64_t FPassesRequested = 0;
    uint64_t FPassesDone = 0;
    // The last pass could not send the whole queue (no peer, a peer down or reading nothing).
    bool FLastPassFailed = false;
    int64_t FDropped = 0;
    int64_t FDroppedInEpisode = 0;
    TMessageNumberRanges FDroppedNumbersInEpisode;
    int64_t FMayHaveBeenLost = 0;
    QString FLastLoss;
    bool FConnected = false;
    // Shown in the status: when the reader last took something (steady-clock milliseconds), and
    // what it has not acknowledged. Written at every write, so without the lock.
    std::atomic<int64_t> FReadSeenAtMs{0};
    std::atomic<int32_t> FUnacknowledgedMessages{0};

    std::atomic<bool> FStop{false};
    std::atomic<bool> FActive{true};

    // Used by the sending thread only.
    std::unique_ptr<TExportLink> FLink;
    struct TWritten
    {
        int32_t MessageNo;
        int64_t Bytes;
    };
    // The last look at the connection found it closed by the reader.
    bool FReaderClosed = false;
    // The messages written into the connection that its reader's side had not acknowledged at
    // the last look (and those written since), over every pass, newest last, and their bytes.
    std::deque<TWritten> FWrittenOnConnection;
    int64_t FPendingBytes = 0;
    // Of the connection: the bytes written, and those seen acknowledged.
    int64_t FBytesWritten = 0;
    int64_t FBytesAcknowledged = 0;
    std::chrono::steady_clock::time_point FConnectedAt;
    // Readers that closed at once, one after another; no connect before FNextConnectAt.
    int FQuickCloses = 0;
    int64_t FLostInQuickCloses = 0;
    std::chrono::steady_clock::time_point FNextConnectAt;
    QString FClientHost;
    int32_t FClientPort = 0;

    std::thread FThread;
};
