#pragma once
// What both effect runtimes need to draw a particle: the blend set-up of a
// cell's texture and the cell's quad. Runs on the thread that renders.

#include "app/effects/MoEffectNode.h"
#include "app/model/MoRgba.h"

#include <cstdint>

class MoCell;
class MoDocumentOwner;

// The cell's GL texture name; -1 when the cell, its map or its image has
// none yet.
std::int32_t MoEffectCellTexture(const MoCell* cell);
// The project's "blendImageAsPMA" setting; false without a project.
bool MoEffectProjectBlendsPMA(const MoDocumentOwner* project);

// Modulate, no texture, blending on with (one, zero), 2D textures on.
void MoEffectResetSpriteState();
// Binds the texture and chooses the blend functions of the blend type;
// colour alpha below 1 picks the partial-alpha rows of premultiplied
// mixing. Without a texture nothing changes; false then.
bool MoEffectBindCellTexture(const MoCell* cell, MoRenderBlendType blend, bool pma, bool separateAlphaBlend,
                             float colorAlpha);
// The cell's quad at the origin of the current matrix, centred on its
// pivot.
void MoEffectDrawCell(const MoCell* cell, const MoRgba<float>& color);
