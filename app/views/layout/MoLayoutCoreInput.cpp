// The canvas's pointer, wheel and key input: the state machine around the
// mouse operation and the key operation that turns presses, drags,
// releases, the wheel and the arrow keys into panning, zooming, selection,
// transform edits, bones, weight painting and guidelines.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoLayoutToolBar.h"
#include "app/views/layout/MoPartEditValues.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

// The class library's virtual key codes of the arrows and its cursors.
constexpr std::uint16_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int crHandPoint = -21;

// Relies on the four arrow codes being consecutive, 37 to 40.
bool isArrow(std::uint16_t key) { return key >= kLeft && key <= kDown; }

const MoLayoutViewSettings* inputViewSettings() { return gOptions ? &gOptions->layoutViewSettings : nullptr; }

int trunc(float v) { return static_cast<int>(v); }

} // namespace

// The ruler takes pointer events while it is shown, unless the animation
// is the one a sequence plays.
static bool rulerTakesEvents(const MoAnime* anime) {
    // With no animation shown the ruler still takes events. A true result also proves that
    // gOptions is set, which rulerTakesPress relies on.
    const MoLayoutViewSettings* settings = inputViewSettings();
    return settings && settings->showRuler && (!anime || !anime->isSequenceAnime);
}

// Offers the press to one taker after another, and the first that claims it ends the method: tool
// bar, ruler, panning, vertex editing, weight painting, handles, bones and last the selection. The
// order decides what wins where they overlap.
void MoLayoutCore::recvMouseDownEvent(MouseEvent button, float x, float y, std::uint32_t keys) {
    exKeyState = keys;
    pressedAdditive = false;
    // Values left from an earlier press would make the release select that part, or the drag build
    // a bone on it.
    pressedPart = pressedBoneParent = nullptr;
    // The pointer is where it was pressed, also without a move before.
    pointerPos = pointerViewPos = MoVector2(x, y);
    if (toolBar && toolBar->MouseDown(trunc(x), trunc(y))) return;
    const MoVector2 p = camera.toLayoutPos(x, y);
    if (rulerTakesPress(button, x, y, p)) return;

    mouseDownLayoutPos = p;
    // mouseLastPos is the base that recvMouseMoveEvent measures its offsets from; it isn't moved
    // on with each event, so those offsets are totals.
    mouseDownPos = mouseLastPos = MoVector2(x, y);
    camera.panStart = camera.position;
    dragDistance = 0.0f;
    dragStarted = false;

    panModifierDown = MoIsKeyPressing(MoVirtualKey::Space);
    if (button == MOUSE_MIDDLE || (button == MOUSE_LEFT && panModifierDown)) {
        mouseOperation = OP_PAN;
        SetCursor(crHandPoint, nullptr);
        return;
    }
    if (button != MOUSE_LEFT) return;

    MoPartState* state = getCurrentPartState();
    if (pressVertex(state, p) || pressWeightPaint(state, p)) return;

    // The handles of the present selection are tried before the part under the pointer, so a
    // handle lying over another part can still be grabbed.
    const bool began = beginHandleOperation(x, y);
    if (began) {
        MoAnimePlayer* player = MoAnimePlayer::instance();
        if (player->playing) player->stop();
        // Scaling, rotating and the like are settled by the handle alone. Only a move goes on,
        // since its press may also mean a part underneath.
        if (mouseOperation != OP_MOVE) return;
    }
    MoPart* part = getPartAtPoint(p, nullptr, 1000000.0f, nullptr);
    if (pressBone(state, part, p, x, y)) return;

    // A move press inside the selection's frame over another part: the
    // release decides between a move and a selection.
    const bool command = checkExckeyShift(EXKEY_CTRL);
    if (began && part != currentPart) {
        pressedPart = part;
        pressedAdditive = command;
        return;
    }
    changePartSelection(part, command);
    // Tried again because the selection may have changed: the same press can then drag the part it
    // has just selected.
    beginHandleOperation(x, y);
    editDeltaValues->positionDelta = MoVector2();
    redrawRequested = true;
}

