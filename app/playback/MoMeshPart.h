#pragma once
// The deformable triangle mesh of a mesh part: built from a mesh cell,
// moved rigidly with the part or skinned by the bones it is bound to, with
// per-vertex deformation offsets, and drawn as indexed triangles.

#include "app/geometry/MoGeometry.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"

#include <cstdint>
#include <vector>

class MoCell;
class MoPartState;

// The bones that pull one mesh vertex: the first count entries are in use
// and their weights (whole percent) sum to 100.
struct StBoneWeight {
    static constexpr int kSlots = 128;

    std::int32_t weight[kSlots] = {};
    float weightRate[kSlots] = {};
    MoPartState* bone[kSlots] = {};
    MoVector3 offset[kSlots];   // the vertex in the bone's coordinates at binding time
    std::int32_t count = 0;
    float magnitude[kSlots] = {};
};

void part_bind_bone_clear(StBoneWeight& record);

// An influence raised to the power -(strength + 1) of a distance of at
// least 0.001.
float boneWeightMagnitude(float distance, float strength);
// Influence of a bone by the distance to its middle point (type 0) or to
// the nearest of its middle point, tip and root (type 1).
float boneWeightCalc_0(const MoVector3& vertex, const MoPartState* bone, std::int32_t strength);
float boneWeightCalc_1(const MoVector3& vertex, const MoPartState* bone, std::int32_t strength);

// The pie of one vertex's weights for the weight editors: with a filter
// bone index of 0 or more only that bone, at 100 or 0 percent. Without full
// the colours are half transparent.
void getWeightPercentList(const StBoneWeight& record, std::vector<MoRgba<float>>& colors,
                          std::vector<float>& percents, bool full, std::int32_t filterBoneId);

class MoMeshPart {
public:
    // Indices are drawn as 16-bit values.
    static constexpr int kMaxVertices = 65535;

    MoMeshPart() = default;
    MoMeshPart(const MoMeshPart&) = delete;
    MoMeshPart& operator=(const MoMeshPart&) = delete;
    MoMeshPart(MoPartState* owner, MoCell* cell);

    // Rebuilds every array from the cell. A mesh too large for 16-bit
    // indices is refused with a logged message and left empty (false).
    bool makeMesh();
    // Skins a bound mesh (rigid in the setup animation or when unbound).
    void updateTransformMesh();
    // The rigid transform by a matrix (16 floats).
    void updateMatrix(const float matrix[16]);

    void setOffsetWorldVertices(std::int32_t index, const MoVector3& offset);
    MoVector3 getOffsetWorldVertices(std::int32_t index) const;
    MoVector2 getOffsetLocalVertices(std::int32_t index) const;
    MoVector3 getOffsetWorldVerticesFromKey(std::int32_t index) const;
    void setOffsetWorldVerticesFromMousePos(std::int32_t index, const MoVector3& displacement);
    // The point of the part's plane under a screen point.
    MoVector3 getIntersection(const MoVector2& point) const;
    void makeLayoutVertices(bool local, float minX, float minY, float maxX, float maxY);
    const float* getLayoutVertices() const { return layoutVertices; }
    std::int32_t isTouchVertex(float x, float y, float radius) const;
    std::int32_t getInsideVertices(float x0, float y0, float x1, float y1, std::vector<std::int32_t>& out) const;

    void renderMesh(float alpha, bool destinationAlpha);
    void renderBoneWeightColor(float alpha, bool destinationAlpha);
    void renderVertex();
    void draw_deform_world_vertices(float size);
    void draw_world_vertices(float size, float scale, const std::vector<std::int32_t>* selected = nullptr,
                             std::int32_t filterBoneId = -1);
    void draw_world_vertices_once(std::int32_t index, const MoRgba<float>& color, float size);
    void draw_world_vertices_once_stroke(std::int32_t index, const MoRgba<float>& color, float size);

    // Binding to bones (the mesh animator decides which bones).
    void bindBoneSmoth(const std::vector<MoPartState*>& bones);
    void bindBoneClear();
    void verticesWeightColorCalc(std::int32_t filterBoneId);
    float CalcBindDistance(const MoVector3& vertex, const MoPartState* bone) const;

    std::int32_t vertexCount() const { return vertexNum; }
    std::int32_t triangleCount() const { return triangleNum; }
    // Texture coordinates per pixel: 1 / size when both sides are powers
    // of two, else pixels are the coordinates.
    static MoVector2 textureScale(std::int32_t width, std::int32_t height);

    std::vector<float> localVertices;   // xyz per vertex, part coordinates, y up
    std::vector<float> colors;          // rgba per vertex
    std::vector<float> weightColors;    // rgba per vertex
    std::vector<float> uvs;             // uv per vertex
    std::vector<std::uint16_t> indices;
    std::int32_t triangleNum = 0;
    std::int32_t vertexNum = 0;
    std::vector<float> drawVertices;    // xyz: part coordinates when rigid, world when skinned
    std::vector<MoVector3> worldVertices;
    std::vector<float> offsets;         // xyz per vertex, world units
    std::vector<MoVector2> outlineLocal;
    std::vector<MoVector2> outlineWorld;
    std::int32_t outlineCount = 0;
    bool keepOffsets = false;
    float layoutVertices[12] = {};
    std::vector<MoPartState*> boundBones;
    std::vector<StBoneWeight> boneWeights;   // one per vertex
    MoCell* cell = nullptr;                  // not owned
    MoPartState* owner = nullptr;            // not owned
    bool bound = false;

private:
    const MoTransformMatrix& ownerMatrix() const;
    // getOffsetLocalVertices with the owner's matrix and its inverse at hand.
    MoVector2 offsetLocalVertex(std::int32_t index, const MoTransformMatrix& w, const MoTransformMatrix& inverse) const;
    // The deform key's offsets of this frame, when they fit the mesh.
    const std::vector<MoVector2>* keyOffsets() const;
    void offsetsFromKeys();
    void drawTriangles();
};
