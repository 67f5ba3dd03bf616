// The mesh editor window on the scene fixture (cells quad and disc of a
// 64 x 32 image; the parts turn and mirror show quad, glow shows disc),
// opened by "EditMeshCell" through the dispatcher and driven through the UI
// layer's test API inside its modal run: what closing commits, asks and
// refuses, the typed name, the editor's own undo, stored bad meshes and
// settings, and the pictures a reviewer looks at.

#include "app/colorpicker/TMoColorPicker.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/editors/mesh/MeshEditorNumberSpin.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoWindowSettings.h"
#include "app/undo/MoUndoRecording.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "tests/app/editors/mesh/MeshEditorTestSupport.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/shell/GxShellSeam.h"
#include "tests/app/shell/GxShellTestSupport.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

// Stands in for the editor's views: it overrides the three notifications with empty bodies, so
// controller and undo calls made during a test have a receiver and no views need to exist.
class QuietSink final : public MoControllerViewSink {
public:
    void updateViews(const MoViewUpdateRequests&) override {}
    void respondChangeRequests(const MoViewUpdateRequests&) override {}
    void restoreContext(const MoUndoContext&) override {}
};

// Each test gets its own project copy, editor window and undo state. Several things it touches are
// process-wide (gController, gUndoBuffer, the view sink, the static window settings), so whatever
// SetUp installs there, TearDown has to put back or empty.
class MeshEditorWindow : public GxShellTest {
protected:
    void SetUp() override {
        GxShellTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // The real dispatcher behind the shell: commands reach the editor
        // as the host they need.
        gxDispatchCommandsTo([this](const UnicodeString& command) {
            dispatcher.dispatchCommand(command);
        });
        // The call hands back the sink it replaces, which TearDown reinstates. That matters
        // because sink is a member and its address must not outlive the fixture.
        previousSink_ = MoSetViewSink(&sink);
        // A buffer is created just when none exists yet. The next line already goes through
        // gUndoBuffer, so the construction has to have set that global. Otherwise undoOrder_ stays
        // null and the existing buffer is shared.
        if (!gUndoBuffer) undoOrder_ = std::make_unique<MoGlobalUndoBuffer>(0);
        gUndoBuffer->clear();
        recording_.emplace(true);

        // The project is opened from this copy in the test's own folder, not from the common test
        // data. MOTILOOM_TEST_DATA must be set.
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/playback/scene", folder.file("scene"),
                              std::filesystem::copy_options::recursive);
        {
            // A scoped option: it has to live across the loading below and ends with this block.
            const MoBgImage::LoadOptionSetObject bitmapOnly(1);
            project = new MoProject(folder.path("scene/scene.mopj"));
            // The controller gets the project before it is loaded, not after.
            gController.project = project;
            ASSERT_TRUE(moLoadFixtureProject(*project));
        }
        // What the default player settings offer (none are installed here).
        project->settings_.availableFeatures = {u"bone", u"effect", u"mask", u"mesh"};
        map = project->cellmaps_.begin()->second;
        ASSERT_TRUE(map->texture && map->texture->bitmap);
        pack = project->animepacks_.begin()->second;
        gController.SetCurrentCellMap(map, false);

        // The settings are static and so outlive the window. They are saved here and then replaced
        // by fixed ones, so that size and zoom do not depend on an earlier test.
        savedSettings_ = std::make_unique<MoMeshEditorWindowSettings>();
        TMeshEditor::MeshEditor_GetSettings(savedSettings_.get());
        MoMeshEditorWindowSettings settings;
        settings.size = MoRectOf<int>(0, 0, 995, 682);
        settings.zoom = 800;
        TMeshEditor::MeshEditor_SetSettings(&settings);

