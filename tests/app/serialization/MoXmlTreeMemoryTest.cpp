#include "app/serialization/MoXmlTreeMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPage = MoXmlTreeMemory::kPageSize;
constexpr std::size_t kChunk = MoXmlTreeMemory::kChunkSize;

// Fills a block with a pattern of its own, so that overlapping blocks show.
void stamp(void* block, std::size_t size, std::uint8_t seed) {
    auto* bytes = static_cast<std::uint8_t*>(block);
    for (std::size_t i = 0; i + 1 < size; i += 512) bytes[i] = static_cast<std::uint8_t>(seed + i / 512);
    bytes[size - 1] = seed;
}

bool hasStamp(const void* block, std::size_t size, std::uint8_t seed) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    for (std::size_t i = 0; i + 1 < size; i += 512)
        if (bytes[i] != static_cast<std::uint8_t>(seed + i / 512)) return false;
    return bytes[size - 1] == seed;
}

// Pages of the range [block, block + size) the process holds in memory.
std::size_t residentPages(void* block, std::size_t size) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    if (::mincore(block, size, resident.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

} // namespace

TEST(MoXmlTreeMemory, SizesGoToPagesRunsOrTheHeap) {
    struct Case {
        const char* what;
        std::size_t size;
        bool owned;
        std::size_t chunks;   // in use while the block lives
    };
    const Case cases[] = {
        {"a page of the tree", kPage, true, 1},
        {"a small block", 64, false, 0},
        {"one byte short of a page", kPage - 1, false, 0},
        {"between a page and a large block", kPage + 1, false, 0},
        {"the smallest large block", MoXmlTreeMemory::kLargeSize, true, 1},
        {"a chunk exactly", kChunk, true, 1},
        {"a byte more than a chunk", kChunk + 1, true, 2},
        {"ten chunks and a half", kChunk * 10 + kChunk / 2, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoXmlTreeMemory memory(64);
        void* block = memory.allocate(c.size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(memory.owns(block), c.owned);
        EXPECT_EQ(memory.chunksInUse(), c.chunks);
        stamp(block, c.size, 7);
        EXPECT_TRUE(hasStamp(block, c.size, 7));
        memory.deallocate(block);
        EXPECT_EQ(memory.chunksInUse(), 0u);
    }
}

TEST(MoXmlTreeMemory, PagesFillChunksAndEmptiedChunksAreKeptOrReleased) {
    MoXmlTreeMemory memory(64);
    const std::size_t perChunk = kChunk / kPage;
    const std::size_t chunks = MoXmlTreeMemory::kRetainedChunks + 3;
    std::vector<void*> pages;
    for (std::size_t i = 0; i < perChunk * chunks; ++i) {
        pages.push_back(memory.allocate(kPage));
        ASSERT_TRUE(memory.owns(pages.back()));
        stamp(pages.back(), kPage, static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(memory.chunksInUse(), chunks);
    for (std::size_t i = 0; i < pages.size(); ++i)
        ASSERT_TRUE(hasStamp(pages[i], kPage, static_cast<std::uint8_t>(i))) << "page " << i;

    // A freed page is the next one given, in the chunk that has room.
    void* freed = pages[5];
    memory.deallocate(freed);
    EXPECT_EQ(memory.allocate(kPage), freed);
    EXPECT_EQ(memory.chunksInUse(), chunks);

    for (void* page : pages) memory.deallocate(page);
    EXPECT_EQ(memory.chunksInUse(), 0u);
    EXPECT_EQ(memory.retainedChunks(), MoXmlTreeMemory::kRetainedChunks);

    // Kept chunks serve first; their pages are whole again.
    void* again = memory.allocate(kPage);
    EXPECT_TRUE(memory.owns(again));
    EXPECT_EQ(memory.retainedChunks(), MoXmlTreeMemory::kRetainedChunks - 1);
    stamp(again, kPage, 99);
    EXPECT_TRUE(hasStamp(again, kPage, 99));
    memory.deallocate(again);
}

TEST(MoXmlTreeMemory, ReleasedChunksServeLaterRunsAndAFullRangeFallsBackToTheHeap) {
    MoXmlTreeMemory memory(4);
    void* first = memory.allocate(kChunk * 2);
    void* second = memory.allocate(kChunk * 2);
    ASSERT_TRUE(memory.owns(first));
    ASSERT_TRUE(memory.owns(second));
    EXPECT_EQ(memory.chunksInUse(), 4u);

    // No room left: the heap serves, and takes the block back.
    void* page = memory.allocate(kPage);
    void* large = memory.allocate(kChunk);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(memory.owns(page));
    EXPECT_FALSE(memory.owns(large));
    stamp(large, kChunk, 3);
    memory.deallocate(page);
    memory.deallocate(large);

    // The first run's chunks come back and hold the next run.
    stamp(first, kChunk * 2, 1);
    memory.deallocate(first);
    void* again = memory.allocate(kChunk + 100);
    EXPECT_EQ(again, first);
    stamp(again, kChunk + 100, 2);
    EXPECT_TRUE(hasStamp(again, kChunk + 100, 2));
    memory.deallocate(again);
    memory.deallocate(second);
    EXPECT_EQ(memory.chunksInUse(), 0u);
}

TEST(MoXmlTreeMemory, WithoutARangeEverythingIsTheHeaps) {
    MoXmlTreeMemory memory(0);
    for (std::size_t size : {kPage, kChunk * 3}) {
        void* block = memory.allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(memory.owns(block));
        stamp(block, size, 5);
        memory.deallocate(block);
    }
    memory.deallocate(nullptr);
}

TEST(MoXmlTreeMemory, ThreadsShareItWithoutOverlappingBlocks) {
    MoXmlTreeMemory memory(256);
    constexpr int kThreads = 4;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&memory, &failures, t] {
            for (int round = 0; round < 20; ++round) {
                std::vector<void*> blocks;
                for (int i = 0; i < 100; ++i) {
                    const std::size_t size = i % 25 == 0 ? kChunk + 1 : kPage;
                    void* block = memory.allocate(size);
                    stamp(block, size, static_cast<std::uint8_t>(t * 50 + i));
                    blocks.push_back(block);
                }
                for (int i = 0; i < 100; ++i) {
                    const std::size_t size = i % 25 == 0 ? kChunk + 1 : kPage;
                    if (!hasStamp(blocks[i], size, static_cast<std::uint8_t>(t * 50 + i))) ++failures[t];
                    memory.deallocate(blocks[i]);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_EQ(memory.chunksInUse(), 0u);
}

TEST(MoXmlTreeMemory, ALargeTreeFindsTheNextChunksReadiedASmallOneNone) {
    MoXmlTreeMemory memory(64, true);
    const std::size_t perChunk = kChunk / kPage;
    std::vector<void*> pages;
    const auto allocateChunk = [&] {
        for (std::size_t i = 0; i < perChunk; ++i) {
            pages.push_back(memory.allocate(kPage));
            stamp(pages.back(), kPage, static_cast<std::uint8_t>(pages.size()));
        }
    };
    const auto waitForReady = [&memory] {
        for (int i = 0; i < 500 && memory.readyChunks() < MoXmlTreeMemory::kChunksAhead; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return memory.readyChunks();
    };
    // Small trees: every chunk readied ahead for them would be memory in use
    // (a huge page each) that nothing fills.
    for (std::size_t chunk = 1; chunk < MoXmlTreeMemory::kChunksAhead; ++chunk) allocateChunk();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(memory.readyChunks(), 0u);

    // The trees grow large: the helper readies the next chunks.
    allocateChunk();
    EXPECT_EQ(waitForReady(), MoXmlTreeMemory::kChunksAhead);
    EXPECT_EQ(memory.chunksInUse(), MoXmlTreeMemory::kChunksAhead);

    // The next chunk is one of those readied, and the helper readies another.
    allocateChunk();
    EXPECT_EQ(memory.chunksInUse(), MoXmlTreeMemory::kChunksAhead + 1);
    EXPECT_EQ(waitForReady(), MoXmlTreeMemory::kChunksAhead);
    for (std::size_t i = 0; i < pages.size(); ++i)
        ASSERT_TRUE(hasStamp(pages[i], kPage, static_cast<std::uint8_t>(i + 1))) << "page " << i;
    for (void* page : pages) memory.deallocate(page);
    EXPECT_EQ(memory.chunksInUse(), 0u);
}

// A process that has read its documents gives back the chunks its trees
// emptied, kept and readied alike; the chunks still in use keep their
// pages, and the emptied ones serve the next trees.
TEST(MoXmlTreeMemory, EmptiedChunksGivenBackHoldNoMemoryAndServeAgain) {
    MoXmlTreeMemory memory(64, true);
    const std::size_t perChunk = kChunk / kPage;
    std::vector<void*> pages;
    for (std::size_t i = 0; i < perChunk * (MoXmlTreeMemory::kChunksAhead + 1); ++i) {
        pages.push_back(memory.allocate(kPage));
        stamp(pages.back(), kPage, static_cast<std::uint8_t>(i));
    }
    void* run = memory.allocate(kChunk * 2);
    stamp(run, kChunk * 2, 9);
    for (int i = 0; i < 500 && memory.readyChunks() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(memory.readyChunks(), 0u);
    const auto residentOfPages = [&pages] {
        std::size_t count = 0;
        for (void* page : pages) count += residentPages(page, kPage);
        return count;
    };
    for (void* page : pages) memory.deallocate(page);
    ASSERT_GT(memory.retainedChunks(), 0u);
    ASSERT_GT(residentOfPages(), 0u);

    memory.giveBackEmptied();
    EXPECT_EQ(memory.retainedChunks(), 0u);
    EXPECT_EQ(memory.readyChunks(), 0u);
    EXPECT_EQ(memory.chunksInUse(), 2u);
    EXPECT_EQ(residentOfPages(), 0u);
    EXPECT_EQ(residentPages(run, kChunk * 2), kChunk * 2 / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    EXPECT_TRUE(hasStamp(run, kChunk * 2, 9));

    void* again = memory.allocate(kPage);
    EXPECT_TRUE(memory.owns(again));
    stamp(again, kPage, 42);
    EXPECT_TRUE(hasStamp(again, kPage, 42));
    memory.deallocate(again);
    memory.deallocate(run);
    EXPECT_EQ(memory.chunksInUse(), 0u);
}
