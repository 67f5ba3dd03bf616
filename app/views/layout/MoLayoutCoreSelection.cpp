// What lies under the pointer and what is selected: the hit quads of the
// drawn parts, the point pick with its order and tie-break, stepping through
// overlapping parts, selection changes handed to the controller, area and
// lasso selection, and the edit handles with their hit test and drawing.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoMath.h"
#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLLineHelpers.h"
#include "app/model/MoAttributeGroup.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/LayoutCore.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr MoAttributeKind kNoAttribute = MoAttributeKind::invalid;

// Standard cursors of the class library.
constexpr int crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crSizeAll = -22;

bool boneKind(MoPartType type) {
    return type == MoPartType::armature || type == MoPartType::constraint || type == MoPartType::joint ||
           type == MoPartType::bonepoint;
}

// A part hidden by the bone display switch or locked with the normal parts.
bool filteredOut(const MoPart* part) {
    // Without options bones count as shown, but the normal parts lock is still asked.
    const bool boneDisp = !gOptions || gOptions->layoutViewSettings.boneDisp;
    return (!boneDisp && boneKind(part->type)) || MoIsNormalPartsLockType(part->type);
}

double distance(const MoVector2& a, const MoVector2& b) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

void stopPlayer() { MoAnimePlayer::instance()->stop(); }

} // namespace

// Keeps tiny parts clickable. Each axis is checked by itself, so a thin upright part is widened
// but keeps its height. At zoom 2 the limit is 8 units: a quad 5 wide at x = 100 becomes 92 to
// 108, which is 32 pixels on screen. Corners run top left, top right, bottom right, bottom left.
// Without a state the quad is left as it is.
void MoLayoutCore::ensureMinimumPartQuad(const MoPart* p, MoVector2 quad[4]) {
    const MoPartState* state = LayoutCore::getPartState(p);
    if (!state) return;
    const float limit = 16.0f / camera.getZoonScale();
    const MoVector3 o = state->getWorldPosition();
    MoVector2 size;
    MoGL_boundingBox(quad, 4, nullptr, nullptr, &size);
    if (size.x < limit) {
        quad[0].x = o.x - limit;
        quad[1].x = o.x + limit;
        quad[2].x = o.x + limit;
        quad[3].x = o.x - limit;
    }
    if (size.y < limit) {
        quad[0].y = o.y + limit;
        quad[1].y = o.y + limit;
        quad[2].y = o.y - limit;
        quad[3].y = o.y - limit;
    }
}

// Entries keep the order of the draw list, on which the tie-break in getPartAtPoint depends. The
// list is cleared first, so without a decoder nothing can be picked.
void MoLayoutCore::rebuildPartHitQuads() {
    std::vector<LayoutPartEntry>& entries = partsSelecter.partEntries;
    entries.clear();
    MoAnimeDecoder* decoder = LayoutCore::currentDecoder();
    if (!decoder) return;
    const bool invisibleToo = !gOptions || gOptions->layoutViewSettings.selectInvisibleParts;
    entries.reserve(decoder->getDrawList().size());
    for (MoPartState* state : decoder->getDrawList()) {
        if (!state->part || (!invisibleToo && state->hide)) continue;
        // The vertices must be current before their quad is transformed, or the hit area would lag
        // behind the drawn part.
        state->updateVertices();
        LayoutPartEntry entry;
        MoGL_transformQuad(state->drawMatrix.m, LayoutCore::getPartVertices(state).v, entry.corners);
        ensureMinimumPartQuad(state->part, entry.corners);
        entry.part = state->part;
        entries.push_back(entry);
    }
}

