#pragma once

// The edition's developer-mode switch, process-wide and off in this edition: it shows test
// helpers such as the care-event entry's random button and enables the database browser.
// Tests switch it on for a while.
bool DeveloperMode();
void SetDeveloperMode(bool Value);
