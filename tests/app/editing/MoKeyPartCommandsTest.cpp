// Key, curve-parameter and part commands run through the dispatcher on the
// real model.

#include "tests/app/editing/MoCommandTestScene.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"

#include "app/editing/MoColorLabel.h"
#include "app/model/MoModel.h"

namespace {

class MoKeyPartCommands : public MoCommandScene {
protected:
    void SetUp() override {
        // The base class has to run first, since the project, body and arm used below come from
        // it.
        MoCommandScene::SetUp();
        project->currentPart_ = body;
        selection.frame = 0;
        selection.count = 10;
        selection.displayed = {body, arm};
    }
    MoTimelineSelectionFake selection;
};

TEST_F(MoKeyPartCommands, AddKeyframeOnSelectedPartKeysIsOneUndoStep) {
    selection.partKeys = {{body, 3}, {body, 7}, {arm, 3}, {arm, 7}};
    // The count is taken just before the command, so the four keys added on two parts must come to
    // a single new step.
    const int before = undoSteps();
    run(u"AddKeyframe");
    EXPECT_EQ(undoSteps(), before + 1);
    for (MoPart* part : {body, arm}) {
        const std::vector<int> keys = frames(walk, part, MoAttributeKind::POSX);
        EXPECT_NE(std::find(keys.begin(), keys.end(), 3), keys.end());
        EXPECT_NE(std::find(keys.begin(), keys.end(), 7), keys.end());
    }
}

TEST_F(MoKeyPartCommands, SelectColumnSelectsThePlayRangeOnEveryPart) {
    hosts.player.rangeSet = true;
    hosts.player.rangeFirst = 3;
    hosts.player.rangeLast = 6;
    // The key already selected at frame 9 lies outside the play range. It is missing from the
    // expected set, so the command replaces the selection and does not extend it.
    selection.partKeys = {{arm, 9}};
    run(u"SelectColumn");
    ASSERT_TRUE(selection.applied);
    ASSERT_TRUE(selection.applied->partKeys);
    MoFrameControlSelection::PartKeySet expected;
    // Goes through every part of the model, not just the two that the timeline displays.
    for (MoPart* part : pack->model->getPartList())
        for (int frame = 3; frame <= 6; ++frame) expected.insert({part, frame});
    EXPECT_EQ(*selection.applied->partKeys, expected);
}

TEST_F(MoKeyPartCommands, ColourLabelsAreSetAndSelectedByName) {
    selection.rows = {arm};
    run(u"SetPartColorLabelGreen");
    EXPECT_EQ(arm->colorLabel, MoLabelColorValueFromName(u"Green"));
    EXPECT_EQ(body->colorLabel, 0u);
    // The row selection is emptied so that arm can be found again by its label alone.
    selection.rows.clear();
    run(u"SelectPartColorLabelGreen");
    ASSERT_TRUE(selection.applied);
    ASSERT_TRUE(selection.applied->parts);
    EXPECT_EQ(*selection.applied->parts, std::vector<MoPart*>{arm});
}

TEST_F(MoKeyPartCommands, HidePartHidesTheShownOnesInOneStep) {
    // One of the two parts is hidden beforehand. It has to stay hidden instead of being toggled
    // back, and the pair still makes one step.
    arm->show = false;
    selection.rows = {body, arm};
    const int before = undoSteps();
    run(u"HidePart");
    EXPECT_FALSE(body->show);
    EXPECT_FALSE(arm->show);
    EXPECT_EQ(undoSteps(), before + 1);
}

TEST_F(MoKeyPartCommands, ChangeIpTypeOpensTheChooserAfterTheDispatch) {
    run(u"ChangeIpType");
    // The command queues its work on the main window and returns. Nothing opens until the queue is
    // drained, which also has to leave it empty.
    EXPECT_EQ(hosts.mainWindow.deferred.size(), 1u);
    hosts.mainWindow.drainDeferred();
    EXPECT_TRUE(hosts.mainWindow.deferred.empty());
}

TEST_F(MoKeyPartCommands, LabelCommandsWithoutAnAnimationDoNothing) {
    project->currentAnime_ = nullptr;
    // Text is ready for the dialog from the start, so the empty dialog log below shows that the
    // commands stopped before asking, not that an answer was missing.
    hosts.dialogs.inputText = u"start";
    for (const char16_t* command : {u"AddLabel", u"DeleteLabelsInPlaybackRange", u"DeleteAllLabels"}) run(command);
    EXPECT_TRUE(hosts.starting("dialogs.").empty());
    project->currentAnime_ = walk;
    run(u"AddLabel");
    // The dialog is opened with frame 0, the one the selection stands on, and its answer becomes
    // the label's name.
    EXPECT_EQ(hosts.starting("dialogs."), std::vector<std::string>{"dialogs.createLabel(0,)"});
    ASSERT_EQ(walk->labels.size(), 1u);
    EXPECT_EQ(walk->labels.front()->name, u"start");
}

TEST_F(MoKeyPartCommands, SetupModeToggleCountsItsTrigger) {
    shell.lastTrigger = GxCommandTrigger::button;
    hosts.mainWindow.form = MoWindowId::mainForm;
    hosts.mainWindow.pane = u"Layout";
    run(u"LoToggleSetupMode");
    shell.lastTrigger = GxCommandTrigger::shortcut;
    run(u"LoToggleSetupMode");
    // A button press is counted together with the pane it came from, while a shortcut is counted
    // without one, although the pane is still set.
    EXPECT_EQ(hosts.usageStats.triggers, (std::vector<std::string>{"button_Layout", "shortcut"}));
}

TEST_F(MoKeyPartCommands, AnimeToggleLoopFollowsTheCheckMark) {
    shell.SetCommandChecked(u"AnimeToggleLoop", false);
    run(u"AnimeToggleLoop");
    EXPECT_FALSE(hosts.player.loop);
    // Running the command again without touching the check mark leaves looping off. The command
    // copies the mark to the player and does not flip the player's state itself.
    run(u"AnimeToggleLoop");
    EXPECT_FALSE(hosts.player.loop);
    shell.SetCommandChecked(u"AnimeToggleLoop", true);
    run(u"AnimeToggleLoop");
    EXPECT_TRUE(hosts.player.loop);
}

}  // namespace
