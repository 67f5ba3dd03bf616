/*
 * Finds the nearest label or key before or after the current frame and moves the player and the
 * editor there. current and currentTracks collect the animation, the frame and the tracks to
 * search; the Get functions scan them and give -1 when nothing is found. The Has functions test
 * that result and the Move functions pass it to moveTo, which ignores -1. The frame comes from the
 * player's decoder, while the animation and part come from the current project.
 */
#include "app/editing/MoAnimeNavigation.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPlayerHost.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"

#include <vector>

namespace MoAnimeNavigation {

namespace {

MoAnimeDecoder* decoder() { return MoAnimePlayer::instance()->decoder; }

// The editor's current project: the controller is the editor state.
MoProject* project() { return MoProject::of(MoCurrentProject()); }

// The current animation and frame; false when either is missing.
bool current(MoAnime** anime, int* frame) {
    const MoProject* p = project();
    *anime = p ? p->currentAnime_ : nullptr;
    MoAnimeDecoder* d = decoder();
    if (!*anime || !d) return false;
    *frame = static_cast<int>(d->currentFrame);
    return true;
}

// The tracks of the current part to search: every one for kind -1.
bool currentTracks(MoAttributeKind kind, std::vector<const MoAttribute*>* tracks, int* frame) {
    MoAnime* anime;
    // Once this succeeds the project is known to exist, so the next line can use it without a
    // test.
    if (!current(&anime, frame)) return false;
    MoPart* part = project()->currentPart_;
    const MoPartAnime* partAnime = part ? anime->anime(part) : nullptr;
    if (!partAnime) return false;
    if (kind == MoAttributeKind::invalid) {
        for (const auto& [k, track] : partAnime->attrKeyListDic_) tracks->push_back(track);
    } else if (const MoAttribute* track = partAnime->getAttribute(kind)) {
        tracks->push_back(track);
    }
    // Also true when the part has no track of the wanted kind; the callers then search an empty
    // list and keep -1.
    return true;
}

// The player's frame, and the editor's time as the player tells it.
void moveTo(int frame) {
    if (frame == -1) return;
    // The decoder and the host are both told, since the searches here read the decoder's frame and
    // the editor has its own time.
    if (MoAnimeDecoder* d = decoder()) d->currentFrame = static_cast<float>(frame);
    MoGetPlayerHost().SetCurrentTime(frame);
}

} // namespace

// Looks at every label, so their order does not matter. With labels at 5, 20 and 40 and the
// current frame 30 the result rises from 5 to 20. A label on the current frame does not count.
int GetPrevLabelFrameofCurrentPart() {
    MoAnime* anime;
    int cur;
    if (!current(&anime, &cur)) return -1;
    int result = -1;
    for (const MoLabel* label : anime->labels)
        if (label->time < cur && label->time > result) result = label->time;
    return result;
}

// The mirror of the search above: the same labels at frame 30 give 40. Here -1 has to be tested
// separately, because no frame is smaller than it.
int GetNextLabelFrameofCurrentPart() {
    MoAnime* anime;
    int cur;
    if (!current(&anime, &cur)) return -1;
    int result = -1;
    for (const MoLabel* label : anime->labels)
        if (label->time > cur && (result == -1 || label->time < result)) result = label->time;
    return result;
}

bool AnimationHasPrevLabel() { return GetPrevLabelFrameofCurrentPart() >= 0; }
bool AnimationHasNextLabel() { return GetNextLabelFrameofCurrentPart() >= 0; }
void AnimationMoveToPrevLabel() { moveTo(GetPrevLabelFrameofCurrentPart()); }
void AnimationMoveToNextLabel() { moveTo(GetNextLabelFrameofCurrentPart()); }

// Asking for a key at or before cur - 1 leaves out a key on the current frame, so repeated calls
// keep moving back. Over several tracks the latest hit wins: 12 and 18 give 18.
int GetPrevKeyFrameofCurrentPart(MoAttributeKind kind) {
    std::vector<const MoAttribute*> tracks;
    int cur;
    if (!currentTracks(kind, &tracks, &cur)) return -1;
    int result = -1;
    for (const MoAttribute* track : tracks)
        if (const MoKeyframe* key = track->findKeyframeAtOrBefore(cur - 1))
            if (key->time > result) result = key->time;
    return result;
}

// Over several tracks the earliest following key wins: 25 and 31 give 25. Tracks without a later
// key are passed over.
int GetNextKeyFrameofCurrentPart(MoAttributeKind kind) {
    std::vector<const MoAttribute*> tracks;
    int cur;
    if (!currentTracks(kind, &tracks, &cur)) return -1;
    int result = -1;
    for (const MoAttribute* track : tracks)
        if (const MoKeyframe* key = track->findNextKeyframe(cur))
            if (result == -1 || key->time < result) result = key->time;
    return result;
}

void AnimationMoveToPrevKey(MoAttributeKind kind) { moveTo(GetPrevKeyFrameofCurrentPart(kind)); }
void AnimationMoveToNextKey(MoAttributeKind kind) { moveTo(GetNextKeyFrameofCurrentPart(kind)); }

void AnimationTogglePlayState() {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    if (player->playing) player->stop();
    else player->play();
}

} // namespace MoAnimeNavigation
