// Transform editing on the canvas in four steps: the values at the start
// of an edit, the working values computed from the drag or the arrow keys,
// their preview on the part states of every drawn frame, and the commit of
// the result into the model as one undo step.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLLineHelpers.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeGroup.h"
#include "app/model/MoCell.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartIkSolver.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoPartEditValues.h"

#include <algorithm>
#include <cmath>

namespace {

using K = MoAttributeKind;

constexpr float kRadToDeg = 57.295776f;

// The view settings may be missing. Every flag read through option() is then false, so no lock and
// no snapping applies in that case.
const MoLayoutViewSettings* editViewSettings() { return gOptions ? &gOptions->layoutViewSettings : nullptr; }
bool option(bool MoLayoutViewSettings::*key) { return editViewSettings() && editViewSettings()->*key; }

bool isMove(int operation) {
    return operation == OP_MOVE || operation == OP_KEY_MOVE || operation == OP_MOVE_X || operation == OP_MOVE_Y;
}
bool isScale(int operation) {
    return operation == OP_KEY_SCALE || operation == OP_SCALE || operation == OP_SCALE_X ||
           operation == OP_SCALE_Y || operation == OP_SCALE_XY;
}
bool isRotate(int operation) { return operation == OP_KEY_ROTATE || operation == OP_ROTATE; }

// Starts at the first child, not at the part itself: the caller has just changed that part's own
// state, and only the states below it have to follow. A part without children needs nothing.
void rerunDescendants(const MoPart* part) {
    if (part->firstChild) updatePartStateTree(static_cast<MoPart*>(part->firstChild));
}

// Both matrices keep their translation in elements 12 and 13 and have to move by the same amount,
// or the drawn picture and the world position drift apart. For a camera part the decoder is given
// the moved matrix as well.
void addTranslation(MoPartState* state, const MoVector2& delta) {
    for (MoTransformMatrix* m : {&state->worldMatrix, &state->drawMatrix}) {
        m->m[12] += delta.x;
        m->m[13] += delta.y;
    }
    if (state->part->type == MoPartType::camera && state->decoder) state->decoder->SetCameraMatrix(state->worldMatrix.m);
}

// What is left holds only rotation and scale, so the matrix can convert directions and distances
// without the part's place getting into the result.
void clearTranslation(float matrix[16]) { matrix[12] = matrix[13] = matrix[14] = 0.0f; }

// The value of a float attribute the commit changes: the key track's at the
// decoder's frame, else what the state evaluated.
float oldValue(const MoPartAnime* partAnime, const MoPartState* state, K kind) {
    // The cast drops the fraction, so a decoder standing at frame 12.7 is read at frame 12.
    const int frame = static_cast<int>(state->decoder ? state->decoder->currentFrame : 0.0f);
    if (const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr) {
        float value = 0.0f;
        if (track->value(frame, &value)) return value;
    }
    // Reached when the part has no track of this kind, or when the track gives no value at this
    // frame. Kinds not listed give 0.
    switch (kind) {
    case K::POSX: return state->evaluatedPosition.x;
    case K::POSY: return state->evaluatedPosition.y;
    case K::ROTZ: return state->rotation.z;
    case K::SCLX: return state->scale.x;
    case K::SCLY: return state->scale.y;
    case K::SIZX: return state->size.x;
    case K::SIZY: return state->size.y;
    case K::PVTX: return state->pivotOffset.x;
    case K::PVTY: return state->pivotOffset.y;
    default: return 0.0f;
    }
}

// One float attribute written by an edit: with a play range of two frames
// or more the keys of the range in an existing track take the operand
// (merged), else the current frame's key takes the value.
void writeAttributeChange(MoPart* part, MoPartAnime* partAnime, K kind, float value, float operand,
                          MoKeyValueOperation merge) {
    // A locked part is left unwritten without any message, whichever operation asked for the
    // change.
    if (part->locked) return;
    const MoAnimePlayer* player = MoAnimePlayer::instance();
    // Both ends of the range count: 10 to 14 gives 5 frames, while 10 to 10 gives 1 and is treated
    // like no range. In a real range the operand is what matters: a move from 40 to 55 arrives as
    // value 55 and operand 15, and adding 15 to the keys keeps the shape of their curve, where
    // writing 55 to them would flatten it.
    const int n = player->playRangeSet ? player->playRangeEnd - player->playRangeStart + 1 : 0;
    // An operand that is no number (a multiply of a zero scale) would spoil
    // every key of the range: the current frame's key takes the value.
    if (n >= 2 && partAnime && partAnime->hasAttribute(kind) && std::isfinite(operand)) {
        MoKeyEditRequest request;
        request.attributeScope = MoKeyEditRequest::kListedKinds;
        request.kinds = {kind};
        request.partScope = MoKeyEditRequest::kListedParts;
        request.targetParts = {part};
        request.frameScope = MoKeyEditRequest::kPlayRangeFrames;
        request.valueMerge = merge;
        request.value = operand;
        gEditOperations->applyKeyEditRequest(request, true);
        return;
    }
    gEditOperations->setKeyValue(kind, value, true, part, -1, nullptr, nullptr);
}

// The part's position in its parent: the world translation through the
// parent's inverse world matrix, without the anchor offset.
MoVector2 localPosition(const MoPartState* state) {
    // A part without a parent state, a constraint part, and a part whose parent matrix cannot be
    // inverted all keep the world translation here; only the anchor offset is then taken off.
    MoVector3 t = state->getWorldPosition();
    if (state->parentState && state->part->type != MoPartType::constraint) {
        MoTransformMatrix inverse = state->parentState->worldMatrix;
        if (inverse.invert()) inverse.transformPoint(t, t);
    }
    return MoVector2(t.x - state->anchorOffset.x, t.y - state->anchorOffset.y);
}

// Decides where an edit ends up: a bone in set-up mode has its own length, rotation and position
// fields changed, while other parts, and bones outside that mode, get keys.
bool boneInSetup(const MoPart* part) { return part->type == MoPartType::armature && gController.IsModeSetup(); }

} // namespace

