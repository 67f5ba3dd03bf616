/*
 * Copies a cell's rectangle out of a texture into a bordered grid, lets the base generator work on
 * that grid, and shifts its points back to cell pixels. The order is loadBitmap, getOuterPoints,
 * getInnerPoints, as the last needs the outline the base class stored. The static polygon tests
 * use none of this state.
 */
#include "app/model/MoAutoMesh.h"

#include "app/model/MoCellMapTexture.h"

#include <algorithm>
#include <cmath>

using auto_mesh::Point;

namespace {

using IntPoint = Point<std::int32_t>;
using DoublePoint = Point<double>;

IntPoint truncatedPoint(const MoVector2& v) { return {static_cast<std::int32_t>(v.x), static_cast<std::int32_t>(v.y)}; }

DoublePoint asDouble(const MoVector2& v) { return {v.x, v.y}; }

double crossProduct(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

double dot(double ux, double uy, double vx, double vy) { return ux * vx + uy * vy; }

} // namespace

// Each segment must have the other's ends on strictly opposite sides, which makes the product
// negative. For (0,0)–(4,4) against (0,4)–(4,0) the side values are -16 and 16 in both tests, so
// they cross.
bool auto_mesh::cross(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
    const double cdx = double(d.x) - c.x, cdy = double(d.y) - c.y;
    const bool cdStraddlesAb = crossProduct(abx, aby, double(d.x) - a.x, double(d.y) - a.y) *
                                   crossProduct(abx, aby, double(c.x) - a.x, double(c.y) - a.y) <
                               0;
    const bool abStraddlesCd = crossProduct(cdx, cdy, double(a.x) - c.x, double(a.y) - c.y) *
                                   crossProduct(cdx, cdy, double(b.x) - c.x, double(b.y) - c.y) <
                               0;
    return cdStraddlesAb && abStraddlesCd;
}

void MoAutoMesh::loadBitmap(MoCellMapTexture* texture, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
    margin = 2;
    width = std::max(width, 0);
    height = std::max(height, 0);
    image = auto_mesh::Grid(width + 2 * margin, height + 2 * margin);
    if (texture && texture->bitmap) {
        // Cell rectangles come from files: only the part inside the image is
        // read.
        const std::int32_t left = std::max(x, 0), top = std::max(y, 0);
        const std::int32_t right = std::min(x + width, texture->getWidth());
        const std::int32_t bottom = std::min(y + height, texture->getHeight());
        if (left < right && top < bottom) {
            const std::uint8_t* first = texture->lockPixels();
            const std::int32_t pitch = texture->getPitch();
            if (first) {
                for (std::int32_t row = top; row < bottom; ++row) {
                    const std::uint8_t* pixel = first + static_cast<std::ptrdiff_t>(row) * pitch + left * 4;
                    // With x = -3 the copy starts at left = 0 and lands in grid column 0 + 3 + 2 =
                    // 5, so the three missing columns stay transparent.
                    auto_mesh::Bit* bit = image[row - y + margin] + (left - x + margin);
                    for (std::int32_t column = left; column < right; ++column, pixel += 4, ++bit)
                        std::copy(pixel, pixel + 4, bit->channels);
                }
            }
            texture->unlockPixels();
        }
    }
    // The base keeps a pointer to this member, so the grid must stay in place while the generator
    // uses it.
    setBitmap(&image);
}

std::vector<DoublePoint> MoAutoMesh::toCell(const std::vector<DoublePoint>& points) const {
    std::vector<DoublePoint> result;
    result.reserve(points.size());
    // Widening can push the outline into the border, so results may be negative: grid x 0 becomes
    // -2, a centroid at 7.67 becomes 5.
    for (const DoublePoint& p : points) result.emplace_back(std::trunc(p.x - margin), std::trunc(p.y - margin));
    return result;
}

// Hides the non-virtual base method, which returns grid coordinates. toCell copies, so the stored
// outline stays in grid coordinates for the triangulation.
std::vector<DoublePoint> MoAutoMesh::getOuterPoints() { return toCell(AutoMesh::getOuterPoints()); }

std::vector<DoublePoint> MoAutoMesh::getInnerPoints() { return toCell(AutoMesh::getInnerPoints()); }

// Adjacent edges need no exclusion: their shared vertex makes a side value 0, so cross is false.
// The modulo adds the closing edge.
bool MoAutoMesh::detectCrossing(const std::vector<MoVector2>& outline) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (auto_mesh::cross(truncatedPoint(outline[i]), truncatedPoint(outline[i + 1]), truncatedPoint(outline[j]),
                                 truncatedPoint(outline[(j + 1) % n])))
                return true;
    return false;
}

