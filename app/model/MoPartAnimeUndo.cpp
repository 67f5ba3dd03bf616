#include "app/model/MoPartAnimeUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPartAnime.h"

namespace {

MoPart* partOf(const MoPartAnime* partAnime) { return partAnime ? partAnime->part : nullptr; }

// Takes the track out of the map when it is the one entered there.
void detach(MoPartAnime* partAnime, MoAttributeKind kind, const MoAttribute* track) {
    const auto it = partAnime->attrKeyListDic_.find(kind);
    if (it != partAnime->attrKeyListDic_.end() && it->second == track) partAnime->attrKeyListDic_.erase(it);
}

} // namespace

MoAddKeyframeUndo::~MoAddKeyframeUndo() {
    if (!performed && createdTrack && track) {
        // A command dropped unperformed must not leave the part animation
        // pointing at the track it frees.
        if (partAnime_) detach(partAnime_, attr_, track);
        addUndo.reset();
        delete track;
    }
}

void MoAddKeyframeUndo::onPerform() {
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
    addUndo->revert();
    if (track->keyframeDic_.empty()) {
        detach(partAnime_, attr_, track);
        requestUpdateCurveEditorKeys(track);
    } else {
        requestUpdateCurveEditorAttribute(track);
    }
}

void MoAddKeyframeUndo::onUpdate() { requestUpdatePartViews(partOf(partAnime_)); }

MoRemoveKeyListUndo::~MoRemoveKeyListUndo() {
    removeUndo.reset();
    if (performed && removedList) delete removedList;
}

void MoRemoveKeyListUndo::onPerform() {
    if (!list_) return;
    if (list_->keyframeDic_.empty()) assertFailed(u"list_->size() > 0");
    removeUndo->perform();
    if (list_->keyframeDic_.empty()) {
        requestUpdateCurveEditorKeys(list_);
        detach(partAnime_, attr_, list_);
        removedList = list_;
    }
}

void MoRemoveKeyListUndo::onRevert() {
    if (!list_) return;
    if (list_->keyframeDic_.empty()) {
        removedList = nullptr;
        partAnime_->attrKeyListDic_[attr_] = list_;
    }
    removeUndo->revert();
}

void MoRemoveKeyListUndo::onUpdate() { requestUpdatePartViews(partOf(partAnime_)); }

void MoPartAnimeCompositeUndo::onPerform() {
    for (const auto& inner : innerUndos) inner->perform();
}

void MoPartAnimeCompositeUndo::onRevert() {
    for (const auto& inner : innerUndos) inner->revert();
}

void MoSetDefaultKeysUndo::onUpdate() { requestUpdatePartViews(partOf(partAnime_)); }
