// The optimiser's packing passes and sheet images.

#include "app/export/MoProjectOptimizerSheets.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/imaging/MoLibpngWriter.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/MoAtomicFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The packer gets its paddings here but no size; it can take rectangles only after initPacker.
// PackCombined relies on this split: it makes its full capacity of sheets up front and initialises
// a packer only when its sheet is next in line to be tried.
SheetInfo newSheet(const MoProjectOptimizer::Option& option, int width, int height) {
    SheetInfo sheet;
    sheet.packer = std::make_unique<BLF>();
    sheet.packer->setBorderPadding(option.borderPadding);
    sheet.packer->setShapePadding(option.shapePadding);
    sheet.sheetWidth = width;
    sheet.sheetHeight = height;
    return sheet;
}

// A new array for the next pass: fresh packers, the sizes and used sizes of
// the kept pass.
std::vector<SheetInfo> nextPassSheets(const MoProjectOptimizer::Option& option, const std::vector<SheetInfo>& kept) {
    // The placement count and the shape lock are left out on purpose and start again at zero and
    // unlocked, since the next pass places the cells anew. The previous used sizes must be carried
    // over, because reshape compares against them to decide whether another pass is worthwhile.
    std::vector<SheetInfo> sheets;
    sheets.reserve(kept.size());
    for (const SheetInfo& old : kept) {
        SheetInfo sheet = newSheet(option, old.sheetWidth, old.sheetHeight);
        sheet.prevWidth = old.prevWidth;
        sheet.prevHeight = old.prevHeight;
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Call this while sheetWidth and sheetHeight still hold the size for the coming pass. measure
// later overwrites both with the used size, while the packer goes on working with the size it was
// given here.
void initPacker(SheetInfo& sheet, int usedCells) {
    sheet.packer->Init(sheet.sheetWidth, sheet.sheetHeight, 2 * usedCells);
}

// The sheet position of a rectangle and the right and bottom edges it
// claims: its padded size and the border padding beyond that.
struct UsedEdges {
    int x = 0, y = 0, right = 0, bottom = 0;
};

UsedEdges usedEdges(BLF& packer, int index) {
    UsedEdges edges;
    packer.GetRectPosisiton(index, edges.x, edges.y);
    const std::size_t i = static_cast<std::size_t>(index);
    edges.right = static_cast<int>(edges.x + packer.widths[i] + packer.borderPadding);
    edges.bottom = static_cast<int>(edges.y + packer.heights[i] + packer.borderPadding);
    return edges;
}

// Places the rectangle at the packer's next index, preset as not placed;
// false when no candidate point admitted it.
bool placeNext(SheetInfo& sheet, int width, int height) {
    // The rectangle goes in at index placedCount, but the count is not advanced. The caller
    // increments it to accept the placement; otherwise the next call reuses the same slot. The
    // preset of -1 is what makes a refusal visible, because a slot that is reused may still hold
    // the position of an earlier attempt.
    BLF& packer = *sheet.packer;
    const std::size_t index = static_cast<std::size_t>(sheet.placedCount);
    packer.posX[index] = -1.0;
    packer.posY[index] = -1.0;
    packer.SetRect(sheet.placedCount, width, height);
    return static_cast<int>(packer.posX[index]) >= 0 && static_cast<int>(packer.posY[index]) >= 0;
}

// Whether the rectangle fits the sheet, leaving the packer as it was.
bool tryPlace(SheetInfo& sheet, int width, int height) {
    BLF& packer = *sheet.packer;
    // Trying a rectangle can add candidate points, so the count is put back on both outcomes. The
    // entries at index placedCount keep the values of the trial, which does no harm because the
    // next placement on this sheet writes to that same index.
    const int points = packer.pointCount;
    if (!placeNext(sheet, width, height)) {
        packer.pointCount = points;
        return false;
    }
    const UsedEdges edges = usedEdges(packer, sheet.placedCount);
    packer.pointCount = points;
    // A position from the packer is not enough: the rectangle with its padding and the border
    // beyond it must also end within the sheet. An edge exactly on the sheet's size still fits.
    return edges.right <= sheet.sheetWidth && edges.bottom <= sheet.sheetHeight;
}

// After a placement: a cell taking more than half a side keeps the sheet's shape.
void lockIfLarge(SheetInfo& sheet) {
    // Must run before placedCount is incremented, as it reads the rectangle just placed at that
    // index. On a sheet 1024 wide, a padded width plus border of 513 gives 1026 and locks the
    // shape, while 512 gives exactly 1024 and does not. One such cell is enough to lock the sheet
    // for the rest of the pass.
    if (sheet.reshapeLocked) return;
    BLF& packer = *sheet.packer;
    const std::size_t index = static_cast<std::size_t>(sheet.placedCount);
    const int a = static_cast<int>(packer.borderPadding + packer.widths[index]);
    const int b = static_cast<int>(packer.borderPadding + packer.heights[index]);
    if (sheet.sheetWidth < 2 * a || sheet.sheetHeight < 2 * b) sheet.reshapeLocked = true;
}

// Only a failure in the first pass is logged, since a later failing pass is thrown away in favour
// of the kept one, where the cell has its place. The indices are reset because the record may
// still hold those of the pass before.
void markUnplaced(CellInfo& record, bool firstPass, const MoOptimizerPacking& packing) {
    if (firstPass)
        MoLogId_(MoLogLevel::error, u"ProjectOptimizeErrorRelocate", {packing.projectName, record.cell->name});
    record.sheetIndex = -1;
    record.packIndex = -1;
}

// Steps after the placements of a pass: the used size of every opened
// sheet, the positions of the placed records, then the contained ones at
// their offsets inside their containers.
template <typename Records>
void measure(std::vector<SheetInfo>& sheets, int opened, const Records& records) {
    // From here on the sheet sizes mean the used size and no longer the size packed into. The
    // packers keep their placements, so the positions can still be read from them below.
    for (int s = 0; s < opened; ++s) sheets[s].sheetWidth = sheets[s].sheetHeight = 0;
    for (CellInfo* c : records) {
        if (c->parent) continue;
        if (c->sheetIndex < 0) {
            c->newX = c->newY = 0;
            continue;
        }
        SheetInfo& sheet = sheets[static_cast<std::size_t>(c->sheetIndex)];
        const UsedEdges edges = usedEdges(*sheet.packer, c->packIndex);
        sheet.sheetWidth = std::max(sheet.sheetWidth, edges.right);
        sheet.sheetHeight = std::max(sheet.sheetHeight, edges.bottom);
        c->newX = edges.x;
        c->newY = edges.y;
    }
    // A second loop is needed because a container may come after its contents in the records, and
    // its new position must be known first. With nested containers the outermost one counts, as it
    // alone was packed. For example, a cell at x 40 inside a container at x 30 that moved to x 2
    // gets 40 - 30 + 2 = 12. If the container was not placed, its sheet index of -1 passes on to
    // the contents.
    for (CellInfo* c : records) {
        if (!c->parent) continue;
        const CellInfo* top = c->parent;
        while (top->parent) top = top->parent;
        c->newX = c->cell->pos.x - top->cell->pos.x + top->newX;
        c->newY = c->cell->pos.y - top->cell->pos.y + top->newY;
        c->sheetIndex = top->sheetIndex;
        c->packIndex = top->packIndex;
    }
}

// Powers of two when asked, within the limit, square when asked.
void roundSheetSize(const MoProjectOptimizer::Option& option, int& w, int& h) {
    // The order matters. Clamping after the rounding keeps a rounded-up side within the limit, so
    // a limit that is not a power of two can itself become the size. Squaring last takes the
    // larger of two clamped sides and so stays within the limit too. For example, 300 by 700 with
    // a limit of 2048 becomes 512 by 1024, then 1024 by 1024 when square is asked.
    if (option.adjustSafeSize) {
        w = AdjustSafeSize(w);
        h = AdjustSafeSize(h);
    }
    w = std::min(w, option.limitSize);
    h = std::min(h, option.limitSize);
    if (option.keepSquare) w = h = std::max(w, h);
}

// The reshape of the opened sheets; true when one of them changed.
bool reshape(std::vector<SheetInfo>& sheets, int opened, bool failed, const MoProjectOptimizer::Option& option) {
    bool changed = false;
    for (int s = 0; s < opened; ++s) {
        SheetInfo& sheet = sheets[s];
        int w = sheet.sheetWidth, h = sheet.sheetHeight;
        const int pw = sheet.prevWidth, ph = sheet.prevHeight;
        // The used size is stored before w and h are altered, because restoreKept reads it back if
        // the next pass fails.
        sheet.prevWidth = w;
        sheet.prevHeight = h;
        // A used size equal to that of the pass before means the last reshape gained nothing, so
        // the sheet is left alone. A failed pass is not reshaped either, which ends the caller's
        // loop.
        if (!sheet.reshapeLocked && !failed && (w != pw || h != ph)) {
            // A used size of 1000 by 400 has 2 * 400 <= 1000 and becomes 500 by 800 for the next
            // pass, while 1000 by 600 meets neither condition and stays.
            if (2 * h <= w) {
                w /= 2;
                h *= 2;
                changed = true;
            } else if (2 * w <= h) {
                w *= 2;
                h /= 2;
                changed = true;
            }
        }
        // When no sheet was reshaped, the plain used sizes stay in place; these are what the
        // packing functions return, and SheetImageSize rounds them later.
        if (changed) roundSheetSize(option, w, h);
        sheet.sheetWidth = w;
        sheet.sheetHeight = h;
    }
    return changed;
}

// The kept pass wins: its placements and its used sizes.
void restoreKept(std::vector<SheetInfo>& sheets, std::vector<SheetInfo>& kept, CellMapInfoMap& map) {
    FromPrev(map);
    sheets = std::move(kept);
    // In the kept array sheetWidth and sheetHeight already hold the size meant for the pass that
    // has just failed, so the used size of the kept pass has to come from the prev fields.
    for (SheetInfo& sheet : sheets) {
        sheet.sheetWidth = sheet.prevWidth;
        sheet.sheetHeight = sheet.prevHeight;
    }
}

}  // namespace

// Repeats whole passes over the records until reshape finds nothing to change. A later pass that
// leaves a cell out or needs more sheets than the one before is dropped for the kept pass. If the
// first pass fails there is nothing to go back to, and its result is returned with the unplaced
// cells at -1.
std::vector<SheetInfo> PackCombined(const MoOptimizerPacking& packing, CellMapInfoMap& map,
                                    const std::vector<CellInfo*>& records, int& opened) {
    const MoProjectOptimizer::Option& option = packing.option;
    const std::size_t capacity = 4 * map.size();
    std::vector<SheetInfo> sheets;
    for (std::size_t s = 0; s < capacity; ++s) sheets.push_back(newSheet(option, option.limitSize, option.limitSize));
    opened = 0;
    // An empty map gives no capacity, and sheets[0] below would not exist.
    if (sheets.empty()) return sheets;
    initPacker(sheets[0], packing.usedCells);
    int previousCount = -1;
    std::vector<SheetInfo> kept;
    bool haveKept = false;
    for (;;) {
        bool failed = false;
        opened = 0;
        // The records are placed from last to first, so the order of the caller's array decides
        // which cells get the first choice of space. Contained cells are skipped here and
        // positioned by measure.
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            CellInfo& c = **it;
            if (c.parent) continue;
            const int w = c.cell->size.x, h = c.cell->size.y;
            int chosen = -1;
            // The sheets in use are tried in order, then one fresh sheet: with two opened, indices
            // 0, 1 and 2. The fresh one counts as opened only if it takes the cell, and the packer
            // after it is then initialised, so each sheet this loop reaches is ready.
            for (int s = 0; s <= opened && s < static_cast<int>(capacity); ++s) {
                if (!tryPlace(sheets[s], w, h)) continue;
                chosen = s;
                if (s == opened) {
                    opened = s + 1;
                    if (opened < static_cast<int>(capacity)) initPacker(sheets[opened], packing.usedCells);
                    // Needing more sheets than the pass before makes the reshape a loss, even
                    // though each cell found a place.
                    if (previousCount > 0 && opened > previousCount) failed = true;
                }
                break;
            }
            if (chosen < 0) {
                markUnplaced(c, !haveKept, packing);
                failed = true;
                continue;
            }
            SheetInfo& sheet = sheets[chosen];
            // Repeats the trial that has just succeeded, this time keeping the candidate points it
            // adds. The steps below depend on placedCount still being the index of this rectangle,
            // so the increment comes last.
            sheet.packer->SetRect(sheet.placedCount, w, h);
            c.sheetIndex = chosen;
            c.packIndex = sheet.placedCount;
            lockIfLarge(sheet);
            ++sheet.placedCount;
        }
        measure(sheets, opened, records);
        if (!reshape(sheets, opened, failed, option)) {
            if (failed && haveKept) {
                opened = previousCount;
                restoreKept(sheets, kept, map);
            }
            return sheets;
        }
        previousCount = opened;
        // Saves the placements before the next pass overwrites them in the records. It has to
        // follow measure, which fills in the new positions.
        ToPrev(map);
        kept = std::move(sheets);
        haveKept = true;
        sheets = nextPassSheets(option, kept);
        initPacker(sheets[0], packing.usedCells);
    }
}