// Walks the entries from the back of the draw list and keeps the smallest distance. The comparison
// is strict, so on a tie the later entry of the draw list wins: with A, B, C at distances 3, 1, 1
// the result is C. outQuad receives corners only, and only if a part was chosen.
MoPart* MoLayoutCore::getPartAtPoint(const MoVector2& point, LayoutPartEntry* outQuad, float limit,
                                     std::vector<LayoutPartEntry>* outHits) {
    // A limit of 0 means practically no limit.
    float best = limit == 0.0f ? 1000000.0f : limit;
    MoPart* result = nullptr;
    const LayoutPartEntry* chosen = nullptr;
    const bool boneLock = isBoneCreateMode() && isSetupModeNow();
    const std::vector<LayoutPartEntry>& entries = partsSelecter.partEntries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        MoPart* part = it->part;
        if (!part->show || part->locked || filteredOut(part)) continue;
        // While bones are being created in set-up mode, only parts that can take a new bone are
        // pickable.
        if (boneLock && !isAllowBoneAdd(part)) continue;
        float d = 0.0f;
        if (!LayoutCore::IsInPart(point, it->corners, part, d)) continue;
        if (d < best) {
            best = d;
            result = part;
            chosen = &*it;
        }
        // Collects each hit, also those that are no nearer than the best one or lie beyond the
        // limit, so outHits can be filled while the result is null.
        if (outHits) outHits->push_back(*it);
    }
    if (outQuad && chosen) std::copy(chosen->corners, chosen->corners + 4, outQuad->corners);
    return result;
}

// Builds the quad afresh from the state instead of reading partEntries, with the same minimum
// size. On a miss the selection stays as it was; on a hit this part alone becomes selected and
// current.
bool MoLayoutCore::hitSeletcPartSub(MoPartState* state, const MoVector2& point) {
    state->updateVertices();
    MoVector2 corners[4];
    MoGL_transformQuad(state->drawMatrix.m, LayoutCore::getPartVertices(state).v, corners);
    ensureMinimumPartQuad(state->part, corners);
    if (!MoPointInPolygonWinding(point, 4, corners, nullptr)) return false;
    MoPart* part = state->part;
    currentPart = part;
    controllerSelection.assign(1, part);
    gController.SelectParts(controllerSelection);
    gController.SetCurrentPart(part, kNoAttribute, false);
    gController.ChangeCurrentCellReferencedFromPart(part);
    redrawRequested = true;
    // Zeroed first because setGroupRotation leaves the field alone when it finds no single target;
    // otherwise the angle of the previous group would remain.
    groupRotation = 0.0f;
    setGroupRotation();
    updateGroupHandle();
    return true;
}

// Steps from the current part to the next one under the pointer, without wrapping round. With draw
// list A, B, C, D and C current, forward tries D, and backward tries B, then A. With no current
// part the whole list is tried; if the current part is not in the list, nothing is.
void MoLayoutCore::SelectBackPart(bool forward) {
    stopPlayer();
    const MoVector2 point = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    const MoAnimeDecoder* decoder = LayoutCore::currentDecoder();
    if (!decoder) return;
    // A copy, because the backward step reverses it and the decoder's own list must keep its
    // order.
    std::vector<MoPartState*> order = decoder->getDrawList();
    if (!forward) std::reverse(order.begin(), order.end());
    bool passed = currentPart == nullptr;
    std::vector<MoPartState*> candidates;
    for (MoPartState* state : order) {
        // Pushing before the comparison keeps the current part itself out of the candidates.
        if (passed) candidates.push_back(state);
        if (state->part == currentPart) passed = true;
    }
    for (MoPartState* candidate : candidates)
        if (hitSeletcPartSub(candidate, point)) return;
}

