/*
 * Builds a cell's mesh, either by triangulating an outline with inner points through poly2tri or
 * as a regular grid. CopyFromCell loads and builds, the editing methods change only the points,
 * and make must run again before the triangles match them. In make, checks come first, then the
 * triangulation, then makeIndex turns its result into meshPoints and triangles, which belong
 * together as one pair. CopyToCell hands the finished description to the edit operations. Failures
 * leave their code in gMeshErrorCode, which make and makeBox clear at their start.
 */
#include "app/editors/mesh/TestTriBuilder.h"

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAutoMesh.h"
#include "app/model/MoCell.h"
#include "platform/poly2tri/poly2tri.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

int gMeshErrorCode = 0;

namespace {

// Strictly less: points exactly 1 apart, such as (0, 0) and (1, 0), are both kept.
bool closerThanOne(const MoVector2& a, const MoVector2& b) { return MoVector2::distance(a, b) < 1.0f; }

// NaN counts as out of range: the triangulation cannot take it.
bool inCoordinateRange(const MoVector2& p) {
    constexpr float limit = TestTriBuilder::kMaxCoordinate;
    return p.x >= -limit && p.x <= limit && p.y >= -limit && p.y <= limit;
}

} // namespace

void TestTriBuilder::reset() {
    meshType = 0;
    innerPoints.clear();
    outerPoints.clear();
    triangles.clear();
}

bool TestTriBuilder::overlapping(double x, double y) const {
    // Narrowed to float first, so the comparison uses the precision in which the points are
    // stored.
    const MoVector2 point(static_cast<float>(x), static_cast<float>(y));
    for (const MoVector2& p : outerPoints)
        if (closerThanOne(p, point)) return true;
    for (const MoVector2& p : innerPoints)
        if (closerThanOne(p, point)) return true;
    return false;
}

