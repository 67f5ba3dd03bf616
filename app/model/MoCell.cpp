#include "app/model/MoCell.h"

void MoCell::addReference(MoPartAnime* partAnime) { ++refCounts[partAnime]; }

std::int32_t MoCell::removeReference(MoPartAnime* partAnime) {
    const auto it = refCounts.find(partAnime);
    if (it == refCounts.end()) return 0;
    if (--it->second > 0) return it->second;
    refCounts.erase(it);
    return 0;
}

std::int32_t MoCell::getReferencingPartAnimes(std::vector<MoPartAnime*>* out) const {
    if (out)
        for (const auto& [partAnime, count] : refCounts) out->push_back(partAnime);
    return static_cast<std::int32_t>(refCounts.size());
}
