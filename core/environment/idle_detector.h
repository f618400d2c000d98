#pragma once

#include "platform/base/tobject.h"

#include <QObject>
#include <QPoint>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMonotonicClock;
class TStopSignal;

// What the watch threads compare between two polls: the mouse position and a count of key
// presses, so that typing counts as use just as moving the mouse does.
struct TIdleInputState
{
    int32_t X = 0;
    int32_t Y = 0;
    uint32_t KeyPresses = 0;
};

// Reads the input state; called on the main thread only.
class TIdleInputSource
{
public:
    virtual ~TIdleInputSource() = default;
    virtual TIdleInputState ReadInputState() = 0;
};

// The windowing system's: QCursor::pos(), or where it gives no global position (Wayland) the
// last one an application-wide event filter saw; the filter counts the key presses too.
class TSystemIdleInputSource : public QObject, public TIdleInputSource
{
public:
    TSystemIdleInputSource();
    TIdleInputState ReadInputState() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint FLastMousePos;
    uint32_t FKeyPresses = 0;
    bool FHasGlobalCursor;
};

// One watch thread: it ends when TimeOut (in days) has passed without a change of the input
// state after at least one change, or when told to terminate. Every value the main thread and the
// thread share is atomic.
class TIdleDetectionThread
{
public:
    using TEndReport = std::function<void(TIdleDetectionThread *Thread)>;

    TIdleDetectionThread(TMonotonicClock &clock, TIdleInputSource &source, QObject *mainThreadContext);
    ~TIdleDetectionThread();
    TIdleDetectionThread(const TIdleDetectionThread &) = delete;
    TIdleDetectionThread &operator=(const TIdleDetectionThread &) = delete;

    double GetTimeOut() const;
    // Also sets the wait period: 500 ms up to 5 seconds, 1000 ms up to 5 minutes, else 30000 ms.
    void SetTimeOut(double value);
    uint32_t GetWaitPeriod() const { return FWaitPeriod; }
    bool GetDetectMouseEvents() const { return FDetectMouseEvents; }
    void SetDetectMouseEvents(bool value) { FDetectMouseEvents = value; }
    TIdleInputState GetLastCursorPos() const;
    void SetLastCursorPos(const TIdleInputState &value);
    bool GetIdleTimeOut() const { return FIdleTimeOut; }
    void SetPriority(QThread::Priority value) { FPriority = value; }

    // Runs the watch loop at idle priority; OnEnd is then called on the main thread, through
    // mainThreadContext's event loop, unless that object is gone.
    void Start(TEndReport OnEnd);
    void Terminate();
    // Waits until the loop has ended (at once after Terminate, since the pauses stop early).
    void Wait();

private:
    void Execute();
    bool ReadInput(TIdleInputState &state);
    bool Differs(const TIdleInputState &state) const;

    TMonotonicClock &FClock;
    TIdleInputSource &FSource;
    QObject *FContext;
    std::shared_ptr<TStopSignal> FStop;
    std::atomic<int64_t> FTimeOutMs{60000};
    std::atomic<uint32_t> FWaitPeriod{1000};
    std::atomic<bool> FDetectMouseEvents{true};
    std::atomic<bool> FIdleTimeOut{false};
    std::atomic<int32_t> FLastX{0};
    std::atomic<int32_t> FLastY{0};
    std::atomic<uint32_t> FLastKeyPresses{0};
    TIdleInputState CurrentMousePos;
    TEndReport FOnEnd;
    QThread::Priority FPriority = QThread::IdlePriority;
    QThread *FThread = nullptr;
};

// Fires OnIdleTimeout on the main thread when nobody used the mouse or the keyboard for TimeOut;
// with the long-term thread, again every LongTermTimeout + TimeOut while nobody does.
class TIdleDetector : public QObject
{
    Q_OBJECT

public:
    explicit TIdleDetector(QObject *parent = nullptr);
    // Tests give a fake clock and input source; both must outlive the detector.
    TIdleDetector(TMonotonicClock &clock, TIdleInputSource &source, QObject *parent = nullptr);
    ~TIdleDetector() override;

    double GetTimeOut() const { return FTimeOut; }
    // At least one second.
    void SetTimeOut(double value);
    uint16_t GetTimeOutHours() const { return FTimeOutHours; }
    void SetTimeOutHours(uint16_t value);
    uint16_t GetTimeOutMinutes() const { return FTimeOutMinutes; }
    void SetTimeOutMinutes(uint16_t value);
    uint16_t GetTimeOutSeconds() const { return FTimeOutSeconds; }
    void SetTimeOutSeconds(uint16_t value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool GetDetectMouseEvents() const { return FDetectMouseEvents; }
    void SetDetectMouseEvents(bool value) { FDetectMouseEvents = value; }
    bool GetRepeatedIdleTimeout() const { return FRepeatedIdleTimeout; }
    void SetRepeatedIdleTimeout(bool value) { FRepeatedIdleTimeout = value; }
    double GetLongTermTimeout() const { return FLongTermTimeout; }
    void SetLongTermTimeout(double value) { FLongTermTimeout = value; }
    bool GetLongTermTimeoutEnabled() const { return FLongTermTimeoutEnabled; }
    void SetLongTermTimeoutEnabled(bool value) { FLongTermTimeoutEnabled = value; }
    TIdleInputState GetCursorPosition() const { return FCursorPosition; }
    // Idle priority unless set otherwise: tests on a busy machine would wait long for threads
    // that run only when nothing else does.
    void SetThreadPriority(QThread::Priority value) { FThreadPriority = value; }

    // Counts the time-out from now, as if the mouse had just moved.
    void RestartTimeout();

    std::function<void(QObject *Sender)> OnIdleTimeout;

private:
    TIdleDetectionThread *NewThread(double timeOut, bool detectMouseEvents, const TIdleInputState &lastCursorPos);
    void StartIdleDetectionThread();
    void ForgetIdleDetectionThread();
    void StartLongTermTimeoutThread();
    void StopLongTermTimeoutThread();
    void RestartLongTermTimeoutThread();
    void ThreadEnded(TIdleDetectionThread *Thread);

    std::unique_ptr<TIdleInputSource> FOwnSource;
    TMonotonicClock &FClock;
    TIdleInputSource &FSource;
    double FTimeOut = 0;
    uint16_t FTimeOutHours = 0;
    uint16_t FTimeOutMinutes = 0;
    uint16_t FTimeOutSeconds = 0;
    bool FEnabled = false;
    bool FDetectMouseEvents = true;
    bool FRepeatedIdleTimeout = false;
    double FLongTermTimeout = 1.0 / 6;
    bool FLongTermTimeoutEnabled = false;
    TIdleInputState FCursorPosition;
    QThread::Priority FThreadPriority = QThread::IdlePriority;
    TIdleDetectionThread *IdleDetectionThread = nullptr;
    TIdleDetectionThread *LongTermTimeoutThread = nullptr;
    // Every thread not yet ended, the current ones and the forgotten ones.
    std::vector<std::unique_ptr<TIdleDetectionThread>> FThreads;
};
