/*
 * Computes the corner points, outlines and hit results that the layout canvas works with, and
 * looks up the objects they depend on. Local corners come from a part's type, its state or its
 * bone length; outlines are those corners taken through a matrix, and the hit test works on
 * outlines. Part states are looked up in the decoder of the global player, so the answers hold for
 * the animation it shows at that moment. The functions keep no state between calls, and those that
 * take a part state expect it to be non-null.
 */
#include "app/views/layout/LayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoMath.h"
#include "app/gl/MoGLLineHelpers.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"

#include <cmath>

namespace {

// Takes x and y alone; z keeps the 0 that LayoutCorners starts with.
LayoutCorners corners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    LayoutCorners c;
    const float xy[4][2] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    for (int i = 0; i < 4; ++i) {
        c.v[i][0] = xy[i][0];
        c.v[i][1] = xy[i][1];
    }
    return c;
}

LayoutCorners fromStateQuad(const MoPartState* state) {
    LayoutCorners c;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) c.v[i][k] = state->vertices[i][k];
    return c;
}

} // namespace

namespace LayoutCore {

// Filled by a function call during start-up, so static initialisers in other source files cannot
// count on it being ready.
const LayoutCorners unnormal_parts_vertices =
    corners(-unnormal_parts_dsize, unnormal_parts_dsize, unnormal_parts_dsize, unnormal_parts_dsize,
            -unnormal_parts_dsize, -unnormal_parts_dsize, unnormal_parts_dsize, -unnormal_parts_dsize);

// For length 100 the side distance is 10, which gives the tip (100, 0), the side points (8.66, 5)
// and (8.66, -5), and the origin (0, 0). Tip and origin are first and last, so strip order makes
// two triangles that share the edge between the side points.
LayoutCorners makeBoneShape(float length) {
    const float side = length * 0.1f;
    const double up = static_cast<double>(30.0f * kDegToRad);
    const double down = static_cast<double>(-30.0f * kDegToRad);
    return corners(length, 0.0f, static_cast<float>(side * std::cos(up)), static_cast<float>(side * std::sin(up)),
                   static_cast<float>(side * std::cos(down)), static_cast<float>(side * std::sin(down)), 0.0f, 0.0f);
}

LayoutCorners GetBoneVertex(const MoPart* part) { return makeBoneShape(part->boneLength); }

// For length 100 the centre is at 50 with half width 60 and half height 15: a box from -10 to 110
// in x and from -15 to 15 in y.
LayoutCorners GetBoneUIVertex(const MoPart* part) {
    const float length = part->boneLength;
    const float c = length * 0.5f;
    const float w = length * (0.5f * 1.2f);
    const float h = length * (0.1f * 0.5f * 3.0f);
    return corners(c - w, h, c + w, h, c - w, -h, c + w, -h);
}

void makeUnNormalPartVertices(const float matrix[16], MoVector2 out[4]) {
    MoGL_transformQuad(matrix, unnormal_parts_vertices.v, out);
}

void makeBonePartVertices(const MoPartState* state, MoVector2 out[4]) {
    const LayoutCorners diamond = makeBoneShape(state->part->boneLength);
    MoVector2 outline[4];   // tip, first side, origin, second side
    MoGL_transformQuad(state->worldMatrix.m, diamond.v, outline);
    // Walks the same perimeter the other way round, starting at the origin. Neighbours stay
    // neighbours, so the edges do not cross and the polygon test in IsInPart remains valid.
    out[0] = outline[2];
    out[1] = outline[1];
    out[2] = outline[0];
    out[3] = outline[3];
}

LayoutCorners getPartVertices(const MoPartState* state) {
    switch (state->part->type) {
    case MoPartType::normal:
    case MoPartType::instance:
    case MoPartType::mask:
        return fromStateQuad(state);
    case MoPartType::mesh:
        // A mesh part without mesh data falls back to the quad of its state.
        if (state->meshPart) {
            LayoutCorners c;
            // Read as twelve packed floats, three per corner: the y of corner 2 is element 7.
            const float* layout = state->meshPart->getLayoutVertices();
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 3; ++k) c.v[i][k] = layout[i * 3 + k];
            return c;
        }
        return fromStateQuad(state);
    case MoPartType::armature:
        return GetBoneUIVertex(state->part);
    default:
        return unnormal_parts_vertices;
    }
}

