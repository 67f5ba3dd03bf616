/*
 * Finds the gizmo handle under the pointer and paints the gizmo's layers around the current part.
 * changeEditMode copies the handles of a mode from the fixed table into the active list, HitCheck
 * tests the owner's pointer position against that list and then the ring, and draw highlights the
 * layer that was hit. The layer number links the steps: it indexes textures and hitmarks and is
 * the kind of a hit. Textures must be loaded and ClearHitmark called before anything is drawn.
 */
#include "app/views/layout/LayoutGizmo.h"

#include "app/gl/MoGLFont.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoLayoutCore.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// Edit modes serve as bits here: changeEditMode keeps a handle when its mask and the mode share
// one.
constexpr std::uint32_t kModes2 = EDITMODE_GIZMO;
constexpr std::uint32_t kModes24 = EDITMODE_GIZMO | EDITMODE_SCALE_GIZMO;

// The rotation ring: handle 8 of layer 6, strictly between these radii.
constexpr double kRingInner = 68.0;
constexpr double kRingOuter = 84.0;

} // namespace

// The order must follow the layer numbers, because draw binds texture i for layer i. The eighth
// picture lies beyond kLayerCount and is not reached by that loop.
const char16_t* const LayoutGizmo::texture_names[kTextureCount] = {
    u"LayoutGizmoCenter", u"LayoutGizmoTranslateX", u"LayoutGizmoTranslateY", u"LayoutGizmoScaleX",
    u"LayoutGizmoScaleY", u"LayoutGizmoScaleXY",    u"LayoutGizmoRotateZ",    u"LayoutVertexHandle",
};

// The first matching rectangle wins, so order matters where rectangles overlap. An arrow's head
// and shaft share one id, while the three diagonal squares have ids 5 to 7 but the same kind, so
// they light up together.
const LayoutGizmoHandle LayoutGizmo::handle_table[12] = {
    {kModes2, 0, 0, OP_MOVE, {112, 112}, 32, 32},      // centre square
    {kModes2, 1, 1, OP_MOVE_X, {239, 118}, 18, 20},    // x arrow head
    {kModes2, 1, 1, OP_MOVE_X, {147, 125}, 93, 6},     // x arrow shaft
    {kModes2, 2, 2, OP_MOVE_Y, {118, 0}, 20, 18},      // y arrow head
    {kModes2, 2, 2, OP_MOVE_Y, {126, 16}, 4, 93},      // y arrow shaft
    {kModes24, 3, 3, OP_SCALE_X, {0, 118}, 18, 20},    // x scale knob
    {kModes24, 3, 3, OP_SCALE_X, {18, 126}, 91, 4},    // x scale bar
    {kModes24, 4, 4, OP_SCALE_Y, {118, 237}, 20, 18},  // y scale knob
    {kModes24, 4, 4, OP_SCALE_Y, {126, 147}, 4, 90},   // y scale bar
    {kModes24, 5, 5, OP_SCALE_XY, {50, 184}, 22, 22},  // diagonal squares
    {kModes24, 6, 5, OP_SCALE_XY, {27, 207}, 22, 22},
    {kModes24, 7, 5, OP_SCALE_XY, {2, 230}, 22, 22},
};

// Overwrites the stored texture names, so call destroy before loading again. A picture that fails
// to load leaves 0 in its slot, which draw and destroy test one by one.
void LayoutGizmo::Initialize() {
    hit = false;
    for (int i = 0; i < kTextureCount; ++i) textures[i] = LoadOpenGLTexture(texture_names[i]);
    texturesLoaded = true;
}

// Needs the context of the textures to be current. Names and flag are cleared, so a second call
// does nothing and draw skips every layer.
void LayoutGizmo::destroy() {
    if (!texturesLoaded) return;
    for (std::uint32_t& texture : textures) {
        if (texture) glDeleteTextures(1, &texture);
        texture = 0;
    }
    texturesLoaded = false;
}

// Shows every layer and gives the list the size that changeEditMode checks for; while the list is
// empty, draw paints nothing.
void LayoutGizmo::ClearHitmark() { hitmarks.assign(kLayerCount, 1); }

void LayoutGizmo::changeEditMode(int mode) {
    // Hiding the arrows needs marks that ClearHitmark has already set up. Other modes leave the
    // marks alone, so the arrows reappear after the next ClearHitmark. For draw any non-zero mark
    // means visible.
    if (mode == EDITMODE_SCALE_GIZMO && hitmarks.size() >= kLayerCount) {
        hitmarks[0] = hitmarks[6] = 2;
        hitmarks[1] = hitmarks[2] = 0;
    }
    handles.clear();
    for (const LayoutGizmoHandle& handle : handle_table)
        if (handle.modeMask & static_cast<std::uint32_t>(mode)) handles.push_back(handle);
}

