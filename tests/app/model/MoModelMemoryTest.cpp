// Keys, values, tracks, part animations and the nodes of their maps are cut
// from slabs and reused by size. A block handed out twice, or given back to
// the wrong size, would put two objects in one place: every size class must
// give distinct, aligned blocks of its full size, an object deleted through
// its base must return to its own size, and a block freed on another thread
// must be safe to use again.
#include "app/model/MoAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyValueType.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModelMemory.h"
#include "app/model/MoPartAnime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <set>
#include <thread>
#include <vector>

namespace {

bool aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % 16 == 0; }

TEST(MoModelMemory, EverySizeGivesDistinctAlignedBlocksOfItsWholeSize)
{
    // Enough blocks of each size to need a second slab.
    constexpr int kBlocks = 5000;
    for (std::size_t size : {std::size_t(1), std::size_t(16), std::size_t(17), std::size_t(72), std::size_t(80),
                             std::size_t(255), std::size_t(256), std::size_t(257), std::size_t(416),
                             std::size_t(512), std::size_t(513), std::size_t(4096)}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            auto* block = static_cast<unsigned char*>(MoModelMemory::allocate(size));
            ASSERT_TRUE(aligned(block));
            std::memset(block, i & 0xff, size);
            blocks.push_back(block);
        }
        // Each block still holds its own pattern: none overlaps another.
        for (int i = 0; i < kBlocks; ++i)
            for (std::size_t b = 0; b < size; ++b) ASSERT_EQ(blocks[i][b], i & 0xff) << "block " << i << " byte " << b;
        EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), blocks.size());
        for (unsigned char* block : blocks) MoModelMemory::deallocate(block, size);
    }
}

TEST(MoModelMemory, ObjectsDeletedThroughTheirBaseGoBackToTheirOwnSize)
{
    if (!MoModelMemory::kPooled) GTEST_SKIP() << "every block comes from the heap in this build";
    // Values of different types differ in size; each is deleted as the base.
    for (MoKeyValueType type : {MoKeyValueType::floating, MoKeyValueType::cellRef, MoKeyValueType::partsColor,
                                MoKeyValueType::vertex, MoKeyValueType::deform}) {
        SCOPED_TRACE(static_cast<int>(type));
        MoKeyValue* value = MoKeyValue::create(type);
        ASSERT_NE(value, nullptr);
        void* where = value;
        delete value;
        // The next object of the same type takes the same block back.
        MoKeyValue* again = MoKeyValue::create(type);
        EXPECT_EQ(static_cast<void*>(again), where);
        delete again;
    }
    auto* key = new MoKeyframe();
    void* where = key;
    delete key;
    auto* keyAgain = new MoKeyframe();
    EXPECT_EQ(static_cast<void*>(keyAgain), where);
    delete keyAgain;
    auto* partAnime = new MoPartAnime();
    where = partAnime;
    delete static_cast<MoDataObject*>(partAnime);
    auto* partAnimeAgain = new MoPartAnime();
    EXPECT_EQ(static_cast<void*>(partAnimeAgain), where);
    delete partAnimeAgain;
    // A map's nodes go back to the size they were taken at.
    MoAnime::PartAnimeMap map;
    map[nullptr] = nullptr;
    where = &*map.begin();
    map.clear();
    map[reinterpret_cast<const MoPart*>(&map)] = nullptr;
    EXPECT_EQ(static_cast<void*>(&*map.begin()), where);
}

TEST(MoModelMemory, BlocksFreedOnAnotherThreadAreUsedAgainSafely)
{
    constexpr int kBlocks = 20000;
    std::vector<MoKeyframe*> keys;
    for (int i = 0; i < kBlocks; ++i) {
        keys.push_back(new MoKeyframe());
        keys.back()->time = i;
    }
    // Another thread frees half of them and makes keys of its own from the
    // blocks, while this one frees the other half and makes new ones.
    std::vector<MoKeyframe*> theirs;
    std::thread other([&] {
        for (int i = 0; i < kBlocks; i += 2) delete keys[i];
        for (int i = 0; i < kBlocks / 2; ++i) {
            theirs.push_back(new MoKeyframe());
            theirs.back()->time = -i;
        }
    });
    std::vector<MoKeyframe*> ours;
    for (int i = 1; i < kBlocks; i += 2) delete keys[i];
    for (int i = 0; i < kBlocks / 2; ++i) {
        ours.push_back(new MoKeyframe());
        ours.back()->time = i;
    }
    other.join();
    std::set<const void*> blocks(ours.begin(), ours.end());
    blocks.insert(theirs.begin(), theirs.end());
    EXPECT_EQ(blocks.size(), ours.size() + theirs.size());
    for (int i = 0; i < kBlocks / 2; ++i) {
        EXPECT_EQ(ours[i]->time, i);
        EXPECT_EQ(theirs[i]->time, -i);
    }
    // Blocks the other thread freed are taken back by this one when it
    // frees them here.
    for (MoKeyframe* key : theirs) delete key;
    for (MoKeyframe* key : ours) delete key;
}

// Whether the kernel may back the mapping that holds the address with huge
// pages, as /proc/self/smaps says; -1 when it does not say.
int hugePagesEligible(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return std::stoi(line.substr(12));
    }
    return -1;
}

// Huge pages only on the system's say-so: with "madvise" a mapping gets them
// only when asked for.
bool hugePagesOnlyWhenAsked() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[madvise]") != std::string::npos;
}

TEST(MoModelMemory, AThreadsFirstSlabKeepsSmallPagesItsNextAskForHugeOnes)
{
    if (!MoModelMemory::kPooled) GTEST_SKIP() << "every block comes from the heap in this build";
    if (!hugePagesOnlyWhenAsked()) GTEST_SKIP() << "huge pages are not given on request here";
    constexpr std::size_t kSize = 64, kSlab = std::size_t(2) << 20;
    int first = -2, next = -2;
    std::vector<void*> blocks;
    // A thread of its own: its first block opens its first slab. A small
    // project held a whole huge page per thread that made a few objects.
    std::thread([&] {
        blocks.push_back(MoModelMemory::allocate(kSize));
        first = hugePagesEligible(blocks.front());
        for (std::size_t i = 0; i < kSlab / kSize; ++i) blocks.push_back(MoModelMemory::allocate(kSize));
        next = hugePagesEligible(blocks.back());
        for (void* block : blocks) MoModelMemory::deallocate(block, kSize);
    }).join();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(next, 1);
}

} // namespace
