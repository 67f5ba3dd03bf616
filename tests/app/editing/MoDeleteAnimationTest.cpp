/*
 * Deletes animations through gEditOperations and checks the pack, the references from other packs
 * and the undo history afterwards. The tests compare object addresses as well as names, because
 * undo and redo have to bring back the same MoAnime objects. Extra animations are made under
 * MoUndoRecordingGuard, so undoSteps() counts the deletion alone.
 */
#include "MoEditTestScene.h"

namespace {

class MoDeleteAnimationTest : public MoEditScene {};

TEST_F(MoDeleteAnimationTest, LastAnimationIsReplacedByAFreshOneAndUndoRedoReuseTheObjects) {
    // The name of the animation going away is free for its replacement.
    ASSERT_TRUE(pack->renameAnime(walk, u"anime_1", nullptr));
    EXPECT_TRUE(gEditOperations->DeleteAnimation(walk));
    MoAnime* replacement = pack->anime(u"anime_1");
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, walk);
    // Still two: walk left and its replacement joined the other animation of the scene.
    EXPECT_EQ(pack->animes_.size(), 2u);
    EXPECT_EQ(sink.currentAnimation, replacement);
    // Deletion and replacement share one step, so a single undo takes both back.
    EXPECT_EQ(undoSteps(), 1);

    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(pack->anime(u"anime_1"), walk);
    EXPECT_EQ(pack->animes_.size(), 2u);
    ASSERT_TRUE(pack->undoBuffer()->redo());
    EXPECT_EQ(pack->anime(u"anime_1"), replacement);
    // A second undo after the redo shows that walk stays alive while it is out of the pack.
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(pack->anime(u"anime_1"), walk);
}

TEST_F(MoDeleteAnimationTest, WithThreeAnimationsTheOneBeforeBecomesCurrent) {
    MoAnime* run = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        run = pack->createAnime(u"run", true, false);
    }
    EXPECT_TRUE(gEditOperations->DeleteAnimation(walk));
    EXPECT_EQ(pack->animes_.size(), 2u);
    EXPECT_EQ(pack->anime(u"walk"), nullptr);
    EXPECT_EQ(sink.currentAnimation, run);
    // With run left beside the setup no replacement is needed, so nothing is reported as added.
    EXPECT_EQ(sink.added, std::vector<MoProjectItem*>{});
}

TEST_F(MoDeleteAnimationTest, InstancesAreAskedAboutThenUnlinkedInTheSameStep) {
    auto* villain = new MoAnimePack();
    villain->name = u"villain";
    villain->path = u"villain.moae";
    project->addAnimePack(villain);
    auto* instance = new MoPart();
    instance->name = u"copy";
    instance->type = MoPartType::instance;
    villain->model->addPart(nullptr, instance, 3);
    instance->setRefAnime_(walk);
    // Cleared so that the flag checked after the deletion comes from the unlinking.
    villain->modified = false;
    {
        MoUndoRecordingGuard recordingOff;
        pack->createAnime(u"run", true, false);
    }

    presenter.answers = {MoQueryResult::No};
    EXPECT_FALSE(gEditOperations->DeleteAnimation(walk));
    EXPECT_EQ(presenter.asked, std::vector<UnicodeString>{u"Message_QueryDeleteUsingAnimation"});
    EXPECT_EQ(pack->anime(u"walk"), walk);
    EXPECT_EQ(instance->getRefAnime_(), walk);
    // Answering No must not leave an undo group open, or later edits would join it.
    EXPECT_FALSE(MoUndoBuffer::isGrouping());

    presenter.answers = {MoQueryResult::Yes};
    EXPECT_TRUE(gEditOperations->DeleteAnimation(walk));
    EXPECT_EQ(pack->anime(u"walk"), nullptr);
    EXPECT_EQ(instance->getRefAnime_(), nullptr);
    EXPECT_TRUE(villain->modified);
    EXPECT_EQ(undoSteps(), 1);

    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(pack->anime(u"walk"), walk);
    EXPECT_EQ(instance->getRefAnime_(), walk);
    // The undo on this pack's buffer also restores the other pack's link and its modified flag.
    EXPECT_FALSE(villain->modified);
}

TEST_F(MoDeleteAnimationTest, AnAnimationOfAnotherPackIsRefusedAndNeverEntersTheCurrentOne) {
    MoAnimePack other;
    MoAnime* foreign = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        foreign = other.createAnime(u"run", true, false);
    }
    EXPECT_FALSE(gEditOperations->DeleteAnimation(foreign));
    EXPECT_EQ(pack->anime(u"run"), nullptr);
    EXPECT_EQ(other.anime(u"run"), foreign);
    EXPECT_EQ(undoSteps(), 0);
}

} // namespace
