// Flip keys rewritten as local-scale or image-flip keys, and vertex
// deformations of parts mirrored by a negative local scale mirrored back.

#include "app/compat/MoConverterSupport.h"
#include "app/compat/MoDeprecatedFeaturesConverter.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoVertexAnime.h"
#include "app/serialization/MoEnumLabels.h"

#include <utility>
#include <vector>

using namespace mo_converter;

namespace {

// The cell the CELL track shows at the frame: through the run's cell-map
// list when there is one (a pack read outside its project resolves no
// cell), else through the reference.
const MoCell* cellAt(const MoAttribute* cells, int frame) {
    const MoCellRef ref = valueAt<MoCellRef>(cells, frame);
    const MoCell* cell = ref.getCell();
    if (gConvertCellMapList.empty()) return cell;
    // A bad index is logged and falls back to the reference's own cell, as a null entry does
    // below. A map that is present has the final word: its lookup result is returned even if it
    // has no such cell.
    if (ref.mapId < 0 || ref.mapId >= static_cast<int>(gConvertCellMapList.size())) {
        writeLog(MoLogLevel::error, u"savedMapId is out of range.", {gMoNoArgsId});
        return cell;
    }
    if (const MoCellMap* map = gConvertCellMapList[ref.mapId]) return map->findCellByName(ref.name);
    return cell;
}

// The pivot of the cell shown at the frame along the flip's axis, with the
// pivot track's offset; 0 without a cell.
float pivotOffset(const MoPartAnime* partAnime, MoAttributeKind flipKind, int frame) {
    const MoAttribute* cells = partAnime->getAttribute(MoAttributeKind::CELL);
    const MoCell* cell = cells ? cellAt(cells, frame) : nullptr;
    if (!cell) return 0.0f;
    const bool horizontal = flipKind == MoAttributeKind::FLPH;
    const MoAttribute* pivot = partAnime->getAttribute(horizontal ? MoAttributeKind::PVTX : MoAttributeKind::PVTY);
    // Without a pivot track the cell's pivot counts alone. A pivot of 0.25 with a track offset of
    // -0.25 gives 0, which lets convertFlipKeys_ choose the image flip.
    return (horizontal ? cell->pivot.x : cell->pivot.y) + (pivot ? valueAt<float>(pivot, frame) : 0.0f);
}

} // namespace

// Turns the keys of one flip axis into image-flip or local-scale keys at the same frames. A key
// that can't be placed stays in the flip track and is counted, which keeps its kind available in
// the project settings.
void convertFlipKeys_(MoPartAnime* partAnime, MoAttributeKind flipKind, MoAttributeKind localScaleKind,
                      MoAttributeKind imageFlipKind, MoFlipConvertType type, const UnicodeString& location,
                      MoDeprecatedFeaturesConverterSettings& settings) {
    const MoAttribute* flips = partAnime->getAttribute(flipKind);
    if (!flips) return;
    const UnicodeString attr = location + attrLocation(flipKind);
    std::vector<std::pair<int, bool>> keys;
    for (const auto& [time, key] : flips->keyframeDic_) keys.emplace_back(time, key->value->get<bool>());
    std::vector<int> converted;
    for (const auto& [time, flipped] : keys) {
        const UnicodeString at = attr + frameLocation(time);
        // Decided key by key for imageFlipOrLocalScale, with an exact comparison: any offset other
        // than 0 at the key's frame leads to local scale.
        const bool toImageFlip = type == MoFlipConvertType::imageFlip ||
                                 (type == MoFlipConvertType::imageFlipOrLocalScale &&
                                  pivotOffset(partAnime, flipKind, time) == 0.0f);
        const MoAttributeKind destination = toImageFlip ? imageFlipKind : localScaleKind;
        if (toImageFlip) {
            if (MoKeyframe* existing = partAnime->keyframe(imageFlipKind, time)) {
                // Two flips cancel each other, so the values are combined as exclusive or: a set
                // flip on a set image flip gives false, and an unset flip leaves the image flip as
                // it was.
                const KeyValue<bool> combined(flipped != existing->value->get<bool>());
                MoEditOperations::executeCommand(
                    packOf(partAnime),
                    MoKeyValue::createChangeUndo(partAnime->getAttribute(imageFlipKind), existing->value, combined.get()));
            } else {
                const KeyValue<bool> value(flipped);
                partAnime->addKeyframe(imageFlipKind, time, value.get());
            }
        } else if (!partAnime->keyframe(localScaleKind, time)) {
            const KeyValue<float> value(flipped ? -1.0f : 1.0f);
            // Without interpolation the scale jumps between 1 and -1. A linear run would pass
            // through 0 halfway and squash the part flat.
            if (MoKeyframe* added = partAnime->addKeyframe(localScaleKind, time, value.get()))
                added->ipType = MoInterpolationType::none;
        } else {
            // An existing local-scale key is never overwritten, as its value may be an intended
            // scale; the flip key is kept instead.
            logConversionResult(false, at, u"InfoDepConv_LocalScaleExisted");
            ++settings.unconvertedKeyCounts[flipKind];
            continue;
        }
        converted.push_back(time);
        logConversionResult(true, at, u"InfoDepConv_FlipAttr", {enumDisplayName(flipKind), enumDisplayName(destination)});
    }
    for (int time : converted) partAnime->removeKeyframes(flipKind, time, -1);
}