bool TestTriBuilder::overlapping() const {
    std::vector<MoVector2> all(outerPoints);
    all.insert(all.end(), innerPoints.begin(), innerPoints.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (closerThanOne(all[i], all[j])) return true;
    return false;
}

void TestTriBuilder::CopyFromCell(const MoCell* cell) {
    if (!cell) return;
    reset();
    // Each point is tested against those already taken, so of two close points the first survives.
    // As the inner points go first, an outline point too close to one of them is the one dropped.
    for (const MoVector2& p : cell->innerPoint)
        if (!overlapping(p.x, p.y)) innerPoints.push_back(p);
    for (const MoVector2& p : cell->outerPoint)
        if (!overlapping(p.x, p.y)) outerPoints.push_back(p);
    if (cell->divtype == MoMeshDivType::polyline) {
        // poly2tri expects its extra points inside the outline, so strays go before the build.
        // reset left meshType 0, so make takes the outline path.
        eraseUselessInnerPoints();
        make();
    } else if (cell->divtype == MoMeshDivType::boxdiv) {
        // makeBox resets again, so the points copied above are replaced by the grid's.
        makeBox(cell, cell->divw, cell->divh);
    }
}

bool TestTriBuilder::make() {
    gMeshErrorCode = 0;
    if (meshType == 2) {
        makeBox(gridCell, divX, divY);
        return true;
    }
    meshType = 1;
    // An outline still being drawn is not treated as a failure: the mesh is emptied, the points
    // stay and the result is true.
    if (outerPoints.size() < 3) {
        gMeshErrorCode = 2;
        meshPoints.clear();
        triangles.clear();
        return true;
    }
    // This and the following checks return before makeIndex, so triangles and meshPoints keep the
    // previous build, still matching each other.
    if (outerPoints.size() > kMaxPoints || innerPoints.size() > kMaxPoints) {
        gMeshErrorCode = 9;
        return false;
    }
    if (!std::all_of(outerPoints.begin(), outerPoints.end(), inCoordinateRange) ||
        !std::all_of(innerPoints.begin(), innerPoints.end(), inCoordinateRange)) {
        gMeshErrorCode = 8;
        return false;
    }
    if (MoAutoMesh::detectCrossing(outerPoints)) {
        gMeshErrorCode = 7;
        return false;
    }
    // The points live until the triangles have been read.
    std::vector<std::unique_ptr<p2t::Point>> points;
    // poly2tri keeps these raw pointers without owning the points. When points grows, only the
    // owning pointers move, not the points themselves, so the addresses stay valid.
    std::vector<p2t::Point*> polyline;
    for (const MoVector2& p : outerPoints) {
        points.push_back(std::make_unique<p2t::Point>(p.x, p.y));
        polyline.push_back(points.back().get());
    }
    p2t::CDT cdt(polyline);
    for (const MoVector2& p : innerPoints) {
        points.push_back(std::make_unique<p2t::Point>(p.x, p.y));
        cdt.AddPoint(points.back().get());
    }
    try {
        cdt.Triangulate();
    } catch (const p2t::TriangulationError&) {
        // Edges that cross only off the whole pixels the check above sees.
        gMeshErrorCode = 7;
        return false;
    }
    // The triangles are owned by cdt, so they must be read while it is in scope.
    const std::vector<p2t::Triangle*> triangulation = cdt.GetTriangles();
    const bool indexed = makeIndex(triangulation);
    // Runs even if makeIndex failed, so code 3 can replace code 4.
    const bool inside = inRange(triangulation);
    return indexed && inside;
}

bool TestTriBuilder::makeIndex(const std::vector<p2t::Triangle*>& triangulation) {
    triangles.clear();
    std::map<const p2t::Point*, std::int32_t> indices;
    std::vector<MoVector2> used;
    auto indexOf = [&](const p2t::Point* point) {
        // Points are numbered in order of first use, by address. Triangles ABC and BCD become 0,
        // 1, 2 and 1, 2, 3, with four points in used.
        const auto [it, added] = indices.emplace(point, static_cast<std::int32_t>(used.size()));
        if (added) used.emplace_back(static_cast<float>(point->x), static_cast<float>(point->y));
        return it->second;
    };
    for (const p2t::Triangle* t : triangulation) {
        const std::int32_t a = indexOf(t->GetPoint(0));
        const std::int32_t b = indexOf(t->GetPoint(1));
        const std::int32_t c = indexOf(t->GetPoint(2));
        triangles.push_back({a, b, c});
    }
    // Inner points count in used as well, so this catches only a total below the outline's size:
    // three used points for an outline of four give code 4.
    if (used.size() < outerPoints.size()) {
        gMeshErrorCode = 4;
        // The new triangles would index the old points.
        triangles.clear();
        return false;
    }
    // Replaced only after the check, so a failed build leaves the old points in place.
    meshPoints = std::move(used);
    return true;
}

bool TestTriBuilder::inRange(const std::vector<p2t::Triangle*>& triangulation) {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const MoVector2& p : outerPoints) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (const p2t::Triangle* t : triangulation) {
        const p2t::Point* corners[3] = {t->GetPoint(0), t->GetPoint(1), t->GetPoint(2)};
        if (!corners[0] || !corners[1] || !corners[2]) continue;
        // The limits are inclusive and the corners were made from the same floats, so points on
        // the box's border compare equal and pass.
        for (const p2t::Point* p : corners)
            if (p->x < minX || p->x > maxX || p->y < minY || p->y > maxY) {
                gMeshErrorCode = 3;
                return false;
            }
    }
    return true;
}

