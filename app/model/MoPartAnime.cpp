/*
 * Holds the key tracks of one part in one animation, one track per attribute kind, and edits,
 * repairs, saves and loads them. An edit usually starts with createKeyframe, which builds a key
 * without inserting it, and ends in addKeyframe, which takes it over. Adding and removing have two
 * routes: with undo recording on they wrap the change in a command and execute it on the
 * animation's pack, otherwise they change the tracks directly. The tracks belong to this object,
 * so whoever takes one out of the map has to delete it. The factories at the end only build
 * commands and leave executing them to the caller.
 */
#include "app/model/MoPartAnime.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoScopedValue.h"
#include "app/globalundo/MoExecuteCommand.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeGroup.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoKeyframeEntry.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/model/MoProjectSettings.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"

#include <algorithm>
#include <memory>

// Shared by all part animations and called by createKeyframe for each key it makes; null means
// nobody listens.
MoPartAnime::OnCreateKeyHander* MoPartAnime::onCreateKey = nullptr;
MoPartAnime* MoPartAnime::currentSerializing = nullptr;

namespace {

// Names made once: they are used per part animation and per track.
const UnicodeString kPartName(u"partName");
const UnicodeString kAttributes(u"attributes");
const UnicodeString kAttribute(u"attribute");

// Run before a kind is used to look up a track. Valid kinds go from 0 to num - 1; the num shown in
// the message is itself already outside.
bool kindInRange(MoAttributeKind kind, const char16_t* what) {
    const int k = static_cast<int>(kind);
    const int num = static_cast<int>(MoAttributeKind::num);
    if (k >= 0 && k < num) return true;
    assertFailed(u"out of range->%s=%d is out of %d~%d", {UnicodeString(what), k, 0, num, UnicodeString()});
    return false;
}

UnicodeString partNameOf(const MoPart* part) { return part ? part->name : UnicodeString(u"???"); }

MoInterpolationType projectInterpolationType() {
    const MoDocumentOwner* project = MoCurrentProject();
    // Without a current project new keys get linear interpolation.
    return project ? project->projectSettings().interpolationType : MoInterpolationType::linear;
}

} // namespace

std::deque<MoAttributeKind> MoDefaultKeyKinds(MoPartType type) {
    std::deque<MoAttributeKind> kinds;
    // This call is the only source of kinds, so without a current project the list is empty and
    // setDefaultKeys stops with a warning.
    if (const MoDocumentOwner* project = MoCurrentProject()) MoOmitUnavailableAttrs(project, type, &kinds);
    return kinds;
}

// A deep copy: each track is copied with its keys. A null part_ means the source's part, whereas
// animation_ is taken as given, null included.
MoPartAnime::MoPartAnime(const MoPartAnime& src, MoAnime* animation_, MoPart* part_) : MoPartAnime() {
    animation = animation_;
    part = part_ ? part_ : src.part;
    for (const auto& [kind, track] : src.attrKeyListDic_) {
        // The copy registers its CELL keys with the part animation the
        // source track names while it is copied.
        MoPartAnime* owner = track->partAnime;
        track->partAnime = this;
        auto* copy = new MoAttribute(*track);
        // Put back at once, as the source has to look unchanged afterwards. For that moment its
        // track names the wrong owner, so nothing else may use the source during the copy.
        track->partAnime = owner;
        attrKeyListDic_[kind] = copy;
    }
}

void MoPartAnime::clear() {
    // The loop has no step of its own: erase returns the iterator to go on with.
    for (auto it = attrKeyListDic_.begin(); it != attrKeyListDic_.end();) {
        // A kind may be marked with no track in its slot.
        if (MoAttribute* track = it->second) {
            track->initialize();
            delete track;
        }
        it = attrKeyListDic_.erase(it);
    }
}

// The tests for the animation and its pack are there for execute, which follows both pointers
// unchecked. Without them an edit takes the direct route even while recording is on.
bool MoPartAnime::recordsUndo() const {
    return MoIsUndoRecording() && animation && animation->animePack;
}

// Call only after recordsUndo returned true.
void MoPartAnime::execute(MoUndoCommand* command) const {
    MoExecuteCommand(animation->animePack, command);
}

// ---- queries ----

MoAttribute* MoPartAnime::getAttribute(MoAttributeKind kind) const {
    // Null has two meanings here: the kind is out of range, which is also reported, or it simply
    // has no track.
    if (!kindInRange(kind, u"attr")) return nullptr;
    return attrKeyListDic_.track(kind);
}

