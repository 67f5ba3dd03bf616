// Adding, deleting, moving and replacing keys.

#include "app/editing/MoEditOperations.h"

#include "app/editing/MoKeyEditSupport.h"
#include "app/editing/MoKeyEditUndo.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/undo/MoUndoGroupSection.h"

#include <memory>

namespace {

// Default keys made outside the setup animation start from the setup
// animation's first key of a kind the part animation does not have yet.
class SetupValueTaker : public MoPartAnime::OnCreateKeyHander {
public:
    // Runs for keys made by setDefaultKeys while this hook is active. A track that exists already
    // is left alone, and so is the key when the setup animation has no first key or either value
    // is missing. The value is assigned into the new key's own value object, so the two keys share
    // nothing.
    void operator()(MoPartAnime* partAnime, MoAttributeKind kind, MoKeyframe* key) override {
        if (!setupPartAnime || partAnime->getAttribute(kind)) return;
        const MoAttribute* setupTrack = setupPartAnime->getAttribute(kind);
        const MoKeyframe* first = setupTrack ? setupTrack->firstKeyframe() : nullptr;
        if (first && first->value && key->value) *key->value = *first->value;
    }
    // Set by addKeyframe just before the hook is installed, because this one object serves every
    // call. Null turns the hook into a no-op.
    MoPartAnime* setupPartAnime = nullptr;
};

// Keys of the setup animation hold their value up to the next key.
class ForceIpTypeNone : public MoPartAnime::OnCreateKeyHander {
public:
    void operator()(MoPartAnime*, MoAttributeKind, MoKeyframe* key) override { key->ipType = MoInterpolationType::none; }
};

// Both hooks have static lifetime because MoPartAnime::onCreateKey refers to them by plain
// pointer.
SetupValueTaker takeSetupAttrValue;
ForceIpTypeNone forceIpTypeNone;

// The value a new key of the kind starts from when the part animation has
// no track of it yet; null: the key's own interpolated or default value.
std::unique_ptr<MoKeyValue> initialKeyValue(MoAnime* anime, MoPart* part, MoPartAnime* partAnime,
                                            MoAttributeKind kind, int frame) {
    // Once a track exists the function steps back. Otherwise the sources are tried in a fixed
    // order: cell size, bone pose, then the setup animation's first key.
    if (partAnime->getAttribute(kind)) return nullptr;
    if (kind == MoAttributeKind::SIZX || kind == MoAttributeKind::SIZY) {
        const MoAttribute* cellTrack = partAnime->getAttribute(MoAttributeKind::CELL);
        if (cellTrack && cellTrack->firstKeyframe()) {
            MoCellRef ref;
            // The cell shown at this very frame counts, not the first one. With a cell of 64 by
            // 32, a new SIZX key starts at 64 and a new SIZY key at 32. If the reference gives no
            // cell, the later sources are tried.
            cellTrack->value(frame, &ref);
            if (const MoCell* cell = ref.getCell()) {
                auto value = std::make_unique<MoKeyValueOf<float>>(
                    static_cast<float>(kind == MoAttributeKind::SIZX ? cell->size.x : cell->size.y));
                value->init_();
                return value;
            }
        }
    }
    if (part->type == MoPartType::armature) {
        float bone = 0.0f;
        // Starts true and is cleared in the last branch, so a bone value of 0 still counts as a
        // value. Other kinds of an armature part go on to the setup animation.
        bool isBone = true;
        if (kind == MoAttributeKind::POSX) bone = part->bonePosition.x;
        else if (kind == MoAttributeKind::POSY) bone = part->bonePosition.y;
        else if (kind == MoAttributeKind::ROTZ) bone = part->boneRotation;
        else isBone = false;
        if (isBone) {
            auto value = std::make_unique<MoKeyValueOf<float>>(bone);
            value->init_();
            return value;
        }
    }
    // The setup animation has no other animation to borrow from, so its key falls back to its own
    // default.
    if (MoIsSetupAnime(anime)) return nullptr;
    MoAnime* setup = anime->getMySetupAnimation();
    const MoPartAnime* setupPartAnime = setup ? setup->anime(part) : nullptr;
    const MoAttribute* setupTrack = setupPartAnime ? setupPartAnime->getAttribute(kind) : nullptr;
    const MoKeyframe* first = setupTrack ? setupTrack->firstKeyframe() : nullptr;
    if (!first || !first->value) return nullptr;
    // Duplicated because the caller frees what it gets, while the original still belongs to the
    // setup key.
    return std::unique_ptr<MoKeyValue>(first->value->duplicate());
}

MoAnimePack* packOf(const MoAnime* anime) { return anime ? anime->animePack : nullptr; }

} // namespace

