// The mesh editor's point operations: delete, select, align, scale, rotate,
// the outline's density, fitting the view and the select tool; each change
// of points is one edit step.
#include "app/editors/mesh/MoMeshEditorCore.h"

#include "app/model/MoCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A bounding box grown point by point. The limits start inverted, so the first point replaces all
// four; lowest() is needed because min() of a float is the smallest positive value, which would be
// wrong for negative coordinates. While empty is true the limits are not usable.
struct Box {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool empty = true;
    void add(const MoVector2& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        empty = false;
    }
};

std::size_t selectedCount(const MoMeshEditorCore& core) {
    return core.m_selectedOuterPoints.size() + core.m_selectedInnerPoints.size();
}

} // namespace

// Hands fn a reference to the builder's own point, so fn edits the mesh in place. It must not add
// or remove points, as the selections are indices. The template is defined in this source file, so
// its callers have to be here too.
template <typename Fn>
void MoMeshEditorCore::forSelected(Fn&& fn) {
    for (std::size_t i = 0; i < editBuilder->outerPoints.size(); ++i)
        if (isPolylineSelect(static_cast<int>(i))) fn(editBuilder->outerPoints[i]);
    for (std::size_t i = 0; i < editBuilder->innerPoints.size(); ++i)
        if (isInnerPointSelect(static_cast<int>(i))) fn(editBuilder->innerPoints[i]);
}

// The chooser and the built mesh are tested separately, because a grid can be in the builder while
// the chooser stands on Free.
bool MoMeshEditorCore::gridOrAuto() const {
    return isGridType() || editBuilder->meshType == 2 || controls_.isChecked(MoMeshEditorMode::Auto);
}

// ---- The commands, with their refusals ----

void MoMeshEditorCore::funcDelete() {
    // Less strict than the other commands: a grid passes, since ButtonDeleteClick can remove one
    // as a whole.
    if (!isPreviewState()) ButtonDeleteClick();
}

void MoMeshEditorCore::funcSelectAll() {
    // Narrower than gridOrAuto(): the chooser's Grid entry does not refuse here, but a built grid
    // or Auto does.
    if (editBuilder->meshType == 2 || controls_.isChecked(MoMeshEditorMode::Auto)) return;
    controls_.focusBackground();
    ButtonAllSelectClick();
}

void MoMeshEditorCore::funcSelectAllOuterPoints() {
    if (editBuilder->meshType == 2 || controls_.isChecked(MoMeshEditorMode::Auto)) return;
    controls_.focusBackground();
    selectAllOuterPoints();
}

void MoMeshEditorCore::funcSelectAllInnerPoints() {
    if (editBuilder->meshType == 2 || controls_.isChecked(MoMeshEditorMode::Auto)) return;
    controls_.focusBackground();
    selectAllInnerPoints();
}

void MoMeshEditorCore::funcXAlign() {
    if (!gridOrAuto()) ButtonXAlignClick();
}

void MoMeshEditorCore::funcYAlign() {
    if (!gridOrAuto()) ButtonYAlignClick();
}

void MoMeshEditorCore::funcScale() {
    if (!gridOrAuto()) ButtonScaleClick();
}

void MoMeshEditorCore::funcRotation() {
    if (!gridOrAuto()) ButtonRotationClick();
}

void MoMeshEditorCore::funcVertexDensityUP() {
    if (!gridOrAuto()) ButtonVertexDensityUPClick();
}

void MoMeshEditorCore::funcVertexDensityDOWN() {
    if (!gridOrAuto()) ButtonVertexDensityDOWNClick();
}

// ---- Delete and selections ----