MoKeyframe* MoPartAnime::keyframe(MoAttributeKind kind, int time) const {
    const MoAttribute* track = getAttribute(kind);
    return track ? track->findKeyframe(time) : nullptr;
}

int MoPartAnime::collectKeyframesAt(int time, std::vector<MoKeyframeEntry>* out) const {
    int n = 0;
    for (const auto& [kind, track] : attrKeyListDic_)
        if (MoKeyframe* key = track->findKeyframe(time)) {
            ++n;
            // The list is optional; without one the call just counts. A kind adds at most one
            // entry.
            if (out) out->emplace_back(kind, key, time);
        }
    return n;
}

// The latest such key over all tracks, or -1. With keys at 0 and 10 in one track and 0 and 4 in
// another, time 7 gives 4.
int MoPartAnime::findKeyframeAtOrBefore(int time) const {
    int result = -1;
    for (const auto& [kind, track] : attrKeyListDic_)
        if (const MoKeyframe* key = track->findKeyframeAtOrBefore(time)) result = std::max(result, key->time.get());
    return result;
}

// The earliest following key over all tracks. As -1 stands for none found yet, it needs its own
// test: a plain minimum would keep -1 for good. Next keys at 12 and 9 give 9.
int MoPartAnime::findNextKeyframe(int time) const {
    int result = -1;
    for (const auto& [kind, track] : attrKeyListDic_)
        if (const MoKeyframe* key = track->findNextKeyframe(time))
            if (result == -1 || key->time < result) result = key->time;
    return result;
}

int MoPartAnime::lastKeyTime() const {
    // Stays -1 when there are no tracks.
    int result = -1;
    for (const auto& [kind, track] : attrKeyListDic_) result = std::max(result, track->lastKeyTime());
    return result;
}

UnicodeString MoPartAnime::ToString() const {
    UnicodeString text = part ? u"part->name: " + part->name + u" " : UnicodeString(u"part: null");
    text += u"\n";
    for (const auto& [kind, track] : attrKeyListDic_)
        if (!track->keyframeDic_.empty()) text += toString(kind) + u":\n" + track->ToString();
    return text;
}

// ---- key edits ----

MoKeyframe* MoPartAnime::createKeyframe(MoAttributeKind kind, int time) const {
    const MoAttribute* track = getAttribute(kind);
    // An existing key is not replaced: null tells the caller that the time is taken. A key that is
    // returned is in no track yet and belongs to the caller until addKeyframe takes it.
    if (track && track->findKeyframe(time)) return nullptr;
    const bool interpolatable = MoAttributeTraitsTable::get(kind).interpolatable;
    MoKeyframe* key;
    if (track) {
        key = track->createInterpolatedKeyframe(kind, time);
        // With no earlier key there is none whose interpolation could be carried on, so the
        // project's setting is used. In a track with keys at 10 and 20, a new key at 5 gets it,
        // while one at 15 keeps what createInterpolatedKeyframe chose.
        if (key && !track->findPrevKeyframe(time) && interpolatable) {
            key->ipType = projectInterpolationType();
            key->SetDefaultCurveParameter();
        }
    } else {
        // No track means nothing to interpolate from, so the key starts with the kind's own
        // initial value.
        key = new MoKeyframe();
        key->time = time;
        key->value = MoKeyValue::create(kind);
        if (interpolatable) {
            key->ipType = projectInterpolationType();
            key->SetDefaultCurveParameter();
        }
    }
    // The handler sees the key before it is in a track. It also runs for keys that are made for an
    // undo command. The const_cast is needed because creating a key is const here, while the
    // handler takes a changeable object.
    if (key && onCreateKey) (*onCreateKey)(const_cast<MoPartAnime*>(this), kind, key);
    return key;
}

// Takes over the key on both routes, so the caller must not delete it afterwards.
void MoPartAnime::addKeyframe(MoAttributeKind kind, MoKeyframe* key) {
    if (recordsUndo()) {
        execute(createAddKeyframeUndo(this, kind, key));
        return;
    }
    // A reference to the slot: a kind without a track gets an empty slot, which the next line
    // fills, so the map is not searched twice.
    MoAttribute*& track = attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, this);
    // The track refused the key, so nobody else will free it.
    if (!track->addKeyframe(key)) delete key;
}