// A null part clears the selection and starts an area selection at the point of the mouse press.
// Otherwise the part replaces the selection or, if additive, is toggled in it: B on A, B, C leaves
// A, C with C current, and D then gives A, C, D with D current. Removing the last part leaves no
// current part.
void MoLayoutCore::changePartSelection(MoPart* p, bool additive) {
    if (!p) {
        controllerSelection.clear();
        gController.SelectParts(controllerSelection);
        gController.SetCurrentPart(nullptr, kNoAttribute, false);
        gController.ChangeCurrentCellReferencedFromPart(nullptr);
        gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
        updateView();
        partsSelecter.selectedParts.clear();
        mouseOperation = OP_AREA_SELECT;
        // Whole numbers, as setSelectAreaCorner stores them too. Both corners start equal, so the
        // area is empty until the pointer moves, and the strict test in selectPartInArea finds
        // nothing in it.
        const MoVector2 corner(std::trunc(mouseDownLayoutPos.x), std::trunc(mouseDownLayoutPos.y));
        selectAreaCorners[0] = selectAreaCorners[1] = corner;
        groupRotation = 0.0f;
        return;
    }
    if (p->isRoot()) keyControlMode = 0;
    // Bone creation works on one part at a time, so toggling is switched off here.
    if (isBoneCreateMode() && isSetupModeNow()) additive = false;
    // The toggle starts from the controller's present selection, not from what an earlier call
    // left in this vector.
    gController.GetSelectedParts(controllerSelection, false);
    MoPart* newCurrent = p;
    if (!additive) {
        controllerSelection.assign(1, p);
    } else if (std::find(controllerSelection.begin(), controllerSelection.end(), p) != controllerSelection.end()) {
        controllerSelection.erase(std::remove(controllerSelection.begin(), controllerSelection.end(), p),
                                  controllerSelection.end());
        newCurrent = controllerSelection.empty() ? nullptr : controllerSelection.back();
    } else {
        controllerSelection.push_back(p);
    }
    gController.SelectParts(controllerSelection);
    gController.SetCurrentPart(newCurrent, kNoAttribute, false);
    gController.ChangeCurrentCellReferencedFromPart(newCurrent);
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    groupRotation = 0.0f;
    setGroupRotation();
    updateGroupHandle();
    stopPlayer();
}

// With partEntries empty a point pick finds nothing until the next frame rebuilds the quads.
void MoLayoutCore::clearPartSelecter() {
    partsSelecter.selectedVertices.clear();
    partsSelecter.partEntries.clear();
    partsSelecter.selectedParts.clear();
}

// Replaces the selection instead of adding to it. What counts is the part's world position, not
// its quad, and the edges are excluded: an area with x 10 and w 20 takes 10 < x < 30. A large part
// whose origin lies outside is therefore not selected.
void MoLayoutCore::selectPartInArea() {
    controllerSelection.clear();
    const MoRectOf<int> area = getSelectArea();
    for (const LayoutPartEntry& entry : partsSelecter.partEntries) {
        const MoPart* part = entry.part;
        const MoPartState* state = LayoutCore::getPartState(part);
        if (!state || part->locked || filteredOut(part)) continue;
        const MoVector3 p = state->getWorldPosition();
        const bool inside = float(area.x) < p.x && p.x < float(area.x + area.w) && float(area.y - area.h) < p.y &&
                            p.y < float(area.y);
        if (inside && part->show) controllerSelection.push_back(entry.part);
    }
    // An empty result is handed over as well, which deselects everything, but the current part is
    // then not changed. Otherwise the first hit in draw list order becomes current.
    gController.SelectParts(controllerSelection);
    if (!controllerSelection.empty()) {
        MoPart* first = controllerSelection.front();
        gController.SetCurrentPart(first, kNoAttribute, false);
        gController.ChangeCurrentCellReferencedFromPart(first);
        gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
        stopPlayer();
    }
    updateGroupHandle();
}

namespace {

// The mesh whose vertices a vertex mode edits now, or null.
MoMeshPart* vertexModeMesh(const MoLayoutCore& core) {
    const MoPartState* state = core.getCurrentPartState();
    if (!state) return nullptr;
    const bool deform = core.isDeformEditingNow(state) && core.isDeformEditMode();
    const bool weight = core.isManualWeightingNow(state) && core.isManualWeightMode();
    // A borrowed pointer: the state's meshPart keeps ownership.
    return deform || weight ? state->meshPart.get() : nullptr;
}

} // namespace

