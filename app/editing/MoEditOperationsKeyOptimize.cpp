// Deleting redundant keys and re-pointing cell keys of whole animations.
#include "app/editing/MoEditOperations.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"

bool MoEditOperations::OptimizeKeyInPart(MoAnime* anime, MoPart* part, const MoKeyOptimizerParams& params) {
    if (!getProject_()) {
        assertFailed(u"must exist->%s", {u"gController.project", UnicodeString()});
        return false;
    }
    MoPartAnime* partAnime = anime ? anime->anime(part) : nullptr;
    if (!partAnime || !anime->animePack) return false;
    executeCommand(anime->animePack, MoPartAnime::createOptimizeKeyUndo(partAnime, params, 0, -1));
    return true;
}
