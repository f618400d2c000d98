#include "core/points/point_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VOREL_POOL_LINKS __attribute__((no_sanitize_address))
#else
#define VOREL_POOL_LINKS
#endif

namespace {

// Block sizes step by 8 bytes. Those that are multiples of 16 lie at multiples of 16, as every
// slab's first block does.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kAligned = alignof(std::max_align_t);
constexpr std::size_t kClasses = TPointPool::MaxBlockSize / kGrain;
// Slabs lie at multiples of their size, so that a block finds its slab by masking its address.
constexpr std::size_t kSlabSize = 256 * 1024;
// Asked from the system at a time: a large page, whose one fault and one TLB entry serve eight slabs.
constexpr std::size_t kMapping = 2 * 1024 * 1024;
constexpr std::size_t kSlabsPerMapping = kMapping / kSlabSize;

std::size_t BlockSize(std::size_t Class) { return (Class + 1) * kGrain; }
std::size_t ClassOf(std::size_t Size) { return Size == 0 ? 0 : (Size - 1) / kGrain; }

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

// The links of free blocks are kept inside the poisoned blocks.
VOREL_POOL_LINKS TFreeBlock *NextOf(const TFreeBlock *Block) { return Block->Next; }
VOREL_POOL_LINKS void SetNext(TFreeBlock *Block, TFreeBlock *Next) { Block->Next = Next; }

struct THeap;

// The head of a slab; its blocks, all of one size, follow it.
struct alignas(64) TSlab
{
    // Used by the owning thread only.
    std::byte *Cursor = nullptr; // the first block never handed out since the slab was started
    std::byte *End = nullptr;
    TFreeBlock *Free = nullptr; // blocks given back on the owning thread, the last first
    TSlab *Prev = nullptr;      // on the owner's list of slabs with room
    TSlab *Next = nullptr;
    uint32_t Live = 0;     // blocks handed out and not known to be back
    uint32_t RoomMark = 0; // with this many live blocks or fewer, a slab is worth carving again
    uint32_t Class = 0;
    bool Listed = false;
    // Used by every thread.
    std::atomic<THeap *> Owner{nullptr};
    std::atomic<TFreeBlock *> Remote{nullptr}; // blocks given back on other threads
    TSlab *NextWithRemote = nullptr;
};
static_assert(sizeof(TSlab) % kAligned == 0 && sizeof(TSlab) <= 128);

std::byte *FirstBlock(TSlab *Slab) { return reinterpret_cast<std::byte *>(Slab) + sizeof(TSlab); }

TSlab *SlabOf(void *Block)
{
    return reinterpret_cast<TSlab *>(reinterpret_cast<std::uintptr_t>(Block) & ~(kSlabSize - 1));
}

struct TClassHeap
{
    TSlab *Current = nullptr;
    TSlab *WithRoom = nullptr; // slabs with at least an eighth of their blocks free
};

// The slabs of one thread. Never freed: a thread that ends leaves its heap to the next thread
// that needs one, and blocks given back later still find their slab's owner.
struct THeap
{
    TClassHeap Classes[kClasses];
    std::atomic<TSlab *> SlabsWithRemote{nullptr};
    THeap *NextOrphan = nullptr;
};

// What the threads share: the empty slabs, kept for reuse while the program runs, and the heaps of
// threads that have ended.
struct TShared
{
    std::mutex Lock;
    std::vector<TSlab *> Empty;
    std::size_t Slabs = 0;
    THeap *Orphans = nullptr;
    std::atomic<std::size_t> BytesInUse{0};
};

// Never destroyed: points held by static objects are given back during the program's exit.
TShared &Shared()
{
    static TShared *const shared = new TShared;
    return *shared;
}

// Kept trivially destructible, so that it can still be used while the program ends.
struct TThreadState
{
    THeap *Heap = nullptr;
    bool ExitRegistered = false;
};

thread_local TThreadState State;

// Under the lock: more empty slabs, the lowest address to be taken first.
void MapSlabs(TShared &shared)
{
    const std::size_t bytes = kMapping * 2; // room to align one mapping
    void *raw = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kMapping - 1) & ~(kMapping - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (start + bytes > aligned + kMapping)
        munmap(reinterpret_cast<void *>(aligned + kMapping), start + bytes - (aligned + kMapping));
    madvise(reinterpret_cast<void *>(aligned), kMapping, MADV_HUGEPAGE); // a hint; 4 KiB pages do too
    Poison(reinterpret_cast<void *>(aligned), kMapping);
    // Room for every slab, so that giving one back never allocates.
    shared.Slabs += kSlabsPerMapping;
    shared.Empty.reserve(shared.Slabs);
    for (std::size_t i = kSlabsPerMapping; i-- > 0;)
        shared.Empty.push_back(reinterpret_cast<TSlab *>(aligned + i * kSlabSize));
}

TSlab *TakeEmptySlab(bool MapMore)
{
    TShared &shared = Shared();
    const std::lock_guard<std::mutex> lock(shared.Lock);
    if (shared.Empty.empty()) {
        if (!MapMore)
            return nullptr;
        MapSlabs(shared);
    }
    TSlab *slab = shared.Empty.back();
    shared.Empty.pop_back();
    return slab;
}

TSlab *StartSlab(TSlab *Raw, THeap &Heap, std::size_t Class)
{
    Unpoison(Raw, sizeof(TSlab));
    auto *slab = new (Raw) TSlab;
    const auto capacity = static_cast<uint32_t>((kSlabSize - sizeof(TSlab)) / BlockSize(Class));
    slab->Cursor = FirstBlock(slab);
    slab->End = slab->Cursor + capacity * BlockSize(Class);
    slab->RoomMark = capacity - capacity / 8;
    slab->Class = static_cast<uint32_t>(Class);
    slab->Owner.store(&Heap, std::memory_order_release);
    Shared().BytesInUse.fetch_add(kSlabSize, std::memory_order_relaxed);
    return slab;
}

void Link(TClassHeap &Heap, TSlab *Slab)
{
    Slab->Prev = nullptr;
    Slab->Next = Heap.WithRoom;
    if (Heap.WithRoom != nullptr)
        Heap.WithRoom->Prev = Slab;
    Heap.WithRoom = Slab;
    Slab->Listed = true;
}

void Unlink(TClassHeap &Heap, TSlab *Slab)
{
    (Slab->Prev != nullptr ? Slab->Prev->Next : Heap.WithRoom) = Slab->Next;
    if (Slab->Next != nullptr)
        Slab->Next->Prev = Slab->Prev;
    Slab->Listed = false;
}

// After blocks of a slab of this thread came back: an empty slab goes back to the reserve (the
// current one is carved again from its start), one with room enough joins the list.
void AfterGiveBack(THeap &Heap, TSlab *Slab)
{
    TClassHeap &heap = Heap.Classes[Slab->Class];
    if (Slab->Live == 0) {
        if (heap.Current == Slab) {
            Slab->Cursor = FirstBlock(Slab);
            Slab->Free = nullptr;
            return;
        }
        if (Slab->Listed)
            Unlink(heap, Slab);
        Slab->Owner.store(nullptr, std::memory_order_relaxed);
        TShared &shared = Shared();
        shared.BytesInUse.fetch_sub(kSlabSize, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(shared.Lock);
        shared.Empty.push_back(Slab);
        return;
    }
    if (!Slab->Listed && heap.Current != Slab && Slab->Live <= Slab->RoomMark)
        Link(heap, Slab);
}

// Takes over the blocks that other threads gave back to this heap's slabs.
void CollectRemote(THeap &Heap)
{
    TSlab *slab = Heap.SlabsWithRemote.exchange(nullptr, std::memory_order_acquire);
    while (slab != nullptr) {
        TSlab *const next = slab->NextWithRemote; // read before another thread may link the slab again
        TFreeBlock *block = slab->Remote.exchange(nullptr, std::memory_order_acq_rel);
        while (block != nullptr) {
            TFreeBlock *const following = NextOf(block);
            SetNext(block, slab->Free);
            slab->Free = block;
            --slab->Live;
            block = following;
        }
        AfterGiveBack(Heap, slab);
        slab = next;
    }
}

// Leaves the heap of a thread that ends to the next thread that needs one.
struct TThreadExit
{
    ~TThreadExit()
    {
        THeap *heap = State.Heap;
        if (heap == nullptr)
            return;
        CollectRemote(*heap);
        State.Heap = nullptr;
        TShared &shared = Shared();
        const std::lock_guard<std::mutex> lock(shared.Lock);
        heap->NextOrphan = shared.Orphans;
        shared.Orphans = heap;
    }
};

THeap &AcquireHeap()
{
    TShared &shared = Shared();
    THeap *heap = nullptr;
    {
        const std::lock_guard<std::mutex> lock(shared.Lock);
        heap = shared.Orphans;
        if (heap != nullptr)
            shared.Orphans = heap->NextOrphan;
    }
    if (heap == nullptr)
        heap = new THeap;
    State.Heap = heap;
    if (!State.ExitRegistered) {
        State.ExitRegistered = true;
        static thread_local TThreadExit exit;
        (void)exit;
    }
    return *heap;
}

void *TakeBlock(TSlab &Slab, std::size_t Size)
{
    void *block;
    if (Slab.Cursor != Slab.End) {
        block = Slab.Cursor;
        Slab.Cursor += Size;
    } else if (Slab.Free != nullptr) {
        block = Slab.Free;
        Slab.Free = NextOf(Slab.Free);
    } else
        return nullptr;
    ++Slab.Live;
    Unpoison(block, Size);
    return block;
}

void *AllocateSlow(std::size_t Class)
{
    THeap &heap = State.Heap != nullptr ? *State.Heap : AcquireHeap();
    CollectRemote(heap);
    TClassHeap &classHeap = heap.Classes[Class];
    if (classHeap.Current != nullptr)
        if (void *block = TakeBlock(*classHeap.Current, BlockSize(Class)))
            return block;
    // The current slab is full. Next an empty slab, carved from its start; else one of this
    // thread's slabs with room; else new slabs from the system.
    TSlab *next = TakeEmptySlab(false);
    if (next != nullptr)
        next = StartSlab(next, heap, Class);
    else if (classHeap.WithRoom != nullptr) {
        next = classHeap.WithRoom;
        Unlink(classHeap, next);
    } else
        next = StartSlab(TakeEmptySlab(true), heap, Class);
    classHeap.Current = next;
    return TakeBlock(*next, BlockSize(Class));
}

// A block given back on a thread that does not own its slab: the owner takes it over later.
void GiveBackRemote(TSlab *Slab, TFreeBlock *Block)
{
    THeap *owner = Slab->Owner.load(std::memory_order_acquire);
    TFreeBlock *head = Slab->Remote.load(std::memory_order_relaxed);
    do
        SetNext(Block, head);
    while (!Slab->Remote.compare_exchange_weak(head, Block, std::memory_order_release, std::memory_order_relaxed));
    if (head != nullptr)
        return; // the owner has the slab on its list already
    TSlab *top = owner->SlabsWithRemote.load(std::memory_order_relaxed);
    do
        Slab->NextWithRemote = top;
    while (
        !owner->SlabsWithRemote.compare_exchange_weak(top, Slab, std::memory_order_release, std::memory_order_relaxed));
}

} // namespace

namespace {

void *AllocateOfClass(std::size_t Class)
{
    if (THeap *heap = State.Heap)
        if (TSlab *slab = heap->Classes[Class].Current)
            if (void *block = TakeBlock(*slab, BlockSize(Class)))
                return block;
    return AllocateSlow(Class);
}

} // namespace

void *TPointPool::Allocate(std::size_t Size)
{
    if (Size > MaxBlockSize)
        return ::operator new(Size);
    return AllocateOfClass(ClassOf((std::max<std::size_t>(Size, 1) + kAligned - 1) / kAligned * kAligned));
}

void *TPointPool::AllocateObject(std::size_t Size)
{
    if (Size > MaxBlockSize)
        return ::operator new(Size);
    return AllocateOfClass(ClassOf(Size));
}

void TPointPool::Deallocate(void *Block, std::size_t Size) noexcept
{
    if (Block == nullptr)
        return;
    if (Size > MaxBlockSize) {
        ::operator delete(Block);
        return;
    }
    TSlab *slab = SlabOf(Block);
    auto *block = static_cast<TFreeBlock *>(Block);
    Poison(block, BlockSize(slab->Class)); // Allocate may have rounded Size up further
    THeap *heap = State.Heap;
    if (heap == nullptr || slab->Owner.load(std::memory_order_relaxed) != heap) {
        GiveBackRemote(slab, block);
        return;
    }
    SetNext(block, slab->Free);
    slab->Free = block;
    if (--slab->Live <= slab->RoomMark && (slab->Live == 0 || !slab->Listed))
        AfterGiveBack(*heap, slab);
}

std::size_t TPointPool::BytesInUse() noexcept { return Shared().BytesInUse.load(std::memory_order_relaxed); }
