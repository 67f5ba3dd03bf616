// Which animation packs reach which through the animations their instance
// parts show.
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/project/MoProject.h"

#include <set>

namespace {

// Depth-first search. The target is compared on each reference before descending, so a start pack
// that is itself the target counts only if a chain leads back to it. With A and B referring to
// each other and another target, A is entered again from B, refused by visited, and the search
// ends with false.
bool reaches(const MoAnimePack* target, const MoAnimePack* pack, std::set<const MoAnimePack*>& visited) {
    // A cycle among other packs never reaches the target: stop where it closes.
    if (!pack || !pack->model || !visited.insert(pack).second) return false;
    std::vector<MoAnime*> referenced;
    pack->model->getReferencedAnimes(referenced);
    for (const MoAnime* animation : referenced) {
        if (!animation) continue;
        if (animation->animePack == target) return true;
        if (reaches(target, animation->animePack, visited)) return true;
    }
    return false;
}

} // namespace

bool MoProject::referencesAnimePack(const MoAnimePack* target, const MoAnimePack* pack) const {
    // A pack outside the project counts as reaching nothing.
    if (!containsAnimePack(pack)) return false;
    std::set<const MoAnimePack*> visited;
    return reaches(target, pack, visited);
}

// A candidate that already reaches pack is refused, because a reference from pack to it would
// close a loop.
bool MoProject::mayReferToAnimePack(const MoAnimePack* pack, const MoAnimePack* candidate) const {
    return candidate && candidate != pack && containsAnimePack(candidate) && !referencesAnimePack(pack, candidate);
}

// Appends the packs that pack may refer to; out is not cleared first.
void MoProject::getAnimePacksReferencing(const MoAnimePack* pack, std::vector<MoAnimePack*>& out) const {
    for (const auto& [packPath, candidate] : animepacks_)
        if (mayReferToAnimePack(pack, candidate)) out.push_back(candidate);
}
