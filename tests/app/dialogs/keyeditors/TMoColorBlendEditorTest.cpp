// The colour-blend key editor: every change is written to the key at once,
// one opening is at most one undo step (the first write recorded, the later
// ones not, until the close turns recording back on), a corner button makes
// the target per corner, Reset zeroes only the rates in use, the blend
// operations are the project's.

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/keyeditors/TMoColorBlendEditor.h"
#include "app/model/MoColorAnime.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <memory>

namespace {

// The walk animation at frame 3 with body current; the editor and the
// shared picker made as the main window makes them.
class ColorBlendEditor : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        project->updatePlayerSupport();
        project->currentPart_ = body;
        hosts.timeline.frame = 3;
        picker = std::make_unique<TMoColorPicker>(nullptr);
        editor = std::make_unique<TMoColorBlendEditor>(nullptr);
        request.kinds = {MoAttributeKind::VCOL};
        request.createKey = true;
        request.valueMerge = assignKeyValue;
    }
    void TearDown() override {
        editor.reset();
        picker.reset();
        MoDialogScene::TearDown();
    }
    // The key's value at frame 3, or the default when there is none.
    MoColorBlendAnime stored() {
        MoColorBlendAnime out;
        if (const MoAttribute* t = walk->anime(body)->getAttribute(MoAttributeKind::VCOL)) t->value(3, &out);
        return out;
    }
    bool hasKey() {
        const MoAttribute* t = walk->anime(body)->getAttribute(MoAttributeKind::VCOL);
        return t && t->keyframeDic_.count(3);
    }
    static bool recordingOn() { return MoEditOperations::isUndoRecording(); }
    // The picker, once open, takes the colour and rate and closes.
    void pickNext(TAlphaColor color, int rate) {
        MoUiTest::Later([this, color, rate] {
            ASSERT_TRUE(picker->Visible());
            picker->color = TAlphaColorRec(color);
            picker->rate = rate;
            picker->OnColorChange(picker.get());
            picker->Close();
        });
    }

    std::unique_ptr<TMoColorPicker> picker;
    std::unique_ptr<TMoColorBlendEditor> editor;
    MoKeyEditRequest request;
};

TEST_F(ColorBlendEditor, OpenedAndClosedUnchangedWritesOnceWithRecordingOn) {
    MoColorBlendAnime value;
    value.color.rgba = MoRgba<unsigned char>(10, 20, 30, 255);
    whileShown<TMoColorBlendEditor>([](TMoColorBlendEditor& shownEditor) {
        EXPECT_TRUE(shownEditor.SingleRadioButton->IsChecked());
        EXPECT_EQ(shownEditor.Caption(), u"Edit color blend");
        MoUiTest::KeyPress(&shownEditor, vkEscape);
    });
    editor->Edit(value, request);
    EXPECT_TRUE(hasKey()) << "the close writes the value";
    EXPECT_EQ(stored().color.rgba, value.color.rgba);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(recordingOn());
}

TEST_F(ColorBlendEditor, ChangesAreLiveAndTheWholeOpeningIsOneUndoStep) {
    MoColorBlendAnime value;
    value.color.rate = 0.75f;
    whileShown<TMoColorBlendEditor>([&](TMoColorBlendEditor& shownEditor) {
        // A corner while the target is the whole part: per corner first.
        pickNext(0xFF336699, 128);
        MoUiTest::Click(shownEditor.RTVertexColorButton);
        EXPECT_EQ(stored().target, MoColorBlendTarget::vertex) << "written before the picker closed";
        EXPECT_EQ(stored().colors[1].rgba.toAlphaColor(), 0xFF336699u);
        EXPECT_FLOAT_EQ(stored().colors[1].rate, 128 / 255.0f);
        EXPECT_EQ(shownEditor.RTVertexColorButton->Color(), 0xFF336699u);
        EXPECT_FALSE(recordingOn()) << "later writes go unrecorded";

        MoUiTest::Click(shownEditor.ResetButton);
        for (const MoColorValue& corner : stored().colors) EXPECT_EQ(corner.rate, 0.0f);
        EXPECT_EQ(stored().color.rate, 0.75f) << "the whole colour's rate is not in use";

        MoUiTest::Click(shownEditor.SingleRadioButton);
        MoUiTest::Click(shownEditor.ResetButton);
        EXPECT_EQ(stored().color.rate, 0.0f);
        shownEditor.Close();
    });
    editor->Edit(value, request);
    EXPECT_EQ(value.target, MoColorBlendTarget::whole) << "the caller's value is edited in place";
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(recordingOn());
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_FALSE(hasKey()) << "one undo takes the whole opening back";
}

TEST_F(ColorBlendEditor, BlendOperationsAreTheProjectsAndStrictVer4HidesTheAlphaRow) {
    MoColorBlendAnime value;
    value.blendType = MoBlendType::invalid;
    editor->Open(&value, &request);
    EXPECT_EQ(editor->BlendTypePopupBox->ItemIndex(), -1) << "a type the list lacks shows no selection";
    ASSERT_GT(editor->BlendTypePopupBox->Items()->Count(), 1);
    EXPECT_TRUE(picker->alphaRowShown);
    EXPECT_TRUE(picker->rateRowShown);
    editor->BlendTypePopupBox->SetItemIndex(1);
    EXPECT_EQ(stored().blendType, project->supportedColorBlendTypes[1]);
    editor->Close();
    EXPECT_TRUE(recordingOn());

    project->settings_.strictVer4 = true;
    value.color.rgba = MoRgba<unsigned char>(200, 100, 50, 255);
    value.colors[0].rgba = MoRgba<unsigned char>(240, 60, 60, 255);
    value.colors[1].rgba = MoRgba<unsigned char>(60, 220, 90, 255);
    value.colors[2].rgba = MoRgba<unsigned char>(60, 120, 240, 255);
    value.colors[3].rgba = MoRgba<unsigned char>(250, 220, 40, 255);
    value.target = MoColorBlendTarget::vertex;
    editor->Open(&value, &request);
    EXPECT_FALSE(picker->alphaRowShown);
    editor->Show();
    EXPECT_TRUE(grab(editor.get(), u"MoColorBlendEditor"));
    editor->Close();
}

// Whatever the switch was before, each write leaves the views' passes on.
TEST_F(ColorBlendEditor, AWriteLeavesTheViewUpdatesOn) {
    MoColorBlendAnime value;
    editor->Open(&value, &request);
    MoUndoBuffer::setViewUpdateEnabled(false);
    editor->BlendTypePopupBox->SetItemIndex(1);
    EXPECT_EQ(stored().blendType, project->supportedColorBlendTypes[1]) << "written";
    EXPECT_TRUE(MoUndoBuffer::isViewUpdateEnabled());
    MoUndoBuffer::setViewUpdateEnabled(true);
    editor->Close();
}

}  // namespace
