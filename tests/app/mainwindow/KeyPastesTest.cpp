// Keys pasted in the main window over the playback scene ("Turn": the
// part turn has ROTZ keys at 0 and 10, frames 0 to 10): key 0 copied in
// the chart, then pasted at frame 3 over the frames or inserted before
// them, from the chart's context menu and by the curve editor's commands.
// Whatever the paste changed (the keys, the frames it opened, the end frame
// that follows them), one Undo takes it all back to the saved state and one
// Redo brings it all again.
#include "MainWindowFixture.h"

#include "app/editing/MoController.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <vector>

namespace {

class KeyPastes : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        MoProject* project = openPlaybackScene(folder);
        ASSERT_NE(project, nullptr);
        turnAnime = gController.getAnimation_();
        ASSERT_NE(turnAnime, nullptr);
        turn = turnAnime->animePack->model->findPart(u"turn");
        ASSERT_NE(turn, nullptr);
        gController.SetCurrentPart(turn, MoAttributeKind::invalid, false);
        MoUiTest::ProcessEvents(20);
        // As just saved.
        turnAnime->animePack->undoBuffer()->markSaved();
        MoViewUpdater::UpdateProjectModified(project);
    }
    void TearDown() override {
        MoUiTest::SetPopupMenuChooser(nullptr);
        if (CurveEditorForm && CurveEditorForm->Visible()) CurveEditorForm->Close();
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        MainWindowFixture::TearDown();
    }

    std::vector<int> keyFrames() const {
        std::vector<int> frames;
        const MoPartAnime* keys = turnAnime->anime(turn);
        const MoAttribute* track = keys ? keys->getAttribute(MoAttributeKind::ROTZ) : nullptr;
        if (track) track->getKeyTimesInRange(&frames, 0, -1);
        return frames;
    }
    bool captionModified() const { return MainForm->Caption().Pos(u"* ") == 1; }
    // The chart point in the middle of turn's row at the frame.
    TPointF chartCell(int frame) const {
        const FrameControlRow* row = FrameControlFloating->FindPartRow(turn);
        return TPointF(float(frame * FrameControlRow::FrameWidth + FrameControlRow::FrameWidth / 2),
                       float(row->m_TreeRect.Top + FrameControlRow::ItemHeight / 2));
    }
    void chooseInChart(int frame, const UnicodeString& command) {
        rightClickAndChoose(FrameControlFloating->Chart, chartCell(frame), command);
    }
    // Undo and Redo as the key of the place that pasted gives them.
    void focusChart() const {
        MainForm->Activate();
        FrameControlFloating->Chart->SetFocus();
    }
    void focusCurveEditor() const {
        CurveEditorForm->Activate();
        CurveEditorForm->Image1->SetFocus();
    }

    MoTestFolder folder;
    MoAnime* turnAnime = nullptr;
    MoPart* turn = nullptr;
};

TEST_F(KeyPastes, OnePasteOfEitherKindIsOneUndoStepInTheChartAndTheCurveEditor) {
    enum class Place { chart, curveEditor };
    struct Case {
        const char* what;
        const char16_t* command;   // the chart's menu entry; the curve editor's command
        Place place;
        std::vector<int> pasted;
        int endFrame;
    } cases[] = {
        {"Paste Keys in the chart", u"PasteKeyframe", Place::chart, {0, 3, 10}, 10},
        {"Paste Keys and Insert in the chart", u"PasteKeyframeInsert", Place::chart, {0, 3, 11}, 11},
        {"Paste Keys in the curve editor", u"Paste", Place::curveEditor, {0, 3, 10}, 10},
        {"Paste Keys and Insert in the curve editor", u"PasteKeyframeInsert", Place::curveEditor, {0, 3, 11}, 11},
    };
    ASSERT_EQ(keyFrames(), (std::vector<int>{0, 10}));
    ASSERT_FALSE(captionModified()) << MainForm->Caption().ToUtf8();
    const int frameCount = turnAnime->settings.frameCount;
    MoAttribute* track = turnAnime->anime(turn)->getAttribute(MoAttributeKind::ROTZ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Key 0 of turn clicked in the chart and copied from its menu.
        focusChart();
        MoUiTest::Click(FrameControlFloating->Chart, chartCell(0));
        chooseInChart(0, u"CopyKeyframe");
        if (c.place == Place::chart) {
            chooseInChart(3, c.command);
        } else {
            // Frame 3 clicked in the chart, then the curve editor's keys.
            MoUiTest::Click(FrameControlFloating->Chart, chartCell(3));
            TCurveEditorForm::CurveEditor_SetAttribute(track, true);
            if (!CurveEditorForm->Visible()) {
                ASSERT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowCurveEditor"));
            }
            MoUiTest::ProcessEvents(20);
            focusCurveEditor();
            ASSERT_TRUE(gGxGuiShell->ExecuteCommand(c.command));
        }
        MoUiTest::ProcessEvents(20);
        ASSERT_EQ(keyFrames(), c.pasted);
        const int opened = c.endFrame - 10;
        EXPECT_EQ(turnAnime->settings.frameCount, frameCount + opened);
        EXPECT_EQ(turnAnime->settings.endFrame, c.endFrame);
        EXPECT_TRUE(captionModified());

        if (c.place == Place::chart) focusChart();
        else focusCurveEditor();
        ASSERT_TRUE(gGxGuiShell->ExecuteCommand(u"Undo"));
        MoUiTest::ProcessEvents(20);
        EXPECT_EQ(keyFrames(), (std::vector<int>{0, 10})) << "one Undo takes the paste back";
        EXPECT_EQ(turnAnime->settings.frameCount, frameCount);
        EXPECT_EQ(turnAnime->settings.endFrame, 10);
        EXPECT_FALSE(captionModified()) << "the saved state again: " << MainForm->Caption().ToUtf8();
        MainForm->UpdateCommandStates(true);
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"Undo")) << "nothing left to undo";

        ASSERT_TRUE(gGxGuiShell->ExecuteCommand(u"Redo"));
        MoUiTest::ProcessEvents(20);
        EXPECT_EQ(keyFrames(), c.pasted) << "one Redo pastes again";
        EXPECT_EQ(turnAnime->settings.endFrame, c.endFrame);
        MainForm->UpdateCommandStates(true);
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"Redo")) << "nothing left to redo";
        // Back to the saved state for the next case.
        ASSERT_TRUE(gGxGuiShell->ExecuteCommand(u"Undo"));
        MoUiTest::ProcessEvents(20);
        ASSERT_EQ(keyFrames(), (std::vector<int>{0, 10}));
        if (CurveEditorForm->Visible()) CurveEditorForm->Close();
    }
}

}  // namespace
