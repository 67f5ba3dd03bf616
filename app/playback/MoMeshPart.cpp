/*
 * Builds a triangle mesh from a cell, weighs its vertices to bones, deforms it for each frame and
 * draws it. makeMesh comes first, as it sizes the per-vertex arrays that the rest indexes by
 * vertexNum. Records filled by bindBoneSmoth or from a stored binding then steer
 * updateTransformMesh, which writes the world vertices for hit tests and overlays and the draw
 * vertices for rendering. Draw vertices are in part coordinates when the part's matrix places the
 * mesh, but in world coordinates when bones do.
 */
#include "app/playback/MoMeshPart.h"

#include "app/foundation/MoLog.h"
#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLStartup.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoPartCombiner.h"
#include "app/playback/MoPartState.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

MoVector3 transformed(const MoTransformMatrix& m, float x, float y, float z) {
    MoVector3 p(x, y, z);
    m.transformPoint(p, p);
    return p;
}

// Depth is ignored: bones and vertices are compared as they appear on the screen plane.
float distance2D(const MoVector3& a, const MoVector2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

MoRgba<float> labelColor(const MoPart* part) {
    MoRgba<float> color;
    color.fromARGB(part ? part->colorLabel : 0u);
    return color;
}

} // namespace

void part_bind_bone_clear(StBoneWeight& record) { record = StBoneWeight(); }

// Falls off as a power of the distance: at strength 1, distances 10 and 20 give 0.01 and 0.0025,
// so the nearer bone gets 80 of 100 percent. The lower bound keeps a vertex lying on the bone
// point from giving infinity.
float boneWeightMagnitude(float distance, float strength) {
    return std::pow(std::max(distance, 0.001f), -(strength + 1.0f));
}

// Only the middle of the bone counts, so a vertex beside the tip of a long bone is rated as far
// away.
float boneWeightCalc_0(const MoVector3& vertex, const MoPartState* bone, std::int32_t strength) {
    return boneWeightMagnitude(distance2D(vertex, bone->bonePoints[MoPartState::kBoneMid]), static_cast<float>(strength));
}

// Takes the nearest of three points of the bone, not the nearest spot on the line between them.
float boneWeightCalc_1(const MoVector3& vertex, const MoPartState* bone, std::int32_t strength) {
    const float nearest = std::min({distance2D(vertex, bone->bonePoints[MoPartState::kBoneMid]),
                                    distance2D(vertex, bone->bonePoints[MoPartState::kBoneTip]),
                                    distance2D(vertex, bone->bonePoints[MoPartState::kBoneRoot])});
    return boneWeightMagnitude(nearest, static_cast<float>(strength));
}

// Appends to both lists in step, so that a colour and its percentage share an index. With a filter
// at most one pair is added, and it shows only whether the bone has any weight: a weight of 30 is
// reported as 100. Colours of a vertex that is not full get half their alpha.
void getWeightPercentList(const StBoneWeight& record, std::vector<MoRgba<float>>& colors,
                          std::vector<float>& percents, bool full, std::int32_t filterBoneId) {
    const int used = std::clamp(record.count, 0, StBoneWeight::kSlots);
    for (int k = 0; k < used; ++k) {
        const MoPartState* bone = record.bone[k];
        const MoPart* part = bone ? bone->part : nullptr;
        if (filterBoneId >= 0 && (!part || part->boneIndex != filterBoneId)) continue;
        MoRgba<float> color = part ? labelColor(part) : MoRgba<float>(0, 0, 0, 0);
        if (!full) color.a *= 0.5f;
        colors.push_back(color);
        if (filterBoneId >= 0) {
            percents.push_back(record.weight[k] != 0 ? 100.0f : 0.0f);
            return;
        }
        percents.push_back(static_cast<float>(record.weight[k]));
    }
}

MoMeshPart::MoMeshPart(MoPartState* owner_, MoCell* cell_) : cell(cell_), owner(owner_) {}

// Factors from pixels to texture coordinates: at 512 by 256, pixel (128, 128) becomes (0.25, 0.5).
// If either side is not a power of two, both factors are 1 and the coordinates stay in pixels.
MoVector2 MoMeshPart::textureScale(std::int32_t width, std::int32_t height) {
    if (!MoGL_isPow2(width) || !MoGL_isPow2(height)) return MoVector2(1.0f, 1.0f);
    return MoVector2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
}