// ---- snapping and drag vectors

void MoLayoutCore::snapValueToGrid(float& value) const {
    // Snapping cuts toward zero instead of rounding to the nearest line: with a step of 10, 27
    // becomes 20 and -27 becomes -20.
    if (!option(&MoLayoutViewSettings::snapToGrid)) return;
    const float g = float(getKeyMoveStep());
    value = g * std::trunc(value / g);
}

// Turns a drag into an offset relative to the matrix saved at the start of the edit. dy is
// subtracted because drag and layout run in opposite vertical directions. The working position and
// matrix are overwritten on the way, even when the start matrix has no inverse and the result is a
// zero offset.
MoVector2 MoLayoutCore::getTranslateOffset(float dx, float dy) {
    MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    work.position = MoVector2(start.position.x + dx, start.position.y - dy);
    std::copy(start.matrix, start.matrix + 16, work.matrix);
    work.matrix[12] += dx;
    work.matrix[13] -= dy;
    MoTransformMatrix inverse;
    inverse.set(start.matrix);
    if (!inverse.invert()) return MoVector2();
    float product[16];
    MoMultiplyMatrix4(work.matrix, inverse.m, product);
    return MoVector2(product[12], product[13]);
}

// ---- begin

void MoLayoutCore::beginPartEdit(MoPart* p, int operation) {
    // A return here, or for a missing state below, happens before the start and working values are
    // touched, so both still hold those of the edit before. The beginning of a deform skips the
    // attribute check, as its updates and its commit do too.
    if (!p || (operation != OP_DEFORM_BEGIN && !isAttributeChangeOK(p))) return;
    MoPartState* state = LayoutCore::getPartState(p);
    if (!state) return;
    MoPartEditValues& start = *editStartValues;
    // Everything goes back to its default first, so a field that the operation does not fill
    // cannot carry a value over from an earlier edit.
    start = MoPartEditValues();
    std::copy(state->worldMatrix.m, state->worldMatrix.m + 16, start.matrix);
    const std::size_t selected = partsSelecter.selectedParts.size();
    switch (operation) {
    case OP_IK_DRAG:
        start.ikTarget = MoVector2();
        break;
    case OP_MOVE:
    case OP_KEY_MOVE: {
        start.position = LayoutCore::worldXY(state);
        // The grabbed point is stored in the part's own coordinates, so it stays the same spot on
        // the part while the part moves. If the matrix has no inverse, the layout position is kept
        // as it is.
        const MoVector2 grabbed = camera.toLayoutPos(mouseLastPos.x, mouseLastPos.y);
        MoTransformMatrix inverse = state->worldMatrix;
        editAnchor = MoVector3(grabbed.x, grabbed.y, 0.0f);
        if (inverse.invert()) inverse.transformPoint(editAnchor, editAnchor);
        if (boneInSetup(p)) start.bonePosition = p->bonePosition;
        break;
    }
    case OP_KEY_SCALE:
    case OP_SCALE:
    case OP_SCALE_X:
    case OP_SCALE_Y:
    case OP_SCALE_XY:
        // The scale has two meanings. For one part it is the scale itself; for several it is a
        // factor that starts at 1 and is applied to each part's own scale, both in previewState
        // and in the commit.
        start.scale = selected >= 2 ? MoVector2(1.0f, 1.0f) : state->scale;
        clearTranslation(start.matrix);
        // The corners come from the full draw matrix, translation included, because
        // updateHandleScale compares them with mouse positions in layout coordinates. Only the
        // saved start matrix loses its translation.
        MoGL_transformQuad(state->drawMatrix.m, LayoutCore::getPartVertices(state).v, start.handleVertices);
        break;
    case OP_CORNER_OFFSET:
        if (p->type == MoPartType::mesh) break;
        start.cornerOffsets = state->vertexOffsets;
        // This replaces the world matrix copied above: corner and size edits measure the drag
        // against the matrix the part is drawn with.
        std::copy(state->drawMatrix.m, state->drawMatrix.m + 16, start.matrix);
        clearTranslation(start.matrix);
        break;
    case OP_SIZE:
        start.size = state->size;
        std::copy(state->drawMatrix.m, state->drawMatrix.m + 16, start.matrix);
        clearTranslation(start.matrix);
        break;
    case OP_KEY_ROTATE:
    case OP_ROTATE:
        // This point is the centre the drag turns around. It is taken once, so the angles of a
        // whole drag refer to the same centre.
        start.position = LayoutCore::worldXY(state);
        start.rotation = state->rotation.z;
        if (selected >= 2) groupRotation = start.rotation;
        if (boneInSetup(p)) {
            start.boneLength = p->boneLength;
            start.boneRotation = p->boneRotation;
        }
        break;
    case OP_PIVOT:
        start.position = LayoutCore::worldXY(state);
        break;
    case OP_MOVE_X:
        start.position.x = LayoutCore::worldXY(state).x;
        break;
    case OP_MOVE_Y:
        start.position.y = LayoutCore::worldXY(state).y;
        break;
    case OP_BONE_LENGTH:
    case OP_BONE_TIP:
        // Outside set-up mode both fields keep their defaults in the start and the working values
        // alike, so the commit finds no difference and writes nothing.
        if (boneInSetup(p)) {
            start.boneLength = p->boneLength;
            start.boneRotation = p->boneRotation;
        }
        clearTranslation(start.matrix);
        break;
    case OP_DEFORM_BEGIN:
        if (MoMeshPart* mesh = state->meshPart.get()) {
            // The mesh keeps the offsets the drag sets instead of the key's.
            mesh->keepOffsets = true;
            // The offsets before the drag are kept so that the commit can tell whether a vertex
            // really moved, and whether the mesh still has the same number of vertices.
            meshVertexStart.clear();
            for (int i = 0; i < mesh->vertexCount(); ++i) meshVertexStart.push_back(mesh->getOffsetLocalVertices(i));
            deformMesh = mesh;
        }
        // The begin operation is used up here: from now on the updates and the commit of this drag
        // run as OP_DEFORM.
        mouseOperation = OP_DEFORM;
        break;
    default:
        break;
    }
    *editDeltaValues = start;
}

