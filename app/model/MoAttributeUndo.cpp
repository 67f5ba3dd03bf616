/*
 * Implements the undo records for edits to one key track, and the factories that create them. A
 * constructor works out what the edit touches and saves what revert needs; onPerform and onRevert
 * switch the track between the two states, and onUpdate asks the views to refresh. Keys taken off
 * the track are kept alive, so pointers to them survive undo and redo, and the destructors of the
 * add, remove and move records delete those the track does not hold. The saved data fits only the
 * track state it was taken from, so records must be performed and reverted in strict order.
 */
#include "app/model/MoAttributeUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoPreferences.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <cmath>

namespace {

MoPart* partOf(const MoPartAnime* partAnime) { return partAnime ? partAnime->part : nullptr; }

// Copies the end handle alone; the rest of the curve stays with its key. The end handle shapes the
// stretch up to the next key, so it has to change hands when a key is put into or taken out of
// that stretch.
void takeEndHandle(MoCurve& to, const MoCurve& from) {
    to.endT = from.endT;
    to.endV = from.endV;
}

// The cell a value refers to, when it is a cell reference that resolves.
MoCell* cellOf(const MoKeyValue* value) {
    if (!value || value->valueType != MoKeyValueType::cellRef) return nullptr;
    return value->get<MoCellRef>().getCell();
}

// Does nothing without a cell or a part animation, so callers can pass the result of cellOf
// unchecked.
void registerCell(MoCell* cell, MoPartAnime* partAnime, bool add) {
    if (!cell || !partAnime) return;
    if (add) cell->addReference(partAnime);
    else cell->removeReference(partAnime);
}

} // namespace

// ---- adding keys ----

MoAddKeyframesUndo::MoAddKeyframesUndo(MoAttribute* target_, const std::vector<MoKeyframe*>& keys_)
    : keys(keys_), partAnime(target_->partAnime), target(target_), added_(keys_.size(), false) {
    // Predecessors are looked up before anything is added, so prevKeys holds only keys already on
    // the track. With a key at 0 and new keys at 10 and 20, key 0 is saved twice with the same
    // curve, and restoring it twice does no harm.
    for (MoKeyframe* k : keys) {
        if (MoKeyframe* p = target->findPrevKeyframe(k->time)) {
            prevKeys.push_back(p);
            prevCurves.push_back(p->curve);
        }
        // This copy keeps the savedPrev fields that are cleared on the key just below; each
        // perform reads them from here.
        addCurves.push_back(k->curve);
        k->curve.savedPrevEnd = false;
        k->curve.savedPrevEndT = 0.0f;
        k->curve.savedPrevEndV = 0.0f;
    }
}

MoAddKeyframesUndo::~MoAddKeyframesUndo() {
    // The record owns a key while the edit is not performed, and also one the track refused
    // because its frame was taken.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!performed || !added_[i]) delete keys[i];
}

void MoAddKeyframesUndo::onPerform() {
    const int handleFrames = MoPreferredCurveHandleFrames();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        MoKeyframe* k = keys[i];
        added_[i] = target->addKeyframe(k);
        if (!added_[i]) continue;
        // Looked up again here, because the predecessor may now be a key added earlier in this
        // loop.
        MoKeyframe* p = target->findPrevKeyframe(k->time);
        if (!p) continue;
        // The new key splits a stretch. With keys at 0 and 20 and a new one at 10, key 10 takes
        // over the end handle of key 0, which led up to 20. Key 0 then gets the handle saved with
        // the new key or, without one, the default from the preferences. The order matters: the
        // old handle must be copied before it is overwritten.
        takeEndHandle(k->curve, p->curve);
        const MoCurve& saved = addCurves[i];
        if (saved.savedPrevEnd) {
            p->curve.endT = saved.savedPrevEndT;
            p->curve.endV = saved.savedPrevEndV;
        } else {
            p->curve.endT = -static_cast<float>(handleFrames);
            p->curve.endV = 0.0f;
        }
    }
}

void MoAddKeyframesUndo::onRevert() {
    // Skips refused keys: their frame belongs to another key, which has to stay on the track.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (added_[i]) target->removeKeyframe(keys[i]->time, false);
    for (std::size_t i = 0; i < prevKeys.size(); ++i) takeEndHandle(prevKeys[i]->curve, prevCurves[i]);
}

void MoAddKeyframesUndo::onUpdate() {
    requestUpdatePartViews(partOf(partAnime));
    requestUpdateCurveEditorAttribute(target);
}

