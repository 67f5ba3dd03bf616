// The mesh editor's canvas: the view transform, painting, hit tests, the
// selection lists, point creation and the mouse modes.
#include "app/editors/mesh/MoMeshEditorCore.h"

#include "app/foundation/MoModule.h"
#include "app/geometry/MoGeometry.h"
#include "app/model/MoCell.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the cell with its mesh and turns mouse input into selections, moves and new points.
// paint() derives the view origin from the canvas rectangle, zoom and offset, and the mouse
// handlers use that same origin, so their conversions match what was last painted. mouseDown picks
// a gesture and records it in flags, mouseMove updates it, and mouseUp finishes it, the last two
// testing the flags in the same order. A drag changes only an offset until release, when the
// points themselves are moved. Selections are held as indices into the edited mesh's outer and
// inner lists.
constexpr TAlphaColor kTriangleColor = 0xFF808080;
constexpr TAlphaColor kEdgeColor = 0xFFFFFFFF;
constexpr TAlphaColor kInsertEdgeColor = 0xFF00FFFF;
constexpr TAlphaColor kSelectedColor = 0xFFFF0000;
constexpr TAlphaColor kOuterPointColor = 0xFF00FF00;
constexpr TAlphaColor kLastPushbackPointColor = 0xFF0080FF;
constexpr TAlphaColor kInnerPointColor = 0xFF008000;
constexpr TAlphaColor kRubberBandColor = 0xFFFFFF00;
constexpr TAlphaColor kPreviewTriangleColor = 0x80FF8000;
constexpr TAlphaColor kPreviewPointColor = 0xFFFF8000;

// An index of -1 means no point was hit and never counts as selected.
bool contains(const std::vector<int>& list, int index) {
    return index != -1 && std::find(list.begin(), list.end(), index) != list.end();
}

void add(std::vector<int>& list, int index) {
    if (index != -1 && !contains(list, index)) list.push_back(index);
}

void remove(std::vector<int>& list, int index) {
    if (index == -1) return;
    const auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) list.erase(it);
}

// With -1 nothing happens: contains() denies it and add() ignores it. mouseDown relies on this to
// pass both hit results unchecked.
void toggle(std::vector<int>& list, int index) {
    if (contains(list, index)) remove(list, index);
    else add(list, index);
}

// dx and dy are control units from the view origin, and the points are scaled to match, so the hit
// radius stays the same on screen at any zoom. At scale 4 the point (10, 5) is tested at (40, 20).
// Where circles overlap, the lowest index wins.
int hitIndex(const std::vector<MoVector2>& points, float scale, float dx, float dy) {
    const MoVector2 at(dx, dy);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (MoIsPointInCircle(at, MoMeshEditorCore::kHitRadius, MoVector2(points[i].x * scale, points[i].y * scale)))
            return static_cast<int>(i);
    return -1;
}

// Cuts toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
MoVector2 truncatedPoint(const MoVector2& p) { return MoVector2(std::trunc(p.x), std::trunc(p.y)); }

} // namespace

// ---- View ----

MoVector2 MoMeshEditorCore::toCell(float x, float y) const {
    // The inverse of toControl, valid for the origin of the last paint. With an origin of 50 and a
    // scale of 2, control x 90 is cell x 20.
    const float s = viewScale();
    return MoVector2(static_cast<float>((x - m_originX) / s), static_cast<float>((y - m_originY) / s));
}

TPointF MoMeshEditorCore::toControl(const MoVector2& p) const {
    const float s = viewScale();
    return TPointF(static_cast<float>(p.x * s + m_originX), static_cast<float>(p.y * s + m_originY));
}

// Both painting and the final move in mouseUp go through here, so a point is dropped exactly where
// it was drawn. The offset is in cell units, and snapping applies to the moved position, not to
// the offset.
MoVector2 MoMeshEditorCore::shownPosition(const MoVector2& point, bool selected) const {
    if (!selected) return point;
    MoVector2 moved(point.x + m_dragDelta.x, point.y + m_dragDelta.y);
    return m_dragSnap ? truncatedPoint(moved) : moved;
}

