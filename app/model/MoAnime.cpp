#include "app/model/MoAnime.h"

#include "app/foundation/MoAssert.h"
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

void MoAnime::addPartAnime(const MoPart* part, MoPartAnime* partAnime) {
    if (!animes.emplace(part, partAnime).second) assertFailed(u"The anime was already added");
}

MoPartAnime* MoAnime::removePartAnime(const MoPart* part, bool deleteIt) {
    const auto it = animes.find(part);
    if (it == animes.end()) return nullptr;
    MoPartAnime* partAnime = it->second;
    animes.erase(it);
    if (!deleteIt) return partAnime;
    delete partAnime;
    return nullptr;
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