// With kind invalid this makes the default keys of the part's type and still returns null, so null
// alone does not mean failure. partAnimeOut is written only when the function runs to its end; the
// early returns leave it untouched.
MoKeyframe* MoEditOperations::addKeyframe(int frame, MoAttributeKind kind, MoPart* part,
                                          MoPartAnime** partAnimeOut, MoAnime* anime) {
    if (!part) part = MoCurrentKeyPart();
    if (!part || part->locked) return nullptr;
    MoGLContextLock lock;
    MoUndoGroupSection group;
    if (!anime) anime = MoCurrentKeyAnime();
    if (!anime) return nullptr;
    // Fetched after the group is open, so whatever this records joins the same undo step as the
    // key.
    MoPartAnime* partAnime = MoObtainPartAnime(anime, part);
    MoKeyframe* created = nullptr;
    if (kind == MoAttributeKind::invalid) {
        MoPartAnime::OnCreateKeyHander* hook = &forceIpTypeNone;
        if (!MoIsSetupAnime(anime)) {
            MoAnime* setup = anime->getMySetupAnimation();
            // Refreshed on each call, including to null, or the shared hook would go on using the
            // part animation of an earlier call.
            takeSetupAttrValue.setupPartAnime = setup ? setup->anime(part) : nullptr;
            hook = &takeSetupAttrValue;
        }
        // The hook is global to MoPartAnime. Restoring it at the end of this block keeps later key
        // creation elsewhere from being altered.
        MoScopedValue<MoPartAnime::OnCreateKeyHander*> active(&MoPartAnime::onCreateKey, hook);
        partAnime->setDefaultKeys(frame, part->type);
    } else {
        // The holder lives until the end of this block, past the addKeyframe call that reads it.
        // Null is a normal result here.
        const std::unique_ptr<MoKeyValue> initial = initialKeyValue(anime, part, partAnime, kind, frame);
        created = partAnime->addKeyframe(kind, frame, initial.get());
        // The hooks are not installed on this path, so the hold-until-next-key rule of the setup
        // animation is applied by hand.
        if (created && MoIsSetupAnime(anime)) created->ipType = MoInterpolationType::none;
    }
    if (partAnimeOut) *partAnimeOut = partAnime;
    return created;
}

// Works on the current animation only. Kind invalid removes the keys of all kinds at the frame;
// locked parts are left alone.
void MoEditOperations::deleteKeyframe(int frame, MoAttributeKind kind, MoPart* part) {
    if (!part) part = MoCurrentKeyPart();
    if (!part || part->locked) return;
    MoGLContextLock lock;
    MoUndoGroupSection group;
    MoAnime* anime = MoCurrentKeyAnime();
    MoPartAnime* partAnime = anime ? anime->anime(part) : nullptr;
    if (!partAnime) return;
    if (kind == MoAttributeKind::invalid) {
        partAnime->removeKeyframesAt(frame);
    } else {
        partAnime->removeKeyframes(kind, frame, -1);
    }
}

