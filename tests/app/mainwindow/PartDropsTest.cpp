// Rows of the Cell List dragged onto the canvas and onto the timeline tree of
// the main window, as a hand drags them (press and move on the list, the
// drag's release over the target): each drop is one part and one undo step,
// an instance part shows the animation it plays at once, and the canvas
// stays at the frame the timeline reads.
#include "MainWindowFixture.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoRecording.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <functional>
#include <utility>

namespace {

class PartDrops : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        project = new MoProject();
        project->projectDirectory = u"/tmp/motiloom-part-drops";
        project->settings_.availableFeatures.insert(u"mesh");
        for (const char16_t* name : {u"hero", u"villain"}) {
            auto* pack = new MoAnimePack();
            pack->name = name;
            pack->path = UnicodeString(name) + u".moae";
            pack->createAnime(u"Setup", true, true);
            pack->createAnime(name == UnicodeString(u"hero") ? u"walk" : u"jump", true, false);
            project->addAnimePack(pack);
            pack->setDirty(false);
        }
        hero = project->findAnimePack(u"hero.moae");
        jump = project->findAnimePack(u"villain.moae")->anime(u"jump");
        cells = new MoCellMap();
        cells->path = u"body.moce";
        for (const char16_t* name : {u"sleeve", u"cloth"}) {
            auto* cell = new MoCell();
            cell->name = name;
            cell->size = {16, 16};
            cell->ismesh = name == UnicodeString(u"cloth");
            cells->addCell(cell, nullptr);
        }
        project->addCellMap(cells);
        cells->setDirty(false);
        gController.SetCurrentProject(project, false);
        gController.SetCurrentItem(hero->anime(u"walk"));
        gController.SetCurrentCellMap(cells, false);
        MoUiTest::ProcessEvents(20);
    }
    void TearDown() override {
        ObjectListFloating->SetListMode(ObjectListMode_Cells);
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        MainWindowFixture::TearDown();
    }

    // Pressed on the item's row, moved past the drag threshold: the list's
    // drag; then released at the screen point the target gives.
    void dropOnto(MoProjectItem* item, const std::function<TPointF()>& target) {
        TObjectListFloating* list = ObjectListFloating;
        list->SetListMode(item->classId == MoClassId::animation ? ObjectListMode_Animations : ObjectListMode_Cells);
        // The Anime List fills once its thumbnails are drawn.
        int row = -1;
        MoUiTest::ProcessEventsUntil([&] {
            for (const ObjectListItem& listed : list->Items())
                if (listed.object == item) row = listed.index;
            return row >= 0 && list->ListBox->Enabled();
        });
        ASSERT_GE(row, 0) << item->name.ToUtf8() << " is not listed";
        const TPointF press(20, (float(row) + 0.5f) * float(list->ItemHeight()));
        MoUiTest::MouseDown(list->ListBox, press);
        MoUiTest::MouseMove(list->ListBox, {press.X + 12, press.Y + 12}, {ssLeft});
        ASSERT_TRUE(MoDragActive()) << "the list began no drag";
        const TPointF at = target();
        MoDragMouseMove(at);
        MoDragDrop(at);
        MoUiTest::ProcessEvents(20);
        ASSERT_FALSE(MoDragActive());
    }
    static TPointF onCanvas() {
        TImage* drawer = LayoutFloating->OpenGLDrawer;
        return drawer->LocalToScreen(TPointF(drawer->Width() / 2 + 30, drawer->Height() / 2 - 20));
    }
    // Into the root's row (its title's middle): the root's first child.
    TPointF onTreeRoot() const {
        const FrameControlRow* row = FrameControlFloating->FindPartRow(hero->model->getRootPart());
        return FrameControlFloating->Tree->LocalToScreen(
            TPointF(float(10 * row->m_nDepth + 100), float(row->m_TreeRect.Top + 10)));
    }
    std::size_t partCount() const { return hero->model->getPartList().size(); }
    bool inModel(const MoPart* part) const {
        for (const MoPart* listed : hero->model->getPartList())
            if (listed == part) return true;
        return false;
    }

    MoProject* project = nullptr;
    MoAnimePack* hero = nullptr;
    MoAnime* jump = nullptr;
    MoCellMap* cells = nullptr;
};

