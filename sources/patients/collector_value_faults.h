#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

// What is wrong with a value a collect program delivers, on a channel or by patient ID.
enum class TCollectorValueFault : uint8_t {
    UnknownChannel,   // no such channel: dropped
    PatientNotActive, // the value's patient is not (or no longer) active: dropped
    NotANumber,       // NaN or infinite: dropped
    ImpossibleTime,   // a time that is no number or no date of the calendar: dropped
    TimeInTheFuture,  // later than the program's clock allows: kept
    Count
};

// Whether a time lies more than an hour ahead of the clock (monitor clocks drift by minutes,
// not hours). The clock is read only for a time beyond what the last reading allows, so a
// stream of values in the past costs no clock reading at all.
class TFutureTimeCheck
{
public:
    bool IsInTheFuture(TDateTime Time);

private:
    TDateTime FLastNow = -1e300;
};

// The fault of a value, if any: Known tells whether the channel exists, Active whether its
// patient is active.
bool FindCollectorValueFault(bool Known, bool Active, TDateTime Time, double Value, TFutureTimeCheck &Future,
                             TCollectorValueFault &Fault);

// Counts every refused value and says each fault of each caller once in the program log,
// however many values follow: a collect program that keeps sending gets its calls answered
// without a word, so the log is where the ward's data person finds why values are missing. The
// log stays small whatever callers do: at most a few lines a minute (the rest counted and said
// in one line when the next minute's first line is written), and a bounded set of callers
// remembered.
class TCollectorValueFaultLog
{
public:
    using TClock = std::chrono::steady_clock;

    static constexpr int kLinesPerMinute = 10;
    static constexpr size_t kCallersRemembered = 1000;

    // Counts the fault; logs it the first time Caller ("Collect program on channel 3") shows it.
    void Note(const QString &Caller, TCollectorValueFault Fault, const QString &Parameter, TDateTime Time,
              double Value);
    // The values refused (or kept in the case of a future time) for Fault so far.
    int64_t GetCount(TCollectorValueFault Fault) const { return FCounts[static_cast<size_t>(Fault)]; }

    // Tests move the minute on.
    void SetNowForTests(TClock::time_point Now) { FNowForTests = Now; }

private:
    TClock::time_point Now() const { return FNowForTests ? *FNowForTests : TClock::now(); }
    void Log(const QString &Line);

    std::array<int64_t, static_cast<size_t>(TCollectorValueFault::Count)> FCounts{};
    std::set<std::pair<QString, TCollectorValueFault>> FSaid;
    TClock::time_point FMinuteStart{};
    bool FMinuteStarted = false;
    int FLinesThisMinute = 0;
    int64_t FLinesHeldBack = 0;
    std::optional<TClock::time_point> FNowForTests;
};
