#pragma once

#include "support/core/stream_bytes.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// Depth folds of identifier Id, each the only content of the one around it, the innermost empty:
// with Checksummed each length counts its checksum byte and each fold ends in the byte sum of its
// bytes; without, they are the groups of an unchecksummed stream. Built from the inside out
// without copying the levels, so that a hundred thousand of them stay cheap.
inline QByteArray NestedFolds(int32_t Id, int Depth, bool Checksummed)
{
    const auto byteSum = [](int32_t value) {
        uint8_t sum = 0;
        for (const char byte : Le32(value))
            sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
        return sum;
    };
    // Level 0 is the innermost.
    std::vector<int32_t> lengths(static_cast<size_t>(Depth));
    std::vector<uint8_t> sums(static_cast<size_t>(Depth));
    int32_t inner = 0; // the bytes of the level inside, checksum byte included
    uint8_t innerSum = 0;
    for (size_t level = 0; level < lengths.size(); ++level) {
        lengths[level] = inner + (Checksummed ? 1 : 0);
        // The level's own bytes, and the inner fold's bytes (which sum to its checksum) and
        // checksum byte once more.
        sums[level] = static_cast<uint8_t>(byteSum(Id) + byteSum(lengths[level]) + 2 * innerSum);
        inner = 8 + lengths[level];
        innerSum = sums[level];
    }
    QByteArray bytes;
    bytes.reserve(inner);
    for (size_t level = lengths.size(); level-- > 0;)
        bytes += Le32(Id) + Le32(lengths[level]);
    if (Checksummed)
        for (const uint8_t sum : sums)
            bytes.append(static_cast<char>(sum));
    return bytes;
}