// Rebuilds everything that depends on the cell. Without a cell the mesh is empty and the result is
// true; with too many points it is empty as well, but the result is false.
bool MoMeshPart::makeMesh() {
    const std::size_t points = cell ? cell->meshPointList.size() : 0;
    const bool tooLarge = points > static_cast<std::size_t>(kMaxVertices);
    const std::int32_t n = tooLarge ? 0 : static_cast<std::int32_t>(points);
    if (tooLarge)
        writeLog(MoLogLevel::error, u"The mesh of cell %s has %d points; at most %d can be drawn.",
                 {cell->name, static_cast<int>(std::min<std::size_t>(points, INT32_MAX)), kMaxVertices});
    vertexNum = n;
    localVertices.assign(std::size_t(n) * 3, 0.0f);
    colors.assign(std::size_t(n) * 4, 1.0f);
    weightColors.assign(std::size_t(n) * 4, 0.0f);
    uvs.assign(std::size_t(n) * 2, 0.0f);
    drawVertices.assign(std::size_t(n) * 3, 0.0f);
    offsets.assign(std::size_t(n) * 3, 0.0f);
    worldVertices.clear();
    // The weights are lost here, so a stored binding has to be copied in again after a rebuild, as
    // MoMeshAnimator::modelLoad does.
    boneWeights.assign(std::size_t(n), StBoneWeight());
    indices.clear();
    triangleNum = 0;
    outlineCount = 0;
    outlineLocal.clear();
    outlineWorld.clear();
    std::fill(std::begin(layoutVertices), std::end(layoutVertices), 0.0f);
    // All arrays already describe an empty mesh at this point, so leaving early keeps them
    // consistent with vertexNum.
    if (!cell || tooLarge) return !tooLarge;

    const float w = static_cast<float>(cell->size.x), h = static_cast<float>(cell->size.y);
    // The cell's left and top edges as seen from its pivot. A cell of 100 by 60 with pivot (0, 0)
    // gives l = -50 and m = 30, so point (0, 0) lands at (-50, 30) and point (100, 60) at (50,
    // -30). Point y runs downwards and mesh y upwards, hence m - p.y below.
    const float l = -0.5f * w - w * cell->pivot.x;
    const float m = 0.5f * h - h * cell->pivot.y;
    MoVector2 scale(1.0f, 1.0f);
    if (cell->cellMap) {
        // Images are uploaded padded to powers of two (as the cells' UVs assume).
        const MoIntPoint& image = cell->cellMap->getImgSize();
        scale = textureScale(MoGL_convPow2(image.x), MoGL_convPow2(image.y));
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const MoVector2& p = cell->meshPointList[std::size_t(i)];
        localVertices[std::size_t(i) * 3] = p.x + l;
        localVertices[std::size_t(i) * 3 + 1] = m - p.y;
        // Mesh points count from the cell's corner and the texture covers the whole image, so the
        // cell's position is added first. With the cell at x 64, point x 16 and a padded width of
        // 512, u is 80 / 512 = 0.15625.
        uvs[std::size_t(i) * 2] = (static_cast<float>(cell->pos.x) + p.x) * scale.x;
        uvs[std::size_t(i) * 2 + 1] = (static_cast<float>(cell->pos.y) + p.y) * scale.y;
    }
    outlineCount = static_cast<std::int32_t>(cell->outerPoint.size());
    outlineWorld.assign(std::size_t(outlineCount), MoVector2());
    for (const MoVector2& p : cell->outerPoint) outlineLocal.emplace_back(l + p.x, m - p.y);
    // A triangle naming a point the cell does not have is left out: drawing
    // it would read past the vertex arrays.
    for (const MoTriangle& t : cell->meshTriList) {
        if (std::any_of(std::begin(t.indices), std::end(t.indices), [n](std::int32_t k) { return k < 0 || k >= n; }))
            continue;
        // The check above limits k to 0 to n - 1, and n is at most kMaxVertices. That limit must
        // stay within what 16 bits can number, or this cast would change the index.
        for (std::int32_t k : t.indices) indices.push_back(static_cast<std::uint16_t>(k));
        ++triangleNum;
    }
    return true;
}

