// The manual weight window on the weights fixture (the mesh part "skin"
// under a joint, bound to bone_a and bone_b; vertex 0 weighs 70 and 30),
// shown on its setup animation with the player's decoder and driven through
// the UI layer's test API: the list, typed weights, the commit into the
// model's undo, the window's own history, strokes and brushes, paste from
// outside, the brush dialog, and the pictures a reviewer looks at.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/mesh/TMoManualWeightBrushSetting.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/shell/GxShellTestSupport.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

// Drops the view updates and the context restores that edits, undo and redo send out, so no other
// view has to exist for these tests.
class WeightQuietSink final : public MoControllerViewSink {
public:
    void updateViews(const MoViewUpdateRequests&) override {}
    void respondChangeRequests(const MoViewUpdateRequests&) override {}
    void restoreContext(const MoUndoContext&) override {}
};

// Puts a project, a player animation and the undo order behind the application's globals, then
// tells the window about them as the shell would. The undo buffer and the edit operations are
// created here only when none exist yet, and TearDown takes back just those. Window, brush dialog
// and project are plain pointers that TearDown deletes.
class ManualWeightWindow : public GxShellTest {
protected:
    void SetUp() override {
        GxShellTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The sink in place before is kept, because TearDown has to put it back.
        previousSink_ = MoSetViewSink(&sink);
        // Constructing the buffer is what sets gUndoBuffer: the next line uses the global without
        // an assignment, unlike gEditOperations below, which is assigned by hand.
        if (!gUndoBuffer) undoOrder_ = std::make_unique<MoGlobalUndoBuffer>(0);
        gUndoBuffer->clear();
        // Recording stays on until TearDown. Tests that add parts put a guard of their own on top
        // to work below undo.
        recording_.emplace(true);
        if (!gEditOperations) {
            operations_ = std::make_unique<MoEditOperations>();
            gEditOperations = operations_.get();
        }
        // The project is loaded from a copy in the test folder, so a test that writes to it leaves
        // the shared test data as it was.
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/playback/weights",
                              folder.file("weights"), std::filesystem::copy_options::recursive);
        {
            // The option object lives for this block, so it applies to the load and ends with it.
            const MoBgImage::LoadOptionSetObject bitmapOnly(1);
            project = new MoProject(folder.path("weights/weights.mopj"));
            gController.project = project;
            ASSERT_TRUE(moLoadFixtureProject(*project));
        }
        pack = project->animepacks_.begin()->second;
        setup = pack->getSetupAnimation();
        pose = pack->anime(u"Pose");
        skin = part(u"skin");
        ASSERT_TRUE(setup && pose && skin);
        player()->change(setup);
        ASSERT_TRUE(player()->decoder);
        // Fills the world vertices that vertexAt reads, so it has to come before any brush test
        // asks for a position.
        player()->decoder->update();

