// Setting the value of one key: one body for the thirteen value types.

#include "app/editing/MoEditOperations.h"

#include "app/editing/MoKeyEditSupport.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/undo/MoUndoGroupSection.h"

#include <cmath>
#include <memory>

namespace {

// Needs operator== on the value type; a type that should be judged differently gets a
// specialization, as below.
template <typename T>
bool sameKeyValue(const T& a, const T& b) {
    return a == b;
}

// An instance value never counts as changed.
template <>
bool sameKeyValue(const MoInstanceAttr&, const MoInstanceAttr&) {
    return true;
}

// Values reached through a merge stay inside the kind's range; the bounds
// are floats, integers are compared through float and truncated back.
template <typename T>
void clampToRange(MoAttributeKind, T&) {}

// Types without a specialization use the empty template above and pass unchanged, so only float
// and int are ever limited.
template <>
void clampToRange(MoAttributeKind kind, float& value) {
    const MoAttributeTraits& traits = MoAttributeTraitsTable::get(kind);
    if (value < traits.minValue) value = traits.minValue;
    else if (value > traits.maxValue) value = traits.maxValue;
}

template <>
void clampToRange(MoAttributeKind kind, int& value) {
    // With a maximum of 10.5, the integer 12 becomes 10.5 and is stored as 10. Truncation goes
    // toward zero, so with a minimum of -2.5 the value -4 ends as -2, still inside the range.
    float asFloat = static_cast<float>(value);
    clampToRange(kind, asFloat);
    value = static_cast<int>(std::trunc(asFloat));
}

template <typename T>
void setKeyValueOf(MoEditOperations& ops, MoAttributeKind kind, const T& value, bool createKey, MoPart* part,
                   int frame, MoKeyValueOperation merge, MoAnime* anime) {
    // Opened before a key can be added, so creating the key and changing its value are undone
    // together.
    MoUndoGroupSection group;
    if (!part) part = MoCurrentKeyPart();
    // Frame -1 means the current key time, just as a null part or animation means the current one.
    if (frame == -1) frame = MoCurrentKeyTime();
    if (!anime) anime = MoCurrentKeyAnime();
    if (!part || !anime) return;

    MoPartAnime* partAnime = anime->anime(part);
    MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    MoKeyframe* key = track ? track->findKeyframe(frame) : nullptr;
    if (!key) {
        // A plain set expects the key to exist and asserts when it does not. A merge may be run
        // over frames without a key, so it skips them quietly.
        if (!createKey) {
            if (!merge) assertFailed(u"must exist->%s", {u"keyframe"});
            return;
        }
        // Adding the key may bring a part animation and a track into being, so partAnime is filled
        // in by the call and the track is looked up again.
        key = ops.addKeyframe(frame, kind, part, &partAnime, anime);
        track = partAnime ? partAnime->getAttribute(kind) : nullptr;
        if (!track) {
            assertFailed(u"must exist->%s", {u"list"});
            return;
        }
        // addKeyframe gives null for a locked part, for example; without a key there is no value
        // to change.
        if (!key) return;
    } else if (!merge && sameKeyValue(key->value->get<T>(), value) && !MoEditOperations::isUndoRecording()) {
        // Only an unrecorded plain set stops here on an equal value. While undo is recording, the
        // command is executed even if nothing differs.
        return;
    }

    // All changes go into a duplicate, so the command below still sees the old value in the key.
    // The duplicate is freed when this function returns.
    const std::unique_ptr<MoKeyValue> newValue(key->value->duplicate());
    if (merge) {
        // The merge receives the copy to write, the current value and the requested one. A merge
        // that adds would turn a current 5 and a requested 3 into 8, which is then clamped; a
        // plain set is stored as given.
        MoKeyValueOf<T> requested(value);
        requested.init_();
        merge(newValue.get(), key->value, &requested);
        clampToRange(kind, newValue->get<T>());
    } else {
        newValue->set<T>(value);
    }
    MoEditOperations::executeCommand(anime->animePack, MoKeyValue::createChangeUndo(track, key->value, newValue.get()));
    // An unrecorded change queues no view update: the player and the
    // preview window are told to redraw here.
    if (!MoEditOperations::isUndoRecording()) MoAnimePlayer::instance()->requestRedraw();
}

} // namespace

// T may be a const reference: setKeyValueOf deduces the bare type from the argument, so get, set
// and MoKeyValueOf work with MoCellRef and not with a reference to it.
#define MO_SET_KEY_VALUE(T)                                                                                        \
    void MoEditOperations::setKeyValue(MoAttributeKind kind, T value, bool createKey, MoPart* part, int frame,     \
                                       MoKeyValueOperation merge, MoAnime* anime) {                               \
        setKeyValueOf(*this, kind, value, createKey, part, frame, merge, anime);                                   \
    }

// A further value type needs a line in this list and a matching declaration in the class.
MO_SET_KEY_VALUE(bool)
MO_SET_KEY_VALUE(int)
MO_SET_KEY_VALUE(float)
MO_SET_KEY_VALUE(const MoCellRef&)
MO_SET_KEY_VALUE(const MoPartsColorAnime&)
MO_SET_KEY_VALUE(const MoColorBlendAnime&)
MO_SET_KEY_VALUE(const MoShaderAnime&)
MO_SET_KEY_VALUE(const MoVertexAnime&)
MO_SET_KEY_VALUE(const MoUserData&)
MO_SET_KEY_VALUE(const MoSignalAttr&)
MO_SET_KEY_VALUE(const MoInstanceAttr&)
MO_SET_KEY_VALUE(const MoEffectAttr&)
MO_SET_KEY_VALUE(const MoDeformAttr&)

#undef MO_SET_KEY_VALUE
