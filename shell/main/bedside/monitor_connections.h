#pragma once

#include <QString>
#include <cstdint>

class TConnection;

// The page of the options dialog with the external devices.
constexpr int32_t ExternalDevicesOptionsPage = 2;

// Whether the connection's collect program may run for a patient at Location: a port above 0, a
// monitor other than "" and "-", and exactly that location.
bool ConnectionServesLocation(const TConnection &Connection, const QString &Location);
