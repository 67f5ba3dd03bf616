/*
 * Runs the operations that write a whole pose or a mesh reset in one go, and compares the
 * resulting keys with the part's own values or with the other animation. Two animations take part:
 * keys placed with `setup` belong to the setup animation, and the rest of the keys are read back
 * from `walk`. Undo is used to show that several keys written together form one step.
 */
#include "MoKeyEditTestScene.h"

#include "app/model/MoDeformAttr.h"

using K = MoAttributeKind;

namespace {

class SetupKeysTest : public MoKeyEditTest {};

TEST_F(SetupKeysTest, BonePoseIsKeyedOnArmaturesOnlyAndOverwritesExistingKeys) {
    MoPart* bone = add(u"bone", MoPartType::armature);
    MoPart* body = add(u"body");
    bone->bonePosition = {10.0f, -5.0f};
    bone->boneRotation = 30.0f;
    // A key already sits at frame 12, so the operation has to replace it: 99 becomes 10 and the
    // track still holds one key. After the undo POSX is back at 99, while ROTZ, which had no key
    // before, has none again.
    key(bone, K::POSX, 12, 99.0f);
    MoPartAnime* out = nullptr;
    gEditOperations->BoneParamAddKeyframe(12, bone, &out);
    EXPECT_EQ(out, walk->anime(bone));
    EXPECT_EQ(floatAt(bone, K::POSX, 12), 10.0f);
    EXPECT_EQ(floatAt(bone, K::POSY, 12), -5.0f);
    EXPECT_EQ(floatAt(bone, K::ROTZ, 12), 30.0f);
    EXPECT_EQ(floatAt(bone, K::SCLX, 12), 1.0f);
    EXPECT_EQ(floatAt(bone, K::SCLY, 12), 1.0f);
    EXPECT_EQ(floats(bone, K::POSX).size(), 1u);
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    EXPECT_EQ(floatAt(bone, K::POSX, 12), 99.0f);
    EXPECT_EQ(find(bone, K::ROTZ, 12), nullptr);

    gEditOperations->BoneParamAddKeyframe(3, body, nullptr);
    bone->locked = true;
    gEditOperations->BoneParamAddKeyframe(3, bone, nullptr);
    EXPECT_EQ(find(body, K::POSX, 3), nullptr);
    EXPECT_EQ(find(bone, K::POSX, 3), nullptr);
}

TEST_F(SetupKeysTest, SetupValuesAtFrameZeroAreKeyedIntoTheAnimation) {
    MoPart* body = add(u"body");
    key(body, K::ROTZ, 5, 20.0f, setup);   // before its first key the track shows 20
    key(body, K::PRIO, 0, 3, setup);
    // Neither setup key sits at frame 7, yet both values land there in `walk`. PRIO is stored as
    // an int, so it is read with `get<int>()` and not through `floatAt`.
    gEditOperations->SetupAttributeAddKeyframe(7, body, nullptr);
    EXPECT_EQ(floatAt(body, K::ROTZ, 7), 20.0f);
    EXPECT_EQ(find(body, K::PRIO, 7)->value->get<int>(), 3);
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(SetupKeysTest, FirstKeysOfTheAnimationGoToSetupFrameZeroSkippingArmatures) {
    MoPart* body = add(u"body");
    MoPart* bone = add(u"bone", MoPartType::armature);
    add(u"idle");
    // The earliest key wins and its time is dropped: of 45 at frame 8 and 90 at frame 12, 45 goes
    // to frame 0. The bone has a key too, so its missing setup track comes from its type and not
    // from a lack of keys.
    key(body, K::ROTZ, 8, 45.0f);
    key(body, K::ROTZ, 12, 90.0f);
    key(bone, K::ROTZ, 2, 15.0f);
    gEditOperations->AnimationToSetupKey();
    EXPECT_EQ(floatAt(body, K::ROTZ, 0, setup), 45.0f);
    EXPECT_EQ(setup->anime(bone), nullptr);

    // With the setup animation current it writes onto itself.
    project.currentAnime_ = setup;
    key(body, K::POSX, 6, 4.0f, setup);
    gEditOperations->AnimationToSetupKey();
    EXPECT_EQ(floatAt(body, K::POSX, 0, setup), 4.0f);
}

TEST_F(SetupKeysTest, DeformResetZeroesTheOffsetsOfSelectedMeshesInOneStep) {
    MoPart* mesh = add(u"mesh", MoPartType::mesh);
    MoPart* bare = add(u"bare", MoPartType::mesh);
    MoDeformAttr moved;
    moved.offsets.assign(12, MoVector2(3.0f, -1.0f));
    key(mesh, K::DEFM, 0, moved);
    setFrame(4);
    selectPartRow(mesh);
    selectPartRow(bare);
    gEditOperations->ResetDeformSelected();
    const MoKeyframe* reset = find(mesh, K::DEFM, 4);
    ASSERT_NE(reset, nullptr);
    // This reference points into the key at frame 4, which the undo below removes, so it must not
    // be read after that call.
    const std::vector<MoVector2>& offsets = reset->value->get<MoDeformAttr>().offsets;
    ASSERT_EQ(offsets.size(), 12u);
    for (const MoVector2& v : offsets) EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f);
    EXPECT_EQ(walk->anime(bare), nullptr);
    undo();
    EXPECT_EQ(find(mesh, K::DEFM, 4), nullptr);
}

} // namespace
