/*
 * Builds small series in memory for tests: At turns a time stamp into a double counted in days,
 * SeriesOf uses that as the X value of each point, and the data set's information is updated once,
 * after the last point is in.
 */
#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "core/text/xml_convert.h"

#include <initializer_list>
#include <memory>
#include <utility>

// A time stamp as the bedside exports write it.
inline double At(const char *TimeStamp)
{
    return StrToDateTimeByFormat(QString::fromLatin1(TimeStamp), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                 TXmlConvert::XmlFormatSettings());
}

// A series of (time stamp, value) points, numbered from one.
inline std::unique_ptr<TSerie> SeriesOf(std::initializer_list<std::pair<const char *, double>> Points)
{
    // Points are appended in the order given and are not sorted here; an empty list gives a series
    // without points.
    auto series = std::make_unique<TSerie>(nullptr);
    int32_t ordinal = 0;
    for (const auto &[time, value] : Points) {
        auto point = std::make_unique<TXYPoint>(At(time), value);
        point->OrdinalNo = ++ordinal;
        series->GetDataSet()->AppendPoint(std::move(point));
    }
    series->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    return series;
}