        options.manualWeightOption = MoManualWeightOption();
        brushes = new TMoManualWeightBrushSetting(nullptr);
        window = new TMoManualWeight(nullptr);
        gGxGuiShell->RegisterForm(window);
        // Project, animation and part are told in this order, each one lying inside the one
        // before.
        window->OnChangeProject(project);
        window->OnChangeAnimation(setup);
        window->OnChangePart(skin);
    }
    // The order matters. The window goes while project and player still exist, then the player
    // lets go of the animation and the controller of the project, so neither points into the
    // project when it is deleted.
    void TearDown() override {
        delete window;
        delete brushes;
        player()->change(nullptr);
        gController.project = nullptr;
        delete project;
        gUndoBuffer->clear();
        undoOrder_.reset();
        // Reset only if this fixture made the object; operations that were there before belong to
        // someone else and stay in place.
        if (operations_) gEditOperations = nullptr;
        operations_.reset();
        recording_.reset();
        // sink is a member of the fixture, so leaving it installed would leave a pointer to a
        // destroyed object.
        MoSetViewSink(previousSink_);
        GxShellTest::TearDown();
    }

    static MoAnimePlayer* player() { return MoAnimePlayer::instance(); }
    // Finds the first part of that name, or null when the model has none.
    MoPart* part(const char16_t* name) const {
        for (MoPart* p : pack->model->getPartList())
            if (p->name == name) return p;
        return nullptr;
    }
    std::vector<int> weights(const MoPart* p, int vertex) const {
        std::vector<int> out;
        for (const MoWeightParam& param : p->meshBind.bindInfos[static_cast<std::size_t>(vertex)].params)
            out.push_back(param.weight);
        return out;
    }
    int undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }
    // index is the position in the list, which changes with sorting, not the bone index. An item
    // that is not a bone row gives null.
    TMoListBoxBoneItem* row(int index) const {
        return dynamic_cast<TMoListBoxBoneItem*>(window->ListBoxBone->ListItems(index));
    }
    // Shows the window and selects vertices as the canvas does.
    void openOn(const std::vector<int>& vertices) {
        // The window is shown and its events are handled before the selection arrives, so the list
        // is filled in an open window.
        window->Open(false);
        MoUiTest::ProcessEvents();
        window->OnChangeVertexSelection(vertices);
    }
    // Types a weight into a row's box and leaves it, as a user does.
    void typeWeight(int rowIndex, const char16_t* text) {
        // A failed ASSERT leaves this helper only; the calling test carries on, so later
        // expectations may fail along with it.
        TMoListBoxBoneItem* item = row(rowIndex);
        ASSERT_NE(item, nullptr);
        MoUiTest::Click(item->m_NumberBoxWeightNow);
        item->m_NumberBoxWeightNow->SelectAll();
        MoUiTest::KeyPress(window, vkBack);
        MoUiTest::Type(window, text);
        MoUiTest::KeyPress(window, vkTab);
        MoUiTest::ProcessEvents();
    }
    // The layout position of a vertex of skin.
    MoVector2 vertexAt(int vertex) const {
        // Holds the positions of the decoder's last update. After a rebuild of the player, update
        // must run again before this is called.
        MoPartState* state = player()->decoder->getPartState(skin);
        const MoVector3& p = state->meshPart->worldVertices[static_cast<std::size_t>(vertex)];
        return MoVector2(p.x, p.y);
    }
    void grab(TCommonCustomForm* f, const char16_t* name) {
        MoUiTest::ProcessEvents(30);
        EXPECT_TRUE(MoUiTest::GrabToPng(f, gxArtifactPath(UnicodeString(u"forms/") + name)));
    }

    MoTestFolder folder;
    MoTestClipboardBlock clipboardBlock{"ManualWeightWindow"};
    WeightQuietSink sink;
    // The project owns what the next four pointers refer to, so they end with it.
    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* pose = nullptr;
    MoPart* skin = nullptr;
    TMoManualWeight* window = nullptr;
    TMoManualWeightBrushSetting* brushes = nullptr;

private:
    MoViewSink* previousSink_ = nullptr;
    // Empty, like operations_, when the global existed before the test; TearDown reads that as not
    // ours to take down.
    std::unique_ptr<MoGlobalUndoBuffer> undoOrder_;
    std::unique_ptr<MoEditOperations> operations_;
    std::optional<MoUndoRecordingGuard> recording_;
};

} // namespace

TEST_F(ManualWeightWindow, ATypedWeightNormalisesAndTheCloseCommitsOneUndoStep) {
    openOn({0});
    EXPECT_TRUE(options.layoutViewSettings.manualWeight);
    ASSERT_EQ(window->ListBoxBone->Count(), 2);
    EXPECT_EQ(row(0)->GetBoneName(), u"bone_a");
    EXPECT_EQ(row(0)->GetWeightNow(), 70);
    EXPECT_EQ(window->EditName->Text(), u"skin");
    EXPECT_EQ(window->EditId->Text(), u"0");

    // The binding has two bones, so the 10 added to bone_a comes off bone_b: 30 becomes 20.
    typeWeight(0, u"80");
    EXPECT_EQ(row(1)->GetWeightNow(), 20);
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{80, 20})) << "the binding changes in place";
    EXPECT_EQ(undoSteps(), 0) << "nothing reaches the model's undo while open";
    EXPECT_TRUE(window->CanUndo());
    grab(window, u"MoManualWeight-direct.png");

    // Closing is the commit: the weights of the opening become one step of the model's undo,
    // however many steps the window's own history had.
    window->Close();
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(options.layoutViewSettings.manualWeight);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{70, 30}));
    EXPECT_TRUE(gUndoBuffer->redo());
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{80, 20}));
    // Checked after undo and redo, so the touched marks must be missing from the recorded states
    // as well, not just from the binding straight after the commit.
    EXPECT_FALSE(skin->meshBind.isEdit || skin->meshBind.bindInfos[0].isEdit);
}

TEST_F(ManualWeightWindow, OpeningAndClosingUntouchedOrUnchangedRecordsNothing) {
    struct Case {
        const char* what;
        std::function<void()> during;
    };
    // Both cases run on the same window, one opening after the other. The second makes two steps
    // in the window's history, 70 to 90 and back, but the commit compares with the weights of the
    // first touch and finds no difference.
    const Case cases[] = {
        {"untouched", [] {}},
        {"changed and changed back", [&] {
             typeWeight(0, u"90");
             typeWeight(0, u"70");
         }},
    };
    for (const Case& c : cases) {
        openOn({0});
        c.during();
        window->Close();
        EXPECT_EQ(undoSteps(), 0) << c.what;
        EXPECT_EQ(weights(skin, 0), (std::vector<int>{70, 30})) << c.what;
    }
}