// ---- removing keys ----

MoRemoveKeyframesUndo::MoRemoveKeyframesUndo(MoAttribute* target_, const std::vector<int>& times)
    : partAnime(target_->partAnime), target(target_) {
    for (int time : times) {
        MoKeyframe* k = target->findKeyframe(time);
        // A frame listed twice must not hand the record one key twice.
        if (k && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    // Saved while all the keys are still on the track. A key without a predecessor leaves no
    // entry, so prevCurves can be shorter than keys and is not indexed like it.
    for (MoKeyframe* k : keys)
        if (const MoKeyframe* p = target->findPrevKeyframe(k->time)) prevCurves.push_back(p->curve);
}

MoRemoveKeyframesUndo::~MoRemoveKeyframesUndo() {
    // Once performed, the keys are off the track and belong to this record; before that, or after
    // a revert, the track owns them.
    if (performed)
        for (MoKeyframe* k : keys) delete k;
}

void MoRemoveKeyframesUndo::onPerform() {
    for (MoKeyframe* k : keys) {
        // Joins two stretches into one: with keys at 0, 10 and 20, removing 10 gives its end
        // handle to key 0, which now runs up to 20.
        if (MoKeyframe* p = target->findPrevKeyframe(k->time)) takeEndHandle(p->curve, k->curve);
        target->removeKeyframe(k->time, false);
    }
}

void MoRemoveKeyframesUndo::onRevert() {
    std::size_t i = 0;
    // Goes in the constructor's order so that i stays in step with prevCurves, which relies on
    // ascending frames. With 10 and 20 removed from 0, 10 and 20, adding 10 restores the handle of
    // key 0, then adding 20 restores that of key 10.
    for (MoKeyframe* k : keys) {
        target->addKeyframe(k);
        MoKeyframe* p = target->findPrevKeyframe(k->time);
        if (p && i < prevCurves.size()) takeEndHandle(p->curve, prevCurves[i++]);
    }
}

void MoRemoveKeyframesUndo::onUpdate() {
    requestUpdatePartViews(partOf(partAnime));
    requestUpdateCurveEditorAttribute(target);
}

// ---- moving keys ----

MoMoveKeyframesUndo::MoMoveKeyframesUndo(MoAttribute* target_, const std::vector<int>& times, int delta_)
    : partAnime(target_->partAnime), target(target_), delta(delta_) {
    // Descending and without duplicates: shift depends on this order, and so does the binary
    // search below.
    std::vector<int> sorted = times;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int time : sorted)
        if (MoKeyframe* k = target->findKeyframe(time)) moveKeys.push_back(k);

    const MoAnime* animation = partAnime ? partAnime->animation : nullptr;
    for (auto it = moveKeys.begin(); it != moveKeys.end();) {
        MoKeyframe* k = *it;
        // Computed in 64 bits, so a large delta cannot overflow before the range checks.
        const long long d = static_cast<long long>(k->time) + delta;
        // A key on a target frame is dropped only if it is not moving itself. Moving 0 and 5 by 5
        // with a key at 10 drops key 10, while key 5 is spared because it makes room for key 0.
        const bool listed = std::binary_search(sorted.begin(), sorted.end(), d, std::greater<long long>());
        if (!listed && d >= INT32_MIN && d <= INT32_MAX)
            if (MoKeyframe* overwritten = target->findKeyframe(static_cast<int>(d))) dropKeys.push_back(overwritten);
        // A key that would leave the animation is dropped instead of moved: with 10 frames, key 8
        // moved by 3 would land on 11. Without an animation only the lower bound and the int range
        // apply.
        if (d < 0 || d > INT32_MAX || (animation && d >= animation->settings.frameCount)) {
            dropKeys.push_back(k);
            it = moveKeys.erase(it);
        } else {
            ++it;
        }
    }
}

MoMoveKeyframesUndo::~MoMoveKeyframesUndo() {
    // After a perform the dropped keys are off the track and belong to this record; the moved keys
    // always stay the track's.
    if (performed)
        for (MoKeyframe* k : dropKeys) delete k;
}

void MoMoveKeyframesUndo::shift(int n) {
    // The key's time and its index in the map have to change together, or later lookups by frame
    // would miss it.
    auto move = [&](MoKeyframe* k) {
        target->keyframeDic_.erase(k->time);
        k->time += n;
        if (target->keyframeDic_.count(k->time))
            assertFailed(u"target_->keyframeDic_.find(e->time) == target_->keyframeDic_.end()");
        target->keyframeDic_[k->time] = k;
    };
    // The keys are in descending order. Moving later starts with the highest and moving earlier
    // with the lowest, so each key enters a frame that is already vacated: for 0 and 5 moved by 5,
    // key 5 goes to 10 before key 0 goes to 5.
    if (n >= 1) std::for_each(moveKeys.begin(), moveKeys.end(), move);
    else std::for_each(moveKeys.rbegin(), moveKeys.rend(), move);
}

void MoMoveKeyframesUndo::onPerform() {
    // The dropped keys go first, because the moved ones may need their frames.
    for (MoKeyframe* k : dropKeys) target->removeKeyframe(k->time, false);
    shift(delta);
}

void MoMoveKeyframesUndo::onRevert() {
    // The mirror of perform: the moved keys have to leave before the dropped ones can return to
    // their frames.
    shift(-delta);
    for (MoKeyframe* k : dropKeys) target->addKeyframe(k);
}

void MoMoveKeyframesUndo::onUpdate() {
    requestUpdateAnimationViews(1);
    requestUpdateCurveEditorAttribute(target);
}

// ---- scaling key positions ----

MoScaleTrackKeyPosUndo::MoScaleTrackKeyPosUndo(MoAttribute* target_, int oldLength, int newLength,
                                               std::vector<MoKeyframe*>* droppedOut)
    : target(target_) {
    // Avoids a division by zero and leaves steps empty, so performing or reverting the record does
    // nothing.
    if (oldLength <= 0 || newLength < 0 || newLength == oldLength) return;
    std::vector<int> times;
    for (const auto& [time, key] : target->keyframeDic_) times.push_back(time);
    // Stretching starts with the last key, shrinking with the first, so that a key does not land
    // on one still waiting to move. From length 10 to 20, key 8 goes to 16 before key 4 goes to 8.
    if (newLength > oldLength) std::reverse(times.begin(), times.end());
    for (int t : times) {
        if (t == 0) continue;
        // Rounds toward zero, so shrinking can merge keys: from 30 to 10, frames 3 and 4 both
        // become 1, and the later key replaces the earlier.
        const double scaled = std::trunc(static_cast<double>(t) * newLength / oldLength);
        long long d = static_cast<long long>(scaled);
        // Protects the key at frame 0. From 100 to 10, key 5 scales to 0; the target -1 makes the
        // move step drop key 5 instead of overwriting key 0.
        if (d == 0 && target->findKeyframe(0)) d = -1;
        const long long move = d - t;
        if (move < INT32_MIN || move > INT32_MAX) continue;
        // Each step is planned on the track as the earlier steps left it, so it is performed right
        // away. It also checks the animation's current frame count: when stretching, that must
        // already be the new length, or keys beyond the old end are dropped.
        auto step = std::make_unique<MoMoveKeyframesUndo>(target, std::vector<int>{t}, static_cast<int>(move));
        {
            MoViewUpdatesHeld views;
            step->perform();
        }
        steps.push_back(std::move(step));
    }
    // Reported only when shrinking. The pointers are not handed over: the revert below puts these
    // keys back on the track.
    if (newLength < oldLength && droppedOut)
        for (const auto& step : steps) droppedOut->insert(droppedOut->end(), step->dropKeys.begin(), step->dropKeys.end());
    // Leaves the track as it was found; the edit takes effect only when the record is performed.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)->revert();
}

void MoScaleTrackKeyPosUndo::onPerform() {
    // Same order as in the constructor, since each step fits only the state left by the one
    // before; revert goes backwards for the same reason.
    for (const auto& step : steps) step->perform();
}

void MoScaleTrackKeyPosUndo::onRevert() {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)->revert();
}