MoKeyframe* MoPartAnime::addKeyframe(MoAttributeKind kind, int time, const MoKeyValue* value) {
    MoKeyframe* key = createKeyframe(kind, time);
    if (!key) return nullptr;
    // Done before the key is added, so that an undo command is built with the final value.
    if (value && key->value) *key->value = *value;
    addKeyframe(kind, key);
    return key;
}

MoKeyframe* MoPartAnime::ensureKeyframe(MoAttributeKind kind, int time) {
    // An existing key is returned as it is, with its value and interpolation unchanged; a new one
    // is added, with undo if that is recording.
    if (MoKeyframe* key = keyframe(kind, time)) return key;
    MoKeyframe* key = createKeyframe(kind, time);
    if (key) addKeyframe(kind, key);
    return key;
}

MoAttribute* MoPartAnime::removeKeyframes(MoAttributeKind kind, int start, int end) {
    MoAttribute* track = getAttribute(kind);
    // Null here means that nothing was there to remove, so no empty command gets onto the undo
    // stack.
    if (!track || !track->hasKeyframeInRange(start, end)) return nullptr;
    if (recordsUndo()) {
        execute(createRemoveKeyframesUndo(this, kind, start, end));
        return track;
    }
    // An end that is not after start asks for the single key at start. A call with 5 and 12
    // removes a range, one with 5 and -1 only the key at 5.
    if (end > start) {
        track->removeKeyframesInRange(start, end);
    } else if (!track->removeKeyframe(start, true)) {
        return track;
    }
    // A track that still has keys stays, and the curve editor is told to refresh it.
    if (!track->keyframeDic_.empty()) {
        MoUndoCommand::requestUpdateCurveEditorAttribute(track);
        return track;
    }
    // An empty track is not kept. It leaves the map before it is deleted, so the map holds no
    // pointer to freed memory.
    attrKeyListDic_.erase(kind);
    delete track;
    MoUndoCommand::requestUpdateCurveEditorKeys(track);   // identity only
    return nullptr;
}

void MoPartAnime::removeKeyframesInRange(int start, int end) {
    // The kinds are copied first because removeKeyframes may erase a map entry, which must not
    // happen during a walk over the map.
    std::vector<MoAttributeKind> kinds;
    for (const auto& [kind, track] : attrKeyListDic_) kinds.push_back(kind);
    for (MoAttributeKind kind : kinds) removeKeyframes(kind, start, end);
}

void MoPartAnime::removeKeyframesAt(int time) {
    // A copy of the map for the same reason; it holds the same track pointers, and each is dealt
    // with once.
    const auto tracks = attrKeyListDic_;
    // The end of -1 picks the single key at the given time in each track.
    for (const auto& [kind, track] : tracks) removeKeyframes(kind, time, -1);
}

void MoPartAnime::removeAllKeyframes(MoAttributeKind kind) {
    MoAttribute* track = getAttribute(kind);
    if (!track) return;
    if (recordsUndo()) {
        // One record over every key of the track: undo brings them all back.
        if (track->keyframeDic_.empty()) {
            attrKeyListDic_.erase(kind);
            delete track;
            return;
        }
        // The range runs from the first key to the last: keys at 0, 8 and 30 give 0 to 30.
        execute(createRemoveKeyframesUndo(this, kind, track->keyframeDic_.begin()->first, track->lastKeyTime()));
        return;
    }
    // The same order as in clear: initialize first, then take the track out of the map and delete
    // it.
    track->initialize();
    attrKeyListDic_.erase(kind);
    delete track;
    MoUndoCommand::requestUpdateCurveEditorKeys(track);   // identity only
}

void MoPartAnime::shiftAttributeKeyframes(MoAttributeKind kind, int from, int delta) {
    // Looked up with find, since the index operator would add an empty slot for a missing kind.
    // Calling this for a kind without a track is reported as a mistake of the caller.
    const auto it = attrKeyListDic_.find(kind);
    if (it == attrKeyListDic_.end()) {
        assertFailed(u"attrKeyListDic_.find(attr) != attrKeyListDic_.end()");
        return;
    }
    it->second->shiftKeyframes(from, delta);
}

void MoPartAnime::shiftKeyframes(int from, int delta) {
    // Shifting changes keys inside a track and leaves the map as it is, so walking the map
    // directly works here, unlike in the removing methods. Neither shift method asks recordsUndo.
    for (const auto& [kind, track] : attrKeyListDic_) shiftAttributeKeyframes(kind, from, delta);
}