void MoMeshEditorCore::drawLine(TCanvas* canvas, TPointF a, TPointF b, float opacity) const {
    // Only the part inside the canvas (and a margin wider than any stroke)
    // is stroked: at a high zoom most of a big mesh lies outside, and long
    // lines cost by their whole length.
    const TRectF& r = cullRect_;
    // Clips the line in parameter form, with from and to as fractions of its length. For sides at
    // 0 and 100, a level line from x -50 to 150 has dx 200: the left side gives from = 50 / 200 =
    // 0.25, the right side to = 150 / 200 = 0.75, and x 0 to 100 is stroked.
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    double from = 0, to = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.X) - r.Left, double(r.Right) - a.X, double(a.Y) - r.Top, double(r.Bottom) - a.Y};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side, so there is no crossing to divide for. It is either
        // wholly outside or not limited by this side.
        if (p[i] == 0) {
            if (q[i] < 0) return;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this side, a positive one that it leaves. Once
        // the entry lies past the exit, no part is inside.
        if (p[i] < 0) from = std::max(from, t);
        else to = std::min(to, t);
        if (from > to) return;
    }
    const TPointF start(float(a.X + from * dx), float(a.Y + from * dy));
    const TPointF end(float(a.X + to * dx), float(a.Y + to * dy));
    // An end that was not cut keeps its given coordinates rather than a recomputed value.
    canvas->DrawLine(from > 0 ? start : a, to < 1 ? end : b, opacity);
}

// The radius is in control units, so dots keep their size at any zoom. The test includes the
// radius, so a dot whose centre is just outside is still drawn.
void MoMeshEditorCore::drawPoint(TCanvas* canvas, const MoVector2& cellPoint, float radius, TAlphaColor color) const {
    const TPointF at = toControl(cellPoint);
    const TRectF& r = cullRect_;
    if (at.X + radius < r.Left || at.X - radius > r.Right || at.Y + radius < r.Top || at.Y - radius > r.Bottom) return;
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillEllipse(TRectF(at.X - radius, at.Y - radius, at.X + radius, at.Y + radius), 1.0f);
}