// Rewrites the corner offsets of vertex keys that fall on a negative local scale. The scale keys
// stay negative, so a second call would mirror the same offsets back; it must run once per part
// animation.
void reverseFlippedVertexDeform_(MoPartAnime* partAnime, const UnicodeString& location) {
    MoAttribute* vertices = partAnime->getAttribute(MoAttributeKind::VERT);
    const MoAttribute* scaleX = partAnime->getAttribute(MoAttributeKind::LSCX);
    const MoAttribute* scaleY = partAnime->getAttribute(MoAttributeKind::LSCY);
    if (!vertices || (!scaleX && !scaleY)) return;
    const UnicodeString attr = location + attrLocation(MoAttributeKind::VERT);
    for (const auto& [time, key] : vertices->keyframeDic_) {
        // The scale is sampled at the vertex key's own frame, interpolated if no scale key lies
        // there. A missing track or a scale of exactly 0 doesn't count as mirrored.
        const bool mirrorX = scaleX && valueAt<float>(scaleX, time) < 0.0f;
        const bool mirrorY = scaleY && valueAt<float>(scaleY, time) < 0.0f;
        if (!mirrorX && !mirrorY) continue;
        // Worked on as a copy, so that the key itself changes through the undo command below.
        MoVertexAnime mirrored = key->value->get<MoVertexAnime>();
        auto& o = mirrored.offsets;   // LT, RT, LB, RB
        // The left and right corners trade offsets and x changes sign: an offset of (3, 1) at LT
        // moves to RT as (-3, 1).
        if (mirrorX) {
            std::swap(o[0], o[1]);
            std::swap(o[2], o[3]);
            for (auto& offset : o) offset.x = -offset.x;
        }
        // Builds on the result of the x step, though the order of the two makes no difference.
        // Mirrored on both axes, (3, 1) at LT ends at RB as (-3, -1).
        if (mirrorY) {
            std::swap(o[0], o[2]);
            std::swap(o[1], o[3]);
            for (auto& offset : o) offset.y = -offset.y;
        }
        const KeyValue<MoVertexAnime> value(mirrored);
        MoEditOperations::executeCommand(packOf(partAnime),
                                         MoKeyValue::createChangeUndo(vertices, key->value, value.get()));
        logConversionResult(true, attr + frameLocation(time), u"InfoDepConv_FlippedVertexDeform");
    }
}
