#include "app/serialization/MoXmlTreeMemory.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include <pthread.h>
#include <sys/mman.h>

namespace {

constexpr std::size_t kPagesPerChunk = MoXmlTreeMemory::kChunkSize / MoXmlTreeMemory::kPageSize;
static_assert(kPagesPerChunk == 64, "one bit per page in a 64-bit word");
constexpr std::uint64_t kAllPages = ~std::uint64_t(0);

} // namespace

MoXmlTreeMemory::MoXmlTreeMemory(std::size_t chunkCount, bool prepareAhead) {
    if (chunkCount == 0) return;
    // Address space only (no access, no commitment); chunks are opened as
    // they are first used. The extra chunk aligns the range.
    mappingSize_ = (chunkCount + 1) * kChunkSize;
    void* mapping = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        mappingSize_ = 0;
        return;
    }
    mapping_ = mapping;
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    base_ = reinterpret_cast<char*>((start + kChunkSize - 1) & ~(std::uintptr_t(kChunkSize) - 1));
    chunkCount_ = chunkCount;
    kinds_.assign(chunkCount, Chunk::unused);
    usedPages_.assign(chunkCount, 0);
    runLength_.assign(chunkCount, 0);
    inPartial_.assign(chunkCount, 0);
    isRetained_.assign(chunkCount, 0);
    if (prepareAhead) preparer_ = std::thread([this] { prepareChunks(); });
}

MoXmlTreeMemory::~MoXmlTreeMemory() {
    if (preparer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        preparer_.join();
    }
    if (mapping_) munmap(mapping_, mappingSize_);
}

void* MoXmlTreeMemory::allocate(std::size_t size) {
    void* block = nullptr;
    if (chunkCount_ != 0 && (size == kPageSize || size >= kLargeSize)) {
        std::lock_guard lock(mutex_);
        block = size == kPageSize ? allocatePage() : allocateRun((size + kChunkSize - 1) / kChunkSize);
    }
    return block ? block : std::malloc(size);
}

void MoXmlTreeMemory::deallocate(void* block) {
    if (!block) return;
    if (!owns(block)) {
        std::free(block);
        return;
    }
    const std::size_t offset = static_cast<std::size_t>(static_cast<char*>(block) - base_);
    const std::size_t chunk = offset / kChunkSize;
    std::lock_guard lock(mutex_);
    if (kinds_[chunk] == Chunk::pages) freePage(chunk, (offset % kChunkSize) / kPageSize);
    else if (kinds_[chunk] == Chunk::run && offset % kChunkSize == 0) releaseChunks(chunk, runLength_[chunk]);
}

std::size_t MoXmlTreeMemory::chunksInUse() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

std::size_t MoXmlTreeMemory::retainedChunks() const {
    std::lock_guard lock(mutex_);
    return retainedCount_;
}

std::size_t MoXmlTreeMemory::readyChunks() const {
    std::lock_guard lock(mutex_);
    return ready_.size();
}

void* MoXmlTreeMemory::allocatePage() {
    while (!partial_.empty()) {
        const std::uint32_t chunk = partial_.back();
        if (kinds_[chunk] == Chunk::pages && usedPages_[chunk] != kAllPages) {
            const int page = std::countr_one(usedPages_[chunk]);
            usedPages_[chunk] |= std::uint64_t(1) << page;
            return chunkAddress(chunk) + std::size_t(page) * kPageSize;
        }
        partial_.pop_back();
        inPartial_[chunk] = 0;
    }
    std::int64_t chunk = -1;
    while (!retained_.empty() && chunk < 0) {
        const std::uint32_t kept = retained_.back();
        retained_.pop_back();
        if (kinds_[kept] == Chunk::unused && isRetained_[kept]) chunk = kept;
    }
    if (chunk < 0) {
        // Past the kept chunks a tree is growing: once the trees are large,
        // have the next chunks readied. Small trees alone never wake the
        // helper: chunks readied for them would only be memory in use.
        if (preparer_.joinable() && inUse_ + 1 >= kChunksAhead) {
            growing_ = true;
            wake_.notify_one();
        }
        if (!ready_.empty()) {
            chunk = ready_.front();
            ready_.erase(ready_.begin());
        } else if ((chunk = takeChunks(1)) < 0) {
            return nullptr;
        }
    }
    claim(static_cast<std::size_t>(chunk), 1);
    kinds_[chunk] = Chunk::pages;
    usedPages_[chunk] = 1;
    if (!inPartial_[chunk]) {
        partial_.push_back(static_cast<std::uint32_t>(chunk));
        inPartial_[chunk] = 1;
    }
    return chunkAddress(static_cast<std::size_t>(chunk));
}

void* MoXmlTreeMemory::allocateRun(std::size_t chunks) {
    const std::int64_t first = takeChunks(chunks);
    if (first < 0) return nullptr;
    claim(static_cast<std::size_t>(first), chunks);
    kinds_[first] = Chunk::run;
    runLength_[first] = static_cast<std::uint32_t>(chunks);
    for (std::size_t i = 1; i < chunks; ++i) kinds_[first + i] = Chunk::runTail;
    return chunkAddress(static_cast<std::size_t>(first));
}

void MoXmlTreeMemory::claim(std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
        if (isRetained_[i]) {
            isRetained_[i] = 0;
            --retainedCount_;
        }
    }
    inUse_ += count;
}

std::int64_t MoXmlTreeMemory::takeChunks(std::size_t count) {
    // First fit among the unused chunks; those at and past committed_ are
    // all unused.
    std::size_t first = lowestUnused_;
    while (first < committed_ && kinds_[first] != Chunk::unused) ++first;
    lowestUnused_ = first;
    std::size_t length = 0;
    for (std::size_t i = first; i < chunkCount_ && length < count; ++i) {
        if (kinds_[i] == Chunk::unused) {
            ++length;
        } else {
            first = i + 1;
            length = 0;
        }
    }
    if (length < count || !commitUpTo(first + count)) return -1;
    return static_cast<std::int64_t>(first);
}

