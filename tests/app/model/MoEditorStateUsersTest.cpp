// The model follows the editor's state: the attribute rules of setup mode
// and the label-navigation commands after a label edit.
#include "app/foundation/MoRecordingShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoCanSetAttribute.h"

#include "tests/app/serialization/MoEditorStateScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using K = MoAttributeKind;
using P = MoPartType;

TEST(MoEditorStateUsers, AttributeRulesFollowTheEditorsSetupMode) {
    // The rule takes the mode from the editor's state, not from an argument, so the flag has to be
    // set before each call. Identical arguments then give different answers for the armature and
    // the mesh.
    MoEditorStateScope state;
    struct Case {
        const char* what;
        P type;
        K kind;
        bool animation;
        bool setup;
    };
    for (const Case& c : {Case{"bones move outside setup mode", P::armature, K::POSX, true, false},
                          Case{"meshes take cells in setup mode", P::mesh, K::CELL, false, true},
                          Case{"normal parts move in both", P::normal, K::POSX, true, true}}) {
        state.setupMode = false;
        EXPECT_EQ(MoCanSetAttribute(c.type, c.kind), c.animation) << c.what;
        state.setupMode = true;
        EXPECT_EQ(MoCanSetAttribute(c.type, c.kind), c.setup) << c.what;
    }
}

TEST(MoEditorStateUsers, ALabelEditEnablesTheLabelCommandsTheEditorAnswersFor) {
    MoRecordingShellHost shell;
    MoEditorStateScope state;
    state.prevLabel = true;
    MoAnime anime;
    std::unique_ptr<MoLabelEditUndo> add(MoAnime::createAddLabelUndo(&anime, u"jump", 3));
    // Enabled by hand beforehand, so the edit must also switch off a command the editor no longer
    // answers for, besides switching on the other.
    shell.SetCommandEnabled(u"AnimeMoveToNextLabel", true, false);
    add->perform();
    EXPECT_TRUE(shell.IsCommandEnabled(u"AnimeMoveToPrevLabel"));
    EXPECT_FALSE(shell.IsCommandEnabled(u"AnimeMoveToNextLabel"));

    // The answers are swapped before the undo. revert must therefore ask the editor again; putting
    // back the command states from before perform would not be enough.
    state.prevLabel = false;
    state.nextLabel = true;
    add->revert();
    EXPECT_FALSE(shell.IsCommandEnabled(u"AnimeMoveToPrevLabel"));
    EXPECT_TRUE(shell.IsCommandEnabled(u"AnimeMoveToNextLabel"));
}

} // namespace
