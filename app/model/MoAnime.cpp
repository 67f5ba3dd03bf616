#include "app/model/MoAnime.h"

#include "app/model/MoAnimePack.h"
#include "app/model/MoPartAnime.h"

MoAnime* MoAnime::currentSerializing = nullptr;

MoAnime::~MoAnime() {
    for (auto& [part, partAnime] : animes) delete partAnime;
}

MoPartAnime* MoAnime::anime(const MoPart* part) const {
    const auto it = animes.find(part);
    return it == animes.end() ? nullptr : it->second;
}

MoAnime* MoAnime::getMySetupAnimation() {
    if (!setupAnimeCache) setMySetupAnimation();
    return setupAnimeCache;
}

void MoAnime::setMySetupAnimation() {
    if (!animePack) return;
    for (const auto& [animeName, animation] : animePack->animes_)
        if (animation->isSetup) {
            setupAnimeCache = animation;
            return;
        }
}
