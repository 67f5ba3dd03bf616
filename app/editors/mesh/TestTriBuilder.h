#pragma once
// The mesh of one cell as the mesh editor edits it: a closed outline with
// inner points, triangulated inside the outline, or a grid over the cell;
// and the moves of that description between the cell and the editor. All
// points are in the cell's own pixels (origin at its top-left corner, y
// downwards). Failures are told by the result and gMeshErrorCode, never
// thrown; after a failed build the triangles never index past meshPoints.

#include "app/geometry/MoVector.h"

#include <cstdint>
#include <vector>

class MoCell;

namespace p2t {
class Triangle;
}

// The code of the last failed mesh build or edit of the mesh editor: 0 none;
// 2 fewer than 3 outline points, 3 a triangle outside the outline's box,
// 4 points left out of the triangles, 5 an edit in the automatic preview,
// 6 overlapping points, 7 crossing edges, 8 a coordinate beyond ±9999,
// 9 more than 512 points, 10 undo or redo in the automatic preview.
extern int gMeshErrorCode;

class TestTriBuilder {
public:
    // Vertex indices into meshPoints, in the triangulation's order.
    struct Triangle {
        std::int32_t a = 0, b = 0, c = 0;
        friend bool operator==(const Triangle&, const Triangle&) = default;
    };

    static constexpr std::size_t kMaxPoints = 512;
    static constexpr float kMaxCoordinate = 9999.0f;

    TestTriBuilder() = default;
    TestTriBuilder(const TestTriBuilder&) = default;
    TestTriBuilder& operator=(const TestTriBuilder&) = default;
    virtual ~TestTriBuilder() = default;

    // The cell's stored description without points closer than 1 to one
    // taken before (inner points first), then built. Nothing for null.
    void CopyFromCell(const MoCell* cell);
    // Triangulates the outline with its inner points (a grid is rebuilt
    // from divX, divY for gridCell). True also for an outline of fewer than
    // 3 points (code 2, no triangles).
    bool make();
    // The grid of divX × divY rectangles over the cell, each at least 4
    // pixels wide and high (fewer divisions where the cell is too small).
    void makeBox(const MoCell* cell, int divX, int divY);
    // free: (x, y) before the point at index (index equal to the count
    // appends); otherwise the midpoint of the edge that ends at index (for 0
    // the closing edge). False, changing nothing, where the new point would
    // lie closer than 1 to another or the index does not fit.
    bool insertOuterPoint(int index, bool free, float x, float y);
    // Whether (x, y) lies closer than 1 to an outline or inner point.
    bool overlapping(double x, double y) const;
    // Whether any two points lie closer than 1 to each other.
    bool overlapping() const;
    // Drops the inner points outside the outline (all of them without a
    // triangle-capable outline); their number.
    int eraseUselessInnerPoints();
    // Writes the description and the built mesh into the cell as one
    // undoable change. Nothing for null.
    void CopyToCell(MoCell* cell) const;
    // Steps of make: the triangles by point identity into meshPoints, and
    // the check that every corner lies in the outline's bounding box.
    bool makeIndex(const std::vector<p2t::Triangle*>& triangulation);
    bool inRange(const std::vector<p2t::Triangle*>& triangulation);
    // Nothing built: meshType 0 and no outline, inner points or triangles
    // (meshPoints, divX and divY stay).
    void reset();

    std::int32_t divX = 0;
    std::int32_t divY = 0;
    std::vector<MoVector2> outerPoints;
    std::vector<MoVector2> innerPoints;
    std::vector<Triangle> triangles;
    std::vector<MoVector2> meshPoints;
    // 0 nothing built, 1 free (outline), 2 grid.
    std::int32_t meshType = 0;

    // The cell a grid is rebuilt for by make; not owned.
    const MoCell* gridCell = nullptr;
    // The editor's inner-point selection, emptied when inner points are
    // dropped (its indices would no longer fit); not owned, may be null.
    std::vector<int>* innerPointSelection = nullptr;
};
