/*
 * Builds two undoable rewrites of an animation's keys: scaling of positions, sizes and vertex
 * offsets, and redirection of CELL keys to other cell maps. The scaling command changes values in
 * place and goes back by copying them from a snapshot taken at creation. The cell-map command
 * queues small commands while it is being created, then performs or reverts those lists in a fixed
 * order. Both creators return the command without performing it.
 */
#include "app/model/MoAnimeRewriteUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoVertexAnime.h"
#include "app/selection/MoFrameControlSelection.h"

MoVertexAnime operator*(const MoVertexAnime& value, const MoVector2& factors) {
    MoVertexAnime result = value;
    // Works per axis: an offset of (10, -4) with factors (2, 0.5) becomes (20, -2).
    for (MoVector2& corner : result.offsets) corner *= factors;
    return result;
}

void OnScaleFloatValue::operator()(MoKeyframe* key, const MoKeyframe*) const {
    if (!key->value || key->value->valueType != MoKeyValueType::floating) return;
    key->value->get<float>() *= s;
    // The curve's startV and endV scale along with the value, so the curve keeps its proportions.
    // With s = 2, a value of 10 and an endV of 4 become 20 and 8.
    key->curve.startV *= s;
    key->curve.endV *= s;
}

void OnScaleVertexValue::operator()(MoKeyframe* key, const MoKeyframe*) const {
    if (!key->value || key->value->valueType != MoKeyValueType::vertex) return;
    MoVertexAnime& value = key->value->get<MoVertexAnime>();
    value = value * v;
}

void OnRestoreValueScale::operator()(MoKeyframe* key, const MoKeyframe* orgKey) const {
    if (!orgKey) return;
    // Copies the old value instead of dividing by the factor, which gives back the exact number
    // and also works after scaling by 0. The value object itself stays in place; only its content
    // is replaced.
    if (key->value && orgKey->value) *key->value = *orgKey->value;
    key->curve.startV = orgKey->curve.startV;
    key->curve.endV = orgKey->curve.endV;
}

MoResizeAnimationUndo::~MoResizeAnimationUndo() = default;

// Walks the live tracks and pairs each key with the snapshot's key by part, kind and time. Both
// directions use the same conditions on scale, so restoring touches just the tracks that scaling
// touched.
void MoResizeAnimationUndo::apply(bool restore) {
    using K = MoAttributeKind;
    const OnRestoreValueScale restoring;
    const OnScaleFloatValue scaleX(scale.x), scaleY(scale.y), scaleZ(scale.z);
    const OnScaleVertexValue scaleXY(MoVector2(scale.x, scale.y));
    for (const auto& entry : anime_->animes) {
        // Plain variables: the lambda below captures them, and clang 14 cannot capture structured bindings.
        const MoPartAnime* partAnime = entry.second;
        const MoPartAnime* orgPartAnime = snapshot->anime(entry.first);
        auto change = [&](K kind, const OnChangeValue& scaler) {
            const MoAttribute* track = partAnime->getAttribute(kind);
            if (!track) return;
            if (!orgPartAnime) {
                // Without a counterpart in the snapshot there would be nothing to restore from, so
                // the track is left unscaled as well.
                assertFailed(u"must exist->%s", {u"orgPartAnime", UnicodeString()});
                return;
            }
            const MoAttribute* orgKeys = orgPartAnime->getAttribute(kind);
            if (!orgKeys) {
                assertFailed(u"must exist->%s", {u"orgKeys", UnicodeString()});
                return;
            }
            const OnChangeValue& f = restore ? static_cast<const OnChangeValue&>(restoring) : scaler;
            // The scalers ignore the second argument; the restorer skips a key whose time is not
            // in the snapshot.
            for (const auto& [time, key] : track->keyframeDic_) f(key, orgKeys->findKeyframe(time));
        };
        if (scale.x != 1.0f) {
            change(K::POSX, scaleX);
            change(K::SIZX, scaleX);
        }
        if (scale.y != 1.0f) {
            change(K::POSY, scaleY);
            change(K::SIZY, scaleY);
        }
        if (scale.z != 1.0f) change(K::POSZ, scaleZ);
        // Vertex offsets hold both axes, so either factor is enough. A scale of (2, 1, 1) changes
        // POSX, SIZX and VERT and leaves the other tracks alone.
        if (scale.x != 1.0f || scale.y != 1.0f) change(K::VERT, scaleXY);
    }
}

void MoResizeAnimationUndo::onUpdate() { requestUpdateAnimationViews(1); }

MoResizeAnimationUndo* MoAnime::createResizeAnimationUndo(MoAnime* anime, const MoVector3& factors) {
    auto* command = new MoResizeAnimationUndo();
    command->anime_ = anime;
    command->scale = factors;
    // Taken before any scaling. The copy must have keyframes of its own, since apply reads the old
    // values from it after changing the live ones.
    command->snapshot = std::make_unique<MoAnime>(*anime);
    return command;
}

// ---- cell-map reference change ----

