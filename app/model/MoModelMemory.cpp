#include "app/model/MoModelMemory.h"

#include <new>

#ifdef MO_MODEL_MEMORY_FROM_HEAP

void* MoModelMemory::allocate(std::size_t size) { return ::operator new(size); }
void MoModelMemory::deallocate(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGrain = 16;   // the alignment the heap gives
constexpr std::size_t kClassCount = MoModelMemory::kLargestPooled / kGrain;
constexpr std::size_t kSlabSize = std::size_t(64) << 10;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free;
    char* unused;   // the rest of the newest slab
    char* end;
};

// Each thread takes blocks from lists of its own, without a lock. A block
// freed by another thread than the one that took it joins the freeing
// thread's list; slabs are never given back, so a block may move freely.
// Plain data, zero before any code runs: nothing to construct or destroy,
// so objects freed by static destructors still find it.
thread_local SizeClass tSizeClasses[kClassCount];

std::size_t classIndex(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

} // namespace

void* MoModelMemory::allocate(std::size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t index = classIndex(size);
    const std::size_t blockSize = (index + 1) * kGrain;
    SizeClass& sizeClass = tSizeClasses[index];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    if (sizeClass.unused == sizeClass.end) {
        auto* slab = static_cast<char*>(::operator new(kSlabSize));
        sizeClass.unused = slab;
        sizeClass.end = slab + kSlabSize / blockSize * blockSize;
    }
    void* block = sizeClass.unused;
    sizeClass.unused += blockSize;
    return block;
}

void MoModelMemory::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    SizeClass& sizeClass = tSizeClasses[classIndex(size)];
    freed->next = sizeClass.free;
    sizeClass.free = freed;
}

#endif
