// The optimiser's gathering of used cells: the records, their area order
// and nesting, and the saved placements of the packing passes.

#include "app/export/MoProjectOptimizerCells.h"

#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include <algorithm>
#include <utility>

namespace {

// Records c once in the map (its cell map's entry made when new); true when
// it is new.
bool addCell(CellMapInfoMap& map, MoCell* cell) {
    // The caller must pass a cell that has a cell map. Records are keyed by names, so a cell met
    // again through another key or emitter finds its record and is not counted twice.
    MoCellMap* cellMap = cell->cellMap;
    std::unique_ptr<CellMapInfo>& entry = map[cellMap->name];
    if (!entry) {
        entry = std::make_unique<CellMapInfo>();
        entry->cellMap = cellMap;
    }
    std::unique_ptr<CellInfo>& record = entry->cells[cell->name];
    const bool added = !record;
    if (added) {
        record = std::make_unique<CellInfo>();
        record->cell = cell;
        record->area = cell->size.x * cell->size.y;
    }
    // The entry is held by pointer, so this address stays valid while the map grows.
    record->owner = entry.get();
    return added;
}

// The exchange sort by area: equal areas change places, so among equal
// areas the order is the one this rule gives.
void sortByArea(std::vector<CellInfo*>& records) {
    // Compares every pair, so the cost grows with the square of the count. Three equal areas A, B,
    // C come out as C, B, A. A library sort would leave ties in another order, and that order
    // decides which of two identical rectangles becomes the parent.
    const std::size_t n = records.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (records[j]->area <= records[i]->area) std::swap(records[i], records[j]);
}

// Each record without a parent takes the first record from the end (the
// largest) that holds it and has no parent itself; with sameOwner only
// records of its own map.
void nest(std::vector<CellInfo*>& records, bool sameOwner) {
    // Needs ascending area order for the scan from the end to meet the largest holder first. Of
    // two identical rectangles the earlier nests into the later; the later then passes over the
    // earlier, which already has a parent, so the two never point at each other.
    const int n = static_cast<int>(records.size());
    for (int i = 0; i < n; ++i) {
        CellInfo* a = records[i];
        if (a->parent) continue;
        for (int j = n - 1; j >= 0; --j) {
            CellInfo* b = records[j];
            if (j == i || b->parent || (sameOwner && b->owner != a->owner)) continue;
            if (IsInclude(*b->cell, *a->cell)) {
                a->parent = b;
                break;
            }
        }
    }
}

// Visits in name order, by cell map and then by cell. Null entries, which a combined run adds for
// unused maps, are skipped here.
template <typename Visit>
void forEachRecord(CellMapInfoMap& map, Visit visit) {
    for (auto& [name, info] : map) {
        if (!info) continue;
        for (auto& [cellName, record] : info->cells) visit(*record);
    }
}

}  // namespace

// 100 gives 128, and 0 or a negative size gives 2. Above 32768 the result stays 32768 and is then
// smaller than the size asked for, so a caller must keep to the limit itself.
int AdjustSafeSize(int size) {
    int r = 2;
    while (r < size && r < 32768) r *= 2;
    return r;
}

// A 32x32 cell at (32, 32) lies within a 64x64 cell at (0, 0), since 64 <= 64 on both axes. A
// rectangle also holds itself, which is why nest skips the record's own index.
bool IsInclude(const MoCell& outer, const MoCell& inner) {
    return inner.pos.x >= outer.pos.x && inner.pos.y >= outer.pos.y &&
           inner.pos.x + inner.size.x <= outer.pos.x + outer.size.x &&
           inner.pos.y + inner.size.y <= outer.pos.y + outer.size.y;
}

bool HasNotDefaultValueKey(const MoPartAnime& partAnime, MoAttributeKind kind, float defaultValue) {
    const MoAttribute* track = partAnime.getAttribute(kind);
    if (!track) return false;
    // The comparison is exact, without tolerance. A track whose keys all hold the default counts
    // as unused, and a key without a value is passed over.
    for (const auto& [time, key] : track->keyframeDic_) {
        const MoKeyValue* value = key->value;
        if (value && value->get<float>() != defaultValue) return true;
    }
    return false;
}