// Runs the same passes as PackCombined with a single sheet, so a cell that does not fit has
// nowhere else to go and makes the pass fail. Rectangles are placed directly, without a trial
// first.
SheetInfo PackCellMap(const MoOptimizerPacking& packing, CellMapInfoMap& map, CellMapInfo& info) {
    const MoProjectOptimizer::Option& option = packing.option;
    std::vector<SheetInfo> sheets;
    sheets.push_back(newSheet(option, option.limitSize, option.limitSize));
    initPacker(sheets[0], packing.usedCells);
    std::vector<SheetInfo> kept;
    bool haveKept = false;
    std::vector<CellInfo*> byName;
    for (auto& [name, record] : info.cells) byName.push_back(record.get());
    for (;;) {
        bool failed = false;
        // Taken anew in each pass, because the sheets array is replaced at the end of the loop.
        SheetInfo& sheet = sheets[0];
        for (auto it = info.sorted.rbegin(); it != info.sorted.rend(); ++it) {
            CellInfo& c = **it;
            if (c.parent) continue;
            const bool placed = placeNext(sheet, c.cell->size.x, c.cell->size.y);
            // The edges are looked at only when the packer gave a position; otherwise the slot
            // still holds the preset -1.
            if (!placed || [&] {
                    const UsedEdges edges = usedEdges(*sheet.packer, sheet.placedCount);
                    return edges.right > sheet.sheetWidth || edges.bottom > sheet.sheetHeight;
                }()) {
                // The points the rejected rectangle added stay; its index is reused.
                markUnplaced(c, !haveKept, packing);
                failed = true;
                continue;
            }
            c.sheetIndex = 0;
            c.packIndex = sheet.placedCount;
            lockIfLarge(sheet);
            ++sheet.placedCount;
        }
        measure(sheets, 1, byName);
        if (!reshape(sheets, 1, failed, option)) {
            if (failed && haveKept) restoreKept(sheets, kept, map);
            // The explicit move is required: an element of a vector is not moved implicitly on
            // return, and SheetInfo cannot be copied because it owns its packer.
            return std::move(sheets[0]);
        }
        ToPrev(map);
        kept = std::move(sheets);
        haveKept = true;
        sheets = nextPassSheets(option, kept);
        initPacker(sheets[0], packing.usedCells);
    }
}

