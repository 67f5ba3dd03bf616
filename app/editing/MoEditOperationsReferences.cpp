// Who refers to an animation, a pack, an effect file or a cell, and the
// re-linking of instance parts after a project was opened, and the deferred
// interpolation change of the timeline selection.
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoKeyEditSupport.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"

#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"

#include <algorithm>

namespace {

// Answers who uses an animation, pack, effect or cell by scanning the whole project on demand,
// with no index kept between calls. Part queries go through forEachPart, which hands a visitor the
// parts of packs that have a model; the cell query walks effect nodes instead. The Enumerate
// methods clear their output first, so a missing project or null target yields an empty list
// rather than old entries. RelinkMissingRefAnimes uses the same walk to turn stored names back
// into animation pointers.
template <typename Visit>
void forEachPart(const MoProject& project, Visit visit) {
    for (const auto& [packPath, pack] : project.animepacks_) {
        if (!pack || !pack->model) continue;
        for (MoPart* part : pack->model->getPartList()) visit(pack, part);
    }
}

// Keeps first-seen order and drops repeats: packs visited as A, A, B leave A, B. The search is
// linear over the result collected so far.
void appendOnce(std::vector<MoAnimePack*>& out, MoAnimePack* pack) {
    if (std::find(out.begin(), out.end(), pack) == out.end()) out.push_back(pack);
}

} // namespace

// Compares addresses and never reads through anime, so membership is decided by identity, not by
// name.
bool MoEditOperations::HasAnimation(const MoAnime* anime) {
    const MoProject* project = getProject_();
    if (!project || !anime) return false;
    for (const auto& [packPath, pack] : project->animepacks_)
        for (const auto& [animeName, candidate] : pack->animes_)
            if (candidate == anime) return true;
    return false;
}

void MoEditOperations::EnumrateAnimation(std::vector<AnimationListEntry>& out, bool referableOnly) {
    out.clear();
    const MoProject* project = getProject_();
    if (!project) return;
    std::vector<MoAnimePack*> packs;
    if (referableOnly) {
        const MoAnime* current = project->currentAnime_;
        // Whether a pack may be referred to depends on the current animation's pack, so without a
        // current animation the restricted list stays empty.
        if (!current) return;
        project->getAnimePacksReferencing(current->animePack, packs);
    } else {
        for (const auto& [packPath, pack] : project->animepacks_) packs.push_back(pack);
    }
    // The label joins pack and animation, so a pack with base name "hero" holding "walk" gives
    // "hero:walk".
    for (MoAnimePack* pack : packs)
        for (const auto& [animeName, anime] : pack->animes_) out.push_back({pack->baseName() + u":" + anime->name, anime});
}

bool MoEditOperations::IsReferableAnimation(const MoAnime* anime) {
    const MoProject* project = getProject_();
    const MoAnime* current = project ? project->currentAnime_ : nullptr;
    // The pack check reads anime->animePack before HasAnimation runs, so the caller must pass null
    // or a live animation.
    return current && anime && project->mayReferToAnimePack(current->animePack, anime->animePack) &&
           HasAnimation(anime);
}

void MoEditOperations::EnumerateInstancePartsReferTo(std::vector<MoPart*>& out, const MoAnime* anime) {
    out.clear();
    const MoProject* project = getProject_();
    if (!project || !anime) return;
    forEachPart(*project, [&](MoAnimePack*, MoPart* part) {
        if (part->type == MoPartType::instance && part->getRefAnime_() == anime) out.push_back(part);
    });
}

// Lists owning packs, not parts: three instance parts in one pack that show the animation give one
// entry here but three in EnumerateInstancePartsReferTo.
void MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(std::vector<MoAnimePack*>& out,
                                                                     const MoAnime* anime) {
    out.clear();
    const MoProject* project = getProject_();
    if (!project || !anime) return;
    forEachPart(*project, [&](MoAnimePack* pack, MoPart* part) {
        if (part->type == MoPartType::instance && part->getRefAnime_() == anime) appendOnce(out, pack);
    });
}

void MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(std::vector<MoAnimePack*>& out,
                                                                     const MoAnimePack* pack) {
    out.clear();
    const MoProject* project = getProject_();
    if (!project || !pack) return;
    forEachPart(*project, [&](MoAnimePack* owner, MoPart* part) {
        // Parts of other types and unlinked instances both become null here and drop out. A pack
        // whose own instances show its own animations is listed too.
        const MoAnime* shown = part->type == MoPartType::instance ? part->getRefAnime_() : nullptr;
        if (shown && shown->animePack == pack) appendOnce(out, owner);
    });
}

void MoEditOperations::EnumerateEffectPartsReferTo(std::vector<MoPart*>& out, const MoEffectFile* effect) {
    out.clear();
    const MoProject* project = getProject_();
    if (!project || !effect) return;
    forEachPart(*project, [&](MoAnimePack*, MoPart* part) {
        // Effects are matched by name, not by pointer, so the result depends on the name the
        // effect holds at the time of the call. renameEffectReferences puts the old name back for
        // this reason.
        if (part->type == MoPartType::effect && part->refEffectName == effect->name) out.push_back(part);
    });
}

void MoEditOperations::EnumerateEffectFilesReferTo(std::vector<MoEffectFile*>& out, const MoCell* cell) {
    out.clear();
    const MoProject* project = getProject_();
    if (!project || !cell || !cell->cellMap) return;
    for (const auto& [effectPath, file] : project->effects_) {
        MoEffectModel* model = file ? file->effectData : nullptr;
        if (!model) continue;
        // The node list is refreshed before it is read, so the search does not rely on an earlier
        // update.
        model->updateNodeList();
        for (MoEffectNode* node : model->getNodeList()) {
            const MoEffectBehavior* behavior = node->getBehavior();
            // Both names must match, since cells in different cell maps can share a name.
            if (behavior && behavior->CellName == cell->name && behavior->CellMapName == cell->cellMap->path) {
                out.push_back(file);
                // One matching node is enough; stopping here keeps a file with several such nodes
                // from being listed twice.
                break;
            }
        }
    }
}

void MoEditOperations::RelinkMissingRefAnimes() {
    const MoProject* project = getProject_();
    if (!project) return;
    forEachPart(*project, [&](MoAnimePack* pack, MoPart* part) {
        // Returns from the visitor only, so the walk goes on with the next part.
        if (part->type != MoPartType::instance) return;
        // The setter fills the stored names from a found animation only, so
        // they are read first and survive a miss.
        const UnicodeString packName = part->refAnimePack;
        const UnicodeString animeName = part->refAnime;
        MoAnime* found = findAnime(packName, animeName);
        // Also called with null on a miss, which leaves the part without a linked animation until
        // a later relink finds one.
        part->setRefAnime_(found);
        if (!found)
            MoLogId_(MoLogLevel::warning, u"NotFoundSourceAnime", {packName, animeName, pack->path, part->name});
    });
}

void MoEditOperations::SetNewInstanceRefAnime(MoPart* part, MoAnime* anime) {
    if (!part) return;
    part->setRefAnime_(anime);
    // The player is optional, but when present it is rebuilt after the new link is set and before
    // the part's views are updated.
    if (MoPreviewPlayerHost* player = MoGetControllerHosts().player) player->rebuild();
    // The part was shown, current already, before it had an animation.
    MoViewUpdater::UpdatePart(part);
}

bool MoEditOperations::ChangeIpTypeCallback(void*) {
    MoKeyEditRequest request;
    // With no part keys selected, the request is limited to the selected attribute keys; otherwise
    // it covers the interpolated kinds.
    request.attributeScope = MoReadKeySelection().partKeys.empty() ? MoKeyEditRequest::kSelectedAttributeKeys
                                                                    : MoKeyEditRequest::kInterpolatedKinds;
    request.partScope = MoKeyEditRequest::kSelectionParts;
    request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    gController.ChangeInterpolationType(&request, MoInterpolationType::invalid, true);
    return true;
}
