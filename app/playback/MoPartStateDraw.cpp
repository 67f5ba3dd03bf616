// Drawing of one evaluated part state: the textured quad or mesh with its
// UV transform, flips, colours, blend mode, premultiplied-alpha rules,
// custom shader and the stencil work of masks.

#include "app/playback/MoPartState.h"

#include "app/effects/IMoEffectRenderer.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoLog.h"
#include "app/gl/MoGLShader.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoShaderMng.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoPart.h"
#include "app/model/MoProjectSettings.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoDrawCallStats.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartCombiner.h"
#include "app/settings/MoOptions.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace {

// Four floats per vertex for the shader attribute "varg", shared by all
// part states.
std::vector<float> gVertexArgs;

// Entry i names the vertex that receives UV corner i; by flip H + 2 flip V.
constexpr int kFlipPermutation[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
// Triangle fan over the five vertices, centre first.
constexpr GLubyte kFanIndices[6] = {4, 3, 1, 0, 2, 3};

// The defaults hold when no options object exists: masks act, no outline is shown and no bone
// weights are overlaid.
struct ViewFlags {
    bool maskDisp = true;
    bool showOutline = false;
    bool weightOverlay = false;
};

ViewFlags viewFlags() {
    ViewFlags flags;
    if (gOptions) {
        const MoLayoutViewSettings& view = gOptions->layoutViewSettings;
        flags = {view.maskDisp, view.showOutline, view.weightOverlay};
    }
    return flags;
}

// GLEW exposes these calls as function pointers that stay null when the driver lacks them, so they
// are tested before use. The result is kept in DrawValues, so that setBlendFunction and finishDraw
// agree within one draw.
bool blendEquationAvailable() { return glBlendEquation != nullptr && glBlendEquationSeparate != nullptr; }

// Without separate blending the two alpha factors are dropped and the colour factors serve for
// alpha as well.
void blendFunc(GLenum sourceColor, GLenum destColor, GLenum sourceAlpha, GLenum destAlpha) {
    if (glBlendFuncSeparate) glBlendFuncSeparate(sourceColor, destColor, sourceAlpha, destAlpha);
    else glBlendFunc(sourceColor, destColor);
}

GLint wrapOf(MoTexWrapMode mode) {
    switch (mode) {
    case MoTexWrapMode::repeat: return GL_REPEAT;
    case MoTexWrapMode::mirror: return GL_MIRRORED_REPEAT;
    default: return GL_CLAMP_TO_EDGE;
    }
}

void setColour(float* out, float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// The centre vertex takes the mean of the corners.
void calcCenterVertexColor(float colours[][4], float weights[5]) {
    // Reads rows 0 to 3 and writes row 4, so the corners must be final before the call. Corner
    // alphas of 1, 1, 0 and 0 give a centre of 0.5.
    for (int c = 0; c < 4; ++c)
        colours[4][c] = (colours[0][c] + colours[1][c] + colours[2][c] + colours[3][c]) * 0.25f;
    weights[4] = (weights[0] + weights[1] + weights[2] + weights[3]) * 0.25f;
}

float byte(unsigned char v) { return static_cast<float>(v) / 255.0f; }

} // namespace

// Gives up the shared vertex argument buffer; useProgram grows it again on demand. GL is handed a
// pointer into this storage, so it must not be called between useProgram and the geometry call
// that follows.
void MoPartState::clearShaderCache() {
    gVertexArgs.clear();
    gVertexArgs.shrink_to_fit();
}

// Reports nothing when the cell has no cell map or the map has no texture entry. An entry whose GL
// texture is null is still reported, with texture number -1.
void MoPartState::calcDrawCall(const MoCell* drawnCell, bool vcolIsKeyed, MoBlendType blendType) const {
    if (!drawnCell || !drawnCell->cellMap || !drawnCell->cellMap->texture) return;
    const MoGLTexture* texture = drawnCell->cellMap->texture->texture;
    MoDrawCallStats stats;
    stats.blend = static_cast<int>(part->alphaBlendType);
    stats.state = vcolIsKeyed ? 1 : 0;
    stats.colorBlend = static_cast<int>(blendType);
    stats.texture = texture ? texture->getTexId() : -1;
    MoAnimeNavigation::SetDrawCallStats(stats);
}

// What one draw works with from one step to the next.
struct MoPartState::DrawValues {
    // Final opacity of the part, after the overrides at the start of draw.
    float alpha = 1.0f;
    bool destinationAlpha = false;
    bool weightOverlay = false;
    // Both flags come from the project settings and stay false without them. pma picks the
    // premultiplied blend factors; unPma is also passed to the shader as the eleventh value of
    // "args".
    bool pma = false;
    bool unPma = false;
    MoCell* cell = nullptr;
    // Stays null when there is no cell, which keeps the draw on the fixed pipeline even if
    // forceShader is set.
    MoGLShaderProgram* program = nullptr;
    // One per quad vertex, the centre last; they feed "varg".
    float weights[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // Zero means that no texture is bound; useProgram then leaves "args" at zero instead of
    // dividing by the size.
    float texWidth = 0.0f, texHeight = 0.0f;
    float uMin = 0.0f, vMin = 0.0f, uMean = 0.0f, vMean = 0.0f, uMax = 0.0f, vMax = 0.0f;
    bool blendEquation = false;
    // Asks for the program even though the part has no shader key, and makes useProgram take its
    // mode from colourBlendType instead of the parts colour.
    bool forceShader = false;
    MoBlendType colourBlendType = MoBlendType::mix;
    bool programUsed = false;
    GLint argLocation = -1;
};

// Runs the steps in a fixed order, because each fills values in DrawValues that later ones read or
// overwrite. Instances and effects branch off early and never reach the texture, colour and matrix
// steps, so they don't need finishDraw either.
void MoPartState::draw(float drawAlpha, bool destinationAlpha, bool maskPass) {
    if (!part) return;
    DrawValues d;
    d.alpha = drawAlpha * alpha;
    // A local alpha replaces the whole product, including the caller's drawAlpha. With drawAlpha
    // 0.5 and alpha 0.8 the part draws at 0.4, but a local alpha of 0.3 gives 0.3. Masks ignore
    // both and use 1.
    if (localAlphaSet) d.alpha = localAlpha;
    if (isMask) d.alpha = 1.0f;
    if (part->type == MoPartType::instance) {
        // Passes on the caller's drawAlpha, not d.alpha: the part's own alpha was already handed
        // to the child's root in updateInstance and would otherwise count twice.
        drawInstance(drawAlpha, destinationAlpha);
        return;
    }
    d.destinationAlpha = destinationAlpha;
    const ViewFlags view = viewFlags();
    d.weightOverlay = view.weightOverlay;
    if (!setStencilAndColourMask(d, maskPass, view.maskDisp && !view.showOutline)) return;
    if (part->type == MoPartType::effect) {
        drawEffect(destinationAlpha);
        return;
    }

    const MoProjectSettings* settings = MoPlaybackProjectSettings();
    d.pma = settings && settings->blendImageAsPMA;
    d.unPma = settings && settings->unpremultiplyAlpha;
    d.cell = cell.getCell();
    // Comes before the blend and colour steps because it picks the program, which applyColourBlend
    // tests, and resets the weights, which those steps then fill.
    bindTexture(d);
    if (d.cell) {
        setUvTransform(*d.cell);
        setTextureCoordinates(d);
    }
    // Must precede applyPartsColour: it may write white into the first vertex colour and zero the
    // weights, which would wipe out values set by the colour steps.
    setBlendFunction(d);
    d.colourBlendType = colorBlend.blendType;
    const bool pcolTrack = keyframesEx(MoAttributeKind::PCOL) != nullptr;
    const bool vcolTrack = keyframesEx(MoAttributeKind::VCOL) != nullptr;
    applyPartsColour(d, pcolTrack);
    // A parts colour track takes precedence; the older vertex colour track is applied only to
    // parts that have no PCOL track.
    if (!pcolTrack && vcolTrack) applyColourBlend(d);
    setArraysAndDrawMatrix();
    // Without a cell key just the geometry is skipped. setArraysAndDrawMatrix has already pushed a
    // matrix, so finishDraw still has to run to pop it.
    if (!noCellKey) {
        if ((d.forceShader || shdrKeyed) && d.program) useProgram(d);
        drawGeometry(d);
    }
    finishDraw(d);
}

// Counts nested instances on the shared player, so that instances containing instances stop at
// instanceStackMax. With a limit of 2, two levels draw and the third returns at once. The count
// applies only when both the player and the settings exist.
void MoPartState::drawInstance(float drawAlpha, bool destinationAlpha) {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    const MoProjectSettings* settings = MoPlaybackProjectSettings();
    const bool counted = player && settings;
    if (counted) {
        if (player->GetInstanceStack() >= settings->instanceStackMax) return;
        player->AddInstanceStack(1);
    }
    if (childDecoder) childDecoder->draw(drawAlpha, destinationAlpha, false);
    // Balances the increment above. A missing decrement would use up the limit for later instances
    // too.
    if (counted) player->AddInstanceStack(-1);
}

// Returns false when the part has nothing to draw in this pass, which is the case for a part that
// isn't a mask during the mask pass. Otherwise it leaves the stencil, colour mask and alpha test
// set for the geometry.
bool MoPartState::setStencilAndColourMask(DrawValues& d, bool maskPass, bool masksShown) {
    glEnable(GL_STENCIL_TEST);
    // Clears the member itself, not a copy, so the part is drawn as an ordinary one and finishDraw
    // sees it that way as well.
    if (!masksShown) isMask = false;
    const bool influenced = part->maskInfluence && decoder && decoder->maskInfluenceOn;
    if (!isMask) {
        if (maskPass) return false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (influenced) {
            // Compares bit 0 alone: the part shows where that bit is clear. Stencil values 0 and 2
            // let it through, 1 and 3 block it. The stencil is left unchanged.
            glStencilFunc(GL_NOTEQUAL, 1, 1);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        glDisable(GL_ALPHA_TEST);
    } else {
        // A mask writes to the stencil but not to the colour buffer. finishDraw turns the colour
        // writes on again.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, ~0u);
        // An influenced mask adds one to what earlier masks left, while any other mask sets the
        // value to 1 regardless of them.
        glStencilOp(GL_KEEP, GL_KEEP, influenced ? GL_INCR : GL_REPLACE);
        glEnable(GL_ALPHA_TEST);
        // The alpha test runs before the stencil operation, so texels that fail it leave no mark.
        // A threshold of 55 marks alphas above 200/255, and 255 marks everything that isn't fully
        // transparent.
        glAlphaFunc(GL_GREATER, static_cast<float>(255 - maskThreshold) / 255.0f);
        d.alpha = 1.0f;
    }
    return true;
}

// The renderer was given this state as its parent in update_effect. For the length of the call
// worldMatrix holds the draw matrix; the second swap puts both back, so the two must stay paired.
void MoPartState::drawEffect(bool destinationAlpha) {
    if (!effectRenderer) return;
    effectRenderer->separateAlphaBlend = destinationAlpha;
    std::swap(worldMatrix, drawMatrix);
    effectRenderer->draw();
    std::swap(worldMatrix, drawMatrix);
    glDisable(GL_TEXTURE_2D);
}

void MoPartState::bindTexture(DrawValues& d) {
    // With no cell the quad is drawn untextured from its vertex colours. The weights keep their
    // initial 1 and no program is chosen.
    if (!d.cell) {
        std::fill(&texCoords[0][0], &texCoords[0][0] + 10, 0.0f);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    std::fill(std::begin(d.weights), std::end(d.weights), 0.0f);
    glEnable(GL_TEXTURE_2D);
    MoShaderMng* shaders = MoShaderMng::GetSelf();
    if (shdrKeyed) d.program = shaders->GetProgramObject(shader.id);
    // Covers both a part without a shader key and a keyed shader whose program can't be found.
    if (!d.program) d.program = shaders->GetProgramObject(u"default");
    if (d.program) glActiveTexture(GL_TEXTURE0);
    const MoCellMap* map = d.cell->cellMap;
    const MoGLTexture* texture = map && map->texture ? map->texture->texture : nullptr;
    // A negative name stands for "no texture". It must not be cast to GLuint, so texture 0 is
    // bound and the size stays zero.
    const std::int32_t name = texture ? texture->getTexId() : -1;
    glBindTexture(GL_TEXTURE_2D, name < 0 ? 0 : static_cast<GLuint>(name));
    if (name >= 0) {
        d.texWidth = static_cast<float>(texture->getTexWidth());
        d.texHeight = static_cast<float>(texture->getTexHeight());
    }
    const GLint filter = map && map->getFilterMode() == MoTexFilterMode::linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = wrapOf(map ? map->getWrapMode() : MoTexWrapMode::clamp);
    // Filter and wrap belong to the GL texture object, not to the cell map, so they are set again
    // at each bind in case another map uses the same texture differently.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

// GL applies these matrices in reverse order: the cell centre moves to the origin, then comes
// scale with image flips, rotation, and the move back plus the UV offset. With a centre of 0.5 and
// a scale of 2, u 0.75 becomes 1.0; with a scale of 1 and a flip it becomes 0.25. finishDraw
// resets the texture matrix.
void MoPartState::setUvTransform(const MoCell& drawnCell) const {
    const auto& uv = drawnCell.uv;
    // Corners 0 and 3 lie diagonally opposite, so their midpoint is the centre of the cell
    // rectangle.
    const float cu = (uv[0].x + uv[3].x) * 0.5f, cv = (uv[0].y + uv[3].y) * 0.5f;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(cu + uvTranslation.x, cv + uvTranslation.y, 0.0f);
    glRotatef(uvRotation, 0.0f, 0.0f, 1.0f);
    glScalef(imageFlipH ? -uvScale.x : uvScale.x, imageFlipV ? -uvScale.y : uvScale.y, 0.0f);
    glTranslatef(-cu, -cv, 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

// Flips the part by giving the UV corners to other vertices, apart from the image flips in the
// texture matrix. With flipH alone, corner 0 goes to vertex 1 and corner 1 to vertex 0.
void MoPartState::setTextureCoordinates(DrawValues& d) {
    const auto& uv = d.cell->uv;
    const int* permutation = kFlipPermutation[(flipH ? 1 : 0) + (flipV ? 2 : 0)];
    // Starting values beyond any real coordinate, so the first corner replaces them. The bounds
    // come from the cell's own corners, so flips don't change them; useProgram passes them to the
    // shader.
    d.uMin = d.vMin = 1e30f;
    d.uMax = d.vMax = -1e30f;
    for (int i = 0; i < 4; ++i) {
        texCoords[permutation[i]][0] = uv[std::size_t(i)].x;
        texCoords[permutation[i]][1] = uv[std::size_t(i)].y;
        d.uMin = std::min(d.uMin, uv[std::size_t(i)].x);
        d.vMin = std::min(d.vMin, uv[std::size_t(i)].y);
        d.uMax = std::max(d.uMax, uv[std::size_t(i)].x);
        d.vMax = std::max(d.vMax, uv[std::size_t(i)].y);
    }
    d.uMean = (uv[0].x + uv[1].x + uv[2].x + uv[3].x) * 0.25f;
    d.vMean = (uv[0].y + uv[1].y + uv[2].y + uv[3].y) * 0.25f;
    texCoords[4][0] = d.uMean;
    texCoords[4][1] = d.vMean;
}

void MoPartState::setBlendFunction(DrawValues& d) {
    d.blendEquation = blendEquationAvailable();
    // The equation is global GL state and sub changes it below, so each draw starts from plain
    // addition.
    if (d.blendEquation) glBlendEquation(GL_FUNC_ADD);
    const bool destinationAlpha = d.destinationAlpha;
    const GLenum alphaSource = destinationAlpha ? GL_ONE : GL_SRC_ALPHA;
    const GLenum alphaDest = destinationAlpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
    // When the target's alpha matters, coverage is accumulated separately from colour: a source
    // alpha of 0.5 over a stored 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Otherwise the colour factors
    // apply to alpha too.
    auto factors = [&](GLenum source, GLenum dest) {
        if (destinationAlpha) blendFunc(source, dest, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(source, dest);
    };
    const bool pcolKeyed = hasKeyframeEx(MoAttributeKind::PCOL);
    switch (part->alphaBlendType) {
    // The source is multiplied by zero and the destination by the source colour, which leaves the
    // product of the two.
    case MoBlendType::mul: factors(GL_ZERO, GL_SRC_COLOR); break;
    case MoBlendType::add: factors(GL_SRC_ALPHA, GL_ONE); break;
    case MoBlendType::sub:
        if (d.blendEquation) {
            // Reverse subtract computes destination minus source. Alpha keeps adding, as
            // subtracting it would punch holes in the target. Without this call the branch below
            // approximates the effect with factors alone.
            glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            factors(GL_SRC_ALPHA, GL_ONE);
        } else {
            factors(GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
        }
        break;
    case MoBlendType::mulalpha: factors(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
    case MoBlendType::screen: factors(GL_ONE_MINUS_DST_COLOR, GL_ONE); break;
    case MoBlendType::exclusion: factors(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR); break;
    case MoBlendType::invert: factors(GL_ONE_MINUS_DST_COLOR, GL_ZERO); break;
    default:
        if (!d.pma) {
            factors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else if (d.alpha < 1.0f || vcolKeyed || pcolKeyed) {
            blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, alphaSource, alphaDest);
            if (d.unPma) {
                d.forceShader = true;
                setColour(vertexColors[0], 1.0f, 1.0f, 1.0f, 1.0f);
                std::fill(std::begin(d.weights), std::end(d.weights), 0.0f);
            }
        } else {
            // The texture's colour already contains its alpha, so it is added whole; multiplying
            // by alpha again would darken soft edges.
            blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        }
        break;
    }
}

// Fills the vertex colours, weights and combiner from the parts colour. Without a track only the
// alpha is written and the stored red, green and blue stay as they are.
void MoPartState::applyPartsColour(DrawValues& d, bool pcolTrack) {
    const float a = d.alpha;
    if (!pcolTrack) {
        for (auto& colour : vertexColors) colour[3] = a;
        MoSetupPlainCombiner();
        return;
    }
    const MoPartsColorAnime& pc = partsColor;
    if (pc.target != MoColorBlendTarget::vertex) {
        setupSimpleTextureCombiner_for_PartsColor(pc.blendType, pc.color.rate, MoColorBlendTarget::whole);
        const MoRgba<unsigned char>& c = pc.color.rgba;
        for (int i = 0; i < 5; ++i) setColour(vertexColors[i], byte(c.r), byte(c.g), byte(c.b), byte(c.a) * a);
        std::fill(std::begin(d.weights), std::end(d.weights), 1.0f);
    } else {
        setupSimpleTextureCombiner_for_PartsColor(pc.blendType, a, MoColorBlendTarget::vertex);
        for (int i = 0; i < 4; ++i) {
            const MoRgba<unsigned char>& c = pc.colors[std::size_t(i)].rgba;
            // With mix, a corner's alpha is the strength of the tint rather than opacity, so it
            // isn't scaled; the part's opacity goes to the combiner above. For the other types, a
            // corner alpha of 51 at opacity 0.5 gives 0.2 * 0.5 = 0.1.
            const float alphaOut = pc.blendType == MoBlendType::mix ? byte(c.a) : byte(c.a) * a;
            setColour(vertexColors[i], byte(c.r), byte(c.g), byte(c.b), alphaOut);
        }
        std::fill(std::begin(d.weights), std::end(d.weights), 1.0f);
        calcCenterVertexColor(vertexColors, d.weights);
    }
    if (vcolKeyed || !d.unPma) return;
    // Relies on the order of the enum: types declared before mulalpha are passed on to the shader,
    // and the rest fall back to mix with a warning. Inserting a type into the enum changes this
    // split.
    if (static_cast<int>(pc.blendType) < static_cast<int>(MoBlendType::mulalpha)) {
        d.colourBlendType = pc.blendType;
    } else {
        writeLog(MoLogLevel::warning, u"Unsupported color blend type to represent parts color on UnPMA. type:%d",
                 {static_cast<int>(pc.blendType)});
        d.colourBlendType = MoBlendType::mix;
    }
    // For the shader, the tint strength moves into the weights and the vertex alpha goes back to
    // plain opacity, so that the two no longer share one channel.
    if (pc.blendType == MoBlendType::mix) {
        for (int i = 0; i < 4; ++i) {
            d.weights[i] = pc.target != MoColorBlendTarget::vertex ? pc.color.rate
                                                                    : byte(pc.colors[std::size_t(i)].rgba.a);
            vertexColors[i][3] = a;
        }
        vertexColors[4][3] = a;
        d.weights[4] = (d.weights[0] + d.weights[1] + d.weights[2] + d.weights[3]) * 0.25f;
    }
}

// With a program, raw colours go out and the rates travel as weights for the shader to mix.
// Without one, MoColorBlendChannel works the rate into each channel on the CPU and the combiner
// does the rest.
void MoPartState::applyColourBlend(DrawValues& d) {
    d.forceShader = true;
    const MoColorBlendAnime& cb = colorBlend;
    const bool program = d.program != nullptr;
    if (program) MoSetupPlainCombiner();
    else MoSetupColorBlendCombiner(cb.blendType, cb.color.rate);
    auto corner = [&](int i, const MoColorValue& value) {
        const MoRgba<unsigned char>& c = value.rgba;
        if (program)
            setColour(vertexColors[i], byte(c.r), byte(c.g), byte(c.b), byte(c.a) * d.alpha);
        else
            setColour(vertexColors[i], MoColorBlendChannel(cb.blendType, c.r, value.rate),
                      MoColorBlendChannel(cb.blendType, c.g, value.rate),
                      MoColorBlendChannel(cb.blendType, c.b, value.rate), byte(c.a) * d.alpha);
        d.weights[i] = value.rate;
    };
    if (cb.target != MoColorBlendTarget::vertex) {
        for (int i = 0; i < 5; ++i) corner(i, cb.color);
    } else {
        for (int i = 0; i < 4; ++i) corner(i, cb.colors[std::size_t(i)]);
        calcCenterVertexColor(vertexColors, d.weights);
    }
}

// GL keeps pointers to these member arrays and reads them at the draw call, so the state must stay
// in place until the geometry is drawn. The matrix pushed here is popped in finishDraw.
void MoPartState::setArraysAndDrawMatrix() {
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, vertexColors);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(drawMatrix.m);
}

bool MoPartState::drawsMesh(const DrawValues& d) const { return meshPart && d.cell && d.cell->ismesh; }

void MoPartState::useProgram(DrawValues& d) {
    MoGLShaderProgram* program = d.program;
    const bool mesh = drawsMesh(d);
    // This must match what the colour steps prepared: a forced shader uses the type they chose, a
    // shader used only through its key uses the parts colour's type.
    const MoBlendType m = d.forceShader ? d.colourBlendType : partsColor.blendType;
    const int mode = static_cast<int>(m);
    const int n = mesh ? meshPart->vertexCount() : 5;
    // The buffer only grows here. It must reach its final size before its address goes to GL
    // below, since a resize may move the storage.
    if (gVertexArgs.size() < std::size_t(n) * 4) gVertexArgs.resize(std::size_t(n) * 4);
    for (int i = 0; i < n; ++i) {
        // A mesh has no weights per corner, so all its vertices share the first one.
        const float w = mesh ? d.weights[0] : d.weights[i];
        float* arg = &gVertexArgs[std::size_t(i) * 4];
        // The four values steer the shader's mix by enum number. A weight of 0.25 gives 0.75,
        // 0.25, 0, 0 for mode 0; 0.75, 0.25, 1, 0 for mode 1; and 1, -0.25, 0, 0 for mode 3.
        arg[0] = mode < 2 ? 1.0f - w : 1.0f;
        arg[1] = mode == 3 ? -w : w;
        arg[2] = mode == 1 ? 1.0f : 0.0f;
        arg[3] = 0.0f;
    }
    const GLhandleARB handle = program->getHandle();
    d.argLocation = glGetAttribLocationARB(handle, "varg");
    // A shader need not declare every input. A missing one is recorded on the program and drawing
    // goes on without it.
    if (d.argLocation < 0) {
        program->markFailed(0x40);
    } else {
        glEnableVertexAttribArrayARB(static_cast<GLuint>(d.argLocation));
        glVertexAttribPointerARB(static_cast<GLuint>(d.argLocation), 4, GL_FLOAT, GL_FALSE, 0, gVertexArgs.data());
    }
    // Uniforms are written to the program in use, so this has to come before the glUniform calls.
    program->Use();
    d.programUsed = true;
    float args[16] = {};
    if (d.texWidth > 0.0f && d.texHeight > 0.0f) {
        const float values[11] = {d.texWidth, d.texHeight, 1.0f / d.texWidth, 1.0f / d.texHeight,
                                  d.uMin,     d.vMin,      d.uMean,           d.vMean,
                                  d.uMax,     d.vMax,      d.unPma ? 1.0f : 0.0f};
        std::copy(std::begin(values), std::end(values), args);
    }
    const GLint argsLocation = glGetUniformLocationARB(handle, "args");
    if (argsLocation < 0) program->markFailed(0x20);
    else glUniform1fvARB(argsLocation, 16, args);
    const GLint paramsLocation = glGetUniformLocationARB(handle, "params");
    if (paramsLocation < 0) program->markFailed(0x20);
    else glUniform1fvARB(paramsLocation, 4, shader.param.data());
}

void MoPartState::drawGeometry(const DrawValues& d) {
    if (!drawsMesh(d)) {
        // Two triangles suffice for a plain quad. Moved corners or differing corner colours would
        // show the diagonal between them, so four triangles meeting at the centre vertex are drawn
        // instead.
        if (!vertKeyed && !colourPerVertex) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        else glDrawElements(GL_TRIANGLE_FAN, 6, GL_UNSIGNED_BYTE, kFanIndices);
        return;
    }
    MoMeshPart* mesh = meshPart.get();
    glPushMatrix();
    // A bound mesh is drawn under an identity matrix; in setup mode, or while unbound, it is
    // placed by this part's world matrix. The push and pop around it preserve the draw matrix
    // loaded earlier.
    if (isSetupMode(this) || !mesh->bound) glLoadMatrixf(worldMatrix.m);
    else glLoadIdentity();
    mesh->renderMesh(d.alpha, d.destinationAlpha);
    // The overlays that follow need ordinary alpha blending, whatever the part's blend type has
    // set.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    const bool preview = MoAnimePlayer::instance()->IsPreviewMode();
    if (d.weightOverlay && !preview) mesh->renderBoneWeightColor(d.alpha, d.destinationAlpha);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!preview) mesh->renderVertex();
    // Selects the model matrix stack first, so the pop can't hit another stack if the mesh calls
    // switched the mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Undoes what the earlier steps left in global GL state: program, texture matrix, pushed model
// matrix, blend equation and alpha test. A new step that changes GL state needs its reset here.
void MoPartState::finishDraw(const DrawValues& d) {
    if (d.programUsed) {
        if (d.argLocation >= 0) glDisableVertexAttribArrayARB(static_cast<GLuint>(d.argLocation));
        glUseProgramObjectARB(0);
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    if (d.blendEquation) glBlendEquation(GL_FUNC_ADD);
    calcDrawCall(d.cell, vcolKeyed, partsColor.blendType);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    // A mask drawn last would otherwise leave colour writes off for
    // whatever the view draws next.
    if (isMask) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}
