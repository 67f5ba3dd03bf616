/*
 * Implements one animated attribute of a part as a track of keyframes, kept in a map sorted by
 * frame. The track owns its keys, and for CELL tracks it also keeps the cells' references to the
 * part animation in step as keys enter and leave. Evaluation looks up the surrounding keys and
 * interpolates, holds a key's value, or falls back to the setup animation or the kind's initial
 * value. Saving and loading publish the track through currentSerializing while its keys are
 * processed.
 */
#include "app/model/MoAttribute.h"

#include "app/foundation/MoScopedValue.h"
#include "app/model/MoSerializingInstance.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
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
#include "app/serialization/MoValueTextForms.h"

#include <algorithm>
#include <memory>

MoAttribute* MoAttribute::currentSerializing = nullptr;

namespace {

// Names made once: they are used per track and per key.
const UnicodeString kTag(u"tag");
const UnicodeString kKey(u"key");

} // namespace

MoAttribute::MoAttribute(MoAttributeKind kind_, MoPartAnime* partAnime_) : kind(kind_), partAnime(partAnime_) {
    classId = MoClassId::attrKeyList;
}

// Keys are duplicated, so the two tracks share none. The copy keeps the same partAnime, and
// addKeyframe registers its cells a second time for it.
MoAttribute::MoAttribute(const MoAttribute& other) : MoDataObject(), kind(other.kind), partAnime(other.partAnime) {
    classId = MoClassId::attrKeyList;
    for (const auto& [time, key] : other.keyframeDic_) addKeyframe(key->duplicate());
}

MoAttribute::~MoAttribute() {
    initialize();
    MoKeyEdits::note();
}

UnicodeString MoAttribute::ToString() const {
    UnicodeString text;
    for (const auto& [time, key] : keyframeDic_) text += key->ToString();
    return text;
}

// Adds or drops the part animation's reference on the cell a key shows; other kinds, tracks
// without a part animation and unresolved cells are ignored. The cell is read from the key at the
// moment of the call, so changing a key's cell while it is in the track requires unregistering
// first and registering again afterwards.
void MoAttribute::registerCell(const MoKeyframe* key, bool add) const {
    if (kind != MoAttributeKind::CELL || !partAnime || !key->value ||
        key->value->valueType != MoKeyValueType::cellRef)
        return;
    MoCell* cell = key->value->get<MoCellRef>().getCell();
    if (!cell) return;
    if (add) cell->addReference(partAnime);
    else cell->removeReference(partAnime);
}

void MoAttribute::initialize() {
    for (const auto& [time, key] : keyframeDic_) {
        // Unregistering needs the key's value, so it has to precede the delete.
        registerCell(key, false);
        delete key;
    }
    keyframeDic_.clear();
}

// On success the track owns the key. If the frame is taken, the existing key stays, false is
// returned and the caller still owns the rejected one.
bool MoAttribute::addKeyframe(MoKeyframe* key) {
    if (!keyframeDic_.emplace(key->time, key).second) {
        assertFailed(u"must be empty->%s", {u"key", UnicodeString()});
        return false;
    }
    registerCell(key, true);
    return true;
}

// With deleteKey false the key is only detached and the caller becomes its owner. Returns false
// when the frame has no key.
bool MoAttribute::removeKeyframe(int time, bool deleteKey) {
    const auto it = keyframeDic_.find(time);
    if (it == keyframeDic_.end()) return false;
    MoKeyframe* key = it->second;
    registerCell(key, false);
    keyframeDic_.erase(it);
    if (deleteKey) delete key;
    return true;
}

// An end of -1 means up to the last key. Otherwise the end frame is included: for end 20,
// upper_bound stops just behind a key at 20.
MoKeyframeMap::const_iterator MoAttribute::rangeEnd(int start, int end) const {
    return end == -1 ? keyframeDic_.end() : keyframeDic_.upper_bound(end);
}

void MoAttribute::removeKeyframesInRange(int start, int end) {
    // Bounds may come in either order, so 20 to 10 is handled as 10 to 20; -1 is exempt because it
    // marks an open end.
    if (end != -1 && end < start) std::swap(start, end);
    const auto first = keyframeDic_.lower_bound(start);
    const auto stop = rangeEnd(start, end);
    // Only the key objects are deleted in the loop; the map nodes stay valid until the whole range
    // is erased at once.
    for (auto it = first; it != stop; ++it) {
        registerCell(it->second, false);
        delete it->second;
    }
    keyframeDic_.erase(first, stop);
}