bool MoXmlTreeMemory::commitUpTo(std::size_t top) {
    if (top <= committed_) return true;
    // A few chunks at a time: fewer calls, and the range stays one mapping.
    top = std::min(chunkCount_, std::max(top, committed_ + 8));
    char* from = chunkAddress(committed_);
    const std::size_t size = (top - committed_) * kChunkSize;
    if (mprotect(from, size, PROT_READ | PROT_WRITE) != 0) return false;
    // Only a hint: without huge pages the chunks still serve.
    madvise(from, size, MADV_HUGEPAGE);
    committed_ = top;
    return true;
}

void MoXmlTreeMemory::releaseChunks(std::size_t first, std::size_t count) {
    inUse_ -= count;
    lowestUnused_ = std::min(lowestUnused_, first);
    std::size_t offered = first + count;
    for (std::size_t i = first; i < first + count; ++i) {
        kinds_[i] = Chunk::unused;
        usedPages_[i] = 0;
        runLength_[i] = 0;
        if (retainedCount_ < kRetainedChunks) {
            isRetained_[i] = 1;
            ++retainedCount_;
            // Runs take kept chunks without looking here: drop the stale names
            // before they pile up.
            if (retained_.size() >= 4 * kRetainedChunks)
                std::erase_if(retained_, [this](std::uint32_t c) { return !isRetained_[c]; });
            retained_.push_back(static_cast<std::uint32_t>(i));
        } else if (offered == first + count) {
            offered = i;
        }
    }
    // The rest lazily: the system takes the memory back when it needs it;
    // until then the next tree writes to it without a fault or a clearing.
    if (offered < first + count) madvise(chunkAddress(offered), (first + count - offered) * kChunkSize, MADV_FREE);
}

void MoXmlTreeMemory::giveBackEmptied() {
    std::unique_lock lock(mutex_);
    // The helper readies nothing more until the trees grow again, and what
    // it is readying now is given back with the rest.
    growing_ = false;
    prepared_.wait(lock, [this] { return preparing_ == 0; });
    for (const std::uint32_t chunk : ready_) kinds_[chunk] = Chunk::unused;
    ready_.clear();
    retained_.clear();
    retainedCount_ = 0;
    std::fill(isRetained_.begin(), isRetained_.end(), 0);
    // Runs of emptied chunks, one call each: their next use finds fresh pages.
    for (std::size_t first = 0; first < committed_;) {
        if (kinds_[first] != Chunk::unused) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < committed_ && kinds_[end] == Chunk::unused) ++end;
        madvise(chunkAddress(first), (end - first) * kChunkSize, MADV_DONTNEED);
        first = end;
    }
}

void MoXmlTreeMemory::freePage(std::size_t chunk, std::size_t page) {
    const std::uint64_t bit = std::uint64_t(1) << page;
    if (!(usedPages_[chunk] & bit)) return;
    usedPages_[chunk] &= ~bit;
    if (usedPages_[chunk] == 0) {
        releaseChunks(chunk, 1);
    } else if (!inPartial_[chunk]) {
        partial_.push_back(static_cast<std::uint32_t>(chunk));
        inPartial_[chunk] = 1;
    }
}

void MoXmlTreeMemory::prepareChunks() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || growing_; });
        if (stopping_) return;
        if (ready_.size() + preparing_ >= kChunksAhead) {
            growing_ = false;
            continue;
        }
        const std::int64_t chunk = takeChunks(1);
        if (chunk < 0) {
            growing_ = false;
            continue;
        }
        if (isRetained_[chunk]) {
            isRetained_[chunk] = 0;
            --retainedCount_;
        }
        kinds_[chunk] = Chunk::preparing;
        ++preparing_;
        lock.unlock();
        // The first write to each page has the kernel clear it (the whole
        // chunk at once when it is a huge page).
        volatile char* bytes = chunkAddress(static_cast<std::size_t>(chunk));
        for (std::size_t offset = 0; offset < kChunkSize; offset += 4096) bytes[offset] = 0;
        lock.lock();
        --preparing_;
        kinds_[chunk] = Chunk::ready;
        ready_.push_back(static_cast<std::uint32_t>(chunk));
        prepared_.notify_all();
    }
}

// The address sanitizer watches the heap's blocks: under it pugixml keeps
// the heap, and the hooks below are not built.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

// pugixml's hooks take no context: the one instance they serve.
MoXmlTreeMemory* gXmlTreeMemory = nullptr;

void* allocateTreeBlock(std::size_t size) { return gXmlTreeMemory->allocate(size); }
void deallocateTreeBlock(void* block) { gXmlTreeMemory->deallocate(block); }

} // namespace

void MoUseXmlTreeMemory() {
    static const bool installed = [] {
        // 64 GB of addresses; never destroyed, as trees in static objects
        // may be freed after it would be.
        gXmlTreeMemory = new MoXmlTreeMemory(32768, true);
        pthread_atfork([] { gXmlTreeMemory->lockForFork(); }, [] { gXmlTreeMemory->unlockAfterFork(); },
                       [] { gXmlTreeMemory->unlockAfterFork(); });
        pugi::set_memory_management_functions(allocateTreeBlock, deallocateTreeBlock);
        return true;
    }();
    (void)installed;
}

void MoGiveBackXmlTreeMemory() {
    if (gXmlTreeMemory) gXmlTreeMemory->giveBackEmptied();
}
#else
void MoUseXmlTreeMemory() {}
void MoGiveBackXmlTreeMemory() {}
#endif