bool MoLayoutCore::rulerTakesPress(MouseEvent button, float x, float y, const MoVector2& p) {
    if (!rulerTakesEvents(anime)) return false;
    // The colour and style are handed over before the press, so they are in place if the press
    // makes a guideline.
    ruler.SetGuidelineSetting(gOptions->layoutViewSettings.guidelineColor, gOptions->layoutViewSettings.guidelineSolid);
    std::int32_t cursor = -1;
    if (!ruler.OnMouseDown(button == MOUSE_LEFT, button == MOUSE_RIGHT, trunc(x), trunc(y), p, cursor)) return false;
    // The value -1 means that the ruler asks for no cursor, and the present one stays.
    if (cursor != -1) SetCursor(cursor, nullptr);
    return true;
}

// Returns true for a press that belongs to vertex editing even when no vertex was hit; otherwise
// that press would go on and change the part selection.
bool MoLayoutCore::pressVertex(MoPartState* state, const MoVector2& p) {
    const bool deforming = state && isDeformEditingNow(state) && isDeformEditMode();
    if (!deforming && !(state && isManualWeightingNow(state) && isManualWeightMode() && isManualWeightEditable()))
        return false;
    const bool command = checkExckeyShift(EXKEY_CTRL), shift = checkExckeyShift(EXKEY_SHIFT),
               alt = checkExckeyShift(EXKEY_ALT);
    std::vector<int>& vertices = partsSelecter.selectedVertices;
    SetCursor(0, nullptr);
    if (hitVertexIndex != -1) {
        if (command || shift || alt) {
            partsSelecter.addSelectVertices(hitVertexIndex, true);
            gController.OnChangeVertexSelection(vertices);
        } else if (vertices.size() < 2) {
            vertices.clear();
            partsSelecter.addSelectVertices(hitVertexIndex, false);
            gController.OnChangeVertexSelection(vertices);
        }
    } else {
        // A plain press on empty space clears the selection; with a modifier it stays, for the
        // area or lasso to work on. Shift is tested first, so it wins over Alt.
        if (!command && !shift && !alt) {
            vertices.clear();
            gController.OnChangeVertexSelection(vertices);
        }
        if (shift) {
            mouseOperation = OP_AREA_SELECT;
            lassoMode = false;
            // Both corners start at the press, giving an empty rectangle; the moves then shift
            // corner 1 only.
            setSelectAreaCorner(0, trunc(p.x), trunc(p.y));
            setSelectAreaCorner(1, trunc(p.x), trunc(p.y));
            return true;
        }
        if (alt) {
            mouseOperation = OP_AREA_SELECT;
            lassoMode = true;
            clearSelectPath();
            addSelectPath(p.x, p.y);
            return true;
        }
    }
    // In manual weighting a press only selects. In deform mode a selection that is still there
    // starts the edit, also when the press itself hit no vertex.
    if (vertices.empty() || !deforming) return true;
    mouseOperation = OP_DEFORM_BEGIN;
    beginPartEdit(currentPart, OP_DEFORM_BEGIN);
    return true;
}

bool MoLayoutCore::pressWeightPaint(MoPartState* state, const MoVector2& p) {
    // In manual weight mode pressVertex needs the weights to be editable and this method needs the
    // opposite, so one mode selects vertices and the other paints.
    if (!state || !isManualWeightingNow(state) || !isManualWeightMode() || isManualWeightEditable()) return false;
    MoManualWeightWindow* weights = MoGetManualWeightWindow();
    if (checkExckeyShift(EXKEY_ALT)) {
        std::vector<LayoutPartEntry> hits;
        getPartAtPoint(p, nullptr, 0.0f, &hits);
        // Alt picks a bone instead of painting: the first armature under the pointer that the
        // weight window has becomes its bone. The press is used up even if there is none.
        for (const LayoutPartEntry& hit : hits)
            if (hit.part->type == MoPartType::armature && weights && weights->HasBone(hit.part->boneIndex)) {
                weights->ChangeBone(hit.part->boneIndex);
                break;
            }
        return true;
    }
    SetCursor(0, cursorDot);
    // Painting starts with the press itself, so a click without movement also leaves a mark. Moves
    // add to the stroke and the release commits it.
    if (weights) weights->OnWeightPaint(hitVertexIndex, p, camera.getZoonScale());
    mouseOperation = OP_WEIGHT_PAINT;
    return true;
}

