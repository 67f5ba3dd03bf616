// The instance key editor (labels falling back to "_start" and "_end", the
// offsets held inside the animation, the warning that does not stop the
// close, the play count off with Infinity) and the instance list (the
// animations an instance part may show; "add to layout" adds one named
// pack_animation as one undo step).

#include "app/dialogs/TInstanceList.h"
#include "app/dialogs/TInstanceParamDlg.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoInstanceAttr.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "app/undo/MoUndoRecording.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <memory>

namespace {

// Checks the instance key editor and the instance list against a small scene. The editor writes
// each change straight into the MoInstanceAttr it was opened on, so the test reads that value
// between steps, and every step builds on the state left by the one before. The list needs a
// selected row and an animation in the shared player before it adds a part, and that addition is
// the one thing here that is recorded for undo.
UnicodeString shownLabel(TPopupBox* box) {
    return box->ItemIndex() >= 0 ? box->Items()->Strings(box->ItemIndex()) : UnicodeString();
}

// The referenced animation is walk (frames 0 to 9) with the label "mid" at 4.
class InstanceParamDlg : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        labels(walk, {{u"mid", 4}});
        dialog = std::make_unique<TInstanceParamDlg>(nullptr, request);
    }
    void TearDown() override {
        dialog.reset();
        MoDialogScene::TearDown();
    }
    MoKeyEditRequest request;
    std::unique_ptr<TInstanceParamDlg> dialog;
};

TEST_F(InstanceParamDlg, MissingLabelsFallBackAndTheWarningDoesNotStopTheClose) {
    MoInstanceAttr value;
    value.startLabel = u"gone";
    value.endLabel = u"_start";
    value.speed = 2.0f;
    value.loopNum = 3;
    dialog->Open(&value, walk);
    EXPECT_EQ(value.startLabel, u"_start") << "the value takes the fallback";
    EXPECT_EQ(shownLabel(dialog->pop_startlabel), u"_start");
    EXPECT_EQ(shownLabel(dialog->pop_endlabel), u"_start") << "a stored _start end stays";
    // The start list holds _start and mid; the end list has _end as well, which makes 3.
    EXPECT_EQ(dialog->pop_startlabel->Items()->Count(), 2);
    EXPECT_EQ(dialog->pop_endlabel->Items()->Count(), 3);
    EXPECT_TRUE(dialog->Label1->Visible()) << "start 0 is not before end 0";
    EXPECT_EQ(dialog->NumberBox1->Value(), 0);
    EXPECT_EQ(dialog->edit_speed->Value(), 2.0);

    // Offsets keep label frame plus offset inside 0 ... 9.
    dialog->pop_startlabel->SetItemIndex(1);
    EXPECT_EQ(value.startLabel, u"mid");
    // With mid at frame 4, the offset may run from 0 - 4 = -4 to 9 - 4 = 5.
    EXPECT_EQ(dialog->edit_startoffset->Min(), -4);
    EXPECT_EQ(dialog->edit_startoffset->Max(), 5);
    // An offset of 9 would mean frame 13; it is cut to 5, which gives 4 + 5 = 9.
    dialog->edit_startoffset->SetValue(9);
    EXPECT_EQ(dialog->edit_startoffset->Value(), 5) << "held to the last frame";
    EXPECT_EQ(dialog->NumberBox1->Value(), 9);
    // Item 1 of the end list reads as frame 9, the last of walk, so it is _end and not mid.
    dialog->pop_endlabel->SetItemIndex(1);
    EXPECT_EQ(dialog->NumberBox2->Value(), 9);
    EXPECT_TRUE(dialog->Label1->Visible()) << "9 is not before 9";
    // The start is now 4 - 1 = 3, before the end at 9, so the warning goes.
    dialog->edit_startoffset->SetValue(-1);
    EXPECT_FALSE(dialog->Label1->Visible());

    // Infinity goes on and off again; the play count of 3 has to survive this, as the check after
    // the close shows.
    MoUiTest::Click(dialog->chk_infinitLoop);
    EXPECT_FALSE(dialog->edit_numPlay->Enabled());
    MoUiTest::Click(dialog->chk_infinitLoop);
    EXPECT_TRUE(dialog->edit_numPlay->Enabled());
    MoUiTest::Click(dialog->chk_pingpong);

    // The end returns to _start at frame 0, behind the start at 3, so that the warning is up when
    // the window is asked to close.
    dialog->pop_endlabel->SetItemIndex(0);
    EXPECT_TRUE(dialog->Label1->Visible());
    whileShown<TInstanceParamDlg>([](TInstanceParamDlg& shown) {
        EXPECT_TRUE(grab(&shown, u"InstanceParamDlg"));
        // Escape does not take the edits back: they went into value as each control changed, and
        // the checks below find them there.
        MoUiTest::KeyPress(&shown, vkEscape);
    });
    MoShowModal(dialog.get());
    EXPECT_FALSE(dialog->Visible()) << "the warning does not hold the window";
    EXPECT_EQ(value.startLabel, u"mid");
    EXPECT_EQ(value.startOffset, -1);
    EXPECT_EQ(value.endLabel, u"_start");
    EXPECT_EQ(value.loopNum, 3);
    EXPECT_TRUE(value.pingpong);
    EXPECT_FALSE(value.infinity);
    EXPECT_EQ(undoSteps(), 0) << "the dialog writes nothing itself";
}

