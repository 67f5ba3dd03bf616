// The keys of a track are a sorted array that answers as the std::map it
// replaced: every sequence of edits leaves the same pairs in the same order,
// and look-ups find the same keys.
#include "app/model/MoKeyframeMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Makes a fake but distinct address for each number, 16 bytes apart: key(1) is 0x1010 and key(-4)
// is 0xfc0. No object lives there, so these pointers may be stored and compared but never
// dereferenced or deleted. Numbers above -256 keep the result from being null.
MoKeyframe* key(int n) { return reinterpret_cast<MoKeyframe*>(std::uintptr_t(0x1000 + 16 * n)); }

enum class Op { Emplace, Index, EraseTime, EraseFirst, Clear };

// One edit, applied alike to both maps. Operations that don't read a field carry 0 in it:
// EraseFirst and Clear ignore the time, and the erasing ones and Clear ignore n.
struct Step {
    Op op;
    int time;
    int n; // the key stored (Emplace, Index)
};

// Copies the pairs in iteration order, so comparing two results checks keys, pointers and order at
// once. The element type has a plain int first, where std::map has a const int, so that both
// overloads return the same type.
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
        // The first pairs live inside the map, later ones in a block of its own.
        {"grown past the inner pairs out of order",
         {{Op::Emplace, 5, 1}, {Op::Emplace, 1, 2}, {Op::Emplace, 9, 3}, {Op::Emplace, 3, 4}, {Op::Emplace, 7, 5}}},
        {"a third key in front of two",
         {{Op::Emplace, 5, 1}, {Op::Emplace, 6, 2}, {Op::Emplace, 4, 3}, {Op::Emplace, 6, 4}}},
        {"erased back under the inner pairs and grown again",
         {{Op::Emplace, 1, 1}, {Op::Emplace, 2, 2}, {Op::Emplace, 3, 3}, {Op::EraseTime, 2, 0},
          {Op::EraseFirst, 0, 0}, {Op::Index, 0, 4}, {Op::Emplace, 8, 5}, {Op::Emplace, 6, 6}}},
        {"cleared after growing",
         {{Op::Emplace, 1, 1}, {Op::Emplace, 2, 2}, {Op::Emplace, 3, 3}, {Op::Clear, 0, 0}, {Op::Emplace, 9, 4}}},
    };
    for (const auto& c : cases) {
        MoKeyframeMap got;
        std::map<int, MoKeyframe*> want;
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Op::Emplace:
                // The flag tells whether a pair was inserted. With frame 4 taken, a second emplace
                // at 4 must report false on both sides and leave key(1) in place.
                EXPECT_EQ(got.emplace(s.time, key(s.n)).second, want.emplace(s.time, key(s.n)).second) << c.what;
                break;
            case Op::Index:
                got[s.time] = key(s.n);
                want[s.time] = key(s.n);
                break;
            case Op::EraseTime:
                // Compares how many pairs went: 0 for an absent frame such as 3 in a map of 1 and
                // 2, and 1 for a present one.
                EXPECT_EQ(got.erase(s.time), want.erase(s.time)) << c.what;
                break;
            case Op::EraseFirst:
                // Erasing begin() needs a non-empty map, so a step list must have a pair left
                // whenever it uses EraseFirst.
                got.erase(got.begin());
                want.erase(want.begin());
                break;
            case Op::Clear:
                got.clear();
                want.clear();
                break;
            }
        }
        // Contents are compared once the whole list has run. The case that is erased back and
        // grown again, for example, must end with frames 0, 3, 6, 8.
        EXPECT_EQ(pairs(got), pairs(want)) << c.what;
        EXPECT_EQ(got.size(), want.size()) << c.what;
    }
}