// The identity is static because a reference is returned; a mesh without an owner then has equal
// local and world coordinates.
const MoTransformMatrix& MoMeshPart::ownerMatrix() const {
    static const MoTransformMatrix identity;
    return owner ? owner->worldMatrix : identity;
}

// Keyed offsets count only when there is exactly one for each vertex. Keys made for another number
// of points are ignored as a whole rather than applied to some vertices.
const std::vector<MoVector2>* MoMeshPart::keyOffsets() const {
    const std::vector<MoVector2>* keys = owner ? &owner->deform.offsets : nullptr;
    return keys && keys->size() == std::size_t(vertexNum) ? keys : nullptr;
}

// Writes every offset, zero when there are no fitting keys, so nothing of the last frame remains.
// This also overwrites offsets set by hand, which is why the callers skip it while keepOffsets is
// set.
void MoMeshPart::offsetsFromKeys() {
    const bool keyed = keyOffsets() != nullptr;
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        const MoVector3 o = keyed ? getOffsetWorldVerticesFromKey(i) : MoVector3();
        offsets[std::size_t(i) * 3] = o.x;
        offsets[std::size_t(i) * 3 + 1] = o.y;
        offsets[std::size_t(i) * 3 + 2] = o.z;
    }
}

// The value lasts only until the next update unless keepOffsets is set, because the update derives
// the offsets from the keys again.
void MoMeshPart::setOffsetWorldVertices(std::int32_t index, const MoVector3& offset) {
    if (index < 0 || index >= vertexNum) return;
    offsets[std::size_t(index) * 3] = offset.x;
    offsets[std::size_t(index) * 3 + 1] = offset.y;
    offsets[std::size_t(index) * 3 + 2] = offset.z;
}

MoVector3 MoMeshPart::getOffsetWorldVertices(std::int32_t index) const {
    if (index < 0 || index >= vertexNum) return MoVector3();
    const float* o = &offsets[std::size_t(index) * 3];
    return MoVector3(o[0], o[1], o[2]);
}

// Inverts the owner's matrix on each call. Loops over all vertices invert once and call
// offsetLocalVertex instead.
MoVector2 MoMeshPart::getOffsetLocalVertices(std::int32_t index) const {
    if (index < 0 || index >= vertexNum) return MoVector2();
    const MoTransformMatrix& w = ownerMatrix();
    MoTransformMatrix inverse = w;
    inverse.invert();
    return offsetLocalVertex(index, w, inverse);
}

// Moves the vertex to world space, adds the offset there, returns and takes the difference: under
// an owner scaled by 2, a world offset of 10 becomes 5. The caller must pass a valid index and the
// inverse that belongs to w.
MoVector2 MoMeshPart::offsetLocalVertex(std::int32_t index, const MoTransformMatrix& w,
                                        const MoTransformMatrix& inverse) const {
    const float* p = &localVertices[std::size_t(index) * 3];
    const float* o = &offsets[std::size_t(index) * 3];
    MoVector3 q = transformed(w, p[0], p[1], p[2]);
    q.x += o[0];
    q.y += o[1];
    q.z += o[2];
    inverse.transformPoint(q, q);
    return MoVector2(q.x - p[0], q.y - p[1]);
}

// The reverse of offsetLocalVertex: a key holds its offset in part coordinates. Subtracting two
// transformed points cancels the translation and leaves rotation and scale, so a key offset of 5
// under a scale of 2 gives 10.
MoVector3 MoMeshPart::getOffsetWorldVerticesFromKey(std::int32_t index) const {
    const std::vector<MoVector2>* keys = owner ? &owner->deform.offsets : nullptr;
    if (index < 0 || index >= vertexNum || !keys || std::size_t(index) >= keys->size()) return MoVector3();
    const MoTransformMatrix& w = ownerMatrix();
    const float* p = &localVertices[std::size_t(index) * 3];
    const MoVector2& k = (*keys)[std::size_t(index)];
    const MoVector3 moved = transformed(w, p[0] + k.x, p[1] + k.y, p[2]);
    const MoVector3 base = transformed(w, p[0], p[1], p[2]);
    return MoVector3(moved.x - base.x, moved.y - base.y, moved.z - base.z);
}

