#pragma once
// Memory for the XML trees. A tree of a large document is hundreds of
// megabytes of 32 KB pages; fresh memory taken from the heap 4 KB at a time
// costs one page fault per 4 KB, and on a virtual machine those faults cost
// several times the building of the tree. This keeps the pages in 2 MB
// chunks of one reserved address range that the kernel may back with huge
// pages (one fault per chunk), and gives blocks of 1 MB and more (the text of
// a file being parsed) whole chunks. Any other size, and any request once the
// range is used up, goes to the heap.
//
// What it buys: on the plain heap a fresh process's first open of a 20.5 MB
// pack took 93-119 ms (1.24-1.31x) longer (Release, a quiet machine), past
// the 100 ms a user may be kept waiting. bench/project/bench_tree_memory
// measures it (heap_minus_tree_ms, heap_per_tree): `make bench` runs it
// with the others; alone, after that build,
// `build-bench/bin/bench_tree_memory --benchmark_filter=20MB`.
//
// Emptied chunks are kept for the next trees up to kRetainedChunks; beyond
// those they are offered back to the system, which takes them when short of
// memory (until then the next tree reuses them without faults). While a tree
// grows past the kept chunks and the trees hold kChunksAhead chunks or more,
// a helper thread readies the next few chunks (the kernel clears each on
// first touch, most of what is left of a large tree's first building), so
// that the building thread finds them ready; small trees never wake it, as
// chunks readied for them would only be memory in use. Safe to use from
// several threads.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class MoXmlTreeMemory {
public:
    static constexpr std::size_t kChunkSize = std::size_t(2) << 20;
    static constexpr std::size_t kPageSize = 32768;   // pugixml's page
    static constexpr std::size_t kLargeSize = kChunkSize / 2;
    static constexpr std::size_t kRetainedChunks = 32;
    static constexpr std::size_t kChunksAhead = 4;

    // Reserves address space for chunkCount chunks (none: every request
    // goes to the heap); with prepareAhead, starts the helper thread.
    explicit MoXmlTreeMemory(std::size_t chunkCount, bool prepareAhead = false);
    ~MoXmlTreeMemory();
    MoXmlTreeMemory(const MoXmlTreeMemory&) = delete;
    MoXmlTreeMemory& operator=(const MoXmlTreeMemory&) = delete;

    // Never null unless the heap is exhausted too.
    void* allocate(std::size_t size);
    // Takes blocks of allocate and of the heap alike.
    void deallocate(void* block);
    bool owns(const void* block) const {
        const char* p = static_cast<const char*>(block);
        return p >= base_ && p < base_ + chunkCount_ * kChunkSize;
    }

    // Gives the memory of every chunk no tree holds back to the system now:
    // the emptied ones kept for the next trees, those offered back, those the
    // helper readied. For a process that has read all it reads.
    void giveBackEmptied();

    // Chunks holding pages or large blocks now; emptied chunks kept as they are.
    std::size_t chunksInUse() const;
    std::size_t retainedChunks() const;
    // Chunks the helper has readied and no tree uses yet.
    std::size_t readyChunks() const;

    // Held across fork so that the child finds the bookkeeping whole.
    void lockForFork() { mutex_.lock(); }
    void unlockAfterFork() { mutex_.unlock(); }

private:
    enum class Chunk : std::uint8_t { unused, ready, preparing, pages, run, runTail };

    void* allocatePage();
    void* allocateRun(std::size_t chunks);
    // The first of count adjacent chunks made ready for use, or -1.
    std::int64_t takeChunks(std::size_t count);
    bool commitUpTo(std::size_t top);
    void claim(std::size_t first, std::size_t count);
    void releaseChunks(std::size_t first, std::size_t count);
    void freePage(std::size_t chunk, std::size_t page);
    void prepareChunks();
    char* chunkAddress(std::size_t chunk) const { return base_ + chunk * kChunkSize; }

    char* base_ = nullptr;
    std::size_t chunkCount_ = 0;
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;

    mutable std::mutex mutex_;
    std::vector<Chunk> kinds_;
    std::vector<std::uint64_t> usedPages_;     // one bit per page of a pages chunk
    std::vector<std::uint32_t> runLength_;     // at the first chunk of a run
    std::vector<std::uint8_t> inPartial_;
    std::vector<std::uint32_t> partial_;       // pages chunks that may have room
    std::vector<std::uint8_t> isRetained_;     // unused, not offered back
    std::vector<std::uint32_t> retained_;      // may name chunks taken since
    std::size_t retainedCount_ = 0;
    std::vector<std::uint32_t> ready_;         // chunks the helper readied
    std::size_t committed_ = 0;                // chunks below are readable and writable
    std::size_t lowestUnused_ = 0;             // no unused chunk lies below
    std::size_t inUse_ = 0;

    std::thread preparer_;
    std::condition_variable wake_;
    std::condition_variable prepared_;         // a chunk being readied is ready
    std::size_t preparing_ = 0;
    bool growing_ = false;
    bool stopping_ = false;
};

// Makes one process-wide MoXmlTreeMemory pugixml's allocator; later calls do
// nothing. Blocks pugixml took from the heap before go back to the heap.
// Not in builds with the address sanitizer, which watches the heap's blocks.
void MoUseXmlTreeMemory();
// The process-wide one's giveBackEmptied, once a process has read its
// documents (nothing without it).
void MoGiveBackXmlTreeMemory();
