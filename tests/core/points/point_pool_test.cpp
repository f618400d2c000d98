/*
 * Tests the point pool by filling its blocks with known bytes, checking them later and giving them
 * back, on one thread and across several. Deallocate needs the size that was asked for, so address
 * and size travel together. An overlap between two live blocks shows up as a changed byte, and
 * reuse is provoked by allocating again after everything was returned.
 */
#include "core/points/point_pool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Block
{
    void *Address;
    std::size_t Size;
};

// Fills every block with its own byte, more blocks than one slab holds, in several sizes.
std::vector<Block> FillBlocks(std::size_t Count)
{
    const std::size_t sizes[] = {1, 16, 40, 48, 64, 80, 81, 200};
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < Count; ++i) {
        const std::size_t size = sizes[i % std::size(sizes)];
        void *address = TPointPool::Allocate(size);
        // Neighbouring blocks get different bytes, and block 260 gets 9. As 251 and the eight
        // sizes share no factor, a pair of byte and size comes back only after 2008 blocks.
        std::memset(address, static_cast<int>(i % 251), size);
        blocks.push_back({address, size});
    }
    return blocks;
}

// The expected byte follows from the index, so the list must still be in the order in which
// FillBlocks made it.
bool Intact(const std::vector<Block> &Blocks)
{
    for (std::size_t i = 0; i < Blocks.size(); ++i) {
        const auto *bytes = static_cast<const unsigned char *>(Blocks[i].Address);
        for (std::size_t b = 0; b < Blocks[i].Size; ++b)
            if (bytes[b] != i % 251)
                return false;
    }
    return true;
}

void GiveBack(const std::vector<Block> &Blocks)
{
    for (const Block &block : Blocks)
        TPointPool::Deallocate(block.Address, block.Size);
}

} // namespace

// The second round runs on blocks that the first gave back, so it covers reuse as well as fresh
// memory.
TEST(PointPool, BlocksAreAlignedAndNeverOverlapAlsoAfterReuse)
{
    for (int round = 0; round < 2; ++round) {
        const std::vector<Block> blocks = FillBlocks(30000);
        for (const Block &block : blocks)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Address) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(Intact(blocks));
        GiveBack(blocks);
    }
}

// Each join completes before the list is used again, so the threads take turns and need no lock.
TEST(PointPool, BlocksMayBeGivenBackOnAnotherThreadAndThreadsThatEndPassTheirBlocksOn)
{
    std::vector<Block> blocks;
    std::thread maker([&blocks] { blocks = FillBlocks(5000); });
    maker.join();
    EXPECT_TRUE(Intact(blocks));
    std::thread freer([&blocks] { GiveBack(blocks); });
    freer.join();
    // The ended thread's free blocks serve the others.
    const std::vector<Block> again = FillBlocks(5000);
    EXPECT_TRUE(Intact(again));
    GiveBack(again);
}

TEST(PointPool, BlocksGivenBackInAnyOrderAreHandedOutAgainSideBySide)
{
    // Three slabs' worth and more, given back shuffled, as a sorted series frees its points.
    constexpr std::size_t kBlocks = 20000, kSize = 40;
    std::vector<void *> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i)
        blocks.push_back(TPointPool::AllocateObject(kSize));
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(5));
    for (void *block : blocks)
        TPointPool::Deallocate(block, kSize);
    std::vector<void *> again;
    for (std::size_t i = 0; i < kBlocks; ++i)
        again.push_back(TPointPool::AllocateObject(kSize));
    std::size_t adjacent = 0;
    for (std::size_t i = 1; i < kBlocks; ++i)
        adjacent += static_cast<char *>(again[i]) - static_cast<char *>(again[i - 1]) == kSize;
    // Of the 19999 neighbouring pairs at most 198 may lie apart, which leaves room for the steps
    // from one slab to another.
    EXPECT_GT(adjacent, kBlocks * 99 / 100);
    // Blocks of 40 bytes lying side by side cannot all be aligned to 16, so AllocateObject is held
    // to 8 only.
    for (void *block : again)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
    for (void *block : again)
        TPointPool::Deallocate(block, kSize);
}

// Here the owner is still running while another thread frees its blocks, unlike the maker above,
// which had ended.
TEST(PointPool, BlocksGivenBackOnAnotherThreadServeTheirOwnerAgain)
{
    std::vector<Block> blocks;
    std::vector<Block> again;
    bool madeAgain = false;
    std::mutex lock;
    std::condition_variable changed;
    std::thread owner([&] {
        blocks = FillBlocks(20000);
        std::unique_lock<std::mutex> wait(lock);
        changed.notify_all();
        // Waiting releases the mutex, which lets the main thread check the blocks and give them
        // back.
        changed.wait(wait, [&] { return blocks.empty(); });
        again = FillBlocks(20000);
        madeAgain = true;
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> wait(lock);
        changed.wait(wait, [&] { return !blocks.empty(); });
        EXPECT_TRUE(Intact(blocks));
        GiveBack(blocks);
        // The empty list is the signal the owner waits for, so it must come after GiveBack.
        blocks.clear();
        changed.notify_all();
        changed.wait(wait, [&] { return madeAgain; });
    }
    owner.join();
    EXPECT_TRUE(Intact(again));
    GiveBack(again);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(PointPool, AGivenBackBlockIsPoisonedUntilItIsTakenAgain)
{
    void *block = TPointPool::Allocate(40);
    // Null means that no byte of the region is poisoned. After Deallocate only the first byte is
    // asked about.
    EXPECT_EQ(__asan_region_is_poisoned(block, 40), nullptr);
    TPointPool::Deallocate(block, 40);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    void *again = TPointPool::Allocate(40);
    EXPECT_EQ(__asan_region_is_poisoned(again, 40), nullptr);
    TPointPool::Deallocate(again, 40);
}
#endif
