// Mesh parts: the mesh built from a cell, bone weights, skinning, vertex
// offsets, and the mesh animator's bone lists.

#include "app/foundation/MoLogCapture.h"
#include "app/model/MoCell.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"
#include "tests/app/playback/PlaybackRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Keeps the text of each log line it is handed, in order, so that a test can search the newest one
// through lines.back().
class Lines : public MoLogListener {
public:
    void OnCatchLog(MoLogLevel, const UnicodeString& text) override { lines.push_back(text.ToUtf8()); }
    std::vector<std::string> lines;
};

MoTransformMatrix translation(float x, float y) {
    MoTransformMatrix m;
    m.setTranslation(x, y, 0);
    return m;
}

// A bone state whose middle point is at (mx, my) and whose world matrix is m.
struct Bone {
    Bone(float mx, float my, const MoTransformMatrix& m) : state(&part) {
        part.type = MoPartType::armature;
        // The three points coincide, so the bone has no length and its distance to a vertex is the
        // same from whichever of them it is taken.
        state.bonePoints[MoPartState::kBoneMid] = MoVector2(mx, my);
        state.bonePoints[MoPartState::kBoneTip] = MoVector2(mx, my);
        state.bonePoints[MoPartState::kBoneRoot] = MoVector2(mx, my);
        state.worldMatrix = m;
    }
    // Must stay declared before state: members are built in declaration order, and state is given
    // this part's address.
    MoPart part;
    MoPartState state;
};

// A 100 x 50 mesh cell with pivot (0, 0) and the given points (pixels, y down).
struct MeshFixture {
    explicit MeshFixture(std::vector<MoVector2> points) : state(&part) {
        part.type = MoPartType::mesh;
        part.meshWeightStrong = 1;
        cell.size = MoIntPoint{100, 50};
        cell.ismesh = true;
        cell.meshPointList = std::move(points);
        mesh = std::make_unique<MoMeshPart>(&state, &cell);
        // Leaves the fixture with built and transformed vertices. A test that changes the cell or
        // the world matrix afterwards has to repeat the matching call.
        mesh->makeMesh();
        mesh->updateTransformMesh();
    }
    MoPart part;
    MoCell cell;
    MoPartState state;
    // Declared last, so it is destroyed before the state and the cell whose addresses it was
    // given.
    std::unique_ptr<MoMeshPart> mesh;
};

TEST(MoMeshSkinningTest, MeshFromTheCell) {
    MeshFixture f({{0, 0}, {100, 50}, {50, 25}});
    // The constructor has already built the mesh without triangles, so these take effect only
    // through the second makeMesh.
    f.cell.meshTriList = {MoTriangle(0, 1, 2), MoTriangle(0, 1, 7)};   // the second names no point
    f.mesh->makeMesh();
    ASSERT_EQ(f.mesh->vertexCount(), 3);
    EXPECT_EQ(f.mesh->triangleCount(), 1);
    // Local vertices are x, y, z triples around the cell's centre with y up: point (0, 0) becomes
    // (0 - 50, 25 - 0), and elements 3 and 4 belong to point (100, 50).
    EXPECT_EQ(f.mesh->localVertices[0], -50.0f);
    EXPECT_EQ(f.mesh->localVertices[1], 25.0f);
    EXPECT_EQ(f.mesh->localVertices[3], 50.0f);
    EXPECT_EQ(f.mesh->localVertices[4], -25.0f);

    f.mesh->updateMatrix(translation(0, 0).m);
    const float* q = f.mesh->getLayoutVertices();   // x -50..50, y -25..25, 10 larger
    // Again three floats per corner: corner 0 is (50 + 10, -25 - 10), element 3 is the x of corner
    // 1 and element 10 the y of corner 3.
    EXPECT_EQ(q[0], 60.0f);
    EXPECT_EQ(q[1], -35.0f);
    EXPECT_EQ(q[3], -60.0f);
    EXPECT_EQ(q[10], 35.0f);

    EXPECT_EQ(MoMeshPart::textureScale(256, 256).x, 1.0f / 256);
    EXPECT_EQ(MoMeshPart::textureScale(300, 256).x, 1.0f);

    // Vertex 0 is at (-50, 25), about 1.41 away from (-49, 24): inside a range of 3 but outside a
    // range of 1, where -1 means no hit.
    EXPECT_EQ(f.mesh->isTouchVertex(-49, 24, 3), 0);
    EXPECT_EQ(f.mesh->isTouchVertex(-49, 24, 1), -1);
    std::vector<std::int32_t> inside;
    EXPECT_EQ(f.mesh->getInsideVertices(-50, -25, 0, 25, inside), 2);   // edges count
    EXPECT_EQ(inside, (std::vector<std::int32_t>{0, 2}));
}

