#pragma once

struct TCommandCall;

// The new-patient dialog, once at a time; an accepted patient is activated and its page replaces
// every window. File's "Activate Patient" runs it too.
void ActivatePatient(const TCommandCall &Call);