void TestTriBuilder::makeBox(const MoCell* cell, int columns, int rows) {
    gMeshErrorCode = 0;
    // Comes before the null test, so a null cell also ends with no outline and no triangles.
    reset();
    if (!cell) return;
    const std::int32_t w = cell->size.x, h = cell->size.y;
    // Divisions read from a file may be 0 or negative.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // A width of 10 with 5 columns needs 20, so it becomes 2; a width of 3 still gets 1. The
    // 64-bit product keeps a huge column count from overflowing.
    if (4LL * columns > w) columns = std::max(w / 4, 1);
    if (rows > h / 4) rows = std::max(h / 4, 1);
    divX = columns;
    divY = rows;
    meshType = 2;
    const float stepX = static_cast<float>(w) / static_cast<float>(divX);
    const float stepY = static_cast<float>(h) / static_cast<float>(divY);
    float y = 0.0f;
    for (int r = 0; r <= divY; ++r) {
        float x = 0.0f;
        for (int c = 0; c <= divX; ++c) {
            // For a grid, outerPoints holds every node, row by row from the top, and not just a
            // border: 2 by 2 divisions give 9 points.
            outerPoints.emplace_back(x, y);
            x += stepX;
        }
        y += stepY;
    }
    meshPoints = outerPoints;
    const std::int32_t stride = divX + 1;
    for (std::int32_t r = 0; r < divY; ++r)
        for (std::int32_t c = 0; c < divX; ++c) {
            // With divX 2 the stride is 3, so r 1 and c 0 give corners 3, 4, 6 and 7 and the
            // triangles 3, 4, 6 and 4, 6, 7.
            const std::int32_t topLeft = r * stride + c, topRight = topLeft + 1;
            const std::int32_t bottomLeft = (r + 1) * stride + c, bottomRight = bottomLeft + 1;
            triangles.push_back({topLeft, topRight, bottomLeft});
            triangles.push_back({topRight, bottomLeft, bottomRight});
        }
}

bool TestTriBuilder::insertOuterPoint(int index, bool free, float x, float y) {
    const int count = static_cast<int>(outerPoints.size());
    MoVector2 point(x, y);
    if (!free) {
        if (index < 0 || index >= count) return false;
        // The outline is closed, so index 0 splits the edge from the last point to the first. For
        // (0, 0), (10, 0), (10, 10) index 1 gives (5, 0) and index 0 gives (5, 5).
        const MoVector2& p = index == 0 ? outerPoints.back() : outerPoints[static_cast<std::size_t>(index - 1)];
        const MoVector2& q = outerPoints[static_cast<std::size_t>(index)];
        point = MoVector2((p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f);
    } else if (index < 0 || index > count) {
        return false;
    }
    // This also stops an edge shorter than 2 from being split, as its midpoint lies closer than 1
    // to both ends: 0.75 for a length of 1.5.
    if (overlapping(point.x, point.y)) return false;
    outerPoints.insert(outerPoints.begin() + index, point);
    return true;
}

int TestTriBuilder::eraseUselessInnerPoints() {
    int removed = 0;
    if (outerPoints.size() < 3) {
        removed = static_cast<int>(innerPoints.size());
        innerPoints.clear();
        if (innerPointSelection) innerPointSelection->clear();
        return removed;
    }
    // Runs backwards so that erasing does not shift the points still to be tested.
    for (std::size_t i = innerPoints.size(); i-- > 0;)
        if (!MoAutoMesh::inPolygon(outerPoints, innerPoints[i])) {
            innerPoints.erase(innerPoints.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        }
    // Cleared as a whole, since each removal moves the indices of the points after it.
    if (removed && innerPointSelection) innerPointSelection->clear();
    return removed;
}

void TestTriBuilder::CopyToCell(MoCell* cell) const {
    if (!cell) return;
    MoCell values;
    // Starting from a full copy keeps the cell's other values as they are when ChangeCell applies
    // the set.
    values.copyFrom(*cell);
    // The number is cast directly, so meshType and the values of MoMeshDivType must stay in step.
    values.divtype = static_cast<MoMeshDivType>(meshType);
    values.ismesh = true;
    values.divw = divX;
    values.divh = divY;
    values.outerPoint = outerPoints;
    values.innerPoint = innerPoints;
    values.meshPointList = meshPoints;
    values.meshTriList.clear();
    for (const Triangle& t : triangles) values.meshTriList.emplace_back(t.a, t.b, t.c);
    // The cell is not written here directly; the change goes through the edit operations so that
    // it can be undone.
    gEditOperations->ChangeCell(cell, &values);
}
