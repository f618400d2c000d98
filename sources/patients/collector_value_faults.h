#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <cstdint>
#include <set>
#include <utility>

// What is wrong with a value a collect program delivers on a channel.
enum class TCollectorValueFault : uint8_t {
    UnknownChannel,   // no such channel: dropped
    PatientNotActive, // the channel's patient is no longer active: dropped
    NotANumber,       // NaN or infinite: dropped
    TimeInTheFuture   // later than the program's clock allows: kept
};

// The fault of a value, if any: Known tells whether the channel exists, Active whether its
// patient is active. A time more than an hour ahead of Now counts as in the future (monitor
// clocks drift by minutes, not hours).
bool FindCollectorValueFault(bool Known, bool Active, TDateTime Time, double Value, TDateTime Now,
                             TCollectorValueFault &Fault);

// Says each fault of each channel once in the program log, however many values follow: a
// collect program that keeps sending gets its calls answered without a word, so the log is
// where the ward's data person finds why values are missing.
class TCollectorValueFaultLog
{
public:
    // Logs the fault of the channel's value the first time that channel shows it.
    void Note(int32_t Channel, TCollectorValueFault Fault, const QString &Parameter, TDateTime Time, double Value);

private:
    std::set<std::pair<int32_t, TCollectorValueFault>> FSaid;
};
