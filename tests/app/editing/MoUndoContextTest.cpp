// The selection an undo command captures when it is built, and how it is
// given back: queued on undo, at once on redo.
#include "MoControllerTestScene.h"

#include "app/undo/MoUndoCommand.h"
#include "app/model/MoAttribute.h"
#include "app/settings/MoOptions.h"

namespace {

using K = MoAttributeKind;

class NoChange : public MoUndoCommand {
public:
    void onPerform() override {}
    void onRevert() override {}
};

TEST_F(MoControllerTest, CommandCapturesTheSelectionAndGivesItBack) {
    MoOptions options;
    options.layoutViewSettings.autoWeight = true;
    MoOptions* previousOptions = gOptions;
    gOptions = &options;
    open(walk, arm);
    gController.SetCurrentAttribute(K::POSY, false, false);
    hosts.timeline.frame = 7;
    hosts.curveEditor.shownTrack = nullptr;

    NoChange withPart;
    const MoUndoContext& c = withPart.context;
    EXPECT_EQ(c.animation, walk);
    EXPECT_EQ(c.part, arm);
    EXPECT_EQ(c.attribute, gController.getAttribute_());
    EXPECT_EQ(c.time, 7);
    EXPECT_EQ(c.curveEditorAttribute, nullptr);
    EXPECT_EQ(c.setupMode, gController.IsModeSetup());
    EXPECT_TRUE(c.autoWeight);
    EXPECT_EQ(c.frameControlSelection, nullptr);   // only a stack entry stores it

    // Undo asks for the captured selection: the curve editor shows no track
    // again, and the option follows.
    MoAttribute shown(K::POSX, nullptr);
    hosts.curveEditor.shownTrack = &shown;
    options.layoutViewSettings.autoWeight = false;
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
    c.requestRestoreToCurrent();
    const MoViewUpdateRequests& asked = MoUndoCommand::pendingRequests();
    EXPECT_TRUE(asked.changeCurveEditorKeyList);
    EXPECT_EQ(asked.curveEditorKeyList, nullptr);
    EXPECT_EQ(asked.currentPart, arm);
    EXPECT_EQ(asked.time, 7);
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();

    // A stored null part is restored like any other value.
    gController.SetCurrentPart(nullptr, K::invalid, false);
    NoChange withoutPart;
    gController.SetCurrentPart(arm, K::invalid, false);
    withoutPart.context.restoreToCurrent();
    EXPECT_EQ(gController.getPart_(), nullptr);
    withPart.context.restoreToCurrent();
    EXPECT_EQ(gController.getPart_(), arm);
    EXPECT_EQ(hosts.curveEditor.shownTrack, nullptr);
    EXPECT_TRUE(options.layoutViewSettings.autoWeight);
    gOptions = previousOptions;
}

} // namespace