double MoAutoMesh::getDistance(const DoublePoint& a, const DoublePoint& b, const DoublePoint& p) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double length = std::hypot(ex, ey);
    if (length == 0.0) return std::hypot(p.x - b.x, p.y - b.y);
    const double ux = ex / length, uy = ey / length;
    // t is how far along the edge p projects. For a (0,0) and b (10,0), p (4,3) has t = 4 and
    // perpendicular distance 3; p (13,4) has t = 13 and takes the distance to b, 5.
    const double t = dot(p.x - a.x, p.y - a.y, ux, uy);
    if (t < 0) return std::hypot(p.x - a.x, p.y - a.y);
    if (t < dot(ex, ey, ux, uy)) return std::fabs(dot(p.x - a.x, p.y - a.y, (a.y - b.y) / length, (b.x - a.x) / length));
    return std::hypot(p.x - b.x, p.y - b.y);
}

std::int32_t MoAutoMesh::nearestEdge(const std::vector<MoVector2>& outline, const MoVector2& point) {
    const std::int32_t n = static_cast<std::int32_t>(outline.size());
    if (n < 2) return 0;
    const DoublePoint p = asDouble(point);
    double best = 500.0;
    std::int32_t answer = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const DoublePoint a = asDouble(outline[(i + n - 1) % n]), b = asDouble(outline[i]);
        const DoublePoint c = asDouble(outline[(i + 1) % n]), d = asDouble(outline[(i + 2) % n]);
        const double e0x = b.x - a.x, e0y = b.y - a.y, e1x = c.x - b.x, e1y = c.y - b.y, e2x = d.x - c.x,
                     e2y = d.y - c.y;
        const double l0 = std::hypot(e0x, e0y), l1 = std::hypot(e1x, e1y), l2 = std::hypot(e2x, e2y);
        // Scaling each edge by the other two lengths makes all three equally long without a
        // division. Their sums are then perpendicular to the corner bisectors at b and c, and the
        // tests keep points between those bisectors. If one edge has no length, every sum is 0 and
        // beforeC fails.
        const double u0x = e0x * l1 * l2, u0y = e0y * l1 * l2;
        const double u1x = e1x * l0 * l2, u1y = e1y * l0 * l2;
        const double u2x = e2x * l0 * l1, u2y = e2y * l0 * l1;
        const bool afterB = dot(p.x - b.x, p.y - b.y, u0x + u1x, u0y + u1y) >= 0;
        const bool beforeC = dot(p.x - c.x, p.y - c.y, u1x + u2x, u1y + u2y) < 0;
        if (!afterB || !beforeC) continue;
        const double distance = getDistance(b, c, p);
        if (distance < best) {
            best = distance;
            // The closing edge gives 0, the same value as no match.
            answer = (i + 1) % n;
        }
    }
    return answer;
}

bool MoAutoMesh::inPolygon(const std::vector<MoVector2>& outline, const MoVector2& point) {
    const std::size_t n = outline.size();
    if (n < 2) return false;
    const IntPoint p = truncatedPoint(point);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = (i + 1) % n;
        IntPoint a = truncatedPoint(outline[i]), b = truncatedPoint(outline[next]);
        if (outline[i].y < outline[next].y) std::swap(a, b);
        // a is the end with the larger y, so c < 0 puts p at smaller x than the edge. In a square
        // from 0 to 10, p (5,5) gives -50 for the edge at x = 10 and 50 for the one at x = 0: one
        // crossing, inside.
        const std::int64_t c = std::int64_t(b.x - a.x) * (p.y - a.y) - std::int64_t(b.y - a.y) * (p.x - a.x);
        // The half-open y range keeps a vertex from counting twice where the outline passes
        // through it, and leaves out horizontal edges.
        if (c < 0 && p.y <= a.y && p.y > b.y) ++count;
    }
    return count % 2 == 1;
}
