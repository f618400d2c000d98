/*
 * Gathers values as little-endian bytes in one buffer and computes a CRC-32 over them with lookup
 * tables. The Append methods return their argument, so a read can be wrapped in the call. Checksum
 * runs over the whole buffer each time, so the order of the appends decides the result.
 */
#include "sources/readers/monitoring/crc_check_sum_calculator.h"

#include "platform/base/byte_order.h"

#include <array>

namespace {

// The reflected polynomial 0xEDB88320: row 0 holds one entry per byte value, row k the CRC of
// that byte followed by k zero bytes, so that eight bytes are taken in one step.
using TCrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Evaluated at compile time, so the 8 KB of tables cost nothing at start.
constexpr TCrcTables MakeCrcTables()
{
    TCrcTables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    // Each row takes the row before it through one more zero byte.
    for (size_t k = 1; k < tables.size(); ++k)
        for (size_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    return tables;
}

constexpr TCrcTables kCrcTables = MakeCrcTables();

} // namespace

template <typename T>
void TCrcCheckSumCalculator::AppendLittleEndianBytes(T value)
{
    uint8_t bytes[sizeof(T)];
    WriteLittleEndian(bytes, value);
    bytesStream.insert(bytesStream.end(), bytes, bytes + sizeof(T));
}

bool TCrcCheckSumCalculator::AppendBoolean(bool value)
{
    bytesStream.push_back(value ? 1 : 0);
    return value;
}

uint8_t TCrcCheckSumCalculator::AppendByte(uint8_t value)
{
    bytesStream.push_back(value);
    return value;
}

int16_t TCrcCheckSumCalculator::AppendSmallInt(int16_t value)
{
    AppendLittleEndianBytes(value);
    return value;
}

int64_t TCrcCheckSumCalculator::AppendInt64(int64_t value)
{
    AppendLittleEndianBytes(value);
    return value;
}

double TCrcCheckSumCalculator::AppendDouble(double value)
{
    AppendLittleEndianBytes(value);
    return value;
}

uint32_t TCrcCheckSumCalculator::Checksum() const { return ChecksumOf(bytesStream.data(), bytesStream.size()); }

uint32_t TCrcCheckSumCalculator::ChecksumOf(const uint8_t *bytes, size_t count)
{
    const auto &t = kCrcTables;
    uint32_t crc = 0xFFFFFFFFu;
    for (; count >= 8; count -= 8, bytes += 8) {
        // Joining the bytes by shifts keeps the result independent of the machine's byte order and
        // of the data's alignment.
        const uint32_t low =
            crc ^ (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
        // The row is the number of bytes that still follow within the block: seven after the
        // first, none after the last.
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][bytes[4]] ^
              t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
    }
    // The up to seven bytes left over go one at a time.
    for (; count > 0; --count, ++bytes)
        crc = t[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    // The final inversion makes the CRC of no bytes 0.
    return ~crc;
}