// Claims a press on empty space or on a joint, if the current part may take a bone. Empty space
// makes the bone at once; a joint only notes the parent, since a plain click there still has to
// select the joint.
bool MoLayoutCore::pressBone(MoPartState* state, MoPart* part, const MoVector2& p, float x, float y) {
    bool boneCandidate = false;
    if (!part) {
        pressedPos = p;
        boneCandidate = true;
    } else if (part->type == MoPartType::joint) {
        pressedPart = part;
        pressedBoneParent = state ? state->part : nullptr;
        pressedPos = p;
        boneCandidate = true;
    }
    if (!boneCandidate || !state || !isAllowBoneAdd(state->part)) return false;
    // On a joint the bone is made when the drag starts.
    if (pressedBoneParent) {
        mouseOperation = OP_MOVE;
        return true;
    }
    // The new bone and the drag that sets its tip are one step: the group
    // spans the drag and ends at the release.
    undoGroup.begin();
    MoAnimeDecoder* decoder = LayoutCore::currentDecoder();
    MoPart* bone = addBone(decoder, state, pressedPos);
    MoUndoBuffer::updateView();
    if (bone) {
        followNewBone(bone, decoder, x, y);
        return true;
    }
    // No bone, nothing to group: the press goes on as a selection.
    undoGroup.end();
    return false;
}

void MoLayoutCore::followNewBone(MoPart* bone, MoAnimeDecoder* decoder, float x, float y) {
    changePartSelection(bone, false);
    // The decoder runs before beginHandleOperation, which gives up if the current part, now the
    // new bone, has no state.
    if (decoder) decoder->update();
    beginHandleOperation(x, y);
    editDeltaValues->positionDelta = MoVector2();
    // The drag that follows sets the new bone's length and direction.
    mouseOperation = OP_BONE_TIP;
    editStartValues->boneLength = bone->boneLength;
    editStartValues->boneRotation = bone->boneRotation;
    redrawRequested = true;
}

