/*
 * Converts strings, integers and byte arrays to a stored value's type code and bytes, and reads
 * strings and integers back. The readers check the type before they touch the bytes, so a value of
 * another type gives nullopt instead of a misread result.
 */
#include "platform/registry/registry_value.h"

#include "platform/base/byte_order.h"

TRegistryValue TRegistryValue::FromString(const QString &text)
{
    QByteArray data;
    // Two bytes for each UTF-16 unit and two for the terminator: "A" takes (1 + 1) * 2 = 4 bytes,
    // 41 00 00 00.
    data.reserve((text.size() + 1) * 2);
    for (QChar c : text)
        AppendLittleEndian<uint16_t>(data, c.unicode());
    AppendLittleEndian<uint16_t>(data, 0);
    return {REG_SZ, data};
}

TRegistryValue TRegistryValue::FromInteger(int32_t value)
{
    QByteArray data;
    AppendLittleEndian<int32_t>(data, value);
    return {REG_DWORD, data};
}

TRegistryValue TRegistryValue::FromBinary(const QByteArray &bytes) { return {REG_BINARY, bytes}; }

TRegDataType TRegistryValue::DataType() const
{
    switch (Type) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

std::optional<QString> TRegistryValue::Text() const
{
    if (Type != REG_SZ && Type != REG_EXPAND_SZ)
        return std::nullopt;
    QString text;
    const qsizetype units = Data.size() / 2; // an odd last byte belongs to no character
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto unit = ReadLittleEndian<uint16_t>(Data.constData() + 2 * i);
        // Data without a terminator is read to its end.
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

std::optional<int32_t> TRegistryValue::Integer() const
{
    // The size test also keeps the four-byte read inside the data.
    if (Type != REG_DWORD || Data.size() != 4)
        return std::nullopt;
    return ReadLittleEndian<int32_t>(Data.constData());
}