TEST_F(InstanceParamDlg, AnAnimationWithoutLabelsOffersOnlyTheStart) {
    MoInstanceAttr value;
    // With a single entry there is nothing to choose, so the start box is disabled, while the end
    // box shows _end for a value nobody filled in.
    dialog->Open(&value, setup);
    EXPECT_FALSE(dialog->pop_startlabel->Enabled());
    EXPECT_EQ(dialog->pop_startlabel->Items()->Count(), 1);
    EXPECT_EQ(shownLabel(dialog->pop_endlabel), u"_end");
}

// A second pack "villain" whose animation "idle" the hero's walk may show.
class InstanceList : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        villain = new MoAnimePack();
        villain->name = u"villain";
        villain->path = u"villain.moae";
        project->addAnimePack(villain);
        {
            // Keeps the creation of idle out of the undo buffer, so that the step counts in the
            // test cover the addition alone.
            MoUndoRecordingGuard recordingOff;
            idle = villain->createAnime(u"idle", true, false);
        }
        // Built once villain and idle exist, because the test reads the rows without any refresh
        // in between.
        list = std::make_unique<TInstanceList>(nullptr);
    }
    void TearDown() override {
        list.reset();
        // The player is shared and outlives the fixture, so walk is taken out of it before the
        // scene is torn down.
        MoAnimePlayer::instance()->change(nullptr);
        MoDialogScene::TearDown();
    }
    MoAnimePack* villain = nullptr;
    MoAnime* idle = nullptr;
    std::unique_ptr<TInstanceList> list;
};

TEST_F(InstanceList, AddToLayoutIsOneUndoStepNamedPackAndAnimation) {
    ASSERT_EQ(list->ListBox1->Count(), 1);
    EXPECT_EQ(list->ListBox1->ListItems(0)->Text(), u"villain:idle");

    // With either the row or the shown animation missing, the call returns null and leaves no undo
    // step.
    EXPECT_EQ(list->AddToLayout(), nullptr) << "nothing selected";
    list->ListBox1->SetItemIndex(0);
    EXPECT_EQ(list->AddToLayout(), nullptr) << "no animation shown";
    EXPECT_EQ(undoSteps(), 0);

    MoAnimePlayer::instance()->change(walk);
    MoUiTest::Click(list->AddButton);
    const MoPart* root = pack->model->getRootPart();
    ASSERT_NE(root->firstChild, nullptr);
    const MoPart* added = static_cast<const MoPart*>(root->firstChild);
    EXPECT_EQ(added->type, MoPartType::instance);
    EXPECT_EQ(added->name, u"villain_idle");
    EXPECT_EQ(added->getRefAnime_(), idle);
    EXPECT_EQ(globalUndoSteps(), 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    // Compared by address only, as the part is no longer in the tree after the undo.
    EXPECT_NE(static_cast<const MoPart*>(root->firstChild), added) << "one undo takes the whole addition back";

    list->Show();
    EXPECT_TRUE(grab(list.get(), u"InstanceList"));
}

}  // namespace
