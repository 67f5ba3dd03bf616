// Animation and sequence commands run through the dispatcher on the fixture
// project, with "walk" added to hero beside its setup animation.

#include "MoProjectCommandScene.h"

#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"

namespace {

// Runs commands by name and checks what they leave in the model, in the recorded dialog calls and
// in the undo buffer. The fixture makes walk 40 frames long and current, then empties the history
// and the call list, so what a test finds there came from its own commands. Tests script the
// dialogs beforehand through hosts.dialogs, where confirm = false stands for a cancelled box, and
// then call run.
class MoAnimationCommands : public MoProjectCommandScene {
protected:
    void SetUp() override {
        MoProjectCommandScene::SetUp();
        setup = hero->getSetupAnimation();
        gController.SetCurrentAnime(setup);
        gEditOperations->AddAnimation(u"walk");
        walk = hero->anime(u"walk");
        ASSERT_NE(walk, nullptr);
        walk->settings.frameCount = 40;
        gController.SetCurrentAnime(walk);
        gController.ClearUndo();
        hosts.calls.clear();
    }
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
};

TEST_F(MoAnimationCommands, TheSetupAnimationIsNeverDeleted) {
    gController.SetCurrentAnime(setup);
    run(u"DeleteAnimation");
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(hero->getSetupAnimation(), setup);
    // The history was emptied in SetUp, so a step found here would come from the refused delete.
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

// The three records live for the program's run: the second use starts from
// what the first one left.
TEST_F(MoAnimationCommands, DialogsOpenWithTheValuesOfTheirLastRun) {
    hosts.sourceList.selected = walk;
    hosts.dialogs.scale = MoVector3(2.0f, 2.0f, 1.0f);
    hosts.dialogs.optimizerKinds = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ROTZ};
    hosts.dialogs.scaleFactor = 50.0f;
    for (const char16_t* command : {u"ResizeAnimation", u"OptimizeKey", u"ScaleAnimationLength"}) run(command);
    hosts.calls.clear();
    // Cancelling the second round is enough, since the compared value is the one a dialog receives
    // as it opens.
    hosts.dialogs.confirm = false;
    for (const char16_t* command : {u"ResizeAnimation", u"OptimizeKey", u"ScaleAnimationLength"}) run(command);
    EXPECT_EQ(hosts.starting("dialogs."),
              (std::vector<std::string>{"dialogs.resizeAnimation(2.000000)", "dialogs.optimizeKeys(3)",
                                        "dialogs.scaleAnimationLength(50.000000)"}));
}

TEST_F(MoAnimationCommands, ScalingLeavesSetupAnimationsOutAndNamesThem) {
    hosts.dialogs.chosenObjects = {setup, walk};
    hosts.dialogs.scaleFactor = 50.0f;
    run(u"ScaleAnimationLength");
    // 50 percent of the 40 frames given in SetUp.
    EXPECT_EQ(walk->settings.frameCount, 20);
    ASSERT_FALSE(messages.requests().empty());
    const MoMessageRequest& notice = messages.requests().back();
    EXPECT_EQ(notice.textId, u"Message_NotifyIgnoredScaleKeyPosAnimes");
    ASSERT_EQ(notice.arguments.size(), 1u);
    EXPECT_EQ(notice.arguments[0], u"hero: Setup");
}

TEST_F(MoAnimationCommands, ACancelledSequenceEditChangesNothing) {
    MoSequencePack* moves = project().getSequencePack(u"moves.moqe");
    MoSequence* intro = moves->sequence(u"intro");
    ASSERT_NE(intro, nullptr);
    project().currentSequencePack_ = moves;
    project().currentSequence_ = intro;
    // The callback renames the sequence it is handed even when the box is then cancelled, so the
    // unchanged name below shows that a cancelled edit does not reach intro.
    hosts.dialogs.editSequenceTo = [](MoSequence& edited) { edited.name = u"opening"; };
    hosts.dialogs.confirm = false;
    run(u"EditSequence");
    EXPECT_EQ(intro->name, u"intro");
    EXPECT_FALSE(gUndoBuffer->isUndoable());
    hosts.dialogs.confirm = true;
    run(u"EditSequence");
    EXPECT_EQ(intro->name, u"opening");
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(intro->name, u"intro");
}

}  // namespace
