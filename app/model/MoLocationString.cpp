#include "app/model/MoLocationString.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

namespace {

MoProject* gLocationProject = nullptr;
const UnicodeString kSeparator = u":";

UnicodeString field(const char16_t* key, const UnicodeString& value) { return key + value + kSeparator; }

const MoAnimePack* packOf(const MoAnime* anime, const MoProject* project) {
    if (!project) project = gLocationProject;
    if (!project || !anime) return nullptr;
    for (const auto& [packPath, pack] : project->animepacks_) {
        const auto it = pack->animes_.find(anime->name);
        if (it != pack->animes_.end() && it->second == anime) return pack;
    }
    return nullptr;
}

} // namespace

void MoSetProjectLocationString(MoProject* project) { gLocationProject = project; }

UnicodeString MoMakeProjectLocationString(const MoProject* project) {
    if (!project) project = gLocationProject;
    return project ? field(u"pf=", project->path) : UnicodeString();
}

UnicodeString MoMakeAnimePackLocationString(const MoAnimePack* pack, const MoProject* project) {
    return MoMakeProjectLocationString(project) + field(u"af=", pack ? pack->path : UnicodeString());
}

UnicodeString MoMakeAnimationLocationString(const MoAnime* anime, const MoAnimePack* pack, const MoProject* project) {
    if (!pack) pack = packOf(anime, project);
    UnicodeString text = pack ? MoMakeAnimePackLocationString(pack, project) : UnicodeString();
    return text + field(u"anime=", anime ? anime->name : UnicodeString());
}

UnicodeString MoMakePartAnimeLocationString(const MoPartAnime* partAnime, const MoAnime* anime, const MoAnimePack* pack,
                                            const MoProject* project) {
    if (!anime && partAnime) anime = partAnime->animation;
    UnicodeString text = anime ? MoMakeAnimationLocationString(anime, pack, project) : UnicodeString();
    const MoPart* part = partAnime ? partAnime->part : nullptr;
    return text + field(u"part=", part ? part->name : UnicodeString(u"???"));
}

UnicodeString MoMakePartLocationString(const MoPart* part, const MoAnimePack* pack, const MoProject* project) {
    UnicodeString text = pack ? MoMakeAnimePackLocationString(pack, project) : UnicodeString();
    return text + field(u"part=", part ? part->name : UnicodeString());
}

UnicodeString MoMakeAttrLocationString(MoAttributeKind kind, const MoPartAnime* partAnime, const MoAnime* anime,
                                       const MoAnimePack* pack, const MoProject* project) {
    UnicodeString text = partAnime ? MoMakePartAnimeLocationString(partAnime, anime, pack, project) : UnicodeString();
    const UnicodeString tag = kind == MoAttributeKind::invalid ? UnicodeString(u"---") : MoAttributeTraitsTable::strId(kind);
    return text + field(u"attr=", tag);
}

UnicodeString MoMakeKeyframeLocationString(int frame, MoAttributeKind kind, const MoPartAnime* partAnime,
                                           const MoAnime* anime, const MoAnimePack* pack, const MoProject* project) {
    UnicodeString text =
        kind != MoAttributeKind::invalid ? MoMakeAttrLocationString(kind, partAnime, anime, pack, project) : UnicodeString();
    return text + field(u"frame=", IntToStr(frame));
}

UnicodeString MoMakeCellMapLocationString(const MoCellMap* cellMap, const MoProject* project) {
    UnicodeString text = project ? MoMakeProjectLocationString(project) : UnicodeString();
    return text + field(u"cf=", cellMap ? cellMap->path : UnicodeString());
}

UnicodeString MoMakeCellLocationString(const MoCell* cell, const MoCellMap* cellMap, const MoProject* project) {
    if (!cellMap && cell) cellMap = cell->cellMap;
    UnicodeString text = cellMap ? MoMakeCellMapLocationString(cellMap, project) : UnicodeString();
    return text + field(u"cell=", cell ? cell->name : UnicodeString());
}
