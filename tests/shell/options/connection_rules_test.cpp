/*
 * Tests the rules that keep a list of monitor connections free of collisions, without any dialog.
 * A port is read from text, and a connection is then added to or edited in the list. Two
 * connections collide when they share the port, or when they share both location and monitor. A
 * collision leaves the list unchanged and is told to the caller only by false.
 */
#include "shell/options/connection_rules.h"

#include "core/model/connection.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// The port goes through COMportFromText, so the rows in the tests also exercise the reading of
// port texts.
std::unique_ptr<TConnection> Connection(const QString &Port, const QString &Location, const QString &Monitor)
{
    auto connection = std::make_unique<TConnection>();
    connection->SetCOMport(COMportFromText(Port));
    connection->SetMonitorLocation(Location);
    connection->SetMonitorID(Monitor);
    connection->SetVisualWarning(true);
    return connection;
}

QStringList Rows(const TConnectionList &Connections)
{
    QStringList rows;
    for (const auto &c : Connections)
        rows << QStringLiteral("COM %1 %2 %3").arg(c->GetCOMport()).arg(c->GetMonitorLocation(), c->GetMonitorID());
    return rows;
}

TEST(ConnectionRules, APortIsEveryDigitOfItsTextAndZeroWithoutOrBeyondRange)
{
    // The digits are joined and everything else is skipped, so "x1y2" is 12. The largest value
    // that fits is 2147483647; one more, or a text without digits, gives 0.
    const std::pair<const char *, int32_t> rows[] = {{"COM 3", 3},
                                                     {"COM3", 3},
                                                     {"x1y2", 12},
                                                     {"COM", 0},
                                                     {"", 0},
                                                     {"COM 40", 40},
                                                     {"2147483647", 2147483647},
                                                     {"2147483648", 0},
                                                     {"99999999999999999999", 0}};
    for (const auto &[text, port] : rows)
        EXPECT_EQ(COMportFromText(text), port) << text;
}

TEST(ConnectionRules, AConnectionThatCollidesIsDiscarded)
{
    TConnectionList list;
    struct Row
    {
        const char *Port, *Location, *Monitor;
        bool Added;
    };
    // The order of the rows matters, because each one is checked against those already kept.
    // "COM3" has port 3 like the first row and is dropped, so its place B with M2 does not count
    // for later rows.
    const Row rows[] = {{"COM 3", "A", "M1", true},
                        {"COM3", "B", "M2", false},  // the same port
                        {"COM 4", "A", "M1", false}, // the same location and monitor
                        {"COM 4", "A", "M2", true},  // another monitor at the same place
                        {"x1y2", "B", "M1", true}};
    for (const Row &row : rows)
        EXPECT_EQ(AddConnection(list, Connection(row.Port, row.Location, row.Monitor)), row.Added) << row.Port;
    EXPECT_EQ(Rows(list), (QStringList{"COM 3 A M1", "COM 4 A M2", "COM 12 B M1"}));
}

TEST(ConnectionRules, AnEditThatWouldCollideKeepsTheOldValuesInPlace)
{
    TConnectionList list;
    // The edits below aim at index 1, with a neighbour on either side to collide with.
    AddConnection(list, Connection("COM 1", "A", "M1"));
    AddConnection(list, Connection("COM 2", "B", "M2"));
    AddConnection(list, Connection("COM 3", "C", "M3"));

    // Each refused edit breaks one rule only: the first shares the port with row 0, the second
    // shares location and monitor with row 2.
    EXPECT_FALSE(EditConnection(list, 1, *Connection("COM 1", "B", "M2"))) << "port 1 is taken";
    EXPECT_FALSE(EditConnection(list, 1, *Connection("COM 9", "C", "M3"))) << "C with M3 is taken";
    EXPECT_EQ(Rows(list), (QStringList{"COM 1 A M1", "COM 2 B M2", "COM 3 C M3"}));

    // Its own values do not collide with itself.
    EXPECT_TRUE(EditConnection(list, 1, *Connection("COM 2", "D", "M2")));
    // Only the port changes here. The row already holds D with M2, which must not count as a
    // collision with itself.
    EXPECT_TRUE(EditConnection(list, 1, *Connection("COM 7", "D", "M2")));
    EXPECT_EQ(Rows(list), (QStringList{"COM 1 A M1", "COM 7 D M2", "COM 3 C M3"}));
    EXPECT_TRUE(list[1]->GetVisualWarning());
    EXPECT_FALSE(EditConnection(list, 5, *Connection("COM 8", "E", "M5"))) << "no such row";
}

} // namespace
