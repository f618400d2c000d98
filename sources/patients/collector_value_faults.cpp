/*
 * Picks out what is wrong with a delivered value and tells the program log about it in few lines.
 * FindCollectorValueFault names one fault for a value, asking TFutureTimeCheck last. Note counts a
 * fault and passes it on only when that caller shows it for the first time; Log then decides
 * whether the line still fits into the current minute.
 */
#include "sources/patients/collector_value_faults.h"

#include "core/environment/log_master.h"

#include <cmath>

namespace {

// One hour, as a TDateTime counts in days.
constexpr double FutureToleranceDays = 1.0 / 24.0;

QString FaultText(TCollectorValueFault Fault)
{
    switch (Fault) {
    case TCollectorValueFault::UnknownChannel:
        return QStringLiteral("there is no such channel; its values are dropped");
    case TCollectorValueFault::PatientNotActive:
        return QStringLiteral("its patient is no longer active; its values are dropped");
    case TCollectorValueFault::NotANumber:
        return QStringLiteral("values that are not numbers are dropped");
    case TCollectorValueFault::ImpossibleTime:
        return QStringLiteral("values with a time that is no date are dropped");
    case TCollectorValueFault::TimeInTheFuture:
        return QStringLiteral("values with a time in the future are kept as they came");
    case TCollectorValueFault::Count:
        break;
    }
    return {};
}

QString TimeText(TDateTime Time)
{
    // A time outside the calendar is shown as its bare number, since it has no date to print.
    return IsPossibleTime(Time) ? DateTimeToQDateTime(Time).toString(Qt::ISODate) : QString::number(Time);
}

} // namespace

bool TFutureTimeCheck::IsInTheFuture(TDateTime Time)
{
    // With a last reading of 100.0, times up to about 100.04 end here. The starting value of
    // -1e300 makes the first possible time read the clock.
    if (Time <= FLastNow + FutureToleranceDays)
        return false;
    FLastNow = Clock().Now();
    return Time > FLastNow + FutureToleranceDays;
}

bool FindCollectorValueFault(bool Known, bool Active, TDateTime Time, double Value, TFutureTimeCheck &Future,
                             TCollectorValueFault &Fault)
{
    // The first fault that applies wins, so a NaN on an unknown channel counts as UnknownChannel.
    // The future check comes after IsPossibleTime and so sees only possible times. Fault stays
    // untouched when false is returned.
    if (!Known)
        Fault = TCollectorValueFault::UnknownChannel;
    else if (!Active)
        Fault = TCollectorValueFault::PatientNotActive;
    else if (!std::isfinite(Value))
        Fault = TCollectorValueFault::NotANumber;
    else if (!IsPossibleTime(Time))
        Fault = TCollectorValueFault::ImpossibleTime;
    else if (Future.IsInTheFuture(Time))
        Fault = TCollectorValueFault::TimeInTheFuture;
    else
        return false;
    return true;
}

void TCollectorValueFaultLog::Note(const QString &Caller, TCollectorValueFault Fault, const QString &Parameter,
                                   TDateTime Time, double Value)
{
    // Counted before the early return below, so repeats count too. Fault must not be Count, which
    // would index past the array.
    ++FCounts[static_cast<size_t>(Fault)];
    // Once the set is full, new pairs are counted but no longer logged.
    if (FSaid.size() >= kCallersRemembered || !FSaid.emplace(Caller, Fault).second)
        return;
    // The parameter as a collect program names it, cut short: a caller may send any text.
    Log(QStringLiteral("%1: %2 (the first: %3 = %4 at %5)")
            .arg(Caller, FaultText(Fault), Parameter.left(64), QString::number(Value), TimeText(Time)));
}

void TCollectorValueFaultLog::Log(const QString &Line)
{
    const TClock::time_point now = Now();
    // The minute runs from the first line after the last one ended, not by the wall clock.
    if (!FMinuteStarted || now - FMinuteStart >= std::chrono::minutes(1)) {
        FMinuteStarted = true;
        FMinuteStart = now;
        FLinesThisMinute = 0;
        // The summary takes one of the ten places: after 25 lines in one minute, 15 were held
        // back, and the next minute has room for the summary and nine lines.
        if (FLinesHeldBack > 0) {
            ProgramLog().Log(QStringLiteral("Collect programs: %1 more lines about refused values were not written")
                                 .arg(FLinesHeldBack));
            FLinesHeldBack = 0;
            ++FLinesThisMinute;
        }
    }
    if (FLinesThisMinute >= kLinesPerMinute) {
        ++FLinesHeldBack;
        return;
    }
    ++FLinesThisMinute;
    ProgramLog().Log(Line);
}
