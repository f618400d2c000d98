#pragma once

#include "platform/base/tobject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// What the record-stream writer and reader share: the stream version and the running checksum
// of the innermost open fold (a byte sum that wraps at 256).
class TQyvReadWriter : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TQyvReadWriter"); }

    int32_t VersionMajor = 2;
    int32_t VersionMinor = 0;

    virtual void FoldBegin(int32_t Identifier) = 0;
    virtual bool FoldEnd() = 0;

    // From version 1.2 on, a string's length field counts its element-size field too.
    bool StringLengthIncludesElementSize() const { return VersionMajor > 1 || VersionMinor > 1; }

protected:
    void AddToChecksum(const void *Data, size_t Count)
    {
        const auto *bytes = static_cast<const uint8_t *>(Data);
        uint64_t sum = FCurrentCheckSum;
        size_t i = 0;
        // Eight bytes at a time: add byte pairs into 16-bit lanes, then the lanes together.
        for (; i + 8 <= Count; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            const uint64_t pairs = (word & 0x00FF00FF00FF00FFull) + ((word >> 8) & 0x00FF00FF00FF00FFull);
            sum += (pairs * 0x0001000100010001ull) >> 48;
        }
        if (i + 4 <= Count) {
            uint32_t word;
            std::memcpy(&word, bytes + i, 4);
            sum += ByteSumOfInteger(static_cast<int32_t>(word));
            i += 4;
        }
        for (; i < Count; ++i)
            sum += bytes[i];
        FCurrentCheckSum = static_cast<uint8_t>(sum);
    }
    static uint8_t ByteSumOfInteger(int32_t Value)
    {
        const auto u = static_cast<uint32_t>(Value);
        return static_cast<uint8_t>((u & 0xFF) + ((u >> 8) & 0xFF) + ((u >> 16) & 0xFF) + (u >> 24));
    }

    uint8_t FCurrentCheckSum = 0;
};