// ---- update

void MoLayoutCore::changeingPartAttribute(MoPart* p, int operation, int dx, int dy, MoVector2& lastPoint,
                                         const MoVector2& point, float fdx, float fdy) {
    // With several parts selected the working values are computed once, from the first operation
    // target. The preview and the commit then apply that one result to the other targets.
    if (partsSelecter.selectedParts.size() >= 2) {
        const std::vector<MoPart*> tops = partsSelecter.getOperationTargets(operation);
        if (!tops.empty()) p = tops.front();
    }
    updatePartEdit(p, operation, dx, dy, lastPoint, point, fdx, fdy);
    updateCurrentPartPos();
}

void MoLayoutCore::updatePartEdit(MoPart* p, int operation, int dx, int dy, MoVector2& lastPoint,
                                  const MoVector2& point, float fdx, float fdy) {
    // A null part gets past this test, because moves and IK drags can be computed without one. The
    // cases that do need a part or its state check for it themselves.
    if (p && (p->locked || MoIsNormalPartsLockType(p->type) ||
              (operation != OP_DEFORM && !isAttributeChangeOK(p))))
        return;
    const MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    // The matrix and the position delta start afresh at each update, and the moves add dx and dy
    // to the start position. Both must therefore be the whole travel since the edit began, not the
    // step since the last event; steps would make the part lag behind.
    std::copy(start.matrix, start.matrix + 16, work.matrix);
    work.positionDelta = MoVector2();
    // Scaling, turning and bone edits need exactly one selected part or a group whose rotation
    // handle is shown. The commit refuses a group on the same condition, so the two have to agree.
    const bool oneOrGroup = partsSelecter.selectedParts.size() == 1 || isAllowRotationHandleDisp();
    const bool scales = !option(&MoLayoutViewSettings::scaleLock) && oneOrGroup;
    const bool turns = !option(&MoLayoutViewSettings::rotLock) && oneOrGroup;
    MoPartState* state = LayoutCore::getPartState(p);

    switch (operation) {
    case OP_MOVE:
    case OP_KEY_MOVE:
    case OP_PIVOT:
        if (option(&MoLayoutViewSettings::transLock)) break;
        if (operation == OP_PIVOT && option(&MoLayoutViewSettings::pivotLock)) break;
        updateMove(operation, dx, dy);
        break;
    case OP_MOVE_X:
        if (!option(&MoLayoutViewSettings::transLock)) updateMoveX(dx);
        break;
    case OP_MOVE_Y:
        if (!option(&MoLayoutViewSettings::transLock)) updateMoveY(dy);
        break;
    case OP_IK_DRAG:
        work.ikTarget = camera.toLayoutPos(point.x, point.y);
        break;
    case OP_KEY_SCALE:
        // For the key operations point is no position but a step, added to the working value: a
        // point of (0.1, 0) pressed three times takes a scale of 1 to 1.3.
        if (scales) work.scale += point;
        break;
    case OP_SCALE:
        if (scales && p && !boneInSetup(p)) updateHandleScale(p, point);
        break;
    case OP_SCALE_X:
    case OP_SCALE_Y:
    case OP_SCALE_XY:
        if (scales && p && !boneInSetup(p)) updateAxisScale(operation, dx, dy);
        break;
    case OP_CORNER_OFFSET:
        if (p && p->type != MoPartType::mesh) updateCornerOffset(dx, dy);
        break;
    case OP_SIZE:
        work.size = start.size;
        // The mask is chosen by the grabbed handle and limits which parts of the offset reach the
        // size. The sum starts from the start size, so repeated updates do not pile up.
        work.size += LayoutCore::maskHandleDelta(getTranslateOffset(float(dx), float(dy)), hitHandleIndex);
        break;
    case OP_KEY_ROTATE:
        if (!turns) break;
        work.rotation += point.x;
        groupRotation = work.rotation;
        // A bone in set-up mode keeps its angle in a field of its own, which rotate() compares and
        // commits instead of a key.
        if (p && boneInSetup(p)) work.boneRotation = work.rotation;
        break;
    case OP_ROTATE:
        if (turns) updateRotation(p, lastPoint, point);
        break;
    case OP_BONE_LENGTH:
    case OP_BONE_TIP:
        if (oneOrGroup && p && state && boneInSetup(p)) updateBone(p, *state, operation, point);
        break;
    case OP_DEFORM:
        if (MoMeshPart* mesh = state ? state->meshPart.get() : nullptr) updateDeform(*state, *mesh, fdx, fdy);
        break;
    default:
        break;
    }
}

