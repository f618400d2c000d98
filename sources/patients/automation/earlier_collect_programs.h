#pragma once

#include <QDBusConnection>
#include <chrono>

// Ends the collect programs that an earlier run of this program left on the bus when it
// crashed or was killed: each is sent the abort for its channel, so that it closes its
// recording before this run starts a collector of its own for the same bed. The wait for them
// to leave is bounded by Wait. Said in the log and in one message.
void EndCollectProgramsOfEarlierRuns(const QDBusConnection &Bus, std::chrono::milliseconds Wait);