void MoScaleTrackKeyPosUndo::onUpdate() {
    requestUpdateAnimationViews(1);
    requestUpdateCurveEditorAttribute(target);
}

// ---- changing a key or a value ----

MoChangeKeyframeUndo::MoChangeKeyframeUndo(MoAttribute* target_, MoKeyframe* key_, const MoKeyframe* source)
    : oldKey(key_->duplicate()), newKey(source->duplicate()), partAnime(target_->partAnime), target(target_),
      key(key_) {
    if (key->time != source->time) {
        assertFailed(u"target->time == src->time");
        // The key keeps its frame, so the track's order stays true.
        newKey->time = key->time;
    }
}

void MoChangeKeyframeUndo::assign(const MoKeyframe& from) {
    // The old cell must be unregistered before the assignment, because afterwards the key's value
    // no longer leads to it. The second lookup then finds the new cell.
    registerCell(cellOf(key->value), partAnime, false);
    *key = from;
    registerCell(cellOf(key->value), partAnime, true);
}

void MoChangeKeyframeUndo::onPerform() { assign(*newKey); }
void MoChangeKeyframeUndo::onRevert() { assign(*oldKey); }

void MoChangeKeyframeUndo::onUpdate() {
    requestUpdateAnimationViews(1);
    requestUpdateCurveEditorAttribute(target);
}

