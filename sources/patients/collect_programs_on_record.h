#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The collect programs this program serves, kept in the registry while they run, so that a run
// after a crash can find those still on the bus and end them before it starts its own. A bus
// name alone names nothing after the bus has restarted (a new bus gives the same names out
// again): the process and its start time say whether the name's owner is still that program.
struct TCollectProgramOnRecord
{
    // Its unique name on the session bus.
    QString BusName;
    int32_t Channel = 0;
    QString Monitor;
    qint64 ProcessId = 0;
    // The process's start in clock ticks after the system's boot, as the system lists it.
    quint64 ProcessStart = 0;
};

// The start of the process as the system lists it (/proc/PID/stat), 0 where it cannot tell.
quint64 ProcessStartOf(qint64 ProcessId);

void RecordCollectProgram(const TCollectProgramOnRecord &Program);
void ForgetCollectProgram(const QString &BusName);
// The programs on record, which are forgotten.
std::vector<TCollectProgramOnRecord> TakeCollectProgramsOnRecord();