// The order matters: Shift first holds one axis, then the grid applies, and the guidelines come
// last so that they can override the grid. With a start x of 12, a travel of 9 and a step of 10, x
// goes from 21 to 20, and the delta becomes 8. It is the snapped delta that the preview uses, so
// what is shown matches what is committed.
void MoLayoutCore::updateMove(int operation, int dx, int dy) {
    const MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    float x = start.position.x + float(dx), y = start.position.y - float(dy);
    if (checkExckeyShift(EXKEY_SHIFT)) {
        // One axis only; equal travel moves vertically.
        if (std::abs(dx) > std::abs(dy))
            y = start.position.y;
        else
            x = start.position.x;
    }
    snapValueToGrid(x);
    snapValueToGrid(y);
    // Arrow-key moves follow the grid but not the guidelines.
    if (operation != OP_KEY_MOVE) {
        GuidelineSnapCheck(x, false);
        GuidelineSnapCheck(y, true);
    }
    work.position = MoVector2(x, y);
    work.positionDelta = MoVector2(x - start.position.x, y - start.position.y);
}

// Only x is written. The y delta stays at the zero updatePartEdit gave it, so the preview cannot
// shift the part sideways from its axis; updateMoveY mirrors this.
void MoLayoutCore::updateMoveX(int dx) {
    const MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    float x = start.position.x + float(dx);
    snapValueToGrid(x);
    GuidelineSnapCheck(x, false);
    work.position.x = x;
    work.positionDelta.x = x - start.position.x;
}

void MoLayoutCore::updateMoveY(int dy) {
    const MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    float y = start.position.y - float(dy);
    snapValueToGrid(y);
    GuidelineSnapCheck(y, true);
    work.position.y = y;
    work.positionDelta.y = y - start.position.y;
}

