#pragma once

#include "sources/exchange/export_link.h"
#include "sources/exchange/export_message.h"

#include <QString>
#include <atomic>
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
    int MaxQueuedMessages = 100;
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

    // Appends the message; the oldest beyond the bound are dropped at once.
    void RequestSend(TExportMessage exportMessage);
    // Takes the peer for the next pass when host or port differ from the requested ones.
    void Connect(const QString &host, int32_t port);
    int32_t QueueCount() const;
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
    void SendQueue();
    // Sleeps up to Ms, waking early when the thread is to stop.
    void Sleep(int Ms);
    bool Stopping() const { return FStop; }
    void TrimLocked();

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

    std::atomic<bool> FStop{false};
    std::atomic<bool> FActive{true};

    // Used by the sending thread only.
    std::unique_ptr<TExportLink> FLink;
    QString FClientHost;
    int32_t FClientPort = 0;

    std::thread FThread;
};