// Like the key record, but exchanges just the value, leaving the key's time and curve alone. The
// value is not owned and must outlive the record's use.
MoChangeKeyValueUndo::MoChangeKeyValueUndo(MoAttribute* target_, MoKeyValue* value_, const MoKeyValue* source)
    : oldValue(value_->duplicate()), newValue(source->duplicate()), value(value_), partAnime(target_->partAnime),
      target(target_) {}

void MoChangeKeyValueUndo::assign(const MoKeyValue& from) {
    registerCell(cellOf(value), partAnime, false);
    *value = from;
    registerCell(cellOf(value), partAnime, true);
}

void MoChangeKeyValueUndo::onPerform() { assign(*newValue); }
void MoChangeKeyValueUndo::onRevert() { assign(*oldValue); }

void MoChangeKeyValueUndo::onUpdate() {
    // Looks at the cell the value refers to now, so perform checks the new cell and revert the old
    // one.
    if (const MoCell* cell = cellOf(value); cell && cell->ismesh) requestUpdateModel(nullptr, 0);
    requestUpdateAnimationViews(1);
    requestUpdateCurveEditorAttribute(target);
}

// Starts with the kinds below validNum selected; those from validNum on are left out.
MoKeyOptimizerParams::MoKeyOptimizerParams() {
    for (int k = 0; k < static_cast<int>(MoAttributeKind::validNum); ++k) kinds.insert(static_cast<MoAttributeKind>(k));
}

// ---- factories ----

MoAddKeyframesUndo* MoAttribute::createAddKeyframesUndo(MoAttribute* target, const std::vector<MoKeyframe*>& keys) {
    return new MoAddKeyframesUndo(target, keys);
}

MoRemoveKeyframesUndo* MoAttribute::createRemoveKeyframesUndo(MoAttribute* target, const std::vector<int>* times) {
    return new MoRemoveKeyframesUndo(target, *times);
}

MoRemoveKeyframesUndo* MoAttribute::createRemoveKeyframesUndo(MoAttribute* target, int time) {
    // The braces make a list holding this one frame, not a list of that length.
    return new MoRemoveKeyframesUndo(target, {time});
}

MoRemoveKeyframesUndo* MoAttribute::createRemoveKeyframesUndo(MoAttribute* target, int startTime, int endTime) {
    // Every frame of the range in ascending order; frames without a key are
    // skipped anyway, so only the keys' frames are listed.
    std::vector<int> times;
    // An end at or before the start means the start frame alone: 10 to 3 removes just the key at
    // 10.
    if (endTime > startTime) target->getKeyTimesInRange(&times, startTime, endTime);
    else times.push_back(startTime);
    return new MoRemoveKeyframesUndo(target, times);
}

MoMoveKeyframesUndo* MoAttribute::createMoveKeyframesUndo(MoAttribute* target, const std::vector<int>* times,
                                                          int delta) {
    return new MoMoveKeyframesUndo(target, *times, delta);
}

MoMoveKeyframesUndo* MoAttribute::createMoveKeyframesUndo(MoAttribute* target, int time, int delta) {
    return new MoMoveKeyframesUndo(target, {time}, delta);
}

MoScaleTrackKeyPosUndo* MoAttribute::createScaleKeyPosUndo(MoAttribute* target, int oldLength, int newLength,
                                                           std::vector<MoKeyframe*>* droppedOut) {
    return new MoScaleTrackKeyPosUndo(target, oldLength, newLength, droppedOut);
}

MoChangeKeyframeUndo* MoKeyframe::createChangeUndo(MoAttribute* track, MoKeyframe* target, const MoKeyframe* source) {
    return new MoChangeKeyframeUndo(track, target, source);
}

// The track is passed along because the value does not name its part animation, which the cell
// registration needs.
MoChangeKeyValueUndo* MoKeyValue::createChangeUndo(MoAttribute* track, MoKeyValue* target,
                                                   const MoKeyValue* newValue) {
    return new MoChangeKeyValueUndo(track, target, newValue);
}