// Finds the depth at which a line along z through the point meets the part's plane. The part's x
// and y axes in world space span that plane, and Cramer's rule gives the steps along each. With
// axes (1, 0, 1) and (0, 1, 0) at the origin, point (3, 2) takes 3 and 2 steps and gets z = 3.
MoVector3 MoMeshPart::getIntersection(const MoVector2& point) const {
    const MoTransformMatrix& w = ownerMatrix();
    const MoVector3 o = transformed(w, 0, 0, 0);
    MoVector3 a = transformed(w, 1, 0, 0), b = transformed(w, 0, 1, 0);
    a = MoVector3(a.x - o.x, a.y - o.y, a.z - o.z);
    b = MoVector3(b.x - o.x, b.y - o.y, b.z - o.z);
    // (px - ox, py - oy, -oz) = alpha a + beta b + gamma (0, 0, -1)
    const float det = a.x * b.y - a.y * b.x;
    // The plane is seen edge-on, or an axis has collapsed, so there is no single crossing; the
    // depth of the part's origin is used.
    if (det == 0.0f) return MoVector3(point.x, point.y, o.z);
    const float rx = point.x - o.x, ry = point.y - o.y;
    const float alpha = (rx * b.y - ry * b.x) / det;
    const float beta = (a.x * ry - a.y * rx) / det;
    const float gamma = alpha * a.z + beta * b.z + o.z;
    return MoVector3(point.x, point.y, gamma);
}

// Only x and y of the displacement are used. Depth comes from the part's plane, so the vertex
// stays in it, and offsetLocalVertex, which returns no local z, loses nothing when it converts the
// offset back.
void MoMeshPart::setOffsetWorldVerticesFromMousePos(std::int32_t index, const MoVector3& displacement) {
    if (index < 0 || index >= vertexNum) return;
    const float* l = &localVertices[std::size_t(index) * 3];
    const MoVector3 p = transformed(ownerMatrix(), l[0], l[1], l[2]);
    const MoVector3 s = getIntersection(MoVector2(p.x + displacement.x, p.y + displacement.y));
    setOffsetWorldVertices(index, MoVector3(s.x - p.x, s.y - p.y, s.z - p.z));
}

// Puts a margin of 10 units around the bounds and stores the corners in part coordinates. Bounds
// measured in world space (local false) go through the inverse matrix for that; local ones are
// stored as they are.
void MoMeshPart::makeLayoutVertices(bool local, float minX, float minY, float maxX, float maxY) {
    // The corners zigzag, right and left at min y and then right and left at max y; readers of
    // layoutVertices depend on this order.
    const float corners[4][2] = {
        {maxX + 10, minY - 10}, {minX - 10, minY - 10}, {maxX + 10, maxY + 10}, {minX - 10, maxY + 10}};
    MoTransformMatrix inverse = ownerMatrix();
    if (!local) inverse.invert();
    for (int k = 0; k < 4; ++k) {
        MoVector3 p(corners[k][0], corners[k][1], 0.0f);
        if (!local) inverse.transformPoint(p, p);
        layoutVertices[k * 3] = p.x;
        layoutVertices[k * 3 + 1] = p.y;
        layoutVertices[k * 3 + 2] = local ? 0.0f : p.z;
    }
}

void MoMeshPart::updateMatrix(const float matrix[16]) {
    MoTransformMatrix m;
    m.set(matrix);
    // Must come before the loop, where offsetLocalVertex reads the offsets.
    if (!keepOffsets) offsetsFromKeys();
    worldVertices.clear();
    float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
    // The offsets were made with the owner's matrix, so they are taken back with its inverse even
    // when the matrix passed in is another one.
    const MoTransformMatrix& ownerWorld = ownerMatrix();
    MoTransformMatrix ownerInverse = ownerWorld;
    ownerInverse.invert();
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        const MoVector2 o = offsetLocalVertex(i, ownerWorld, ownerInverse);
        float* d = &drawVertices[std::size_t(i) * 3];
        const float* l = &localVertices[std::size_t(i) * 3];
        // Draw vertices stay in part coordinates here; only the world vertices have the matrix
        // applied.
        d[0] = l[0] + o.x;
        d[1] = l[1] + o.y;
        d[2] = l[2];
        worldVertices.push_back(transformed(m, d[0], d[1], d[2]));
        minX = std::min(minX, d[0]);
        minY = std::min(minY, d[1]);
        maxX = std::max(maxX, d[0]);
        maxY = std::max(maxY, d[1]);
    }
    makeLayoutVertices(true, minX, minY, maxX, maxY);
    for (std::int32_t j = 0; j < outlineCount; ++j) {
        const MoVector3 p = transformed(m, outlineLocal[std::size_t(j)].x, outlineLocal[std::size_t(j)].y, 0.0f);
        MoVector2& out = outlineWorld[std::size_t(j)];
        out = MoVector2(p.x, p.y);
        // Outline point j moves with mesh vertex j. The offset is in world space, so it is added
        // after the transformation; outline points beyond the last vertex do not move.
        if (j < vertexNum) out += MoVector2(offsets[std::size_t(j) * 3], offsets[std::size_t(j) * 3 + 1]);
    }
}

