/*
 * Gives the animation operations the current frame, a play range kept in this file and a way to
 * replace the timeline's key selection.
 */
#include "app/editing/MoAnimeEditSupport.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"

namespace {

// set is kept apart from the ends, since 0 to 0 is also a valid range of one frame.
struct PlayRange {
    bool set = false;
    int first = 0;
    int last = 0;
} gPlayRange;

} // namespace

int MoAnimeEditCurrentTime() {
    const MoAnime* anime = gController.getAnimation_();
    return anime ? anime->currentFrame : 0;
}

int MoAnimeEditGetPlayRange(int* first, int* last) {
    if (first) *first = gPlayRange.first;
    if (last) *last = gPlayRange.last;
    // Both ends count: 10 to 19 gives 19 - 10 + 1 = 10 frames.
    return gPlayRange.set ? gPlayRange.last - gPlayRange.first + 1 : 0;
}

void MoAnimeEditSetPlayRange(int first, int last) { gPlayRange = {true, first, last}; }

void MoAnimeEditClearPlayRange() { gPlayRange = {}; }

void MoAnimeEditSelectPartKeys(const std::vector<std::pair<MoPart*, int>>& keys) {
    MoFrameControlSelection selection;
    for (const auto& [part, frame] : keys) selection.selectPartKey(part, frame);
    gController.SetFrameControlSelection(selection);
}
