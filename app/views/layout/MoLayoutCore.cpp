// The canvas core's life cycle, its notifications from the rest of the
// editor, edit modes and mode queries, cursor requests and camera
// navigation.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLLineHelpers.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPart.h"
#include "app/playback/AnimeStatePathPreview.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoLayoutToolBar.h"
#include "app/views/layout/MoPartEditValues.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

// The two edit records of the program: start values and working values.
MoPartEditValues sEditStartValues;
MoPartEditValues sEditDeltaValues;

const MoLayoutViewSettings* viewSettings() { return gOptions ? &gOptions->layoutViewSettings : nullptr; }

GxCursorHandle findCursor(const char16_t* name) { return gGxGuiShell ? gGxGuiShell->FindCursor(name) : nullptr; }

// Takes the handle by reference and nulls it even without a shell, so the member does not keep a
// released cursor.
void releaseCursor(GxCursorHandle& cursor) {
    if (gGxGuiShell) gGxGuiShell->ReleaseCursor(cursor);
    cursor = nullptr;
}

} // namespace

MoLayoutCoreHolder* MoLayoutCoreHolder::myInst = nullptr;

MoLayoutCoreHolder::MoLayoutCoreHolder()
    : core_(std::make_unique<MoLayoutCore>()), host_(std::make_unique<MoLayoutCoreHost>(*core_)) {
    // Runs before the host is registered, so a request from the controller meets a core whose
    // selection, camera and tool bar are set up.
    core_->initialize();
    // The controller and the edit layer reach the canvas from here on.
    hostRegistration_.Register(host_.get());
    // Comes last, so code that finds the holder through myInst gets an initialised core with its
    // host registered.
    instance_.Point(myInst, this);
}

MoLayoutCoreHolder::~MoLayoutCoreHolder() {
    // Must precede the reset: the core's destructor body only clears the view-to-layout function,
    // while the cursors and the tool bar texture are released in destroy.
    core_->destroy();
    core_.reset();
}

// Both pointers lead to the file-wide records, so the edit values belong to the program and not to
// one core object.
MoLayoutCore::MoLayoutCore() : editStartValues(&sEditStartValues), editDeltaValues(&sEditDeltaValues) {}

MoLayoutCore::~MoLayoutCore() {
    // Installed by this core alone, also while the layout pane is the host.
    MoEditOperations::viewToLayoutPos = nullptr;
}

void MoLayoutCore::initialize() {
    gizmo.owner = this;
    partsSelecter.selectedVertices.clear();
    partsSelecter.partEntries.clear();
    partsSelecter.selectedParts.clear();
    hitHandleIndex = 0;
    parentalRelation = true;
    ikDepth = 3;
    keyOperation = OP_NONE;
    editMode = EDITMODE_NONE;
    mouseOperation = OP_NONE;
    keyControlMode = 0;
    undoGroup.end();
    ruler.ClearGuideline();
    toolBar.reset(MoCreateLayoutToolBar());
    camera.initZoom();
    cursorMove = findCursor(u"LoCursorMove");
    cursorRotate = findCursor(u"LoCursorRot");
    cursorScale = findCursor(u"LoCursorScale");
    cursorVertex = findCursor(u"LoCursorVertex");
    cursorDot = findCursor(u"LoCursorDot");

    // The lambda captures this core, so it must not outlive it; the destructor clears it for that
    // reason.
    MoEditOperations::viewToLayoutPos = [this](const MoVector2& view) { return camera.toLayoutPos(view.x, view.y); };
}

void MoLayoutCore::destroy() {
    // Held to the end of the function, because deleting textures and shaders needs the GL context.
    MoGLContextLock lock;
    for (GxCursorHandle* cursor : {&cursorMove, &cursorRotate, &cursorScale, &cursorVertex, &cursorDot}) releaseCursor(*cursor);
    gizmo.destroy();
    if (toolBar) toolBar->DeleteTexture();
    MoPartState::clearShaderCache();
}