void MoPartAnime::setDefaultKeys(int time, MoPartType type) {
    const std::deque<MoAttributeKind> kinds = MoDefaultKeyKinds(type);
    if (kinds.empty()) {
        writeLog(MoLogLevel::warning, u"No default keys to set in current setting.");
        return;
    }
    if (recordsUndo()) {
        // One command for all kinds, so a single undo takes back every default key.
        execute(createSetDefaultKeysUndo(this, type, time, &kinds));
    } else {
        // Kinds that already have a key at this time keep it, because addKeyframe then gets no new
        // key. The null value leaves each new key with the value createKeyframe gave it.
        for (MoAttributeKind kind : kinds)
            if (kind != MoAttributeKind::CELL) addKeyframe(kind, time, nullptr);
    }
    MoUndoCommand::requestChangeCurrentAttribute(MoAttributeKind::invalid, 2);
}

// ---- repair and references ----

void MoPartAnime::collectReferencedCellMaps(std::vector<MoCellMap*>* maps, std::set<int>* missingMapIds) const {
    const MoAttribute* track = getAttribute(MoAttributeKind::CELL);
    if (!track) return;
    for (const auto& [time, key] : track->keyframeDic_) {
        // Keys without a value, or with one of another type, are passed over; get is called only
        // once the type is known to fit.
        if (!key->value || key->value->valueType != MoKeyValueType::cellRef) continue;
        const MoCellRef& ref = key->value->get<MoCellRef>();
        if (MoCell* cell = ref.getCell()) {
            // One entry per key, so a map used by several keys is listed several times. The caller
            // must pass a list here, while missingMapIds may be null.
            maps->push_back(cell->cellMap);
            continue;
        }
        writeLog(MoLogLevel::warning, u"Cell reference is NULL. probably deleted. part: %s time:%d",
                 {partNameOf(part), time});
        // A reference that lost its cell may still know its map. Negative ids are left out, and
        // the set keeps each id once.
        if (ref.mapId >= 0 && missingMapIds) missingMapIds->insert(ref.mapId);
    }
}

// Brings every deform key to as many offsets as the mesh has points, and tells whether anything
// changed. Parts that are not meshes are left alone.
bool MoPartAnime::fixToData() {
    if (!part || part->type != MoPartType::mesh) return false;
    std::size_t n = 0;
    MoAnime* setup = animation ? animation->getMySetupAnimation() : nullptr;
    const MoPartAnime* setupPartAnime = setup ? setup->anime(part) : nullptr;
    const MoAttribute* cellTrack = setupPartAnime ? setupPartAnime->getAttribute(MoAttributeKind::CELL) : nullptr;
    // The number of points comes from the cell shown at time 0 of the setup animation, not from
    // this animation. If any link on the way there is missing, n stays 0.
    if (cellTrack) {
        MoCellRef ref;
        cellTrack->value(0, &ref);
        if (const MoCell* cell = ref.getCell()) n = cell->meshPointList.size();
    }
    const MoAttribute* deform = getAttribute(MoAttributeKind::DEFM);
    // A count of 0 also covers a cell that was not found; going on would cut every key down to no
    // offsets at all.
    if (n == 0 || !deform) return false;
    bool changed = false;
    for (const auto& [time, key] : deform->keyframeDic_) {
        if (!key->value || key->value->valueType != MoKeyValueType::deform) continue;
        std::vector<MoVector2>& offsets = key->value->get<MoDeformAttr>().offsets;
        if (offsets.size() == n) continue;
        // For a cell with 6 points a key with 4 offsets gets two zero offsets at the end, and one
        // with 9 loses its last three. The offsets kept stay at their indices.
        offsets.resize(n, MoVector2(0.0f, 0.0f));
        changed = true;
    }
    return changed;
}

// ---- XML ----

bool MoPartAnime::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    MoScopedValue<MoPartAnime*> serializing(&currentSerializing, const_cast<MoPartAnime*>(this));
    if (!part) assertFailed(u"must exist->%s", {u"part", UnicodeString()});
    // Without a part the element names none, and a reader drops it.
    UnicodeString partName = part ? part->name : UnicodeString();
    archive & makeXmlNameValue(kPartName, partName);
    const auto previous = archive.enterElement(kAttributes);
    // The kind is not written here: the track writes its own content, and on loading the slot is
    // chosen by the kind the track has then.
    for (const auto& [kind, track] : attrKeyListDic_) {
        const auto element = archive.enterElement(kAttribute);
        track->save(archive, 0);
        archive.popNode(element);
    }
    archive.popNode(previous);
    return true;
}

