// Setup keys: keying a bone pose, copying setup values into an animation
// and an animation's first keys into the setup animation; duplicating the
// previous key and resetting deform keys.

#include "app/editing/MoEditOperations.h"

#include "app/model/MoCanSetAttribute.h"
#include "app/editing/MoKeyEditSupport.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/undo/MoUndoGroupSection.h"

namespace {


// Reads the track's value at readFrame with the value type of its first key
// and writes it as the part's key at writeFrame of the animation.
void copyTrackValue(MoEditOperations& ops, const MoAttribute& track, int readFrame, MoPart* part, int writeFrame,
                    MoAnime* anime) {
    // Without a first key and its value there is no value type to read with, so an empty track
    // copies nothing.
    const MoKeyframe* first = track.firstKeyframe();
    if (!first || !first->value) return;
    // The visitor turns the runtime value type into a C++ type through the tag, so one body
    // handles every kind of track. The value is initialised before the track fills it.
    MoVisitValueType(first->value->valueType, [&](auto tag) {
        typename decltype(tag)::type value{};
        track.value(readFrame, &value);
        ops.setKeyValue(track.kind, value, true, part, writeFrame, nullptr, anime);
    });
}

} // namespace

// Keys the bone's own rest position and rotation, with a neutral scale of 1, at the given frame. A
// null part means the current one; anything but an unlocked armature is ignored. The early returns
// leave partAnimeOut untouched.
void MoEditOperations::BoneParamAddKeyframe(int frame, MoPart* part, MoPartAnime** partAnimeOut) {
    if (!part) part = MoCurrentKeyPart();
    if (!part || part->type != MoPartType::armature || part->locked) return;
    MoAnime* anime = MoCurrentKeyAnime();
    if (!anime) return;
    MoGLContextLock lock;
    // Opened before the part's entry is obtained, so that step and the five keys fall under the
    // same group.
    MoUndoGroupSection group;
    MoPartAnime* partAnime = MoObtainPartAnime(anime, part);
    setKeyValue(MoAttributeKind::POSX, part->bonePosition.x, true, part, frame, nullptr, anime);
    setKeyValue(MoAttributeKind::POSY, part->bonePosition.y, true, part, frame, nullptr, anime);
    setKeyValue(MoAttributeKind::ROTZ, part->boneRotation, true, part, frame, nullptr, anime);
    setKeyValue(MoAttributeKind::SCLX, 1.0f, true, part, frame, nullptr, anime);
    setKeyValue(MoAttributeKind::SCLY, 1.0f, true, part, frame, nullptr, anime);
    if (partAnimeOut) *partAnimeOut = partAnime;
}

// Copies what the setup animation holds at frame 0 for this part to the given frame of the current
// animation. Tracks the part type cannot take are skipped.
void MoEditOperations::SetupAttributeAddKeyframe(int frame, MoPart* part, MoPartAnime** partAnimeOut) {
    if (!part) part = MoCurrentKeyPart();
    if (!part || part->locked) return;
    MoAnime* anime = MoCurrentKeyAnime();
    if (!anime) return;
    MoGLContextLock lock;
    MoUndoGroupSection group;
    // Obtained before the setup animation is looked at, so partAnimeOut is filled even when there
    // turns out to be nothing to copy.
    MoPartAnime* partAnime = MoObtainPartAnime(anime, part);
    MoAnime* setup = anime->getMySetupAnimation();
    if (const MoPartAnime* setupPartAnime = setup ? setup->anime(part) : nullptr) {
        for (const auto& [kind, track] : setupPartAnime->attrKeyListDic_)
            if (track && MoCanSetAttribute(part->type, kind)) copyTrackValue(*this, *track, 0, part, frame, anime);
    }
    if (partAnimeOut) *partAnimeOut = partAnime;
}

// The opposite direction: for each part, the first key of every track becomes the setup key at
// frame 0. If the first POSX key is at frame 12 with value 30, the setup animation gets 30 at
// frame 0. Bones are left out.
void MoEditOperations::AnimationToSetupKey() {
    MoAnime* anime = MoCurrentKeyAnime();
    MoAnime* setup = anime ? anime->getMySetupAnimation() : nullptr;
    MoModel* model = anime && anime->animePack ? anime->animePack->model : nullptr;
    if (!setup || !model) return;
    MoGLContextLock lock;
    MoUndoGroupSection group;
    for (MoPart* part : model->getPartList()) {
        if (part->type == MoPartType::armature) continue;
        const MoPartAnime* partAnime = anime->anime(part);
        if (!partAnime) continue;
        MoObtainPartAnime(setup, part);
        for (const auto& [kind, track] : partAnime->attrKeyListDic_) {
            const MoKeyframe* first = track ? track->firstKeyframe() : nullptr;
            // Read at the first key's own time and not at frame 0, so the copied value is the
            // key's and does not depend on what the track yields before it.
            if (first && MoCanSetAttribute(part->type, kind)) copyTrackValue(*this, *track, first->time, part, 0, setup);
        }
    }
}

// Writes a deform key with all offsets zero at the current frame for each selected mesh part. With
// no selected part or no current animation it returns before a group is opened.
void MoEditOperations::ResetDeformSelected() {
    const MoKeySelection selection = MoReadKeySelection();
    MoAnime* anime = MoCurrentKeyAnime();
    if (selection.parts.empty() || !anime) return;
    const int frame = MoCurrentKeyTime();
    MoUndoGroupSection group;
    for (MoPart* part : selection.parts) {
        const MoPartAnime* partAnime = part->type == MoPartType::mesh ? anime->anime(part) : nullptr;
        const MoAttribute* track = partAnime ? partAnime->getAttribute(MoAttributeKind::DEFM) : nullptr;
        // Parts of other types and meshes that have no deform track are passed over, so no new
        // track is started for them.
        if (!track) continue;
        MoDeformAttr deform;
        // The track is read first to get the right number of offsets: a deform with 4 of them is
        // written back with 4 zeros, not as an empty list.
        track->value(frame, &deform);
        for (MoVector2& offset : deform.offsets) offset = MoVector2();
        setKeyValue(MoAttributeKind::DEFM, deform, true, part, frame, nullptr, anime);
    }
}
