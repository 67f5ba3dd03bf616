/*
 * Triangulates a polygon with holes on top of CGAL's constrained Delaunay triangulation. The
 * constructor, AddHole and AddPoint only collect the caller's points; Triangulate inserts them,
 * makes the ring edges constraints, labels each face by how many constraints enclose it, and keeps
 * the faces with an odd count. GetTriangles then hands out pointers into that stored result. The
 * CGAL structure lives only during Triangulate, so what remains are triangles that refer to the
 * caller's points.
 */
#include "platform/poly2tri/poly2tri.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <deque>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// Ties a vertex back to the caller's point, so results can refer to the given objects and not to
// copies of their coordinates.
struct VertexInfo {
    p2t::Point* point = nullptr;
};

// How many constraint edges separate the face from the outside: odd is
// inside the outline and outside every hole.
struct FaceInfo {
    // -1 marks a face not reached yet; markNesting resets every face to it before flooding.
    int nesting = -1;
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBase =
    CGAL::Constrained_triangulation_face_base_2<Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Edges may meet at vertices but not cross: a crossing would need a new
// point that no caller gave.
using Triangulation = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;
using Face = Triangulation::Face_handle;
using Edge = Triangulation::Edge;

// Floods the faces reachable from start without crossing a constraint,
// collecting the constraint edges met on the way.
void floodFrom(const Triangulation& cdt, Face start, int nesting, std::deque<Edge>& border) {
    std::deque<Face> queue{start};
    while (!queue.empty()) {
        const Face face = queue.front();
        queue.pop_front();
        // Several neighbours can queue the same face before it is labelled, so the later copies
        // are dropped here.
        if (face->info().nesting != -1) continue;
        face->info().nesting = nesting;
        for (int i = 0; i < 3; ++i) {
            const Face next = face->neighbor(i);
            if (next->info().nesting != -1) continue;
            // CGAL's edge (face, i) lies opposite vertex i and is shared with neighbor(i). The
            // face beyond a constraint is left for markNesting to label with the next depth.
            if (cdt.is_constrained(Edge(face, i))) border.emplace_back(face, i);
            else queue.push_back(next);
        }
    }
}

// Labels all faces, working inwards from the outside. The border queue is first in, first out, so
// shallower levels are finished before deeper ones: outside is 0, inside the outline 1, inside a
// hole 2. Needs a triangulation of dimension 2, where each face has three neighbours.
void markNesting(const Triangulation& cdt) {
    for (const Face face : cdt.all_face_handles()) face->info().nesting = -1;
    std::deque<Edge> border;
    floodFrom(cdt, cdt.infinite_face(), 0, border);
    while (!border.empty()) {
        const Edge edge = border.front();
        border.pop_front();
        const Face beyond = edge.first->neighbor(edge.second);
        // The far side may have been labelled since the edge was queued, for instance through
        // another edge of the same ring.
        if (beyond->info().nesting == -1) floodFrom(cdt, beyond, edge.first->info().nesting + 1, border);
    }
}

} // namespace

namespace p2t {

struct CDT::Impl {
    std::vector<std::vector<Point*>> rings;   // the outline first, then the holes
    std::vector<Point*> steiner;
    std::vector<Triangle> triangles;

    Triangulation::Vertex_handle insert(Triangulation& cdt, Point* point) {
        const auto vertex = cdt.insert(Triangulation::Point(point->x, point->y));
        // CGAL returns the existing vertex for a position it already holds, so the first point
        // given there stays the one reported.
        if (!vertex->info().point) vertex->info().point = point;
        return vertex;
    }
};

CDT::CDT(const std::vector<Point*>& polyline) : impl_(std::make_unique<Impl>()) { impl_->rings.push_back(polyline); }

CDT::~CDT() = default;

void CDT::AddHole(const std::vector<Point*>& polyline) { impl_->rings.push_back(polyline); }

void CDT::AddPoint(Point* point) { impl_->steiner.push_back(point); }

void CDT::Triangulate() {
    // Cleared before any work, so a run that throws or finds no area leaves an empty result and
    // not the previous one.
    impl_->triangles.clear();
    Triangulation cdt;
    try {
        for (const std::vector<Point*>& ring : impl_->rings) {
            std::vector<Triangulation::Vertex_handle> vertices;
            vertices.reserve(ring.size());
            for (Point* point : ring) vertices.push_back(impl_->insert(cdt, point));
            if (vertices.size() < 2) continue;
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                // The index wraps around to close the ring: with four vertices the last edge runs
                // from 3 to 0.
                const auto from = vertices[i], to = vertices[(i + 1) % vertices.size()];
                // Neighbouring points at one position share a vertex, and an edge from it to
                // itself is no constraint.
                if (from != to) cdt.insert_constraint(from, to);
            }
        }
        // Steiner points come after the rings, so one placed on a ring vertex does not replace the
        // ring's point in the result.
        for (Point* point : impl_->steiner) impl_->insert(cdt, point);
    } catch (const Triangulation::Intersection_of_constraints_exception&) {
        throw TriangulationError("polygon edges cross each other");
    }
    // With all points on one line there are no faces to label, and the result stays empty.
    if (cdt.dimension() < 2) return;   // fewer than three points off one line
    markNesting(cdt);
    // Odd depths lie inside the outline and outside its holes. CGAL stores the corners of a face
    // counter-clockwise, which is the order Triangle promises.
    for (const Face face : cdt.finite_face_handles())
        if (face->info().nesting % 2 == 1)
            impl_->triangles.emplace_back(face->vertex(0)->info().point, face->vertex(1)->info().point,
                                          face->vertex(2)->info().point);
}

std::vector<Triangle*> CDT::GetTriangles() {
    std::vector<Triangle*> result;
    result.reserve(impl_->triangles.size());
    // These point into the stored vector, which is why another Triangulate makes them invalid.
    for (Triangle& triangle : impl_->triangles) result.push_back(&triangle);
    return result;
}

} // namespace p2t
