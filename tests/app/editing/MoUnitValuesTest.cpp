// Display units of the UV translation: pixels of the cell map the part
// shows, when the project measures so; stored values everywhere else.
#include "app/editing/MoUnitValues.h"

#include "app/geometry/MoVector.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"

#include "MoKeyEditTestScene.h"

namespace {

class MoUnitValuesTest : public MoKeyEditTest {
protected:
    // The path is built from the width alone, so maps added in one test need different widths, as
    // 256, 64 and 0 are.
    MoCell* addCell(int width, int height) {
        auto* map = new MoCellMap();
        map->path = u"cellmaps/map" + IntToStr(width) + u".moce";
        map->pixelSize = {width, height};
        project.addCellMap(map);
        auto* cell = new MoCell();
        cell->name = u"cell";
        cell->size = {16, 16};
        map->addCell(cell, nullptr);
        return cell;
    }
};

TEST_F(MoUnitValuesTest, UvTranslationInPixelsOfTheShownCellMap) {
    MoPart* body = add(u"body");
    MoPart* arm = add(u"arm");
    MoPart* leg = add(u"leg");
    MoPart* blank = add(u"blank");
    key(body, MoAttributeKind::CELL, 0, MoCellRef(addCell(256, 128)));
    key(arm, MoAttributeKind::CELL, 0, MoCellRef(addCell(64, 32)), setup);   // only in the setup animation
    key(leg, MoAttributeKind::CELL, 0, MoCellRef(addCell(0, 0)));            // its image failed to load
    // In pixels the shown value is the stored one times the map's size along that axis: 0.5 * 256
    // = 128 for UVTX, 0.5 * 128 = 64 for UVTY, and 0.25 * 64 = 16 through the setup cell.
    const struct {
        const char* what;
        MoCoordUnit unit;
        MoPart* part;
        MoAttributeKind kind;
        float stored, shown;
        float step;   // of the traits used: 1 in pixels
    } cases[] = {
        {"rate unit: as stored", MoCoordUnit::rate, body, MoAttributeKind::UVTX, 0.5f, 0.5f, 0.001f},
        {"pixels: the map's width", MoCoordUnit::pix, body, MoAttributeKind::UVTX, 0.5f, 128, 1},
        {"pixels: the map's height", MoCoordUnit::pix, body, MoAttributeKind::UVTY, 0.5f, 64, 1},
        {"the setup animation's cell", MoCoordUnit::pix, arm, MoAttributeKind::UVTX, 0.25f, 16, 1},
        {"an image of no size: as stored", MoCoordUnit::pix, leg, MoAttributeKind::UVTX, 0.25f, 0.25f, 1},
        {"no cell at all: as stored", MoCoordUnit::pix, blank, MoAttributeKind::UVTY, 0.25f, 0.25f, 1},
        {"other kinds: as stored", MoCoordUnit::pix, body, MoAttributeKind::POSX, 3, 3,
         MoAttributeTraitsTable::get(MoAttributeKind::POSX).step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project.settings_.coordUnit = c.unit;
        const MoUnitContext context{&project, walk, c.part, 0};
        EXPECT_FLOAT_EQ(MoToUnitValue(context, c.kind, c.stored), c.shown);
        // The way back divides by the same size, so a map of size 0 has to fall back to the stored
        // value in both directions.
        EXPECT_FLOAT_EQ(MoFromUnitValue(context, c.kind, c.shown), c.stored);
        // The traits are looked up by project and kind without a part, so the step is 1 in pixels
        // even for leg and blank, whose values are shown as stored.
        EXPECT_FLOAT_EQ(MoUnitAttributeTraits(&project, c.kind).step, c.step);
    }
    // No map size yields a negative ratio, so -1 still being there proves that the failed call
    // wrote nothing.
    float ratio = -1;
    project.settings_.coordUnit = MoCoordUnit::pix;
    EXPECT_FALSE(MoUnitRatio(MoUnitContext{&project, walk, leg, 0}, MoAttributeKind::UVTX, ratio));
    EXPECT_EQ(ratio, -1) << "a failed ratio is left alone";
    EXPECT_FALSE(MoUnitRatio(MoUnitContext{}, MoAttributeKind::UVTX, ratio)) << "no project";
}

}  // namespace