TEST(MoMeshSkinningTest, MeshesBeyond16BitIndicesAreRefused) {
    // The listener has to exist before the fixture, whose constructor already makes the first
    // attempt at this mesh.
    Lines log;
    // One point more than 65535, the largest 16-bit value. The refused mesh ends up empty, not cut
    // down to a size that would fit.
    std::vector<MoVector2> points(65536);
    MeshFixture f(points);
    EXPECT_FALSE(f.mesh->makeMesh());
    EXPECT_EQ(f.mesh->vertexCount(), 0);
    EXPECT_EQ(f.mesh->triangleCount(), 0);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("65536"), std::string::npos);
}

// With a strength of 1 the distance counts squared: distances 1 and 3 give 1 and 1/9, that is 90
// and 10 percent. Three equal distances give 33 each, and the missing percent goes to the first
// bone so that the sum stays 100.
TEST(MoMeshSkinningTest, WeightsAreInverseDistancesInWholePercent) {
    // One vertex at the world origin (the cell's centre).
    struct Case {
        std::vector<MoVector2> mids;
        std::int32_t weightType;
        std::vector<std::int32_t> weights;
    } cases[] = {
        {{{1, 0}, {0, 3}}, 0, {90, 10}},
        {{{2, 0}, {0, 2}, {-2, 0}}, 0, {34, 33, 33}},
        {{{0, 0}, {0, 5}}, 0, {100, 0}},   // 0.001 away: the far bone rounds to nothing
        {{{1, 0}, {0, 3}}, 7, {}},      // no weight type: no influence
    };
    for (const Case& c : cases) {
        MeshFixture f({{50, 25}});
        f.part.meshWeightType = c.weightType;
        std::vector<std::unique_ptr<Bone>> bones;
        std::vector<MoPartState*> states;
        for (const MoVector2& m : c.mids) {
            // Each bone gets its own heap block because states keeps pointers into it, and its
            // state points at its own part. Bones stored by value would move when the vector
            // grows.
            bones.push_back(std::make_unique<Bone>(m.x, m.y, translation(m.x, m.y)));
            states.push_back(&bones.back()->state);
        }
        f.mesh->bindBoneSmoth(states);
        const StBoneWeight& r = f.mesh->boneWeights[0];
        std::vector<std::int32_t> got(r.weight, r.weight + r.count);
        EXPECT_EQ(got, c.weights) << c.mids.size() << " bones";
        // The mesh counts as bound even with weight type 7, where the vertex has no bone at all.
        EXPECT_TRUE(f.mesh->bound);
    }
}

TEST(MoMeshSkinningTest, SkinnedVertexFollowsItsBones) {
    MeshFixture f({{50, 25}});
    Bone near(1, 0, translation(1, 0)), far(0, 3, translation(0, 3));
    f.mesh->bindBoneSmoth({&near.state, &far.state});
    const StBoneWeight& r = f.mesh->boneWeights[0];
    ASSERT_EQ(r.count, 2);
    // An offset is the vertex as seen from the bone when binding: (0, 0) - (1, 0) and (0, 0) - (0,
    // 3). Later bone moves are applied to it.
    EXPECT_EQ(r.offset[0].x, -1.0f);
    EXPECT_EQ(r.offset[1].y, -3.0f);

    // The near bone moves up by 10, the far one turns a quarter about (0, 3):
    // 0.9 (0, 10) + 0.1 (3, 3).
    near.state.worldMatrix = translation(1, 10);
    MoTransformMatrix turn;
    turn.setRotationZ(static_cast<float>(std::numbers::pi / 2));
    // The turn comes first, then the move: offset (0, -3) turns to (3, 0) and lands at (3, 3). The
    // other order would swing the bone's own position around the origin.
    far.state.worldMatrix.multiply(turn, translation(0, 3));
    f.mesh->updateTransformMesh();
    ASSERT_EQ(f.mesh->worldVertices.size(), 1u);
    EXPECT_NEAR(f.mesh->worldVertices[0].x, 0.3f, 1e-5f);
    EXPECT_NEAR(f.mesh->worldVertices[0].y, 9.3f, 1e-5f);
    EXPECT_EQ(f.mesh->drawVertices[0], f.mesh->worldVertices[0].x);
}