void MoChangeCellmapReferenceUndo::processKey(MoAttribute* track, MoKeyframe* key) {
    // Picks the replacement map, looks for a cell of the same name there and queues the key's
    // change; the key itself stays as it is until onPerform.
    if (!key->value || key->value->valueType != MoKeyValueType::cellRef) return;
    const MoCellRef& ref = key->value->get<MoCellRef>();
    MoCell* cell = ref.getCell();
    MoCellMap* newMap = nullptr;
    UnicodeString wanted;
    if (!cell) {
        if (params.removeInvalidCellRef) {
            keyCmds.emplace_back(MoAttribute::createRemoveKeyframesUndo(track, key->time));
            return;
        }
        // The old map is known by its name in the pack's list only.
        const MoAnimePack* pack = anime_->animePack;
        // With names a and b in the list, mapId 1 means b, and the loop below looks for a
        // replacement whose old map has that path. An index outside the list leaves the key alone.
        if (!pack || ref.mapId < 0 || ref.mapId >= static_cast<int>(pack->cellmapNames_.size())) return;
        const UnicodeString& oldMapName = pack->cellmapNames_[ref.mapId];
        for (const auto& [from, to] : params.replaceMap)
            if (from && from->path == oldMapName) {
                newMap = to;
                break;
            }
        wanted = ref.name;
    } else {
        const auto it = params.replaceMap.find(cell->cellMap);
        if (it != params.replaceMap.end()) newMap = it->second;
        wanted = cell->name;
    }
    // A map that is not to be replaced, or is paired with null, leaves its keys unchanged.
    if (!newMap) return;
    MoCell* newCell = newMap->findCellByName(wanted);
    if (!newCell) {
        if (!params.addCellIfDstDoesntHave) return;
        // A cell queued for an earlier key may not be in the map until its command is performed,
        // so it is looked up here; otherwise several keys wanting one name would each add a cell.
        for (MoCell* made : createdCells[newMap])
            if (made->name == wanted) newCell = made;
        if (!newCell) {
            // Without the lost cell to copy, the new one at least takes the
            // wanted name, so that later keys find it again.
            MoCell nameOnly;
            nameOnly.name = wanted;
            cellCmds.emplace_back(MoCellMap::createAddCellUndo(newMap, cell ? cell : &nameOnly, nullptr, &newCell));
            createdCells[newMap].insert(newCell);
            touchedMaps.insert(newMap);
        }
    }
    const std::unique_ptr<MoKeyValue> value(MoKeyValue::create(MoAttributeKind::CELL));
    value->get<MoCellRef>().setCell(newCell);
    keyCmds.emplace_back(MoKeyValue::createChangeUndo(track, key->value, value.get()));
}

void MoChangeCellmapReferenceUndo::process(MoPart* part, MoPartAnime* partAnime, const int* time) {
    if (!part || !partAnime || part->locked) return;
    MoAttribute* track = partAnime->getAttribute(MoAttributeKind::CELL);
    if (!track) return;
    if (time) {
        // A selected time without a key is passed over.
        if (MoKeyframe* key = track->findKeyframe(*time)) processKey(track, key);
        return;
    }
    // Removals are only queued here, so keyframeDic_ does not change while it is being walked.
    for (const auto& [t, key] : track->keyframeDic_) processKey(track, key);
}

void MoChangeCellmapReferenceUndo::finish() {
    // One command per map, however many cells it gains.
    for (MoCellMap* map : touchedMaps) dirtyCmds.emplace_back(MoProjectItem::createSetDirtyUndo(map));
}

void MoChangeCellmapReferenceUndo::onPerform() {
    // The new cells go in before the keys that refer to them are changed.
    for (const auto& c : cellCmds) c->perform();
    for (const auto& c : dirtyCmds) c->perform();
    for (const auto& c : keyCmds) c->perform();
}

void MoChangeCellmapReferenceUndo::onRevert() {
    // The keys go back first, so that none refers to a new cell when that cell is taken out.
    for (const auto& c : keyCmds) c->revert();
    for (const auto& c : cellCmds) c->revert();
    for (const auto& c : dirtyCmds) c->revert();
}

MoChangeCellmapReferenceUndo* MoAnime::createChangeCellmapReferenceUndo(MoAnime* anime,
                                                                        const MoCellmapReferenceChange& params,
                                                                        const MoFrameControlSelection* selection) {
    auto* command = new MoChangeCellmapReferenceUndo();
    command->anime_ = anime;
    command->params = params;
    if (!params.selectedOnly) {
        for (const auto& [part, partAnime] : anime->animes)
            command->process(const_cast<MoPart*>(part), partAnime, nullptr);
    } else if (selection && selection->parts && !selection->parts->empty()) {
        for (MoPart* part : *selection->parts) command->process(part, anime->anime(part), nullptr);
    } else if (selection && selection->partKeys) {
        for (const auto& [part, time] : *selection->partKeys) command->process(part, anime->anime(part), &time);
    }
    // Has to follow the processing of all parts, as touchedMaps is complete only then.
    command->finish();
    return command;
}
