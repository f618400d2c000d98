#pragma once

#include <cstdint>

// The program's automation server as the rest of the program sees it, without the bus's types.

// With enabled, publishes the program's automation object under "IVorel.VeltrascanAutoObject".
// Without a session bus, or when another program owns the name, that is logged once and the
// program runs on alone. A second call changes nothing.
void RegisterAutomationFactory(bool enabled);
// The clients that called and are still on the bus (0 without a server).
int32_t AutomationClientCount();
// Withdraws the server so that a test can register again.
void ResetAutomationFactory();