// Setup mode with a joint current, as a rig is built: every kind of row onto
// either target is one part, taken back by one Undo and brought back whole
// by one Redo.
TEST_F(PartDrops, EachDropIsOneUndoStepForEveryKindAndTarget) {
    gController.ChangeSetupMode(true);
    ASSERT_TRUE(gController.IsModeSetup());
    MoPart* joint = gEditOperations->CreatePart(u"joint", MoPartType::joint, hero->model->getRootPart(),
                                                MoTreeInsertPosition::LastChild, nullptr, nullptr, nullptr);
    ASSERT_NE(joint, nullptr);
    struct Target {
        const char* name;
        std::function<TPointF()> point;
        bool keysPosition;
    } targets[] = {{"canvas", onCanvas, true}, {"tree", [this] { return onTreeRoot(); }, false}};
    MoProjectItem* items[] = {cells->findCellByName(u"sleeve"), cells->findCellByName(u"cloth"), jump};
    for (const Target& target : targets) {
        for (MoProjectItem* item : items) {
            const std::string what = item->name.ToUtf8() + " onto the " + target.name;
            gController.SetCurrentPart(joint, MoAttributeKind::invalid, false);
            MoUiTest::ProcessEvents(20);
            const std::size_t parts = partCount();
            const std::size_t steps = gUndoBuffer->undoStack.size();
            dropOnto(item, target.point);
            ASSERT_EQ(partCount(), parts + 1) << what;
            MoPart* made = gController.getPart_();
            ASSERT_TRUE(made && made != joint && inModel(made)) << what;
            EXPECT_EQ(gUndoBuffer->undoStack.size(), steps + 1) << what << ": one step";

            ASSERT_TRUE(gUndoBuffer->undo()) << what;
            MoUiTest::ProcessEvents(20);
            EXPECT_FALSE(inModel(made)) << what << ": one Undo takes the part away";
            EXPECT_EQ(partCount(), parts) << what;
            ASSERT_TRUE(gUndoBuffer->redo()) << what;
            MoUiTest::ProcessEvents(20);
            ASSERT_TRUE(inModel(made)) << what << ": one Redo brings it back";
            EXPECT_FALSE(gUndoBuffer->isRedoable()) << what << ": nothing left to redo";
            if (target.keysPosition) {
                const MoPartAnime* keys = gController.getAnimation_()->anime(made);
                EXPECT_TRUE(keys && keys->getAttribute(MoAttributeKind::POSX)) << what << ": with its position";
            }
        }
    }
}

// The other pack's animation dropped on either target: the attribute panel
// shows the instance part with the animation it plays, not the warning of
// a source it cannot find.
TEST_F(PartDrops, AnInstancePartShowsItsSourceAtOnce) {
    for (const auto& target : {std::function<TPointF()>(onCanvas), std::function<TPointF()>([this] {
                                   return onTreeRoot();
                               })}) {
        dropOnto(jump, target);
        MoPart* made = gController.getPart_();
        ASSERT_TRUE(made && made->type == MoPartType::instance);
        ASSERT_EQ(made->getRefAnime_(), jump);
        TAttributeFloating* panel = AttributeFloating;
        EXPECT_TRUE(panel->InstanceExpander->Visible());
        EXPECT_EQ(panel->SourceAnimeComboBox->ItemIndex(), 0) << "villain:jump chosen";
        EXPECT_FALSE(panel->SourceAnimenotFindText->Visible()) << panel->SourceAnimenotFindText->Text().ToUtf8();
    }
}

// At frame 12 of an animation that moves, the other pack's animation
// dropped on either target: the canvas goes on showing frame 12 (the
// timeline's), the new instance part's state with it, also after the Anime
// List's thumbnail pass showed the player every animation.
TEST_F(PartDrops, ADropKeepsTheCanvasAtTheTimelinesFrame) {
    MoAnime* walk = hero->anime(u"walk");
    MoPart* arm = nullptr;
    {
        MoUndoRecordingGuard off;
        walk->settings.frameCount = 30;
        walk->settings.endFrame = 29;
        arm = new MoPart();
        arm->name = u"arm";
        hero->model->addPart(hero->model->getRootPart(), arm, MoTreeInsertPosition::LastChild);
        MoPartAnime* keys = walk->getOrCreatePartAnime(arm, -1);
        auto* track = new MoAttribute(MoAttributeKind::POSX, keys);
        keys->attrKeyListDic_[MoAttributeKind::POSX] = track;
        for (int frame : {0, 24}) {
            auto* key = new MoKeyframe();
            key->time = frame;
            key->ipType = MoInterpolationType::linear;
            key->value = MoKeyValue::create(MoAttributeKind::POSX);
            key->value->set<float>(float(frame) * 10);
            track->addKeyframe(key);
        }
    }
    gController.SetCurrentItem(walk);
    MoAnimePlayer::instance()->rebuild();
    for (const auto& [name, target] : {std::pair<const char*, std::function<TPointF()>>{"canvas", onCanvas},
                                       {"tree", [this] { return onTreeRoot(); }}}) {
        SCOPED_TRACE(name);
        ObjectListFloating->SetListMode(ObjectListMode_Cells);
        gController.SetCurrentPart(arm, MoAttributeKind::invalid, false);
        gController.SetCurrentTime(0);
        gController.SetCurrentTime(12);
        MoUiTest::ProcessEvents(20);
        dropOnto(jump, target);
        MoPart* made = gController.getPart_();
        ASSERT_TRUE(made && made->type == MoPartType::instance);
        const MoAnimeDecoder* shown = MoAnimePlayer::instance()->decoder;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(gController.getTime_(), 12);
        EXPECT_FLOAT_EQ(shown->currentFrame, 12.0f) << "the frame the timeline reads";
        const MoPartState* state = MoAnimePlayer::instance()->decoder->getPartState(arm);
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(state->position.x, 120.0f);
        EXPECT_NE(MoAnimePlayer::instance()->decoder->getPartState(made), nullptr) << "the new part is shown";
    }
}

}  // namespace