void MoAttribute::shiftKeyframes(int from, int delta) {
    if (keyframeDic_.empty() || delta == 0) return;
    // The keys are listed first because the loop below rearranges the map while it works.
    std::vector<MoKeyframe*> moving;
    for (auto it = keyframeDic_.lower_bound(from); it != keyframeDic_.end(); ++it) moving.push_back(it->second);
    // Moving later, the last key goes first so that no key lands on one still waiting. With keys
    // at 10 and 12 and a delta of 2, 12 moves to 14 and then 10 takes the free 12; in ascending
    // order 10 would have deleted the key at 12. Moving earlier, ascending order serves the same
    // purpose.
    if (delta > 0) std::reverse(moving.begin(), moving.end());
    for (MoKeyframe* key : moving) {
        // The entry is removed under the old time before the time changes, since the map key must
        // equal the keyframe's own time.
        keyframeDic_.erase(key->time);
        key->time += delta;
        // A negative delta can reach keys in front of from: with keys at 5 and 10, from 8 and
        // delta -5, the key from 10 replaces the one at 5.
        const auto taken = keyframeDic_.find(key->time);
        if (taken != keyframeDic_.end()) {
            // The replaced key leaves the track for good.
            registerCell(taken->second, false);
            delete taken->second;
            keyframeDic_[key->time] = key;
        } else {
            keyframeDic_.emplace(key->time, key);
        }
    }
}

MoKeyframe* MoAttribute::firstKeyframe() const {
    return keyframeDic_.empty() ? nullptr : keyframeDic_.begin()->second;
}

MoKeyframe* MoAttribute::lastKeyframe() const {
    return keyframeDic_.empty() ? nullptr : keyframeDic_.rbegin()->second;
}

MoKeyframe* MoAttribute::findKeyframe(int time) const {
    const auto it = keyframeDic_.find(time);
    return it == keyframeDic_.end() ? nullptr : it->second;
}

// A key exactly on the frame counts, unlike in findPrevKeyframe: with keys at 10 and 20, frame 20
// gives the key at 20 here and the one at 10 there.
MoKeyframe* MoAttribute::findKeyframeAtOrBefore(int time) const {
    auto it = keyframeDic_.upper_bound(time);
    return it == keyframeDic_.begin() ? nullptr : std::prev(it)->second;
}

MoKeyframe* MoAttribute::findPrevKeyframe(int time) const {
    auto it = keyframeDic_.lower_bound(time);
    return it == keyframeDic_.begin() ? nullptr : std::prev(it)->second;
}

// Strictly after the frame; null when the last key is at or before it.
MoKeyframe* MoAttribute::findNextKeyframe(int time) const {
    const auto it = keyframeDic_.upper_bound(time);
    return it == keyframeDic_.end() ? nullptr : it->second;
}

// -1 stands for an empty track.
int MoAttribute::lastKeyTime() const { return keyframeDic_.empty() ? -1 : keyframeDic_.rbegin()->first; }

void MoAttribute::getKeyframesInRange(std::vector<MoKeyframe*>* out, int start, int end) const {
    // Results are appended in frame order; whatever out already holds is kept.
    if (end != -1 && end < start) std::swap(start, end);
    for (auto it = keyframeDic_.lower_bound(start), stop = rangeEnd(start, end); it != stop; ++it)
        out->push_back(it->second);
}

void MoAttribute::getKeyTimesInRange(std::vector<int>* out, int start, int end) const {
    if (end != -1 && end < start) std::swap(start, end);
    for (auto it = keyframeDic_.lower_bound(start), stop = rangeEnd(start, end); it != stop; ++it)
        out->push_back(it->first);
}

bool MoAttribute::hasKeyframeInRange(int start, int end) const {
    const auto it = keyframeDic_.lower_bound(start);
    return it != keyframeDic_.end() && it->first <= std::max(start, end);
}

