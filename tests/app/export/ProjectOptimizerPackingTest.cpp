// The project optimiser's gathering order and packing: the power-of-two
// rounding, the area sort with its nesting, the sheet sizes the reshaping
// passes settle on, the copy of cell pixels and the PNG the sheets become,
// read back by Pillow and pngcheck.

#include "ExportTestSupport.h"
#include "SheetTestSupport.h"

#include "app/export/MoProjectOptimizerSheets.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Checks how cells become sheets, one stage at a time: size rounding, sorting with nesting,
// packing, pixel copying and PNG writing. The packing tests build cell maps through a small helper
// that also keeps one record per cell. A sort runs over those records first and sets their
// parents, then a packer writes sheet index and position back into the same records, which the
// tests read. The copy and PNG tests need no cells and work on small generated images.
TEST(ProjectOptimizerPacking, AdjustSafeSizeRoundsUpToAPowerOfTwoWithinItsBounds) {
    // The result stays between 2 and 32768: 0 and -5 both come out as 2, and 40000 is cut down to
    // 32768 although that is smaller than the size asked for. A power of two maps to itself
    // (4096), and one more doubles it (4097 gives 8192).
    const std::pair<int, int> cases[] = {{0, 2},       {1, 2},       {2, 2},        {3, 4},         {4096, 4096},
                                         {4097, 8192}, {16385, 32768}, {40000, 32768}, {-5, 2}};
    for (const auto& [size, expected] : cases) EXPECT_EQ(AdjustSafeSize(size), expected) << size;
}

// Cell maps of cells given by their rectangles, and the records a run would
// gather for all of them.
class Cells {
public:
    // The maps are held by pointer, so a returned reference, and the address the records keep,
    // stay valid when later maps make the vector grow.
    MoCellMap& map(const char16_t* name) {
        auto cellMap = std::make_unique<MoCellMap>();
        cellMap->name = name;
        maps_.push_back(std::move(cellMap));
        return *maps_.back();
    }
    // Adds a cell to the map and files a matching record under map name and cell name. Names must
    // be unique within a map: a second cell of the same name would replace the first one's record
    // while the count still went up.
    MoCell* cell(MoCellMap& map, const char16_t* name, int x, int y, int w, int h) {
        auto* cell = new MoCell;
        cell->name = name;
        cell->pos = {x, y};
        cell->size = {w, h};
        map.addCell(cell, nullptr);
        auto& entry = info[map.name];
        // The entry for a map is made with its first cell, so a map without cells has none in the
        // gathered records.
        if (!entry) {
            entry = std::make_unique<CellMapInfo>();
            entry->cellMap = &map;
        }
        auto record = std::make_unique<CellInfo>();
        record->cell = cell;
        record->area = w * h;
        // The owner pointer stays good while further maps are added, because the entry itself
        // lives on the heap behind its unique_ptr.
        record->owner = entry.get();
        entry->cells[name] = std::move(record);
        ++count;
        return cell;
    }
    // Gives the live record, not a copy, so a reference taken before packing shows the position
    // written by it.
    CellInfo& record(const char16_t* map, const char16_t* cell) { return *info.at(map)->cells.at(cell); }

    CellMapInfoMap info;
    int count = 0;

private:
    std::vector<std::unique_ptr<MoCellMap>> maps_;
};

// Tests that leave the limit out get 4096, well above any sheet their cells need, so the limit
// plays no part in them.
MoProjectOptimizer::Option option(bool powerOfTwo, bool square, int limit = 4096) {
    MoProjectOptimizer::Option o;
    o.adjustSafeSize = powerOfTwo;
    o.keepSquare = square;
    o.limitSize = limit;
    return o;
}