// Switches the canvas to another animation, or to none when null. Pointers into the old model
// (selection, current part, deform mesh) are all dropped here, so nothing keeps referring to its
// parts. The edit mode and the camera stay as they are.
void MoLayoutCore::Rebuild(MoAnime* a) {
    if (!a) {
        movePathPreview.reset();
        ikDepth = 3;
    } else {
        movePathPreview = std::make_unique<AnimeStatePathPreview>();
        movePathPreview->initialize(a);
        ikDepth = a->settings.ik_depth;
    }
    partsSelecter.selectedVertices.clear();
    partsSelecter.selectedParts.clear();
    // Sent after the list is cleared, so the controller receives an empty vertex selection.
    gController.OnChangeVertexSelection(partsSelecter.selectedVertices);
    // Has to be set before updateGuideline below, which loads the guidelines of the shown
    // animation.
    anime = a;
    currentPart = nullptr;
    keyOperationActive = false;
    hitVertexIndex = -1;
    deformMesh = nullptr;
    rotationHandleHidden = false;
    if (toolBar) toolBar->SetSetupMode(gController.IsModeSetup());
    updateGuideline();
    redrawRequested = true;
}

// Takes the selection from the controller, not from the argument: p only becomes the current part,
// and stands in as the whole selection when the controller lists none. Vertices are deselected
// because their indices refer to the previous part's mesh.
void MoLayoutCore::ChangePart(MoPart* p) {
    MoGLContextLock lock;
    gController.GetSelectedParts(controllerSelection, false);
    if (p && controllerSelection.empty()) controllerSelection.push_back(p);
    selectParts(controllerSelection);
    partsSelecter.selectedVertices.clear();
    gController.OnChangeVertexSelection(partsSelecter.selectedVertices);
    currentPart = p;
    // Start and working values both receive the same world matrix, so they hold no difference
    // until an edit changes one. Without a state both keep their former matrix.
    if (const MoPartState* state = getCurrentPartState()) {
        std::copy(state->worldMatrix.m, state->worldMatrix.m + 16, editStartValues->matrix);
        std::copy(state->worldMatrix.m, state->worldMatrix.m + 16, editDeltaValues->matrix);
    }
    // A null part empties the canvas selection even when the controller still listed parts above.
    if (!p) partsSelecter.selectedParts.clear();
    updateCurrentPartPos();
    groupRotation = 0.0f;
    setGroupRotation();
    OnPartUpdate(currentPart);
    updateView();
}

void MoLayoutCore::updateView() {
    updateCurrentPartPos();
    MoAnimePlayer::instance()->requestRedraw();
    redrawRequested = true;
    OnCurrentPartUpdate();
}

void MoLayoutCore::OnCurrentPartUpdate() {
    // The pointer can still name a part that was taken out of the model, and such a part gets no
    // update.
    if (currentPart && !currentPart->removed) OnPartUpdate(currentPart);
}

// The path is rebuilt only for the current part and only while the option shows it, since other
// parts have no path on the canvas. The tool bar's setup mode is refreshed in every case, also for
// a null part.
void MoLayoutCore::OnPartUpdate(MoPart* p) {
    const MoLayoutViewSettings* settings = viewSettings();
    if (movePathPreview && settings && settings->showMovePath && p && p == currentPart) {
        movePathPreview->rebuild();
        movePathPreview->SetTargetPart(currentPart);
        movePathPreview->update();
    }
    if (toolBar) toolBar->SetSetupMode(gController.IsModeSetup());
}

void MoLayoutCore::rebuild(MoAnime* a) {
    MoGLContextLock lock;
    setupColorTable();
    Rebuild(a);
}

void MoLayoutCore::resetCanvas() {
    MoGLContextLock lock;
    // Goes first, so the old selection is gone before the same animation is applied again.
    clearPartSelecter();
    setupColorTable();
    Rebuild(anime);
}

