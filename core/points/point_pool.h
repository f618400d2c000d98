#pragma once

#include <cstddef>

// Memory for small objects that come and go by the million (the points of large series).
// Blocks are carved from large slabs and kept on free lists by size, one set of lists per
// thread, so that taking and giving back a block costs a few instructions and the blocks of one
// series lie side by side. Slabs are kept for reuse until the program ends; a thread that ends
// passes its free blocks on to the others. Sizes above MaxBlockSize go to the global allocator.
class TPointPool
{
public:
    static constexpr std::size_t MaxBlockSize = 64;

    // A block of at least Size bytes, aligned for any object of that size.
    static void *Allocate(std::size_t Size);
    // Gives back a block from Allocate with the same Size.
    static void Deallocate(void *Block, std::size_t Size) noexcept;
};
