// The quick walk over a part animation's tracks, which evaluation takes,
// visits what the iterators visit: the present kinds in kind order, less
// those whose slot holds no track.
#include "app/model/MoTrackTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

MoAttribute* track(int n) { return reinterpret_cast<MoAttribute*>(std::uintptr_t(0x1000 + 16 * n)); }

std::vector<int> everyKind()
{
    std::vector<int> kinds;
    for (int k = 0; k < MoTrackTable::kKinds; ++k)
        kinds.push_back(k);
    return kinds;
}

TEST(MoTrackTable, QuickWalkVisitsWhatTheIteratorsVisit)
{
    const int last = MoTrackTable::kKinds - 1;
    const struct {
        const char* what;
        std::vector<int> kinds;   // in the order they are added
        std::vector<int> empty;   // present with a null track
    } cases[] = {
        {"no tracks", {}, {}},
        {"the first and the last kind", {last, 0}, {}},
        {"added out of order", {12, 3, 40, 7}, {}},
        {"slots left null are skipped", {5, 6, 9}, {6}},
        {"every kind", everyKind(), {}},
    };
    for (const auto& c : cases) {
        MoTrackTable table;
        for (int k : c.kinds)
            table[MoAttributeKind(k)] = track(k);
        for (int k : c.empty)
            table[MoAttributeKind(k)] = nullptr;

        std::vector<MoAttribute*> walked, iterated;
        table.forEachTrack([&](MoAttribute* t) { walked.push_back(t); });
        for (const auto& [kind, t] : table)
            if (t) iterated.push_back(t);
        EXPECT_EQ(walked, iterated) << c.what;
        EXPECT_EQ(walked.size(), c.kinds.size() - c.empty.size()) << c.what;
    }
}

// Slots lie side by side in kind order, inside the table for a few kinds
// and in a block of their own past that: adding, erasing and copying must
// leave every kind with its own track, whichever slot it moved to.
TEST(MoTrackTable, EveryKindKeepsItsTrackThroughAddsErasesAndCopies)
{
    const int last = MoTrackTable::kKinds - 1;
    const struct {
        const char* what;
        std::vector<int> kinds;    // in the order they are added
        std::vector<int> erased;   // then erased, in this order
    } cases[] = {
        {"inside the table", {9, 2, 30}, {2}},
        {"one past the inner slots", {9, 2, 30, 1}, {30, 1}},
        {"added in front of moved slots", {40, 30, 20, 10, 0, last}, {20, 0}},
        {"every kind, every other erased", everyKind(), {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, last}},
        {"all erased again", {5, 6, 7, 8}, {8, 5, 7, 6}},
    };
    for (const auto& c : cases) {
        MoTrackTable table;
        for (int k : c.kinds)
            table[MoAttributeKind(k)] = track(k);
        for (int k : c.erased)
            EXPECT_EQ(table.erase(MoAttributeKind(k)), 1u) << c.what << " kind " << k;
        const MoTrackTable copy = table;
        table[MoAttributeKind(c.kinds.front())] = track(1000);   // the copy keeps its own slots

        std::vector<int> expected;
        for (int k = 0; k < MoTrackTable::kKinds; ++k) {
            const bool kept = std::count(c.kinds.begin(), c.kinds.end(), k) &&
                              !std::count(c.erased.begin(), c.erased.end(), k);
            if (kept) expected.push_back(k);
            EXPECT_EQ(copy.track(MoAttributeKind(k)), kept ? track(k) : nullptr) << c.what << " kind " << k;
            EXPECT_EQ(copy.count(MoAttributeKind(k)), kept ? 1u : 0u) << c.what << " kind " << k;
        }
        std::vector<int> iterated;
        for (const auto& [kind, t] : copy) {
            iterated.push_back(int(kind));
            EXPECT_EQ(t, track(int(kind))) << c.what;
        }
        EXPECT_EQ(iterated, expected) << c.what;
        EXPECT_EQ(copy.size(), expected.size()) << c.what;
        EXPECT_EQ(table.track(MoAttributeKind(c.kinds.front())), track(1000)) << c.what;
    }
}

// Clearing a part animation erases each kind while it walks: the walk must
// still reach every track.
TEST(MoTrackTable, ErasingWhileWalkingReachesEveryTrack)
{
    MoTrackTable table;
    for (int k : {3, 17, 4, 40, 0, 25})
        table[MoAttributeKind(k)] = track(k);
    std::vector<MoAttribute*> seen;
    for (auto it = table.begin(); it != table.end();) {
        seen.push_back(it->second);
        it = table.erase(it);
    }
    EXPECT_EQ(seen, (std::vector<MoAttribute*>{track(0), track(3), track(4), track(17), track(25), track(40)}));
    EXPECT_TRUE(table.empty());
}

} // namespace