// Does nothing outside the two vertex modes. The mesh wants minimum before maximum, so the bottom
// edge y - h is passed first and the top edge y last.
void MoLayoutCore::selectVertInArea() {
    MoMeshPart* mesh = vertexModeMesh(*this);
    if (!mesh) return;
    const MoRectOf<int> area = getSelectArea();
    std::vector<std::int32_t> candidates;
    mesh->getInsideVertices(float(area.x), float(area.y - area.h), float(area.x + area.w), float(area.y), candidates);
    for (int index : candidates) partsSelecter.addSelectVertices(index, true);
    if (!candidates.empty()) gController.OnChangeVertexSelection(partsSelecter.selectedVertices);
}

// Works in two steps: the bounds of the path give the candidates, then the winding test against
// the path itself decides. For a path (0, 0), (10, 0), (0, 10) the vertex (9, 9) is a candidate
// but lies outside the path.
void MoLayoutCore::selectVertInPath() {
    MoMeshPart* mesh = vertexModeMesh(*this);
    if (!mesh) return;
    std::vector<std::int32_t> candidates;
    mesh->getInsideVertices(selectPathMin.x, selectPathMin.y, selectPathMax.x, selectPathMax.y, candidates);
    for (int index : candidates) {
        const MoVector3& v = mesh->worldVertices[std::size_t(index)];
        if (MoPointInPolygonWinding(MoVector2(v.x, v.y), static_cast<std::uint32_t>(selectPath.size()),
                                    selectPath.data(), nullptr))
            partsSelecter.addSelectVertices(index, true);
    }
    if (!candidates.empty()) gController.OnChangeVertexSelection(partsSelecter.selectedVertices);
}

void MoLayoutCore::clearSelectPath() {
    selectPath.clear();
    selectPathStart = selectPathLast = selectPathMin = selectPathMax = MoVector2();
}

// Drops points less than one unit from the last kept one. After (5, 5), the point (5.6, 5.6) has a
// squared distance of 0.72 and is dropped, while (6, 5) has exactly 1 and stays. A dropped point
// does not move selectPathLast, so a slow drag still adds a point once it has gone far enough.
void MoLayoutCore::addSelectPath(float x, float y) {
    if (!selectPath.empty()) {
        const float dx = x - selectPathLast.x, dy = y - selectPathLast.y;
        if (dx * dx + dy * dy < 1.0f) return;
    }
    const MoVector2 p(x, y);
    // The first point sets the bounds outright; merging it would pull the cleared values into the
    // box.
    if (selectPath.empty()) {
        selectPathStart = selectPathLast = selectPathMin = selectPathMax = p;
    } else {
        selectPathLast = p;
        selectPathMin = MoVector2(std::min(selectPathMin.x, x), std::min(selectPathMin.y, y));
        selectPathMax = MoVector2(std::max(selectPathMax.x, x), std::max(selectPathMax.y, y));
    }
    selectPath.push_back(p);
}

void MoLayoutCore::getSelectPathBound(MoVector2& min, MoVector2& max) const {
    min = selectPathMin;
    max = selectPathMax;
}

// Takes over the angle of the only operation target of a multiple selection and returns that part.
// In the other cases it returns null and leaves groupRotation unchanged, so callers that want a
// fresh angle zero it first.
MoPart* MoLayoutCore::setGroupRotation() {
    if (partsSelecter.selectedParts.size() <= 1) return nullptr;
    const std::vector<MoPart*> tops = partsSelecter.getOperationTargets(mouseOperation);
    if (tops.size() != 1) return nullptr;
    const MoPartState* state = LayoutCore::getPartState(tops.front());
    if (!state) return nullptr;
    groupRotation = state->rotation.z;
    return tops.front();
}

