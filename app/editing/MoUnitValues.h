#pragma once
// Attribute values in display units: when the project measures the UV
// translation in pixels, UVTX and UVTY (stored as a fraction of the texture)
// are shown and typed in pixels of the cell map the part shows, with traits
// of their own. Every other kind is shown as stored. The attribute panel
// and the curve editor share these.

#include "app/foundation/MoAttributeKind.h"

class MoAnime;
class MoPart;
class MoProject;
class MoVector2;
struct MoAttributeTraits;

// Where a value is shown: the project, and the animation, part and frame
// whose cell gives the pixel size. Any of them may be missing.
struct MoUnitContext {
    const MoProject* project = nullptr;
    const MoAnime* anime = nullptr;
    const MoPart* part = nullptr;
    int frame = 0;
};

// The pixel-unit traits for UVTX and UVTY in a project that measures in
// pixels, else the shared table's.
const MoAttributeTraits& MoUnitAttributeTraits(const MoProject* project, MoAttributeKind kind);
// The image size of the cell map of the part's cell at the frame: its CELL
// track in the animation, else in the pack's setup animation. False when a
// link is missing.
bool MoUnitCellMapSize(const MoUnitContext& context, MoVector2& size);
// The pixels per stored unit of UVTX (the width) or UVTY (the height) in a
// project that measures in pixels. False, ratio untouched, for other kinds,
// without a cell map, or for a cell map of no size (an image that failed to
// load): such values are shown as stored.
bool MoUnitRatio(const MoUnitContext& context, MoAttributeKind kind, float& ratio);
float MoToUnitValue(const MoUnitContext& context, MoAttributeKind kind, float v);
float MoFromUnitValue(const MoUnitContext& context, MoAttributeKind kind, float v);
