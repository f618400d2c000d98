#pragma once

#include "platform/base/byte_order.h"
#include "support/core/stream_bytes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A checksummed fold: identifier, length (checksum byte included), content and the byte sum of
// everything before the checksum.
inline QByteArray ChecksummedFold(int32_t id, const QByteArray &content)
{
    QByteArray fold = Le32(id) + Le32(static_cast<int32_t>(content.size()) + 1) + content;
    uint8_t sum = 0;
    for (const char byte : fold)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    fold.append(static_cast<char>(sum));
    return fold;
}

// A checksummed file of the version text ("1.5", "2.0") around the records.
inline QByteArray ChecksummedFileOfVersion(const char *version, const QByteArray &records)
{
    QByteArray header = Hex("09 00 00 00 2B 00 00 00 01 00 00 00");
    header += QByteArray("*Qyv Zivazazaravaz Save File Header ") + version;
    return ChecksummedFold(1, header + records);
}

// A version 2.0 stream without checksums: fold 1 with the header item, then Content.
inline QByteArray PlainStream(const QByteArray &Content)
{
    QByteArray header = Hex("09 00 00 00 2A 00 00 00 01 00 00 00");
    header += QByteArray("Qyv Zivazazaravaz Save File Header 2.0");
    return Envelope(1, header) + Content;
}

// A string item as stored from version 1.2 on: length with the element-size field, size 2,
// UTF-16LE code units.
inline QByteArray Utf16StringItem(int32_t id, const QString &text)
{
    QByteArray units;
    for (const QChar c : text) {
        units.append(static_cast<char>(c.unicode() & 0xFF));
        units.append(static_cast<char>(c.unicode() >> 8));
    }
    return Le32(id) + Le32(static_cast<int32_t>(units.size()) + 4) + Le32(2) + units;
}

inline QByteArray IntegerItem(int32_t id, int32_t value) { return Le32(id) + Le32(4) + Le32(value); }

inline QByteArray BooleanItem(int32_t id, bool value)
{
    return Le32(id) + Le32(1) + QByteArray(1, value ? '\1' : '\0');
}

// A double as stored (little-endian IEEE 754).
inline QByteArray Le64(double value)
{
    QByteArray bytes;
    AppendLittleEndian<double>(bytes, value);
    return bytes;
}