void SheetImageSize(const SheetInfo& sheet, const MoProjectOptimizer::Option& option, int& width, int& height) {
    width = sheet.sheetWidth;
    height = sheet.sheetHeight;
    roundSheetSize(option, width, height);
}

// Call this after packing, when the records hold their final sheet index and position; width and
// height should be those from SheetImageSize.
std::unique_ptr<TBitmap> MakeSheetImage(int width, int height, const std::vector<CellInfo*>& records, int sheet) {
    std::unique_ptr<TBitmap> image;
    try {
        image = std::make_unique<TBitmap>(width, height, TPixelFormat::RGBA);
    } catch (...) {
        return nullptr;
    }
    for (const CellInfo* c : records) {
        // The pixels of a contained cell lie within its container's rectangle and are copied with
        // it. Records that were not placed have index -1 and match no sheet.
        if (c->parent || c->sheetIndex != sheet) continue;
        MoCellMapTexture* texture = c->owner && c->owner->cellMap ? c->owner->cellMap->texture : nullptr;
        if (!texture || !texture->isLoaded() || !texture->bitmap) continue;
        const MoCell& cell = *c->cell;
        CopyBitmap(*image, *texture->bitmap, cell.pos.x, cell.pos.y, cell.pos.x + cell.size.x,
                   cell.pos.y + cell.size.y, c->newX, c->newY);
    }
    return image;
}