void MoMeshEditorCore::paint(TCanvas* canvas, const TRectF& rect) {
    if (m_isClosed || !cell) return;
    m_paintRect = rect;
    // Must be set before any drawLine or drawPoint call, since both cull against it.
    cullRect_ = TRectF(rect.Left - 4, rect.Top - 4, rect.Right + 4, rect.Bottom + 4);
    canvas->BeginScene();
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(m_BGColor.toARGB());
    canvas->FillRect(rect, 1.0f);

    const float s = viewScale();
    const float width = static_cast<float>(cell->size.x), height = static_cast<float>(cell->size.y);
    // The cell is centred in the rectangle and then shifted by the view offset, which is in cell
    // units and so is scaled. For a canvas 400 wide, a cell 100 wide, scale 2 and offset 10, the
    // origin is 200 - 100 + 20 = 120. Everything below, and the mouse handlers, depend on it.
    const double cx = (rect.Left + rect.Right) / 2.0, cy = (rect.Top + rect.Bottom) / 2.0;
    m_originX = cx - width * s / 2.0 + m_viewOffset.x * s;
    m_originY = cy - height * s / 2.0 + m_viewOffset.y * s;

    if (m_textureBitmap && !m_textureBitmap->IsEmpty()) {
        // The texture is shifted back by the cell's position in it, so the cell's own area lands
        // on the origin. At position 30 and scale 2 the texture starts 60 to the left.
        const float left = static_cast<float>(m_originX - cell->pos.x * s);
        const float top = static_cast<float>(m_originY - cell->pos.y * s);
        canvas->DrawBitmap(m_textureBitmap.get(), m_textureBitmap->BoundsF(),
                           TRectF(left, top, left + m_textureBitmap->Width() * s, top + m_textureBitmap->Height() * s),
                           m_imageOpacity, true);
    }
    if (m_cellBitmap && !m_cellBitmap->IsEmpty()) {
        const TPointF origin(static_cast<float>(m_originX), static_cast<float>(m_originY));
        canvas->DrawBitmap(m_cellBitmap.get(), m_cellBitmap->BoundsF(),
                           TRectF(origin.X, origin.Y, origin.X + width * s, origin.Y + height * s), m_imageOpacity,
                           true);
    }

    const bool preview = isPreviewState();
    const TestTriBuilder& shown = preview ? *previewBuilder : *editBuilder;
    if (!preview && m_isDragging) {
        // The triangles would lag behind the moved points.
    } else {
        canvas->Stroke()->SetKind(TBrushKind::Solid);
        canvas->Stroke()->SetColor(preview ? kPreviewTriangleColor : kTriangleColor);
        canvas->Stroke()->SetThickness(preview ? 2.0f : 1.0f);
        const std::size_t count = shown.meshPoints.size();
        for (const TestTriBuilder::Triangle& t : shown.triangles) {
            // A triangle with a corner outside meshPoints is skipped, so the lookups below stay in
            // range.
            const std::int32_t corners[3] = {t.a, t.b, t.c};
            if (std::any_of(std::begin(corners), std::end(corners),
                            [count](std::int32_t i) { return i < 0 || static_cast<std::size_t>(i) >= count; }))
                continue;
            for (int k = 0; k < 3; ++k)
                drawLine(canvas, toControl(shown.meshPoints[static_cast<std::size_t>(corners[k])]),
                         toControl(shown.meshPoints[static_cast<std::size_t>(corners[(k + 1) % 3])]), 1.0f);
        }
    }
    if (preview) {
        // The preview shows only its outline points besides the triangles. This early return needs
        // its own EndScene to match BeginScene.
        for (const MoVector2& p : previewBuilder->outerPoints) drawPoint(canvas, p, 2.0f, kPreviewPointColor);
        canvas->EndScene();
        return;
    }

    if (editBuilder->meshType == 1) {
        const std::vector<MoVector2>& outline = editBuilder->outerPoints;
        const std::size_t n = outline.size();
        // Positions are worked out once with the drag offset applied, so edges and dots move
        // together during a drag.
        std::vector<MoVector2> at;
        at.reserve(n);
        for (std::size_t i = 0; i < n; ++i) at.push_back(shownPosition(outline[i], isPolylineSelect(int(i))));
        // The highlighted edge shows where the next outline point would go, so it appears only
        // while the outline tool can add one.
        const bool outlineTool = m_pointType == 0 && !controls_.isChecked(MoMeshEditorMode::Select) && !isGridType();
        const bool insert = controls_.isInsertMethod();
        const bool insertActive = insert && outlineTool && !m_isRectSelecting;
        const bool pushbackActive = !insert && outlineTool;
        canvas->Stroke()->SetThickness(2.0f);
        // Edge k joins point k - 1 to point k, and edge 0 closes the outline from the last point
        // to the first. A point added at the end splits that closing edge, which is why edge 0 is
        // highlighted when not inserting.
        auto edge = [&](std::size_t k, const MoVector2& from, const MoVector2& to) {
            const bool cyan = (insertActive && static_cast<int>(k) == m_insertEdge) || (k == 0 && pushbackActive);
            canvas->Stroke()->SetColor(cyan ? kInsertEdgeColor : kEdgeColor);
            drawLine(canvas, toControl(from), toControl(to), 0.7f);
        };
        for (std::size_t k = 1; k < n; ++k) edge(k, at[k - 1], at[k]);
        if (n > 0) edge(0, at[n - 1], at[0]);
        for (std::size_t i = 0; i < n; ++i) {
            // The larger red dot goes first, so the smaller one on top leaves it visible as a
            // ring.
            if (isPolylineSelect(int(i))) drawPoint(canvas, at[i], 4.0f, kSelectedColor);
            drawPoint(canvas, at[i], 2.0f, !insert && i + 1 == n ? kLastPushbackPointColor : kOuterPointColor);
        }
        const std::vector<MoVector2>& inner = editBuilder->innerPoints;
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const bool selected = isInnerPointSelect(int(i));
            const MoVector2 p = shownPosition(inner[i], selected);
            if (selected) drawPoint(canvas, p, 4.0f, kSelectedColor);
            drawPoint(canvas, p, 2.0f, kInnerPointColor);
        }
    }

    // The corners are in cell units, and nothing is drawn until they differ. Taking the minimum
    // and maximum lets the band be pulled in any direction.
    if (m_isRectSelecting && (m_pressPos.x != m_rectSelectEnd.x || m_pressPos.y != m_rectSelectEnd.y)) {
        const TPointF a = toControl(m_pressPos), b = toControl(m_rectSelectEnd);
        const TRectF band(std::trunc(std::min(a.X, b.X)), std::trunc(std::min(a.Y, b.Y)),
                          std::trunc(std::max(a.X, b.X)), std::trunc(std::max(a.Y, b.Y)));
        canvas->Stroke()->SetColor(kRubberBandColor);
        canvas->Stroke()->SetThickness(1.0f);
        canvas->DrawRect(band, 0, 0, TCanvas::AllCorners, 1.0f);
    }
    canvas->EndScene();
}