// Undo and Redo follow the window's own history while it is shown, and the
// model's undo order again as soon as it hides: with an edit of the model
// made before, Undo is there after any opening, changed or not.
TEST_F(ManualWeightWindow, UndoFollowsTheModelOnceTheWindowHides) {
    // Goes through the edit operations, so it is recorded and gives the model one step before the
    // window first opens.
    gEditOperations->setKeyValue(MoAttributeKind::POSX, 3.0f, true, skin, 0, nullptr, setup);
    ASSERT_EQ(undoSteps(), 1);
    const auto undoEnabled = [] { return gGxGuiShell->IsCommandEnabled(u"Undo"); };
    struct Case {
        const char* what;
        std::function<void()> during;
        int stepsAfter;
    };
    // The steps add up over the cases: the edit above makes 1, the untouched opening adds none and
    // the typed weight makes it 2.
    const Case cases[] = {
        {"untouched", [] {}, 1},
        {"a weight typed", [&] { typeWeight(0, u"80"); }, 2},
    };
    for (const Case& c : cases) {
        openOn({0});
        window->Activate();
        // The window is active here, so the command asks the window's history, which starts empty
        // with each opening even though the model has a step to undo.
        gController.RefreshUndoRedoCommand(true);
        EXPECT_FALSE(undoEnabled()) << c.what << ": the window's own history is empty";
        c.during();
        window->Close();
        EXPECT_EQ(undoSteps(), c.stepsAfter) << c.what;
        // No refresh is requested after Close: hiding the window has to bring the command back to
        // the model's undo by itself.
        EXPECT_TRUE(undoEnabled()) << c.what;
    }
}

TEST_F(ManualWeightWindow, ListShowsTheSelectionInOrder) {
    openOn({});
    EXPECT_EQ(window->EditId->Text(), u"");
    EXPECT_TRUE(row(0) && row(0)->IsBoneOnly()) << "no selection: bones only";
    // The id box repeats the selection as given, while the rows use the indices the mesh has. 5
    // and 9 lie outside, so vertex 2 is the first usable one and its 70 shows.
    window->OnChangeVertexSelection({5, 2, 9});
    EXPECT_EQ(window->EditId->Text(), u"5, 2, 9");
    ASSERT_EQ(window->ListBoxBone->Count(), 2) << "the indices outside the mesh are passed over";
    EXPECT_EQ(row(0)->GetWeightNow(), 70) << "vertex 2";
    EXPECT_EQ(window->GetBoneMap(), (std::map<int, UnicodeString>{{0, u"bone_a"}, {1, u"bone_b"}}));
    // Takes a bone index, the key used in the map above, not a position in the list.
    window->ChangeBone(1);
    EXPECT_EQ(window->GetCurrentBoneIndex(), 1);
    window->Close();
}

TEST_F(ManualWeightWindow, TwoPartsOfOneOpeningUndoAsOneStep) {
    // A second mesh part under the joint showing the same cell, bound alike.
    MoPart* second = nullptr;
    {
        // Adding the part is kept out of the undo order; otherwise the count of 1 at the end would
        // include it.
        MoUndoRecordingGuard below;
        second = new MoPart();
        second->name = u"skin2";
        second->type = MoPartType::mesh;
        pack->model->addPart(part(u"joint"), second, MoTreeInsertPosition::LastChild);
        // A copy of the binding, so the two parts hold separate weights that begin alike. Typing
        // into one must not show in the other.
        second->meshBind = skin->meshBind;
        MoPartAnime* own = setup->getOrCreatePartAnime(second, -1);
        auto addKey = [&](MoAttributeKind kind, auto value) {
            auto* track = new MoAttribute(kind, own);
            // The track goes straight into the part's dictionary, past the edit operations, so
            // that the set-up stays plain data.
            own->attrKeyListDic_[kind] = track;
            auto* k = new MoKeyframe();
            k->time = 0;
            k->value = MoKeyValue::create(kind);
            k->value->set(value);
            track->addKeyframe(k);
        };
        // The same cell gives the second part the same mesh, which the copied binding needs to
        // match vertex for vertex.
        addKey(MoAttributeKind::CELL, setup->anime(skin)->keyframe(MoAttributeKind::CELL, 0)->value->get<MoCellRef>());
        addKey(MoAttributeKind::HIDE, false);
    }
    // The player was set up before the part existed. It has to be rebuilt and updated before the
    // window can work on the new part.
    player()->rebuild();
    player()->decoder->update();
    openOn({0});
    typeWeight(0, u"90");
    // Changing the part while the window is open does not commit: the 90 typed for skin stays
    // pending and goes out with the edits of skin2.
    window->OnChangePart(second);
    window->OnChangeVertexSelection({1});
    typeWeight(0, u"10");
    window->Close();
    // Two bindings changed, one step recorded, so a single undo below restores both parts.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{90, 10}));
    EXPECT_EQ(weights(second, 1), (std::vector<int>{10, 90}));
    EXPECT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{70, 30}));
    EXPECT_EQ(weights(second, 1), (std::vector<int>{30, 70}));
}