// Finds the key that stands in where this track has none of its own: the same part and kind in the
// setup animation, at frame 0 or before. A setup animation has no such fallback, and any missing
// link along the way gives null.
const MoKeyframe* MoAttribute::setupKeyframe() const {
    if (!partAnime || !partAnime->animation || partAnime->animation->isSetup) return nullptr;
    MoAnime* setup = partAnime->animation->getMySetupAnimation();
    const MoPartAnime* setupPartAnime = setup ? setup->anime(partAnime->part) : nullptr;
    const MoAttribute* setupTrack = setupPartAnime ? setupPartAnime->getAttribute(kind) : nullptr;
    return setupTrack ? setupTrack->findKeyframeAtOrBefore(0) : nullptr;
}

template <typename T>
T* MoAttribute::valueAt(int time, T* out) const {
    const MoKeyframe* result = nullptr;
    // An empty track shows the setup value; without one, the initial value of the kind is used
    // further down.
    if (keyframeDic_.empty()) {
        result = setupKeyframe();
    } else if (const auto next = keyframeDic_.upper_bound(time); next != keyframeDic_.begin()) {
        // One search gives the key at or before the frame and the one after.
        const MoKeyframe* k = std::prev(next)->second;
        // n stays null on an exact hit or behind the last key, and then the value of k is held
        // unchanged.
        const MoKeyframe* n = k->time == time || next == keyframeDic_.end() ? nullptr : next->second;
        if (!n || k->ipType == MoInterpolationType::none) {
            result = k;
        } else {
            // With keys at 10 and 20, frame 13 gives a ratio of 0.3. n is always later than k, so
            // the divisor is not zero.
            const float ratio = static_cast<float>(time - k->time) / static_cast<float>(n->time - k->time);
            if (k->ipType == MoInterpolationType::bezier) {
                // The key times go into a copy: evaluating never writes into a key.
                MoCurve curve = k->curve;
                curve.startKeyTime = static_cast<float>(k->time);
                curve.endKeyTime = static_cast<float>(n->time);
                interpolate(k->ipType, curve, ratio, k->value->get<T>(), n->value->get<T>(), out);
            } else {
                interpolate(k->ipType, k->curve, ratio, k->value->get<T>(), n->value->get<T>(), out);
            }
            return out;
        }
    } else {
        // Before the first key the setup value has priority; only without it does the first key's
        // value extend backwards.
        result = setupKeyframe();
        if (!result) result = firstKeyframe();
    }
    if (result) {
        *out = result->value->get<T>();
    } else {
        // If the kind has no initial value, out keeps what the caller put there.
        const std::unique_ptr<MoKeyValue> initial(MoKeyValue::create(kind));
        if (initial) *out = initial->get<T>();
    }
    return out;
}

bool* MoAttribute::value(int time, bool* out) const { return valueAt(time, out); }
int* MoAttribute::value(int time, int* out) const { return valueAt(time, out); }
float* MoAttribute::value(int time, float* out) const { return valueAt(time, out); }
MoCellRef* MoAttribute::value(int time, MoCellRef* out) const { return valueAt(time, out); }
MoPartsColorAnime* MoAttribute::value(int time, MoPartsColorAnime* out) const { return valueAt(time, out); }
MoColorBlendAnime* MoAttribute::value(int time, MoColorBlendAnime* out) const { return valueAt(time, out); }
MoShaderAnime* MoAttribute::value(int time, MoShaderAnime* out) const { return valueAt(time, out); }
MoVertexAnime* MoAttribute::value(int time, MoVertexAnime* out) const { return valueAt(time, out); }
MoUserData* MoAttribute::value(int time, MoUserData* out) const { return valueAt(time, out); }
MoSignalAttr* MoAttribute::value(int time, MoSignalAttr* out) const { return valueAt(time, out); }
MoInstanceAttr* MoAttribute::value(int time, MoInstanceAttr* out) const { return valueAt(time, out); }
MoEffectAttr* MoAttribute::value(int time, MoEffectAttr* out) const { return valueAt(time, out); }
MoDeformAttr* MoAttribute::value(int time, MoDeformAttr* out) const { return valueAt(time, out); }

