/*
 * Tests connections against a list for collisions and reads port numbers out of text.
 * CollidesWithAny holds the one collision rule, and both adding and editing ask it before a new
 * value gets into the list. The list owns its connections, so an added one is moved in.
 */
#include "shell/options/connection_rules.h"

#include "core/model/connection.h"

#include <algorithm>
#include <limits>

int32_t COMportFromText(const QString &Text)
{
    int64_t port = 0;
    for (const QChar c : Text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        port = port * 10 + (c.unicode() - '0');
        // Checked after each digit, so the 64-bit total cannot overflow however long the text is.
        if (port > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(port);
}

bool CollidesWithAny(const TConnection &Candidate, const TConnectionList &Connections)
{
    return std::any_of(Connections.begin(), Connections.end(), [&](const std::unique_ptr<TConnection> &c) {
        return c->GetCOMport() == Candidate.GetCOMport() ||
               (c->GetMonitorLocation() == Candidate.GetMonitorLocation() &&
                c->GetMonitorID() == Candidate.GetMonitorID());
    });
}

bool AddConnection(TConnectionList &Connections, std::unique_ptr<TConnection> Connection)
{
    if (CollidesWithAny(*Connection, Connections))
        return false;
    Connections.push_back(std::move(Connection));
    return true;
}

bool EditConnection(TConnectionList &Connections, size_t Index, const TConnection &NewValues)
{
    if (Index >= Connections.size())
        return false;
    // The connection leaves the list during the test, or values left unchanged would collide with
    // themselves. Its emptied slot is erased as well, because CollidesWithAny dereferences each
    // element.
    std::unique_ptr<TConnection> edited = std::move(Connections[Index]);
    Connections.erase(Connections.begin() + static_cast<std::ptrdiff_t>(Index));
    const bool changes = !CollidesWithAny(NewValues, Connections);
    if (changes) {
        edited->SetCOMport(NewValues.GetCOMport());
        edited->SetMonitorLocation(NewValues.GetMonitorLocation());
        edited->SetMonitorID(NewValues.GetMonitorID());
    }
    Connections.insert(Connections.begin() + static_cast<std::ptrdiff_t>(Index), std::move(edited));
    return changes;
}