TEST_F(ManualWeightWindow, ANonSetupAnimationClosesAndCommitsIntoThePreviousPack) {
    openOn({0});
    typeWeight(0, u"55");
    // Nobody calls Close here. Weights are edited on the setup animation, so a change to another
    // one makes the window hide and commit by itself.
    window->OnChangeAnimation(pose);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(pack->isModified());
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{55, 45}));
}

TEST_F(ManualWeightWindow, HistoryOfStrokesAndPastes) {
    openOn({0});
    window->ChangeModeBrush();
    window->ChangeBone(0);
    // Editable refers to typing numbers into the rows, which brush mode turns off.
    EXPECT_FALSE(window->IsEditable());
    grab(window, u"MoManualWeight-brush.png");
    // Twenty-five strokes each changing vertex 0: paint and erase in turn.
    for (int i = 0; i < 25; ++i) {
        // Paint and erase alternate because a repeated stroke in one direction could meet a weight
        // already at its limit and change nothing.
        i % 2 ? window->ChangeErase() : window->ChangePaint();
        window->OnWeightPaint(-1, vertexAt(0), 1.0f);
        // A stroke is any number of OnWeightPaint touches followed by one commit, and the commit
        // is what makes it a step of the history.
        window->OnWeightPaintCommit(-1, vertexAt(0), 1.0f);
    }
    int undone = 0;
    while (window->CanUndo()) {
        window->Undo();
        ++undone;
    }
    // The window shares the core's ring of twenty states: 25 strokes leave 19 steps back, not 25.
    EXPECT_EQ(undone, 19);

    window->ChangeModeDirect();
    window->OnChangeVertexSelection({0});
    const int before = window->core().undoCount();
    // Copy followed by paste sends the weights through the clipboard and back onto the same rows,
    // so the result equals what was there.
    window->CopyWeightNow();
    window->PasteWeightNow();
    EXPECT_EQ(window->core().undoCount(), before) << "identical weights record no step";
    window->Close();
}

// The brush paints the current bone: a click on a row, on its name as on
// its weight column or its lock box, makes that row's bone the current one,
// in brush mode as in the numeric one.
TEST_F(ManualWeightWindow, AClickAnywhereOnABonesRowMakesItsBoneCurrent) {
    struct Place {
        const char* what;
        // The lambdas below capture nothing and so convert to this plain function pointer; each
        // one picks the control to click from a given row.
        TControl* (*control)(TMoListBoxBoneItem*);
    };
    const Place places[] = {
        {"the name", [](TMoListBoxBoneItem* r) -> TControl* { return r->m_TextBoneName; }},
        {"the weight column", [](TMoListBoxBoneItem* r) -> TControl* { return r->m_LayoutWeightNow; }},
        {"the lock box", [](TMoListBoxBoneItem* r) -> TControl* { return r->m_CheckBoxBoneLock; }},
    };
    openOn({0});
    for (const bool brush : {false, true}) {
        // Both modes run in one opening. In brush mode the number boxes are not editable, yet a
        // click on the row must still choose its bone.
        brush ? window->ChangeModeBrush() : window->ChangeModeDirect();
        for (const Place& place : places)
            for (const int index : {1, 0}) {
                TMoListBoxBoneItem* item = row(index);
                ASSERT_NE(item, nullptr);
                MoUiTest::Click(place.control(item));
                MoUiTest::ProcessEvents();
                // Compared with the row's own bone index, so the check holds whatever position the
                // row has in the list.
                EXPECT_EQ(window->GetCurrentBoneIndex(), item->GetIndex())
                    << place.what << " of row " << index << (brush ? " in brush mode" : " in numeric mode");
            }
    }
    window->Close();
}

