/*
 * Turns the opaque pixels of a grid into an outline and a triangle mesh. getOuterPoints traces the
 * region by alpha, marks potentials around that boundary, traces again by potential and keeps the
 * points the simplification selects. getInnerPoints triangulates the stored outline and adds
 * centroids until no triangle is too large or the passes run out, so getOuterPoints has to run
 * first.
 */
#include "app/model/MoAutoMeshGenerator.h"

#include "platform/poly2tri/poly2tri.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace auto_mesh {

CircleMap::CircleMap(std::int32_t radius, std::int32_t mode) {
    // Radius 2 in mode 1 runs from -2 to 3 on both axes, 36 offsets; in mode 0 it stops at 2, with
    // 25.
    const std::int32_t high = mode == 1 ? radius + 1 : radius;
    for (std::int32_t y = -radius; y <= high; ++y)
        for (std::int32_t x = -radius; x <= high; ++x) offsets_.emplace_back(x, y);
}

Point<std::int32_t> ContourTracingMethod::moveToStart(const Grid& grid, const Detector& detector) const {
    for (std::int32_t y = 0; y < grid.height(); ++y)
        for (std::int32_t x = 0; x < grid.width(); ++x)
            if (detector.detect(grid, Point<std::int32_t>(x, y))) return {x, y};
    return {grid.width() - 1, grid.height() - 1};
}

void ContourTracingMethod::trace(const Grid& grid, const Detector& detector, const Point<std::int32_t>& start,
                                 std::vector<Point<std::int32_t>>& out) const {
    static const Point<std::int32_t> steps[8] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    out.clear();
    std::int32_t direction = 0;
    Point<std::int32_t> current = start;
    Point<std::int32_t> second{-1, -1};
    std::int32_t repeats = 0;
    // A walk visits each boundary pixel from at most eight sides; the bound
    // only guards against a grid changed under the walk.
    const std::size_t limit = 8 * static_cast<std::size_t>(grid.width()) * grid.height() + 8;
    while (out.size() <= limit) {
        out.push_back(current);
        const Point<std::int32_t> previous = current;
        // The search turns from down-left through down and right, starting two steps before the
        // last direction taken. After a move, the seventh try is the step straight back, so a line
        // one pixel wide is walked out and back.
        for (std::int32_t k = 0; k < 7; ++k) {
            const std::int32_t d = (direction + k) % 8;
            const Point<std::int32_t> candidate(current.x + steps[d].x, current.y + steps[d].y);
            // The bounds test has to come first: detect flattens the point to an index, and x = -1
            // would read the end of the row above.
            if (grid.contains(candidate) && detector.detect(grid, candidate)) {
                if (out.size() == 1) second = candidate;
                current = candidate;
                direction = (d + 6) % 8;
                break;
            }
        }
        if (current == previous) return;
        // Passing start again is not enough, since a boundary may touch it in mid-walk; the step
        // from start to second must occur twice. For pixels 1, 2, 3 in a row the walk is 1, 2, 3,
        // 2, 1, and the last 1 is popped.
        if (current == second && previous == start && ++repeats == 2) {
            out.pop_back();
            return;
        }
    }
}

void LabelingMethod::label(Grid& grid, const CircleMap& circle, const std::vector<Point<std::int32_t>>& points) const {
    for (const Point<std::int32_t>& point : points)
        for (const Point<std::int32_t>& offset : circle.offsets()) {
            const Point<std::int32_t> p(point.x + offset.x, point.y + offset.y);
            if (grid.contains(p)) grid[p.y][p.x].potential = 1.0;
        }
}

double DouglasPeucker::getDistance(const Points& points, std::int32_t first, std::int32_t last,
                                   std::int32_t index) const {
    const Point<std::int32_t>& s = points[first];
    const Point<std::int32_t>& e = points[last];
    const Point<std::int32_t>& p = points[index];
    const double length = std::hypot(double(e.x - s.x), double(e.y - s.y));
    // A boundary can pass one pixel twice: with no line, the distance to it.
    if (length == 0.0) return std::hypot(double(p.x - s.x), double(p.y - s.y));
    return std::fabs(double(s.x - p.x) * (e.y - s.y) / length + double(s.y - p.y) * (s.x - e.x) / length);
}

void DouglasPeucker::douglasPeucker(const Points& points, std::int32_t first, std::int32_t last, double epsilon,
                                    double splitLength, std::set<std::int32_t>& out) const {
    double largest = 0.0;
    std::int32_t farthest = first;
    for (std::int32_t i = first + 1; i < last; ++i) {
        const double distance = getDistance(points, first, last, i);
        if (distance > largest) {
            largest = distance;
            farthest = i;
        }
    }
    if (largest > epsilon) {
        out.insert(farthest);
        douglasPeucker(points, first, farthest, epsilon, splitLength, out);
        douglasPeucker(points, farthest, last, epsilon, splitLength, out);
    } else {
        split(points, first, last, splitLength, out);
    }
}

