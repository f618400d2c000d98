/*
 * Drives the idle detector with a fake clock and a fake input source, so hours of inactivity pass
 * by advancing the clock. A typical test sets the options, enables the detector, advances the
 * clock with or without changes to the input, and then looks at the times its callback recorded.
 * The detector polls at intervals, so those times are compared with a tolerance. The last two
 * tests use the system's own sources instead.
 */
#include "core/environment/idle_detector.h"
#include "platform/base/exception.h"
#include "support/core/fake_monotonic_clock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Time-outs are fractions of a day, while the fake clock counts milliseconds: a minute is 1/1440
// for SetTimeOut but 60000 for Advance.
constexpr double Second = 1.0 / 86400;
constexpr double Minute = 1.0 / 1440;
constexpr int64_t SecondMs = 1000;
constexpr int64_t MinuteMs = 60 * SecondMs;
constexpr int64_t HourMs = 60 * MinuteMs;

class FakeInput : public TIdleInputSource
{
public:
    TIdleInputState ReadInputState() override { return State; }
    // Use shows as a difference between two reads, so a test simulates it by changing these
    // values.
    TIdleInputState State{500, 400, 0};
};

class IdleDetectorTest : public ::testing::Test
{
protected:
    IdleDetectorTest() : detector(std::make_unique<TIdleDetector>(clock, input))
    {
        detector->SetThreadPriority(QThread::NormalPriority);
        // Records the fake time of each call, so tests can check both how often and when it came.
        detector->OnIdleTimeout = [this](QObject *) { fired.push_back(clock.MilliSecondsNow()); };
    }
    // The detector has to go first: fired is declared after it and would otherwise be destroyed
    // earlier, while the callback could still append to it.
    ~IdleDetectorTest() override { detector.reset(); }

    void MoveMouse() { input.State.X += 7; }

    FakeMonotonicClock clock;
    FakeInput input;
    std::unique_ptr<TIdleDetector> detector;
    std::vector<int64_t> fired;
};

TEST_F(IdleDetectorTest, TimeOutIsAtLeastOneSecondAndSplitsIntoItsParts)
{
    EXPECT_DOUBLE_EQ(detector->GetTimeOut(), Minute);
    EXPECT_EQ(detector->GetTimeOutMinutes(), 1);
    // Half a second is raised to the minimum of one second.
    detector->SetTimeOut(0.5 * Second);
    EXPECT_DOUBLE_EQ(detector->GetTimeOut(), Second);
    EXPECT_EQ(detector->GetTimeOutSeconds(), 1);
    EXPECT_EQ(detector->GetTimeOutMinutes(), 0);

    detector->SetTimeOut(Minute);
    // Just the part within the hour is kept, 75 - 60 = 15, and nothing is carried into the hours.
    detector->SetTimeOutMinutes(75);
    EXPECT_NEAR(detector->GetTimeOut(), 15 * Minute, 1e-12);
    EXPECT_EQ(detector->GetTimeOutMinutes(), 15);
    detector->SetTimeOutHours(2);
    // Likewise 61 leaves 1, so the whole is 2 h 15 min 1 s, or 8101 s. Hours do not wrap: 24
    // throws.
    detector->SetTimeOutSeconds(61);
    EXPECT_NEAR(detector->GetTimeOut(), (2 * 3600 + 15 * 60 + 1) * Second, 1e-12);
    EXPECT_THROW(detector->SetTimeOutHours(24), Exception);
}

TEST_F(IdleDetectorTest, WaitPeriodFollowsTheTimeOut)
{
    TIdleDetectionThread thread(clock, input, nullptr);
    EXPECT_EQ(thread.GetWaitPeriod(), 1000u);
    // The cases sit around the steps: 5 s still polls every 500 ms and 5.5 s every 1000 ms; 5
    // minutes keeps 1000 ms, and 6 minutes gives 30000 ms.
    const std::pair<double, uint32_t> cases[] = {
        {5 * Second, 500}, {5.5 * Second, 1000}, {5 * Minute, 1000}, {6 * Minute, 30000}, {4.0 / 24, 30000}};
    for (const auto &[timeOut, period] : cases) {
        thread.SetTimeOut(timeOut);
        EXPECT_EQ(thread.GetWaitPeriod(), period) << timeOut;
    }
}

TEST_F(IdleDetectorTest, FiresOnceAfterAQuietMinuteAndAgainOnlyAfterAMovement)
{
    const int64_t start = clock.MilliSecondsNow();
    detector->SetEnabled(true);
    clock.Advance(59 * SecondMs);
    EXPECT_TRUE(fired.empty());
    // Now 62 s have passed, which leaves the poll of one second time to notice the end of the
    // minute.
    clock.Advance(3 * SecondMs);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0] - start, MinuteMs, 2 * SecondMs);

    // Having fired, the detector stays silent however long the quiet lasts, until the input
    // changes.
    clock.Advance(10 * MinuteMs);
    EXPECT_EQ(fired.size(), 1u);

    MoveMouse();
    const int64_t moved = clock.MilliSecondsNow();
    clock.Advance(2 * MinuteMs);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1] - moved, MinuteMs, 2 * SecondMs);
}

TEST_F(IdleDetectorTest, KeyPressesCountAsUse)
{
    detector->SetEnabled(true);
    // Five minutes pass in all, but a key every 20 s leaves no quiet minute.
    for (int i = 0; i < 15; ++i) {
        ++input.State.KeyPresses;
        clock.Advance(20 * SecondMs);
    }
    EXPECT_TRUE(fired.empty());
    ++input.State.KeyPresses;
    const int64_t lastKey = clock.MilliSecondsNow();
    clock.Advance(2 * MinuteMs);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0] - lastKey, MinuteMs, 2 * SecondMs);
}

