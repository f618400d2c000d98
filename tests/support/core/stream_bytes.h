#pragma once

#include "core/persist/velt_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <functional>

// Bytes of a stream written out as hexadecimal text ("01 00 00 00 ...").
inline QByteArray Hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// A 32-bit value as stored (little-endian).
inline QByteArray Le32(int32_t value)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// A fold of an unchecksummed stream, or a group: identifier, content length, content.
inline QByteArray Envelope(int32_t id, const QByteArray &content)
{
    return Le32(id) + Le32(static_cast<int32_t>(content.size())) + content;
}

// The bytes a writer produces through the given calls.
inline QByteArray Written(bool includeChecksum, const std::function<void(TVeltWriter &)> &calls)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TVeltWriter writer;
    writer.IncludeChecksum = includeChecksum;
    writer.SetOutputStream(&buffer);
    calls(writer);
    return bytes;
}

// The header text of a checksummed version 2.0 file, as item 9 of fold 1.
constexpr const char *kStarredHeader20 =
    "09 00 00 00 2B 00 00 00 01 00 00 00 "
    "2A 51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C 65 20 48 65 61 64 65 72 "
    "20 32 2E 30";

// A checksummed version 2.0 file around the given records: fold 1 with the header item, the
// records and fold 1's checksum byte, summed by the rule of the format.
inline QByteArray ChecksummedFile(const QByteArray &records)
{
    const QByteArray header = Hex(kStarredHeader20);
    const int32_t length = static_cast<int32_t>(header.size() + records.size() + 1);
    QByteArray file = Hex("01 00 00 00");
    for (int shift = 0; shift < 32; shift += 8)
        file.append(static_cast<char>((length >> shift) & 0xFF));
    file += header + records;
    uint8_t sum = 0;
    for (const char byte : file)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    file.append(static_cast<char>(sum));
    return file;
}