// ---- Hit tests and selections ----

int MoMeshEditorCore::isPolylinePoint(float dx, float dy) const {
    // Tests the edited mesh, never the preview, and at its stored positions without a drag offset.
    return hitIndex(editBuilder->outerPoints, viewScale(), dx, dy);
}

int MoMeshEditorCore::isInnerPointPoint(float dx, float dy) const {
    return hitIndex(editBuilder->innerPoints, viewScale(), dx, dy);
}

void MoMeshEditorCore::SelectClear() {
    // Needed before the point lists are rebuilt, as old indices would then name other points.
    m_selectedOuterPoints.clear();
    m_selectedInnerPoints.clear();
}

void MoMeshEditorCore::addPolylineSelect(int index) { add(m_selectedOuterPoints, index); }
void MoMeshEditorCore::addInnerPointSelect(int index) { add(m_selectedInnerPoints, index); }
void MoMeshEditorCore::cancelPolylineSelect(int index) { remove(m_selectedOuterPoints, index); }
void MoMeshEditorCore::cancelInnerPointSelect(int index) { remove(m_selectedInnerPoints, index); }
bool MoMeshEditorCore::isPolylineSelect(int index) const { return contains(m_selectedOuterPoints, index); }
bool MoMeshEditorCore::isInnerPointSelect(int index) const { return contains(m_selectedInnerPoints, index); }

// ---- Point creation ----

bool MoMeshEditorCore::pointCreate(float x, float y) {
    TestTriBuilder& builder = *editBuilder;
    // A mesh of type 2 is emptied and becomes type 1 before it takes a point. The points are not
    // triangulated here, so callers run make() afterwards.
    if (builder.meshType == 2) {
        builder.reset();
        builder.meshType = 1;
    }
    if (m_pointType == 1) {
        if (builder.overlapping(x, y)) return false;
        builder.innerPoints.emplace_back(x, y);
        return true;
    }
    // Insertion needs an outline of at least three points. Until then new points are appended,
    // even with the insert method chosen.
    if (controls_.isInsertMethod() && builder.outerPoints.size() >= 3) return VertexFreeInsert(x, y);
    if (builder.overlapping(x, y)) return false;
    builder.outerPoints.emplace_back(x, y);
    return true;
}

bool MoMeshEditorCore::VertexFreeInsert(float x, float y) {
    const int edge = MoAutoMesh::nearestEdge(editBuilder->outerPoints, MoVector2(x, y));
    return editBuilder->insertOuterPoint(edge, true, x, y);
}

// ---- Mouse ----

void MoMeshEditorCore::clearFlag() {
    // Ends whichever gesture is running without touching the selection or the drag offset.
    m_isDragCreating = false;
    m_isRectSelecting = false;
    m_isPanning = false;
    m_isDragging = false;
    m_isDeselectPending = false;
}

