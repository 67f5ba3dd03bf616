#include "app/model/MoAnimePack.h"

#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"

MoAnimePack* MoAnimePack::currentSerializing = nullptr;
// The current format until a document is read.
MoVersionNumber MoAnimePack::loadingFileVersion(u"2.00.04", MoVersionNumber::ThreePart);

MoAnimePack::MoAnimePack() : model(new MoModel()) {
    classId = MoClassId::animePack;
    model->ownerPack = this;
}

// The animations go first, with their part animations: the parts then
// leave a pack that has none to take out.
MoAnimePack::~MoAnimePack() {
    for (auto& [animeName, animation] : animes_) delete animation;
    animes_.clear();
    delete model;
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
