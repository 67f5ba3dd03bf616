// The parts-colour editor: the controls a mesh part leaves, the target
// following the button clicked (committed before the picker opens), the
// reset between mix and the other blend types, the rate handed to and back
// from the picker, and the colours the window shows.

#include "tests/app/shell/HeroShellScene.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/keyeditors/TMoPartsColorEditor.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/model/MoColorAnime.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <algorithm>

namespace {

using MoUiTest::ShownAt;

class PartsColorEditor : public HeroShellScene {
protected:
    void SetUp() override {
        HeroShellScene::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        part = addPart(u"body");
        select({part}, part, 2);
        picker = std::make_unique<TMoColorPicker>(nullptr);
        editor = std::make_unique<TMoPartsColorEditor>(nullptr);
        request = MoValueKeyRequest(MoAttributeKind::PCOL, MoKeyEditValue());
    }
    void TearDown() override {
        editor.reset();
        picker.reset();
        HeroShellScene::TearDown();
    }
    // The popup index of a blend type of the project's list.
    int blendIndex(MoBlendType type) const {
        const auto& list = project->supportedPartsColorTypes;
        const auto end = std::find(list.begin(), list.end(), MoBlendType::invalid);
        const auto found = std::find(list.begin(), end, type);
        return found == end ? -1 : static_cast<int>(found - list.begin());
    }
    // Clicks the colour button; `inPicker` runs while the picker is open,
    // which then closes.
    void pick(TColorButton* button, const std::function<void()>& inPicker) {
        MoUiTest::Later([&] {
            inPicker();
            picker->Close();
        });
        MoUiTest::Click(button);
    }