void MoLayoutCore::recvMouseMoveEvent(float x, float y, std::uint32_t keys) {
    exKeyState = keys;
    const bool hidden = checkExckeyShift(EXKEY_CTRL);
    // The redraw is asked for only when Ctrl changes, not for each move while it is held.
    if (hidden != rotationHandleHidden) {
        rotationHandleHidden = hidden;
        updateView();
    }
    pointerPos = pointerViewPos = MoVector2(x, y);
    if (toolBar) toolBar->MouseMove(trunc(x), trunc(y));
    const MoVector2 p = camera.toLayoutPos(x, y);

    // The distance is in screen pixels and can shrink again when the pointer returns, whereas
    // dragStarted stays set until the next press. The release uses both.
    dragDistance = std::hypot(x - mouseDownPos.x, y - mouseDownPos.y);
    if (dragDistance > 4.0f && !dragStarted) {
        // Offsets start from the point where the drag began, so the part doesn't jump by the
        // threshold: pressed at x 100 and started at 105, a pointer at 115 has moved 10.
        mouseLastPos = MoVector2(x, y);
        dragStarted = true;
    }
    const float zoom = camera.getZoonScale();
    // Screen pixels become layout units: 20 pixels at zoom 2 are 10 units.
    const float dx = (x - mouseLastPos.x) / zoom, dy = (y - mouseLastPos.y) / zoom;

    if (isDeformEditMode() || (isManualWeightMode() && isManualWeightEditable()))
        SetCursor(0, nullptr);
    else if (isManualWeightMode())
        SetCursor(0, checkExckeyShift(EXKEY_ALT) ? nullptr : cursorDot);

    switch (mouseOperation) {
    case OP_NONE: {
        std::int32_t cursor = -1;
        // The ruler comes first while the pointer only hovers. What it doesn't take goes to the
        // box handles outside the edit modes, and to the gizmo within them.
        if (rulerTakesEvents(anime) && ruler.OnMouseMove(false, false, trunc(x), trunc(y), p, cursor)) {
            if (cursor != -1) SetCursor(cursor, nullptr);
        } else if (editMode == EDITMODE_NONE) {
            if (!hitTestEditHandles(x, y, nullptr)) SetCursor(0, nullptr);
        } else {
            gizmo.HitCheck(trunc(x), trunc(y), isSetupModeNow());
        }
        break;
    }
    case OP_PAN:
        camera.cameraPan(dx, dy);
        SetCursor(crHandPoint, nullptr);
        updateView();
        break;
    case OP_AREA_SELECT:
        if (isDeformEditMode() || isManualWeightMode()) {
            if (lassoMode)
                addSelectPath(p.x, p.y);
            else
                setSelectAreaCorner(1, trunc(p.x), trunc(p.y));
        } else if (!(isBoneCreateMode() && isSetupModeNow())) {
            setSelectAreaCorner(1, trunc(p.x), trunc(p.y));
        }
        updateView();
        break;
    case OP_WEIGHT_PAINT:
        if (MoManualWeightWindow* weights = MoGetManualWeightWindow()) weights->OnWeightPaint(hitVertexIndex, p, zoom);
        updateView();
        break;
    default: {
        // Nothing moves before the drag has started, and nothing is redrawn.
        if (!dragStarted) return;
        MoPartState* state = getCurrentPartState();
        if (!state) break;
        MoAnimeDecoder* decoder = LayoutCore::currentDecoder();
        MoPartState* parentState = pressedBoneParent && decoder ? decoder->getPartState(pressedBoneParent) : nullptr;
        if (parentState && isBoneCreateMode() && isSetupModeNow()) {
            // Cleared before the bone is made, so that later moves don't make another and the
            // release doesn't select the joint.
            pressedPart = pressedBoneParent = nullptr;
            // As at a press: the group ends at the release.
            undoGroup.begin();
            MoPart* bone = addBone(decoder, parentState, pressedPos);
            MoUndoBuffer::updateView();
            if (bone) {
                followNewBone(bone, decoder, x, y);
                return;
            }
            // If no bone was made, the group is closed and the move goes on as an ordinary edit of
            // the current part.
            undoGroup.end();
        }
        // The offsets go in twice, as whole numbers and with their fractions; at a high zoom the
        // whole ones can be 0 while the part should already move.
        changeingPartAttribute(currentPart, mouseOperation, trunc(dx), trunc(dy), mouseLastPos, MoVector2(x, y), dx,
                               dy);
        updateView();
        break;
    }
    }
    redrawRequested = true;
}

