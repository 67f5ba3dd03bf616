/*
 * Undo records for deleting keys and for moving keys along the timeline. Each is a container: its
 * sub-records do the actual change, and performing or reverting runs through them. For a move,
 * storeKeys has to be called before the record is performed, since it finds the affected keys and
 * adds one sub-record per track. Performing a move also requests a new current time and, if one
 * was given, a new selection.
 */
#include "app/editing/MoKeyEditUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoPartAnime.h"
#include "app/selection/MoFrameControlSelection.h"

#include <array>

// The sub-records belong to this record and must not be owned elsewhere.
MoDeleteKeysUndo::~MoDeleteKeysUndo() {
    for (MoUndoCommand* record : subRecords) delete record;
}

void MoDeleteKeysUndo::onPerform() {
    for (MoUndoCommand* record : subRecords) record->perform();
}

// Runs in the same order as onPerform, so the sub-records must not depend on one another.
void MoDeleteKeysUndo::onRevert() {
    for (MoUndoCommand* record : subRecords) record->revert();
}

void MoDeleteKeysUndo::onUpdate() { requestUpdateAnimationViews(1); }

MoKeyListEditUndo::MoKeyListEditUndo(int firstFrame_, int lastFrame_, int fromFrame_, int toFrame_,
                                     bool moveKeysBefore_, bool moveKeysAfter_,
                                     MoFrameControlSelection* shiftedSelection_)
    : firstFrame(firstFrame_),
      lastFrame(lastFrame_),
      fromFrame(fromFrame_),
      toFrame(toFrame_),
      moveKeysBefore(moveKeysBefore_),
      moveKeysAfter(moveKeysAfter_),
      shiftedSelection(shiftedSelection_) {}

MoKeyListEditUndo::~MoKeyListEditUndo() {
    for (MoUndoCommand* record : subRecords) delete record;
}

void MoKeyListEditUndo::onPerform() {
    for (MoUndoCommand* record : subRecords) record->perform();
    // Without a shifted selection no selection change is requested, while the current time moves
    // to toFrame either way.
    if (shiftedSelection) requestChangeFrameControlSelection(*shiftedSelection);
    requestChangeCurrentTime(toFrame);
}

void MoKeyListEditUndo::onRevert() {
    for (MoUndoCommand* record : subRecords) record->revert();
}

void MoKeyListEditUndo::onUpdate() { requestUpdateAnimationViews(1); }

void MoKeyListEditUndo::storeKeys(MoPartAnime* partAnime, const std::vector<MoAttributeKind>& kinds,
                                  const std::set<std::pair<MoAttributeKind, int>>& keys) {
    std::array<std::vector<int>, static_cast<size_t>(MoAttributeKind::num)> frames;
    auto framesOf = [&](MoAttributeKind kind) -> std::vector<int>& { return frames[static_cast<size_t>(kind)]; };
    const int frameCount = partAnime->animation ? partAnime->animation->settings.frameCount : 0;
    for (MoAttributeKind kind : kinds) {
        const MoAttribute* track = partAnime->getAttribute(kind);
        if (!track) continue;
        // In a 60-frame animation with firstFrame 10, lastFrame 20 and both flags set, this takes
        // the keys at 0 to 9 and the next test those from 21 to the track's last key. Keys at 10
        // to 20 move only if they are listed in keys.
        if (moveKeysBefore && firstFrame > 0) track->getKeyTimesInRange(&framesOf(kind), 0, firstFrame - 1);
        if (moveKeysAfter && lastFrame < frameCount - 1 && track->lastKeyTime() > lastFrame)
            track->getKeyTimesInRange(&framesOf(kind), lastFrame + 1, track->lastKeyTime());
    }
    for (const auto& [kind, frame] : keys) {
        const MoAttribute* track = partAnime->getAttribute(kind);
        if (track && track->findKeyframe(frame)) framesOf(kind).push_back(frame);
    }
    const int delta = toFrame - fromFrame;
    for (int k = 0; k < static_cast<int>(MoAttributeKind::num); ++k) {
        const auto kind = static_cast<MoAttributeKind>(k);
        if (framesOf(kind).empty()) continue;
        MoAttribute* track = partAnime->getAttribute(kind);
        if (!track) {
            assertFailed(u"must exist->%s", {u"keyList"});
            continue;
        }
        // All frames of a track go into one record: moving 3 and 5 by 2 separately would put the
        // first key on the second.
        subRecords.push_back(MoAttribute::createMoveKeyframesUndo(track, &framesOf(kind), delta));
    }
}
