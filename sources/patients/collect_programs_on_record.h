#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The collect programs this program serves, kept in the registry while they run, so that a run
// after a crash can find those still on the bus and end them before it starts its own.
struct TCollectProgramOnRecord
{
    // Its unique name on the session bus.
    QString BusName;
    int32_t Channel = 0;
    QString Monitor;
};

void RecordCollectProgram(const TCollectProgramOnRecord &Program);
void ForgetCollectProgram(const QString &BusName);
// The programs on record, which are forgotten.
std::vector<TCollectProgramOnRecord> TakeCollectProgramsOnRecord();