// Three sources in order of precedence: the list passed in, the selected part keys, then the
// selected attribute keys of the current part. A current part is required even when a list is
// given.
void MoEditOperations::DeleteSelectedKeys(const std::vector<std::pair<MoPart*, int>>* keys) {
    MoPart* current = MoCurrentKeyPart();
    MoAnime* anime = MoCurrentKeyAnime();
    if (!current || !anime) return;
    const MoKeySelection selection = MoReadKeySelection();
    if (!keys && !selection.hasKeys()) return;

    // Collects every removal as a sub-record, so one command covers the whole deletion. No return
    // lies between here and executeCommand, which is handed the raw pointer.
    auto* record = new MoDeleteKeysUndo();
    auto removeAllKindsAt = [&](MoPart* part, int frame) {
        // The lock is checked for each part, so a mixed selection still loses the keys of its
        // unlocked parts.
        MoPartAnime* partAnime = part->locked ? nullptr : anime->anime(part);
        if (partAnime)
            record->subRecords.push_back(MoPartAnime::createRemoveKeyframesInRangeUndo(partAnime, frame, -1));
    };
    if (keys) {
        for (const auto& [part, frame] : *keys) removeAllKindsAt(part, frame);
    } else if (!selection.partKeys.empty()) {
        for (const auto& [part, frame] : selection.partKeys) removeAllKindsAt(part, frame);
    } else if (MoPartAnime* partAnime = current->locked ? nullptr : anime->anime(current)) {
        // A selected row and frame need not hold a key, so only keys actually found get a
        // sub-record.
        for (const auto& [kind, frame] : selection.attributeKeys) {
            const MoAttribute* track = partAnime->getAttribute(kind);
            if (track && track->findKeyframe(frame))
                record->subRecords.push_back(MoPartAnime::createRemoveKeyframesUndo(partAnime, kind, frame, -1));
        }
    }
    executeCommand(packOf(anime), record);
}

// Moves the selected keys by the distance between the two frames. Equal frames, an empty selection
// or a current part without animation data leave everything as it is, with no record.
void MoEditOperations::moveSelectedKeys(int fromFrame, int toFrame, bool moveKeysBefore, bool moveKeysAfter) {
    MoPart* current = MoCurrentKeyPart();
    MoAnime* anime = MoCurrentKeyAnime();
    if (!current || !anime || fromFrame == toFrame || !anime->anime(current)) return;
    const MoKeySelection selection = MoReadKeySelection();
    int firstFrame = 0, lastFrame = 0;
    if (!selection.hasKeys() || !selection.frameSpan(&firstFrame, &lastFrame)) return;

    // Dragging from frame 10 to 15 gives a delta of 5. With a frame count of 60, the shifted
    // selection is given 59 as its last frame.
    const int delta = toFrame - fromFrame;
    auto* record = new MoKeyListEditUndo(firstFrame, lastFrame, fromFrame, toFrame, moveKeysBefore, moveKeysAfter,
                                         MoShiftedKeySelection(delta, anime->settings.frameCount - 1));
    if (!selection.partKeys.empty()) {
        // Every kind is handed to the record for selected part keys, since such a selection spans
        // all tracks of the part.
        std::vector<MoAttributeKind> allKinds;
        for (int k = 0; k < static_cast<int>(MoAttributeKind::num); ++k)
            allKinds.push_back(static_cast<MoAttributeKind>(k));
        for (MoPart* part : selection.partsOfSelectedKeys()) {
            MoPartAnime* partAnime = anime->anime(part);
            if (!partAnime) continue;
            std::set<std::pair<MoAttributeKind, int>> keys;
            const std::vector<int> frames = selection.framesOfPart(part);
            // Pairs every existing track with every selected frame, whether or not a key lies
            // there: two tracks and the frames 5 and 8 give four pairs.
            for (const auto& [kind, track] : partAnime->attrKeyListDic_)
                for (int frame : frames) keys.emplace(kind, frame);
            record->storeKeys(partAnime, allKinds, keys);
        }
    } else {
        // The part animation was checked at the top of the function, so it is not null here. Only
        // the selected rows are passed, not all kinds.
        record->storeKeys(anime->anime(current), selection.attributeRowKinds, selection.attributeKeys);
    }
    executeCommand(packOf(anime), record);
}

// Replaces a key that must already exist on the current part. No track is a quiet return, but a
// track without a key at this frame asserts.
void MoEditOperations::replaceKeyframe(int frame, MoAttributeKind kind, const MoKeyframe& key) {
    MoAnime* anime = MoCurrentKeyAnime();
    MoPart* part = MoCurrentKeyPart();
    MoPartAnime* partAnime = anime && part ? anime->anime(part) : nullptr;
    MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    if (!track) return;
    MoKeyframe* existing = track->findKeyframe(frame);
    if (!existing) {
        assertFailed(u"must exist->%s", {u"curKey"});
        return;
    }
    const std::unique_ptr<MoKeyframe> copy(key.duplicate());
    // The key stays where it is: a key copied from frame 30 onto frame 12 keeps time 12, so the
    // order of the track is not disturbed.
    copy->time = existing->time;
    executeCommand(packOf(anime), MoKeyframe::createChangeUndo(track, existing, copy.get()));
}
