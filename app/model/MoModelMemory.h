#pragma once
// Memory for the model's small objects that come by the hundred thousand:
// keys, their values, tracks, part animations and the blocks they keep. The
// heap puts a header before every block and rounds it up (a 16-byte value
// takes 32 bytes, an 80-byte key 96), and closing a project frees each
// block into the heap's bins, merging it with its free neighbours. Here
// blocks are cut without headers from slabs in the order they are asked for
// (a track's keys and values lie together as they were made), and a freed
// block waits on a list for the next object of its size. Slabs are kept for
// the next objects, not given back. Larger requests go to the heap. Safe to
// use from several threads: a block may be freed by another thread than the
// one that took it. Blocks a thread freed stay with it for its next objects
// and are not reused once it has ended: keys are made and dropped by
// long-lived threads.
//
// Built with the address sanitizer, every request goes to the heap, so that
// a use after free or a leak of one of these objects is still caught.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define MO_MODEL_MEMORY_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MO_MODEL_MEMORY_FROM_HEAP 1
#endif
#endif

class MoModelMemory {
public:
#ifdef MO_MODEL_MEMORY_FROM_HEAP
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
    // Requests up to this size are served from the slabs.
    static constexpr std::size_t kLargestPooled = 512;

    static void* allocate(std::size_t size);
    // size: as given to allocate.
    static void deallocate(void* block, std::size_t size) noexcept;
};

// A base that gives a class (and its subclasses) the model's memory. With a
// virtual destructor, delete through a base passes the size of the object's
// own class.
class MoModelAllocated {
public:
    static void* operator new(std::size_t size) { return MoModelMemory::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { MoModelMemory::deallocate(block, size); }
};

// The model's memory for the nodes of a container (a map of part
// animations gets one node per part of every animation).
template <typename T>
struct MoModelAllocator {
    using value_type = T;
    MoModelAllocator() = default;
    template <typename U>
    MoModelAllocator(const MoModelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(MoModelMemory::allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { MoModelMemory::deallocate(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const MoModelAllocator<U>&) const noexcept {
        return true;
    }
};
