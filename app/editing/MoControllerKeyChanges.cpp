// Batch key changes of the controller, each one undo step: interpolation
// types of the addressed keys, position keys shifted through each part's
// transform, and a cell pivot with the positions of the parts showing it.

#include "app/editing/MoController.h"

#include "app/editing/MoChangePositionParams.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoScopedValue.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoGroupSection.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

// The key in effect at the frame (at it, else the nearest earlier one), for
// kinds whose keys carry an interpolation type only.
class MoKeyframeFinderLeftEqualInterpolatable : public MoKeyframeLookupFunctor {
public:
    // A missing track or a kind without interpolation yields no key, so an edit over many kinds
    // passes them by.
    MoKeyframe* operator()(const MoAttribute* track, int frame) override {
        if (!track || !MoAttributeTraitsTable::get(track->kind).interpolatable) return nullptr;
        return track->findKeyframeAtOrBefore(frame);
    }
};

// Writes into the new key only. The curve parameters go back to their defaults even when the key
// already had this type, as nothing here compares the two.
class MoInterpolationSetter : public MoKeyEditKeyModifier {
public:
    explicit MoInterpolationSetter(MoInterpolationType type) : type_(type) {}
    void operator()(MoKeyframe* newKey, MoKeyframe* /*oldKey*/) override {
        newKey->ipType = type_;
        newKey->SetDefaultCurveParameter();
    }

private:
    MoInterpolationType type_;
};

// Appends every value before the terminating -1.
template <typename Table>
void appendTerminatedValues(std::vector<MoInterpolationType>& out, const Table& table) {
    // Entries after the first invalid one are ignored, and a table without one is read to its end.
    for (MoInterpolationType type : table) {
        if (type == MoInterpolationType::invalid) break;
        out.push_back(type);
    }
}

// One of the two tracks is enough; the shift itself skips the track that is missing.
bool positionTracked(const MoPartAnime* partAnime) {
    return partAnime->getAttribute(MoAttributeKind::POSX) || partAnime->getAttribute(MoAttributeKind::POSY);
}

// Shifts the position keys of the part animations by (dx, dy) and those of
// their direct children by the opposite, so the children stay in place.
void shiftPartAnimesForPivot(const std::vector<MoPartAnime*>& partAnimes, float dx, float dy) {
    if (partAnimes.empty()) return;
    // Without options the answer is no, and locked parts keep their keys.
    const bool evenLocked = gOptions && gOptions->adjustXYPosEvenIfPartsAreLocked;
    std::vector<MoPartAnime*> shifted;
    std::set<MoPartAnime*> counterShifted;
    for (MoPartAnime* partAnime : partAnimes) {
        const MoPart* part = partAnime->part;
        // A part skipped here or below does not move, so its children get no counter-shift either.
        if (part->locked && !evenLocked) continue;
        if (!positionTracked(partAnime)) continue;
        shifted.push_back(partAnime);
        // Direct children are enough: once a child is held in place, everything below it stays
        // with it. A child that shows the cell itself lands in both lists; its two shifts cancel
        // out and it moves along with its parent.
        for (MoTreeNode* node = part->firstChild; node; node = node->next) {
            const auto* child = static_cast<const MoPart*>(node);
            if (child->locked && !evenLocked) continue;
            MoPartAnime* childAnime = partAnime->animation->anime(child);
            if (childAnime && positionTracked(childAnime)) counterShifted.insert(childAnime);
        }
    }
    if (shifted.empty()) return;
    MoChangePositionWithPartAnimesParams params;
    params.partAnimes = shifted;
    params.valueMerge = addKeyValue;
    params.offset = MoVector2(dx, dy);
    // This call performs its queued changes before it returns, so the counter-shift below is
    // worked out from keys that are already shifted. Swapping or merging the two calls would
    // change what the decoder sees.
    gController.ChangePositionWithPartAnimes(params);
    params.partAnimes.assign(counterShifted.begin(), counterShifted.end());
    params.offset = MoVector2(-dx, -dy);
    gController.ChangePositionWithPartAnimes(params);
}

} // namespace

