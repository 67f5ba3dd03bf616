// Shapes and tests of the canvas geometry, and the selecter's answer to
// which parts an operation acts on.

#include "app/editing/MoController.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoPartState.h"
#include "app/views/layout/LayoutCore.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <cmath>
#include <limits>

namespace {

using K = MoAttributeKind;

// With a length of 100 both shapes are written in the bone's own axes, origin at (0, 0) and tip at
// (100, 0). The two calls order their corners differently, so code that indexes the result must
// know which one it called.
TEST(LayoutCoreShapesTest, BoneDiamondAndDisplayBox) {
    MoPart bone;
    bone.type = MoPartType::armature;
    bone.boneLength = 100;
    const LayoutCorners box = LayoutCore::GetBoneUIVertex(&bone);
    // The box reaches 10 past each end and 15 to either side. Corners go row by row, upper left,
    // upper right, lower left, lower right, and so don't walk round the outline.
    const float expectBox[4][2] = {{-10, 15}, {110, 15}, {-10, -15}, {110, -15}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(box.v[i][0], expectBox[i][0], 1e-4) << i;
        EXPECT_NEAR(box.v[i][1], expectBox[i][1], 1e-4) << i;
    }
    const LayoutCorners diamond = LayoutCore::GetBoneVertex(&bone);
    // Tip first, then the two sides, origin last. Each side corner lies 10 from the origin at 30
    // degrees: 10 * cos 30 = 8.660254 and 10 * sin 30 = 5.
    const float expectDiamond[4][2] = {{100, 0}, {8.660254f, 5}, {8.660254f, -5}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(diamond.v[i][0], expectDiamond[i][0], 1e-4) << i;
        EXPECT_NEAR(diamond.v[i][1], expectDiamond[i][1], 1e-4) << i;
    }
    // Without a length the margins go too: all four corners of both shapes collapse to (0, 0),
    // rather than leaving a box of 20 by 30 about the origin.
    bone.boneLength = 0;
    for (const LayoutCorners& empty : {LayoutCore::GetBoneVertex(&bone), LayoutCore::GetBoneUIVertex(&bone)})
        for (const auto& corner : empty.v) EXPECT_EQ(std::fabs(corner[0]) + std::fabs(corner[1]), 0.0f);
    // A pixel position in the image becomes an offset from its middle: 0 - 256 / 2 = -128 on both
    // axes.
    EXPECT_EQ(LayoutCore::gizmoImageToCenter(0, 256).x, -128);
    EXPECT_EQ(LayoutCore::gizmoImageToCenter(0, 256).y, -128);
}

class LayoutGeometryTest : public LayoutCanvasScene {};

// The root counts as hit inside its outline or less than 8 from its centre. The outline here is
// only 2 units wide, so the hit at 7.9 can come from the circle alone.
TEST_F(LayoutGeometryTest, RootCircleAndRankingDistance) {
    open();
    const MoVector2 outline[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    struct Case {
        const char* what;
        MoVector2 point;
        bool inside;
        float distance;
    } cases[] = {
        {"inside the outline", {0.5f, 0}, true, 0.5f},
        {"7.9 from the root's centre", {7.9f, 0}, true, 7.9f},
        {"exactly 8 from it", {8, 0}, false, 8.0f},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0}, false, 10000000.0f},
    };
    for (const Case& c : cases) {
        // The -1 proves that the distance is written on a miss as well: 8 for the point on the
        // circle's edge and 10000000 for a point that is not a number.
        float d = -1;
        EXPECT_EQ(LayoutCore::IsInPart(c.point, outline, root, d), c.inside) << c.what;
        EXPECT_FLOAT_EQ(d, c.distance) << c.what;
    }
    // Another part gets no circle.
    MoPart* other = addPart(u"other", MoPartType::null);
    float d = 0;
    EXPECT_FALSE(LayoutCore::IsInPart(MoVector2(7.9f, 0), outline, other, d));
}

// The distance runs to the middle of the bone: from (30, 1) to (50, 0) it is sqrt(401), about
// 20.02, and a hundredth of that is 0.2002. At x = 30 the diamond is about 3.8 high on each side,
// so y = 1 is inside and y = 6 outside.
TEST_F(LayoutGeometryTest, ABoneIsTestedByItsDiamondAtAHundredthOfItsDistance) {
    MoPart* bone = addPart(u"bone", MoPartType::armature);
    bone->boneLength = 100;
    open();
    // The outline handed in is ignored for a bone: its diamond counts.
    const MoVector2 far[4] = {{500, 500}, {501, 500}, {501, 499}, {500, 499}};
    float d = 0;
    EXPECT_TRUE(LayoutCore::IsInPart(MoVector2(30, 1), far, bone, d));
    EXPECT_NEAR(d, std::sqrt(20.0f * 20 + 1) * 0.01f, 1e-5);
    EXPECT_FALSE(LayoutCore::IsInPart(MoVector2(30, 6), far, bone, d));
    MoVector2 walked[4];
    // This variant goes round the outline, origin, side, tip, unlike GetBoneVertex, which starts
    // with the tip and ends with the origin. It takes the part's state, which exists only after
    // open().
    LayoutCore::makeBonePartVertices(state(bone), walked);
    EXPECT_EQ(walked[0].x, 0);      // origin
    EXPECT_EQ(walked[2].x, 100);    // tip
    EXPECT_NEAR(walked[1].y, 5, 1e-4);
}