void MoLayoutCore::recvMouseUpEvent(MouseEvent button, float x, float y, std::uint32_t keys) {
    exKeyState = keys;
    gIsMouseDragging = false;
    rotationHandleHidden = false;
    if (toolBar) toolBar->MouseUp(trunc(x), trunc(y));
    const MoVector2 p = camera.toLayoutPos(x, y);
    std::int32_t cursor = -1;
    if (rulerTakesEvents(anime) &&
        ruler.OnMouseUp(button == MOUSE_LEFT, button == MOUSE_RIGHT, trunc(x), trunc(y), p, cursor)) {
        // The drag has changed only the ruler's working copy so far; this writes it to the
        // animation. The method doesn't return, so the mouse operation still ends below.
        applyGuideline();
        if (cursor != -1) SetCursor(cursor, nullptr);
    }
    if (button == MOUSE_MIDDLE) {
        mouseOperation = OP_NONE;
        SetCursor(0, nullptr);
    }
    if (button == MOUSE_LEFT) {
        switch (mouseOperation) {
        case OP_PAN:
            mouseOperation = OP_NONE;
            SetCursor(0, nullptr);
            break;
        case OP_DEFORM:
            commitPartEdit(currentPart, OP_DEFORM);
            mouseOperation = OP_NONE;
            break;
        case OP_AREA_SELECT:
            mouseOperation = OP_NONE;
            updateView();
            if (!isDeformEditMode() && !isManualWeightMode())
                selectPartInArea();
            else if (lassoMode)
                selectVertInPath();
            else
                selectVertInArea();
            // Reset only after the choice above has read it.
            lassoMode = false;
            break;
        case OP_WEIGHT_PAINT:
            if (MoManualWeightWindow* weights = MoGetManualWeightWindow())
                weights->OnWeightPaintCommit(hitVertexIndex, p, camera.getZoonScale());
            mouseOperation = OP_NONE;
            updateView();
            break;
        default:
            // A press that didn't become a drag reaches confirmPartAttibute as OP_NONE instead of
            // the operation its handle had set.
            if (!dragStarted) mouseOperation = OP_NONE;
            if (!pressedPart || dragDistance >= 1.0f) {
                confirmPartAttibute(mouseOperation);
            } else {
                // A drag brought back to the press point selects the pressed
                // part: the drag's edit ends first, writing nothing.
                if (mouseOperation != OP_NONE) cancelOperation();
                mouseOperation = OP_NONE;
                changePartSelection(pressedPart, pressedAdditive);
            }
            break;
        }
        // Whatever the press became, its undo group ends with it: a group
        // left open would hold back every later edit and its display.
        undoGroup.end();
    }
    pressedPart = pressedBoneParent = nullptr;
    pressedAdditive = false;
}

void MoLayoutCore::recvMouseWheelEvent(int delta, std::uint32_t keys) {
    exKeyState = keys;
    // The pan's offset is divided by the present zoom, so zooming during it would shift the canvas
    // under the pointer.
    if (mouseOperation == OP_PAN) return;
    const bool command = checkExckeyShift(EXKEY_CTRL), shift = checkExckeyShift(EXKEY_SHIFT);
    MoManualWeightWindow* weights = MoGetManualWeightWindow();
    // While weights are painted, Ctrl changes the brush radius and Shift its power, with Ctrl
    // winning if both are held. The step is 5 whatever the size of delta; only its sign counts.
    if (pointerInside && (command || shift) && isManualWeightMode() && !isManualWeightEditable()) {
        const float step = delta < 0 ? -5.0f : 5.0f;
        if (weights && command)
            weights->AddCurrentBrushRadius(step, true);
        else if (weights)
            weights->AddCurrentBrushPower(step, true);
    } else {
        DoZoom(delta);
    }
    updateView();
}

