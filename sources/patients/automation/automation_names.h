#pragma once

// Where collect programs find the automation object on the session bus: the well-known name is
// the object's programmatic identifier (library name and class name joined by a point).
inline constexpr const char *kAutomationBusName = "IVorel.VeltrascanAutoObject";
inline constexpr const char *kAutomationObjectPath = "/VeltrascanAutoObject";
inline constexpr const char *kAutomationInterface = "IVorel.IVeltrascanAutoObject";
// The error a call answers when the work it asked for raised.
inline constexpr const char *kAutomationFailedError = "IVorel.Error.Failed";