TEST_F(ManualWeightWindow, BrushStrengthFallsOffWithTheRadius) {
    // One brush of radius 50 and hardness 0.5. The strokes pass a zoom of 2, so it reaches 50 / 2
    // = 25 layout units, and the hard core ends at half of that, 12.5.
    options.manualWeightOption.brushParams = {{0, u"soft", 50.0f, 0.5f}};
    options.manualWeightOption.currentIndex = 0;
    // Nothing is selected: the brush reaches vertices by their distance from its centre, so vertex
    // 4 can be painted all the same.
    openOn({});
    window->ChangeModeBrush();
    window->ChangeBone(0);
    const MoVector2 centre = vertexAt(4);
    struct Case {
        const char* what;
        float distance;   // from vertex 4 to the brush, layout units; radius 25 at zoom 2
        int expected;     // bone_a at vertex 4, from 50
    };
    // At 12.5 the touch still has full strength and lifts 50 to 100. From there the strength falls
    // to 0 at 25, so the rim and all beyond it leave 50.
    const Case cases[] = {
        {"half the radius: full strength", 12.5f, 100},
        {"beyond the radius: untouched", 25.5f, 50},
        {"on the rim: strength 0", 25.0f, 50},
    };
    for (const Case& c : cases) {
        window->OnWeightPaint(-1, MoVector2(centre.x + c.distance, centre.y), 2.0f);
        // The commit is given the centre, where a touch would count in full. The cases that stay
        // at 50 show that committing ends the stroke and paints nothing.
        window->OnWeightPaintCommit(-1, centre, 2.0f);
        EXPECT_EQ(weights(skin, 4)[0], c.expected) << c.what;
        while (window->CanUndo()) window->Undo();
    }
    // One stroke touching at t 0.3, 0.7 and 0.4, at half power with a soft
    // brush: the strongest touch counts, from the base.
    options.manualWeightOption.brushParams[0].hardness = 0.0f;
    // At half power even a touch on the centre adds no more than half of the full amount. With
    // hardness 0 set above, the strength falls off from the centre on.
    options.manualWeightOption.paintPower = 0.5f;
    std::vector<int> seen;
    for (float t : {0.3f, 0.7f, 0.4f}) {
        // Turns t into a distance: 0.3 lies 17.5 units out, 0.7 lies 7.5 and 0.4 lies 15. No
        // commit comes between the touches, so they are one stroke over the same base of 50.
        window->OnWeightPaint(-1, MoVector2(centre.x + 25.0f * (1.0f - t), centre.y), 2.0f);
        seen.push_back(weights(skin, 4)[0]);
    }
    window->OnWeightPaintCommit(-1, centre, 2.0f);
    EXPECT_GT(seen[0], 50);
    EXPECT_GT(seen[1], seen[0]);
    EXPECT_LT(seen[1], 100) << "not the sum of the touches";
    EXPECT_EQ(seen[2], seen[1]) << "a weaker touch later in the stroke changes nothing";

    // The wheel with snap.
    options.manualWeightOption.brushParams[0].radius = 57;
    // Snapping goes to the next multiple of 5 in the direction of the wheel, not to 57 + 5 = 62:
    // up gives 60 and down gives 55.
    window->AddCurrentBrushRadius(5, true);
    EXPECT_EQ(options.manualWeightOption.brushParams[0].radius, 60.0f);
    options.manualWeightOption.brushParams[0].radius = 57;
    window->AddCurrentBrushRadius(-5, true);
    EXPECT_EQ(options.manualWeightOption.brushParams[0].radius, 55.0f);
    options.manualWeightOption.brushParams[0].radius = 3;
    // The next multiple below 3 would be 0; the radius is held at its minimum of 1.
    window->AddCurrentBrushRadius(-5, true);
    EXPECT_EQ(options.manualWeightOption.brushParams[0].radius, 1.0f);
    window->Close();
}

TEST_F(ManualWeightWindow, PasteFromAnotherEditorClampsAndADamagedBlockPastesNothing) {
    openOn({0});
    // The block another running editor writes: one bone weight list of -5
    // and 300.
    auto block = [](std::vector<std::int32_t> values, bool damaged) {
        std::vector<std::uint8_t> data;
        auto put = [&](std::uint32_t v) {
            // Writes the low byte first whatever the machine's own byte order is, so 300 becomes
            // 44, 1, 0, 0.
            for (int i = 0; i < 4; ++i) data.push_back(std::uint8_t(v >> (8 * i)));
        };
        put(1);
        put(0);
        put(std::uint32_t(MoClassId::boneWeightList));
        // The length in bytes of what follows for this class: 4 for the count and 4 for each
        // value, which is 12 for two values.
        put(std::uint32_t(4 + 4 * values.size()));
        // A damaged block claims 102 values while its length still covers 2, so a reader that
        // trusts the count would run past the end.
        put(std::uint32_t(values.size()) + (damaged ? 100u : 0u));
        for (std::int32_t v : values) put(std::uint32_t(v));
        put(0);
        return data;
    };
    MoClipboard& clipboard = MoClipboard::instance();
    // Cleared first, so that after the failed Decode the clipboard holds no list from elsewhere
    // that the paste could pick up.
    clipboard.clear();
    const std::vector<std::uint8_t> damaged = block({-5, 300}, true);
    EXPECT_FALSE(clipboard.Decode(damaged.data(), damaged.size()));
    window->PasteWeightNow();
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{70, 30})) << "a damaged block pastes nothing";
    const std::vector<std::uint8_t> good = block({-5, 300}, false);
    ASSERT_TRUE(clipboard.Decode(good.data(), good.size()));
    window->PasteWeightNow();
    // -5 is held at 0 and 300 at 100, which already makes 100 together.
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{0, 100}));
    window->Close();
    // The clipboard is a single instance shared by the whole process, so the list must not stay
    // behind for the next test.
    clipboard.clear();
}

