#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TConnection;

using TConnectionList = std::vector<std::unique_ptr<TConnection>>;

// The rules by which the options' "External Devices" page edits the monitor connections.

// The number formed by every digit of the text ("COM 3" and "x1y2" give 3 and 12); 0 when there
// is none or when the digits do not fit in a 32-bit port number.
int32_t COMportFromText(const QString &Text);

// Whether Candidate would collide with a connection of the list: the same COM port, or the same
// location and monitor.
bool CollidesWithAny(const TConnection &Candidate, const TConnectionList &Connections);

// Adds the connection unless it collides; answers whether it did.
bool AddConnection(TConnectionList &Connections, std::unique_ptr<TConnection> Connection);

// The connection at Index takes the new values (port, location, monitor) unless they collide
// with one of the others; it keeps its place either way. Answers whether it changed.
bool EditConnection(TConnectionList &Connections, size_t Index, const TConnection &NewValues);
