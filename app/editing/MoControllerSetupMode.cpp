// Setup mode, the setup-merged key track and the play range.
#include "app/editing/MoController.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/MoVolatileAttrKeyList.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

namespace {

MoAttribute* trackOfPart(MoAnime* anime, MoPart* part, MoAttributeKind kind) {
    if (!anime) return nullptr;
    const MoPartAnime* partAnime = anime->anime(part);
    return partAnime ? partAnime->getAttribute(kind) : nullptr;
}

// The first animation of the pack, in name order, whose setup flag is as asked.
MoAnime* firstAnime(const MoAnime* member, bool isSetup) {
    if (!member || !member->animePack) return nullptr;
    for (const auto& [name, anime] : member->animePack->animes_)
        if (anime->isSetup == isSetup) return anime;
    return nullptr;
}

} // namespace

// Entering setup mode remembers the animation shown and moves to the first setup animation of its
// pack. Leaving returns to the remembered one if it still fits, else to the first animation of the
// current pack that is not a setup one. For example, entering from walk and leaving while walk's
// setup animation is current returns to walk. When neither choice yields an animation, the mode
// still changes and the current animation is kept.
void MoController::ChangeSetupMode(bool setup) {
    if (!project || IsModeSetup() == setup) return;
    MoAnime* current = getAnimation_();
    if (setup && current && current->isSequenceAnime) return;
    MoLayoutHost* layout = MoGetControllerHosts().layout;
    // A copy, because selectedParts hands out the canvas's own vector, which may change during the
    // switch before the selection is put back.
    const std::vector<MoPart*> saved = layout ? layout->selectedParts() : std::vector<MoPart*>();

    gEditOperations->ChangeAnimationSetupmode(setup);
    MoAnime* next = nullptr;
    if (setup) {
        // Null when a setup animation was already current; leaving then falls back to firstAnime.
        animeBeforeSetup = current && !current->isSetup ? current : nullptr;
        next = firstAnime(current, true);
    } else if (isLiveAnime(animeBeforeSetup) && !animeBeforeSetup->isSetup &&
               animeBeforeSetup->getMySetupAnimation() == current) {
        // Reached only after isLiveAnime has found the pointer in the project, so the later tests
        // can read through it.
        next = animeBeforeSetup;
    } else {
        next = firstAnime(current, false);
    }
    if (next) {
        SetCurrentAnime(next);
        restoreLayoutSelection(saved);
    }
    MoViewUpdater::UpdateSetupMode();
}

void MoController::ToggleSetupMode() {
    if (project) ChangeSetupMode(!IsModeSetup());
}

void MoController::restoreLayoutSelection(const std::vector<MoPart*>& saved) {
    MoLayoutHost* layout = MoGetControllerHosts().layout;
    if (!layout) return;
    std::vector<MoPart*>& selection = layout->selectedParts();
    if (&selection == &saved) return;
    selection = saved;
}

bool MoController::isLiveAnime(const MoAnime* anime) const {
    // Compares addresses only: a deleted animation must not be read.
    if (!anime || !project) return false;
    for (const auto& [path, pack] : project->animepacks_)
        for (const auto& [name, member] : pack->animes_)
            if (member == anime) return true;
    return false;
}

// Callers must use the returned track and not out, which is filled only when both tracks are
// merged. Animation keys at 5 and 10 with a setup key give a list at 0, 5 and 10. Keys at 0 and 10
// return the animation's own track, and no keys return the setup track, which may be null.
MoAttribute* MoController::makeSetupMergedKeyList(MoVolatileAttrKeyList* out, MoPart* part, MoAttributeKind kind,
                                                  MoAnime* setupAnime, MoAnime* anime) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= static_cast<int>(MoAttributeKind::num)) {
        assertFailed(u"out of range->%s=%d is out of %d~%d",
                     {u"attr", index, 0, static_cast<int>(MoAttributeKind::num), UnicodeString()});
        return nullptr;
    }
    MoAttribute* setupTrack = trackOfPart(setupAnime, part, kind);
    MoAttribute* track = trackOfPart(anime, part, kind);
    if (!track || track->keyframeDic_.empty()) return setupTrack;
    if (track->keyframeDic_.begin()->first == 0 || !setupTrack || setupTrack->keyframeDic_.empty()) return track;
    out->kind = kind;
    out->partAnime = track->partAnime;
    out->keyframeDic_ = track->keyframeDic_;
    // The first setup key is used whatever its own frame is; in the merged list it stands at frame
    // 0.
    out->keyframeDic_[0] = setupTrack->keyframeDic_.begin()->second;
    return out;
}

void MoController::SetPlayRange(int first, int last) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    // GetPlayRange reads the range back from the player alone; the timeline is only told what to
    // show.
    if (hosts.player) hosts.player->setPlayRange(true, first, last);
    if (hosts.timeline) {
        hosts.timeline->setPlayArea(first, last);
        hosts.timeline->repaintChartSlider();
    }
}

// Either pointer may be null. A result of 0 means no range is set, though first and last are still
// written.
int MoController::GetPlayRange(int* first, int* last) const {
    const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
    const int from = player ? player->playRangeFirst() : 0;
    const int to = player ? player->playRangeLast() : 0;
    if (first) *first = from;
    if (last) *last = to;
    // Both ends count, so 10 to 19 is 10 frames.
    return player && player->playRangeSet() ? to - from + 1 : 0;
}

void MoController::ClearPlayRange() {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.player) hosts.player->setPlayRange(false, 0, 0);
    if (hosts.timeline) {
        hosts.timeline->clearPlayArea();
        hosts.timeline->repaintChartSlider();
    }
}