void MoMeshEditorCore::ButtonDeleteClick() {
    save();
    TestTriBuilder& builder = *editBuilder;
    // A grid is deleted as a whole and the selections are not consulted. With the chooser on Free
    // the emptied builder becomes a free mesh.
    if (builder.meshType == 2) {
        builder.reset();
        if (controls_.meshTypeIndex() == 0) builder.meshType = 1;
    } else {
        // Leaving after save() is harmless to the history, since steps are added in build().
        if (m_selectedOuterPoints.empty() && m_selectedInnerPoints.empty()) return;
        // The selected indices refer to the list as it was, so the rest is copied to a new list
        // instead of erasing one by one, which would shift later indices. Of points 0 to 4 with 1
        // and 3 selected, 0, 2 and 4 stay in order.
        auto removeSelected = [](std::vector<MoVector2>& points, const std::vector<int>& selected) {
            std::vector<MoVector2> kept;
            for (std::size_t i = 0; i < points.size(); ++i)
                if (std::find(selected.begin(), selected.end(), static_cast<int>(i)) == selected.end())
                    kept.push_back(points[i]);
            points = std::move(kept);
        };
        removeSelected(builder.outerPoints, m_selectedOuterPoints);
        removeSelected(builder.innerPoints, m_selectedInnerPoints);
        // The indices no longer match the shortened lists. If build() fails, the saved selection
        // comes back with the points.
        SelectClear();
    }
    build(true);
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::ButtonAllSelectClick() {
    SelectClear();
    for (std::size_t i = 0; i < editBuilder->outerPoints.size(); ++i) addPolylineSelect(static_cast<int>(i));
    for (std::size_t i = 0; i < editBuilder->innerPoints.size(); ++i) addInnerPointSelect(static_cast<int>(i));
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::selectAllOuterPoints() {
    // Clearing first makes this replace the selection: inner points selected before do not stay
    // selected.
    SelectClear();
    for (std::size_t i = 0; i < editBuilder->outerPoints.size(); ++i) addPolylineSelect(static_cast<int>(i));
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::selectAllInnerPoints() {
    SelectClear();
    for (std::size_t i = 0; i < editBuilder->innerPoints.size(); ++i) addInnerPointSelect(static_cast<int>(i));
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::ButtonSelectClearClick() {
    SelectClear();
    controls_.updateControl();
    controls_.imageUpdated();
}

// ---- Align ----

void MoMeshEditorCore::align(bool sameX) {
    // One point has nothing to align to, so this leaves before save() and without a message.
    if (selectedCount(*this) < 2) return;
    save();
    TestTriBuilder& builder = *editBuilder;
    bool ok = true, haveReference = false;
    MoVector2 reference;
    auto aligned = [&](const MoVector2& p) {
        return sameX ? MoVector2(std::trunc(reference.x), std::trunc(p.y))
                     : MoVector2(std::trunc(p.x), std::trunc(reference.y));
    };
    // Each further point is taken out, tested and put back at its index.
    auto alignList = [&](std::vector<MoVector2>& points, const std::vector<int>& selected) {
        // The walk follows the point list, not the order of selecting: with 4 selected before 1,
        // point 1 is still the reference.
        for (std::size_t i = 0; ok && i < points.size(); ++i) {
            if (std::find(selected.begin(), selected.end(), static_cast<int>(i)) == selected.end()) continue;
            if (!haveReference) {
                // The reference is shared by both calls below, so the first selected outline point
                // also sets the line for the inner points. It is not moved itself. With sameX and
                // a reference at (10, 5), a point at (3.2, 8.9) goes to (10, 8).
                reference = points[i];
                haveReference = true;
                continue;
            }
            const MoVector2 to = aligned(points[i]);
            // Left in the list, the point could be reported as overlapping itself. When the test
            // fails it is not put back, so the list is one short until cancel() restores it.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            if (builder.overlapping(to.x, to.y)) ok = false;
            else points.insert(points.begin() + static_cast<std::ptrdiff_t>(i), to);
        }
    };
    alignList(builder.outerPoints, m_selectedOuterPoints);
    alignList(builder.innerPoints, m_selectedInnerPoints);
    if (ok) {
        build(true);
    } else {
        cancel();
        // Set after cancel(), whose rebuild might leave another code.
        gMeshErrorCode = 6;
        errorMessageDisp();
    }
    controls_.updateControl();
    controls_.imageUpdated();
}

// ---- Scale and rotation ----

void MoMeshEditorCore::MeshCenterPoint(MoVector2* centre, bool selectedOnly) const {
    // The centre is the middle of the box and not the mean of the points: x values of 0, 0 and 10
    // give 5. With no points to measure the result is (0, 0).
    Box box;
    for (std::size_t i = 0; i < editBuilder->outerPoints.size(); ++i)
        if (!selectedOnly || isPolylineSelect(static_cast<int>(i))) box.add(editBuilder->outerPoints[i]);
    for (std::size_t i = 0; i < editBuilder->innerPoints.size(); ++i)
        if (!selectedOnly || isInnerPointSelect(static_cast<int>(i))) box.add(editBuilder->innerPoints[i]);
    if (box.empty) {
        *centre = MoVector2(0, 0);
        return;
    }
    *centre = MoVector2(box.minX + (box.maxX - box.minX) * 0.5f, box.minY + (box.maxY - box.minY) * 0.5f);
}

// Turns the point about centre; the factor converts degrees to radians. The angle is negated, so
// 90 degrees take (10, 0) about the origin to (0, -10), which is counterclockwise where y grows
// downwards. x and y are copies, so outX and outY may point at the coordinates passed in.
void MoMeshEditorCore::rotchange(float x, float y, float degrees, float* outX, float* outY, MoVector2 centre) {
    const float t = -degrees * 0.017453292f;
    const float dx = x - centre.x, dy = y - centre.y;
    *outX = centre.x + (std::cos(t) * dx - std::sin(t) * dy);
    *outY = centre.y + (std::sin(t) * dx + std::cos(t) * dy);
}

// On true the state before is saved, and the caller must end with finishTransform(), which builds
// or restores it. On false nothing was saved or moved. A grid or a selection under two points is
// refused silently, an outline under three points with a message.
bool MoMeshEditorCore::startTransform() {
    if (isGridType() || selectedCount(*this) < 2) return false;
    if (editBuilder->outerPoints.size() < 3) {
        gMeshErrorCode = controls_.isChecked(MoMeshEditorMode::Auto) ? 5 : 2;
        errorMessageDisp();
        clearFlag();
        return false;
    }
    save();
    return true;
}

void MoMeshEditorCore::finishTransform() {
    // Tested once after all the points have moved, as positions halfway through a transform mean
    // nothing. A scale of 100 or a turn of 0 leaves the points equal, and build() then adds no
    // step.
    if (editBuilder->overlapping()) {
        cancel();
        gMeshErrorCode = 6;
        errorMessageDisp();
    } else {
        build(true);
    }
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::ButtonScaleClick() {
    if (!startTransform()) return;
    const float fx = static_cast<float>(controls_.boxValue(MoMeshEditorBox::ScaleX) * 0.01);
    const float fy = static_cast<float>(controls_.boxValue(MoMeshEditorBox::ScaleY) * 0.01);
    MoVector2 before, after;
    MeshCenterPoint(&before, true);
    // The factors apply about the origin, which also shifts the selection; the second pass takes
    // that shift back. At 200 percent, x values 10 and 30 have centre 20 and become 20 and 60 with
    // centre 40; minus 20 they end at 0 and 40, again around 20.
    forSelected([&](MoVector2& p) {
        p.x *= fx;
        p.y *= fy;
    });
    MeshCenterPoint(&after, true);
    forSelected([&](MoVector2& p) {
        p.x -= after.x - before.x;
        p.y -= after.y - before.y;
    });
    // The factors are already read, so the boxes go back to neutral even when the change is then
    // refused.
    controls_.setBoxValue(MoMeshEditorBox::ScaleX, 100);
    controls_.setBoxValue(MoMeshEditorBox::ScaleY, 100);
    finishTransform();
}

void MoMeshEditorCore::ButtonRotationClick() {
    if (!startTransform()) return;
    const float degrees = static_cast<float>(controls_.boxValue(MoMeshEditorBox::Rotation));
    MoVector2 centre;
    // Taken once before any point moves, because the box changes while the points turn.
    MeshCenterPoint(&centre, true);
    forSelected([&](MoVector2& p) { rotchange(p.x, p.y, degrees, &p.x, &p.y, centre); });
    controls_.setBoxValue(MoMeshEditorBox::Rotation, 0);
    finishTransform();
}

// ---- Density ----

void MoMeshEditorCore::ButtonVertexDensityUPClick() {
    const int count = static_cast<int>(editBuilder->outerPoints.size());
    if (count < 3) return;
    save();
    // Inserting shifts outline indices, so the old selection would name other points. It is
    // cleared after save(), so that cancel() can bring it back.
    SelectClear();
    bool failed = false;
    // Going down from the last index, a point inserted at or after i leaves the smaller indices
    // still to come unchanged. A failure does not end the loop, but cancel() then discards all the
    // insertions.
    for (int i = count - 1; i >= 0; --i)
        if (!editBuilder->insertOuterPoint(i, false, 0, 0)) {
            gMeshErrorCode = 6;
            failed = true;
        }
    if (failed) {
        gMeshErrorCode = 6;
        errorMessageDisp();
        cancel();
    } else {
        build(true);
    }
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::ButtonVertexDensityDOWNClick() {
    const std::size_t count = editBuilder->outerPoints.size();
    // Six is the smallest outline that still leaves a triangle when halved.
    if (count < 6) return;
    save();
    SelectClear();
    std::vector<MoVector2> kept;
    // Keeps every second point from index 1. Six points leave 1, 3 and 5; with seven, m reaches 7
    // and the remainder turns it into 0, leaving 1, 3, 5 and 0 in outline order.
    for (std::size_t m = 1; m <= count; m += 2) kept.push_back(editBuilder->outerPoints[m % count]);
    editBuilder->outerPoints = std::move(kept);
    build(true);
    controls_.updateControl();
    controls_.imageUpdated();
}

// ---- View and tools ----

void MoMeshEditorCore::ButtonFitClick() {
    if (editBuilder->outerPoints.size() < 3) {
        gMeshErrorCode = controls_.isChecked(MoMeshEditorMode::Auto) ? 5 : 2;
        errorMessageDisp();
        clearFlag();
        return;
    }
    Box box;
    for (const MoVector2& p : editBuilder->outerPoints) box.add(p);
    for (const MoVector2& p : editBuilder->innerPoints) box.add(p);
    const double width = double(box.maxX) - box.minX, height = double(box.maxY) - box.minY;
    MoVector2 centre;
    MeshCenterPoint(&centre, false);
    // The pan brings the mesh's centre to the cell's centre: in a cell 100 wide, a mesh centred at
    // x 30 gets an offset of 20.
    m_viewOffset = MoVector2(static_cast<float>(cell->size.x * 0.5 - centre.x),
                             static_cast<float>(cell->size.y * 0.5 - centre.y));
    // A mesh of no width or height fits at any zoom: the largest.
    const double fit = std::min(m_paintRect.Width() / width, m_paintRect.Height() / height) * 100.0;
    // Dividing by a zero width or height gives infinity or NaN, and a huge fit would not fit an
    // int, so the value is checked before the cast.
    int zoom = std::isfinite(fit) && fit < kMaxZoom ? static_cast<int>(fit) : kMaxZoom;
    // Rounded down to tens so the mesh stays inside, then doubled because applyZoomRate halves the
    // rate. A fit of 157 becomes 150 and a rate of 300, thus an m_viewScale of 150.
    zoom = zoom / 10 * 10 * 2;
    // A fit under 10 has become 0 and is raised to kMinZoom; one of 510 or more is cut to
    // kMaxZoom.
    m_zoomRate = std::clamp(zoom, kMinZoom, kMaxZoom);
    applyZoomRate();
    controls_.imageUpdated();
}

void MoMeshEditorCore::funcSelect() {
    // The modes are disabled for the Grid type in controlStates(), and a call that comes another
    // way is ignored here as well.
    if (isGridType()) return;
    controls_.setChecked(MoMeshEditorMode::Auto, false);
    controls_.setChecked(MoMeshEditorMode::Manual, false);
    controls_.setChecked(MoMeshEditorMode::Select, true);
    controls_.updateControl();
    controls_.imageUpdated();
}
