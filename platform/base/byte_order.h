/*
 * Converts numbers between host order and little-endian bytes: reading copies and then swaps,
 * writing swaps its own copy first, and appending goes through writing. On a little-endian host
 * the swap is not compiled in.
 */
#pragma once

#include <QByteArray>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Every stored format of the program is little-endian, whatever the host.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

template <typename T>
requires std::is_arithmetic_v<T>
inline T ReadLittleEndian(const void *bytes)
{
    T value;
    // Copied rather than cast, since bytes may lie at an unaligned address; sizeof(T) bytes must
    // be readable there.
    std::memcpy(&value, bytes, sizeof(T));
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        auto *p = reinterpret_cast<unsigned char *>(&value);
        // Swaps from the ends inwards: of four bytes, 0 with 3, then 1 with 2.
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(p[i], p[sizeof(T) - 1 - i]);
    }
    return value;
}

template <typename T>
requires std::is_arithmetic_v<T>
inline void WriteLittleEndian(void *bytes, T value)
{
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        auto *p = reinterpret_cast<unsigned char *>(&value);
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(p[i], p[sizeof(T) - 1 - i]);
    }
    std::memcpy(bytes, &value, sizeof(T));
}

template <typename T>
requires std::is_arithmetic_v<T>
inline void AppendLittleEndian(QByteArray &target, T value)
{
    char bytes[sizeof(T)];
    WriteLittleEndian(bytes, value);
    target.append(bytes, sizeof(T));
}
