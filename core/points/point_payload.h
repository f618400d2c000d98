#pragma once

#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "platform/base/byte_order.h"

#include <cstdint>

// The raw fields of a point's group, collected in one buffer and appended to the writer at once:
// a point is written a million times per large file.
class TPointPayloadWriter
{
public:
    template <typename T>
    TPointPayloadWriter &Add(T Value)
    {
        static_assert(sizeof(T) <= 8);
        WriteLittleEndian(FBytes + FSize, Value);
        FSize += static_cast<int32_t>(sizeof(T));
        return *this;
    }
    // Appends what was collected; further fields may follow (strings are written in between).
    void Flush(TVeltWriter &VeltWriter)
    {
        if (FSize > 0)
            VeltWriter.AppendSingleData(FBytes, FSize);
        FSize = 0;
    }

private:
    char FBytes[64];
    int32_t FSize = 0;
};

// Reads Count raw bytes of a group at once and hands out the fields in order.
class TPointPayloadReader
{
public:
    TPointPayloadReader(TVeltReader &VeltReader, int32_t Count) { VeltReader.ReadRawBuffer(FBytes, Count); }
    template <typename T>
    T Take()
    {
        const T value = ReadLittleEndian<T>(FBytes + FOffset);
        FOffset += static_cast<int32_t>(sizeof(T));
        return value;
    }

private:
    char FBytes[64];
    int32_t FOffset = 0;
};