// Both bitmaps must have four bytes per pixel. If either cannot be mapped, the function returns
// without a report and the target stays unchanged.
void CopyBitmap(TBitmap& dst, TBitmap& src, int left, int top, int right, int bottom, int dx, int dy) {
    TBitmapData to, from;
    if (!dst.Map(TMapAccess::ReadWrite, to)) return;
    if (!src.Map(TMapAccess::Read, from)) {
        dst.Unmap(to);
        return;
    }
    // The same colour in either byte order: red and blue change places.
    const bool swapRedBlue = from.PixelFormat != to.PixelFormat;
    for (int y = top; y < bottom; ++y) {
        // The row keeps its distance from the top of the rectangle: with top 10 and dy 2, source
        // row 12 goes to target row 4. Rows and columns are checked against both bitmaps, so a
        // cell reaching past its image is copied as far as pixels exist.
        const int ty = dy + (y - top);
        if (ty < 0 || ty >= to.Height) continue;
        if (y < 0 || y >= from.Height) continue;
        auto* target = static_cast<std::uint8_t*>(to.GetScanline(ty));
        const auto* source = static_cast<const std::uint8_t*>(from.GetScanline(y));
        for (int x = left; x < right; ++x) {
            const int tx = dx + (x - left);
            if (tx < 0 || tx >= to.Width || x < 0 || x >= from.Width) continue;
            const std::uint8_t* p = source + 4 * static_cast<std::ptrdiff_t>(x);
            std::uint8_t* q = target + 4 * static_cast<std::ptrdiff_t>(tx);
            q[0] = p[swapRedBlue ? 2 : 0];
            q[1] = p[1];
            q[2] = p[swapRedBlue ? 0 : 2];
            q[3] = p[3];
        }
    }
    src.Unmap(from);
    dst.Unmap(to);
}