// Setup mode shows the mesh unskinned even when it is bound, and an unbound mesh takes the same
// way through updateMatrix. Otherwise each vertex is placed by its bones and then shifted by its
// keyed offset.
void MoMeshPart::updateTransformMesh() {
    const MoTransformMatrix& w = ownerMatrix();
    if (owner && isSetupMode(owner)) {
        updateMatrix(w.m);
        return;
    }
    if (!bound) {
        updateMatrix(w.m);
        return;
    }
    worldVertices.clear();
    float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
    MoTransformMatrix inverse = w;
    inverse.invert();
    if (!keepOffsets) offsetsFromKeys();
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        const StBoneWeight& record = boneWeights[std::size_t(i)];
        const float* l = &localVertices[std::size_t(i) * 3];
        const MoVector2 o = offsetLocalVertex(i, w, inverse);
        MoVector3 v;
        if (record.count <= 0) {
            // Not bound to any bone: this vertex alone follows the part.
            v = transformed(w, l[0] + o.x, l[1] + o.y, l[2]);
        } else {
            // Each bone carries the vertex at the place stored in the bone's own space, and the
            // results are averaged by percentage. If bones weighted 75 and 25 put it at x 10 and x
            // 20, the sum is 12.5. The percentages must add up to 100, or the vertex is drawn
            // towards the world origin.
            MoVector3 s;
            const int used = std::min(record.count, StBoneWeight::kSlots);
            for (int k = 0; k < used; ++k) {
                const MoPartState* bone = record.bone[k];
                if (!bone) continue;
                const float f = static_cast<float>(record.weight[k]) * 0.01f;
                MoVector3 p;
                bone->worldMatrix.transformPoint(record.offset[k], p);
                s.x += f * p.x;
                s.y += f * p.y;
                s.z += f * p.z;
            }
            MoVector3 c;
            // The keyed offset is in part coordinates, so the blended point goes back there, takes
            // the offset and returns to world space.
            inverse.transformPoint(s, c);
            v = transformed(w, c.x + o.x, c.y + o.y, c.z);
        }
        worldVertices.push_back(v);
        float* d = &drawVertices[std::size_t(i) * 3];
        // World coordinates, unlike those updateMatrix leaves here, and flattened to z 0. The
        // depth remains only in worldVertices.
        d[0] = v.x;
        d[1] = v.y;
        d[2] = 0.0f;
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    // The bounds were gathered in world space, hence false.
    makeLayoutVertices(false, minX, minY, maxX, maxY);
}

// Gives the first vertex in index order within the radius, not the nearest one. A distance equal
// to the radius is no hit, and before the first update there are no world vertices to find.
std::int32_t MoMeshPart::isTouchVertex(float x, float y, float radius) const {
    for (std::size_t i = 0; i < worldVertices.size(); ++i)
        if (distance2D(worldVertices[i], MoVector2(x, y)) < radius) return static_cast<std::int32_t>(i);
    return -1;
}

// Points on the border count as inside. The corners must be ordered, x0 <= x1 and y0 <= y1;
// otherwise nothing is found.
std::int32_t MoMeshPart::getInsideVertices(float x0, float y0, float x1, float y1,
                                           std::vector<std::int32_t>& out) const {
    out.clear();
    for (std::size_t i = 0; i < worldVertices.size(); ++i) {
        const MoVector3& v = worldVertices[i];
        if (x0 <= v.x && v.x <= x1 && y0 <= v.y && v.y <= y1) out.push_back(static_cast<std::int32_t>(i));
    }
    return static_cast<std::int32_t>(out.size());
}