// The distance is written on a miss too, so check the result before using it for ranking.
bool IsInPart(const MoVector2& point, const MoVector2 outline[4], const MoPart* part, float& distance) {
    MoVector2 shape[4] = {outline[0], outline[1], outline[2], outline[3]};
    double weight = 1.0;
    if (part->type == MoPartType::armature) {
        weight = 0.01;
        // A bone replaces the caller's outline with its diamond; without a state in the decoder
        // the given outline is used.
        if (const MoPartState* state = getPartState(part)) makeBonePartVertices(state, shape);
    }
    MoVector2 centre;
    MoGL_boundingBox(shape, 4, nullptr, &centre, nullptr);
    const float dx = centre.x - point.x, dy = centre.y - point.y;
    // Stays this large when the outline has NaN coordinates, so such a part gets a very poor rank
    // instead of a NaN that breaks comparisons. The bone weight works the other way: a bone 50
    // units away reports 0.5, less than an image part 10 units away.
    double d = 10000000.0;
    if (!std::isnan(dx) && !std::isnan(dy)) d = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
    distance = static_cast<float>(d * weight);
    if (MoPointInPolygonWinding(point, 4, shape, nullptr)) return true;
    return part->isRoot() && MoIsPointInCircle(point, 8.0f, centre);
}

// (128, 128) becomes (0, 0) and the top-left pixel (0, 0) becomes (-128, 128).
MoVector2 gizmoImageToCenter(int x, int y) { return MoVector2(float(x - 128), float(128 - y)); }

// Mirrorings cancel in pairs: a part with x scale -1 under a parent with x scale -1 gives +1. A
// scale of zero also gives +1, and ancestors without a state are skipped.
float getScaleSign(const MoPart* part) {
    MoAnimeDecoder* decoder = currentDecoder();
    if (!decoder) return 0.0f;
    float product = 1.0f;
    for (const MoPart* p = part; p; p = p->parentPart()) {
        const MoPartState* state = decoder->getPartState(p);
        if (!state) continue;
        product *= state->scale.x;
        product *= state->scale.y;
    }
    return product < 0.0f ? -1.0f : 1.0f;
}

// The output is always written, starting from identity, so callers need not initialise it.
void getParentWorldMatrix(const MoPart* part, MoTransformMatrix& out) {
    out.setIdentity();
    const MoPartState* state = getPartState(part);
    if (state && state->parentState) out.set(state->parentState->worldMatrix.m);
}

// Searches the subtree depth first, recursing once per level. The ancestor must not be null.
bool isDescendantOf(const MoPart* ancestor, const MoPart* part) {
    for (const MoTreeNode* child = ancestor->firstChild; child; child = child->next) {
        const auto* childPart = static_cast<const MoPart*>(child);
        if (childPart == part || isDescendantOf(childPart, part)) return true;
    }
    return false;
}

MoPart* getRootPart() {
    const MoAnime* anime = MoAnimePlayer::instance()->anime();
    return anime && anime->model ? anime->model->getRootPart() : nullptr;
}

MoAnimeDecoder* currentDecoder() { return MoAnimePlayer::instance()->decoder; }

MoPartState* getPartState(const MoPart* part) {
    MoAnimeDecoder* decoder = currentDecoder();
    return decoder && part ? decoder->getPartState(part) : nullptr;
}

MoVector2 worldXY(const MoPartState* state) {
    const MoVector3 p = state->getWorldPosition();
    return MoVector2(p.x, p.y);
}

// A missing main window host does not block the view: null is returned for a window that exists
// but is hidden, or when there is no manager.
MoGLViewManager* getOpenGLInstance() {
    const MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (mainWindow && !mainWindow->isVisible()) return nullptr;
    return gGLViewManager;
}

bool isMoOpenGLInitialized() { return getOpenGLInstance() != nullptr; }

// Reads the manager directly rather than through getOpenGLInstance, so the size is available while
// the main window is hidden.
MoVector2 getLayoutOpenGLScreenSize() {
    if (!gGLViewManager) return MoVector2();
    return MoVector2(float(gGLViewManager->getViewWidth()), float(gGLViewManager->getViewHeight()));
}

// The signs make an outward drag positive: pulling the bottom-left corner by (-5, -3) gives (5,
// 3), and pulling the bottom edge by (4, -3) gives (0, 3). An unknown handle returns the vector
// unchanged.
MoVector2 maskHandleDelta(const MoVector2& v, int handle) {
    switch (handle) {
    case 0: return MoVector2(-v.x, v.y);
    case 1: return MoVector2(v.x, v.y);
    case 2: return MoVector2(v.x, -v.y);
    case 3: return MoVector2(-v.x, -v.y);
    case 4: return MoVector2(0.0f, v.y);
    case 5: return MoVector2(v.x, 0.0f);
    case 6: return MoVector2(0.0f, -v.y);
    case 7: return MoVector2(-v.x, 0.0f);
    default: return v;
    }
}

bool isV4Project() {
    const MoProject* project = gController.getProject();
    return project && project->settings_.strictVer4;
}

bool isProjectNull() { return gController.getProject() == nullptr; }

} // namespace LayoutCore
