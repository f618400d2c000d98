#pragma once

#include <QDBusConnection>
#include <chrono>

// Ends the collect programs that an earlier run of this program left on the bus when it
// crashed or was killed: each is sent the abort for its channel, so that it closes its
// recording before this run starts a collector of its own for the same bed. Only a bus name
// whose process is still the one on record (its PID and start time) is reached; a record that
// names another process or none is dropped. Nothing here waits on the GUI thread: the bus is
// asked without blocking, the wait for them to leave is bounded by Wait and watched by a
// timer, and the outcome is said in the log and in one message when it is known.
void EndCollectProgramsOfEarlierRuns(const QDBusConnection &Bus, std::chrono::milliseconds Wait);
