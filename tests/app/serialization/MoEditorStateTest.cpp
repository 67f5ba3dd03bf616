// The editor state that the libraries below the editor read: neutral until
// an editor installs its own, and the previous one back when it goes.
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoEditorState.h"

#include "tests/app/serialization/MoEditorStateScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only EXPECT checks stand between the two setter calls, so a failed check still reaches the line
// that puts the source back.
TEST(MoEditorState, WithoutAnEditorThereIsNoProjectNoSetupModeNoLabelAndNoCollapsedNode) {
    // The setter returns the source it replaces; it is kept so that the test can clear the global
    // source and hand it back at the end.
    MoEditorStateSource* installed = MoSetEditorStateSource(nullptr);
    const MoEditorStateSource& state = MoEditorState();
    EXPECT_EQ(MoGetEditorStateSource(), nullptr);
    EXPECT_EQ(MoCurrentProject(), nullptr);
    EXPECT_EQ(state.currentProject(), nullptr);
    EXPECT_EQ(state.currentAnimation(), nullptr);
    EXPECT_FALSE(state.isModeSetup());
    EXPECT_FALSE(state.needsModeRecalcMeshWeights());
    EXPECT_FALSE(state.animationHasPrevLabel());
    EXPECT_FALSE(state.animationHasNextLabel());
    // The lists start filled, so a neutral answer that cleared them would show. A
    // MoEditorStateScope differs: it overwrites both lists.
    std::vector<UnicodeString> animations = {u"kept.moae"};
    std::vector<UnicodeString> sequences = {u"kept.moqe"};
    state.collapsedSourceNodes(animations, sequences);
    EXPECT_EQ(animations, std::vector<UnicodeString>{u"kept.moae"}) << "left as they are";
    EXPECT_EQ(sequences, std::vector<UnicodeString>{u"kept.moqe"});
    MoSetEditorStateSource(installed);
}

TEST(MoEditorState, AnInstalledSourceAnswersUntilThePreviousOneComesBack) {
    // Compared by pointer at the end, so the test holds whether or not a source was installed
    // before it.
    MoEditorStateSource* before = MoGetEditorStateSource();
    {
        MoEditorStateScope outer;
        outer.setupMode = true;
        {
            MoEditorStateScope inner;
            inner.collapsedAnimations = {u"hero.moae"};
            EXPECT_EQ(MoGetEditorStateSource(), &inner);
            // The inner scope answers with its own default and does not fall through to the outer
            // one, whose setupMode is true.
            EXPECT_FALSE(MoEditorState().isModeSetup());
            std::vector<UnicodeString> animations;
            std::vector<UnicodeString> sequences;
            MoEditorState().collapsedSourceNodes(animations, sequences);
            EXPECT_EQ(animations, std::vector<UnicodeString>{u"hero.moae"});
            EXPECT_TRUE(sequences.empty());
        }
        // Each scope puts back the pointer it saved when built, so nested scopes must end in
        // reverse order.
        EXPECT_EQ(MoGetEditorStateSource(), &outer);
        EXPECT_TRUE(MoEditorState().isModeSetup());
        EXPECT_EQ(MoCurrentProject(), nullptr);
    }
    EXPECT_EQ(MoGetEditorStateSource(), before);
}

} // namespace
