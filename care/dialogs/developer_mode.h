#pragma once

// The edition's developer-mode switch, process-wide and off in this edition: it shows the
// care-event entry's test button. Tests switch it on for a while.
bool DeveloperMode();
void SetDeveloperMode(bool Value);