void MoLayoutCore::recvKeyDownEvent(std::uint16_t& key, std::uint32_t keys) {
    exKeyState = keys;
    MoPartState* state = getCurrentPartState();
    // Returning here leaves key as it was, so the caller can still use it. A running mouse
    // operation blocks the arrows, because both work on the same edit values.
    if (!isArrow(key) || !state || mouseOperation != OP_NONE) return;
    if (currentPart->type == MoPartType::armature && isSetupModeNow() && keyControlMode == 2) return;

    keyOperationActive = true;
    if (LayoutCore::isV4Project() && isCurrentPartRoot()) keyControlMode = 0;
    if (keyControlMode == 0) {
        // Key repeat sends many presses for one held arrow. Only the first begins the edit and
        // clears the total; the rest add to mouseLastPos, which serves here as the sum and not as
        // a pointer position.
        if (keyOperation != OP_KEY_MOVE) {
            keyOperation = OP_KEY_MOVE;
            beginPartEdit(currentPart, OP_KEY_MOVE);
            mouseLastPos = MoVector2();
        }
        const MoLayoutViewSettings* settings = inputViewSettings();
        int step = settings && settings->snapToGrid ? getKeyMoveStep() : 1;
        // Shift raises the step to at least 8: 1 or 5 becomes 8, but a grid step of 16 stays 16.
        if (checkExckeyShift(EXKEY_SHIFT) && step < 8) step = 8;
        switch (key) {
        case kLeft: mouseLastPos.x -= float(step); break;
        case kUp: mouseLastPos.y -= float(step); break;
        case kRight: mouseLastPos.x += float(step); break;
        default: mouseLastPos.y += float(step); break;
        }
        MoVector2 accumulated = mouseLastPos;
        // The whole distance since the edit began is passed: the third press to the right with a
        // step of 8 passes 24.
        updatePartEdit(currentPart, OP_KEY_MOVE, trunc(accumulated.x), trunc(accumulated.y), mouseLastPos,
                       MoVector2(), accumulated.x, accumulated.y);
    } else {
        const bool scale = keyControlMode == 2;
        const int operation = scale ? OP_KEY_SCALE : OP_KEY_ROTATE;
        if (keyOperation != operation) {
            keyOperation = operation;
            beginPartEdit(currentPart, operation);
        }
        // Unlike the move, this passes only the step of the present press: 0.01 of scale on one
        // axis, or 1 of rotation, where Up and Right add and Left and Down subtract.
        MoVector2 step;
        switch (key) {
        case kLeft: step = scale ? MoVector2(-0.01f, 0) : MoVector2(-1, 0); break;
        case kUp: step = scale ? MoVector2(0, 0.01f) : MoVector2(1, 0); break;
        case kRight: step = scale ? MoVector2(0.01f, 0) : MoVector2(1, 0); break;
        default: step = scale ? MoVector2(0, -0.01f) : MoVector2(-1, 0); break;
        }
        updatePartEdit(currentPart, operation, trunc(mouseLastPos.x), trunc(mouseLastPos.y), mouseLastPos, step,
                       mouseLastPos.x, mouseLastPos.y);
    }
    updateView();
    // Zero tells the caller that the key has been used.
    key = 0;
}

void MoLayoutCore::recvKeyUpEvent(std::uint16_t& key, std::uint32_t keys) {
    exKeyState = keys;
    if (keyOperation == OP_KEY_MOVE || keyOperation == OP_KEY_SCALE || keyOperation == OP_KEY_ROTATE) {
        // Only the arrow's own release commits: another key ends the edit.
        if (currentPart && isArrow(key)) {
            // Confirmed before keyOperation is cleared, since it names the edit to write. If
            // another arrow is still held, its next repeat finds OP_NONE and begins a new edit.
            confirmPartAttibute(keyOperation);
            editDeltaValues->positionDelta = MoVector2();
        }
        keyOperation = OP_NONE;
    }
    keyOperationActive = false;
    updateView();
}

