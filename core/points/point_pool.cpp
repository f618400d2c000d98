#include "core/points/point_pool.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = TPointPool::MaxBlockSize / kGrain;
constexpr std::size_t kSlabSize = 256 * 1024;

// Free blocks are poisoned under the address sanitizer, so that a use after giving back is
// reported as it would be for the global allocator.
void Poison([[maybe_unused]] void *Block, [[maybe_unused]] std::size_t Size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(Block, Size);
#endif
}

void Unpoison([[maybe_unused]] void *Block, [[maybe_unused]] std::size_t Size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(Block, Size);
#endif
}

struct TFreeBlock
{
    TFreeBlock *Next;
};

struct TFreeLists
{
    TFreeBlock *Head[kClasses] = {};
};

// What the threads share: every slab (kept while the program runs, so that a block stays valid
// however late it is given back) and the free blocks of threads that have ended.
struct TShared
{
    std::mutex Lock;
    std::vector<std::byte *> Slabs;
    TFreeLists Orphans;
};

// Never destroyed: points held by static objects are given back during the program's exit.
TShared &Shared()
{
    static TShared *const shared = new TShared;
    return *shared;
}

// Kept trivially destructible, so that it can still be used while the program ends.
struct TThreadCache
{
    TFreeLists Free;
    std::byte *Carve = nullptr;
    std::size_t Left = 0;
    bool ExitRegistered = false;
};

thread_local TThreadCache Cache;

// Hands a thread's free blocks to the others when the thread ends.
struct TThreadExit
{
    ~TThreadExit()
    {
        TShared &shared = Shared();
        const std::lock_guard<std::mutex> lock(shared.Lock);
        for (std::size_t c = 0; c < kClasses; ++c) {
            TFreeBlock *head = Cache.Free.Head[c];
            Cache.Free.Head[c] = nullptr;
            while (head != nullptr) {
                Unpoison(head, (c + 1) * kGrain);
                TFreeBlock *next = head->Next;
                head->Next = shared.Orphans.Head[c];
                shared.Orphans.Head[c] = head;
                Poison(head, (c + 1) * kGrain);
                head = next;
            }
        }
    }
};

void RegisterThreadExit(TThreadCache &ACache)
{
    ACache.ExitRegistered = true;
    static thread_local TThreadExit exit;
    (void)exit;
}

void *AllocateSlow(TThreadCache &ACache, std::size_t Class)
{
    if (!ACache.ExitRegistered)
        RegisterThreadExit(ACache);
    const std::size_t size = (Class + 1) * kGrain;
    TShared &shared = Shared();
    {
        const std::lock_guard<std::mutex> lock(shared.Lock);
        if (TFreeBlock *orphans = shared.Orphans.Head[Class]) {
            shared.Orphans.Head[Class] = nullptr;
            Unpoison(orphans, size);
            ACache.Free.Head[Class] = orphans->Next;
            return orphans;
        }
        if (ACache.Left < size) {
            auto *slab = static_cast<std::byte *>(::operator new(kSlabSize));
            shared.Slabs.push_back(slab);
            Poison(slab, kSlabSize);
            ACache.Carve = slab;
            ACache.Left = kSlabSize;
        }
    }
    std::byte *block = ACache.Carve;
    ACache.Carve += size;
    ACache.Left -= size;
    Unpoison(block, size);
    return block;
}

} // namespace

void *TPointPool::Allocate(std::size_t Size)
{
    if (Size > MaxBlockSize)
        return ::operator new(Size);
    const std::size_t c = Size == 0 ? 0 : (Size - 1) / kGrain;
    TThreadCache &cache = Cache;
    if (TFreeBlock *block = cache.Free.Head[c]) {
        Unpoison(block, (c + 1) * kGrain);
        cache.Free.Head[c] = block->Next;
        return block;
    }
    return AllocateSlow(cache, c);
}

void TPointPool::Deallocate(void *Block, std::size_t Size) noexcept
{
    if (Block == nullptr)
        return;
    if (Size > MaxBlockSize) {
        ::operator delete(Block);
        return;
    }
    const std::size_t c = Size == 0 ? 0 : (Size - 1) / kGrain;
    TThreadCache &cache = Cache;
    auto *block = static_cast<TFreeBlock *>(Block);
    block->Next = cache.Free.Head[c];
    cache.Free.Head[c] = block;
    Poison(block, (c + 1) * kGrain);
    if (!cache.ExitRegistered)
        RegisterThreadExit(cache);
}