TEST_F(ManualWeightWindow, TheBrushDialogWorksOnACopy) {
    MoManualWeightOption& o = options.manualWeightOption;
    // The indices leave a gap at 2. A new brush takes that lowest free index, and its name counts
    // from one, hence NewBrush_3.
    o.brushParams = {{0, u"a", 10, 0.1f}, {1, u"b", 20, 0.2f}, {3, u"d", 30, 0.3f}};
    o.currentIndex = 0;
    // New, then Cancel or Escape: the preferences stay.
    for (const bool escape : {false, true}) {
        // Queued before MoShowModal, which does not return until the dialog closes: the actions
        // run inside the modal loop and have to end it themselves.
        MoUiTest::Later([&] {
            brushes->ButtonNewClick(nullptr);
            const MoManualWeightOption::BrushParam* made = brushes->GetCurrentBrushParam();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->index, 2);
            EXPECT_EQ(made->name, u"NewBrush_3");
            EXPECT_EQ(made->radius, 50.0f);
            grab(brushes, u"MoManualWeightBrushSetting.png");
            if (escape)
                MoUiTest::KeyPress(brushes, vkEscape);
            else
                MoUiTest::Click(brushes->ButtonCancel);
        });
        // Open takes the copy the dialog works on, so it must come before each showing. The new
        // brush of the first round is gone in the second, which finds index 2 free again.
        brushes->Open(o);
        EXPECT_EQ(MoShowModal(brushes), 2) << "escape " << escape;
        EXPECT_EQ(o.brushParams.size(), 3u) << "escape " << escape;
    }

    // Up to ten brushes, then New is disabled; a typed name stays with its brush.
    MoUiTest::Later([&] {
        // The name is typed while the first brush is current. The new brushes then move the
        // selection on, and the text must have been stored with the first one by then.
        brushes->EditName->SetText(u"renamed");
        while (brushes->ButtonNew->Enabled()) brushes->ButtonNewClick(nullptr);
        // Three brushes were there, so seven more are made before New turns itself off. They exist
        // in the copy until the dialog ends with OK.
        EXPECT_EQ(brushes->workingCopy().brushParams.size(), 10u);
        MoUiTest::Click(brushes->ButtonOk);
    });
    brushes->Open(o);
    // A result of 1 stands for OK, and now the copy has replaced the caller's options. The
    // cancelled rounds above returned 2.
    EXPECT_EQ(MoShowModal(brushes), 1);
    EXPECT_EQ(o.brushParams.size(), 10u);
    EXPECT_EQ(o.brushParams[0].name, u"renamed");
}

TEST_F(ManualWeightWindow, EscapeCommitsAndTheViewFilterFollowsTheCurrentBone) {
    openOn({0});
    window->SetViewFilter(true);
    window->ChangeBone(1);
    // With the filter on, the animator is given the current bone; with it off, it gets -1, which
    // matches no bone.
    EXPECT_EQ(MoMeshAnimator::manualWeightFilterBoneId(), 1) << "the player asks the window";
    MoMeshPart* mesh = player()->decoder->getPartState(skin)->meshPart.get();
    // Kept as a copy, because choosing another bone recolours the mesh and a reference would then
    // compare the new colours with themselves.
    const std::vector<float> onB = mesh->weightColors;
    window->ChangeBone(0);
    EXPECT_EQ(MoMeshAnimator::manualWeightFilterBoneId(), 0);
    // The mesh part is looked up again through the decoder instead of using the earlier pointer,
    // which need not survive an update.
    EXPECT_NE(player()->decoder->getPartState(skin)->meshPart->weightColors, onB)
        << "the mesh's colours show the other bone";
    window->SetViewFilter(false);
    EXPECT_EQ(MoMeshAnimator::manualWeightFilterBoneId(), -1);

    typeWeight(0, u"60");
    MoUiTest::KeyPress(window, vkEscape);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(undoSteps(), 1) << "Escape commits like Apply";
}

