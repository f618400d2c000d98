#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

// A byte buffer that grows with realloc: large buffers are then moved by remapping their pages
// instead of being copied into freshly touched memory, which keeps building a big record cheap.
class TGrowingBuffer
{
public:
    TGrowingBuffer() = default;
    TGrowingBuffer(const TGrowingBuffer &) = delete;
    TGrowingBuffer &operator=(const TGrowingBuffer &) = delete;
    ~TGrowingBuffer() { std::free(FData); }

    char *data() { return FData; }
    const char *data() const { return FData; }
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }

    void append(const void *bytes, size_t count)
    {
        if (FSize + count > FCapacity)
            Grow(FSize + count);
        std::memcpy(FData + FSize, bytes, count);
        FSize += count;
    }
    void push_back(char byte) { append(&byte, 1); }
    // Keeps the memory for the next record.
    void clear() { FSize = 0; }

private:
    void Grow(size_t needed)
    {
        size_t capacity = FCapacity < 256 ? 256 : FCapacity;
        while (capacity < needed)
            capacity *= 2;
        void *grown = std::realloc(FData, capacity);
        if (!grown)
            throw std::bad_alloc();
        FData = static_cast<char *>(grown);
        FCapacity = capacity;
    }

    char *FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
};
