#pragma once
// Texture-combiner set-ups of part drawing (fixed-function GL_COMBINE on
// texture unit 0) and the colour rules of parts colour and colour blend.

#include "app/model/MoRgba.h"
#include "app/foundation/MoEnums.h"

class MoPartState;

// RGB from the texture, alpha = texture alpha x vertex alpha.
void MoSetupPlainCombiner();
// RGB from the vertex colour, alpha = texture alpha x vertex alpha.
void MoSetupVertexColorCombiner();
// Parts colour: constant (0.5, 0.5, 0.5, factor); the vertex colour mixed
// into or combined with the texture by the blend type.
void setupSimpleTextureCombiner_for_PartsColor(MoBlendType type, float factor, MoColorBlendTarget target);
// Colour blend: constant (0.5, 0.5, 0.5, rate).
void MoSetupColorBlendCombiner(MoBlendType type, float rate);
// One 8-bit channel of a colour blend as the fixed-function path feeds it.
float MoColorBlendChannel(MoBlendType type, unsigned char channel, float rate);

// When the state's part has parts-colour keys: sets the parts-colour
// combiner and gives the colour every mesh vertex takes (alpha = alpha x
// the key's factor); false otherwise.
bool MoSetupMeshPartsColor(const MoPartState& state, float alpha, MoRgba<float>& color);
