#pragma once

// Whether care events are on for this run of the program. Start-up turns them on; they go off
// for the rest of the run when no input template exists. Off until set.
bool GetCareEventsOn();
void SetCareEventsOn(bool Value);
