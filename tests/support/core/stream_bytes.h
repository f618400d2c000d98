#pragma once

#include "core/persist/velt_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <functional>

// Bytes of a stream written out as hexadecimal text ("01 00 00 00 ...").
inline QByteArray Hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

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