// Without a part the middle of the bone is used with strength 0, which is one over the distance.
// An unknown weight type gives 0, and bindBoneSmoth then leaves the bone out.
float MoMeshPart::CalcBindDistance(const MoVector3& vertex, const MoPartState* bone) const {
    const MoPart* part = owner ? owner->part : nullptr;
    const std::int32_t type = part ? part->meshWeightType : 0;
    const std::int32_t strength = part ? part->meshWeightStrong : 0;
    if (type == 0) return boneWeightCalc_0(vertex, bone, strength);
    if (type == 1) return boneWeightCalc_1(vertex, bone, strength);
    return 0.0f;
}

// Turns the bone magnitudes of each vertex into whole percentages that add up to 100, and stores
// where the vertex lies in each bone's space. The current pose becomes the rest pose: until a bone
// moves, its matrix applied to the stored offset gives the same vertex back.
void MoMeshPart::bindBoneSmoth(const std::vector<MoPartState*>& bones) {
    boundBones = bones;
    const std::size_t n = std::min<std::size_t>(bones.size(), StBoneWeight::kSlots);
    std::vector<float> d(n), r(n);
    std::vector<MoVector3> offset(n);
    // Inverted once for each bone here instead of once for each vertex in the loop below.
    std::vector<MoTransformMatrix> inverses(n);
    for (std::size_t k = 0; k < n; ++k)
        if (bones[k]) {
            inverses[k] = bones[k]->worldMatrix;
            inverses[k].invert();
        }
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        StBoneWeight& record = boneWeights[std::size_t(i)];
        part_bind_bone_clear(record);
        const float* l = &localVertices[std::size_t(i) * 3];
        // The vertices of the last update are preferred; one that has none yet is placed by the
        // part's matrix alone.
        const MoVector3 v = std::size_t(i) < worldVertices.size() ? worldVertices[std::size_t(i)]
                                                                  : transformed(ownerMatrix(), l[0], l[1], l[2]);
        float total = 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            d[k] = 0.0f;
            if (!bones[k]) continue;
            inverses[k].transformPoint(v, offset[k]);
            // A close vertex at high strength gives huge values: distance 0.001 at strength 3 is
            // about 1e12, cut to 1e9. The bounds on the total keep it finite and above zero for
            // the division.
            d[k] = std::clamp(CalcBindDistance(v, bones[k]), -1e9f, 1e9f);
            total = std::clamp(total + d[k], FLT_MIN, FLT_MAX);
        }
        // Still zero only when no bone in the list had a state.
        if (total == 0.0f) total = FLT_MIN;
        float sum = 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            // Dividing by the total first brings the shares near 1 before they are summed;
            // dividing by that sum then makes the rates add up to 1.
            r[k] = std::max(d[k] / total, 0.0f);
            sum += r[k];
        }
        int entries = 0, largest = -1, weightSum = 0;
        for (std::size_t k = 0; k < n; ++k) {
            // Entries are packed without gaps, because verticesWeightColorCalc cuts a record at
            // its first empty slot. The skip also prevents a division by zero, as sum is zero only
            // when all shares are.
            if (r[k] == 0.0f || !bones[k]) continue;
            const float rate = r[k] / sum;
            record.weight[entries] = static_cast<std::int32_t>(rate * 100.0f + 0.5f);
            record.weightRate[entries] = rate;
            record.magnitude[entries] = d[k];
            record.bone[entries] = bones[k];
            record.offset[entries] = offset[k];
            weightSum += record.weight[entries];
            if (largest < 0 || record.weight[entries] > record.weight[largest]) largest = entries;
            ++entries;
        }
        // Rounding can miss 100, and the heaviest bone takes the difference, where it shows least.
        // Three equal bones round to 33 each, 99 in all, and the first becomes 34.
        if (largest >= 0 && weightSum != 100) record.weight[largest] += 100 - weightSum;
        record.count = entries;
    }
    // Switches updateTransformMesh over to skinning.
    if (!bones.empty()) bound = true;
    verticesWeightColorCalc(MoMeshAnimator::manualWeightFilterBoneId());
}

