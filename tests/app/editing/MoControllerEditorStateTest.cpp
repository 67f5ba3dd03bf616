// The controller is the editor state that the libraries below it read: its
// project and animation, its mode and the collapsed nodes of its source list.
#include "MoControllerTestScene.h"

#include "app/editing/MoAnimeNavigation.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoEditorState.h"
#include "app/settings/MoOptions.h"

#include <vector>

namespace {

TEST_F(MoControllerTest, TheControllerAnswersAsTheEditorState) {
    ASSERT_NE(MoGetEditorStateSource(), nullptr) << "installed by the controller";
    // The reference is taken before a project is opened and used throughout, so the answers have
    // to be read from the controller at each call.
    const MoEditorStateSource& state = MoEditorState();
    EXPECT_EQ(MoCurrentProject(), nullptr);
    EXPECT_EQ(state.currentAnimation(), nullptr);
    open(walk);
    EXPECT_EQ(MoCurrentProject(), project);
    EXPECT_EQ(state.currentAnimation(), walk);

    MoOptions options;
    // Both weight options are on from the start, yet no recalculation is needed until setup mode
    // is entered. Turning manual weights off ends the need again while the mode stays.
    options.layoutViewSettings.autoWeight = options.layoutViewSettings.manualWeight = true;
    gOptions = &options;
    EXPECT_FALSE(state.isModeSetup());
    EXPECT_FALSE(state.needsModeRecalcMeshWeights());
    gController.ChangeSetupMode(true);
    ASSERT_TRUE(gController.IsModeSetup());
    EXPECT_TRUE(state.isModeSetup());
    EXPECT_TRUE(state.needsModeRecalcMeshWeights());
    options.layoutViewSettings.manualWeight = false;
    EXPECT_FALSE(state.needsModeRecalcMeshWeights());
    gController.ChangeSetupMode(false);
    EXPECT_FALSE(state.isModeSetup());
    // The options are a local object, so the global pointer must be cleared before the test
    // returns.
    gOptions = nullptr;

    // Compared with the navigation functions themselves, as the state only passes their answers
    // on.
    EXPECT_EQ(state.animationHasPrevLabel(), MoAnimeNavigation::AnimationHasPrevLabel());
    EXPECT_EQ(state.animationHasNextLabel(), MoAnimeNavigation::AnimationHasNextLabel());

    std::vector<UnicodeString> animations;
    std::vector<UnicodeString> sequences;
    MoCollapsingSourceList sourceList(&hosts);
    // Swapped in for this one query, then taken out to try the case without a source list.
    MoGetControllerHosts().sourceList = &sourceList;
    state.collapsedSourceNodes(animations, sequences);
    MoGetControllerHosts().sourceList = nullptr;
    EXPECT_EQ(animations, std::vector<UnicodeString>{u"hero.moae"});
    EXPECT_EQ(sequences, std::vector<UnicodeString>{u"moves.moqe"});
    // A value put in beforehand tells an untouched list from one that was emptied.
    animations = {u"kept.moae"};
    state.collapsedSourceNodes(animations, sequences);
    EXPECT_EQ(animations, std::vector<UnicodeString>{u"kept.moae"}) << "no source list: left as they are";
    MoGetControllerHosts().sourceList = &hosts.sourceList;
}

} // namespace