// The tool windows' protocol: Escape and the close box only hide the
// window, and a hidden window opens again where it was.
TEST_F(ManualWeightWindow, EscapeAndTheCloseBoxHideTheWindowThatOpensAgainWhereItWas) {
    openOn({0});
    window->SetBounds(120, 130, 480, 480);
    MoUiTest::KeyPress(window, vkEscape);
    EXPECT_FALSE(window->Visible());
    openOn({0});
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Left(), 120) << "opened where it was, not at the mouse";
    EXPECT_EQ(window->ListBoxBone->Count(), 2) << "the list of the new opening";
    // Starts as caFree so that the handler has to change it. Were the window freed on closing, the
    // fixture would delete it a second time.
    TCloseAction action = TCloseAction::caFree;
    window->FormClose(window, action);
    EXPECT_EQ(action, TCloseAction::caHide);
    EXPECT_FALSE(window->Visible());
}

TEST_F(ManualWeightWindow, ABoneAddedWhileOpenKeepsTheHistoryOnItsEntries) {
    openOn({0, 1});
    // This step is recorded while each vertex has two entries. The undos at the end must still
    // find their weights once the lists have three.
    typeWeight(0, u"90");
    // A third bone under the joint: every vertex's entry list grows.
    {
        // The new bone stays out of the undo order, so it is still in the model after both undos
        // of the window.
        MoUndoRecordingGuard below;
        auto* bone = new MoPart();
        bone->name = u"bone_c";
        // The type makes the part a bone the mesh can be bound to; it lies under the same joint as
        // the other two.
        bone->type = MoPartType::armature;
        pack->model->addPart(part(u"joint"), bone, MoTreeInsertPosition::LastChild);
        MoPartAnime* own = setup->getOrCreatePartAnime(bone, -1);
        auto* track = new MoAttribute(MoAttributeKind::HIDE, own);
        own->attrKeyListDic_[MoAttributeKind::HIDE] = track;
        auto* k = new MoKeyframe();
        k->value = MoKeyValue::create(MoAttributeKind::HIDE);
        k->value->set(false);
        track->addKeyframe(k);
    }
    player()->rebuild();
    player()->decoder->update();
    // Selecting again makes the window take in the bone list that the rebuilt player now has,
    // while the typed 90 stays in the history.
    window->OnChangeVertexSelection({0, 1});
    ASSERT_EQ(window->ListBoxBone->Count(), 3);
    // Vertex 4 is not selected, yet it has grown too: the entries are added for the whole binding.
    EXPECT_EQ(skin->meshBind.bindInfos[4].params.size(), 3u) << "every vertex has an entry for the new bone";
    const MoVector3 offset = skin->meshBind.bindInfos[0].params[2].offset;
    EXPECT_NEAR(offset.x, -16.0f, 1e-3f) << "in the space of the new bone at the joint's origin";
    EXPECT_NEAR(offset.y, 16.0f, 1e-3f);
    typeWeight(0, u"50");
    // The first Undo takes back the 50, the second the 90 from before the bone was added. The new
    // entry stays, with weight 0.
    window->Undo();
    window->Undo();
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{70, 30, 0}));
    EXPECT_EQ(weights(skin, 1), (std::vector<int>{30, 70, 0}));
    window->Close();
}