// Takes view coordinates. The order of the tests is the priority where handles overlap: rotation,
// bone tip, pivot, scale, and last the frame for a move. A hit also sets the cursor, and a scale
// hit stores its index in hitHandleIndex.
bool MoLayoutCore::hitTestEditHandles(float x, float y, std::int32_t* operation) {
    if (operation) *operation = OP_NONE;
    const MoVector2 p = camera.toLayoutPos(x, y);
    MoPartState* state = getCurrentPartState();
    if (!state || !state->part) return false;
    const float zoom = camera.getZoonScale();

    if (isDeformEditingNow(state) || isManualWeightingNow(state)) {
        MoMeshPart* mesh = state->meshPart.get();
        // The radius shrinks with zoom only above 1: at zoom 4 it is 2.5 units, at zoom 0.5 it
        // stays 10, both before GUI scaling.
        const float radius = 10.0f * LayoutCore::guiDrawScaling_() / std::max(zoom, 1.0f);
        hitVertexIndex = mesh ? mesh->isTouchVertex(p.x, p.y, radius) : -1;
        if (hitVertexIndex >= 0) {
            deformMesh = mesh;
            updateView();
        }
        // True even if no vertex was hit, with the operation still OP_NONE; hitVertexIndex, -1 for
        // a miss, tells the two apart. Frame handles are not tested in the vertex modes.
        return true;
    }

    // The frame: the current part's own, or the group box of a multiple
    // selection. With nothing selected there is no frame to test.
    const std::size_t selected = partsSelecter.selectedParts.size();
    if (selected == 0) return false;
    MoVector2 c[4];
    MoVector2 pivot;
    float angle = 0.0f;
    bool active = true;
    if (selected == 1) {
        state->update();
        MoGL_transformQuad(state->drawMatrix.m, LayoutCore::getPartVertices(state).v, c);
        ensureMinimumPartQuad(state->part, c);
        const MoVector3 world = state->getWorldPosition();
        pivot = MoVector2(world.x, world.y);
        angle = state->rotation.z;
    } else {
        // The group corners are read backwards, so handle 0 of a group lies on
        // groupHandleCorners[3].
        for (int i = 0; i < 4; ++i) c[i] = groupHandleCorners[3 - i];
        pivot = groupHandleCenter;
        angle = groupRotation;
        // Switches off the handles of a group only; the frame can still be hit for a move.
        active = isAllowRotationHandleDisp();
    }
    // Handles 0 to 3 are the corners, and 4 to 7 the middles of the edges that start at corners 0
    // to 3. Corners (0, 10), (20, 10), (20, 0), (0, 0) put handle 4 at (10, 10) and handle 5 at
    // (20, 5).
    for (int i = 0; i < 4; ++i) {
        handlePoints[i] = c[i];
        const MoVector2& next = c[(i + 1) % 4];
        handlePoints[4 + i] = MoVector2((c[i].x + next.x) * 0.5f, (c[i].y + next.y) * 0.5f);
    }
    MoVector2 centre;
    MoGL_boundingBox(c, 4, nullptr, &centre, nullptr);
    const float a = angle * kDegToRad;
    // Dividing by zoom keeps the knob 68 pixels from the pivot: 34 units at zoom 2.
    // drawEditHandles uses the same distance and angle, so change both together or the knob is
    // drawn where it cannot be hit.
    const MoVector2 knob(pivot.x + 68.0f / zoom * std::cos(a), pivot.y + 68.0f / zoom * std::sin(a));
    const double rRot = gOptions ? gOptions->layoutViewSettings.rotHandleHitRadius : 12;
    const double rScale = gOptions ? gOptions->layoutViewSettings.scaleHandleHitRadius : 12;
    const double rotRadius = rRot * LayoutCore::guiDrawScaling_() / zoom;
    const double scaleRadius = rScale * LayoutCore::guiDrawScaling_() / zoom;
    MoPart* part = currentPart;

    const auto hitWith = [&](int op, int standard, GxCursorHandle cursor) {
        if (operation) *operation = op;
        SetCursor(standard, cursor);
        return true;
    };
    if (isAllowPartAttributeChange(part->type)) {
        if (!rotationHandleHidden && active && distance(p, knob) < rotRadius) return hitWith(OP_ROTATE, 0, cursorRotate);
        if (isAllowBoneHandleDisp(part) && active) {
            // The bone handle is the bone's tip.
            const LayoutCorners bone = LayoutCore::GetBoneVertex(part);
            MoVector3 tip;
            state->worldMatrix.transformPoint(MoVector3(bone.v[0][0], bone.v[0][1], bone.v[0][2]), tip);
            // Tested before the pivot, so on a very short bone, where both are in reach, the
            // length handle wins.
            if (distance(p, MoVector2(tip.x, tip.y)) < rotRadius) return hitWith(OP_BONE_LENGTH, 0, cursorScale);
        }
        if (isAllowPivotHandleDisp() && active && distance(p, pivot) < scaleRadius)
            return hitWith(OP_PIVOT, 0, cursorMove);
        if (isAllowPartScaleAttributeChange(part) && active) {
            for (int i = 0; i < 8; ++i) {
                // The first handle in reach wins, not the nearest, so corners go before edge
                // middles. On a part 32 pixels wide they are 16 pixels apart and circles of radius
                // 12 overlap; between them the corner is taken.
                if (distance(p, handlePoints[i]) >= scaleRadius) continue;
                hitHandleIndex = i;
                // The handle's direction on screen, in eighths of a turn
                // counter-clockwise from straight up.
                const double dx = handlePoints[4].x - centre.x, dy = handlePoints[4].y - centre.y;
                const double length = std::sqrt(dx * dx + dy * dy);
                double degrees = 0.0;
                if (length > 0.0) {
                    degrees = std::acos(std::clamp(dy / length, -1.0, 1.0)) * 57.29577951308232;
                    // acos gives 0 to 180 only, so a direction leaning right is mirrored to the
                    // other half. Pointing left gives 90, pointing right 270.
                    if (-dx < 0.0) degrees = 360.0 - degrees;
                }
                const int octant = static_cast<int>(degrees) / 45;
                // Maps the handle index to its place clockwise from the top left, in eighths: the
                // top middle, handle 4, is 1 and the top right, handle 1, is 2.
                static const int direction[8] = {0, 2, 4, 6, 1, 3, 5, 7};
                // The octant counts the other way round, so it is subtracted, and the added 8
                // keeps the index positive. On a part turned 90 degrees counter-clockwise the
                // octant is 2: handle 1 gives 0 and handle 0 gives -2, thus 6. An octant of 8
                // folds back to 0.
                const int k = ((direction[i] - octant) % 8 + 8) % 8;
                static const int tableA[8] = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE,
                                              crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
                static const int tableB[8] = {crSizeNESW, crSizeNS, crSizeNWSE, crSizeWE,
                                              crSizeNESW, crSizeNS, crSizeNWSE, crSizeWE};
                // Mirroring swaps the two diagonals and leaves the straight cursors as they are,
                // which is the only difference between the tables.
                const bool mirrored = LayoutCore::getScaleSign(part) < 0.0f;
                return hitWith(OP_SCALE_HANDLE_HIT, mirrored ? tableB[k] : tableA[k], nullptr);
            }
        }
    }
    // Also reached when the part's type allows no attribute change.
    if (MoPointInPolygonWinding(p, 4, c, nullptr)) return hitWith(OP_MOVE, crSizeAll, nullptr);
    return false;
}

