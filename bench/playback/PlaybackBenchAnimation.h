#pragma once
// The generated animation the drawing benchmarks share: n textured parts
// of the fixture scene's cell "quad" that turn and move over 600 frames.

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

namespace bench {

template <typename T>
inline void key(MoAnime* anime, MoPart* part, MoAttributeKind kind, int time, T value) {
    MoPartAnime*& partAnime = anime->animes[part];
    if (!partAnime) partAnime = new MoPartAnime(anime, part);
    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, partAnime);
    auto* k = new MoKeyframe();
    k->time = time;
    k->ipType = MoInterpolationType::linear;
    k->value = MoKeyValue::create(kind);
    k->value->set<T>(value);
    track->addKeyframe(k);
}

// The fixture scene's cell map with a new pack of n parts that turn and
// move over 600 frames, each a 32 x 32 textured quad.
inline MoAnime* buildAnimation(MoProject& project, int n) {
    MoCellMap* map = project.cellmaps_.empty() ? nullptr : project.cellmaps_.begin()->second;
    MoCell* cell = map ? map->findCellByName(u"quad") : nullptr;
    auto* pack = new MoAnimePack();
    pack->name = u"bench";
    project.animepacks_[pack->name] = pack;
    MoAnime* anime = pack->createAnime(u"Run", true, false);
    anime->settings.frameCount = 600;
    for (int i = 0; i < n; ++i) {
        auto* part = new MoPart();
        part->name = u"p" + IntToStr(i);
        part->type = MoPartType::normal;
        pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
        key(anime, part, MoAttributeKind::CELL, 0, MoCellRef(cell));
        key(anime, part, MoAttributeKind::HIDE, 0, false);
        key(anime, part, MoAttributeKind::POSX, 0, static_cast<float>(i % 40 * 12 - 240));
        key(anime, part, MoAttributeKind::POSY, 0, static_cast<float>(i / 40 * 12 - 150));
        key(anime, part, MoAttributeKind::ROTZ, 0, 0.0f);
        key(anime, part, MoAttributeKind::ROTZ, 599, 360.0f);
        key(anime, part, MoAttributeKind::ALPH, 0, 0.8f);
    }
    return anime;
}

} // namespace bench
