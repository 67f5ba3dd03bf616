// The IK solver over the player's part states, constraint parts and the
// part-state helpers of the layout canvas.

#include "app/playback/MoPartIkSolver.h"
#include "app/playback/MoPartState.h"
#include "tests/app/playback/PlaybackRig.h"

#include <gtest/gtest.h>

namespace {

TEST(MoPartIkSolverTest, OneJointTurnsTowardsTheTargetInStepsOfAtMost15Degrees) {
    // The joint sits at the origin with the tip 10 along its X axis: a
    // target a quarter turn away takes six clamped steps, one a tenth off
    // takes one step of atan(0.1).
    struct Case {
        float x, y;
        IkRotationArrow limit;
        float rotation;
    } cases[] = {
        {0, 10, IkRotationArrow::arrowfree, 90.0f},
        {0, -10, IkRotationArrow::arrowfree, -90.0f},
        {10, 1, IkRotationArrow::arrowfree, 5.7106f},
        {0, -10, IkRotationArrow::clockwise, -90.0f},
        {0, 10, IkRotationArrow::clockwise, 0.0f},   // every +15 is taken back
        {0, -10, IkRotationArrow::anticlockwise, 0.0f},
    };
    for (const Case& c : cases) {
        PlaybackRig rig;
        MoPart* joint = rig.add(nullptr, u"arm", MoPartType::armature);
        rig.play();
        std::vector<MoPart*> chain{joint, joint};   // emptied first
        MoPartIkSolver solve(joint, MoVector2(c.x, c.y), 1, chain, MoVector2(10, 0), c.limit);
        EXPECT_NEAR(rig.state(joint)->rotation.z, c.rotation, 1e-3f) << c.x << "," << c.y;
        EXPECT_EQ(chain, std::vector<MoPart*>{joint});
    }
}

TEST(MoPartIkSolverTest, ChainsLockedJointsAndTheRoot) {
    PlaybackRig rig;
    MoPart* upper = rig.add(nullptr, u"upper", MoPartType::armature);
    MoPart* lower = rig.add(upper, u"lower", MoPartType::armature, 10, 0);
    lower->locked = true;
    rig.play();
    std::vector<MoPart*> chain;
    // The tip is (20, 0); only the upper joint may turn.
    MoPartIkSolver solve(lower, MoVector2(0, 20), 2, chain, MoVector2(10, 0), IkRotationArrow::arrowfree);
    EXPECT_EQ(rig.state(lower)->rotation.z, 0.0f);
    EXPECT_NEAR(rig.state(upper)->rotation.z, 90.0f, 1e-3f);
    EXPECT_EQ(chain, (std::vector<MoPart*>{lower, upper}));
    const MoVector3 elbow = rig.state(lower)->getWorldPosition();
    EXPECT_NEAR(elbow.x, 0.0f, 1e-3f);
    EXPECT_NEAR(elbow.y, 10.0f, 1e-3f);

    // A deeper request stops at the root; none at all records nothing.
    MoPartIkSolver deep(lower, MoVector2(0, 20), 9, chain, MoVector2(10, 0), IkRotationArrow::arrowfree);
    EXPECT_EQ(chain, (std::vector<MoPart*>{lower, upper, rig.root()}));
    MoPartIkSolver none(lower, MoVector2(-20, 0), 0, chain, MoVector2(10, 0), IkRotationArrow::arrowfree);
    EXPECT_TRUE(chain.empty());
    EXPECT_NEAR(rig.state(upper)->rotation.z, 105.0f, 1e-3f);   // its single pass still turned it
}

TEST(MoPartIkSolverTest, ConstraintPullsItsParentsBoneEndAndStaysPut) {
    PlaybackRig rig;
    MoPart* bone = rig.add(nullptr, u"bone", MoPartType::armature);
    bone->boneLength = 10;
    MoPart* target = rig.add(bone, u"ik", MoPartType::constraint, 0, 10);
    target->IKDepth = 1;
    rig.play();
    std::vector<MoPart*> chains{target};
    MoPartUpdateConstraint(rig.decoder, chains, nullptr);
    EXPECT_EQ(chains, std::vector<MoPart*>{bone});
    EXPECT_NEAR(rig.state(bone)->rotation.z, 90.0f, 1e-3f);
    const MoVector3 at = rig.state(target)->getWorldPosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 10.0f);
}

TEST(MoPartIkSolverTest, WorldScaleAndLocalPoint) {
    PlaybackRig rig;
    MoPart* a = rig.add(nullptr, u"a", MoPartType::null);
    MoPart* b = rig.add(a, u"b", MoPartType::null);
    MoPart* c = rig.add(b, u"c", MoPartType::null, 10, 5, 90);
    for (auto [part, sx, sy] : {std::tuple{a, 2.0f, 1.0f}, std::tuple{b, 1.0f, 3.0f}, std::tuple{c, 0.5f, 0.5f}}) {
        rig.key(part, MoAttributeKind::SCLX, sx);
        rig.key(part, MoAttributeKind::SCLY, sy);
    }
    rig.play();
    const MoVector2 scale = MoPart_GetWorldScale(c);
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.5f);
    EXPECT_EQ(MoPart_GetWorldScale(nullptr).x, 1.0f);

    MoVector2 local;
    const MoTransformMatrix& w = rig.state(c)->worldMatrix;
    MoVector3 p(4, 2, 0);
    w.transformPoint(p, p);
    worldToPartLocal(c, MoVector2(p.x, p.y), local);
    EXPECT_NEAR(local.x, 4.0f, 1e-4f);
    EXPECT_NEAR(local.y, 2.0f, 1e-4f);
    MoPart stray;
    worldToPartLocal(&stray, MoVector2(3, 7), local);
    EXPECT_EQ(local.x, 3.0f);
    EXPECT_EQ(local.y, 7.0f);
}

} // namespace
