#include "sources/readers/monitoring/crc_check_sum_calculator.h"

#include "platform/base/byte_order.h"

#include <array>

namespace {

// The reflected polynomial 0xEDB88320, one entry per byte value.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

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

uint32_t TCrcCheckSumCalculator::Checksum() const
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : bytesStream)
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