TEST(MoMeshSkinningTest, UnboundVertexOfABoundMeshFollowsThePartAlone) {
    MeshFixture f({{50, 25}, {60, 25}, {70, 25}});
    f.state.worldMatrix = translation(5, 0);
    Bone bone(0, 0, translation(0, 0));
    // Brings the world vertices to x 5, 15 and 25 before binding, so that the part's move is
    // already in them.
    f.mesh->updateTransformMesh();
    f.mesh->bindBoneSmoth({&bone.state});
    part_bind_bone_clear(f.mesh->boneWeights[1]);   // as a hand-edited binding may leave it
    bone.state.worldMatrix = translation(0, 100);
    f.mesh->updateTransformMesh();
    const std::vector<MoVector3>& v = f.mesh->worldVertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].y, 100.0f);   // skinned
    EXPECT_EQ(v[1].x, 15.0f);    // rigid: local (10, 0) moved by the part
    EXPECT_EQ(v[1].y, 0.0f);
    EXPECT_EQ(v[2].y, 100.0f);   // the vertices after it are still skinned
    EXPECT_EQ(f.mesh->drawVertices[3], 15.0f);   // in world space like the others
}

TEST(MoMeshSkinningTest, DeformOffsetsFromKeysUnlessDragged) {
    MeshFixture f({{50, 25}, {60, 25}});
    f.state.worldMatrix = translation(5, 0);
    f.state.deform.offsets = {{1, 2}, {3, 4}};
    f.mesh->updateTransformMesh();
    // Local x 10, plus 3 from the key, plus 5 from the part. The deform offset is added per
    // vertex, in vertex order.
    EXPECT_EQ(f.mesh->worldVertices[1].x, 18.0f);
    EXPECT_EQ(f.mesh->worldVertices[1].y, 4.0f);
    f.state.deform.offsets.resize(3);   // a key for another mesh: no offsets
    f.mesh->updateTransformMesh();
    EXPECT_EQ(f.mesh->worldVertices[1].x, 15.0f);
    f.mesh->keepOffsets = true;
    // With keepOffsets set, the update leaves offsets placed by hand alone and does not take them
    // from the deform key: 15 - 2 = 13.
    f.mesh->setOffsetWorldVerticesFromMousePos(1, MoVector3(-2, 7, 0));
    f.mesh->updateTransformMesh();
    EXPECT_EQ(f.mesh->worldVertices[1].x, 13.0f);
    EXPECT_EQ(f.mesh->worldVertices[1].y, 7.0f);
}

TEST(MoMeshSkinningTest, AnimatorNumbersBonesAndBindsWithinTheJoint) {
    PlaybackRig rig;
    MoPart* joint = rig.add(nullptr, u"joint", MoPartType::joint);
    MoPart* skin = rig.add(joint, u"skin", MoPartType::mesh);
    std::vector<MoPart*> bones;
    for (int i = 0; i < 4; ++i) {
        bones.push_back(rig.add(joint, u"bone" + IntToStr(i), MoPartType::armature));
        // The indices run 0, 1, 4, 3. New bones are numbered on from the highest, so the next ones
        // get 5 and 6 and the gap at 2 stays free.
        bones.back()->boneIndex = i == 2 ? 4 : i;   // 2 was deleted once
    }
    MoPart* inner = rig.add(joint, u"inner", MoPartType::joint);
    MoPart* nested = rig.add(inner, u"nested", MoPartType::armature);
    MoPart* outside = rig.add(nullptr, u"outside", MoPartType::armature);
    rig.play();
    MoMeshAnimator* animator = rig.decoder->getMeshAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(nested->boneIndex, 5);
    EXPECT_EQ(outside->boneIndex, 6);
    EXPECT_EQ(rig.pack.model->boneList[u"nested"], 5);
    EXPECT_EQ(animator->meshList, std::vector<MoPartState*>{rig.state(skin)});
    EXPECT_EQ(animator->jointList.size(), 2u);
    EXPECT_EQ(animator->getParentJoint(nested), inner);
    EXPECT_EQ(animator->getParentJoint(outside), nullptr);

    std::vector<MoPartState*> bindable;
    EXPECT_TRUE(animator->getBindableBoneList(rig.state(skin), bindable));
    std::vector<MoPartState*> expected;
    for (MoPart* b : bones) expected.push_back(rig.state(b));
    // The order is that in which the parts were added, not that of the bone indices. The bone
    // under the inner joint and the one outside are left out.
    EXPECT_EQ(bindable, expected);
}

} // namespace