void MoLayoutCore::updateHandleScale(MoPart* p, const MoVector2& point) {
    const MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    const int i = hitHandleIndex;
    // Handles 0 to 3 are the corners and scale both axes. Handles 4 to 7 are edge middles: 5 and 7
    // scale x, 4 and 6 scale y. A middle has no stored point, so it is computed below from the two
    // corners of its edge.
    const bool corner = i < 4;
    const bool scaleX = corner || i == 5 || i == 7, scaleY = corner || i == 4 || i == 6;
    static const int edgeCorners[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    MoVector2 h = corner ? start.handleVertices[i] : MoVector2();
    if (!corner) {
        const MoVector2& a = start.handleVertices[edgeCorners[i - 4][0]];
        const MoVector2& b = start.handleVertices[edgeCorners[i - 4][1]];
        h = MoVector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    }
    MoVector2 c;
    for (const MoVector2& v : start.handleVertices) c += v;
    c *= 0.25f;
    // Mouse, centre and handle all go through the same conversion into the part's coordinates, so
    // the ratios below are taken along the part's own axes even when it is rotated.
    MoVector2 m = camera.toLayoutPos(point.x, point.y);
    worldToPartLocal(p, m, m);
    worldToPartLocal(p, c, c);
    worldToPartLocal(p, h, h);
    uniformScale = checkExckeyShift(EXKEY_SHIFT);
    const auto ratio = [&](float ma, float ca, float ha) {
        float d = ha - ca;
        if (d == 0.0f) d = 1e-7f;
        return (ma - ca) / d;
    };
    // A scale of exactly zero is avoided because a flattened matrix has no inverse for the next
    // drag, and because scale() divides by the old value at commit.
    const auto nonZero = [](float v) { return v == 0.0f ? 0.001f : v; };
    if (!uniformScale) {
        if (scaleX) work.scale.x = nonZero(start.scale.x * ratio(m.x, c.x, h.x));
        if (scaleY) work.scale.y = nonZero(start.scale.y * ratio(m.y, c.y, h.y));
    } else {
        // With Shift one ratio drives both axes, so the proportions stay: a corner or a side edge
        // uses the x ratio, the top and bottom edges the y ratio.
        const float r = scaleX ? ratio(m.x, c.x, h.x) : ratio(m.y, c.y, h.y);
        work.scale = MoVector2(nonZero(start.scale.x * r), nonZero(start.scale.y * r));
    }
}

void MoLayoutCore::updateAxisScale(int operation, int dx, int dy) {
    const MoPartEditValues& start = *editStartValues;
    MoVector2 l = getTranslateOffset(float(dx), float(dy));
    if (operation == OP_SCALE_X) l.y = 0.0f;
    if (operation == OP_SCALE_Y) l = MoVector2(0.0f, -l.y);
    if (operation == OP_SCALE_XY) l.y = -l.x;
    // An offset of 100 changes the scale by 1. In the XY case l.y mirrors l.x, so both axes change
    // by the same amount, not the same ratio: an l.x of -50 takes (1, 2) to (1.5, 2.5).
    editDeltaValues->scale = MoVector2(start.scale.x - 0.01f * l.x, start.scale.y + 0.01f * l.y);
}

void MoLayoutCore::updateCornerOffset(int dx, int dy) {
    MoPartEditValues& work = *editDeltaValues;
    float fx = float(dx), fy = float(dy);
    snapValueToGrid(fx);
    snapValueToGrid(fy);
    GuidelineSnapCheck(fx, false);
    GuidelineSnapCheck(fy, true);
    // The travel is cut to whole units before it is converted, so the corner moves in whole steps
    // of the layout, not of the part's own axes.
    const MoVector2 l = getTranslateOffset(std::trunc(fx), std::trunc(fy));
    work.cornerOffsets = editStartValues->cornerOffsets;
    // Offsets are top-left, top-right, bottom-left, bottom-right.
    static const int moved[8][2] = {{0, -1}, {1, -1}, {3, -1}, {2, -1}, {0, 1}, {1, 3}, {3, 2}, {2, 0}};
    // Handles run around the quad while the offsets are stored row by row, so handle 2 moves
    // offset 3 and handle 3 moves offset 2. An edge handle moves the two corners of its edge;
    // handle 5, for instance, moves offsets 1 and 3. The clamp keeps the index inside the table.
    const int i = std::clamp(hitHandleIndex, 0, 7);
    for (int corner : moved[i])
        if (corner >= 0) work.cornerOffsets.offsets[corner] += l;
}

void MoLayoutCore::updateRotation(MoPart* p, MoVector2& lastPoint, const MoVector2& point) {
    const MoPartEditValues& start = *editStartValues;
    MoPartEditValues& work = *editDeltaValues;
    // The turn is summed from small steps between successive mouse points, unlike the moves, which
    // use the whole travel. An angle between two directions cannot exceed 180 degrees, but the sum
    // can, so a drag may go round several times. Writing lastPoint back is what makes each step
    // count once.
    const MoVector2 a = camera.toLayoutPos(lastPoint.x, lastPoint.y);
    const MoVector2 b = camera.toLayoutPos(point.x, point.y);
    lastPoint = point;
    if (a.x != b.x || a.y != b.y) {
        MoVector2 u(a.x - start.position.x, a.y - start.position.y), w(b.x - start.position.x, b.y - start.position.y);
        const float lu = std::hypot(u.x, u.y), lw = std::hypot(w.x, w.y);
        if (lu > 0.0f) u /= lu;
        if (lw > 0.0f) w /= lw;
        // Rounding can push the product of two unit vectors slightly past 1, where acos returns no
        // number; one such value would spoil the running sum for the rest of the drag.
        const float cosine = std::clamp(u.x * w.x + u.y * w.y, -1.0f, 1.0f);
        float angle = cosine == 1.0f ? 0.0f : std::acos(cosine) * kRadToDeg;
        // acos gives no direction, so the sign comes from the cross product: from (1, 0) to (0, 1)
        // is +90, and the way back is -90.
        if (u.x * w.y - u.y * w.x < 0.0f) angle = -angle;
        work.rotationAccum += angle;
    }
    // The drag turns the part from where it stood: the accumulated angle
    // (with Shift in whole steps of 15 degrees) adds to its start rotation.
    const float turned = checkExckeyShift(EXKEY_SHIFT) ? 15.0f * float(static_cast<int>(work.rotationAccum) / 15)
                                                       : work.rotationAccum;
    // With Shift an accumulated 47 gives 45, and -20 gives -15, since the division cuts toward
    // zero. The steps count from the start rotation, so a part that began at 10 lands on 55, not
    // on a multiple of 15.
    work.rotation = start.rotation + turned;
    groupRotation = work.rotation;
    if (p && boneInSetup(p)) work.boneRotation = work.rotation;
}

void MoLayoutCore::updateBone(MoPart* p, const MoPartState& state, int operation, const MoVector2& point) {
    MoPartEditValues& work = *editDeltaValues;
    const MoVector2 m = camera.toLayoutPos(point.x, point.y);
    const MoVector2 at = LayoutCore::worldXY(&state);
    const MoVector2 v = getTranslateOffset(at.x - m.x, at.y - m.y);
    // Length and rotation go straight into the part so that the bone is seen to change during the
    // drag. The model therefore holds uncommitted values until bone() or cancelOperation() puts
    // the start values back.
    p->boneLength = work.boneLength = std::hypot(v.x, v.y);
    if (operation == OP_BONE_TIP) {
        const MoVector2 scale = state.accumulatedScale;
        float ancestors = 0.0f;
        for (const MoPartState* up = state.parentState; up; up = up->parentState) ancestors += up->rotation.z;
        // The direction on the canvas includes the rotation of the parents, but the bone stores
        // only its own share. The accumulated scale is divided out first, then the ancestors'
        // angles are subtracted: 90 degrees on the canvas under parents turned by 30 and 15 is
        // stored as 45.
        const float degrees = std::atan2((m.y - at.y) / scale.y, (m.x - at.x) / scale.x) * kRadToDeg;
        p->boneRotation = work.boneRotation = degrees - ancestors;
    }
}

void MoLayoutCore::updateDeform(const MoPartState& state, MoMeshPart& mesh, float fdx, float fdy) {
    const bool shift = checkExckeyShift(EXKEY_SHIFT);
    const int keyed = static_cast<int>(state.deform.offsets.size());
    for (int i : partsSelecter.selectedVertices) {
        // The state may hold fewer deform offsets than the mesh has vertices, so the index is
        // checked before the keyed position is asked for.
        const MoVector3 q = i < keyed ? mesh.getOffsetWorldVerticesFromKey(i) : MoVector3();
        MoVector3 target(q.x + fdx, q.y - fdy, q.z);
        if (shift) target = MoVector3(std::trunc(target.x), std::trunc(target.y), std::trunc(target.z));
        if (deformMesh) mesh.setOffsetWorldVerticesFromMousePos(i, target);
    }
}

// ---- preview

void MoLayoutCore::previewState(int operation, MoPartState* state) {
    // Changes only the evaluated state, not the model. Moves add to what the state already holds,
    // so this must run once on a freshly evaluated state; a second run on the same one would move
    // the part twice.
    if (!state || !state->part) return;
    const MoPartEditValues& work = *editDeltaValues;
    MoPart* part = state->part;
    MoAnimeDecoder* decoder = state->decoder;
    // Constraints run before the meshes, because they may turn bones and the meshes have to follow
    // the final pose. They are applied only in animation mode.
    const auto constraintsAndMeshes = [&](bool constraints) {
        if (constraints && isAnimeModeNow() && decoder) MoPartUpdateConstraint(decoder, ikChain, state);
        if (decoder) decoder->meshUpdate();
    };
    switch (operation) {
    case OP_IK_DRAG: {
        // The solver object is not used after this line; what counts is its effect on the states.
        // ikKeys() later goes through the same ikChain to write the rotations.
        MoPartIkSolver solve(part, work.ikTarget, ikDepth, ikChain, MoVector2(editAnchor.x, editAnchor.y),
                             IkRotationArrow::arrowfree);
        if (decoder) decoder->meshUpdate();
        break;
    }
    case OP_MOVE:
    case OP_KEY_MOVE:
    case OP_MOVE_X:
    case OP_MOVE_Y:
        addTranslation(state, work.positionDelta);
        // When the relation is off, the children are not rerun and appear to stay where they are.
        // compensateChildren() makes that true in the model at commit.
        if (parentalRelation) rerunDescendants(part);
        constraintsAndMeshes(true);
        break;
    case OP_KEY_SCALE:
    case OP_SCALE:
    case OP_SCALE_X:
    case OP_SCALE_Y:
    case OP_SCALE_XY:
        if (partsSelecter.selectedParts.size() < 2) {
            state->scale = work.scale;
            state->updateMatrix();
        } else {
            // A group scales each part by the same factor.
            const MoVector2 own = state->scale;
            // The own scale is put back once the matrix is built, because scale() multiplies it by
            // the factor again. With an own scale of 2 and a factor of 1.5 the matrix shows 3 and
            // the commit writes 3; without the restore it would write 4.5.
            state->scale = MoVector2(own.x * work.scale.x, own.y * work.scale.y);
            state->updateMatrix();
            state->scale = own;
        }
        rerunDescendants(part);
        constraintsAndMeshes(false);
        break;
    case OP_CORNER_OFFSET:
        state->vertexOffsets = work.cornerOffsets;
        state->vertKeyed = true;
        state->updateVertices();
        break;
    case OP_SIZE:
        state->size = work.size;
        state->updateVertices();
        state->updateMatrix();
        rerunDescendants(part);
        break;
    case OP_KEY_ROTATE:
    case OP_ROTATE:
        state->rotation.z = work.rotation;
        state->updateMatrix();
        rerunDescendants(part);
        constraintsAndMeshes(true);
        break;
    case OP_PIVOT: {
        const MoCell* cell = state->cell.getCell();
        if (!cell || part->type == MoPartType::mesh) break;
        // The move in the part's own axes.
        MoTransformMatrix axes = state->drawMatrix;
        // Only the direction and length of the move are wanted in the part's axes, so the
        // translation must not take part in the conversion.
        axes.m[12] = axes.m[13] = axes.m[14] = 0.0f;
        MoVector3 local(work.positionDelta.x, work.positionDelta.y, 0.0f);
        if (axes.invert()) axes.transformPoint(local, local);
        addTranslation(state, work.positionDelta);
        // The pivot is counted in fractions of the cell, while the position moves by the full
        // delta: 16 units along a cell 64 wide add 0.25. An axis on which the cell has no extent
        // is skipped, as it cannot be divided by.
        if (cell->size.x != 0) state->pivotOffset.x += local.x / float(cell->size.x);
        if (cell->size.y != 0) state->pivotOffset.y += local.y / float(cell->size.y);
        state->updateVertices();
        rerunDescendants(part);
        constraintsAndMeshes(true);
        break;
    }
    default:
        break;
    }
}

// ---- commit

namespace {

// What one part's commit writes, by operation: keys at the current frame
// (or across the play range), bone settings in set-up mode.
class PartCommit {
public:
    // Lives for a single commit and holds references to the core's start and working values, so
    // the resets in move() and pivot() reach the core itself. The part's animation may be null;
    // changes then go to the current frame's key.
    PartCommit(MoLayoutCore& core, MoPart* part, MoPartState* state)
        : core_(core), p_(part), state_(state),
          partAnime_(state->decoder && state->decoder->getAnime() ? state->decoder->getAnime()->anime(part) : nullptr),
          start_(*core.editStartValues), work_(*core.editDeltaValues),
          several_(core.partsSelecter.selectedParts.size() >= 2) {}

    void write(int operation) {
        if (operation == OP_IK_DRAG) ikKeys();
        else if (isMove(operation)) move();
        else if (isScale(operation)) scale();
        else if (operation == OP_CORNER_OFFSET) cornerOffset();
        else if (operation == OP_SIZE) size();
        else if (isRotate(operation)) rotate();
        else if (operation == OP_PIVOT) pivot();
        else if (operation == OP_BONE_LENGTH || operation == OP_BONE_TIP) bone(operation == OP_BONE_TIP);
        else if (operation == OP_DEFORM) deform();
    }

private:
    float old(K kind) const { return oldValue(partAnime_, state_, kind); }
    // Rotation and scale of several parts need the group's handle.
    bool groupRefused() const { return several_ && !core_.isAllowRotationHandleDisp(); }

    void ikKeys() const {
        // Writes the rotations the solver or the constraints left in the states of the chain.
        // Moving and rotating call it too, since their preview can run the constraints. Locked
        // parts and bones in set-up mode get no key.
        for (MoPart* chained : core_.ikChain) {
            const MoPartState* chainState = LayoutCore::getPartState(chained);
            if (!chainState || chained->locked || boneInSetup(chained)) continue;
            gEditOperations->setKeyValue(K::ROTZ, chainState->rotation.z, true, chained, -1, nullptr, nullptr);
        }
    }

    // The children keep their place while the parent moves.
    void compensateChildren(MoVector2 d, float rotation) const {
        // d is the parent's move reversed, and it has to be turned into the parent's rotated axes
        // before the children can use it. If a parent rotated by 90 degrees moves by (10, 0), d is
        // (-10, 0) and the children receive (0, 10), which on the canvas is again 10 to the left.
        if (core_.parentalRelation || !p_->lastChild) return;
        const float a = -rotation * 0.017453292f;
        d = MoVector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
        auto* last = static_cast<MoPart*>(p_->lastChild);
        setPartAttributeKey(K::POSX, d.x, false, last);
        setPartAttributeKey(K::POSY, d.y, false, last);
        for (MoTreeNode* node = p_->firstChild; node; node = node->next) {
            auto* child = static_cast<MoPart*>(node);
            // Bones in set-up mode take their place from the stored bone position, so the same
            // shift goes there through a copy of the part.
            if (!boneInSetup(child)) continue;
            MoPart copy(*child);
            copy.bonePosition += d;
            gEditOperations->ChangePartInfo(child, &copy);
        }
    }

    void writePosition(const MoVector2& now, float oldX, float oldY) const {
        writeAttributeChange(p_, partAnime_, K::POSX, now.x, now.x - oldX, addKeyValue);
        writeAttributeChange(p_, partAnime_, K::POSY, now.y, now.y - oldY, addKeyValue);
    }

    void move() {
        if (option(&MoLayoutViewSettings::transLock)) return;
        // The bone's new place is read back from the previewed state, so snapping is already in
        // it. An unchanged position gives no command at all.
        if (boneInSetup(p_)) {
            work_.bonePosition = localPosition(state_);
            if (work_.bonePosition.x != start_.bonePosition.x || work_.bonePosition.y != start_.bonePosition.y) {
                compensateChildren(MoVector2(start_.bonePosition.x - work_.bonePosition.x,
                                             start_.bonePosition.y - work_.bonePosition.y),
                                   p_->boneRotation);
                p_->bonePosition = start_.bonePosition;
                MoPart copy(*p_);
                copy.bonePosition = work_.bonePosition;
                gEditOperations->ChangePartInfo(p_, &copy);
            }
        } else {
            const MoVector2 now = localPosition(state_);
            // Both old values are read before anything is written: afterwards the track would
            // return the new position, and the difference for the range would be zero.
            const float oldX = old(K::POSX), oldY = old(K::POSY);
            compensateChildren(MoVector2(oldX - now.x, oldY - now.y), state_->rotation.z);
            writePosition(now, oldX, oldY);
            ikKeys();
        }
        // The model now contains the move, so the delta has to go; otherwise the next preview
        // would add it once more.
        work_.positionDelta = MoVector2();
    }

    void scale() const {
        if (option(&MoLayoutViewSettings::scaleLock) || groupRefused() || boneInSetup(p_)) return;
        MoVector2 scale = state_->scale;
        if (several_) scale = MoVector2(scale.x * work_.scale.x, scale.y * work_.scale.y);
        const float oldX = old(K::SCLX), oldY = old(K::SCLY);
        // For a range the operand is a ratio: from 2 to 3 it is 1.5, so a neighbouring key of 4
        // becomes 6 and keeps its proportion.
        writeAttributeChange(p_, partAnime_, K::SCLX, scale.x, scale.x / oldX, multiplyKeyValue);
        writeAttributeChange(p_, partAnime_, K::SCLY, scale.y, scale.y / oldY, multiplyKeyValue);
    }

    void cornerOffset() const {
        // The four corner offsets form one value of one key, so they are set at the current frame
        // even when a play range is marked.
        if (p_->type != MoPartType::mesh)
            gEditOperations->setKeyValue(K::VERT, state_->vertexOffsets, true, p_, -1, nullptr, nullptr);
    }

    void size() const {
        const float oldX = old(K::SIZX), oldY = old(K::SIZY);
        writeAttributeChange(p_, partAnime_, K::SIZX, state_->size.x, state_->size.x - oldX, addKeyValue);
        writeAttributeChange(p_, partAnime_, K::SIZY, state_->size.y, state_->size.y - oldY, addKeyValue);
    }

    void rotate() const {
        if (option(&MoLayoutViewSettings::rotLock) || groupRefused()) return;
        if (!boneInSetup(p_)) {
            const float rotation = state_->rotation.z;
            writeAttributeChange(p_, partAnime_, K::ROTZ, rotation, rotation - old(K::ROTZ), addKeyValue);
            ikKeys();
            return;
        }
        // A click without a turn ends here, so it leaves no empty change behind.
        if (work_.boneLength == start_.boneLength && work_.boneRotation == start_.boneRotation) return;
        p_->boneLength = start_.boneLength;
        p_->boneRotation = start_.boneRotation;
        MoPart copy(*p_);
        copy.boneLength = work_.boneLength;
        copy.boneRotation = work_.boneRotation;
        gEditOperations->ChangePartInfo(p_, &copy);
    }

    void pivot() {
        if (option(&MoLayoutViewSettings::transLock) || option(&MoLayoutViewSettings::pivotLock) ||
            !state_->cell.getCell() || p_->type == MoPartType::mesh)
            return;
        // The position and the pivot are written together, because either one alone would shift
        // the picture. The old positions are read while the arguments are formed, before the first
        // key is written.
        writePosition(localPosition(state_), old(K::POSX), old(K::POSY));
        work_.positionDelta = MoVector2();
        const float px = state_->pivotOffset.x, py = state_->pivotOffset.y;
        writeAttributeChange(p_, partAnime_, K::PVTX, px, px - old(K::PVTX), addKeyValue);
        writeAttributeChange(p_, partAnime_, K::PVTY, py, py - old(K::PVTY), addKeyValue);
    }

    // The bone's length, and for its tip its rotation too.
    void bone(bool tip) const {
        const bool changed = work_.boneLength != start_.boneLength || work_.boneRotation != start_.boneRotation;
        if (groupRefused() || !boneInSetup(p_) || !changed) return;
        // The drag has already changed the part itself, so the start values go back before the
        // command runs. ChangePartInfo then finds the old state in the part and the new one in the
        // copy. The rotation is handled only for the tip, the one drag that alters it.
        p_->boneLength = start_.boneLength;
        MoPart copy(*p_);
        copy.boneLength = work_.boneLength;
        if (tip) {
            p_->boneRotation = start_.boneRotation;
            copy.boneRotation = work_.boneRotation;
        }
        gEditOperations->ChangePartInfo(p_, &copy);
    }

    void deform() const {
        MoMeshPart* mesh = state_->meshPart.get();
        // A different count means the mesh is no longer the one the drag began with; the saved
        // offsets cannot be matched to its vertices, so nothing is written.
        if (!mesh || static_cast<int>(core_.meshVertexStart.size()) != mesh->vertexCount()) return;
        MoDeformAttr deform(state_->cell.getCell());
        bool changed = false;
        for (int i = 0; i < mesh->vertexCount(); ++i) {
            const MoVector2 offset = mesh->getOffsetLocalVertices(i);
            deform.offsets.push_back(offset);
            changed = changed || offset.x != core_.meshVertexStart[i].x || offset.y != core_.meshVertexStart[i].y;
        }
        if (!changed) return;
        // Lifts the hold set in beginPartEdit before the key is written, so that the mesh can
        // follow the key again.
        mesh->keepOffsets = false;
        gEditOperations->setKeyValue(K::DEFM, deform, true, p_, -1, nullptr, nullptr);
    }

    MoLayoutCore& core_;
    MoPart* p_;
    MoPartState* state_;
    MoPartAnime* partAnime_;
    MoPartEditValues& start_;
    MoPartEditValues& work_;
    const bool several_;
};

} // namespace


void MoLayoutCore::confirmPartAttibute(int operation) {
    const std::vector<MoPart*>& selected = partsSelecter.selectedParts;
    {
        // Joins the step a press opened (a bone made at the press).
        MoUndoDragCommit commit(undoGroup);
        // A single part is committed directly. For several, getOperationTargets decides which
        // parts take the operation, the same choice that the update makes when it picks its first
        // target.
        if (selected.size() < 2) {
            if (!selected.empty() && LayoutCore::getPartState(selected.front()))
                commitPartEdit(selected.front(), operation);
        } else {
            for (MoPart* part : partsSelecter.getOperationTargets(operation)) commitPartEdit(part, operation);
        }
    }
    mouseOperation = OP_NONE;
}

void MoLayoutCore::commitPartEdit(MoPart* p, int operation) {
    MoGLContextLock lock;
    if (!p || p->locked || (operation != OP_DEFORM && !isAttributeChangeOK(p)) || MoIsNormalPartsLockType(p->type))
        return;
    MoPartState* state = LayoutCore::getPartState(p);
    if (!state) return;

    // The state as the preview shows it, whether a frame was drawn since the
    // last update or not.
    if (isMove(operation) || isScale(operation) || isRotate(operation) || operation == OP_PIVOT ||
        operation == OP_SIZE || operation == OP_CORNER_OFFSET || operation == OP_IK_DRAG) {
        // A drawn frame may already have added the delta. Evaluating the state again removes it,
        // and the preview then applies it exactly once: a move of 10 is committed as 10, not 20.
        // Bone and deform drags are left out because their updates wrote straight to the part or
        // the mesh.
        state->update();
        previewState(operation, state);
    }

    // One commit can write several keys and also change children; the group holds them together,
    // along with the weight recalculation that follows.
    MoUndoGroupSection group;
    PartCommit(*this, p, state).write(operation);
    if (gController.needsModeRecalcMeshWeights() && gController.needsPartRecalcMeshWeights(p))
        gController.performRecalcMeshWeights();
}

void MoLayoutCore::cancelOperation() {
    // The two kinds of edit end differently: an arrow-key edit is committed here, while a mouse
    // drag still in progress is thrown away.
    if (keyOperationActive &&
        (keyOperation == OP_KEY_MOVE || keyOperation == OP_KEY_SCALE || keyOperation == OP_KEY_ROTATE)) {
        {
            // The inner block closes this commit before the working values are cleared, since
            // PartCommit still reads them.
            MoUndoDragCommit commit(undoGroup);
            if (partsSelecter.selectedParts.size() < 2) {
                if (currentPart) commitPartEdit(currentPart, keyOperation);
            } else {
                for (MoPart* part : partsSelecter.getOperationTargets(keyOperation))
                    commitPartEdit(part, keyOperation);
            }
        }
        editDeltaValues->positionDelta = MoVector2();
        mouseOperation = OP_NONE;
    } else if (mouseOperation != OP_NONE) {
        // A drag that ends without its commit writes nothing and leaves the
        // model as it was: a bone drag's direct changes go back.
        if ((mouseOperation == OP_BONE_LENGTH || mouseOperation == OP_BONE_TIP) && currentPart &&
            boneInSetup(currentPart)) {
            // updateBone wrote into the part itself, so resetting the working values is not enough
            // to undo the drag. Outside set-up mode nothing was written, and the start values hold
            // only defaults, which must not reach the part.
            currentPart->boneLength = editStartValues->boneLength;
            currentPart->boneRotation = editStartValues->boneRotation;
        }
        // The mesh of the state now (a rebuilt decoder has new meshes).
        if (const MoPartState* state = getCurrentPartState(); mouseOperation == OP_DEFORM && state && state->meshPart)
            state->meshPart->keepOffsets = false;
        *editDeltaValues = *editStartValues;
        editDeltaValues->positionDelta = MoVector2();
        // The group a press opened (a new bone) ends with the drag.
        undoGroup.end();
        mouseOperation = OP_NONE;
    }
    // Reached on every path, so a key edit cannot stay active after this call, even when there was
    // nothing to end.
    keyOperationActive = false;
}