        editor = new TMeshEditor(nullptr);
        gGxGuiShell->RegisterForm(editor);
        gGxGuiShell->BuildToolBar(u"MeshEditor", editor->LayoutToolBar);
    }
    void TearDown() override {
        // The order counts. The editor goes first, and the saved settings are restored after it so
        // that nothing it did can override them. The controller lets go of the project before the
        // project is deleted.
        delete editor;
        TMeshEditor::MeshEditor_SetSettings(savedSettings_.get());
        gController.project = nullptr;
        delete project;
        // Cleared before undoOrder_ is reset, because the reset may destroy the buffer gUndoBuffer
        // refers to. A buffer that existed before the test is not destroyed, and this leaves it
        // empty for the next one.
        gUndoBuffer->clear();
        undoOrder_.reset();
        recording_.reset();
        MoSetViewSink(previousSink_);
        GxShellTest::TearDown();
    }

    MoCell* cell(const char16_t* name) const { return map->findCellByName(name); }
    // Returns the first part of the model with that name, or null. The tests use the result
    // unchecked, and they look a part up before renaming it, since the old name finds nothing
    // afterwards.
    MoPart* part(const char16_t* name) const {
        for (MoPart* p : pack->model->getPartList())
            if (p->name == name) return p;
        return nullptr;
    }
    // Opens the cell as "EditMeshCell" does; `during` runs inside the modal
    // run and ends by closing the window (more than once when a close is
    // refused: each further step runs in the next turn of the loop).
    void edit(MoCell* target, std::vector<std::function<void(TMeshEditor&)>> steps) {
        gController.SetCurrentCell(target, false);
        stepsRun_ = 0;
        // Taken before the steps are moved away on the next line.
        const std::size_t count = steps.size();
        // The steps are queued before the command is dispatched, because the dispatch returns only
        // when the modal run has ended.
        schedule(std::move(steps), 0);
        dispatcher.dispatchCommand(u"EditMeshCell");
        EXPECT_FALSE(editor->Visible());
        // A window that closes too early leaves later steps uncounted, and this comparison reports
        // it.
        EXPECT_EQ(stepsRun_, count) << "every step ran inside the modal run";
    }
    // Queues one step at a time. Past the last index it does nothing, which ends the chain.
    void schedule(std::vector<std::function<void(TMeshEditor&)>> steps, std::size_t index) {
        if (index >= steps.size()) return;
        MoUiTest::Later([this, steps, index] {
            // The next step is queued before this one runs, so a step that returns early through a
            // failed assertion does not break the chain. The assertion leaves just this lambda: a
            // step that finds the window closed is skipped and not counted.
            schedule(steps, index + 1);
            ASSERT_TRUE(editor->Visible()) << "step " << index;
            ++stepsRun_;
            steps[index](*editor);
        });
    }
    // Goes through the shell, as a menu or tool bar item does, whereas dispatcher.dispatchCommand
    // enters below it.
    void command(const char16_t* name) { gGxGuiShell->ExecuteCommand(name); }
    // A click on the canvas at a cell point.
    void clickCell(TMeshEditor& e, float x, float y) {
        MoUiTest::Click(e.Image1, canvasPoint(e, x, y));
    }
    // Converts a cell point to canvas pixels. Scale and origin are in units of two pixels, hence
    // the doubling: with a scale of 4 and an origin of 10, x = 28 gives (28 * 4 + 10) * 2 = 244. A
    // point computed before a zoom change no longer fits after it.
    TPointF canvasPoint(TMeshEditor& e, float x, float y) {
        // Scale and origin are read after a completed paint, so they match what the window shows.
        e.Image1->Repaint();
        MoUiTest::ProcessEvents();
        const float s = e.core.viewScale();
        return TPointF(float((x * s + e.core.m_originX) * 2), float((y * s + e.core.m_originY) * 2));
    }
    // Lists the text ids of the messages shown so far, in order. The list grows over the whole
    // test and is not reset between openings.
    std::vector<UnicodeString> asked() const {
        std::vector<UnicodeString> ids;
        for (const MoMessageRequest& request : presenter.requests()) ids.push_back(request.textId);
        return ids;
    }
    // A free mesh stored in the cell, as a file gives it.
    static void storeFreeMesh(MoCell* c, const MePoints& outline, const MePoints& inner = {}) {
        // Sets just the kind and the points. The cell's meshPointList and meshTriList stay as they
        // were, so triangles seen in the editor were built by it from these points.
        c->ismesh = true;
        c->divtype = MoMeshDivType::polyline;
        c->outerPoint = meVectors(outline);
        c->innerPoint = meVectors(inner);
    }
    void grab(TMeshEditor& e, const char16_t* name) {
        MoUiTest::ProcessEvents(30);
        EXPECT_TRUE(MoUiTest::GrabToPng(&e, gxArtifactPath(UnicodeString(u"forms/") + name)));
    }

    MoTestFolder folder;
    QuietSink sink;
    MoCommandDispatcher dispatcher;
    // Owned by the fixture and deleted in TearDown; map and pack point into it and end with it.
    MoProject* project = nullptr;
    MoCellMap* map = nullptr;
    MoAnimePack* pack = nullptr;
    // Created without an owner, so TearDown deletes it.
    TMeshEditor* editor = nullptr;

