#pragma once

#include "core/persist/velt_reader.h"
#include "platform/base/byte_order.h"
#include "support/core/stream_bytes.h"
#include "support/raised_message.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Item 9 of a file without checksums: "Qyv Zivazazaravaz Save File Header 2.0".
constexpr const char *kPlainHeader20 =
    "09 00 00 00 2A 00 00 00 01 00 00 00 "
    "51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C 65 20 48 65 61 64 65 72 "
    "20 32 2E 30";

// Records wrapped in fold 1 of a file without checksums.
inline QByteArray PlainFile(const QByteArray &records)
{
    const QByteArray content = Hex(kPlainHeader20) + records;
    QByteArray file = Hex("01 00 00 00");
    AppendLittleEndian<int32_t>(file, static_cast<int32_t>(content.size()));
    return file + content;
}

// Reads a whole file, handing every identifier to the callback; answers ReadStream's result.
inline bool ReadFile(const QByteArray &file, const std::function<void(int32_t, TVeltReader &)> &callback)
{
    TVeltReader reader;
    return reader.ReadStream(file, callback);
}
