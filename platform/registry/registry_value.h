#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Value type codes as the registry and its export files number them (hex(N) in a .reg file).
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

enum TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// One stored value: its type code and its bytes as the registry keeps them (strings UTF-16LE
// with a terminating zero character, integers 4 bytes little-endian). Types this program never
// writes itself (expandable strings, lists, 64-bit numbers) are kept byte for byte.
struct TRegistryValue
{
    uint32_t Type = REG_NONE;
    QByteArray Data;

    static TRegistryValue FromString(const QString &text);
    static TRegistryValue FromInteger(int32_t value);
    static TRegistryValue FromBinary(const QByteArray &bytes);

    TRegDataType DataType() const;
    // The text of a string value, cut at its first zero character; nullopt for other types.
    std::optional<QString> Text() const;
    // The number of an integer value; nullopt for other types or a size other than 4.
    std::optional<int32_t> Integer() const;

    bool operator==(const TRegistryValue &other) const = default;
};