private:
    MoViewSink* previousSink_ = nullptr;
    std::unique_ptr<MoGlobalUndoBuffer> undoOrder_;
    std::unique_ptr<MoMeshEditorWindowSettings> savedSettings_;
    // Optional so that the guard's life can start in the middle of SetUp and end in the middle of
    // TearDown.
    std::optional<MoUndoRecordingGuard> recording_;
    std::size_t stepsRun_ = 0;
};

TEST_F(MeshEditorWindow, OpeningAndClosingUntouchedAsksAndChangesNothing) {
    // The setter returns the former state, so the test also uses it as a getter. It starts from
    // true, passes false inside the window where false is expected already, and passes true again
    // after closing.
    gGxGuiShell->SetMenuItemCommandEnabled(true);
    edit(cell(u"disc"), {[&](TMeshEditor& e) {
        EXPECT_FALSE(gGxGuiShell->SetMenuItemCommandEnabled(false)) << "the menu items run no commands while open";
        EXPECT_EQ(e.Bounds(), TRect(0, 0, 995, 682)) << "where the settings keep it";
        EXPECT_EQ(e.ExpandAutoMesh->Text(), u"Automatic") << "the UI texts its resource names";
        EXPECT_EQ(e.TextMeshType->Text(), u"Mesh Type :");
        EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"MeshEditorAuto")) << "a cell without a mesh opens in Auto";
        EXPECT_GE(e.core.previewBuilder->outerPoints.size(), 3u) << "the preview at level 5";
        EXPECT_FALSE(e.core.previewBuilder->triangles.empty());
        EXPECT_EQ(e.TrackBarMargin->Value(), 5);
        EXPECT_EQ(e.CellNameEdit->Text(), u"disc");
        EXPECT_TRUE(e.ExpandAutoMesh->Enabled());
        EXPECT_FALSE(e.ExpandManual->Enabled());
        grab(e, u"MeshEditor-auto.png");
        e.Close();
    }});
    EXPECT_TRUE(asked().empty());
    EXPECT_FALSE(gUndoBuffer->isUndoable());
    EXPECT_FALSE(cell(u"disc")->ismesh);
    EXPECT_TRUE(gGxGuiShell->SetMenuItemCommandEnabled(true)) << "they run commands again once it closed";
}

