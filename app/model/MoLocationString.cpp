/*
 * Builds location texts by nesting: a function first asks the one for the enclosing object for its
 * text, then appends its own field, so fields run from the outside in. A missing outer object
 * mostly drops its fields, while the innermost field is written even when its object is null. The
 * default project is shared state that stands in for a null project.
 */
#include "app/model/MoLocationString.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoDocumentOwner.h"

#include <vector>

namespace {

// Not owned, yet dereferenced by later calls, so it must be replaced or set to null before that
// project is destroyed.
MoDocumentOwner* gLocationProject = nullptr;
const UnicodeString kSeparator = u":";

UnicodeString field(const char16_t* key, const UnicodeString& value) { return key + value + kSeparator; }

const MoAnimePack* packOf(const MoAnime* anime, const MoDocumentOwner* project) {
    if (!project) project = gLocationProject;
    if (!project || !anime) return nullptr;
    std::vector<MoAnimePack*> packs;
    project->getAnimePacks(packs);
    for (const MoAnimePack* pack : packs) {
        // Packs may hold different animations of the same name, so a name match counts only if the
        // entry is this very object.
        const auto it = pack->animes_.find(anime->name);
        if (it != pack->animes_.end() && it->second == anime) return pack;
    }
    return nullptr;
}

} // namespace

void MoSetProjectLocationString(MoDocumentOwner* project) { gLocationProject = project; }

UnicodeString MoMakeProjectLocationString(const MoDocumentOwner* project) {
    if (!project) project = gLocationProject;
    return project ? field(u"pf=", project->ownerDocument().path) : UnicodeString();
}

// A null pack still gives its field, with an empty value: "af=:".
UnicodeString MoMakeAnimePackLocationString(const MoAnimePack* pack, const MoDocumentOwner* project) {
    return MoMakeProjectLocationString(project) + field(u"af=", pack ? pack->path : UnicodeString());
}

UnicodeString MoMakeAnimationLocationString(const MoAnime* anime, const MoAnimePack* pack, const MoDocumentOwner* project) {
    if (!pack) pack = packOf(anime, project);
    // If the search finds no pack, the project field goes too, even when a project was given:
    // "anime=walk:".
    UnicodeString text = pack ? MoMakeAnimePackLocationString(pack, project) : UnicodeString();
    return text + field(u"anime=", anime ? anime->name : UnicodeString());
}

UnicodeString MoMakePartAnimeLocationString(const MoPartAnime* partAnime, const MoAnime* anime, const MoAnimePack* pack,
                                            const MoDocumentOwner* project) {
    if (!anime && partAnime) anime = partAnime->animation;
    UnicodeString text = anime ? MoMakeAnimationLocationString(anime, pack, project) : UnicodeString();
    const MoPart* part = partAnime ? partAnime->part : nullptr;
    return text + field(u"part=", part ? part->name : UnicodeString(u"???"));
}

// A null pack is not searched for here, so the text then starts at the part: "part=arm:".
UnicodeString MoMakePartLocationString(const MoPart* part, const MoAnimePack* pack, const MoDocumentOwner* project) {
    UnicodeString text = pack ? MoMakeAnimePackLocationString(pack, project) : UnicodeString();
    return text + field(u"part=", part ? part->name : UnicodeString());
}

UnicodeString MoMakeAttrLocationString(MoAttributeKind kind, const MoPartAnime* partAnime, const MoAnime* anime,
                                       const MoAnimePack* pack, const MoDocumentOwner* project) {
    // Without a part animation all outer fields are dropped, even if anime or pack is given. An
    // invalid kind is shown as "---" and never reaches the traits table.
    UnicodeString text = partAnime ? MoMakePartAnimeLocationString(partAnime, anime, pack, project) : UnicodeString();
    const UnicodeString tag = kind == MoAttributeKind::invalid ? UnicodeString(u"---") : MoAttributeTraitsTable::strId(kind);
    return text + field(u"attr=", tag);
}

UnicodeString MoMakeKeyframeLocationString(int frame, MoAttributeKind kind, const MoPartAnime* partAnime,
                                           const MoAnime* anime, const MoAnimePack* pack, const MoDocumentOwner* project) {
    // An invalid kind drops everything but the frame, giving "frame=12:" even when partAnime is
    // known.
    UnicodeString text =
        kind != MoAttributeKind::invalid ? MoMakeAttrLocationString(kind, partAnime, anime, pack, project) : UnicodeString();
    return text + field(u"frame=", IntToStr(frame));
}

UnicodeString MoMakeCellMapLocationString(const MoCellMap* cellMap, const MoDocumentOwner* project) {
    // Tested here because MoMakeProjectLocationString would replace a null project with the
    // default.
    UnicodeString text = project ? MoMakeProjectLocationString(project) : UnicodeString();
    return text + field(u"cf=", cellMap ? cellMap->path : UnicodeString());
}

UnicodeString MoMakeCellLocationString(const MoCell* cell, const MoCellMap* cellMap, const MoDocumentOwner* project) {
    // The cell's own map fills in for a null one; with neither, only the cell field is left.
    if (!cellMap && cell) cellMap = cell->cellMap;
    UnicodeString text = cellMap ? MoMakeCellMapLocationString(cellMap, project) : UnicodeString();
    return text + field(u"cell=", cell ? cell->name : UnicodeString());
}