TEST_F(LayoutGeometryTest, ScaleSignOfThePartAndItsAncestors) {
    MoPart* parent = addPart(u"parent", MoPartType::null);
    MoPart* child = addPart(u"child", MoPartType::null, parent);
    EXPECT_EQ(LayoutCore::getScaleSign(child), 0.0f) << "no decoder";
    // Both axes count, at both levels: -1 on the parent's x and -1 on the child's y cancel to 1.
    // With a zero factor the answer is 1, although the child's y is negative.
    struct Case {
        const char* what;
        float parentX, childY;
        float sign;
    } cases[] = {
        {"two negative factors", -1, -1, 1},
        {"one negative factor", -1, 1, -1},
        {"a zero scale", 0, -1, 1},
    };
    open();
    for (const Case& c : cases) {
        // The scales are put straight into the evaluated states, with no evaluation in between
        // that could overwrite them from the keys.
        state(parent)->scale = MoVector2(c.parentX, 1);
        state(child)->scale = MoVector2(1, c.childY);
        EXPECT_EQ(LayoutCore::getScaleSign(child), c.sign) << c.what;
    }
    // The supposed ancestor is the first argument and the part in question the second. A part is
    // not its own descendant.
    EXPECT_FALSE(LayoutCore::isDescendantOf(child, child));
    EXPECT_TRUE(LayoutCore::isDescendantOf(root, child));
    EXPECT_FALSE(LayoutCore::isDescendantOf(child, parent));
}

// A selected part is left out when an ancestor at any depth is selected too: a covers grandchild
// although child, between them, is not selected. A strict root beside other parts steps aside for
// rotating and scaling and then covers nothing, but it stays for a move.
TEST_F(LayoutGeometryTest, OperationTargetsLeaveOutCoveredPartsAndTheStrictRoot) {
    MoPart* a = addPart(u"a", MoPartType::null);
    MoPart* b = addPart(u"b", MoPartType::null);
    MoPart* child = addPart(u"child", MoPartType::null, a);
    MoPart* grandchild = addPart(u"grandchild", MoPartType::null, child);
    LayoutPartsSelecter& selecter = core.partsSelecter;
    // The selection is filled before the project is opened, so the empty answer comes from the
    // missing project and not from an empty selection.
    selecter.selectedParts = {root, a};
    EXPECT_TRUE(selecter.getOperationTargets(OP_MOVE).empty()) << "no project";
    open();
    struct Case {
        const char* what;
        bool strict;
        std::vector<MoPart*> selected;
        int operation;
        std::vector<MoPart*> targets;
    } cases[] = {
        {"strict root and child, rotate", true, {root, a}, OP_ROTATE, {a}},
        {"strict root and child, move", true, {root, a}, OP_MOVE, {root}},
        {"strict root alone, scale y", true, {root}, OP_SCALE_Y, {root}},
        {"root and grandchild, strict scale", true, {root, grandchild}, OP_SCALE, {grandchild}},
        {"ancestor and grandchild", false, {a, b, grandchild}, OP_ROTATE, {a, b}},
        {"not strict: the root covers", false, {root, a}, OP_ROTATE, {root}},
    };
    for (const Case& c : cases) {
        // Each case sets both the strictness and the selection, so no case depends on the one
        // before. The comparison also checks the order, which follows the selection.
        project->settings_.strictVer4 = c.strict;
        selecter.selectedParts = c.selected;
        EXPECT_EQ(selecter.getOperationTargets(c.operation), c.targets) << c.what;
    }
}

TEST_F(LayoutGeometryTest, VertexSelectionEntriesAndBones) {
    LayoutPartsSelecter& selecter = core.partsSelecter;
    // With false a vertex is only added: the second 3 leaves the list at 3, 5. With true a vertex
    // already in it is taken out.
    selecter.addSelectVertices(3, false);
    selecter.addSelectVertices(5, false);
    selecter.addSelectVertices(3, false);
    EXPECT_EQ(selecter.selectedVertices, (std::vector<int>{3, 5}));
    selecter.addSelectVertices(3, true);
    EXPECT_EQ(selecter.selectedVertices, (std::vector<int>{5}));

    MoPart* bone = addPart(u"bone", MoPartType::armature);
    MoPart* image = addPart(u"image");
    selecter.selectedParts = {image, bone};
    EXPECT_FALSE(selecter.isIncludedBone()) << "no state yet";
    open();
    // Selected again so that the answer doesn't depend on whether open() keeps an earlier
    // selection.
    selecter.selectedParts = {image, bone};
    EXPECT_TRUE(selecter.isIncludedBone());

    // Two entries share one part. The callback runs for all three entries, but only the first
    // entry of the image is checked; its second one and the bone's are passed on unchecked.
    selecter.partEntries.assign(3, LayoutPartEntry());
    selecter.partEntries[0].part = image;
    selecter.partEntries[1].part = image;
    selecter.partEntries[2].part = bone;
    std::vector<bool> seen;
    selecter.executeCheckingPart(&core, {image}, [&](MoLayoutCore*, LayoutPartEntry& e) { seen.push_back(e.checked); });
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

} // namespace
