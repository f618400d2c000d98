#pragma once

#include "core/util/growing_array.h"

// The bytes of a record being built, in an array that grows in place (see TGrowingArray), which
// keeps building a big record cheap.
class TGrowingBuffer
{
public:
    char *data() { return FBytes.data(); }
    const char *data() const { return FBytes.data(); }
    size_t size() const { return FBytes.size(); }
    bool empty() const { return FBytes.empty(); }

    void append(const void *bytes, size_t count) { FBytes.append(static_cast<const char *>(bytes), count); }
    void push_back(char byte) { FBytes.push_back(byte); }
    // Keeps the memory for the next record.
    void clear() { FBytes.clear(); }

private:
    TGrowingArray<char> FBytes;
};