// An invalid type changes nothing and is handed back, which is how a cancelled chooser ends. The
// request is copied first, because the finder and the setter are put into it and the caller's
// record must stay as it was.
MoInterpolationType MoController::applyInterpolationType(const MoKeyEditRequest* request, MoInterpolationType type) {
    if (type == MoInterpolationType::invalid) return type;
    MoKeyEditRequest local;
    if (request) {
        local = *request;
    } else {
        // Without a request the edit addresses the selected key frames of the selected parts, for
        // the current attribute or, when none is current, for the interpolated kinds.
        local.attributeScope = getAttribute_() != MoAttributeKind::invalid ? MoKeyEditRequest::kCurrentAttribute
                                                                          : MoKeyEditRequest::kInterpolatedKinds;
        local.partScope = MoKeyEditRequest::kSelectionParts;
        local.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    }
    MoKeyframeFinderLeftEqualInterpolatable finder;
    MoInterpolationSetter setter(type);
    // Both objects live on this stack frame and replace whatever finder and modifier the caller's
    // request carried.
    local.keyFinder = &finder;
    local.keyModifier = &setter;
    gEditOperations->applyKeyEditRequest(local, true);
    return type;
}

MoInterpolationType MoController::ChangeInterpolationType(const MoKeyEditRequest* request, MoInterpolationType type,
                                                          bool showChooser) {
    // From here on invalid can only come from the chooser step. Without a chooser, a caller
    // passing invalid therefore gets linear applied.
    if (type == MoInterpolationType::invalid) type = MoInterpolationType::linear;
    std::vector<MoInterpolationType> available;
    if (project) appendTerminatedValues(available, project->supportedInterpolationTypes);
    if (showChooser) {
        MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
        // With no main window there is nobody to ask, and the keys are left alone.
        type = mainWindow ? mainWindow->showInterpolationSelector(available, type) : MoInterpolationType::invalid;
    }
    return applyInterpolationType(request, type);
}

// Shifts each X and Y position key by the offset as seen through the part's own matrix at that
// key's frame, so one offset can give different amounts from key to key. The modifier and the
// merge operation are both optional, and a key gets either, both or neither.
void MoController::ChangePositionWithPartAnimes(const MoChangePositionWithPartAnimesParams& params) {
    const std::vector<MoPartAnime*> partAnimes = params.partAnimes;
    MoKeyEditKeyModifier* const keyModifier = params.keyModifier;
    const MoKeyValueOperation valueMerge = params.valueMerge;
    const MoVector2 offset = params.offset;

    // Every change waits in its buffer, so the decoder below always sees
    // the keys as they were.
    MoScopedValue<bool> deferred(&MoEditOperations::sDoActionNow_, false);
    auto decoder = std::make_unique<MoAnimeDecoder>();
    // Collects the packs once each, however many of their part animations are in the list.
    std::set<MoAnimePack*> touched;
    for (MoPartAnime* partAnime : partAnimes) {
        MoAnime* anime = partAnime->animation;
        MoPart* part = partAnime->part;
        decoder->initialize(anime);
        for (MoAttributeKind kind : {MoAttributeKind::POSX, MoAttributeKind::POSY}) {
            MoAttribute* track = partAnime->getAttribute(kind);
            if (!track) continue;
            // The loop runs over a copy of the map, so an edit to the track cannot disturb it. The
            // copy still points at the track's own keys.
            const MoKeyframeMap keys = track->keyframeDic_;
            for (const auto& [frame, key] : keys) {
                // The matrix has to be the one at this key's frame, since rotation and scale may
                // be animated too.
                decoder->currentFrame = static_cast<float>(frame);
                decoder->update();
                MoTransformMatrix transform;
                if (const MoPartState* state = decoder->getPartState(part)) transform = state->drawMatrix;
                // With the translation cleared, the offset is treated as a direction: only
                // rotation and scale act on it. A matrix turning the x axis onto the y axis makes
                // (10, 0) into (0, 10), so the X key gets 0 and the Y key 10. Left in, the
                // translation would be added to every key.
                transform.m[12] = transform.m[13] = transform.m[14] = 0.0f;
                MoVector3 moved;
                transform.transformPoint(MoVector3(offset.x, offset.y, 0.0f), moved);
                const float component = kind == MoAttributeKind::POSX ? moved.x : moved.y;
                if (keyModifier) {
                    // The modifier works on a duplicate, so the live key stays unchanged for the
                    // decoder and serves as the old state of the undo command.
                    std::unique_ptr<MoKeyframe> clone(key->duplicate());
                    (*keyModifier)(clone.get(), key);
                    MoEditOperations::executeCommand(anime->animePack,
                                                     MoKeyframe::createChangeUndo(track, key, clone.get()));
                }
                if (valueMerge) {
                    MoKeyEditRequest request;
                    request.attributeScope = MoKeyEditRequest::kListedKinds;
                    request.kinds = {kind};
                    // Only keys that exist are shifted; the edit must not add new ones.
                    request.createKey = false;
                    request.valueMerge = valueMerge;
                    request.value = component;
                    setKeyValueFromRequest(partAnime, frame, request);
                }
                touched.insert(anime->animePack);
            }
        }
    }
    // All amounts are worked out by now, so the waiting commands can run, pack by pack. A pack
    // without an undo buffer is passed over.
    for (MoAnimePack* pack : touched)
        if (pack && pack->undoBuffer()) pack->undoBuffer()->performPending();
}