// Copies and moves keep every pair, whether the pairs sit inside the map or
// in its own block, and leave the source as the std::map would.
TEST(MoKeyframeMap, CopiesAndMovesKeepThePairs)
{
    // Inserts from the highest frame down, so each new pair goes in front of those already there:
    // a count of 3 adds 30, 20, 10 and must read back as 10, 20, 30.
    const auto filled = [](int count) {
        MoKeyframeMap m;
        for (int i = count; i > 0; --i)
            m.emplace(10 * i, key(i));
        return m;
    };
    const auto reference = [](int count) {
        std::map<int, MoKeyframe*> m;
        for (int i = count; i > 0; --i)
            m.emplace(10 * i, key(i));
        return pairs(m);
    };
    // The counts run from empty to several pairs on both sides, so an assignment meets smaller,
    // equal and larger targets.
    for (int from : {0, 1, 2, 3, 6}) {
        for (int onto : {0, 2, 5}) {
            SCOPED_TRACE(testing::Message() << from << " keys onto " << onto);
            const MoKeyframeMap source = filled(from);
            MoKeyframeMap copied(source);
            EXPECT_EQ(pairs(copied), reference(from));

            // The target starts with pairs of its own, which assignment must replace and not
            // merge: one key onto five leaves frame 10 alone.
            MoKeyframeMap assigned = filled(onto);
            assigned = source;
            EXPECT_EQ(pairs(assigned), reference(from));
            EXPECT_EQ(pairs(source), reference(from));

            MoKeyframeMap moving = filled(from);
            MoKeyframeMap moved(std::move(moving));
            EXPECT_EQ(pairs(moved), reference(from));

            MoKeyframeMap target = filled(onto);
            target = std::move(moved);
            EXPECT_EQ(pairs(target), reference(from));

            // Each copy is its own: editing one leaves the others.
            target.emplace(-1, key(99));
            // With no keys in the source, frame 10 is absent and this erases nothing.
            copied.erase(10);
            EXPECT_EQ(pairs(source), reference(from));
            EXPECT_EQ(pairs(assigned), reference(from));
            // Frame -1 is new to the target, whose frames are positive multiples of 10, so the
            // size grows by exactly one and the new pair sorts first.
            EXPECT_EQ(target.size(), std::size_t(from) + 1);
            EXPECT_EQ(target.begin()->first, -1);
        }
    }
    MoKeyframeMap self = filled(4);
    const MoKeyframeMap& alias = self;
    // Self-assignment must keep all four pairs; releasing or clearing the storage before copying
    // from it would lose them.
    self = alias;
    EXPECT_EQ(pairs(self), reference(4));
}

// Maps of up to two keys are scanned instead of searched: every look-up of
// every frame around them finds what the std::map finds.
TEST(MoKeyframeMap, FewKeysAreFoundAsInAStdMap)
{
    // The last list has three frames, one more than the scanned maps, so the same questions also
    // reach a larger map.
    for (const std::vector<int>& frames : std::vector<std::vector<int>>{{}, {10}, {0, 10}, {-4, 0, 10}}) {
        MoKeyframeMap got;
        std::map<int, MoKeyframe*> want;
        for (int t : frames) {
            got.emplace(t, key(t));
            want.emplace(t, key(t));
        }
        const MoKeyframeMap& c = got;
        // 99 stands for the end; it lies outside the frames used, so it can't be mistaken for a
        // found key.
        const auto frameOf = [&](MoKeyframeMap::const_iterator it) { return it == c.end() ? 99 : it->first; };
        const auto wantedFrame = [&](std::map<int, MoKeyframe*>::const_iterator it) {
            return it == want.end() ? 99 : it->first;
        };
        // Runs from two below the lowest frame to two above the highest, so every key, gap and end
        // is asked for. With keys 0 and 10, frame 0 gives lower bound 0 and upper bound 10.
        for (int t = -6; t <= 12; ++t) {
            SCOPED_TRACE(testing::Message() << frames.size() << " keys, frame " << t);
            EXPECT_EQ(frameOf(c.upper_bound(t)), wantedFrame(want.upper_bound(t)));
            // Asks through the non-const map, while the line before goes through the const
            // reference.
            EXPECT_EQ(frameOf(got.upper_bound(t)), wantedFrame(want.upper_bound(t)));
            EXPECT_EQ(frameOf(c.lower_bound(t)), wantedFrame(want.lower_bound(t)));
            EXPECT_EQ(c.count(t), want.count(t));
        }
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
    // No key here is negative, so -1 is free to mean the end.
    auto frame = [&](MoKeyframeMap::const_iterator it) { return it == c.end() ? -1 : it->first; };
    for (const auto& k : cases) {
        EXPECT_EQ(frame(c.lower_bound(k.time)), k.lower) << k.what;
        EXPECT_EQ(frame(c.upper_bound(k.time)), k.upper) << k.what;
        EXPECT_EQ(c.count(k.time), k.present ? 1u : 0u) << k.what;
        EXPECT_EQ(c.find(k.time) != c.end(), k.present) << k.what;
        // A missing frame must throw from at(), as std::map does, and not yield a null key.
        if (k.present)
            EXPECT_EQ(c.at(k.time), key(k.time)) << k.what;
        else
            EXPECT_THROW(c.at(k.time), std::out_of_range) << k.what;
    }
    EXPECT_EQ(c.rbegin()->first, 20);
}

} // namespace
