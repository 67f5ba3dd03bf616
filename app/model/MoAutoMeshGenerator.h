#pragma once
// Automatic meshes from the alpha channel of a pixel grid: the outline of
// the first opaque region, widened by a margin and simplified, and inner
// points added where triangles stay too large.

#include <cstdint>
#include <set>
#include <vector>

namespace auto_mesh {

template <typename T>
struct Point {
    Point() = default;
    Point(T px, T py) : x(px), y(py) {}
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
    T x{};
    T y{};
};

// One grid element: the pixel's four bytes in memory order (the fourth is
// alpha), a potential and an inside flag.
struct Bit {
    Bit() = default;
    Bit(std::uint8_t c0, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, double p, bool in)
        : channels{c0, c1, c2, c3}, potential(p), inside(in) {}
    std::uint8_t alpha() const { return channels[3]; }
    std::uint8_t channels[4] = {0, 0, 0, 0};
    double potential = 0.0;
    bool inside = false;
};

// Width × height elements, row after row; index y × width + x.
template <typename T>
class Mat2D {
public:
    Mat2D() = default;
    Mat2D(std::int32_t width, std::int32_t height)
        : elements_(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0)),
          width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {}

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    T* operator[](std::int32_t row) { return elements_.data() + static_cast<std::size_t>(row) * width_; }
    const T* operator[](std::int32_t row) const { return elements_.data() + static_cast<std::size_t>(row) * width_; }
    T& at(std::int32_t index) { return elements_[static_cast<std::size_t>(index)]; }
    const T& at(std::int32_t index) const { return elements_[static_cast<std::size_t>(index)]; }
    bool contains(const Point<std::int32_t>& p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }

private:
    std::vector<T> elements_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

using Grid = Mat2D<Bit>;

struct Triangle {
    Point<double> a, b, c;
    double area = 0.0;   // doubled area, set by getInnerPoints
};

// The square of offsets around a pixel that widening marks: radius on each
// side (mode 0), or one more to the right and below (mode 1), rows outer.
class CircleMap {
public:
    CircleMap(std::int32_t radius, std::int32_t mode);
    const std::vector<Point<std::int32_t>>& offsets() const { return offsets_; }

private:
    std::vector<Point<std::int32_t>> offsets_;
};

class Detector {
public:
    virtual ~Detector() = default;
    virtual bool detect(const Grid& grid, std::int32_t index) const = 0;
    bool detect(const Grid& grid, const Point<std::int32_t>& p) const { return detect(grid, p.y * grid.width() + p.x); }
};

class AlphaDetector : public Detector {
public:
    using Detector::detect;
    bool detect(const Grid& grid, std::int32_t index) const override { return grid.at(index).alpha() > 0; }
};

class PotentialDetector : public Detector {
public:
    using Detector::detect;
    bool detect(const Grid& grid, std::int32_t index) const override { return grid.at(index).potential > 0.0; }
};

class ContourTracingMethod {
public:
    // The first accepted pixel in row order; (width − 1, height − 1) when none.
    Point<std::int32_t> moveToStart(const Grid& grid, const Detector& detector) const;
    // The closed 8-connected boundary of the region holding start, without
    // repeating start at the end.
    void trace(const Grid& grid, const Detector& detector, const Point<std::int32_t>& start,
               std::vector<Point<std::int32_t>>& out) const;
};

class LabelingMethod {
public:
    // Gives potential 1 to the neighbourhood of every point.
    void label(Grid& grid, const CircleMap& circle, const std::vector<Point<std::int32_t>>& points) const;
};

class DouglasPeucker {
public:
    using Points = std::vector<Point<std::int32_t>>;
    // The indices of the points kept; always 0, never the last of two or more.
    void approxPoly(const Points& points, double epsilon, double splitLength, std::set<std::int32_t>& out) const;
    void douglasPeucker(const Points& points, std::int32_t first, std::int32_t last, double epsilon,
                        double splitLength, std::set<std::int32_t>& out) const;
    // Halves chords longer than splitLength (in the larger axis distance).
    void split(const Points& points, std::int32_t first, std::int32_t last, double splitLength,
               std::set<std::int32_t>& out) const;
    // Distance of points[index] from the line through first and last.
    double getDistance(const Points& points, std::int32_t first, std::int32_t last, std::int32_t index) const;
};

class AutoMesh {
public:
    virtual ~AutoMesh() = default;

    // Not owned; getOuterPoints overwrites its potentials and inside flags.
    void setBitmap(Grid* grid) { bitmap_ = grid; }
    void setSpace(double space) { space_ = space; }
    void setMargin(double margin) { margin_ = margin; }
    void setEpsilon(double epsilon) { epsilon_ = epsilon; }
    void setArea(double area) { area_ = area; }

    std::vector<Point<double>>& getOuterPoints();
    // Centroids of triangles whose doubled area exceeds the area parameter,
    // over at most ten passes of triangulation.
    std::vector<Point<double>>& getInnerPoints();
    // Appends the triangulation of the outline with the inner points. An
    // outline whose edges cross gives no triangles.
    void createMesh();
    const std::vector<Triangle>& triangles() const { return triangles_; }

protected:
    Grid* bitmap_ = nullptr;
    std::vector<Point<double>> outerPoints_;
    std::vector<Point<double>> innerPoints_;
    std::vector<Triangle> triangles_;
    double area_ = 0.0;
    double margin_ = 0.0;
    double epsilon_ = 0.0;
    double space_ = 1.0;
};

} // namespace auto_mesh