// Also covers a missing owner, which isHitFunction dereferences without a check.
bool LayoutGizmo::isHitTestEnabled() const {
    return owner && (owner->editMode == EDITMODE_GIZMO || owner->editMode == EDITMODE_SCALE_GIZMO);
}

bool LayoutGizmo::isHitFunction(const MoVector2& point, std::int32_t& handleId, std::int32_t& kind) {
    handleId = -1;
    kind = -1;
    const MoVector2 f = owner->getFoucusTargetScreenPos();
    const bool v4root = LayoutCore::isV4Project() && owner->isCurrentPartRoot();
    for (const LayoutGizmoHandle& handle : handles) {
        // Moves the picture's rectangle into view pixels, 128 being half the picture. With the
        // part at (400, 300) the centre square covers 384 to 416 in x and 284 to 316 in y, edges
        // excluded.
        float x0 = f.x + std::trunc(handle.position.x) - 128.0f, x1 = x0 + float(handle.width);
        float y0 = f.y + std::trunc(handle.position.y) - 128.0f, y1 = y0 + float(handle.height);
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        if (!(x0 < point.x && point.x < x1 && y0 < point.y && point.y < y1)) continue;
        // The root of a strict version-4 project is only moved with the gizmo.
        if (v4root && handle.operation != OP_MOVE && handle.operation != OP_MOVE_X && handle.operation != OP_MOVE_Y)
            continue;
        handleId = handle.handleId;
        kind = handle.kind;
        hitOperation = handle.operation;
        return true;
    }
    // The ring comes after the rectangles: 75 pixels right of the centre lies within its radii,
    // but the x arrow shaft has already claimed the point. It belongs to EDITMODE_GIZMO alone and
    // is closed to the root of a strict version-4 project.
    if (v4root || owner->editMode != EDITMODE_GIZMO) return false;
    const double dx = double(point.x) - double(f.x), dy = double(point.y) - double(f.y);
    const double d = std::sqrt(dx * dx + dy * dy);
    if (kRingInner < d && d < kRingOuter) {
        handleId = 8;
        kind = 6;
        hitOperation = OP_ROTATE;
        return true;
    }
    return false;
}

bool LayoutGizmo::HitCheck(std::int32_t, std::int32_t, bool) {
    if (!isHitTestEnabled()) return false;
    const bool wasHit = hit;
    hit = isHitFunction(owner->pointerViewPos, hitHandleId, hitKind);
    // While a handle is hit, each call asks for a redraw. The first miss after a hit does so once
    // more to remove the highlight and keeps hitOperation; the next miss sets it to 0.
    if (!hit && !wasHit)
        hitOperation = 0;
    else
        owner->updateView();
    return hit;
}

void LayoutGizmo::draw(MoLayoutCore* core) {
    const MoPartState* state = core->getCurrentPartState();
    // Placed before the early return, so it runs even when the current part has no state.
    core->updateCurrentPartPos();
    if (!state) return;
    const MoVector2 view = LayoutCore::getLayoutOpenGLScreenSize();
    const int w = static_cast<int>(view.x), h = static_cast<int>(view.y);
    const MoVector2 f = core->getFoucusTargetScreenPos();
    core->beginScreenSpace();
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // Turns a view position with y down from the top left into an offset from the view centre with
    // y up: in an 800 x 600 view, (500, 200) becomes (100, 100).
    glTranslatef(f.x - float(w / 2), float(h / 2) - f.y, 0.0f);

    // The top edge has texture coordinate 0, which puts the picture's first row on top, as the
    // handle rectangles assume.
    static const float vertices[8] = {-128, 128, -128, -128, 128, 128, 128, -128};
    static const float texCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    const MoRgba<float> highlight = MoLayoutCore::getLayoutColor("Gizmo");
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    for (int i = 0; i < static_cast<int>(hitmarks.size()) && i < kLayerCount; ++i) {
        // A picture that could not be loaded draws nothing rather than a square.
        if (!texturesLoaded || !textures[i]) continue;
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        core->setupGizmoTextureState();
        if (hitmarks[i] == 0) continue;
        const MoRgba<float> c = hit && hitKind == i ? highlight : MoRgba<float>(1, 1, 1, 0.5f);
        const float colors[16] = {c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};
        // OpenGL keeps just the pointer and reads the colours in glDrawArrays, so the array must
        // live until that call.
        glColorPointer(4, GL_FLOAT, 0, colors);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    core->endScreenSpace();
}
