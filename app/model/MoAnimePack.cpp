#include "app/model/MoAnimePack.h"

#include "app/model/MoAnime.h"

MoAnimePack* MoAnimePack::currentSerializing = nullptr;

MoAnimePack::~MoAnimePack() {
    for (auto& [animeName, animation] : animes_) delete animation;
}

MoAnime* MoAnimePack::getSetupAnimation() const {
    for (const auto& [animeName, animation] : animes_)
        if (animation->isSetup) return animation;
    return nullptr;
}

std::int32_t MoAnimePack::getCellMapIndex(const MoCellMap* cellMap) {
    if (!currentSerializing) return -1;
    const auto& indexes = currentSerializing->cellMapIndexes_;
    const auto it = indexes.find(cellMap);
    return it == indexes.end() ? -1 : it->second;
}
