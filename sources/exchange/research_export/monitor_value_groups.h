#pragma once

#include "core/text/simple_xml_writer.h"
#include "core/text/xml_convert.h"
#include "platform/base/tdatetime.h"

#include <QString>
#include <cmath>
#include <cstdint>

// Seconds rounded to whole seconds the export's way: 0.499 s added to the magnitude, the
// fraction dropped, the sign restored.
inline double RoundToWholeSeconds(double Seconds)
{
    const double whole = std::floor(std::fabs(Seconds) + 0.499);
    return Seconds < 0 ? -whole : whole;
}

// Writes Count monitor points, in time order, into the open "Values" element: regular
// stretches as "ValueGroup" elements (Start, Interval, Count, MultiValue with the values joined
// by TAB), every other point as a single "Time" and "Value" pair; every point exactly once.
// TimeOf(i) and ValueOf(i) give point i's time (a day number) and value.
//
// A run is opened by two consecutive points a and b: T0 is a's time rounded to whole seconds, I
// the rounded distance from a to b. When I is not positive a is written alone. A run of n points
// takes the next point p when |p's time - n * I - T0| < 0.5 s. A run that ends with 3 or more
// points is a group and the next run starts at p; a run of two writes a alone and the next run
// starts at b.
template <class TTimeOf, class TValueOf>
void WriteMonitorValues(TSimpleXmlWriterAbstract &Writer, int32_t Count, TTimeOf TimeOf, TValueOf ValueOf)
{
    constexpr double SecondsPerDay = 86400.0;
    const auto writePair = [&](int32_t Index) {
        Writer.AppendChildAndText(QStringLiteral("Time"), TXmlConvert::DateTimeToXmlString(TimeOf(Index)));
        Writer.AppendChildAndText(QStringLiteral("Value"), TXmlConvert::FloatToXmlString(ValueOf(Index)));
    };
    int32_t i = 0;
    while (i < Count) {
        if (i == Count - 1) {
            writePair(i);
            break;
        }
        const TDateTime first = TimeOf(i);
        const double t0 = RoundToWholeSeconds(first * SecondsPerDay);
        const double interval = RoundToWholeSeconds((TimeOf(i + 1) - first) * SecondsPerDay);
        if (interval <= 0) {
            writePair(i);
            ++i;
            continue;
        }
        int32_t n = 2;
        while (i + n < Count && std::fabs(TimeOf(i + n) * SecondsPerDay - n * interval - t0) < 0.5)
            ++n;
        if (n < 3) {
            writePair(i);
            ++i;
            continue;
        }
        QString values;
        for (int32_t k = 0; k < n; ++k) {
            if (k > 0)
                values += QLatin1Char('\t');
            values += TXmlConvert::FloatToXmlString(ValueOf(i + k));
        }
        Writer.AppendChild(QStringLiteral("ValueGroup"));
        Writer.AppendChildAndText(QStringLiteral("Start"), TXmlConvert::DateTimeToXmlString(first));
        Writer.AppendChildAndText(QStringLiteral("Interval"),
                                  TXmlConvert::TimeIntervalToXmlString(interval / SecondsPerDay));
        Writer.AppendChildAndText(QStringLiteral("Count"), QString::number(n));
        Writer.AppendChildAndText(QStringLiteral("MultiValue"), values);
        Writer.CloseLevel(QStringLiteral("ValueGroup"));
        i += n;
    }
}
