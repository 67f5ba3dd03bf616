// Triangulations of polygons with holes and extra points: every triangle
// inside, areas adding up to the polygon's, every vertex used as given.

#include "platform/poly2tri/poly2tri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Ring = std::vector<std::pair<double, double>>;

// Shoelace formula: positive for a counter-clockwise ring and negative for a clockwise one. The
// square of side 10 sums to 0 + 100 + 100 + 0 = 200, which gives 100.
double signedArea(const Ring& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& [x0, y0] = ring[i];
        const auto& [x1, y1] = ring[(i + 1) % ring.size()];
        sum += x0 * y1 - x1 * y0;
    }
    return sum / 2;
}

// Strictly inside by the even-odd rule (points on edges do not occur here).
bool inside(const Ring& ring, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& [xi, yi] = ring[i];
        const auto& [xj, yj] = ring[j];
        // The first condition holds only when the edge's ends lie on different sides of y, so yj -
        // yi is not zero when the division is reached. Each edge crossed to the right of the point
        // flips the answer.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Owns the points handed to the triangulation as raw pointers. Every point has its own allocation,
// so its address stays valid when the vector grows, and triangles can be checked by pointer
// identity.
class Shape {
public:
    std::vector<p2t::Point*> add(const Ring& ring) {
        std::vector<p2t::Point*> points;
        for (const auto& [x, y] : ring) {
            owned_.push_back(std::make_unique<p2t::Point>(x, y));
            points.push_back(owned_.back().get());
        }
        return points;
    }
    bool owns(const p2t::Point* p) const {
        for (const auto& o : owned_)
            if (o.get() == p) return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<p2t::Point>> owned_;
};

// The rings may run either way round; the steiner points are extra vertices that the triangles
// must use as well.
struct Case {
    const char* name;
    Ring outline;
    std::vector<Ring> holes;
    Ring steiner;
};

TEST(Poly2tri, TrianglesFillExactlyTheOutlineMinusItsHoles) {
    const Ring square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Case> cases = {
        {"square", square, {}, {}},
        {"clockwise concave", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 5}}, {}, {}},
        {"L with points", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, {}, {{1, 1}, {1, 4}, {4, 1}}},
        {"hole and points", square, {{{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, {{1, 1}, {9, 9}, {1.5, 8}}},
        {"point on an edge", square, {}, {{5, 0}, {5, 5}}},
    };
    for (const Case& c : cases) {
        // Declared before the triangulation, so the points are destroyed after it.
        Shape shape;
        p2t::CDT cdt(shape.add(c.outline));
        // The absolute value allows for outlines given clockwise: the concave one has a signed
        // area of -75. Hole areas are taken off the same way, so the square with a hole expects
        // 100 - 16 = 84.
        double expected = std::fabs(signedArea(c.outline));
        for (const Ring& hole : c.holes) {
            cdt.AddHole(shape.add(hole));
            expected -= std::fabs(signedArea(hole));
        }
        std::vector<p2t::Point*> extra = shape.add(c.steiner);
        for (p2t::Point* p : extra) cdt.AddPoint(p);
        cdt.Triangulate();
        double total = 0;
        std::set<const p2t::Point*> used;
        for (const p2t::Triangle* t : cdt.GetTriangles()) {
            Ring corners;
            for (int i = 0; i < 3; ++i) {
                const p2t::Point* p = t->GetPoint(i);
                ASSERT_TRUE(shape.owns(p)) << c.name;
                used.insert(p);
                corners.emplace_back(p->x, p->y);
            }
            const double area = signedArea(corners);
            EXPECT_GT(area, 0) << c.name;   // counter-clockwise, not degenerate
            total += area;
            // The centroid lies strictly inside its triangle. Together with the total area, this
            // tells a correct filling from one that covers a hole or leaves the outline.
            const double cx = (corners[0].first + corners[1].first + corners[2].first) / 3;
            const double cy = (corners[0].second + corners[1].second + corners[2].second) / 3;
            EXPECT_TRUE(inside(c.outline, cx, cy)) << c.name << " " << cx << "," << cy;
            for (const Ring& hole : c.holes) EXPECT_FALSE(inside(hole, cx, cy)) << c.name;
        }
        EXPECT_NEAR(total, expected, 1e-9) << c.name;
        std::size_t vertices = c.outline.size() + c.steiner.size();
        for (const Ring& hole : c.holes) vertices += hole.size();
        // The set holds each point once however many triangles share it, so equal sizes mean that
        // no given point was left out.
        EXPECT_EQ(used.size(), vertices) << c.name;
    }
}

TEST(Poly2tri, CrossingEdgesAreRefusedAndTooFewPointsGiveNothing) {
    Shape shape;
    // The edges from (0,0) to (10,10) and from (10,0) to (0,10) cross at (5,5), where no vertex
    // was given.
    p2t::CDT bowTie(shape.add({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
    EXPECT_THROW(bowTie.Triangulate(), p2t::TriangulationError);

    // None, one and two points, and then three on one line: none of these encloses an area, and
    // the result is an empty list, not an exception.
    for (const Ring& ring : {Ring{}, Ring{{1, 1}}, Ring{{0, 0}, {5, 5}}, Ring{{0, 0}, {1, 1}, {2, 2}}}) {
        p2t::CDT cdt(shape.add(ring));
        cdt.Triangulate();
        EXPECT_TRUE(cdt.GetTriangles().empty()) << ring.size();
    }
}

TEST(Poly2tri, APointGivenTwiceIsUsedOnce) {
    Shape shape;
    p2t::CDT cdt(shape.add({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    std::vector<p2t::Point*> twice = shape.add({{2, 2}, {2, 2}});
    cdt.AddPoint(twice[0]);
    cdt.AddPoint(twice[1]);
    cdt.Triangulate();
    // One inner point joined to the four corners gives four triangles. The duplicates have equal
    // coordinates, so only the pointers can tell that the first one was kept.
    ASSERT_EQ(cdt.GetTriangles().size(), 4u);
    for (const p2t::Triangle* t : cdt.GetTriangles())
        for (int i = 0; i < 3; ++i) EXPECT_NE(t->GetPoint(i), twice[1]);
}

} // namespace