bool MoPartAnime::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    MoScopedValue<MoPartAnime*> serializing(&currentSerializing, this);
    // Found in one walk: every part animation of a pack is read here.
    MoXmlFoundChild found[2];
    // Without a current node both entries stay empty, and the function returns false below.
    if (archive.currentNode()) archive.findChildren({"partName", "attributes"}, found);
    // The name is only looked up: by its stored bytes, without a string.
    const char* partName = nullptr;
    archive.readFoundText(found[0], kPartName, partName);
    const MoModel* model = animation ? animation->model : nullptr;
    // Becomes null without a model or when the name is unknown. Loading goes on and may still
    // return true, so the caller has to look at part too.
    part = model ? model->findPartByUtf8(partName) : nullptr;
    const auto previous = archive.enterFound(found[1]);
    if (!previous) return false;
    bool ok = true;
    int i = 0;
    for (MoXmlFoundChild child = archive.firstChildNode(); ok && child; child = archive.nextChildNode(child), ++i) {
        const auto element = archive.enterFound(child);
        // CELL is only a starting value; the slot below is chosen by the track's kind after load.
        // The unique_ptr frees a track that turns out unreadable or empty.
        auto track = std::make_unique<MoAttribute>(MoAttributeKind::CELL, this);
        const bool read = track->load(archive, 0);
        // Leaves the element before the result is looked at, so the archive is back in place after
        // a failed read too.
        archive.popNode(element);
        if (!read) {
            writeLog(MoLogLevel::error, u"Failed to read attribute: count:%d", {i});
            // Ends the loop. Tracks stored before this one stay, so a false result can leave the
            // object partly filled.
            ok = false;
        } else if (track->keyframeDic_.empty()) {
            writeLog(MoLogLevel::info, u"Igonored an empty key list. part:%s attribute:%s",
                     {partNameOf(part), toString(track->kind)});
        } else {
            MoAttribute*& slot = attrKeyListDic_[track->kind];
            // If a kind comes twice, the later track replaces the earlier one, which would leak
            // without this; for a new slot the pointer is null and delete does nothing.
            delete slot;
            slot = track.release();
        }
    }
    archive.popNode(previous);
    return ok;
}

// ---- undo factories ----

MoAddKeyframeUndo* MoPartAnime::createAddKeyframeUndo(MoPartAnime* partAnime, MoAttributeKind kind,
                                                      MoKeyframe* key) {
    return new MoAddKeyframeUndo(partAnime, kind, key);
}

MoRemoveKeyListUndo* MoPartAnime::createRemoveKeyframesUndo(MoPartAnime* partAnime, MoAttributeKind kind, int start,
                                                            int end) {
    return new MoRemoveKeyListUndo(partAnime, kind, start, end);
}

MoRemoveKeyRangeUndo* MoPartAnime::createRemoveKeyframesInRangeUndo(MoPartAnime* partAnime, int start, int end) {
    return new MoRemoveKeyRangeUndo(partAnime, start, end);
}

MoSetDefaultKeysUndo* MoPartAnime::createSetDefaultKeysUndo(MoPartAnime* partAnime, MoPartType type, int time,
                                                            const std::deque<MoAttributeKind>* kinds) {
    // A null list asks for the default kinds of the type; setDefaultKeys passes its own list, so
    // they are not worked out twice.
    const std::deque<MoAttributeKind> chosen = kinds ? *kinds : MoDefaultKeyKinds(type);
    auto* command =
        new MoSetDefaultKeysUndo(partAnime, time, std::vector<MoAttributeKind>(chosen.begin(), chosen.end()));

    const MoCell* sizeSource = nullptr;
    // Finds the cell shown at the given time, whose size serves for the size kinds. Without such a
    // cell sizeSource stays null and the size keys keep their created values.
    if (const MoAttribute* cellTrack = partAnime->getAttribute(MoAttributeKind::CELL))
        if (!cellTrack->keyframeDic_.empty()) {
            MoCellRef ref;
            cellTrack->value(time, &ref);
            sizeSource = ref.getCell();
        }
    const MoPart* part = partAnime->part;
    for (MoAttributeKind kind : command->kinds) {
        MoKeyframe* key = partAnime->createKeyframe(kind, time);
        // The kind already has a key at this time and is left out of the command.
        if (!key) continue;
        const bool isFloat = key->value && key->value->valueType == MoKeyValueType::floating;
        if (sizeSource && isFloat) {
            // A cell of 64 by 32 gives SIZX 64.0 and SIZY 32.0.
            if (kind == MoAttributeKind::SIZX) key->value->set<float>(static_cast<float>(sizeSource->size.x));
            if (kind == MoAttributeKind::SIZY) key->value->set<float>(static_cast<float>(sizeSource->size.y));
        }
        // Only a kind without a track takes the bone's stored position and rotation. If there is a
        // track, createKeyframe has interpolated a value from its keys, and overwriting it would
        // make the motion jump.
        if (!partAnime->hasAttribute(kind) && part && part->type == MoPartType::armature && isFloat) {
            if (kind == MoAttributeKind::POSX) key->value->set<float>(part->bonePosition.x);
            if (kind == MoAttributeKind::POSY) key->value->set<float>(part->bonePosition.y);
            if (kind == MoAttributeKind::ROTZ) key->value->set<float>(part->boneRotation);
        }
        // The key is finished by now; its undo record joins the command, so all of them are done
        // and undone together.
        command->addKeyUndo(new MoAddKeyframeUndo(partAnime, kind, key));
    }
    return command;
}

