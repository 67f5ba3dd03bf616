// The keys of a track are a sorted vector that answers as the std::map it
// replaced: every sequence of edits leaves the same pairs in the same order,
// and look-ups find the same keys.
#include "app/model/MoKeyframeMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

MoKeyframe* key(int n) { return reinterpret_cast<MoKeyframe*>(std::uintptr_t(0x1000 + 16 * n)); }

enum class Op { Emplace, Index, EraseTime, EraseFirst, Clear };

struct Step {
    Op op;
    int time;
    int n; // the key stored (Emplace, Index)
};

std::vector<std::pair<int, MoKeyframe*>> pairs(const MoKeyframeMap& m) { return {m.begin(), m.end()}; }
std::vector<std::pair<int, MoKeyframe*>> pairs(const std::map<int, MoKeyframe*>& m) { return {m.begin(), m.end()}; }

TEST(MoKeyframeMap, EditsLeaveWhatAStdMapHolds)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"inserted out of order", {{Op::Emplace, 30, 1}, {Op::Emplace, -5, 2}, {Op::Emplace, 10, 3}, {Op::Emplace, 0, 4}}},
        {"a taken frame keeps its key", {{Op::Emplace, 4, 1}, {Op::Emplace, 4, 2}, {Op::Emplace, 2, 3}}},
        {"indexing replaces or inserts", {{Op::Emplace, 4, 1}, {Op::Index, 4, 5}, {Op::Index, 1, 6}, {Op::Index, 9, 7}}},
        {"erasing by frame, present or not", {{Op::Emplace, 1, 1}, {Op::Emplace, 2, 2}, {Op::EraseTime, 3, 0}, {Op::EraseTime, 1, 0}}},
        {"erasing the first then refilling", {{Op::Emplace, 8, 1}, {Op::Emplace, 3, 2}, {Op::EraseFirst, 0, 0}, {Op::Emplace, 3, 9}}},
        {"cleared and reused", {{Op::Emplace, 8, 1}, {Op::Clear, 0, 0}, {Op::Emplace, 2, 2}}},
    };
    for (const auto& c : cases) {
        MoKeyframeMap got;
        std::map<int, MoKeyframe*> want;
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Op::Emplace:
                EXPECT_EQ(got.emplace(s.time, key(s.n)).second, want.emplace(s.time, key(s.n)).second) << c.what;
                break;
            case Op::Index:
                got[s.time] = key(s.n);
                want[s.time] = key(s.n);
                break;
            case Op::EraseTime:
                EXPECT_EQ(got.erase(s.time), want.erase(s.time)) << c.what;
                break;
            case Op::EraseFirst:
                got.erase(got.begin());
                want.erase(want.begin());
                break;
            case Op::Clear:
                got.clear();
                want.clear();
                break;
            }
        }
        EXPECT_EQ(pairs(got), pairs(want)) << c.what;
        EXPECT_EQ(got.size(), want.size()) << c.what;
    }
}

TEST(MoKeyframeMap, LooksUpTheKeysAroundAFrame)
{
    MoKeyframeMap m;
    for (int t : {20, 0, 10})
        m.emplace(t, key(t));
    const MoKeyframeMap& c = m;
    const struct {
        const char* what;
        int time;
        int lower, upper; // frames found by lower_bound and upper_bound, -1 for the end
        bool present;
    } cases[] = {
        {"before the first", -3, 0, 0, false},
        {"on a key", 10, 10, 20, true},
        {"between keys", 15, 20, 20, false},
        {"on the last", 20, 20, -1, true},
        {"after the last", 25, -1, -1, false},
    };
    auto frame = [&](MoKeyframeMap::const_iterator it) { return it == c.end() ? -1 : it->first; };
    for (const auto& k : cases) {
        EXPECT_EQ(frame(c.lower_bound(k.time)), k.lower) << k.what;
        EXPECT_EQ(frame(c.upper_bound(k.time)), k.upper) << k.what;
        EXPECT_EQ(c.count(k.time), k.present ? 1u : 0u) << k.what;
        EXPECT_EQ(c.find(k.time) != c.end(), k.present) << k.what;
        if (k.present)
            EXPECT_EQ(c.at(k.time), key(k.time)) << k.what;
        else
            EXPECT_THROW(c.at(k.time), std::out_of_range) << k.what;
    }
    EXPECT_EQ(c.rbegin()->first, 20);
}

} // namespace
