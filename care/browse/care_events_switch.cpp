/*
 * Keeps one process-wide flag in a function-local static, false until set.
 */
#include "care/browse/care_events_switch.h"

namespace {

bool &CareEventsOn()
{
    static bool on = false;
    return on;
}

} // namespace

bool GetCareEventsOn() { return CareEventsOn(); }

void SetCareEventsOn(bool Value) { CareEventsOn() = Value; }
