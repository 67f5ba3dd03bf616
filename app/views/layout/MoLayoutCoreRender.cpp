// One frame of the layout canvas on the render thread: the player's
// evaluation, projection and camera, the preview of a running edit, the
// player's drawing and the overlay passes in their fixed order; and the
// small view-state functions the other canvas code shares.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoAnimeNavigation.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellFlags.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/playback/AnimeStatePathPreview.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoLayoutToolBar.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The order matters: update() evaluates the states, drawBack() previews a running edit on them,
// draw() paints them, and drawFront() lays the overlay on top. Without a project, or with a view
// under one pixel, the frame ends before any of this.
void MoLayoutCore::renderFrame() {
    if (!gController.getProject()) return;
    // A view without area has nothing to show and no projection to make.
    const MoVector2 view = LayoutCore::getLayoutOpenGLScreenSize();
    if (static_cast<int>(view.x) < 1 || static_cast<int>(view.y) < 1) return;

    MoAnimeNavigation::DrawCallCountReset();
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->update();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    if (!gizmo.texturesLoaded) gizmo.Initialize();
    setupColorTable();
    const float zoom = camera.getZoonScale();
    setupProjection();
    // The camera: zoom about the view centre, then look at the camera
    // position from one unit in front of the layout plane.
    const MoVector2 centre = camera.position;
    // setupProjection leaves the projection matrix current, so zoom and position go into that
    // matrix and the modelview holds just the one-unit step back. The scale comes before the
    // translation, so a layout point is shifted first and zoomed second: with zoom 2 and centre
    // (10, 0), the point (15, 0) lands 10 units right of the middle.
    glScaled(zoom, zoom, 1.0);
    glTranslated(-centre.x, -centre.y, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.0, -1.0);
    // A negative value means that no buffer has been created yet; later frames reuse the same one.
    if (offscreenBuffer < 0) offscreenBuffer = MoOpenGLOffscreenMng::GetSelf()->Create();
    drawBack();
    player->SetFrameBuffer(offscreenBuffer);
    player->SetCameraStatus(zoom, centre.x, centre.y);
    player->draw(true);
    drawFront();
    // The camera takes the view's size above: the handles where this frame shows them.
    publishTestItems();
}

void MoLayoutCore::setupProjection() {
    if (!LayoutCore::isMoOpenGLInitialized()) return;
    const MoVector2 size = LayoutCore::getLayoutOpenGLScreenSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The halves are integers, so a width of 801 gives -400 to 400. One unit is about one pixel at
    // zoom 1, the origin is in the middle of the view and y points up.
    glOrtho((-w) / 2, w / 2, (-h) / 2, h / 2, -2048, 2048);
    setTargetScreeenSize(w, h);
}

// The toolbar and the camera get their size here too, so both follow the view once per frame
// through setupProjection.
void MoLayoutCore::setTargetScreeenSize(int width, int height) {
    targetScreenWidth = width;
    targetScreenHeight = height;
    if (toolBar) toolBar->SetSize(width, height);
    camera.setParentWindowsSize(width, height);
}

// Runs after the player's update and before its drawing. redrawRequested is read here and cleared
// at the start of drawFront, so a request raised by a later overlay pass lasts until the next
// frame.
void MoLayoutCore::drawBack() {
    const int operation = keyOperation != OP_NONE ? keyOperation : mouseOperation;
    // Nothing to preview while no edit runs.
    if (operation != OP_NONE)
        for (MoPart* part : partsSelecter.getOperationTargets(mouseOperation))
            if (MoPartState* state = LayoutCore::getPartState(part)) previewState(operation, state);
    if (redrawRequested) updateGroupHandle();
}