// Builds a key holding the track's value at the frame but does not insert it; the caller owns the
// result. Returns null if the frame already has a key.
MoKeyframe* MoAttribute::createInterpolatedKeyframe(MoAttributeKind valueKind, int time) const {
    if (findKeyframe(time)) return nullptr;
    auto* key = new MoKeyframe();
    key->time = time;
    key->value = MoKeyValue::create(valueKind);
    if (MoKeyValue* v = key->value) {
        // The stored value type selects the overload, which evaluates the track straight into the
        // new key's value.
        switch (v->valueType) {
        case MoKeyValueType::boolean: value(time, &v->get<bool>()); break;
        case MoKeyValueType::integer: value(time, &v->get<int>()); break;
        case MoKeyValueType::floating: value(time, &v->get<float>()); break;
        case MoKeyValueType::cellRef: value(time, &v->get<MoCellRef>()); break;
        case MoKeyValueType::partsColor: value(time, &v->get<MoPartsColorAnime>()); break;
        case MoKeyValueType::colorBlend: value(time, &v->get<MoColorBlendAnime>()); break;
        case MoKeyValueType::vertex: value(time, &v->get<MoVertexAnime>()); break;
        case MoKeyValueType::deform: value(time, &v->get<MoDeformAttr>()); break;
        default: break;   // shader, user data, signal, instance, effect keep the initial value
        }
    }
    // The new key continues the interpolation of the segment it falls into; in front of the first
    // key it keeps the default type.
    if (const MoKeyframe* prev = findPrevKeyframe(time)) key->ipType = prev->ipType;
    key->SetDefaultCurveParameter();
    return key;
}

bool MoAttribute::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return saveToArchive(archive, version);
}

bool MoAttribute::load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }

bool MoAttribute::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    // The const_cast is needed because currentSerializing is a non-const pointer shared with
    // loading.
    MoScopedValue<MoAttribute*> serializing(&currentSerializing, const_cast<MoAttribute*>(this));
    // The enum helper takes a pointer, so a const save passes it a copy of the kind.
    MoAttributeKind tag = kind;
    serializeEnumByName(archive, kTag, &tag, true);
    for (const auto& [time, key] : keyframeDic_) {
        const auto previous = archive.enterElement(kKey);
        key->save(archive, 0);
        archive.popNode(previous);
    }
    return true;
}

bool MoAttribute::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    MoScopedValue<MoAttribute*> serializing(&currentSerializing, this);
    MoAttributeKind tag = kind;
    serializeEnumByName(archive, kTag, &tag, true);
    kind = tag;
    const MoSerializingInstance& where = MoGetSerializingInstance();
    // A track of unknown kind is skipped with a warning, and the pack is marked as changed by
    // loading. It still returns true, so this alone does not count as a load failure.
    if (kind == MoAttributeKind::invalid) {
        MoLogId_(MoLogLevel::warning, u"WarningInvalidAttributeFound",
                 {where.animePackFilePath(), where.animeName(), where.partName()});
        if (MoAnimePack::currentSerializing) MoAnimePack::currentSerializing->setModifiedOnLoad();
        return true;
    }
    // The animation being loaded is preferred over the one linked from the part animation. With
    // neither, frames cannot be checked and every key is accepted.
    const MoAnime* animation = MoAnime::currentSerializing ? MoAnime::currentSerializing
                               : partAnime                 ? partAnime->animation
                                                           : nullptr;
    int i = 0;
    for (MoXmlFoundChild child = archive.firstChildNode(); child; child = archive.nextChildNode(child), ++i) {
        const auto previous = archive.enterFound(child);
        auto key = std::make_unique<MoKeyframe>();
        const bool ok = key->load(archive, 0);
        // The previous node is restored before the result is examined, so the archive position is
        // right on failure too.
        archive.popNode(previous);
        // One unreadable key fails the whole track; keys added before it remain. The count also
        // includes keys skipped as out of range.
        if (!ok) {
            writeLog(MoLogLevel::error, u"Failed to read key: count:%d", {i});
            return false;
        }
        // Valid frames end at frameCount - 1: with a frame count of 60, a key at 59 is kept and
        // one at 60 is dropped.
        if (animation && key->time >= animation->settings.frameCount) {
            const UnicodeString tagText = toString(kind);
            writeLog(MoLogLevel::warning, u"Out of range key was eliminated at %d in %s:%s part:%s attribute:%s",
                     {key->time.get(), where.animePackFilePath(), where.animeName(), where.partName(), tagText});
            if (MoAnimePack::currentSerializing) MoAnimePack::currentSerializing->setModifiedOnLoad();
            continue;
        }
        // Ownership is given up only after the track has accepted the key. A second key on the
        // same frame is refused and freed here, so the first one read wins.
        if (addKeyframe(key.get())) key.release();
    }
    return true;
}