TEST(ProjectOptimizerPacking, OneCellSettlesOnTheSizeOfThePassThatHeldIt) {
    struct Case {
        const char* what;
        int w, h;
        bool powerOfTwo, square;
        int width, height;
    };
    // The first pass uses cell + 8 + 2 x 4; the reshaped second pass cannot
    // hold the cell, so the first pass is kept and only rounded.
    const Case cases[] = {
        {"1000 x 100, powers of two", 1000, 100, true, false, 1024, 128},
        {"1000 x 100, exact", 1000, 100, false, false, 1016, 116},
        {"284 x 84 square, powers of two", 284, 84, true, true, 512, 512},
        {"284 x 84 square, exact", 284, 84, false, true, 300, 300},
    };
    // Worked through: 1000 + 16 = 1016 and 100 + 16 = 116, which round up to 1024 and 128. With
    // square sheets the longer side counts for both: 284 + 16 = 300 outweighs 84 + 16 = 100,
    // giving 300 x 300, or 512 x 512 once rounded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MoProjectOptimizer::Option o = option(c.powerOfTwo, c.square);
        // With a single map holding a single cell, packing all maps together and packing one map
        // alone must agree, so both paths are held to the same numbers.
        for (const bool combined : {false, true}) {
            SCOPED_TRACE(combined ? "combined" : "per map");
            Cells cells;
            MoCellMap& body = cells.map(u"body");
            cells.cell(body, u"arm", 0, 0, c.w, c.h);
            const MoOptimizerPacking packing{o, cells.count, u"hero"};
            int width = 0, height = 0;
            if (combined) {
                int count = 0;
                // Sorting comes first: the combined packer takes the sorted list as an argument
                // and reports through its last parameter how many sheets it opened.
                const std::vector<CellInfo*> all = CalcSortedCellInfoAllList(cells.info, count);
                int opened = 0;
                const std::vector<SheetInfo> sheets = PackCombined(packing, cells.info, all, opened);
                ASSERT_EQ(opened, 1);
                SheetImageSize(sheets[0], o, width, height);
            } else {
                // The per-map sort returns nothing to pass on; it leaves its result inside the
                // gathered records, where the packer is given them next.
                CalcSortedCellInfoList(cells.info);
                SheetImageSize(PackCellMap(packing, cells.info, *cells.info.at(u"body")), o, width, height);
            }
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            const CellInfo& arm = cells.record(u"body", u"arm");
            EXPECT_EQ(arm.sheetIndex, 0);
            EXPECT_EQ(arm.newX, 4);
            EXPECT_EQ(arm.newY, 4);
        }
    }
}

// Nesting depends on both rectangle and map. The arm spans x 10 to 110 and y 20 to 70; hand and
// eye both lie within that, but only the hand shares its map.
TEST(ProjectOptimizerPacking, ContainedCellsRideOnTheLargestCellOfTheirOwnMap) {
    Cells cells;
    MoCellMap& body = cells.map(u"body");
    MoCellMap& face = cells.map(u"face");
    cells.cell(body, u"arm", 10, 20, 100, 50);
    cells.cell(body, u"hand", 30, 30, 20, 20);   // inside arm
    cells.cell(body, u"twin", 10, 20, 100, 50);  // arm's rectangle again
    cells.cell(face, u"eye", 40, 30, 10, 10);    // inside arm's rectangle, but of another map
    int count = 0;
    const std::vector<CellInfo*> all = CalcSortedCellInfoAllList(cells.info, count);
    // Nested cells stay in the count: three from the body and one from the face.
    ASSERT_EQ(count, 4);
    CellInfo& arm = cells.record(u"body", u"arm");
    CellInfo& twin = cells.record(u"body", u"twin");
    CellInfo& hand = cells.record(u"body", u"hand");
    // Of two equal rectangles the one the exchange sort puts first (twin)
    // is nested into the other.
    EXPECT_EQ(twin.parent, &arm);
    EXPECT_EQ(arm.parent, nullptr);
    // The hand also lies inside the twin, yet its parent is the arm, the cell that has no parent
    // itself, and not another nested cell.
    EXPECT_EQ(hand.parent, &arm);
    EXPECT_EQ(cells.record(u"face", u"eye").parent, nullptr);

    const MoProjectOptimizer::Option o = option(true, false);
    int opened = 0;
    const std::vector<SheetInfo> sheets = PackCombined({o, count, u"hero"}, cells.info, all, opened);
    ASSERT_EQ(opened, 1);
    // The positions compared below mean something only once the arm has a sheet.
    ASSERT_GE(arm.sheetIndex, 0);
    EXPECT_EQ(twin.newX, arm.newX);
    EXPECT_EQ(twin.newY, arm.newY);
    // A nested cell keeps its offset from its parent: 30 - 10 = 20 across and 30 - 20 = 10 down.
    // The twin's offset is zero, so it shares the arm's place exactly.
    EXPECT_EQ(hand.newX, arm.newX + 20);
    EXPECT_EQ(hand.newY, arm.newY + 10);
    EXPECT_EQ(hand.sheetIndex, arm.sheetIndex);

    // The per-map sort nests the same way.
    CellMapInfoMap& info = cells.info;
    // The combined sort has already set these parents. Without clearing them, the checks below
    // could pass on what it left behind.
    for (auto& [name, map] : info)
        for (auto& [cellName, record] : map->cells) record->parent = nullptr;
    CalcSortedCellInfoList(info);
    EXPECT_EQ(info.at(u"body")->sortedCount, 3);
    EXPECT_EQ(hand.parent, &arm);
    EXPECT_EQ(twin.parent, &arm);
}

