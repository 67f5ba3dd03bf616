#pragma once
// Constrained Delaunay triangulation of a polygon, with holes and extra
// (Steiner) points inside it. Only the triangles inside the outline and
// outside every hole are kept. The caller owns the points; the triangles
// refer to them and belong to the CDT.

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace p2t {

struct Point {
    Point() = default;
    Point(double px, double py) : x(px), y(py) {}
    double x = 0.0;
    double y = 0.0;
};

class Triangle {
public:
    Triangle(Point* a, Point* b, Point* c) : points_{a, b, c} {}
    // Corner 0, 1 or 2, counter-clockwise (y upward).
    Point* GetPoint(int index) const { return points_.at(static_cast<std::size_t>(index)); }

private:
    std::array<Point*, 3> points_;
};

// Outlines whose edges cross each other cannot be triangulated.
class TriangulationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CDT {
public:
    // The closed outline, one point per vertex, without repeating the first.
    explicit CDT(const std::vector<Point*>& polyline);
    ~CDT();
    CDT(const CDT&) = delete;
    CDT& operator=(const CDT&) = delete;

    void AddHole(const std::vector<Point*>& polyline);
    void AddPoint(Point* point);
    // Throws TriangulationError when constraint edges cross.
    void Triangulate();
    // Valid until the CDT is destroyed or triangulates again. A point given
    // twice at one position appears as the first of them.
    std::vector<Triangle*> GetTriangles();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace p2t
