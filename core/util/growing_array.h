#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// An array of plain values that grows with realloc: a large array is then moved by remapping its
// pages instead of being copied into freshly touched memory, so appending one value at a time
// never copies what is stored and touches each new page once.
template <typename T>
class TGrowingArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the values are moved as bytes");

public:
    TGrowingArray() = default;
    TGrowingArray(const TGrowingArray &) = delete;
    TGrowingArray &operator=(const TGrowingArray &) = delete;
    TGrowingArray(TGrowingArray &&Other) noexcept { Swap(Other); }
    TGrowingArray &operator=(TGrowingArray &&Other) noexcept
    {
        TGrowingArray(std::move(Other)).Swap(*this);
        return *this;
    }
    ~TGrowingArray() { std::free(FData); }

    T *data() { return FData; }
    const T *data() const { return FData; }
    size_t size() const { return FSize; }
    size_t capacity() const { return FCapacity; }
    bool empty() const { return FSize == 0; }
    T *begin() { return FData; }
    T *end() { return FData + FSize; }
    const T *begin() const { return FData; }
    const T *end() const { return FData + FSize; }
    T &operator[](size_t Index) { return FData[Index]; }
    const T &operator[](size_t Index) const { return FData[Index]; }
    T &back() { return FData[FSize - 1]; }
    const T &back() const { return FData[FSize - 1]; }

    void push_back(const T &Value)
    {
        if (FSize == FCapacity)
            Grow(FSize + 1);
        std::memcpy(static_cast<void *>(FData + FSize), &Value, sizeof(T));
        ++FSize;
    }
    void append(const T *Values, size_t Count)
    {
        if (Count == 0)
            return;
        if (FSize + Count > FCapacity)
            Grow(FSize + Count);
        std::memcpy(static_cast<void *>(FData + FSize), Values, Count * sizeof(T));
        FSize += Count;
    }
    // The values from Position on move up to make room for copies of First up to Last.
    void insert(T *Position, const T *First, const T *Last)
    {
        const auto index = static_cast<size_t>(Position - FData);
        const auto count = static_cast<size_t>(Last - First);
        if (FSize + count > FCapacity)
            Grow(FSize + count);
        std::memmove(static_cast<void *>(FData + index + count), FData + index, (FSize - index) * sizeof(T));
        std::memcpy(static_cast<void *>(FData + index), First, count * sizeof(T));
        FSize += count;
    }
    void erase(T *Position)
    {
        std::memmove(static_cast<void *>(Position), Position + 1,
                     static_cast<size_t>(end() - Position - 1) * sizeof(T));
        --FSize;
    }
    // Keeps the first Count values.
    void truncate(size_t Count)
    {
        if (Count < FSize)
            FSize = Count;
    }
    void reserve(size_t Capacity)
    {
        if (Capacity > FCapacity)
            Resize(Capacity);
    }
    // Keeps the memory for what is stored next.
    void clear() { FSize = 0; }

private:
    void Grow(size_t Needed)
    {
        constexpr size_t Least = 256 / sizeof(T) > 0 ? 256 / sizeof(T) : 1;
        size_t capacity = FCapacity < Least ? Least : FCapacity;
        while (capacity < Needed)
            capacity *= 2;
        Resize(capacity);
    }
    void Resize(size_t Capacity)
    {
        // Nothing stored is worth copying.
        if (FSize == 0) {
            std::free(FData);
            FData = nullptr;
            FCapacity = 0;
        }
        void *grown = std::realloc(FData, Capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        FData = static_cast<T *>(grown);
        FCapacity = Capacity;
    }
    void Swap(TGrowingArray &Other) noexcept
    {
        std::swap(FData, Other.FData);
        std::swap(FSize, Other.FSize);
        std::swap(FCapacity, Other.FCapacity);
    }

    T *FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
};

// Drops the values Remove answers true for, keeping the order of the others.
template <typename T, typename TPredicate>
void EraseIf(TGrowingArray<T> &Array, TPredicate &&Remove)
{
    size_t kept = 0;
    for (size_t i = 0; i < Array.size(); ++i)
        if (!Remove(Array[i]))
            Array[kept++] = Array[i];
    Array.truncate(kept);
}