// Commits a 5 x 5 grid over a cell whose mesh other data depends on, then checks that a single
// undo brings back the cell, the bindings and the keys together.
TEST_F(MeshEditorWindow, AGridCommitsWithTheBindingsAndKeysThatDependOnTheCellInOneUndoStep) {
    // mirror becomes a mesh part bound to a bone; a part named like the cell
    // holds deform keys in Turn.
    MoPart* mirror = part(u"mirror");
    mirror->type = MoPartType::mesh;
    mirror->meshBind.bindInfos.resize(4);
    mirror->meshBind.bindInfos[0].params.resize(1);
    MoPart* named = part(u"glow");
    // glow shows disc, so from here on its name is all that ties it to the quad cell. Losing its
    // deform keys below shows that the match goes by part name.
    named->name = u"quad";
    MoAnime* turn = pack->animes_.at(u"Turn");
    MoPartAnime* partAnime = turn->getOrCreatePartAnime(named, -1);
    for (int frame : {0, 5}) partAnime->addKeyframe(MoAttributeKind::DEFM, frame, nullptr);
    ASSERT_NE(partAnime->getAttribute(MoAttributeKind::DEFM), nullptr);
    // Drops whatever the preparation recorded, so that the count of undo entries at the end is the
    // commit's alone.
    gUndoBuffer->clear();

    // Answers are queued before the window opens, because the message comes up inside Close, where
    // the test cannot step in.
    presenter.queuePress(MoMsgDlgBtn::Yes);
    edit(cell(u"quad"), {[&](TMeshEditor& e) {
        command(u"MeshEditorGridMesh");
        EXPECT_TRUE(e.LayoutGrid->Visible());
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"MeshEditorAuto"));
        MoUiTest::Click(e.ButtonBoxSplit);
        EXPECT_EQ(e.core.editBuilder->meshType, 2);
        // 5 x 5 boxes of two triangles each make 50.
        EXPECT_EQ(e.core.editBuilder->triangles.size(), 50u);
        EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(u"MeshEditorUndo"));
        grab(e, u"MeshEditor-grid.png");
        e.Close();
    }});
    EXPECT_EQ(asked(), std::vector<UnicodeString>{u"Message_InfoMeshRemoveDeformKey"});
    MoCell* quad = cell(u"quad");
    EXPECT_TRUE(quad->ismesh);
    EXPECT_EQ(quad->divtype, MoMeshDivType::boxdiv);
    EXPECT_EQ(std::pair(quad->divw, quad->divh), std::pair(5, 5));
    // Five boxes a side need six points a side, 6 * 6 = 36, stored row by row. Index 7 is
    // therefore row 1, column 1, and with the cell 32 wide one box is 32 / 5 = 6.4.
    ASSERT_EQ(quad->meshPointList.size(), 36u);
    EXPECT_EQ(mePairs(quad->meshPointList)[7], (std::pair<float, float>{6.4f, 6.4f}));
    EXPECT_EQ(quad->meshTriList.size(), 50u);
    // The first box's upper half: point 0, its right neighbour 1, and 6, the first point of the
    // next row.
    EXPECT_EQ(quad->meshTriList[0], MoTriangle(0, 1, 6));
    EXPECT_TRUE(mirror->meshBind.bindInfos.empty());
    EXPECT_EQ(partAnime->getAttribute(MoAttributeKind::DEFM), nullptr);
    EXPECT_FALSE(cell(u"disc")->ismesh);

    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_FALSE(gUndoBuffer->isUndoable()) << "one entry of the global order";
    EXPECT_FALSE(quad->ismesh);
    EXPECT_TRUE(quad->meshPointList.empty());
    EXPECT_EQ(mirror->meshBind.bindInfos.size(), 4u);
    ASSERT_NE(partAnime->getAttribute(MoAttributeKind::DEFM), nullptr);
    EXPECT_EQ(partAnime->getAttribute(MoAttributeKind::DEFM)->keyframeDic_.size(), 2u);
}

// Closes with a typed name still in the focused field: the name must be normalised and committed
// as well, although the field was never left.
TEST_F(MeshEditorWindow, RenamingAMeshedCellIsAnEntryOfItsOwnBeforeTheMesh) {
    MoCell* disc = cell(u"disc");
    storeFreeMesh(disc, {{2, 2}, {30, 2}, {30, 30}, {2, 30}}, {{16, 16}});
    presenter.queuePress(MoMsgDlgBtn::Yes);
    edit(disc, {[&](TMeshEditor& e) {
        EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"MeshEditorManual")) << "a free mesh opens in Manual";
        // A square outline with one inner point in the middle: one triangle for each of the four
        // sides.
        EXPECT_EQ(e.core.editBuilder->triangles.size(), 4u);
        e.CellNameEdit->SetFocus();
        // Selecting everything makes the typed text replace the old name instead of adding to it.
        e.CellNameEdit->SelectAll();
        MoUiTest::Type(&e, u"  ring/a");
        e.Close();
    }});
    EXPECT_EQ(asked(), std::vector<UnicodeString>{u"Message_InfoMeshApply"});
    EXPECT_EQ(disc->name, u"ring_a");
    EXPECT_EQ(disc->meshTriList.size(), 4u);
    // Undo runs backwards, so the mesh, recorded second, goes first and the new name survives this
    // step.
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(disc->name, u"ring_a") << "the mesh's entry";
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(disc->name, u"disc") << "then the rename's";
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

