/*
 * Checks how WriteMonitorValues turns a row of timed values into XML: stretches at a regular
 * interval become one ValueGroup, other points become Time and Value pairs. ValuesOf runs the
 * writer over a list of points in memory, and Pair and Group build the expected text to compare
 * with it. The last test checks the rounding to whole seconds by itself.
 */
#include "core/text/simple_xml_writer.h"
#include "sources/exchange/research_export/monitor_value_groups.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Point
{
    double Seconds; // after 10:00:00
    double Value;
};

// The "Values" element the points give, written without line breaks.
QString ValuesOf(const std::vector<Point> &Points)
{
    const TDateTime ten = EncodeDate(2026, 12, 16) + EncodeTime(10, 0, 0, 0);
    TSimpleXmlMemoryWriter writer;
    // Without line breaks and indentation the result can be compared with the plain joined strings
    // of Pair and Group.
    writer.SetPrettyPrint(false);
    writer.AppendChild("Values");
    // The writer fetches times and values by index through the two callbacks. Times are counted in
    // days, so 60 seconds are added as 60 / 86400.
    WriteMonitorValues(
        writer, static_cast<int32_t>(Points.size()), [&](int32_t i) { return ten + Points[i].Seconds / 86400.0; },
        [&](int32_t i) { return Points[i].Value; });
    writer.CloseLevel("Values");
    return QString::fromUtf8(writer.GettheStream().data());
}

QString Pair(const char *Time, const char *Value)
{
    return QStringLiteral("<Time>2026-12-16T%1</Time><Value>%2</Value>").arg(QLatin1String(Time), QLatin1String(Value));
}

QString Group(const char *Start, const char *Interval, int Count, const char *Values)
{
    return QStringLiteral("<ValueGroup><Start>2026-12-16T%1</Start><Interval>%2</Interval><Count>%3</Count>"
                          "<MultiValue>%4</MultiValue></ValueGroup>")
        .arg(QLatin1String(Start), QLatin1String(Interval))
        .arg(Count)
        .arg(QLatin1String(Values));
}

} // namespace

TEST(MonitorValueGroups, RegularStretchesBecomeGroups)
{
    struct Case
    {
        const char *Name;
        std::vector<Point> Points;
        QString Expected;
    };
    // A group needs at least three points; two at the end stay pairs. In the tolerance row the
    // steps are 10, 10.4 and 9.2 seconds, yet each point lies within 0.4 of the grid 0, 10, 20,
    // 30, so one group holds all four. In the row with the broken run, 45 does not fit after 0,
    // 10, 20; it closes that group and starts the next, with 75 giving the new interval of 30.
    // Points 0 and 0.2 share a second and cannot give an interval, so the first is written alone.
    const Case cases[] = {
        {"five points a minute apart",
         {{0, 1}, {60, 2}, {120, 3}, {180, 4}, {240, 5}},
         Group("10:00:00", "PT1M", 5, "1\t2\t3\t4\t5")},
        {"10:00, 10:01 and 10:05",
         {{0, 1}, {60, 2}, {300, 3}},
         Pair("10:00:00", "1") + Pair("10:01:00", "2") + Pair("10:05:00", "3")},
        {"two points in one second, then regular ones",
         {{0, 1}, {0.2, 2}, {60.2, 3}, {120.2, 4}},
         Pair("10:00:00", "1") + Group("10:00:00", "PT1M", 3, "2\t3\t4")},
        {"a single point", {{0, 7}}, Pair("10:00:00", "7")},
        {"no points", {}, QString()},
        {"values and a time rounded up",
         {{0.6, 5.2}, {60.6, 12}, {120.6, 0}},
         Group("10:00:01", "PT1M", 3, "5.2\t12\t0")},
        {"ninety minutes", {{0, 1}, {5400, 2}, {10800, 3}}, Group("10:00:00", "PT1H30M", 3, "1\t2\t3")},
        {"fifty-four hours", {{0, 1}, {194400, 2}, {388800, 3}}, Group("10:00:00", "P2DT6H", 3, "1\t2\t3")},
        {"a run that ends, then a new one at the point that broke it",
         {{0, 1}, {10, 2}, {20, 3}, {45, 4}, {75, 5}, {105, 6}},
         Group("10:00:00", "PT10S", 3, "1\t2\t3") + Group("10:00:45", "PT30S", 3, "4\t5\t6")},
        {"within the half-second tolerance",
         {{0, 1}, {10, 2}, {20.4, 3}, {29.6, 4}},
         Group("10:00:00", "PT10S", 4, "1\t2\t3\t4")},
        {"a run of two at the end",
         {{0, 1}, {10, 2}, {20, 3}, {50, 4}, {55, 5}},
         Group("10:00:00", "PT10S", 3, "1\t2\t3") + Pair("10:00:50", "4") + Pair("10:00:55", "5")},
        {"time going back",
         {{10, 1}, {0, 2}, {5, 3}},
         Pair("10:00:10", "1") + Pair("10:00:00", "2") + Pair("10:00:05", "3")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValuesOf(c.Points), "<Values>" + c.Expected + "</Values>") << c.Name;
}

TEST(MonitorValueGroups, WholeSecondsRoundTheMagnitude)
{
    // Exactly half a second goes down, to 0, and anything above it goes up. Negative values mirror
    // this, so -0.51 gives -1.
    const std::pair<double, double> cases[] = {{0.5, 0}, {0.51, 1}, {1.6, 2}, {-0.51, -1}, {-1.6, -2}, {59.9, 60}};
    for (const auto &[seconds, expected] : cases)
        EXPECT_EQ(RoundToWholeSeconds(seconds), expected) << seconds;
}