void MoLayoutCore::selectParts(const std::vector<MoPart*>& parts) {
    MoGLContextLock lock;
    std::vector<MoPart*>& selected = partsSelecter.selectedParts;
    // Only parts of the shown model: a selection given back by an undo step
    // may name parts removed since, which no frame draws.
    const MoModel* shown = anime ? (anime->model ? anime->model : anime->animePack ? anime->animePack->model : nullptr)
                                 : nullptr;
    // parts may be the selection itself (the controller hands lists around).
    std::vector<MoPart*> kept;
    // From a live part of the shown model, a null, a removed part and a part of another model,
    // only the first is kept, and order is preserved. With no shown model nothing passes and the
    // selection ends up empty.
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(kept),
                 [shown](const MoPart* p) { return p && !p->removed && shown && p->ownerModel == shown; });
    selected = std::move(kept);
}

// ---- edit modes and mode queries

void MoLayoutCore::changeEditMode(int mode) {
    // Asking for the active mode gives EDITMODE_NONE; asking for a different one switches straight
    // to it.
    editMode = mode == editMode ? EDITMODE_NONE : mode;
    gizmo.ClearHitmark();
    gizmo.changeEditMode(editMode);
}

void MoLayoutCore::setEditMode(int mode) {
    // Unlike changeEditMode, a repeated request does not toggle; it returns early and leaves the
    // gizmo's hit mark alone.
    if (mode == editMode) return;
    editMode = mode;
    gizmo.ClearHitmark();
    gizmo.changeEditMode(editMode);
}

bool MoLayoutCore::isSetupModeNow() const { return gController.IsModeSetup(); }

bool MoLayoutCore::isDeformEditMode() const { return viewSettings() && viewSettings()->deformEditMode; }

bool MoLayoutCore::isManualWeightMode() const { return viewSettings() && viewSettings()->manualWeight; }

bool MoLayoutCore::isBoneCreateMode() const { return viewSettings() && viewSettings()->boneCreateMode; }

bool MoLayoutCore::isBoneCreateModeLock() const {
    // Holding Alt lifts the lock for as long as the key is down, and in animation mode the lock
    // does not apply.
    return isBoneCreateMode() && isSetupModeNow() && !checkExckeyShift(EXKEY_ALT);
}

bool MoLayoutCore::isManualWeightEnable() const {
    const MoManualWeightWindow* window = MoGetManualWeightWindow();
    return window && window->IsEnable();
}

bool MoLayoutCore::isManualWeightEditable() const {
    const MoManualWeightWindow* window = MoGetManualWeightWindow();
    return window && window->IsEditable();
}

// The first test matters when there is neither a current part nor a root: two null pointers would
// otherwise compare equal.
bool MoLayoutCore::isCurrentPartRoot() const { return currentPart && currentPart == LayoutCore::getRootPart(); }

// ---- modifier keys, cursor, selection operations

std::uint32_t MoLayoutCore::makeExKeyShift(bool alt, bool shift, bool control) {
    // Alt with Control gives EXKEY_ALT | EXKEY_CTRL. checkExckeyShift answers true when at least
    // one of the asked bits is set, so asking for two keys does not mean both are held.
    return (alt ? EXKEY_ALT : 0u) | (shift ? EXKEY_SHIFT : 0u) | (control ? EXKEY_CTRL : 0u);
}

void MoLayoutCore::SetCursor(int standardCursor, GxCursorHandle cursor) {
    requestedStandardCursor = standardCursor;
    requestedCursor = cursor;
    // Set after the two values, so a reader that sees the flag also finds the request it
    // announces.
    cursorRequested = true;
}

// Reduces a multiple selection to its first part, in the controller's order, that allows a bone to
// be added. When no part qualifies, first stays null and the selection is cleared.
void MoLayoutCore::changeTopSelectOnly() {
    gController.GetSelectedParts(controllerSelection, false);
    MoPart* first = nullptr;
    for (MoPart* part : controllerSelection)
        if (isAllowBoneAdd(part)) {
            first = part;
            break;
        }
    changePartSelection(first, false);
    // A null part also arms an area selection in changePartSelection; resetting the operation here
    // keeps the next move from dragging out an area.
    mouseOperation = OP_NONE;
}