// The rows cover one rule each: leading blanks go and a slash becomes an underscore, a reserved
// device name gets an underscore added, an empty name falls back to the cell's own, and a blank
// inside the name stays.
TEST_F(MeshEditorWindow, TypedNamesAreNormalisedWhenTheFieldIsLeft) {
    struct Row {
        const char16_t* typed;
        const char16_t* shown;
    };
    edit(cell(u"disc"), {[&](TMeshEditor& e) {
        for (const Row& row : {Row{u"  a/b", u"a_b"}, Row{u"CON", u"CON_"}, Row{u"", u"disc"}, Row{u"x y", u"x y"}}) {
            e.CellNameEdit->SetText(row.typed);
            // SetText does not move the focus, so the exit handler is called directly.
            e.CellNameEditExit(e.CellNameEdit);
            EXPECT_EQ(e.CellNameEdit->Text(), row.shown) << UnicodeString(row.typed).ToUtf8();
        }
        // With the original name back, closing has no change to ask about.
        e.CellNameEdit->SetText(u"disc");
        // Return neither closes the window nor moves on.
        e.CellNameEdit->SetFocus();
        MoUiTest::KeyPress(&e, vkReturn);
        EXPECT_TRUE(e.Visible());
        e.Close();
    }});
    EXPECT_TRUE(asked().empty());
}

// The three answers belong to three messages. The first close asks whether to apply (Yes), then
// reports that no mesh can be made (OK) and leaves the window open. The second close asks again,
// and No discards the typed name along with the rest.
TEST_F(MeshEditorWindow, RenamingACellWithoutAMeshKeepsTheWindowOpenUntilNo) {
    presenter.queuePress(MoMsgDlgBtn::Yes);
    presenter.queuePress(MoMsgDlgBtn::OK);
    presenter.queuePress(MoMsgDlgBtn::No);
    int closes = 0;
    edit(cell(u"disc"), {[&](TMeshEditor& e) {
                             command(u"MeshEditorManual");
                             e.CellNameEdit->SetText(u"plate");
                             ++closes;
                             e.Close();
                         },
                         [&](TMeshEditor& e) {
                             // This step runs at all because the first close was refused; the
                             // typed name must have survived the refusal.
                             EXPECT_EQ(asked(), (std::vector<UnicodeString>{u"Message_InfoMeshApply",
                                                                            u"Message_InfoMeshMakeVertexError"}));
                             EXPECT_EQ(e.CellNameEdit->Text(), u"plate");
                             ++closes;
                             e.Close();
                         }});
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(asked().size(), 3u);
    EXPECT_EQ(cell(u"disc")->name, u"disc");
    EXPECT_FALSE(cell(u"disc")->ismesh);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

// Follows the editor's step list through clicks, undo, a branch, the preview and Apply, while the
// cell itself stays as it was.
TEST_F(MeshEditorWindow, TheEditorsUndoIsItsOwnThroughItsCommands) {
    edit(cell(u"quad"), {[&](TMeshEditor& e) {
        command(u"MeshEditorManual");
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"MeshEditorUndo"));
        for (const auto& [x, y] : MePoints{{4, 4}, {28, 4}, {16, 28}}) clickCell(e, x, y);
        EXPECT_EQ(e.core.editBuilder->triangles.size(), 1u);
        command(u"MeshEditorUndo");
        command(u"MeshEditorUndo");
        EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(u"MeshEditorRedo"));
        clickCell(e, 26, 26);
        // Three clicks made three steps and two undos went back to one. The new click drops the
        // two undone steps and adds its own: 1 + 1 = 2.
        EXPECT_EQ(e.core.undoSteps.size(), 2u);
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"MeshEditorRedo"));
        EXPECT_EQ(mePairs(e.core.editBuilder->outerPoints), (MePoints{{4, 4}, {26, 26}}));
        EXPECT_EQ(e.VartexCountText->Text(), u"Vertex Points:2");

        // In the preview the editor's undo and a click on the canvas are
        // refused with their messages.
        command(u"MeshEditorAuto");
        command(u"MeshEditorUndo");
        MoUiTest::Click(e.Image1);
        EXPECT_EQ(asked(), (std::vector<UnicodeString>{u"Message_InfoMeshPreview", u"Message_InfoMeshMakeNotApplied"}));
        EXPECT_EQ(e.core.editBuilder->outerPoints.size(), 2u);
        // The track bar and the spin show one level and build the preview at it.
        const std::size_t atFive = e.core.previewBuilder->innerPoints.size();
        // A lower level gives a finer mesh, so level 1 must yield more inner points than level 5
        // did.
        e.TrackBarMargin->SetValue(1);
        EXPECT_EQ(e.autoMeshSpin->numberBox->Value(), 1);
        EXPECT_GT(e.core.previewBuilder->innerPoints.size(), atFive) << "finer: more inner points";
        // One press on the spin goes from 1 to 2 and has to reach the track bar, the opposite
        // direction of the check above.
        MoUiTest::Click(e.autoMeshSpin->upButton);
        EXPECT_EQ(e.TrackBarMargin->Value(), 2);
        // Still 2: changing the preview's level records no step.
        EXPECT_EQ(e.core.undoPosition, 2);
        // Apply takes the preview as one step and leaves Auto.
        MoUiTest::Click(e.ButtonAutoMeshApply);
        EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"MeshEditorManual"));
        EXPECT_EQ(e.core.undoSteps.size(), 3u);
        EXPECT_EQ(mePairs(e.core.editBuilder->outerPoints), mePairs(e.core.previewBuilder->outerPoints));
        // A single undo removes the whole applied preview and returns to the two clicked points.
        command(u"MeshEditorUndo");
        EXPECT_EQ(mePairs(e.core.editBuilder->outerPoints), (MePoints{{4, 4}, {26, 26}}));
        // Two points remain in a cell that had no mesh, so closing asks and needs an answer.
        presenter.queuePress(MoMsgDlgBtn::No);
        e.Close();
    }});
    EXPECT_FALSE(cell(u"quad")->ismesh) << "No keeps the cell";
}

