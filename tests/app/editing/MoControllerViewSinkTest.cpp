// The controller's view sink: the views refreshed after an undo step and the
// selection made current again through the controller.
#include "MoControllerTestScene.h"

#include "app/editing/MoControllerViewSink.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/serialization/MoTreeNode.h"

#include <string>
#include <vector>

namespace {

using K = MoAttributeKind;

TEST_F(MoControllerTest, UndoOfAPartMoveRefreshesTheViewsOnceAndRestoresTheSelection) {
    auto* leg = new MoPart();
    leg->name = u"leg";
    leg->type = MoPartType::normal;
    {
        MoUndoRecordingGuard recordingOff;
        packA->model->addPart(nullptr, leg, -1);
    }
    MoPart* root = arm->parentPart();
    open(walk, arm);
    ASSERT_EQ(MoGetViewSink(), MoControllerViewSink::shared());   // registered by the controller
    hosts.timeline.rows = {arm};
    gEditOperations->MoveParts(leg, MoTreeInsertPosition::LastChild, {arm});
    ASSERT_EQ(arm->parentPart(), leg);

    // The user moves on before undoing.
    const auto moveOn = [&] {
        hosts.timeline.rows = {leg};
        gController.SetCurrentPart(leg, K::invalid, false);
        hosts.calls.clear();
    };
    moveOn();
    ASSERT_TRUE(undoOrder.undo());
    EXPECT_EQ(arm->parentPart(), root);
    for (const char* once : {"player.rebuild", "preview.rebuild", "weightPaint.onUpdate", "timeline.rebuildRows(111)",
                             "layout.updateView", "layout.updateGuideline", "attribute.update", "userData.onUpdate",
                             "sourceObject.onUVAnimeChange", "timeline.setFrameControlSelection(1)"})
        EXPECT_EQ(hosts.count(once), 1) << once;
    EXPECT_LT(hosts.indexOf("layout.updateView"), hosts.indexOf("timeline.setFrameControlSelection(1)"))
        << "views first, then the selection";
    EXPECT_EQ(gController.getPart_(), arm);
    EXPECT_EQ(hosts.timeline.rows, std::vector<MoPart*>{arm});

    // Redo makes the selection of the move current before moving again.
    moveOn();
    ASSERT_TRUE(undoOrder.redo());
    EXPECT_EQ(arm->parentPart(), leg);
    EXPECT_EQ(gController.getPart_(), arm);
    EXPECT_EQ(hosts.timeline.rows, std::vector<MoPart*>{arm});
}

TEST_F(MoControllerTest, ViewRequestsMergeAndSkipWhatIsNotShown) {
    open(walk, arm);
    MoUndoCommand::requestUpdateModel(packA->model, 1);
    MoUndoCommand::requestUpdateModel(packA->model, 0);   // flags replace: no row rebuild
    MoUndoCommand::requestUpdatePart(arm);
    MoUndoCommand::requestUpdatePart(packB->model->getRootPart());   // another pack's part
    MoUndoCommand::requestUpdateProjectSettings();
    MoUndoCommand::requestUpdateSourceList(project);   // covered by the full update
    MoUndoBuffer::updateView();
    EXPECT_TRUE(hosts.starting("timeline.rebuildRows").empty());
    EXPECT_EQ(hosts.count("sourceList.rebuild(hero)"), 1);
    EXPECT_EQ(hosts.starting("timeline.updatePart"), std::vector<std::string>{"timeline.updatePart(arm)"});
    EXPECT_EQ(hosts.count("main.updateCommandStates(1)"), 1);

    hosts.calls.clear();
    MoUndoBuffer::updateView();   // each request is carried out once
    EXPECT_TRUE(hosts.calls.empty());
}

// Undoing a track's first key empties it and changes its value: the editor
// lets the track go and does not take it back, since the record that made
// it destroys it once a new edit drops the redo.
TEST_F(MoControllerTest, ACurveTrackWhoseKeysWentIsLetGoThoughItsValueChangedToo) {
    open(walk, arm);
    MoAttribute gone(K::POSX, nullptr);
    MoAttribute other(K::POSY, nullptr);
    for (MoAttribute* shown : {&gone, &other}) {
        hosts.curveEditor.shownTrack = shown;
        MoUndoCommand::requestUpdateCurveEditorAttribute(&gone);
        MoUndoCommand::requestUpdateCurveEditorKeys(&gone);
        MoUndoBuffer::updateView();
    }
    EXPECT_EQ(hosts.curveEditor.shownTrack, &other) << "another track stays";
    hosts.curveEditor.shownTrack = &gone;
    MoUndoCommand::requestUpdateCurveEditorAttribute(&gone);
    MoUndoCommand::requestUpdateCurveEditorKeys(&gone);
    MoUndoBuffer::updateView();
    EXPECT_EQ(hosts.curveEditor.shownTrack, nullptr);
}

TEST_F(MoControllerTest, SelectionRequestsActOnlyOnWhatDiffers) {
    open(walk, arm);
    hosts.timeline.frame = 5;
    MoCellMap otherMap;
    MoCell foreign;
    foreign.cellMap = &otherMap;
    MoUndoCommand::requestChangeCurrentPart(nullptr);
    MoUndoCommand::requestChangeCurrentPart(arm);   // the last request wins: arm is current already
    MoUndoCommand::requestChangeCurrentTime(5);
    MoUndoCommand::requestChangeCurrentCell(&foreign);   // not of the current cell map: dropped
    MoUndoBuffer::respondChangeRequests();
    EXPECT_TRUE(hosts.calls.empty());

    MoUndoCommand::requestChangeCurrentTime(9);
    MoUndoBuffer::respondChangeRequests();
    EXPECT_EQ(hosts.timeline.frame, 9);
    EXPECT_EQ(hosts.count("player.setFrame(9)"), 1);
}

} // namespace
