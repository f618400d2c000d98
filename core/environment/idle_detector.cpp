/*
 * Reports when the user's input has been still for a set time. A worker thread polls, but each
 * reading is made on the main thread through a queued call, and the thread's end comes back the
 * same way to ThreadEnded, which calls the handler and starts the next thread. An optional
 * long-term thread makes the idle thread count afresh although nothing moved, so that the handler
 * is called again. FThreads owns the started threads, while the two thread pointers only mark the
 * current ones; a replaced thread is asked to stop and freed when its end arrives.
 */
#include "core/environment/idle_detector.h"

#include "core/util/monotonic_clock.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSinglePointEvent>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Time-outs are fractions of a day, as in TDateTime; this is the shortest one SetTimeOut accepts.
constexpr double OneSecond = 1.0 / SecsPerDay;

// Added as unsigned numbers, so a coordinate near the upper limit wraps round instead of
// overflowing a signed integer.
int32_t Moved(int32_t coordinate, uint32_t by) { return static_cast<int32_t>(static_cast<uint32_t>(coordinate) + by); }

// False also for infinite and NaN coordinates.
bool FitsAPoint(qreal coordinate) { return std::fabs(coordinate) < std::numeric_limits<int>::max(); }

} // namespace

// Wayland does not tell a program where the pointer is outside its own windows, so there the
// position comes from the events seen by the filter. The prefix test also covers platform names
// such as wayland-egl.
TSystemIdleInputSource::TSystemIdleInputSource()
    : FHasGlobalCursor(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TIdleInputState TSystemIdleInputSource::ReadInputState()
{
    const QPoint position = FHasGlobalCursor ? QCursor::pos() : FLastMousePos;
    return {position.x(), position.y(), FKeyPresses};
}

bool TSystemIdleInputSource::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees each delivery, so one keystroke may be counted more than once; only a change
    // in the count matters to Differs.
    if (event->type() == QEvent::KeyPress)
        ++FKeyPresses;
    else if (event->isSinglePointEvent()) {
        // Qt's own enter and leave events before the first mouse move carry an unknown position,
        // an infinite one, which no point can hold: the last known one stays.
        const QPointF position = static_cast<QSinglePointEvent *>(event)->globalPosition();
        if (FitsAPoint(position.x()) && FitsAPoint(position.y()))
            FLastMousePos = position.toPoint();
    }
    return QObject::eventFilter(watched, event);
}

TIdleDetectionThread::TIdleDetectionThread(TMonotonicClock &clock, TIdleInputSource &source, QObject *mainThreadContext)
    : FClock(clock), FSource(source), FContext(mainThreadContext), FStop(std::make_shared<TStopSignal>())
{
}

// Terminate has to come before Wait, which would otherwise last until the time-out runs out.
// Without a call to Start there is nothing to stop.
TIdleDetectionThread::~TIdleDetectionThread()
{
    if (!FThread)
        return;
    Terminate();
    Wait();
    delete FThread;
}

double TIdleDetectionThread::GetTimeOut() const { return static_cast<double>(FTimeOutMs) / MSecsPerDay; }

void TIdleDetectionThread::SetTimeOut(double value)
{
    const int64_t milliSeconds = Round(value * MSecsPerDay);
    FTimeOutMs = milliSeconds;
    // The pause between polls grows with the time-out: one minute is 60000 ms and is polled every
    // 1000 ms, while ten minutes are polled every 30000 ms.
    FWaitPeriod = milliSeconds <= 5000 ? 500 : milliSeconds <= 300000 ? 1000 : 30000;
}

TIdleInputState TIdleDetectionThread::GetLastCursorPos() const { return {FLastX, FLastY, FLastKeyPresses}; }

void TIdleDetectionThread::SetLastCursorPos(const TIdleInputState &value)
{
    FLastX = value.X;
    FLastY = value.Y;
    FLastKeyPresses = value.KeyPresses;
}

bool TIdleDetectionThread::Differs(const TIdleInputState &state) const
{
    return state.X != FLastX || state.Y != FLastY || state.KeyPresses != FLastKeyPresses;
}

void TIdleDetectionThread::Start(TEndReport OnEnd)
{
    FOnEnd = std::move(OnEnd);
    // Called before the thread starts and matched by ThreadEnds as its last step, so the clock
    // hears of the beginning first.
    FClock.ThreadBegins();
    FThread = QThread::create([this] {
        // The end is reported after a stop as well as after a time-out; GetIdleTimeOut tells the
        // two apart.
        Execute();
        // Queued to the context: when the context is destroyed first, the report goes with it.
        QMetaObject::invokeMethod(
            FContext,
            [this] {
                // A copy: the report may free this thread object, and the function with it.
                const TEndReport report = FOnEnd;
                if (report)
                    report(this);
            },
            Qt::QueuedConnection);
        FClock.ThreadEnds();
    });
    FThread->start(FPriority);
}

