#include "app/model/MoPartAnimeUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"

namespace {

// Reports a kind outside 0..46; the record then changes nothing.
bool checkKind(MoAttributeKind kind) {
    const int k = static_cast<int>(kind);
    const int num = static_cast<int>(MoAttributeKind::num);
    if (k >= 0 && k < num) return true;
    assertFailed(u"out of range->%s=%d is out of %d~%d", {u"attr_", k, 0, num, UnicodeString()});
    return false;
}

// Takes the track out of the part animation when it is the one there.
void eraseTrack(MoPartAnime* partAnime, MoAttributeKind kind, const MoAttribute* track) {
    const auto it = partAnime->attrKeyListDic_.find(kind);
    if (it != partAnime->attrKeyListDic_.end() && it->second == track) partAnime->attrKeyListDic_.erase(it);
}

} // namespace

// ---- adding one key ----

MoAddKeyframeUndo::MoAddKeyframeUndo(MoPartAnime* partAnime, MoAttributeKind attr, MoKeyframe* key_)
    : partAnime_(partAnime), attr_(attr), key(key_) {
    if (!checkKind(attr)) return;
    track = partAnime->getAttribute(attr);
    if (!track) {
        track = new MoAttribute(attr, partAnime);
        partAnime->attrKeyListDic_[attr] = track;
        createdTrack = true;
    }
    addUndo = MoAttribute::createAddKeyframesUndo(track, {key});
}

// A track the record made and never filled leaves the part animation
// before it is destroyed, so the part animation keeps no dangling track.
MoAddKeyframeUndo::~MoAddKeyframeUndo() {
    if (!performed && createdTrack && track && track->keyframeDic_.empty()) {
        eraseTrack(partAnime_, attr_, track);
        delete track;
    }
    if (addUndo) delete addUndo;
    else delete key;
}

void MoAddKeyframeUndo::onPerform() {
    if (!addUndo) return;
    if (track->keyframeDic_.empty()) partAnime_->attrKeyListDic_[attr_] = track;
    addUndo->perform();
    if (createdTrack) {
        requestUpdateAnimationViews(1);
        requestChangeCurrentAttribute(track->kind, 2);
        requestChangeCurveEditorKeyList(track);
    }
    requestUpdateCurveEditorAttribute(track);
}

void MoAddKeyframeUndo::onRevert() {
    if (!addUndo) return;
    addUndo->revert();
    if (track->keyframeDic_.empty()) {
        eraseTrack(partAnime_, attr_, track);
        requestUpdateCurveEditorKeys(track);
    } else {
        requestUpdateCurveEditorAttribute(track);
    }
}

void MoAddKeyframeUndo::onUpdate() { requestUpdatePartViews(partAnime_->part); }

// ---- removing the keys of one kind ----

MoRemoveKeyListUndo::MoRemoveKeyListUndo(MoPartAnime* partAnime, MoAttributeKind attr, int startTime, int endTime)
    : partAnime_(partAnime), attr_(attr) {
    if (!checkKind(attr)) return;
    list_ = partAnime->getAttribute(attr);
    if (!list_) {
        assertFailed(u"it != partAnime_->attrKeyListDic_.end()");
        return;
    }
    removeUndo = MoAttribute::createRemoveKeyframesUndo(list_, startTime, endTime);
}

MoRemoveKeyListUndo::~MoRemoveKeyListUndo() {
    delete removeUndo;
    if (performed && removedList) {
        try {
            delete removedList;
        } catch (...) {
            writeLog(MoLogLevel::error, u"Fatal error while deleting remove key list undo.");
        }
    }
}

void MoRemoveKeyListUndo::onPerform() {
    if (!removeUndo) return;
    if (list_->keyframeDic_.empty()) assertFailed(u"list_->size() > 0");
    removeUndo->perform();
    if (list_->keyframeDic_.empty()) {
        requestUpdateCurveEditorKeys(list_);
        eraseTrack(partAnime_, attr_, list_);
        removedList = list_;
    }
}

void MoRemoveKeyListUndo::onRevert() {
    if (!removeUndo) return;
    if (list_->keyframeDic_.empty()) {
        removedList = nullptr;
        partAnime_->attrKeyListDic_[attr_] = list_;
    }
    removeUndo->revert();
}

void MoRemoveKeyListUndo::onUpdate() { requestUpdatePartViews(partAnime_->part); }

// ---- composites ----

MoPartAnimeCompositeUndo::~MoPartAnimeCompositeUndo() {
    for (MoUndoCommand* inner : innerUndos) delete inner;
}

void MoPartAnimeCompositeUndo::onPerform() {
    for (MoUndoCommand* inner : innerUndos) inner->perform();
}

// First to last as well: the inner records touch different tracks.
void MoPartAnimeCompositeUndo::onRevert() {
    for (MoUndoCommand* inner : innerUndos) inner->revert();
}

MoRemoveKeyRangeUndo::MoRemoveKeyRangeUndo(MoPartAnime* partAnime, int startTime, int endTime)
    : MoPartAnimeCompositeUndo(partAnime) {
    for (const auto& [kind, track] : partAnime->attrKeyListDic_)
        if (track->hasKeyframeInRange(startTime, endTime))
            add(new MoRemoveKeyListUndo(partAnime, kind, startTime, endTime));
}

void MoSetDefaultKeysUndo::onUpdate() { requestUpdatePartViews(partAnime_->part); }