void DouglasPeucker::split(const Points& points, std::int32_t first, std::int32_t last, double splitLength,
                           std::set<std::int32_t>& out) const {
    // Neighbours cannot be split further (and a split length below 1 would
    // otherwise never end).
    if (last - first < 2) return;
    const double d = std::max(std::abs(points[first].x - points[last].x), std::abs(points[first].y - points[last].y));
    if (d <= splitLength) return;
    // Halving goes by index, not by length, so the new point is a real boundary pixel: 0 and 9
    // give 4.
    const std::int32_t mid = (first + last) / 2;
    out.insert(mid);
    split(points, first, mid, splitLength, out);
    split(points, mid, last, splitLength, out);
}

void DouglasPeucker::approxPoly(const Points& points, double epsilon, double splitLength,
                                std::set<std::int32_t>& out) const {
    out.clear();
    out.insert(0);
    if (points.empty()) return;
    douglasPeucker(points, 0, static_cast<std::int32_t>(points.size()) - 1, epsilon, splitLength, out);
}

std::vector<Point<double>>& AutoMesh::getOuterPoints() {
    outerPoints_.clear();
    if (!bitmap_) return outerPoints_;
    Grid& grid = *bitmap_;
    const CircleMap circle(static_cast<std::int32_t>(margin_), 1);
    const ContourTracingMethod tracing;
    const AlphaDetector alpha;
    const Point<std::int32_t> start = tracing.moveToStart(grid, alpha);
    // An empty grid also ends here, its corner being (-1, -1), so nothing below gets a start
    // outside the grid.
    if (start == Point<std::int32_t>(grid.width() - 1, grid.height() - 1)) return outerPoints_;
    std::vector<Point<std::int32_t>> boundary;
    tracing.trace(grid, alpha, start, boundary);
    // Clears potentials left by an earlier run, so this has to precede label. Opaque pixels of
    // other regions are set too, and a region that the widening touches joins the outline.
    for (std::int32_t i = 0; i < grid.width() * grid.height(); ++i) {
        Bit& bit = grid.at(i);
        bit.inside = bit.alpha() > 0;
        bit.potential = bit.inside ? 1.0 : 0.0;
    }
    LabelingMethod().label(grid, circle, boundary);
    const PotentialDetector potential;
    // The start is searched anew because widening moves it: a lone pixel at (5,5) with margin 2
    // marks 3 to 8 on both axes, so this walk starts at (3,3).
    tracing.trace(grid, potential, tracing.moveToStart(grid, potential), boundary);
    std::set<std::int32_t> kept;
    DouglasPeucker().approxPoly(boundary, epsilon_, space_, kept);
    // The set iterates in ascending index, which keeps the points in boundary order.
    for (const std::int32_t index : kept) outerPoints_.emplace_back(boundary[index].x, boundary[index].y);
    return outerPoints_;
}

std::vector<Point<double>>& AutoMesh::getInnerPoints() {
    innerPoints_.clear();
    if (outerPoints_.size() < 3) return innerPoints_;
    for (int pass = 0; pass < 10; ++pass) {
        // createMesh appends, so the previous pass's triangles go first; the inner points stay and
        // refine the next pass.
        triangles_.clear();
        createMesh();
        bool added = false;
        for (Triangle& t : triangles_) {
            // Twice the real area: a right triangle with legs 3 and 4 gives 12, and area_ is
            // compared with that.
            t.area = std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x));
            if (area_ < t.area) {
                innerPoints_.emplace_back((t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3);
                added = true;
            }
        }
        if (!added) break;
    }
    return innerPoints_;
}

void AutoMesh::createMesh() {
    // The triangulation holds raw pointers to these points; declared before cdt, they are
    // destroyed after it.
    std::vector<std::unique_ptr<p2t::Point>> owned;
    std::vector<p2t::Point*> outline;
    for (const Point<double>& p : outerPoints_) {
        owned.push_back(std::make_unique<p2t::Point>(p.x, p.y));
        outline.push_back(owned.back().get());
    }
    p2t::CDT cdt(outline);
    for (const Point<double>& p : innerPoints_) {
        owned.push_back(std::make_unique<p2t::Point>(p.x, p.y));
        cdt.AddPoint(owned.back().get());
    }
    try {
        cdt.Triangulate();
    } catch (const p2t::TriangulationError&) {
        // Nothing is appended, so getInnerPoints finds no large triangle and ends its passes.
        return;
    }
    for (const p2t::Triangle* t : cdt.GetTriangles()) {
        const auto corner = [t](int i) { return Point<double>(t->GetPoint(i)->x, t->GetPoint(i)->y); };
        triangles_.push_back({corner(0), corner(1), corner(2), 0.0});
    }
}

} // namespace auto_mesh