int GetAllCellInfo(CellMapInfoMap& map, const MoProject& project, const MoProjectOptimizer::Option& option) {
    ClearCellMapInfo(map);
    // The border is taken off both sides: a limit of 2048 with a padding of 2 leaves 2044.
    const int usable = option.limitSize - 2 * option.borderPadding;
    int maxWidth = 0, maxHeight = 0, count = 0;
    bool uvUsed = false;
    const auto add = [&](MoCell* cell) {
        if (!addCell(map, cell)) return;
        ++count;
        maxWidth = std::max(maxWidth, cell->size.x);
        maxHeight = std::max(maxHeight, cell->size.y);
    };

    // The value at which each kind has no effect: 1 for the last two, 0 for the others.
    static const std::pair<MoAttributeKind, float> kUvDefaults[] = {
        {MoAttributeKind::UVTX, 0.0f}, {MoAttributeKind::UVTY, 0.0f}, {MoAttributeKind::UVRZ, 0.0f},
        {MoAttributeKind::UVSX, 1.0f}, {MoAttributeKind::UVSY, 1.0f}};
    for (const auto& [packPath, pack] : project.animepacks_) {
        for (const auto& [animeName, anime] : pack->animes_) {
            for (const auto& [part, partAnime] : anime->animes) {
                for (const auto& [kind, defaultValue] : kUvDefaults) {
                    // One differing key settles the question for the whole project; the gathering
                    // of cells goes on regardless.
                    if (uvUsed) break;
                    uvUsed = HasNotDefaultValueKey(*partAnime, kind, defaultValue);
                }
                const MoAttribute* cells = partAnime->getAttribute(MoAttributeKind::CELL);
                if (!cells) continue;
                for (const auto& [time, key] : cells->keyframeDic_) {
                    const MoKeyValue* value = key->value;
                    // The type is checked before the value is read as a cell reference. A
                    // reference may lead to no cell, or to one without a cell map; neither can be
                    // recorded, as records are filed under the map's name.
                    if (!value || value->valueType != MoKeyValueType::cellRef) continue;
                    if (MoCell* cell = value->get<MoCellRef>().getCell(); cell && cell->cellMap) add(cell);
                }
            }
        }
    }
    for (const auto& [effectPath, effect] : project.effects_) {
        MoEffectModel* model = effect ? effect->effectData : nullptr;
        if (!model) continue;
        model->updateNodeList();
        for (MoEffectNode* node : model->getNodeList()) {
            const MoEffectBehavior* behavior = node->getBehavior();
            if (!behavior || behavior->CellMapName.IsEmpty() || behavior->CellName.IsEmpty()) continue;
            // The behaviour may hold a path or an extension, while records and the project's
            // lookup go by bare name: "maps/ui.ext" becomes "ui".
            MoCellMap* cellMap =
                project.getCellMapByName(MoPath::getFilenameWithoutExtension(behavior->CellMapName));
            if (!cellMap) continue;
            if (MoCell* cell = cellMap->findCellByName(behavior->CellName)) add(cell);
        }
    }

    // Widest and tallest may come from different cells. With 2044 usable and a shape padding of 4,
    // a width of 2040 still fits and 2041 does not. On -1 the map keeps what was gathered; the
    // caller clears it.
    maxWidth += option.shapePadding;
    maxHeight += option.shapePadding;
    if (maxWidth > usable || maxHeight > usable) {
        MoLogId_(MoLogLevel::error, u"ProjectOptimizeErrorCellSize", {project.name});
        return -1;
    }
    // Only reported: the count is still returned and the run goes on.
    if (uvUsed) MoLogId_(MoLogLevel::error, u"ProjectOptimizeErrorUVAttribute", {project.name});
    return count;
}

// Expects freshly gathered records. The old lists are dropped first, but a parent set by an
// earlier call is kept, since nest passes over records that have one.
bool CalcSortedCellInfoList(CellMapInfoMap& map) {
    DeleteSortedCellInfoList(map);
    for (auto& [name, info] : map) {
        if (!info) continue;
        for (auto& [cellName, record] : info->cells) info->sorted.push_back(record.get());
        info->sortedCount = static_cast<int>(info->sorted.size());
        sortByArea(info->sorted);
        nest(info->sorted, false);
    }
    return true;
}

std::vector<CellInfo*> CalcSortedCellInfoAllList(CellMapInfoMap& map, int& count) {
    std::vector<CellInfo*> all;
    forEachRecord(map, [&](CellInfo& record) { all.push_back(&record); });
    sortByArea(all);
    // Positions in different cell maps refer to different images, so rectangles of two maps must
    // not be compared.
    nest(all, true);
    count = static_cast<int>(all.size());
    return all;
}

// There is one saved placement per record: a second call overwrites the first. A restore without
// an earlier save gives the defaults, sheet and index -1 at (0, 0), so the records count as not
// placed.
void ToPrev(CellMapInfoMap& map) {
    forEachRecord(map, [](CellInfo& c) {
        c.savedPlacement[0] = c.sheetIndex;
        c.savedPlacement[1] = c.packIndex;
        c.savedPlacement[2] = c.newX;
        c.savedPlacement[3] = c.newY;
    });
}

void FromPrev(CellMapInfoMap& map) {
    forEachRecord(map, [](CellInfo& c) {
        c.sheetIndex = c.savedPlacement[0];
        c.packIndex = c.savedPlacement[1];
        c.newX = c.savedPlacement[2];
        c.newY = c.savedPlacement[3];
    });
}

bool DeleteSortedCellInfoList(CellMapInfoMap& map) {
    for (auto& [name, info] : map) {
        if (!info) continue;
        info->sorted.clear();
        info->sortedCount = 0;
    }
    return true;
}

// Frees the records. Lists handed out by CalcSortedCellInfoAllList point at them and must not be
// used afterwards.
bool DeleteAllCellInfo(CellMapInfoMap& map) {
    map.clear();
    return true;
}

bool ClearCellMapInfo(CellMapInfoMap& map) {
    DeleteSortedCellInfoList(map);
    return DeleteAllCellInfo(map);
}
