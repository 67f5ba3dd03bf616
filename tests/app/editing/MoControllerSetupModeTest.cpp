// Switching between setup mode and animation mode.
#include "MoControllerTestScene.h"

#include "app/editing/MoViewUpdater.h"

namespace {

// Counts the refreshes of the command states that follow the editing
// context, which the dispatcher applies in the program
// (tests/app/commands/MoSetupModeCommandStatesTest.cpp).
class CountedContextStates final : public MoContextCommandStates {
public:
    // Installs itself as the receiver of context refreshes and remembers the one it replaced. The
    // destructor puts that one back, so the registration never outlives the object.
    CountedContextStates() : previous_(MoSetContextCommandStates(this)) {}
    ~CountedContextStates() override { MoSetContextCommandStates(previous_); }
    void UpdateContextCommandStates() override { ++refreshes; }
    int refreshes = 0;

private:
    MoContextCommandStates* previous_;
};

TEST_F(MoControllerTest, SetupModeSwitchIsRefusedWithoutProjectTwiceOrOnASequence) {
    // No project is open yet. The switch has to return before it touches any command state, so the
    // sprite sheet command keeps its enabled state.
    gController.ChangeSetupMode(true);
    EXPECT_FALSE(gController.IsModeSetup());
    EXPECT_FALSE(shell.IsCommandChecked(u"LoToggleSetupMode"));
    EXPECT_TRUE(shell.IsCommandEnabled(u"MakeSpriteSheet")) << "not even the command refresh";

    open(walk);
    // Set directly on the open animation to make it a sequence, and taken back after the check so
    // that the next switch can succeed.
    walk->isSequenceAnime = true;
    gController.ChangeSetupMode(true);
    EXPECT_FALSE(gController.IsModeSetup());
    EXPECT_EQ(gController.getAnimation_(), walk);
    walk->isSequenceAnime = false;

    gController.ToggleSetupMode();
    ASSERT_TRUE(gController.IsModeSetup());
    hosts.calls.clear();
    // Deliberately set wrong: a second switch that refreshed the commands would tick it again, so
    // finding it still unticked proves an early return.
    shell.SetCommandChecked(u"LoToggleSetupMode", false);
    gController.ChangeSetupMode(true);
    EXPECT_TRUE(hosts.calls.empty());
    EXPECT_FALSE(shell.IsCommandChecked(u"LoToggleSetupMode")) << "already in setup mode: nothing";
}

TEST_F(MoControllerTest, SetupModeGoesToTheSetupAnimationAndBack) {
    MoAnime* earlier = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        // Creates a second setup animation whose name sorts first, so the test can tell a choice
        // by name from a choice by position in the pack.
        earlier = packA->createAnime(u"ASetup", true, true);
    }
    open(walk, arm);
    hosts.layout.selection = {arm};
    // Declared after the project is opened, so refreshes caused by opening are not counted.
    CountedContextStates states;

    gController.ChangeSetupMode(true);
    EXPECT_TRUE(gController.IsModeSetup());
    EXPECT_EQ(gController.getAnimation_(), earlier) << "the setup animation first by name";
    EXPECT_EQ(gController.animeBeforeSetup, walk);
    EXPECT_EQ(hosts.layout.selection, std::vector<MoPart*>{arm}) << "the canvas selection is put back";
    EXPECT_TRUE(shell.IsCommandChecked(u"LoToggleSetupMode"));
    EXPECT_GT(states.refreshes, 0) << "the commands that follow the mode";

    // The remembered animation's setup animation is the pack's first by name.
    states.refreshes = 0;
    // Leaving returns to walk, the animation remembered on entry, and not merely to some ordinary
    // animation of the pack.
    gController.ChangeSetupMode(false);
    EXPECT_FALSE(gController.IsModeSetup());
    EXPECT_EQ(gController.getAnimation_(), walk);
    EXPECT_GT(states.refreshes, 0);

    gController.SetCurrentAnime(setup);
    EXPECT_TRUE(gController.IsModeSetup()) << "a setup animation switches the mode";

    // A setup animation current on entering stays, and nothing is remembered.
    project->setupMode_ = false;
    project->currentAnime_ = earlier;
    gController.ChangeSetupMode(true);
    EXPECT_EQ(gController.getAnimation_(), earlier);
    EXPECT_EQ(gController.animeBeforeSetup, nullptr);
}

TEST_F(MoControllerTest, LeavingSetupModeInAnotherPackTakesItsFirstOrdinaryAnimation) {
    MoAnime* setupB = nullptr;
    MoAnime* attack = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        // Created before the ordinary animation, so taking simply the first animation of the pack
        // would give the wrong one.
        setupB = packB->createAnime(u"Setup", true, true);
        attack = packB->createAnime(u"Attack", true, false);
    }
    open(walk);
    gController.ChangeSetupMode(true);
    // The remembered animation is still walk from pack A, while the current one now belongs to
    // pack B. Leaving must go by the current pack.
    gController.SetCurrentAnime(setupB);
    gController.ChangeSetupMode(false);
    EXPECT_EQ(gController.getAnimation_(), attack) << "not the remembered animation of pack A";
}

TEST_F(MoControllerTest, RememberedAnimationDeletedMeanwhileIsNotUsed) {
    open(walk);
    gController.ChangeSetupMode(true);
    ASSERT_EQ(gController.animeBeforeSetup, walk);
    {
        MoUndoRecordingGuard recordingOff;
        // Removes the very animation the controller remembered on entry, so leaving setup mode has
        // to notice that it is gone instead of following the old pointer.
        packA->removeAnime(walk, true);
    }
    // The fixture's own pointer is dropped as well, so nothing later reaches the removed animation
    // through it.
    walk = nullptr;
    gController.ChangeSetupMode(false);
    EXPECT_EQ(gController.getAnimation_(), run) << "the pack's first ordinary animation";
}

} // namespace