TEST_F(MeshEditorWindow, AFreeMeshIsEditedWithTheMouse) {
    MoCell* disc = cell(u"disc");
    storeFreeMesh(disc, {{4, 4}, {16, 1}, {28, 4}, {31, 16}, {28, 28}, {16, 31}, {4, 28}, {1, 16}}, {{16, 16}, {10, 12}});
    edit(disc, {[&](TMeshEditor& e) {
        // A press on a point selects it; the wheel zooms in steps of 20.
        const TPointF point = canvasPoint(e, 28, 4);
        MoUiTest::MouseDown(e.Image1, point);
        MoUiTest::MouseUp(e.Image1, point);
        // Outline points count from 0 in stored order, so (28, 4) is index 2.
        EXPECT_EQ(e.core.m_selectedOuterPoints, std::vector<int>{2});
        MoUiTest::MouseMove(e.Image1, canvasPoint(e, 22, 30));
        // The edge from (28, 28) to (16, 31) passes x = 22 at y = 29.5, half a unit from the
        // pointer. The value is the index of the edge's end point.
        EXPECT_EQ(e.core.m_insertEdge, 5) << "the edge from point 4 to point 5";
        grab(e, u"MeshEditor-free.png");

        // The zoom rate is static, so it is read first and compared relatively; TearDown's
        // settings put it back.
        const int zoom = MoMeshEditorCore::m_zoomRate;
        MoUiTest::Wheel(e.Image1, -120);
        EXPECT_EQ(MoMeshEditorCore::m_zoomRate, zoom - 20);
        EXPECT_EQ(e.ZoomRateText->Text(), u"Zoom Ratio: " + IntToStr(zoom - 20) + u"%");

        // Select all, then Delete through the dispatcher's generic name.
        command(u"MeshEditorSelectAll");
        EXPECT_TRUE(e.ExpanderEdit->Enabled());
        dispatcher.dispatchCommand(u"MeshEditorDelete");
        EXPECT_TRUE(e.core.editBuilder->outerPoints.empty());
        // Deleting all ten points was one step, so one undo returns the outline and the inner
        // points together.
        command(u"MeshEditorUndo");
        EXPECT_EQ(e.core.editBuilder->outerPoints.size(), 8u);
        EXPECT_EQ(e.core.editBuilder->innerPoints.size(), 2u);
        e.Close();
    }});
    EXPECT_TRUE(asked().empty()) << "undone back to the mesh opened";
}

