// Deleting redundant keys and re-pointing cell keys of whole animations.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/project/MoProject.h"
#include "app/selection/MoFrameControlSelection.h"

namespace {

// One command per animation, on the animation's pack.
template <typename MakeCommand>
class PerAnimation : public MoAnimePredicate {
public:
    // Only the pointer to the name is kept, so the text must outlive this object; the callers here
    // pass string literals.
    PerAnimation(const char16_t* name, MakeCommand make) : name_(name), make_(make) {}
    UnicodeString name() const override { return name_; }
    // Builds the command at the moment its animation is visited, and records it on that
    // animation's own pack rather than on the current one.
    void operator()(MoAnime* anime) override { MoEditOperations::executeCommand(anime->animePack, make_(anime)); }

private:
    const char16_t* name_;
    MakeCommand make_;
};

template <typename MakeCommand>
bool runPerAnimation(const std::vector<MoAnime*>& animations, const char16_t* name, MakeCommand make) {
    // One global entry: a single Undo reverts every pack.
    MoGlobalUndoGroupSection group;
    // Lives on the stack and is passed by reference, so it must not be kept after
    // applyToAnimations returns. The group is declared earlier and therefore closes after it.
    PerAnimation<MakeCommand> operation(name, make);
    return gEditOperations->applyToAnimations(animations, operation);
}

} // namespace

bool MoEditOperations::ChangeCellmapReference(const std::vector<MoAnime*>& animations,
                                              const MoCellmapReferenceChange& change) {
    return runPerAnimation(animations, u"ChangeCellmapReference", [&change](MoAnime* anime) -> MoUndoCommand* {
        // A fresh selection for each animation. It stays default-constructed unless selectedOnly
        // is set, and its address is passed either way.
        MoFrameControlSelection selection;
        if (change.selectedOnly) gController.GetFrameControlSelection(&selection);
        return MoAnime::createChangeCellmapReferenceUndo(anime, change, &selection);
    });
}

bool MoEditOperations::OptimizeKey(const std::vector<MoAnime*>& animations, const MoKeyOptimizerParams& params) {
    return runPerAnimation(animations, u"OptimizeKey", [&params](MoAnime* anime) -> MoUndoCommand* {
        return MoAnime::createOptimizeKeyUndo(anime, params);
    });
}

// Handles one part of one animation and so opens no global group. False means that nothing was
// executed: no project, no animation data for the part, or no pack.
bool MoEditOperations::OptimizeKeyInPart(MoAnime* anime, MoPart* part, const MoKeyOptimizerParams& params) {
    if (!MoEditOperations::requireProject_()) return false;
    MoPartAnime* partAnime = anime ? anime->anime(part) : nullptr;
    // A null anime leaves partAnime null, so the first test ends the check before anime is
    // dereferenced.
    if (!partAnime || !anime->animePack) return false;
    executeCommand(anime->animePack, MoPartAnime::createOptimizeKeyUndo(partAnime, params, 0, -1));
    return true;
}

// True means the request was applied, not that a key was deleted: the hook may find every selected
// key worth keeping.
bool MoEditOperations::OptimizeKeyInSelection(MoAnime* anime) {
    if (!MoEditOperations::requireProject_() || !anime) return false;
    MoKeyEditRequest request;
    request.attributeScope = MoKeyEditRequest::kSelectedAttributeKeys;
    request.allKindsWhenNoKeys = true;
    request.partScope = MoKeyEditRequest::kSelectionParts;
    request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    request.includeCurrentFrame = false;
    // The hook makes the decision for each part and frame; the request itself only says which
    // kinds, parts and frames are visited.
    request.frameHook = &optimizeKeyAtFrame;
    // Deferred: every key is judged against the tracks as they were.
    applyKeyEditRequest(request, true);
    return true;
}

void MoEditOperations::optimizeKeyAtFrame(MoPart* part, int frame, const MoKeyEditRequest& request) {
    const MoProject* project = getProject_();
    if (!project) return;
    // A null part stands for the project's current part, while the animation is always the
    // project's current one.
    if (!part) part = project->currentPart_;
    MoAnime* current = project->currentAnime_;
    MoPartAnime* partAnime = current && part ? current->anime(part) : nullptr;
    if (!partAnime) return;
    for (MoAttributeKind kind : request.kinds) {
        // Signal keys are events, and instance values compare equal whatever
        // their fields: neither is ever redundant.
        if (kind == MoAttributeKind::SIGN || kind == MoAttributeKind::IPRM) continue;
        const MoAttribute* track = partAnime->getAttribute(kind);
        const MoKeyframe* key = track ? track->findKeyframe(frame) : nullptr;
        const MoKeyframe* previous = track ? track->findPrevKeyframe(frame) : nullptr;
        // The first key of a track has no previous key and is therefore kept. A missing next key
        // is no obstacle: null is passed on to isRedundantKey.
        if (!key || !previous) continue;
        // Going through deleteKeyframe means that a locked part keeps its keys, redundant or not.
        if (MoPartAnime::isRedundantKey(key, previous, track->findNextKeyframe(frame))) gEditOperations->deleteKeyframe(frame, kind, part);
    }
}