void MoMeshPart::bindBoneClear() {
    // The records are emptied in place, so there is still one for each vertex.
    for (StBoneWeight& record : boneWeights) part_bind_bone_clear(record);
}

// Mixes the label colours of the bones by weight: red at 75 and blue at 25 give (0.75, 0, 0.25).
// Alpha is 0.5 once a bone has counted and 0 otherwise, so a vertex without bones, or without the
// filtered one, stays clear black. It has to run again whenever weights, labels or the filter
// change.
void MoMeshPart::verticesWeightColorCalc(std::int32_t filterBoneId) {
    if (!cell) return;
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        StBoneWeight& record = boneWeights[std::size_t(i)];
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        float alpha = 0.0f;
        const int used = std::clamp(record.count, 0, StBoneWeight::kSlots);
        for (int k = 0; k < used; ++k) {
            const MoPartState* bone = record.bone[k];
            if (!bone) {
                // This changes the record itself: influences after the first empty slot no longer
                // count for later readers either.
                record.count = k;
                break;
            }
            const MoPart* part = bone->part;
            if (filterBoneId >= 0 && (!part || part->boneIndex != filterBoneId)) continue;
            // A bone without a label counts as white.
            const MoRgba<float> color = part && part->hasColorLabel() ? labelColor(part) : MoRgba<float>(1, 1, 1, 1);
            const float f = static_cast<float>(record.weight[k]) * 0.01f;
            rgb[0] += f * color.r;
            rgb[1] += f * color.g;
            rgb[2] += f * color.b;
            alpha = 0.5f;
            if (filterBoneId >= 0) break;
        }
        float* out = &weightColors[std::size_t(i) * 4];
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
        out[3] = alpha;
    }
}

// The caller must have filled colors and enabled the vertex and colour arrays. OpenGL keeps only
// the pointers and reads the vectors in glDrawElements, so none of them may be resized between the
// pointer calls and the draw. The matrix mode is left at modelview.
void MoMeshPart::drawTriangles() {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, uvs.data());
    glColorPointer(4, GL_FLOAT, 0, colors.data());
    glVertexPointer(3, GL_FLOAT, 0, drawVertices.data());
    glDrawElements(GL_TRIANGLES, triangleNum * 3, GL_UNSIGNED_SHORT, indices.data());
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// The arrays are enabled before the early return, so they are on afterwards even for an invisible
// mesh; renderBoneWeightColor does not enable them itself.
void MoMeshPart::renderMesh(float alpha, bool) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (alpha == 0.0f || vertexNum == 0) return;
    if (cell) glEnable(GL_TEXTURE_2D);
    MoRgba<float> color(1.0f, 1.0f, 1.0f, alpha);
    // Without an owner, or when the part's colour setup reports false, the plain combiner is used.
    if (!owner || !MoSetupMeshPartsColor(*owner, alpha, color)) MoSetupPlainCombiner();
    // Colour is passed by array, so the one colour of the part is repeated for each vertex.
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        float* c = &colors[std::size_t(i) * 4];
        c[0] = color.r;
        c[1] = color.g;
        c[2] = color.b;
        c[3] = color.a;
    }
    drawTriangles();
}

// Overwrites the colour array that renderMesh also uses; each fills it completely before drawing,
// so neither depends on the other's colours. Opacity comes from the argument, not from the alpha
// stored with the weight colours.
void MoMeshPart::renderBoneWeightColor(float alpha, bool) {
    if (vertexNum == 0) return;
    for (std::int32_t i = 0; i < vertexNum; ++i) {
        float* c = &colors[std::size_t(i) * 4];
        const float* w = &weightColors[std::size_t(i) * 4];
        c[0] = w[0];
        c[1] = w[1];
        c[2] = w[2];
        c[3] = alpha;
    }
    MoSetupVertexColorCombiner();
    drawTriangles();
}

// Limited to setup mode, where updateTransformMesh leaves the draw vertices in part coordinates.
void MoMeshPart::renderVertex() {
    if (!cell || !owner || !isSetupMode(owner)) return;
    const MoRgba<float> white(1.0f, 1.0f, 1.0f, 0.2f);
    for (std::int32_t t = 0; t < triangleNum; ++t)
        for (int e = 0; e < 3; ++e) {
            const float* a = &drawVertices[std::size_t(indices[std::size_t(t) * 3 + e]) * 3];
            // The remainder closes the triangle: the edges run 0-1, 1-2 and 2-0.
            const float* b = &drawVertices[std::size_t(indices[std::size_t(t) * 3 + (e + 1) % 3]) * 3];
            DrawLine(a[0], a[1], b[0], b[1], white, 1);
        }
}