// A point drag whose pointer a modal run takes (a message over the editor)
// ends there as its release would: the point lands where it was shown, and
// the pointer going on afterwards moves it no more.
TEST_F(MeshEditorWindow, APointDragCutOffByAModalRunLandsWhereItWasShown) {
    MoCell* disc = cell(u"disc");
    storeFreeMesh(disc, {{4, 4}, {16, 1}, {28, 4}, {31, 16}, {28, 28}, {16, 31}, {4, 28}, {1, 16}}, {{16, 16}, {10, 12}});
    edit(disc, {[&](TMeshEditor& e) {
        const TPointF from = canvasPoint(e, 28, 4);
        // The first press and release select the point; the second press then starts the drag on a
        // point already selected.
        MoUiTest::MouseDown(e.Image1, from);
        MoUiTest::MouseUp(e.Image1, from);
        MoUiTest::MouseDown(e.Image1, from);
        MoUiTest::MouseMove(e.Image1, canvasPoint(e, 25, 8));
        ASSERT_TRUE(e.core.m_isDragging);
        { MoModalRun run; }
        // The modal run has begun and ended in the block above, and the button was never released,
        // so the run alone must have ended the drag.
        EXPECT_FALSE(e.core.m_isDragging);
        const MoVector2 landed = e.core.editBuilder->outerPoints[2];
        // The position went through whole canvas coordinates and back, so half a cell unit of
        // tolerance is allowed here. Later checks compare with the landed value exactly.
        EXPECT_NEAR(landed.x, 25, 0.5);
        EXPECT_NEAR(landed.y, 8, 0.5);
        MoUiTest::MouseMove(e.Image1, canvasPoint(e, 20, 12));
        MoUiTest::MouseUp(e.Image1, canvasPoint(e, 20, 12));
        EXPECT_EQ(e.core.editBuilder->outerPoints[2].x, landed.x);
        EXPECT_EQ(e.core.editBuilder->outerPoints[2].y, landed.y);
        command(u"MeshEditorUndo");
        // If the late move or release had recorded a step too, one undo would not reach the stored
        // 28.
        EXPECT_EQ(e.core.editBuilder->outerPoints[2].x, 28) << "one step";
        e.Close();
    }});
}

TEST_F(MeshEditorWindow, AStoredMeshBeyondTheLimitsOpensWithItsCodeAndIsNotWrittenBack) {
    struct Case {
        const char* what;
        MePoints outline;
        int code;
    };
    // A circle of radius 1500 around (2000, 2000) keeps its coordinates between 500 and 3500, well
    // under the coordinate limit, so the number of points is the one thing wrong. The other case
    // has three points and a single x too large.
    MePoints many;
    for (int i = 0; i < 513; ++i) {
        const double a = 2 * M_PI * i / 513;
        many.emplace_back(float(2000 + 1500 * std::cos(a)), float(2000 + 1500 * std::sin(a)));
    }
    for (const Case& c : {Case{"513 outline points", many, 9},
                          Case{"x beyond 9999", {{0, 0}, {10000.5f, 0}, {5, 20}}, 8}}) {
        MoCell* quad = cell(u"quad");
        storeFreeMesh(quad, c.outline);
        // One marker point: if closing wrote the mesh back, this list would be rebuilt and its
        // size would no longer be 1.
        quad->meshPointList = meVectors({{1, 1}});
        edit(quad, {[&](TMeshEditor& e) {
            EXPECT_EQ(gMeshErrorCode, c.code) << c.what;
            EXPECT_TRUE(e.core.editBuilder->triangles.empty()) << c.what;
            // Painting must also cope with a mesh that has points but no triangles.
            e.Image1->Repaint();
            MoUiTest::ProcessEvents();
            e.Close();
        }});
        EXPECT_TRUE(asked().empty()) << c.what;
        EXPECT_EQ(quad->outerPoint.size(), c.outline.size()) << c.what;
        EXPECT_EQ(quad->meshPointList.size(), 1u) << c.what;
        EXPECT_FALSE(gUndoBuffer->isUndoable()) << c.what;
    }
}