bool MoPartAnime::isRedundantKey(const MoKeyframe* key, const MoKeyframe* previous, const MoKeyframe* next) {
    // A first key has nothing before it to stand in for it. Curve keys are kept because their
    // shape can matter even between equal values, and a change of interpolation type has to stay
    // where it is.
    if (!previous || isCurveInterpolation(key->ipType) || key->ipType != previous->ipType) return false;
    if (!key->value || !previous->value || !(*key->value == *previous->value)) return false;
    // With interpolation none the value holds until the next key, so the next value does not
    // matter. Otherwise it must be equal too: for linear keys 5, 5, 9 the middle one starts the
    // ramp and stays, while in 5, 5, 5 it can go.
    return key->ipType == MoInterpolationType::none || !next || (next->value && *next->value == *key->value);
}

MoPartAnimeOptimizeKeyUndo* MoPartAnime::createOptimizeKeyUndo(MoPartAnime* partAnime,
                                                               const MoKeyOptimizerParams& params, int start,
                                                               int end) {
    auto* command = new MoPartAnimeOptimizeKeyUndo(partAnime, params, start, end);
    // A locked part gives an empty command, not null, so the caller can treat both cases alike.
    if (partAnime->part && partAnime->part->locked) return command;
    for (MoAttributeKind kind : params.kinds) {
        // Signal keys are events, and instance values compare equal whatever
        // their fields: neither is ever redundant.
        if (kind == MoAttributeKind::SIGN || kind == MoAttributeKind::IPRM) continue;
        MoAttribute* track = partAnime->getAttribute(kind);
        if (!track) continue;
        std::vector<MoKeyframe*> keys;
        track->getKeyframesInRange(&keys, start, end);
        if (keys.empty()) continue;
        const MoKeyframe* prev = track->findPrevKeyframe(start - 1);
        std::vector<int> frames;
        for (const MoKeyframe* k : keys) {
            // Times are only collected here. The track keeps all its keys meanwhile, so the search
            // for the next key still sees the unchanged track.
            if (isRedundantKey(k, prev, track->findNextKeyframe(k->time))) frames.push_back(k->time);
            // Moves on even past a redundant key, which does no harm as that key equals the one
            // before it. Linear keys 3, 3, 3, 3 at 0, 10, 20, 30, all in range and with none
            // before them, lose the last three and keep the one at 0.
            prev = k;
        }
        command->add(MoAttribute::createRemoveKeyframesUndo(track, &frames));
    }
    return command;
}

MoPartAnimeScaleKeyPosUndo* MoPartAnime::createScaleKeyPosUndo(
    MoPartAnime* partAnime, int oldLength, int newLength,
    std::map<MoAttributeKind, std::vector<MoKeyframe*>>* droppedOut) {
    auto* command = new MoPartAnimeScaleKeyPosUndo(partAnime);
    for (const auto& [kind, track] : partAnime->attrKeyListDic_) {
        std::vector<MoKeyframe*> dropped;
        // One command per track inside the common one. Dropped keys are asked for only if the
        // caller wants them.
        command->add(MoAttribute::createScaleKeyPosUndo(track, oldLength, newLength, droppedOut ? &dropped : nullptr));
        // Kinds that lost no key get no entry, so an empty map means nothing was dropped.
        if (droppedOut && !dropped.empty()) (*droppedOut)[kind] = std::move(dropped);
    }
    return command;
}