void MoMeshPart::draw_deform_world_vertices(float size) {
    if (owner && isSetupMode(owner)) return;
    // The indices reach up to vertexNum - 1, so a mesh that has not been updated since makeMesh
    // must not be read here.
    if (worldVertices.size() < std::size_t(vertexNum)) return;
    const MoRgba<float> grey(0.5f, 0.5f, 0.5f, 0.5f), cyan(0.0f, 1.0f, 1.0f, 0.5f);
    // The wide grey pass is finished before the thin cyan one begins, so no grey edge covers a
    // cyan line.
    for (const auto& [color, width] : {std::pair{grey, 2}, std::pair{cyan, 1}})
        for (std::int32_t t = 0; t < triangleNum; ++t)
            for (int e = 0; e < 3; ++e) {
                const MoVector3& a = worldVertices[indices[std::size_t(t) * 3 + e]];
                const MoVector3& b = worldVertices[indices[std::size_t(t) * 3 + (e + 1) % 3]];
                DrawSmoothLine(a.x, a.y, b.x, b.y, color, width);
            }
    // A size of zero or less draws the edges alone.
    if (size <= 0.0f) return;
    const MoRgba<float> white(1.0f, 1.0f, 1.0f, 0.5f), solidGrey(0.5f, 0.5f, 0.5f, 1.0f);
    for (const MoVector3& v : worldVertices) {
        DrawArrowCircle(v.x, v.y, size, solidGrey, 1);
        DrawArrowCircle(v.x, v.y, size * 0.5f, white, 1);
    }
}

// Draws the bone shares of each vertex as a pie, in setup mode only. Selected vertices get full
// colours and a radius larger by a quarter: 10 instead of 8.
void MoMeshPart::draw_world_vertices(float size, float scale, const std::vector<std::int32_t>* selected,
                                     std::int32_t filterBoneId) {
    if (!cell || !owner || !isSetupMode(owner)) return;
    // Flags by vertex spare a search of the selection for each one; selected numbers outside the
    // mesh are ignored.
    std::vector<bool> isSelected(std::size_t(vertexNum), false);
    if (selected)
        for (std::int32_t k : *selected)
            if (k >= 0 && k < vertexNum) isSelected[std::size_t(k)] = true;
    for (std::int32_t i = 0; i < vertexNum && std::size_t(i) < worldVertices.size(); ++i) {
        std::vector<MoRgba<float>> pieColors;
        std::vector<float> percents;
        getWeightPercentList(boneWeights[std::size_t(i)], pieColors, percents, isSelected[std::size_t(i)],
                             filterBoneId);
        if (boneWeights[std::size_t(i)].count <= 0) continue;
        // A clear entry ends the list, so it is not empty even when the filter matched no bone of
        // this vertex.
        pieColors.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
        percents.push_back(100.0f);
        const float radius = size * scale * (isSelected[std::size_t(i)] ? 1.25f : 1.0f);
        const MoVector3& v = worldVertices[std::size_t(i)];
        DrawPercentFillCircle(v.x, v.y, radius, pieColors, percents, 1);
    }
}

void MoMeshPart::draw_world_vertices_once(std::int32_t index, const MoRgba<float>& color, float size) {
    // Checked against the world vertices, not vertexNum, because these are empty between makeMesh
    // and the first update.
    if (index < 0 || std::size_t(index) >= worldVertices.size()) return;
    const MoVector3& v = worldVertices[std::size_t(index)];
    DrawArrowCircle(v.x, v.y, size, color, 1);
}

// Takes the same indices as draw_world_vertices_once but draws with DrawCircle at width 2.
void MoMeshPart::draw_world_vertices_once_stroke(std::int32_t index, const MoRgba<float>& color, float size) {
    if (index < 0 || std::size_t(index) >= worldVertices.size()) return;
    const MoVector3& v = worldVertices[std::size_t(index)];
    DrawCircle(v.x, v.y, size, color, 2);
}
