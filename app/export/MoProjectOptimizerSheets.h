#pragma once
// The optimiser's sheets: the used cells placed by bottom-left fill, all
// maps together on shared sheets (combined) or one map on one sheet, over
// passes that halve one side of a sheet and double the other while the
// cells still fit; then the sheet images, composed from the cell maps'
// images and written as PNG. The placements are left in the CellInfo
// records. One run at a time, on the user-interface thread.

#include "app/export/MoProjectOptimizerCells.h"
#include "app/export/MoRectPacker.h"

#include <memory>
#include <vector>

class TBitmap;

struct SheetInfo {
    std::unique_ptr<BLF> packer;   // paddings set from the options
    int placedCount = 0;           // also the packer index of the next rectangle
    // During a pass the size the packer was made for; after it the used size
    // found, then the size for the next pass.
    int sheetWidth = 0, sheetHeight = 0;
    int prevWidth = 0, prevHeight = 0;   // the used size of the pass before
    // A placed cell takes more than half the sheet's width or height: the
    // sheet keeps its shape.
    bool reshapeLocked = false;
};

// What every packing of one run shares.
struct MoOptimizerPacking {
    const MoProjectOptimizer::Option& option;
    int usedCells = 0;           // the distinct used cells of the whole project
    UnicodeString projectName;   // names the run in its messages
};

// The sheets of a combined packing (capacity four per entry of the map)
// with the records of the all-cells array placed; opened receives the
// number of sheets in use. A cell no sheet takes is left at -1, with
// "ProjectOptimizeErrorRelocate" logged.
std::vector<SheetInfo> PackCombined(const MoOptimizerPacking& packing, CellMapInfoMap& map,
                                    const std::vector<CellInfo*>& records, int& opened);
// The one sheet of a map's cells (its sorted list), placed the same way.
SheetInfo PackCellMap(const MoOptimizerPacking& packing, CellMapInfoMap& map, CellMapInfo& info);

// The size of a sheet's image: its size rounded up to powers of two when
// asked, within the limit, square when asked.
void SheetImageSize(const SheetInfo& sheet, const MoProjectOptimizer::Option& option, int& width, int& height);
// A transparent image of the size holding, at their new places, the cells
// of the records placed on the sheet (contained cells come with their
// containers). A map whose image did not load gives nothing. Null when the
// image cannot be made.
std::unique_ptr<TBitmap> MakeSheetImage(int width, int height, const std::vector<CellInfo*>& records, int sheet);

// Copies the pixels of src's rectangle (left, top, right, bottom; right and
// bottom exclusive) to (dx, dy) of dst, unblended. Pixels outside src leave
// the target as it is; targets outside dst are left out.
void CopyBitmap(TBitmap& dst, TBitmap& src, int left, int top, int right, int bottom, int dx, int dy);
// Writes the bitmap as an 8-bit RGBA PNG (Paeth filter, deflate level 9)
// through a temporary file beside the target. False, with no file at the
// path changed, when it cannot be written in full.
bool SavePng(const UnicodeString& path, TBitmap& bitmap);
