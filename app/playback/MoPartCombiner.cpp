/*
 * Programs the fixed-function texture environment so that a part's texture and its vertex colour
 * are combined by blend type. The set-ups switch the environment to GL_COMBINE, then write its RGB
 * and alpha halves through shared helpers. This is OpenGL state that stays in force until
 * something overwrites it, so a set-up has to run before the triangles it is meant for. A blend
 * factor or rate travels in the alpha of the environment constant, while the colour to blend
 * arrives as the vertex colour.
 */
#include "app/playback/MoPartCombiner.h"

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoColorAnime.h"
#include "app/playback/MoPartState.h"

#include <GL/glew.h>

namespace {

void env(GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

void constantColor(float alpha) {
    const GLfloat c[4] = {0.5f, 0.5f, 0.5f, alpha};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

// Modulate multiplies its two sources: texture alpha 0.5 with an alpha of 0.8 from second gives
// 0.4.
void alphaTextureTimes(GLenum second) {
    env(GL_COMBINE_ALPHA, GL_MODULATE);
    env(GL_SOURCE0_ALPHA, GL_TEXTURE);
    env(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    env(GL_SOURCE1_ALPHA, second);
    env(GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

GLint operationOf(MoBlendType type) {
    switch (type) {
    case MoBlendType::mul: return GL_MODULATE;
    case MoBlendType::add: return GL_ADD;
    case MoBlendType::sub: return GL_SUBTRACT;
    default: return GL_INTERPOLATE;
    }
}

// Mix: vertex colour x f + texture x (1 - f), f the alpha of fromSource;
// mul, add, sub: texture op vertex colour.
void colourOperation(MoBlendType type, GLenum fromSource) {
    const GLint op = operationOf(type);
    env(GL_COMBINE_RGB, op);
    if (op == GL_INTERPOLATE) {
        env(GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        env(GL_OPERAND0_RGB, GL_SRC_COLOR);
        env(GL_SOURCE1_RGB, GL_TEXTURE);
        env(GL_OPERAND1_RGB, GL_SRC_COLOR);
        env(GL_SOURCE2_RGB, fromSource);
        env(GL_OPERAND2_RGB, GL_SRC_ALPHA);
    } else {
        // The source order matters for subtract, which takes source 1 from source 0: texture 0.7
        // less vertex colour 0.2 gives 0.5.
        env(GL_SOURCE0_RGB, GL_TEXTURE);
        env(GL_OPERAND0_RGB, GL_SRC_COLOR);
        env(GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        env(GL_OPERAND1_RGB, GL_SRC_COLOR);
    }
}

} // namespace

void MoSetupPlainCombiner() {
    env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Replace reads source 0 alone, so what an earlier set-up left in sources 1 and 2 has no
    // effect.
    env(GL_COMBINE_RGB, GL_REPLACE);
    env(GL_SOURCE0_RGB, GL_TEXTURE);
    env(GL_OPERAND0_RGB, GL_SRC_COLOR);
    alphaTextureTimes(GL_PRIMARY_COLOR);
}

void MoSetupVertexColorCombiner() {
    env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    env(GL_COMBINE_RGB, GL_REPLACE);
    env(GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
    env(GL_OPERAND0_RGB, GL_SRC_COLOR);
    alphaTextureTimes(GL_PRIMARY_COLOR);
}

void setupSimpleTextureCombiner_for_PartsColor(MoBlendType type, float factor, MoColorBlendTarget target) {
    env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    constantColor(factor);
    const bool vertexTarget = target == MoColorBlendTarget::vertex;
    if (static_cast<int>(type) >= static_cast<int>(MoBlendType::mulalpha)) {
        // Source 0 keeps what the previous set-up left there.
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SOURCE1_RGB, GL_TEXTURE);
        env(GL_OPERAND1_RGB, GL_SRC_COLOR);
        env(GL_SOURCE2_RGB, GL_CONSTANT);
        env(GL_OPERAND2_RGB, GL_SRC_COLOR);
        alphaTextureTimes(GL_PRIMARY_COLOR);
        return;
    }
    colourOperation(type, vertexTarget ? GL_PRIMARY_COLOR : GL_CONSTANT);
    // A vertex mix already uses the vertex alpha as its mix amount, so the output alpha takes the
    // factor from the constant instead.
    alphaTextureTimes(type == MoBlendType::mix && vertexTarget ? GL_CONSTANT : GL_PRIMARY_COLOR);
}

void MoSetupColorBlendCombiner(MoBlendType type, float rate) {
    env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    constantColor(rate);
    // Blend types above sub have no combiner of their own: they mix.
    colourOperation(static_cast<int>(type) > static_cast<int>(MoBlendType::sub) ? MoBlendType::mix : type,
                    GL_CONSTANT);
    alphaTextureTimes(GL_PRIMARY_COLOR);
}

// At rate 0 mul gives 1 and add and sub give 0, which leaves the texture unchanged. Channel 51 at
// rate 0.5 gives 0.6 for mul and 0.1 for add. Mix ignores the rate here because it acts through
// the combiner constant.
float MoColorBlendChannel(MoBlendType type, unsigned char channel, float rate) {
    const float v = static_cast<float>(channel) / 255.0f;
    if (type == MoBlendType::mix) return v;
    if (type == MoBlendType::mul) return v * rate + (1.0f - rate);
    return v * rate;
}

bool MoSetupMeshPartsColor(const MoPartState& state, float alpha, MoRgba<float>& color) {
    if (!state.hasKeyframeEx(MoAttributeKind::PCOL)) return false;
    const MoPartsColorAnime& key = state.partsColor;
    const bool whole = key.target != MoColorBlendTarget::vertex;
    // A mesh takes one colour, so a vertex-target key contributes its first entry only.
    const MoColorValue& value = whole ? key.color : key.colors[0];
    float factor = static_cast<float>(value.rgba.a) / 255.0f;
    // The combiner reads the vertex alpha of a vertex mix as the mix amount, so the key's own
    // alpha is left out.
    if (!whole && key.blendType == MoBlendType::mix) factor = 1.0f;
    setupSimpleTextureCombiner_for_PartsColor(key.blendType, value.rate, key.target);
    color = MoRgba<float>(static_cast<float>(value.rgba.r) / 255.0f, static_cast<float>(value.rgba.g) / 255.0f,
                          static_cast<float>(value.rgba.b) / 255.0f, alpha * factor);
    return true;
}