// Sizes are divided by zoom to stay constant on screen. Each shape is drawn twice, first as a wide
// faint shadow and then thinner in its colour, so it stands out on light and dark ground; the
// reverse order would dim the colour.
void MoLayoutCore::drawEditHandles(const MoVector2 corners[4], const MoVector2& pivot, float angle,
                                   bool scaleHandles, bool rotationHandle) {
    if (editMode != EDITMODE_NONE || isBoneCreateModeLock()) return;
    const float zoom = camera.getZoonScale();
    const float s = 8.0f / zoom, h = s / 2.0f;
    const MoRgba<float> shadow(0, 0, 0, 0.25f), white(1, 1, 1, 1);
    const auto square = [&](const MoVector2& at, const MoRgba<float>& colour, int width) {
        DrawRectLine(at.x - h, at.y + h, s, s, colour, width);
    };
    if (scaleHandles) {
        for (int i = 0; i < 4; ++i) {
            DrawCircle(corners[i].x, corners[i].y, h, shadow, 4);
            DrawCircle(corners[i].x, corners[i].y, h, white, 2);
            const MoVector2& next = corners[(i + 1) % 4];
            const MoVector2 mid((corners[i].x + next.x) * 0.5f, (corners[i].y + next.y) * 0.5f);
            square(mid, shadow, 4);
            square(mid, white, 1);
        }
    }
    // The pivot has no parameter of its own: the selection and the locks decide, as they do in the
    // hit test.
    if (isAllowPivotHandleDisp()) {
        square(pivot, shadow, 4);
        square(pivot, getLayoutColor("PivotHandle"), 1);
    }
    if (rotationHandle && !rotationHandleHidden) {
        const float r1 = 68.0f / zoom, r2 = 12.0f / zoom;
        const float a = angle * kDegToRad;
        // The line stops 12 pixels before the knob's centre, on its ring, so it does not run into
        // the circle.
        const MoVector2 end(pivot.x + (r1 - r2) * std::cos(a), pivot.y + (r1 - r2) * std::sin(a));
        const MoVector2 knob(pivot.x + r1 * std::cos(a), pivot.y + r1 * std::sin(a));
        DrawLine(pivot.x, pivot.y, end.x, end.y, shadow, 3);
        DrawLine(pivot.x, pivot.y, end.x, end.y, getLayoutColor("CenterCross"), 1);
        DrawCircle(knob.x, knob.y, r2, shadow, 3);
        DrawCircle(knob.x, knob.y, r2, MoRgba<float>(1, 0, 0, 1), 2);
    }
}

