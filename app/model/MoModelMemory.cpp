#include "app/model/MoModelMemory.h"

#include <new>

#ifdef MO_MODEL_MEMORY_FROM_HEAP

void* MoModelMemory::allocate(std::size_t size) { return ::operator new(size); }
void MoModelMemory::deallocate(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

#include <stdlib.h>
#include <sys/mman.h>

namespace {

constexpr std::size_t kGrain = 16;   // the alignment the heap gives
constexpr std::size_t kClassCount = MoModelMemory::kLargestPooled / kGrain;
// Slabs of a huge page each: a project's keys and values span many
// megabytes, which evaluation and an open walk in order, and with small
// pages each step of the walk is a translation miss. Only a hint: without
// huge pages the slabs still serve. A thread's first slab keeps small
// pages: a small project, and a thread that makes a few objects, would
// otherwise hold a whole huge page each.
constexpr std::size_t kSlabSize = std::size_t(2) << 20;

struct FreeBlock {
    FreeBlock* next;
};
static_assert(sizeof(FreeBlock) <= kGrain);

// Freed blocks wait on a list for their size; new ones are cut from the
// thread's newest slab in the order asked for, whatever their size, so that
// a track's keys and values lie together as they were made.
struct ThreadBlocks {
    FreeBlock* free[kClassCount];
    char* unused;   // the rest of the newest slab
    char* end;
    bool hadSlab;
};

// Each thread takes blocks from lists and a slab of its own, without a lock.
// A block freed by another thread than the one that took it joins the
// freeing thread's list; slabs are never given back, so a block may move
// freely. Plain data, zero before any code runs: nothing to construct or
// destroy, so objects freed by static destructors still find it.
thread_local ThreadBlocks tBlocks;

std::size_t classIndex(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

} // namespace

void* MoModelMemory::allocate(std::size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t index = classIndex(size);
    ThreadBlocks& blocks = tBlocks;
    if (FreeBlock* block = blocks.free[index]) {
        blocks.free[index] = block->next;
        return block;
    }
    const std::size_t blockSize = (index + 1) * kGrain;
    if (static_cast<std::size_t>(blocks.end - blocks.unused) < blockSize) {
        // The rest of the old slab (less than one block) is left unused.
        void* slab = nullptr;
        if (::posix_memalign(&slab, kSlabSize, kSlabSize) != 0) throw std::bad_alloc();
        if (blocks.hadSlab) ::madvise(slab, kSlabSize, MADV_HUGEPAGE);
        blocks.hadSlab = true;
        blocks.unused = static_cast<char*>(slab);
        blocks.end = blocks.unused + kSlabSize;
    }
    void* block = blocks.unused;
    blocks.unused += blockSize;
    return block;
}

void MoModelMemory::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    ThreadBlocks& blocks = tBlocks;
    const std::size_t index = classIndex(size);
    FreeBlock*& list = blocks.free[index];
    freed->next = list;
    list = freed;
}

#endif
