#pragma once

#include <cstddef>

// Memory for small objects that come and go by the million (the points of large series).
// Blocks of one size are carved in address order from slabs of their own; each thread fills slabs
// of its own, so taking and giving back a block costs a few instructions and objects made one
// after the other lie side by side. A slab whose blocks have all come back returns to a shared
// reserve and is carved again from its start, so that what the program did before does not
// scatter what it makes next. Blocks may be given back on any thread. Sizes above MaxBlockSize
// go to the global allocator.
class TPointPool
{
public:
    static constexpr std::size_t MaxBlockSize = 80;

    // A block of at least Size bytes, aligned as malloc's are.
    static void *Allocate(std::size_t Size);
    // A block for an object of Size bytes, aligned as such an object needs and padded to 8 bytes
    // only: an object's alignment divides its size, so sizes that are multiples of 16 get blocks
    // aligned to 16, the others to 8.
    static void *AllocateObject(std::size_t Size);
    // Gives back a block from either with the same Size.
    static void Deallocate(void *Block, std::size_t Size) noexcept;

    // The memory of the slabs that hold blocks in use or being carved, in bytes.
    static std::size_t BytesInUse() noexcept;
};