TEST_F(MeshEditorWindow, TheBackgroundColourIsPickedForEveryOpeningAndKeptInTheSettings) {
    TMoColorPicker picker(nullptr);
    edit(cell(u"disc"), {[&](TMeshEditor& e) {
        // Queued before the command, because the command returns only after the picker has closed.
        // The references captured here stay valid for that time.
        MoUiTest::Later([&] {
            ASSERT_TRUE(picker.Visible());
            picker.ColorButtonClick(picker.ColorButtons[9]);   // 0xFF00FF00
            picker.Close();
        });
        command(u"MeshEditorBGColor");
        EXPECT_EQ(MoMeshEditorCore::m_BGColor.toARGB(), 0xFF00FF00u);
        e.Close();
    }});
    MoMeshEditorWindowSettings settings;
    TMeshEditor::MeshEditor_GetSettings(&settings);
    EXPECT_EQ(settings.bgColor.toARGB(), 0xFF00FF00u);
    // The next opening paints it.
    edit(cell(u"quad"), {[&](TMeshEditor& e) {
        // A pixel at the canvas corner, away from the cell, shows the background.
        EXPECT_EQ(MoUiTest::ShownAt(*MoUiTest::Grab(&e), e.Image1, TPointF(2, 2)), 0xFF00FF00u);
        e.Close();
    }});
}

TEST_F(MeshEditorWindow, APackedMapsCellKeepsItsName) {
    map->packed = true;
    edit(cell(u"disc"), {[&](TMeshEditor& e) {
        EXPECT_FALSE(e.CellNameEdit->Enabled());
        e.Close();
    }});
    map->packed = false;
}

// Size and zoom below their minimum are raised, by the setter for the zoom and by the time the
// window is open for the size. Closing then stores the corrected values.
TEST_F(MeshEditorWindow, StoredSettingsOutOfRangeOpenWithinIt) {
    MoMeshEditorWindowSettings settings;
    settings.size = MoRectOf<int>(40, 50, 150, 120);
    settings.zoom = 0;
    settings.bgColor.fromARGB(0xFF203040u);
    TMeshEditor::MeshEditor_SetSettings(&settings);
    EXPECT_EQ(MoMeshEditorCore::m_zoomRate, 20) << "a zoom of 0 would divide the view by zero";
    edit(cell(u"disc"), {[&](TMeshEditor& e) {
        // The window system may add its frame to the 200 x 200 asked for.
        EXPECT_GE(e.Width(), 200);
        EXPECT_LT(e.Width(), 230);
        EXPECT_GE(e.Height(), 200);
        EXPECT_LT(e.Height(), 230);
        // Half the zoom rate: 20 / 2 = 10.
        EXPECT_EQ(e.core.m_viewScale, 10);
        EXPECT_EQ(e.ZoomRateText->Text(), u"Zoom Ratio: 20%");
        e.Close();
    }});
    MoMeshEditorWindowSettings back;
    TMeshEditor::MeshEditor_GetSettings(&back);
    EXPECT_GE(back.size.w, 200);
    EXPECT_EQ(back.zoom, 20);
    EXPECT_EQ(back.bgColor.toARGB(), 0xFF203040u);
    // Resets position, size and zoom to their defaults but leaves the background colour alone.
    TMeshEditor::ResetWindowSettings();
    TMeshEditor::MeshEditor_GetSettings(&back);
    EXPECT_EQ(back.size, MoRectOf<int>(100, 100, 800, 600));
    EXPECT_EQ(back.zoom, 100);
    EXPECT_EQ(back.bgColor.toARGB(), 0xFF203040u) << "the colour stays";
    // Both accept null; there is nothing to compare, the calls just have to return.
    TMeshEditor::MeshEditor_GetSettings(nullptr);
    TMeshEditor::MeshEditor_SetSettings(nullptr);
}

}  // namespace