void MoLayoutCore::drawFront() {
    redrawRequested = false;
    const MoLayoutViewSettings* settings = gOptions ? &gOptions->layoutViewSettings : nullptr;
    // Without options each pass that asks this stays off.
    const auto option = [settings](bool MoLayoutViewSettings::*key) { return settings && settings->*key; };
    MoAnimePlayer* player = MoAnimePlayer::instance();

    LayoutGLDrawBegin();
    if (option(&MoLayoutViewSettings::showOutline)) drawOutlineMode();
    if (option(&MoLayoutViewSettings::showMovePath) && movePathPreview) drawMovePathLine();
    if (option(&MoLayoutViewSettings::showCanvasFrame) && player->anime()) drawCanvasFrame();
    if (option(&MoLayoutViewSettings::showGrid)) drawGrid();
    DrawCameraArea();
    // Rebuilt in every frame whatever the options say, because point and area picks read these
    // quads between frames. It must come before drawPartOutlines, which walks the same list.
    rebuildPartHitQuads();
    if (option(&MoLayoutViewSettings::showOutline)) drawPartOutlines();
    drawSelectArea();
    if (mouseOperation == OP_IK_DRAG) drawPartLinks();
    if (option(&MoLayoutViewSettings::showBounds)) drawHitBound();
    drawMeshVertices();
    drawBoneTypes();
    if (option(&MoLayoutViewSettings::showFocusFrame)) partsSelecter.executeSelectedPart(this, drawFocusParts);
    if (partsSelecter.selectedParts.size() > 1 && isAllowRotationHandleDisp()) drawGroupRotationHandle();
    if (isAllowDispGizmo()) gizmo.draw(this);
    if (!isDeformEditMode() && !isManualWeightMode() && option(&MoLayoutViewSettings::showPartName) &&
        pointerInside && !gIsMouseDragging && !IsInsideRuler())
        drawPartNameMain();
    const MoManualWeightWindow* weights = MoGetManualWeightWindow();
    if (isManualWeightMode() && weights) drawBoneNameTopOfIndex(weights->GetCurrentBoneIndex());
    if (isManualWeightMode() && !isManualWeightEditable() && pointerInside && !IsInsideRuler()) {
        if (checkExckeyShift(EXKEY_ALT))
            drawPartNameTopOfType(MoPartType::armature);
        else
            DrawWeightPaintCursor();
    }
    updateInformationControl();
    if (option(&MoLayoutViewSettings::showRuler)) DrawRuler();
    updateGLUIOffset();
    if (toolBar) {
        toolBar->Relayout();
        toolBar->CreateTextures();
    }
    drawPerformanceOverlay();
}

// Sets the GL state for the overlay after the player's drawing. The source colour is added in full
// and only the background is scaled by 1 - alpha: (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5).
// With the depth test off, later passes cover earlier ones.
void MoLayoutCore::LayoutGLDrawBegin() {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

MoPartState* MoLayoutCore::getCurrentPartState() const { return LayoutCore::getPartState(currentPart); }

// Without a state the last known position stays.
void MoLayoutCore::updateCurrentPartPos() {
    if (const MoPartState* state = getCurrentPartState()) {
        const MoVector3 world = state->getWorldPosition();
        currentPartPos = MoVector2(world.x, world.y);
    }
}

void MoLayoutCore::setSelectAreaCorner(int index, int x, int y) {
    selectAreaCorners[index == 0 ? 0 : 1] = MoVector2(float(x), float(y));
}

// The result has its origin at the top left with y up, and the height runs downwards: corners (10,
// -20) and (30, 40) give x 10, y 40, w 20, h 60, so the bottom edge is y - h = -20. The reference
// is to a member that the next call overwrites, so callers that keep the area copy it.
const MoRectOf<int>& MoLayoutCore::getSelectArea() {
    const MoVector2& a = selectAreaCorners[0];
    const MoVector2& b = selectAreaCorners[1];
    selectArea = MoRectOf<int>(static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::max(a.y, b.y)),
                               static_cast<int>(std::fabs(a.x - b.x)), static_cast<int>(std::fabs(a.y - b.y)));
    return selectArea;
}