void TIdleDetectionThread::Terminate() { FStop->Request(); }

void TIdleDetectionThread::Wait()
{
    if (FThread)
        FThread->wait();
}

// A blocking call onto the main thread that gives up when the thread is told to terminate, so
// that a main thread waiting for this thread never waits for itself.
bool TIdleDetectionThread::ReadInput(TIdleInputState &state)
{
    // Shared with the queued call, which may still run after this function has given up and the
    // thread object is gone. For the same reason the call captures the stop signal and the
    // source's address, but not this object.
    auto answer = std::make_shared<std::optional<TIdleInputState>>();
    QMetaObject::invokeMethod(
        FContext,
        [answer, stop = FStop, source = &FSource] {
            const TIdleInputState read = source->ReadInputState();
            {
                std::lock_guard lock(stop->Mutex);
                *answer = read;
            }
            stop->Changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(FStop->Mutex);
    // Answer and stop request use the same mutex and condition, so either one ends the wait. An
    // answer that is already there counts even when a stop was requested too.
    FStop->Changed.wait(lock, [&] { return answer->has_value() || FStop->RequestedLocked(); });
    if (!answer->has_value())
        return false;
    state = **answer;
    return true;
}

void TIdleDetectionThread::Execute()
{
    if (!ReadInput(CurrentMousePos))
        return;
    int64_t start = FClock.MilliSecondsNow();
    // True from the start when the recorded state is not the present one, which is how the
    // detector makes a first period count without any movement.
    bool moved = Differs(CurrentMousePos);
    for (;;) {
        while (FClock.MilliSecondsNow() - start < FTimeOutMs) {
            if (FDetectMouseEvents) {
                if (!ReadInput(CurrentMousePos))
                    return;
                if (Differs(CurrentMousePos)) {
                    // Any movement or key press starts the period over. The state is then read
                    // once more, so that the latest one is recorded for the next comparison.
                    start = FClock.MilliSecondsNow();
                    if (!ReadInput(CurrentMousePos))
                        return;
                    SetLastCursorPos(CurrentMousePos);
                    moved = true;
                }
            }
            FClock.Pause(FWaitPeriod, *FStop);
            if (FStop->Requested())
                return;
        }
        // A period in which nothing ever moved does not count.
        if (moved)
            break;
        start = FClock.MilliSecondsNow();
    }
    // Reached only after a full period that counts; the early returns on a stop leave the flag
    // unset.
    FIdleTimeOut = true;
}

// FSource refers to the object FOwnSource holds, so FOwnSource must stay declared before it in the
// class.
TIdleDetector::TIdleDetector(QObject *parent)
    : QObject(parent), FOwnSource(std::make_unique<TSystemIdleInputSource>()), FClock(SystemMonotonicClock()),
      FSource(*FOwnSource)
{
    SetTimeOut(1.0 / MinsPerDay);
}

// The clock and the source are only borrowed and must outlive the detector.
TIdleDetector::TIdleDetector(TMonotonicClock &clock, TIdleInputSource &source, QObject *parent)
    : QObject(parent), FClock(clock), FSource(source)
{
    SetTimeOut(1.0 / MinsPerDay);
}

// Every thread is told to stop and waited for, the forgotten ones too, so that none reports its
// end to a destroyed detector; reports already queued go with this object.
TIdleDetector::~TIdleDetector()
{
    IdleDetectionThread = nullptr;
    LongTermTimeoutThread = nullptr;
    // All threads are told before the first is waited for, so they wind down together; clearing
    // the list then runs each destructor, which waits.
    for (const auto &thread : FThreads)
        thread->Terminate();
    FThreads.clear();
}

void TIdleDetector::SetTimeOut(double value)
{
    FTimeOut = std::max(value, OneSecond);
    // The parts are kept in step with the total, because each part setter builds a new total from
    // the other two: 90 seconds give 0, 1 and 30.
    const TTimeParts parts = DecodeTime(FTimeOut);
    FTimeOutHours = static_cast<uint16_t>(parts.Hour);
    FTimeOutMinutes = static_cast<uint16_t>(parts.Minute);
    FTimeOutSeconds = static_cast<uint16_t>(parts.Second);
    if (IdleDetectionThread)
        IdleDetectionThread->SetTimeOut(FTimeOut);
}

void TIdleDetector::SetTimeOutHours(uint16_t value)
{
    SetTimeOut(EncodeTime(value, FTimeOutMinutes, FTimeOutSeconds, 0));
}

// Minutes wrap without a carry into the hours: 75 becomes 15. If all parts are then zero,
// SetTimeOut makes it one second.
void TIdleDetector::SetTimeOutMinutes(uint16_t value)
{
    SetTimeOut(EncodeTime(FTimeOutHours, value % 60, FTimeOutSeconds, 0));
}

void TIdleDetector::SetTimeOutSeconds(uint16_t value)
{
    SetTimeOut(EncodeTime(FTimeOutHours, FTimeOutMinutes, value % 60, 0));
}

void TIdleDetector::SetEnabled(bool value)
{
    // Setting the same value again must not restart a running period.
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (value) {
        StartIdleDetectionThread();
    } else {
        ForgetIdleDetectionThread();
        StopLongTermTimeoutThread();
    }
}

void TIdleDetector::RestartTimeout()
{
    ForgetIdleDetectionThread();
    // A position the cursor does not have: the new thread sees a movement at its first poll.
    FCursorPosition.X = -20;
    // The random number runs from 0 to 999, so Y lies between -999 and 0.
    FCursorPosition.Y = -static_cast<int32_t>(QRandomGenerator::global()->bounded(1000));
    StartIdleDetectionThread();
}

TIdleDetectionThread *TIdleDetector::NewThread(double timeOut, bool detectMouseEvents,
                                               const TIdleInputState &lastCursorPos)
{
    auto thread = std::make_unique<TIdleDetectionThread>(FClock, FSource, this);
    thread->SetTimeOut(timeOut);
    thread->SetDetectMouseEvents(detectMouseEvents);
    thread->SetLastCursorPos(lastCursorPos);
    thread->SetPriority(FThreadPriority);
    TIdleDetectionThread *started = thread.get();
    // The list takes ownership before the start; the plain pointer stays valid, since growing the
    // list moves only the owning pointers.
    FThreads.push_back(std::move(thread));
    started->Start([this](TIdleDetectionThread *Thread) { ThreadEnded(Thread); });
    return started;
}

void TIdleDetector::StartIdleDetectionThread()
{
    if (!FEnabled)
        return;
    ForgetIdleDetectionThread();
    TIdleInputState last = FCursorPosition;
    // With the real last position, a cursor left alone would make no period count. This position
    // lets each period end in a time-out without any movement.
    if (FRepeatedIdleTimeout) {
        last.X = -1000;
        last.Y = -1000;
    }
    IdleDetectionThread = NewThread(FTimeOut, FDetectMouseEvents, last);
}

// Does not wait, so the main thread is not held up. The thread stays in FThreads until its queued
// end reaches ThreadEnded, which no longer knows it as current and just frees it.
void TIdleDetector::ForgetIdleDetectionThread()
{
    if (!IdleDetectionThread)
        return;
    IdleDetectionThread->Terminate();
    IdleDetectionThread = nullptr;
}

void TIdleDetector::StartLongTermTimeoutThread()
{
    // This thread does not watch for movement during its period, so input does not start it over.
    if (FLongTermTimeoutEnabled)
        LongTermTimeoutThread = NewThread(FLongTermTimeout, false, TIdleInputState());
}

void TIdleDetector::StopLongTermTimeoutThread()
{
    if (!LongTermTimeoutThread)
        return;
    LongTermTimeoutThread->Terminate();
    LongTermTimeoutThread = nullptr;
}

void TIdleDetector::RestartLongTermTimeoutThread()
{
    StopLongTermTimeoutThread();
    StartLongTermTimeoutThread();
}

void TIdleDetector::ThreadEnded(TIdleDetectionThread *Thread)
{
    if (Thread == IdleDetectionThread) {
        // Cleared before the handler runs, so that a thread the handler starts is recognised below
        // and not replaced.
        IdleDetectionThread = nullptr;
        if (FEnabled) {
            // The next thread compares with the state this one recorded, so idling on without
            // movement is not reported again.
            FCursorPosition = Thread->GetLastCursorPos();
            if (Thread->GetIdleTimeOut()) {
                if (OnIdleTimeout)
                    OnIdleTimeout(this);
                // The handler may have switched the detector off.
                if (FEnabled)
                    RestartLongTermTimeoutThread();
            }
            if (!IdleDetectionThread)
                StartIdleDetectionThread();
        }
    } else if (Thread == LongTermTimeoutThread) {
        LongTermTimeoutThread = nullptr;
        if (!IdleDetectionThread) {
            RestartLongTermTimeoutThread();
        } else {
            // The idle thread sees a movement at its next poll, so its period starts over and counts.
            TIdleInputState last = IdleDetectionThread->GetLastCursorPos();
            // Both coordinates shift, for example from (300, 200) to (400, 300), so Differs holds
            // even for a cursor at rest.
            last.X = Moved(last.X, 100);
            last.Y = Moved(last.Y, 100);
            IdleDetectionThread->SetLastCursorPos(last);
        }
    }
    const auto owned =
        std::find_if(FThreads.begin(), FThreads.end(), [Thread](const auto &thread) { return thread.get() == Thread; });
    // Replaced threads come through here too. Erasing waits for the thread to finish and frees it,
    // so Thread must not be used afterwards.
    if (owned != FThreads.end())
        FThreads.erase(owned);
}