// Finds the handle under the point, settles the operation from it and the modifiers, and begins
// the edit. Returns false if there is no state, no selection or no handle, and then leaves
// mouseOperation as it was.
bool MoLayoutCore::beginHandleOperation(float x, float y) {
    const MoVector2 p = camera.toLayoutPos(x, y);
    MoPart* top = setGroupRotation();
    MoPart* target = top ? top : currentPart;
    if (!getCurrentPartState() || partsSelecter.selectedParts.empty()) return false;
    const bool alt = checkExckeyShift(EXKEY_ALT);

    // The gizmo is asked before the box handles, so it wins where they overlap; its check also
    // leaves the operation in hitOperation.
    if (gizmo.HitCheck(trunc(x), trunc(y), gController.IsModeSetup())) {
        beginPartEdit(target, gizmo.hitOperation);
        mouseOperation = gizmo.hitOperation;
        if (mouseOperation == OP_MOVE && alt) {
            mouseOperation = OP_IK_DRAG;
            updatePartEdit(nullptr, OP_IK_DRAG, trunc(p.x), trunc(p.y), mouseLastPos, MoVector2(x, y), p.x, p.y);
        }
        return true;
    }
    std::int32_t operation = OP_NONE;
    if (editMode != EDITMODE_NONE || !hitTestEditHandles(x, y, &operation)) return false;
    mouseOperation = operation;
    if (operation == OP_SCALE_HANDLE_HIT || operation == OP_SCALE || operation == OP_CORNER_OFFSET ||
        operation == OP_SIZE) {
        const bool command = checkExckeyShift(EXKEY_CTRL), shift = checkExckeyShift(EXKEY_SHIFT);
        const MoProject* project = gController.getProject();
        // The four hits all start as a scale, and the modifiers choose from there. Ctrl moves
        // corners if the project supports them, but the key for resizing is tested later and wins
        // over it.
        mouseOperation = OP_SCALE;
        if (project && project->supportsAttribute(MoAttributeKind::VERT) && command) mouseOperation = OP_CORNER_OFFSET;
        const MoLayoutViewSettings* settings = inputViewSettings();
        // aspectLockKey swaps two keys: without it Shift keeps the scale uniform and Alt resizes;
        // with it Alt keeps it uniform and Shift resizes.
        if (!settings || !settings->aspectLockKey) {
            if (alt) mouseOperation = OP_SIZE;
            uniformScale = shift;
        } else {
            if (shift) mouseOperation = OP_SIZE;
            uniformScale = alt;
        }
    }
    // Begun only after the modifiers have settled the operation, so the edit starts with the one
    // it will carry on.
    beginPartEdit(target, mouseOperation);
    if (target && target->type != MoPartType::armature && mouseOperation == OP_MOVE) {
        if (alt) {
            mouseOperation = OP_IK_DRAG;
            updatePartEdit(nullptr, OP_IK_DRAG, trunc(p.x), trunc(p.y), mouseLastPos, MoVector2(x, y), p.x, p.y);
        }
        if (!isSetupModeNow() && target->type == MoPartType::constraint)
            updatePartEdit(nullptr, mouseOperation, trunc(p.x), trunc(p.y), mouseLastPos, MoVector2(x, y), p.x, p.y);
    }
    if (partsSelecter.selectedParts.size() > 1) {
        // A group has no single scale of its own, so it starts at 1 and the drag gives a factor.
        editStartValues->scale = editDeltaValues->scale = MoVector2(1.0f, 1.0f);
        updateGroupHandle();
        // The corners are stored in reverse, corner 3 first and corner 0 last.
        for (int i = 0; i < 4; ++i) editStartValues->handleVertices[i] = groupHandleCorners[3 - i];
    }
    return true;
}

void MoLayoutCore::ChangeKeyControlMode(int mode) {
    if (!gController.getProject()) return;
    keyControlMode = mode;
    if (mode == 0) keyOperationActive = true;
    // The root part of such a project can only be moved by the arrows, so asking for rotation or
    // scale falls back to mode 0. recvKeyDownEvent repeats the test, since the current part can
    // change after the mode was set.
    if ((mode == 1 || mode == 2) && LayoutCore::isV4Project() && isCurrentPartRoot()) {
        keyControlMode = 0;
        keyOperationActive = true;
    }
    updateView();
}

void MoLayoutCore::publishTestItems() {
    if (!MoTestLayoutOn()) return;
    const MoVector2 p = pointerPos;
    std::vector<MoTestItem> items{{u"pointer", TRectF(p.x, p.y, p.x + 1, p.y + 1), false}};
    if (!partsSelecter.selectedParts.empty()) {
        for (int i = 0; i < 8; ++i) {
            // The handle points are kept in layout coordinates and are published as screen
            // positions, like the pointer.
            const MoVector2 at = camera.toScreenPos(handlePoints[i].x, handlePoints[i].y);
            items.push_back({u"handle " + IntToStr(i), TRectF(at.x, at.y, at.x + 1, at.y + 1), false});
        }
    }
    // The list is built before the lock is taken, so the mutex is held only while it is moved in.
    std::lock_guard<std::mutex> lock(testItemsMutex);
    publishedTestItems = std::move(items);
}

std::vector<MoTestItem> MoLayoutCore::testItems() const {
    // Returns a copy made under the lock, so the caller can read it while publishTestItems
    // replaces the list.
    std::lock_guard<std::mutex> lock(testItemsMutex);
    return publishedTestItems;
}