    MoPart* part = nullptr;
    std::unique_ptr<TMoColorPicker> picker;
    std::unique_ptr<TMoPartsColorEditor> editor;
    MoKeyEditRequest request;
    MoPartsColorAnime value;
};

TEST_F(PartsColorEditor, AMeshPartAmongTheSelectedLeavesOnlyTheWholePartControls) {
    MoPart* mesh = addPart(u"mesh", MoPartType::mesh);
    value.target = MoColorBlendTarget::vertex;
    struct Case {
        const char* what;
        std::vector<MoPart*> selected;
        bool vertexShown;
    } cases[] = {{"plain parts", {part}, true}, {"a mesh part among them", {part, mesh}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected, part, 2);
        editor->Open(&value, &request);
        for (TControl* control : std::initializer_list<TControl*>{
                 editor->VertexRadioButton, editor->LTVertexColorButton, editor->RTVertexColorButton,
                 editor->LBVertexColorButton, editor->RBVertexColorButton})
            EXPECT_EQ(control->Visible(), c.vertexShown) << control->Name().ToUtf8();
        EXPECT_TRUE(editor->SingleColorButton->Visible());
        EXPECT_TRUE(editor->VertexRadioButton->IsChecked()) << "the value's target, shown or not";
    }
    EXPECT_EQ(undoSteps(), 0) << "opening commits nothing";
}

TEST_F(PartsColorEditor, ACornerClickSwitchesToPerVertexAndCommitsBeforeThePickerOpens) {
    value.colors[1].rgba = MoRgba<unsigned char>(10, 20, 30, 200);
    editor->Open(&value, &request);
    ASSERT_TRUE(editor->SingleRadioButton->IsChecked());
    std::optional<MoPartsColorAnime> whileOpen;
    std::uint32_t pickerColour = 0;
    pick(editor->RTVertexColorButton, [&] {
        whileOpen = keyAt<MoPartsColorAnime>(part, MoAttributeKind::PCOL, 2);
        pickerColour = picker->color.Color;
        picker->rows[TMoColorPicker::RowR].trackBar->SetValue(250);
    });
    ASSERT_TRUE(whileOpen);
    EXPECT_EQ(whileOpen->target, MoColorBlendTarget::vertex);
    EXPECT_TRUE(editor->VertexRadioButton->IsChecked());
    EXPECT_EQ(editor->colorIndex(), 1);
    EXPECT_EQ(pickerColour, 0xC80A141Eu) << "the corner's colour, alpha included";
    const std::optional<MoPartsColorAnime> key = keyAt<MoPartsColorAnime>(part, MoAttributeKind::PCOL, 2);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->colors[1].rgba, MoRgba<unsigned char>(250, 20, 30, 200)) << "each change commits";
    EXPECT_EQ(editor->RTVertexColorButton->Color(), 0xC8FA141Eu);
    EXPECT_FALSE(MoEditOperations::isUndoRecording()) << "the run's later commits are not recorded";
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(PartsColorEditor, BetweenMixAndAnotherTypeEveryColourBecomesOpaqueAtRateOne) {
    const int mix = blendIndex(MoBlendType::mix), mul = blendIndex(MoBlendType::mul),
              add = blendIndex(MoBlendType::add);
    ASSERT_GE(mix, 0);
    ASSERT_GE(mul, 0);
    ASSERT_GE(add, 0);
    struct Case {
        const char* what;
        MoBlendType from;
        int to;
        bool reset;
    } cases[] = {
        {"mix to mul", MoBlendType::mix, mul, true},
        {"mul to mix", MoBlendType::mul, mix, true},
        {"mul to add", MoBlendType::mul, add, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        value = MoPartsColorAnime();
        value.blendType = c.from;
        for (MoColorValue* colour : {&value.color, &value.colors[0], &value.colors[3]}) {
            colour->rgba.a = 60;
            colour->rate = 0.25f;
        }
        editor->Open(&value, &request);
        editor->BlendTypePopupBox->SetItemIndex(c.to);
        for (const MoColorValue* colour : {&value.color, &value.colors[0], &value.colors[3]}) {
            EXPECT_EQ(colour->rgba.a, c.reset ? 255 : 60);
            EXPECT_EQ(colour->rate, c.reset ? 1.0f : 0.25f);
        }
        const std::optional<MoPartsColorAnime> key = keyAt<MoPartsColorAnime>(part, MoAttributeKind::PCOL, 2);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, value) << "the change is committed";
        MoEditOperations::setUndoRecording(true);
    }
}

TEST_F(PartsColorEditor, TheRateGoesToThePickerAsAByteAndComesBackOverTwoFiftyFive) {
    value.blendType = MoBlendType::mix;
    value.color.rate = 0.5f;
    value.colors[2].rate = 0.5f;
    editor->Open(&value, &request);
    int rateShown = -1;
    bool rateRow = false, alphaRow = true;
    pick(editor->SingleColorButton, [&] {
        rateShown = picker->rate;
        rateRow = picker->rateRowShown;
        alphaRow = picker->alphaRowShown;
        picker->rows[TMoColorPicker::RowRate].trackBar->SetValue(51);
    });
    EXPECT_EQ(rateShown, 127);
    EXPECT_TRUE(rateRow) << "mix edits the single colour's rate";
    EXPECT_FALSE(alphaRow);
    EXPECT_FLOAT_EQ(value.color.rate, 51 / 255.0f);

    UnicodeString alphaCaption;
    pick(editor->LBVertexColorButton, [&] {
        rateShown = picker->rate;
        alphaCaption = picker->rows[TMoColorPicker::RowA].caption->Text();
        picker->rows[TMoColorPicker::RowG].trackBar->SetValue(9);
    });
    EXPECT_EQ(rateShown, 127);
    EXPECT_EQ(alphaCaption, u"Rate") << "a corner's rate is edited in the alpha row";
    EXPECT_FLOAT_EQ(value.colors[2].rate, 127 / 255.0f);
}

// Each button shows its slot's colour; the preview is a gradient per
// vertex and one colour for the whole part.
TEST_F(PartsColorEditor, TheButtonsShowTheirColoursAndThePreviewTheTarget) {
    value.target = MoColorBlendTarget::vertex;
    value.color.rgba = MoRgba<unsigned char>(128, 128, 128, 255);
    value.colors[0].rgba = MoRgba<unsigned char>(255, 64, 64, 255);
    value.colors[1].rgba = MoRgba<unsigned char>(64, 255, 64, 255);
    value.colors[2].rgba = MoRgba<unsigned char>(64, 64, 255, 255);
    value.colors[3].rgba = MoRgba<unsigned char>(255, 255, 64, 255);
    editor->Open(&value, &request);
    editor->Show();
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(editor->VertexRadioButton->IsChecked());
    EXPECT_EQ(editor->BlendTypePopupBox->ItemIndex(), blendIndex(MoBlendType::mul));
    std::unique_ptr<TBitmap> picture = MoUiTest::Grab(editor.get(), gxArtifactPath(u"forms/MoPartsColorEditor.png"));
    const struct {
        TColorButton* button;
        const MoColorValue& slot;
    } buttons[] = {{editor->SingleColorButton, value.color},   {editor->LTVertexColorButton, value.colors[0]},
                   {editor->RTVertexColorButton, value.colors[1]}, {editor->LBVertexColorButton, value.colors[2]},
                   {editor->RBVertexColorButton, value.colors[3]}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button->Name().ToUtf8());
        EXPECT_EQ(b.button->Color(), b.slot.rgba.toAlphaColor());
        EXPECT_EQ(ShownAt(*picture, b.button), b.slot.rgba.toAlphaColor());
    }
    const TControl* preview = editor->ColorRectLB2RT;
    const TPointF topLeft(3, 3), bottomRight(preview->Width() - 4, preview->Height() - 4);
    EXPECT_NE(ShownAt(*picture, preview, topLeft), ShownAt(*picture, preview, bottomRight)) << "per vertex";

    value.target = MoColorBlendTarget::whole;
    editor->Open(&value, &request);
    MoUiTest::ProcessEvents();
    picture = MoUiTest::Grab(editor.get());
    EXPECT_EQ(ShownAt(*picture, preview, topLeft), ShownAt(*picture, preview, bottomRight)) << "the whole part";
    EXPECT_EQ(undoSteps(), 0) << "showing commits nothing";
}

}  // namespace