// Reads the quads that rebuildPartHitQuads made earlier in the same frame, so tiny parts are
// outlined at their enlarged size. A hidden part is in that list only if selecting invisible parts
// is on, and gets a cross in half the alpha to mark it.
void MoLayoutCore::drawPartOutlines() {
    if (!gOptions || !gOptions->layoutViewSettings.showOutline) return;
    const MoRgba<float> colour = getLayoutColor("FocusFrame");
    const MoRgba<float> faint(colour.r, colour.g, colour.b, colour.a * 0.5f);
    for (const LayoutPartEntry& entry : partsSelecter.partEntries) {
        if (!isAllowDrawOutLine(entry.part->type)) continue;
        MoGL_drawQuadOutline(entry.corners, colour);
        const MoPartState* state = LayoutCore::getPartState(entry.part);
        if (!state || !state->hide) continue;
        glEnable(GL_BLEND);
        DrawLine(entry.corners[0].x, entry.corners[0].y, entry.corners[2].x, entry.corners[2].y, faint, 1);
        DrawLine(entry.corners[1].x, entry.corners[1].y, entry.corners[3].x, entry.corners[3].y, faint, 1);
        glDisable(GL_BLEND);
    }
}

void MoLayoutCore::drawPartHitBound(MoPartState* state) {
    if (state->hide || !state->part || !state->part->show) return;
    const MoRgba<float> red(1, 0, 0, 0.3f);
    MoVector2 c[4];
    switch (state->part->boundsType) {
    case MoBoundsType::quad:
    case MoBoundsType::aabb:
        MoGL_transformQuad(state->worldMatrix.m, state->vertices, c);
        // The box is taken after the transform, so its sides stay parallel to the axes: a square
        // of side 10 turned by 45 degrees gets a box about 14.1 wide.
        if (state->part->boundsType == MoBoundsType::aabb) {
            MoVector2 box[4];
            MoGL_boundingBox(c, 4, box, nullptr, nullptr);
            std::copy(box, box + 4, c);
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2 fill the quad.
        DrawTriangle(c[0], c[1], c[2], red, 1);
        DrawTriangle(c[0], c[2], c[3], red, 1);
        break;
    case MoBoundsType::circle:
    case MoBoundsType::circleSmin:
    // The three circle kinds are drawn alike, since the state already holds the radius in
    // boundingRadius. Bounds types without a case draw nothing.
    case MoBoundsType::circleSmax: {
        const MoVector3 p = state->getWorldPosition();
        DrawArrowCircle(p.x, p.y, state->boundingRadius, red, 1);
        break;
    }
    default:
        break;
    }
}
