#pragma once

#include <QString>
#include <cstdint>

// The video camera's capture driver the monitors menus offer, as the settings give it; a number
// below 0 or no name: none.
struct TVideoDriver
{
    QString DeviceName;
    QString DeviceVersion;
    int32_t Number = 0;
};
