#pragma once

#include "core/persist/velt_reader.h"
#include "core/series/serie_object.h"
#include "support/core/point_streams.h"
#include "support/core/stream_bytes.h"

#include <QByteArray>
#include <cstdint>

// Doubles as stored (little-endian IEEE), written out by hand.
constexpr const char *kOne = "00 00 00 00 00 00 F0 3F";
constexpr const char *kTwo = "00 00 00 00 00 00 00 40";
constexpr const char *kTwoAndHalf = "00 00 00 00 00 00 04 40";
constexpr const char *kHalf = "00 00 00 00 00 00 E0 3F";
constexpr const char *kQuarter = "00 00 00 00 00 00 D0 3F";
constexpr const char *kFour = "00 00 00 00 00 00 10 40";
constexpr const char *k45000 = "00 00 00 00 00 F9 E5 40";

// Reads Content as the items of the series' own record, as a saved file holds it.
inline bool ReadSeriesRecord(TSerieObject &Series, const QByteArray &Content)
{
    const int32_t recordType = Series.RecordType();
    bool entered = false;
    TVeltReader reader;
    return reader.ReadStream(PlainFile(Envelope(recordType, Content)), [&](int32_t id, TVeltReader &r) {
        if (!entered && id == recordType) {
            entered = true;
            r.FoldBegin(id);
        } else {
            Series.ReadItemFromStream(id, r);
        }
    });
}

// The bytes of the series' record written without checksums.
inline QByteArray SeriesRecordBytes(TSerieObject &Series)
{
    return Written(false, [&](TVeltWriter &w) { Series.SaveToStream(w); });
}
