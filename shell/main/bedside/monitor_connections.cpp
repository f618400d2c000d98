/*
 * Tests one connection against one bed name; case counts, so "Bed 1" does not serve "bed 1".
 */
#include "shell/main/bedside/monitor_connections.h"

#include "core/model/connection.h"

bool ConnectionServesLocation(const TConnection &Connection, const QString &Location)
{
    return Connection.GetCOMport() > 0 && !Connection.GetMonitorID().isEmpty() &&
           Connection.GetMonitorID() != QLatin1String("-") && Connection.GetMonitorLocation() == Location;
}
