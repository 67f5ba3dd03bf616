// The quick walk over a part animation's tracks, which evaluation takes,
// visits what the iterators visit: the present kinds in kind order, less
// those whose slot holds no track.
#include "app/model/MoTrackTable.h"

#include <gtest/gtest.h>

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

} // namespace