void MoMeshEditorCore::mouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    controls_.focusBackground();
    if (isPreviewState()) {
        clearFlag();
        return;
    }
    const MoVector2 p = toCell(x, y);
    const float dx = static_cast<float>(x - m_originX), dy = static_cast<float>(y - m_originY);
    m_hitOuterPoint = isPolylinePoint(dx, dy);
    m_hitInnerPoint = isInnerPointPoint(dx, dy);
    controls_.setCanvasPressed(true);
    // Tested before the mode checks, so panning also works on a grid mesh. The press position is
    // kept in control units here, as it is for a move, while the selection rectangle keeps it in
    // cell units.
    if (button == mbMiddle || controls_.isSpaceDown()) {
        clearFlag();
        m_isPanning = true;
        controls_.setCanvasCursor(crSizeAll);
        m_pressPos = MoVector2(x, y);
        return;
    }
    if (isGridType() || controls_.isChecked(MoMeshEditorMode::Auto)) return;
    const bool hit = m_hitOuterPoint != -1 || m_hitInnerPoint != -1;
    // A press on a point never starts a rectangle, so points can still be moved in select mode.
    // The earlier selection is dropped at once.
    if ((controls_.isChecked(MoMeshEditorMode::Select) || shift.Contains(ssShift)) && !hit) {
        clearFlag();
        SelectClear();
        m_isRectSelecting = true;
        m_pressPos = m_rectSelectEnd = p;
        return;
    }
    const bool anySelected = !m_selectedOuterPoints.empty() || !m_selectedInnerPoints.empty();
    auto startMove = [&] {
        clearFlag();
        m_isDragging = true;
        m_pressPos = MoVector2(x, y);
        controls_.imageUpdated();
    };
    // Prepares the move for a press on a point that is already selected. That case returns further
    // down without calling startMove, so this is where its drag begins.
    if (hit && anySelected) {
        m_isDragging = true;
        m_pressPos = MoVector2(x, y);
    }
    if (MoContainsCtrl(shift, true)) {
        // Only the list that was hit changes; the other call receives -1 and does nothing.
        toggle(m_selectedOuterPoints, m_hitOuterPoint);
        toggle(m_selectedInnerPoints, m_hitInnerPoint);
        startMove();
        return;
    }
    // Pressing an unselected point replaces the selection with it. If an outer and an inner point
    // are both hit, the outer one is taken.
    if (hit && !isPolylineSelect(m_hitOuterPoint) && !isInnerPointSelect(m_hitInnerPoint)) {
        SelectClear();
        if (m_hitOuterPoint != -1) addPolylineSelect(m_hitOuterPoint);
        else addInnerPointSelect(m_hitInnerPoint);
        startMove();
        return;
    }
    // The point is already selected, so the whole selection is kept and moves as a group.
    if (hit) {
        controls_.imageUpdated();
        return;
    }
    // With a selection present, a press on empty space only asks for it to be cleared, which
    // happens on release. No point is created.
    if (anySelected) {
        clearFlag();
        m_isDeselectPending = true;
        controls_.imageUpdated();
        return;
    }
    // Saved once per stroke, so the points added while dragging on share this one save.
    save();
    SelectClear();
    pointCreate(p.x, p.y);
    editBuilder->make();
    controls_.normaliseRepeatInterval();
    m_dragCreateCount = 0;
    clearFlag();
    m_isDragCreating = true;
    controls_.imageUpdated();
}

void MoMeshEditorCore::mouseMove(TShiftState shift, float x, float y) {
    const float s = viewScale();
    if (m_isPanning) {
        // Each move adds the step since the last event, divided by the scale to get cell units.
        // The press position then moves along, or earlier steps would be counted again.
        m_viewOffset.x += (x - m_pressPos.x) / s;
        m_viewOffset.y += (y - m_pressPos.y) / s;
        m_pressPos = MoVector2(x, y);
        controls_.imageUpdated();
        return;
    }
    const MoVector2 p = toCell(x, y);
    m_hoverPos = truncatedPoint(p);
    const int edge = MoAutoMesh::nearestEdge(editBuilder->outerPoints, m_hoverPos);
    // Repaints only when the nearest edge changes, not on every pointer move.
    if (edge != m_insertEdge) {
        m_insertEdge = edge;
        controls_.repaintCanvas();
    }
    if (m_isRectSelecting) {
        m_rectSelectEnd = p;
        controls_.imageUpdated();
        return;
    }
    if (m_isDragCreating) {
        ++m_dragCreateCount;
        const int interval = static_cast<int>(controls_.boxValue(MoMeshEditorBox::RepeatInterval));
        // Counts move events, not distance: an interval of 5 adds points at the 5th, 10th and 15th
        // event after the press. An interval of 0 or less adds none and also avoids a modulo by
        // zero.
        if (interval > 0 && m_dragCreateCount % interval == 0) {
            const MoVector2 at = shift.Contains(ssShift) ? truncatedPoint(p) : p;
            pointCreate(at.x, at.y);
            editBuilder->make();
            controls_.imageUpdated();
        }
        return;
    }
    if (m_isDragging) {
        // Measured from the press position, which stays fixed here, so the offset is the whole
        // distance and does not build up rounding. A pull of 30 at scale 2 is 15 cell units.
        m_dragDelta = MoVector2((x - m_pressPos.x) / s, (y - m_pressPos.y) / s);
        m_dragSnap = shift.Contains(ssShift);
        controls_.imageUpdated();
        return;
    }
    const float dx = static_cast<float>(x - m_originX), dy = static_cast<float>(y - m_originY);
    m_hitOuterPoint = isPolylinePoint(dx, dy);
    m_hitInnerPoint = isInnerPointPoint(dx, dy);
    controls_.setCanvasCursor(m_hitOuterPoint != -1 || m_hitInnerPoint != -1 ? crSizeAll : crDefault);
}