// Only failures of the file itself are logged here; an empty bitmap, a failed mapping or a lack of
// memory just gives false.
bool SavePng(const UnicodeString& path, TBitmap& bitmap) {
    const int width = bitmap.Width(), height = bitmap.Height();
    if (width <= 0 || height <= 0) return false;
    TBitmapData data;
    if (!bitmap.Map(TMapAccess::Read, data)) return false;
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> pixels;
    std::vector<const std::uint8_t*> rows;
    // The bitmap is mapped at this point, so a failed allocation has to be caught here to unmap it
    // before returning.
    try {
        pixels.assign(rowBytes * static_cast<std::size_t>(height), 0);
        rows.resize(static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        bitmap.Unmap(data);
        return false;
    }
    const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.data() + rowBytes * static_cast<std::size_t>(y);
        rows[static_cast<std::size_t>(y)] = row;
        // Each row is fetched through GetScanline and copied into a tightly packed buffer. The
        // bitmap can then be unmapped before any file work starts, and the exchange of red and
        // blue does not touch the bitmap itself.
        std::memcpy(row, data.GetScanline(y), rowBytes);
        if (bgra)
            for (std::size_t x = 0; x < rowBytes; x += 4) std::swap(row[x], row[x + 2]);
    }
    bitmap.Unmap(data);

    const std::string target = path.ToUtf8();
    MoAtomicFile file;
    if (!file.open(target, MoWriteTarget::userOutput, false)) {
        MoLogId_(MoLogLevel::error, u"ErrorFileCreateFailed", {MoPath::toMessagePath(path)});
        return false;
    }
    // The writer fetches rows by number from the buffer, so pixels and rows must outlive this
    // call. The second callback returns false once the file reports an error, which passes the
    // failure on to the writer.
    const bool written = MoWritePngThroughLibpng(
        width, height, true, [&rows](std::int32_t y) { return rows[static_cast<std::size_t>(y)]; },
        [&file](const std::uint8_t* bytes, std::size_t size) {
            file.write(bytes, size);
            return file.errorCode() == 0;
        });
    // The commit is reached only when the encoding and all writes succeeded. On any failure the
    // output is abandoned, so a partly written image does not replace an existing file.
    if (!written || file.errorCode() != 0 || !file.commit()) {
        file.abandon();
        MoLogId_(MoLogLevel::error, u"ErrorFileCreateFailed", {MoPath::toMessagePath(path)});
        return false;
    }
    return true;
}