// Changes the pivot and, if the option is set, moves the position keys of the parts showing the
// cell by the same distance. An equal pivot returns before any undo group is opened.
void MoController::ChangeCellPivot(MoCell* cell, const MoVector2& pivot) {
    if (!cell || (pivot.x == cell->pivot.x && pivot.y == cell->pivot.y)) return;
    // Opened before the pivot edit, so that this edit and the position changes in every pack fall
    // into one global group.
    MoGlobalUndoGroupSection globalGroup;
    const bool adjust = gOptions && gOptions->adjustXYPosAfterCellPivotChange;
    // Holds the views only when positions follow, so that they do not show the new pivot with the
    // old positions.
    std::optional<MoViewUpdatesHeld> views;
    if (adjust) views.emplace();
    const MoVector2 old = cell->pivot;
    gEditOperations->ChangeCellPivot(pivot);
    // Measured from the cell after the edit, not from the argument, so the positions follow the
    // pivot the cell really has.
    const MoVector2 change(cell->pivot.x - old.x, cell->pivot.y - old.y);
    if (!adjust) return;

    MoUndoBuffer::resetGroup();
    std::vector<MoPartAnime*> showing;
    cell->getReferencingPartAnimes(&showing);
    // A set, because a part animation can be found both directly and through the setup pose, and
    // must be shifted once.
    std::set<MoPartAnime*> affected(showing.begin(), showing.end());
    // A part the setup pose shows the cell for moves in every animation.
    for (MoPartAnime* partAnime : showing) {
        const MoAnime* anime = partAnime->animation;
        if (!anime || !anime->isSetup || !anime->animePack) continue;
        for (const auto& [name, other] : anime->animePack->animes_) {
            if (other->isSetup) continue;
            // Animations in which the part has no entry have nothing to shift.
            if (MoPartAnime* same = other->anime(partAnime->part)) affected.insert(same);
        }
    }
    // Each pack has its own undo buffer, so the shifts are grouped pack by pack.
    std::map<MoAnimePack*, std::vector<MoPartAnime*>> byPack;
    for (MoPartAnime* partAnime : affected) byPack[partAnime->animation->animePack].push_back(partAnime);
    // The pivot is a fraction of the cell size: moving it by 0.25 on a cell 200 wide gives a shift
    // of 50.
    const float dx = static_cast<float>(cell->size.x) * change.x;
    const float dy = static_cast<float>(cell->size.y) * change.y;
    for (const auto& [pack, partAnimes] : byPack) {
        // Spans both the shift and the counter-shift of the children in this pack.
        MoUndoGroupSection group;
        shiftPartAnimesForPivot(partAnimes, dx, dy);
    }
    // The hold has to end before the update below, which is meant to reach the views.
    views.reset();
    MoUndoBuffer::updateView();
    SetDirtyObject(project, nullptr, true);
}
