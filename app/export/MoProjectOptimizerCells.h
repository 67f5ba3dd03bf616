#pragma once
// What one run of the project optimiser knows of the used cells before it
// packs them: one CellMapInfo per used cell map, one CellInfo per used cell,
// gathered from the CELL keys of every animation and the cells that effect
// emitters draw, then ordered by area with the cells that lie inside other
// cells of their map nested into them. A CellMapInfoMap lives for one run
// on the user-interface thread and owns its records.

#include "app/foundation/MoAttributeKind.h"
#include "app/settings/MoProjectOptimizerOption.h"

#include <map>
#include <memory>
#include <vector>

class MoCell;
class MoCellMap;
class MoPartAnime;
class MoProject;

struct CellMapInfo;

struct CellInfo {
    MoCell* cell = nullptr;   // the source cell; not owned
    // A cell of the same map whose rectangle holds this one: this cell is
    // not packed, it keeps its offset to the parent and moves with it.
    CellInfo* parent = nullptr;
    int area = 0;
    // The output sheet and the packer index of the cell's rectangle; -1
    // when it could not be placed.
    int sheetIndex = -1;
    int packIndex = -1;
    // The top-left corner on the sheet, in pixels.
    int newX = 0, newY = 0;
    // sheetIndex, packIndex, newX, newY of an earlier packing pass.
    int savedPlacement[4] = {-1, -1, 0, 0};
    CellMapInfo* owner = nullptr;
};

struct CellMapInfo {
    MoCellMap* cellMap = nullptr;   // not owned
    std::map<UnicodeString, std::unique_ptr<CellInfo>> cells;   // by cell name
    // The records in ascending area order once sorted (CalcSortedCellInfoList).
    std::vector<CellInfo*> sorted;
    int sortedCount = 0;
};

// By cell-map name. A null entry stands for a cell map that nothing uses;
// every walk over the map skips it.
using CellMapInfoMap = std::map<UnicodeString, std::unique_ptr<CellMapInfo>>;

// The smallest power of two not below size, within 2 to 32768.
int AdjustSafeSize(int size);
// Whether inner's rectangle lies within outer's; shared edges count as inside.
bool IsInclude(const MoCell& outer, const MoCell& inner);
// Whether a key of the kind's track holds a value (read as a float) other
// than the default; false without a track.
bool HasNotDefaultValueKey(const MoPartAnime& partAnime, MoAttributeKind kind, float defaultValue);

// Gathers every cell that a CELL key or an effect emitter uses into the map
// (emptied first) and returns how many distinct cells it found. -1, after
// "ProjectOptimizeErrorCellSize" was logged, when the widest or tallest one
// with the shape padding does not fit a sheet within its border padding;
// U/V keys are warned about once ("ProjectOptimizeErrorUVAttribute"). The
// project's name names the run in the messages.
int GetAllCellInfo(CellMapInfoMap& map, const MoProject& project, const MoProjectOptimizer::Option& option);

// Each map's records in ascending area order (sorted), each nested into the
// largest cell of its map that holds it; always true.
bool CalcSortedCellInfoList(CellMapInfoMap& map);
// The same over all maps at once: the records of every map in one array
// (count receives its length), a cell only ever nested into a cell of its
// own map; sorted and sortedCount are not touched.
std::vector<CellInfo*> CalcSortedCellInfoAllList(CellMapInfoMap& map, int& count);

// Save and restore every record's placement.
void ToPrev(CellMapInfoMap& map);
void FromPrev(CellMapInfoMap& map);

bool DeleteSortedCellInfoList(CellMapInfoMap& map);
bool DeleteAllCellInfo(CellMapInfoMap& map);
// Both of the above: the map is empty afterwards.
bool ClearCellMapInfo(CellMapInfoMap& map);