void MoMeshEditorCore::mouseUp(TShiftState, float, float) {
    if (m_isPanning) {
        controls_.setCanvasCursor(crDefault);
        controls_.setCanvasPressed(false);
        m_isPanning = false;
        controls_.imageUpdated();
    } else if (m_isRectSelecting) {
        m_isRectSelecting = false;
        controls_.setCanvasPressed(false);
        // Orders the corners for any drag direction. Points lying on the border count as inside.
        const float left = std::min(m_pressPos.x, m_rectSelectEnd.x), right = std::max(m_pressPos.x, m_rectSelectEnd.x);
        const float top = std::min(m_pressPos.y, m_rectSelectEnd.y), bottom = std::max(m_pressPos.y, m_rectSelectEnd.y);
        auto inside = [&](const MoVector2& p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };
        for (std::size_t i = 0; i < editBuilder->outerPoints.size(); ++i)
            if (inside(editBuilder->outerPoints[i])) addPolylineSelect(static_cast<int>(i));
        for (std::size_t i = 0; i < editBuilder->innerPoints.size(); ++i)
            if (inside(editBuilder->innerPoints[i])) addInnerPointSelect(static_cast<int>(i));
        m_rectSelectEnd = MoVector2(0, 0);
        controls_.updateControl();
        controls_.imageUpdated();
    } else if (m_isDragCreating) {
        // While the stroke ran, only make() was called after each point; the full build is done
        // once at its end.
        build(false);
        m_isDragCreating = false;
        controls_.setCanvasPressed(false);
        controls_.updateControl();
        controls_.imageUpdated();
    } else if (m_isDragging) {
        // Must come before the points change, since a rejected move ends in cancel().
        save();
        TestTriBuilder& builder = *editBuilder;
        // Each selected point is taken out, tested against all the others as
        // they are at that moment and put back at its index.
        auto moveSelected = [&](std::vector<MoVector2>& points, const std::vector<int>& selected) {
            // Putting each point back at its own index keeps the remaining selected indices valid.
            for (int i : selected) {
                if (i < 0 || static_cast<std::size_t>(i) >= points.size()) continue;
                const MoVector2 to = shownPosition(points[static_cast<std::size_t>(i)], true);
                points.erase(points.begin() + i);
                // The point taken out is not put back here, so the list is one short and the
                // caller has to go to cancel() instead of building.
                if (builder.overlapping(to.x, to.y)) return false;
                points.insert(points.begin() + i, to);
            }
            return true;
        };
        // The inner points are not touched when an outer one was rejected, so one overlap rejects
        // the whole move.
        const bool ok = moveSelected(builder.outerPoints, m_selectedOuterPoints) &&
                        moveSelected(builder.innerPoints, m_selectedInnerPoints);
        if (!ok || (m_dragDelta.x == 0 && m_dragDelta.y == 0)) cancel();
        else build(false);
        // Cleared only after the move has used it. Left set, it would shift the selected points a
        // second time when painted.
        m_dragDelta = MoVector2(0, 0);
        controls_.updateControl();
        controls_.imageUpdated();
        m_isDragging = false;
        controls_.setCanvasPressed(false);
    } else if (m_isDeselectPending) {
        SelectClear();
        m_isDeselectPending = false;
        controls_.setCanvasPressed(false);
        controls_.updateControl();
        controls_.imageUpdated();
    }
}

void MoMeshEditorCore::mouseWheel(int delta) {
    // The zoom changes in steps of 20 and stops at its limits. A delta of 0 counts as zooming out.
    m_zoomRate = delta > 0 ? std::min(m_zoomRate + 20, kMaxZoom) : std::max(m_zoomRate - 20, kMinZoom);
    applyZoomRate();
    controls_.imageUpdated();
}

void MoMeshEditorCore::click() {
    // mouseDown ignores presses in the preview, so a click there is answered with a message. The
    // code is set first, before errorMessageDisp() is called.
    if (!isPreviewState()) return;
    gMeshErrorCode = 5;
    errorMessageDisp();
    clearFlag();
}

void MoMeshEditorCore::mouseLeave() {
    // No edge has index -1, so the insertion highlight disappears until the pointer moves over the
    // canvas again.
    m_insertEdge = -1;
    controls_.repaintCanvas();
}
