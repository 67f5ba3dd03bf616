/*
 * Converts UVTX and UVTY between their stored fraction and pixels, and supplies matching traits.
 * Both conversions go through MoUnitRatio, which first checks kind and project, then asks
 * MoUnitCellMapSize for the image behind the part's cell. When any step fails the value passes
 * through unchanged.
 */
#include "app/editing/MoUnitValues.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include <array>
#include <cstdint>

namespace {

// Starts from the shared table's entry, so a trait not set here keeps its usual value.
MoAttributeTraits uvPixelTraits(MoAttributeKind kind, const char16_t* tag, std::uint32_t color) {
    MoAttributeTraits traits = MoAttributeTraitsTable::get(kind);
    traits.kind = kind;
    traits.tag = tag;
    traits.valueType = MoKeyValueType::floating;
    traits.defaultValue = 0;
    traits.step = 1.0f;
    traits.curveUnit = 10.0f;
    traits.curveColor = color;
    traits.minValue = -9999;
    traits.maxValue = 9999;
    traits.interpolatable = true;
    traits.availableInStrictVer4 = true;
    traits.displayDigits = -1;
    traits.subStep = -1.0f;
    traits.subDisplayDigits = -1;
    return traits;
}

bool measuresInPixels(const MoProject* project, MoAttributeKind kind) {
    return (kind == MoAttributeKind::UVTX || kind == MoAttributeKind::UVTY) && project &&
           project->settings_.coordUnit == MoCoordUnit::pix;
}

}  // namespace

const MoAttributeTraits& MoUnitAttributeTraits(const MoProject* project, MoAttributeKind kind) {
    // Built once, on the first use.
    static const std::array<MoAttributeTraits, 2> uvTraits = {
        uvPixelTraits(MoAttributeKind::UVTX, u"UVTX", 0xFFD00000),
        uvPixelTraits(MoAttributeKind::UVTY, u"UVTY", 0xFF00D000)};
    // The index follows the order of the array above: UVTX first, UVTY second.
    if (measuresInPixels(project, kind)) return uvTraits[kind == MoAttributeKind::UVTX ? 0 : 1];
    return MoAttributeTraitsTable::get(kind);
}

// Leaves size untouched whenever it returns false.
bool MoUnitCellMapSize(const MoUnitContext& context, MoVector2& size) {
    if (!context.project || !context.anime || !context.part) return false;
    const MoPartAnime* partAnime = context.anime->anime(context.part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(MoAttributeKind::CELL) : nullptr;
    // The setup animation is consulted only when the animation has no CELL track for the part; a
    // track that exists is used as it is, whatever it gives at this frame.
    if (!track) {
        const MoAnime* setup = const_cast<MoAnime*>(context.anime)->getMySetupAnimation();
        const MoPartAnime* setupAnime = setup ? setup->anime(context.part) : nullptr;
        track = setupAnime ? setupAnime->getAttribute(MoAttributeKind::CELL) : nullptr;
        if (!track) return false;
    }
    MoCellRef ref;
    track->value(context.frame, &ref);
    const MoCell* cell = ref.getCell();
    if (!cell || !cell->cellMap) return false;
    const MoIntPoint& pixels = cell->cellMap->getImgSize();
    size = MoVector2(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    return true;
}

bool MoUnitRatio(const MoUnitContext& context, MoAttributeKind kind, float& ratio) {
    if (!measuresInPixels(context.project, kind)) return false;
    MoVector2 size;
    if (!MoUnitCellMapSize(context, size)) return false;
    const float pixels = kind == MoAttributeKind::UVTX ? size.x : size.y;
    // A size of zero would turn every shown value into 0 and make MoFromUnitValue divide by zero.
    if (!(pixels > 0)) return false;
    ratio = pixels;
    return true;
}

// A stored UVTX of 0.25 on an image 512 wide is shown as 128.
float MoToUnitValue(const MoUnitContext& context, MoAttributeKind kind, float v) {
    // Has no value until MoUnitRatio returns true, and is read only then.
    float ratio;
    return MoUnitRatio(context, kind, ratio) ? v * ratio : v;
}

// The inverse of MoToUnitValue: 128 on an image 512 wide is stored as 0.25. Use the context the
// value was shown with, since another frame may show a cell from a map of another size.
float MoFromUnitValue(const MoUnitContext& context, MoAttributeKind kind, float v) {
    float ratio;
    return MoUnitRatio(context, kind, ratio) ? v / ratio : v;
}