TEST_F(IdleDetectorTest, WithoutDetectingMouseEventsNothingCountsAsUse)
{
    detector->SetDetectMouseEvents(false);
    const int64_t start = clock.MilliSecondsNow();
    detector->SetEnabled(true);
    // Seven steps of 20 s make 140 s: enough for two time-outs of a minute, too short for a third.
    // The second one needs no movement in between.
    for (int i = 0; i < 7; ++i) {
        MoveMouse();
        ++input.State.KeyPresses;
        clock.Advance(20 * SecondMs);
    }
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0] - start, MinuteMs, 2 * SecondMs);
    EXPECT_NEAR(fired[1] - fired[0], MinuteMs, 2 * SecondMs);
}

TEST_F(IdleDetectorTest, RepeatedTimeOutFiresAfterEveryQuietMinute)
{
    detector->SetRepeatedIdleTimeout(true);
    const int64_t start = clock.MilliSecondsNow();
    detector->SetEnabled(true);
    // Each round may end a poll late and the delays add up; the extra 30 s absorb them without
    // reaching a sixth minute.
    clock.Advance(5 * MinuteMs + 30 * SecondMs);
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_NEAR(fired[0] - start, MinuteMs, 2 * SecondMs);
    for (size_t i = 1; i < fired.size(); ++i)
        EXPECT_NEAR(fired[i] - fired[i - 1], MinuteMs, 2 * SecondMs);
}

TEST_F(IdleDetectorTest, DisablingStopsEverything)
{
    detector->SetLongTermTimeoutEnabled(true);
    detector->SetEnabled(true);
    clock.Advance(30 * SecondMs);
    detector->SetEnabled(false);
    // Longer than the four hours of the long-term thread, so that one would show as well if it
    // kept running.
    clock.Advance(5 * HourMs);
    EXPECT_TRUE(fired.empty());

    detector->SetEnabled(true);
    clock.Advance(2 * MinuteMs);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(IdleDetectorTest, RestartTimeoutCountsFromNow)
{
    detector->SetEnabled(true);
    clock.Advance(2 * MinuteMs);
    ASSERT_EQ(fired.size(), 1u);
    // The input has not changed since the first call, so the restart alone makes a second one
    // possible.
    detector->RestartTimeout();
    const int64_t restarted = clock.MilliSecondsNow();
    clock.Advance(2 * MinuteMs);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1] - restarted, MinuteMs, 2 * SecondMs);
}

TEST_F(IdleDetectorTest, LongTermThreadRepeatsTheTimeOutWhileNobodyMoves)
{
    detector->SetTimeOut(6 * Minute);
    detector->SetLongTermTimeoutEnabled(true);
    detector->SetEnabled(true);
    clock.Advance(7 * MinuteMs);
    ASSERT_EQ(fired.size(), 1u);
    // A long-term round takes four hours plus the time-out of six minutes. Two rounds and five
    // minutes for late polls fall far short of a third.
    clock.Advance(2 * (4 * HourMs + 6 * MinuteMs) + 5 * MinuteMs);
    ASSERT_EQ(fired.size(), 3u);
    // Give or take the polls: 30 s for both threads at these time-outs.
    for (size_t i = 1; i < fired.size(); ++i) {
        EXPECT_GE(fired[i] - fired[i - 1], 4 * HourMs + 6 * MinuteMs);
        // Two late polls of 30 s and one second of slack.
        EXPECT_LE(fired[i] - fired[i - 1], 4 * HourMs + 6 * MinuteMs + 61 * SecondMs);
    }
}

TEST_F(IdleDetectorTest, DestroyingTheDetectorWhileThreadsRunIsClean)
{
    detector->SetLongTermTimeoutEnabled(true);
    detector->SetEnabled(true);
    clock.Advance(2 * MinuteMs);
    ASSERT_EQ(fired.size(), 1u);
    // A forgotten thread too, and a read of the input waiting for the main thread.
    detector->RestartTimeout();
    detector.reset();
    // A thread that outlived the detector could act on this advance and add a second entry.
    clock.Advance(MinuteMs);
    EXPECT_EQ(fired.size(), 1u);
}

TEST(IdleDetectorSystem, RunsOnTheRealClockAndInput)
{
    TIdleDetector detector;
    detector.SetTimeOut(Second);
    detector.SetEnabled(true);
    detector.SetEnabled(false);
    SUCCEED();
}

// Qt sends enter events of an unknown, infinite position while no mouse has moved; the system
// source takes them, and positions past a point's range, like any other event.
TEST(IdleDetectorSystem, EventsWithoutAPointPositionPassTheInputFilter)
{
    TSystemIdleInputSource source;
    QWidget window;
    window.show();
    // The last position is finite, yet beyond the int coordinates of a QPoint.
    const std::vector<QPointF> positions = {{qInf(), qInf()}, {-qInf(), 10}, {10, qQNaN()}, {1e12, 0}};
    for (const QPointF &position : positions) {
        QEnterEvent enter(QPointF(), QPointF(), position);
        QApplication::sendEvent(&window, &enter);
    }
    // The count is compared with its earlier value, not with zero. A click is a press and a
    // release, and adds one.
    const uint32_t before = source.ReadInputState().KeyPresses;
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(source.ReadInputState().KeyPresses, before + 1);
}

} // namespace
