#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Collects the bytes of a record as they are read and answers their CRC-32 (IEEE 802.3, the
// one of zlib), so that a reader can read a field and append it in one expression.
class TCrcCheckSumCalculator
{
public:
    bool AppendBoolean(bool value);
    uint8_t AppendByte(uint8_t value);
    int16_t AppendSmallInt(int16_t value);
    int64_t AppendInt64(int64_t value);
    double AppendDouble(double value);

    // Empties the buffer; its room is kept for the next record.
    void Clear() { bytesStream.clear(); }
    // The CRC-32 of every byte appended since the last Clear; the buffer stays as it is.
    uint32_t Checksum() const;
    // The CRC-32 of bytes lying together in memory, as Checksum gives for them appended one by
    // one: a reader holding the whole record needs no copy of it.
    static uint32_t ChecksumOf(const uint8_t *bytes, size_t count);

private:
    template <typename T>
    void AppendLittleEndianBytes(T value);

    std::vector<uint8_t> bytesStream;
};