// The canvas reads the view state and the weights from its render thread
// while the user paints: the state through atomics, the weights under the
// GL lock that every weight write holds too.
TEST_F(ManualWeightWindow, StrokesWhileTheRenderThreadReads) {
    openOn({0});
    window->ChangeModeBrush();
    window->ChangeBone(0);
    // The lock is switched on and created before the thread starts, and taken down after it has
    // been joined, so the reader finds it in place all the time it runs.
    MoGLContextLock::SwitchOn(true);
    MoGLContextLock::Create();
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread render([&] {
        while (!done) {
            // Read without the lock on purpose: these are the values the window keeps in atomics.
            // Adding them up gives each read a use.
            int seen = window->GetCurrentBoneIndex() + window->GetWeightCircleSize() + window->IsViewFilter() +
                       window->IsEditable() + window->IsEnable() + int(window->GetCurrentBrushRadius());
            {
                // Held for the weights alone and released at the end of the block, so that the
                // painting thread gets its turn.
                MoGLContextLock lock;
                for (const MoMeshBindInfo& info : skin->meshBind.bindInfos)
                    for (const MoWeightParam& p : info.params) seen += p.weight;
            }
            // Counts the passes that saw anything. The test thread waits for the first of them, so
            // the strokes overlap with a reader that is already running.
            reads += seen > 0;
        }
    });
    while (reads.load() == 0) std::this_thread::yield();
    for (int i = 0; i < 200; ++i) {
        i % 2 ? window->ChangeErase() : window->ChangePaint();
        // Changes the view state during the strokes, so the reader meets moving atomics as well as
        // moving weights.
        window->SetWeightCircleSize(i % 3 ? TMoManualWeight::WeightCircleSize::small
                                          : TMoManualWeight::WeightCircleSize::large);
        window->OnWeightPaint(-1, vertexAt(0), 1.0f);
        window->OnWeightPaintCommit(-1, vertexAt(0), 1.0f);
    }
    // Ends the reader's loop. The join has to follow before the lock is destroyed, as the thread
    // may still be inside a pass that holds it.
    done = true;
    render.join();
    MoGLContextLock::Destroy();
    MoGLContextLock::SwitchOn(false);
    window->Close();
    // The 200 strokes go far beyond the window's history of twenty states, yet the commit compares
    // first and last weights and makes one step.
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ManualWeightWindow, TheBulkButtonsKeepEachVertexAtOneHundred) {
    // The two vertices mirror each other, 70 and 30 against 30 and 70, so a mix-up between
    // vertices would show in the results below.
    openOn({0, 3});
    MoUiTest::Click(window->ButtonSmoothWeight);
    for (int v : {0, 3}) {
        const std::vector<int> w = weights(skin, v);
        EXPECT_EQ(w[0] + w[1], 100) << "vertex " << v;
    }
    EXPECT_GT(weights(skin, 0)[0], weights(skin, 0)[1]) << "the corner near bone_a follows it";
    MoUiTest::Click(window->ButtonAvgWeight);
    EXPECT_EQ(weights(skin, 3), (std::vector<int>{50, 50}));
    MoUiTest::Click(window->ButtonResetWeight);
    // Reset goes back to the weights before the smoothing, the first touch of this opening, not to
    // the averaged 50 and 50 of the step before.
    EXPECT_EQ(weights(skin, 0), (std::vector<int>{70, 30}));
    EXPECT_EQ(weights(skin, 3), (std::vector<int>{30, 70}));
    // Smooth, average and reset are one step each for both vertices, and reset adds to the history
    // instead of clearing it.
    EXPECT_EQ(window->core().undoCount(), 3);
    window->Close();
    EXPECT_EQ(undoSteps(), 0) << "back where the opening began";
}

TEST_F(ManualWeightWindow, HeadersSortTypedWeightsKeepTheirRangeAndSettingsCarryTheFullScreenFlag) {
    openOn({1});   // bone_a 30, bone_b 70
    MoUiTest::Click(window->TextWeightNow);
    EXPECT_EQ(row(0)->GetBoneName(), u"bone_b") << "weight now, descending";
    // The header switches between descending and unsorted. Both bones have weight and so both
    // boxes are checked, which leaves the bone index to decide.
    MoUiTest::Click(window->TextWeightNow);
    EXPECT_EQ(row(0)->GetBoneName(), u"bone_a") << "a second click: no sort, by bone index";

    // Row 0 is bone_a again after the second click. 300 is held at 100, and bone_b gives up its
    // 70.
    typeWeight(0, u"300");
    EXPECT_EQ(row(0)->m_NumberBoxWeightNow->Text(), u"100") << "held by the row's range";
    EXPECT_EQ(weights(skin, 1), (std::vector<int>{100, 0}));

    window->OnChangePart(part(u"bone_a"));
    EXPECT_EQ(window->EditName->Text(), u"") << "no mesh part, no name";
    window->Close();

    MoManualWeightWindowSettings settings;
    // Differs from the bounds expected after the reset in each number, so those cannot be left
    // over from these settings.
    settings.size = MoRectOf<int>(10, 20, 300, 400);
    settings.isVisible = false;
    settings.isFullScreen = true;
    window->SetWindowSettings(&settings);
    MoManualWeightWindowSettings back;
    window->GetWindowSettings(&back);
    EXPECT_TRUE(back.isFullScreen) << "carried through, never applied";
    EXPECT_FALSE(back.isVisible);
    // Puts back the default bounds of 160, 160, 480, 480 and clears the full screen flag that was
    // carried until now.
    window->ResetWindowSettings();
    window->GetWindowSettings(&back);
    EXPECT_EQ(back.size, MoRectOf<int>(160, 160, 480, 480));
    EXPECT_FALSE(back.isFullScreen);
}