// With a limit of 256, torso and arm cannot share a sheet: 200 + 150 = 350 is too much in either
// direction.
TEST(ProjectOptimizerPacking, CellsBeyondOneSheetOpenTheNext) {
    Cells cells;
    MoCellMap& body = cells.map(u"body");
    cells.cell(body, u"torso", 0, 0, 200, 200);
    cells.cell(body, u"arm", 200, 0, 150, 150);
    cells.cell(body, u"leg", 0, 200, 20, 20);
    int count = 0;
    const std::vector<CellInfo*> all = CalcSortedCellInfoAllList(cells.info, count);
    const MoProjectOptimizer::Option o = option(true, false, 256);
    int opened = 0;
    const std::vector<SheetInfo> sheets = PackCombined({o, count, u"hero"}, cells.info, all, opened);
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(cells.record(u"body", u"torso").sheetIndex, 0);
    EXPECT_EQ(cells.record(u"body", u"arm").sheetIndex, 1);
    // The small one fits beside the torso.
    EXPECT_EQ(cells.record(u"body", u"leg").sheetIndex, 0);
    for (int s = 0; s < opened; ++s) {
        int width = 0, height = 0;
        // The limit is checked on the final, rounded size. As 256 is itself a power of two,
        // rounding a side that fits cannot push it past the limit.
        SheetImageSize(sheets[static_cast<std::size_t>(s)], o, width, height);
        EXPECT_LE(width, 256);
        EXPECT_LE(height, 256);
    }
}

TEST(ProjectOptimizerPacking, CopyBitmapCopiesOnlyWhatBothImagesHold) {
    using sheettest::pixel;
    // A 4 x 4 source, every pixel telling its place; a 4 x 4 target.
    auto source = sheettest::image(4, 4, 0, 0, 4, 4, 0xFF000000, true);
    struct Case {
        const char* what;
        // Source rectangle with right and bottom exclusive, then the target position of its top
        // left corner.
        int left, top, right, bottom, dx, dy;
        std::vector<std::pair<int, int>> copied;   // target pixels holding a source pixel
    };
    // Clipping shifts nothing. For the negative target, source pixel (0, 0) would land on (-1, -1)
    // and is dropped, while (1, 1) lands on (0, 0).
    const Case cases[] = {
        {"inside", 1, 1, 3, 3, 0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"reaching past the source", 3, 3, 5, 5, 0, 0, {{0, 0}}},
        {"past the target's edges", 0, 0, 2, 2, 3, 3, {{3, 3}}},
        {"negative target", 0, 0, 2, 2, -1, -1, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh target, since pixels outside the copied set are expected to be 0
        // still.
        auto target = sheettest::image(4, 4, 0, 0, 0, 0);
        CopyBitmap(*target, *source, c.left, c.top, c.right, c.bottom, c.dx, c.dy);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool copied = std::find(c.copied.begin(), c.copied.end(), std::make_pair(x, y)) != c.copied.end();
                // Runs the copy backwards from target to source: with dx -1 and left 0, target x 0
                // came from source x 0 + 1 + 0 = 1.
                const std::uint32_t expected =
                    copied ? pixel(*source, x - c.dx + c.left, y - c.dy + c.top) : 0u;
                EXPECT_EQ(pixel(*target, x, y), expected) << x << "," << y;
            }
    }
}

// Pillow gives the file's pixels back as red, green, blue, alpha bytes. The word 0x80C04010 must
// read C0, 40, 10, 80; colours multiplied by their alpha would show a red of about 60 instead.
TEST(ProjectOptimizerPacking, SavePngWritesTheColoursAsStraightRgba) {
    MoTestFolder folder;
    // Straight alpha, colours that differ per channel, half-transparent ones.
    auto bitmap = sheettest::image(5, 3, 0, 0, 5, 3, 0x80C04010, true);
    const std::string path = folder.file("sheet.png");
    ASSERT_TRUE(SavePng(UnicodeString(path), *bitmap));
    std::string report;
    EXPECT_TRUE(exporttest::pngcheckPasses(path, &report)) << report;
    int width = 0, height = 0;
    qditest::Bytes rgba;
    ASSERT_TRUE(qditest::pillowRGBA(path, &width, &height, &rgba));
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint32_t word = sheettest::pixel(*bitmap, x, y);   // alpha high, then red, green, blue
            const std::uint8_t* p = rgba.data() + 4 * (y * 5 + x);
            EXPECT_EQ(p[0], (word >> 16) & 0xFF);
            EXPECT_EQ(p[1], (word >> 8) & 0xFF);
            EXPECT_EQ(p[2], word & 0xFF);
            EXPECT_EQ(p[3], word >> 24);
        }
    // A place that cannot be written gives false and leaves nothing there.
    const std::string nowhere = folder.file("missing/sheet.png");
    EXPECT_FALSE(SavePng(UnicodeString(nowhere), *bitmap));
    // Looks for the folder and not just the file, so a save that created the parent folder before
    // failing would be noticed.
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

}  // namespace
