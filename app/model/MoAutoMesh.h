#pragma once
// The automatic mesh for one cell: its rectangle of the cell-map image,
// with a transparent border, as the generator's grid; results in the
// cell's own pixels. Also the polygon tests of the mesh editor.

#include "app/geometry/MoVector.h"
#include "app/model/MoAutoMeshGenerator.h"

#include <cstdint>
#include <vector>

class MoCellMapTexture;

namespace auto_mesh {
// Whether the segments a–b and c–d cross; touching or collinear is not.
bool cross(const Point<std::int32_t>& a, const Point<std::int32_t>& b, const Point<std::int32_t>& c,
           const Point<std::int32_t>& d);
} // namespace auto_mesh

class MoAutoMesh : public auto_mesh::AutoMesh {
public:
    // Copies the rectangle's pixels; the part outside the image (or all of
    // it, without a bitmap) stays transparent.
    void loadBitmap(MoCellMapTexture* texture, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height);
    std::vector<auto_mesh::Point<double>> getOuterPoints();
    // Centroids truncated toward zero.
    std::vector<auto_mesh::Point<double>> getInnerPoints();

    // Two edges of the closed outline that share no vertex cross.
    static bool detectCrossing(const std::vector<MoVector2>& outline);
    // From p to the segment a–b.
    static double getDistance(const auto_mesh::Point<double>& a, const auto_mesh::Point<double>& b,
                              const auto_mesh::Point<double>& p);
    // Where a vertex at point goes into the outline: the end index of the
    // nearest edge beside the point, 0 when none is within 500.
    static std::int32_t nearestEdge(const std::vector<MoVector2>& outline, const MoVector2& point);
    static bool inPolygon(const std::vector<MoVector2>& outline, const MoVector2& point);

    // The transparent border around the cell's pixels.
    std::int32_t margin = 2;
    auto_mesh::Grid image;

private:
    std::vector<auto_mesh::Point<double>> toCell(const std::vector<auto_mesh::Point<double>>& points) const;
};