bool MoLayoutCore::isAttributeChangeOK(const MoPart* p) const {
    // Blocks only the combination of mesh, animation mode and bone binding; a null part counts as
    // changeable.
    return !(p && p->type == MoPartType::mesh && isAnimeModeNow() && p->meshBind.isBoneBinded());
}

// ---- drawing support

void MoLayoutCore::beginScreenSpace() {
    // The projection matrix is selected before setupProjection so that the saved one is replaced.
    // Each call needs a matching endScreenSpace, or the matrix stacks keep growing.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    setupProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void MoLayoutCore::endScreenSpace() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Leaves model-view as the current matrix, the same mode beginScreenSpace ends in.
    glMatrixMode(GL_MODELVIEW);
}

void MoLayoutCore::setupGizmoTextureState() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Filters are stored in the bound texture object, so the texture has to be bound before this
    // call and keeps nearest filtering afterwards.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// ---- camera navigation

void MoLayoutCore::DoZoom(int direction) {
    camera.getZoonScale();
    const MoVector2 before = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    if (direction > 0) camera.ZoomIn();
    if (direction < 0) camera.ZoomOut();
    // Needed between the step and the second conversion, which would otherwise use the old scale
    // and find no shift.
    camera.getZoonScale();
    const MoVector2 after = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    // With the pointer outside the view the camera stays put, so the zoom is around the view
    // centre.
    if (pointerInside) {
        camera.panStart = camera.position;
        camera.cameraPan(after.x - before.x, before.y - after.y);
    }
}

void MoLayoutCore::resetViewPosition() {
    if (!anime) {
        camera.setCameraPos(0.0f, 0.0f);
        return;
    }
    const MoIntPoint& size = anime->settings.canvasSize;
    const MoVector2& pivot = anime->settings.pivot;
    // A 1000 by 800 canvas with pivot (0.5, -0.5) gives the camera position (-500, 400); a pivot
    // of (0, 0) gives the origin.
    camera.setCameraPos(-float(size.x) * pivot.x, -float(size.y) * pivot.y);
}

// Centres the camera on the bounding box of the selected vertices or parts and leaves the zoom
// unchanged. With nothing selected it falls back to the default position.
void MoLayoutCore::focusSelectionViewPosition() {
    std::vector<MoVector2> points;
    const std::vector<int>& vertices = partsSelecter.selectedVertices;
    // Vertices count only while a vertex tool is on; in other modes the selected parts are framed
    // even if vertices are still listed.
    if ((isDeformEditMode() || isManualWeightMode()) && !vertices.empty()) {
        const MoPartState* state = getCurrentPartState();
        const MoMeshPart* mesh = state ? state->meshPart.get() : nullptr;
        // Indices are checked against the current mesh, since the part may have no mesh or fewer
        // vertices now; those that do not fit are skipped.
        for (int index : vertices)
            if (mesh && index >= 0 && index < static_cast<int>(mesh->worldVertices.size()))
                points.emplace_back(mesh->worldVertices[index].x, mesh->worldVertices[index].y);
    } else if (!partsSelecter.selectedParts.empty()) {
        for (const MoPart* part : partsSelecter.selectedParts) {
            const MoPartState* state = LayoutCore::getPartState(part);
            // A part without a state in the player has no matrix to place it, so it adds no
            // points.
            if (!state) continue;
            MoVector2 quad[4];
            // Point-like parts get a quad built from the matrix alone and bones use their own bone
            // shape; the remaining types use the vertices of their state.
            if (isPartShapePoint(part))
                LayoutCore::makeUnNormalPartVertices(state->worldMatrix.m, quad);
            else if (part->type == MoPartType::armature)
                MoGL_transformQuad(state->worldMatrix.m, LayoutCore::GetBoneVertex(part).v, quad);
            else
                MoGL_transformQuad(state->worldMatrix.m, state->vertices, quad);
            points.insert(points.end(), quad, quad + 4);
        }
    } else {
        resetViewPosition();
        return;
    }
    MoVector2 centre;
    if (!points.empty()) MoGL_boundingBox(points.data(), static_cast<int>(points.size()), nullptr, &centre, nullptr);
    camera.setCameraPos(centre.x, centre.y);
}
