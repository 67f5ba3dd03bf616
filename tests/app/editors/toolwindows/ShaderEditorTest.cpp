// The shader editor over a catalogue of two shaders: the rows a description
// enables, typed values clamped and shown with three decimals, the wheel,
// a new shader committed with its defaults, a drag committed at most every
// 100 ms and a pending drag written to the old part first.

#include "tests/app/editors/toolwindows/ToolWindowScene.h"

#include "app/editing/MoController.h"
#include "app/editors/toolwindows/TMoShaderEditor.h"
#include "app/model/MoShaderAnime.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <chrono>
#include <map>
#include <thread>

namespace {

// "glow" enables parameters 1 ("Power", -1..1, default 0.25) and 3 (no
// name, 0..10, default 2); "flat" enables none.
class TwoShaders : public MoShaderCatalog {
public:
    TwoShaders() {
        // The reference stays valid while "flat" is added below, because inserting into a std::map
        // does not move its entries.
        MoShader::Info& glow = infos[u"glow"];
        // The arrays count from 0, so parameter 3 is index 2 here and in the tests.
        glow.enable = {true, false, true, false};
        glow.name[0] = u"Power";
        glow.min[2] = 0;
        glow.max[2] = 10;
        glow.def = {0.25f, 0, 2, 0};
        // The subscript alone inserts the entry, with nothing enabled.
        infos[u"flat"];
    }
    // This order decides the rows of the popup: 0 is the empty choice, 1 is Flat and 2 is Glow.
    std::vector<UnicodeString> loadedNames() const override { return {u"Flat", u"Glow"}; }
    UnicodeString idFromName(const UnicodeString& name) const override {
        return name == u"Glow" ? u"glow" : name == u"Flat" ? u"flat" : UnicodeString();
    }
    UnicodeString nameOf(const UnicodeString& id) const override {
        return id == u"glow" ? u"Glow" : id == u"flat" ? u"Flat" : UnicodeString();
    }
    // Returns null for an id it does not know, which is how the editor meets a key whose shader is
    // gone.
    const MoShader::Info* info(const UnicodeString& id) const override {
        const auto found = infos.find(id);
        return found == infos.end() ? nullptr : &found->second;
    }
    bool needsUpdate() const override { return false; }
    void reload() override { ++reloads; }

    std::map<UnicodeString, MoShader::Info> infos;
    int reloads = 0;
};

// Fixture with two parts, the first shown at frame 5. Tests set keys directly or through the
// editor's controls, then compare the stored key with what the editor shows.
class ShaderEditor : public ToolWindowScene {
protected:
    void SetUp() override {
        ToolWindowScene::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so the failure
        // has to be checked before the scene is used.
        ASSERT_FALSE(HasFatalFailure());
        part = addPart(u"body");
        other = addPart(u"arm");
        select({part}, part, 5);
        editor = std::make_unique<TMoShaderEditor>(nullptr);
        editor->setCatalog(&catalog);
        showOn(*editor, part, 5);
    }
    void TearDown() override {
        editor.reset();
        ToolWindowScene::TearDown();
    }
    // Writes the key past the editor and then tells it to refresh, as an edit made elsewhere
    // would. The second value belongs to a disabled parameter, so a test can see whether it
    // survives.
    void glow() {
        MoShaderAnime value;
        value.id = u"glow";
        value.param = {0.5f, 0.75f, 4, 0};
        key(part, MoAttributeKind::SHDR, 5, value);
        editor->onUpdate();
    }
    // Reads the stored key at frame 5, from the first part unless another is given.
    std::optional<MoShaderAnime> keyHere(MoPart* of = nullptr) { return keyAt<MoShaderAnime>(of ? of : part, MoAttributeKind::SHDR, 5); }

    TwoShaders catalog;
    MoPart* part = nullptr;
    MoPart* other = nullptr;
    std::unique_ptr<TMoShaderEditor> editor;
};

TEST_F(ShaderEditor, TheDescriptionChoosesTheRowsTheirLabelsAndRanges) {
    EXPECT_EQ(editor->ShaderIdPopupBox->ItemIndex(), 0) << "no key: the empty choice";
    // The empty choice plus the two shaders of the catalogue.
    EXPECT_EQ(editor->ShaderIdPopupBox->Items()->Count(), 3);
    for (int row = 0; row < 4; ++row) EXPECT_FALSE(editor->paramTrackBars[row]->Visible()) << row;
    glow();
    EXPECT_EQ(editor->ShaderIdPopupBox->ItemIndex(), 2);
    const bool shown[] = {true, false, true, false};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(editor->paramTexts[row]->Visible(), shown[row]) << row;
        EXPECT_EQ(editor->paramBoxes[row]->Visible(), shown[row]) << row;
        EXPECT_EQ(editor->paramTrackBars[row]->Visible(), shown[row]) << row;
    }
    EXPECT_EQ(editor->paramTexts[0]->Text(), u"Power");
    EXPECT_EQ(editor->paramTexts[2]->Text(), u"Parameter 3") << "a nameless parameter keeps its row's text";
    EXPECT_EQ(editor->paramBoxes[0]->Text(), u"0.500");
    EXPECT_EQ(editor->paramBoxes[2]->Text(), u"4.000");
    EXPECT_EQ(editor->paramTrackBars[2]->Max(), 10.0f);
    EXPECT_EQ(editor->value().param[1], 0.75f) << "a hidden row still holds its value";
    MoUiTest::ProcessEvents();
    MoUiTest::Grab(editor.get(), gxArtifactPath(u"forms/MoShaderEditor.png"));
    MoShaderAnime unknown;
    unknown.id = u"gone";
    key(part, MoAttributeKind::SHDR, 5, unknown);
    editor->onUpdate();
    EXPECT_EQ(editor->ShaderIdPopupBox->ItemIndex(), 0) << "an unknown id shows the empty choice";
    EXPECT_FALSE(editor->paramTrackBars[0]->Visible());
}

TEST_F(ShaderEditor, ATypedValueIsClampedCommittedAndShownWithThreeDecimals) {
    glow();
    TEdit* box = editor->paramBoxes[0];
    // The click gives the box the focus, so the keys sent to the window arrive there.
    MoUiTest::Click(box);
    box->SelectAll();
    MoUiTest::KeyPress(editor.get(), vkBack);
    MoUiTest::Type(editor.get(), u"2.5");
    // Leaving the box is what commits the text. Power runs from -1 to 1, so 2.5 is stored as 1 and
    // the box rewrites itself as 1.000.
    MoUiTest::KeyPress(editor.get(), vkTab);
    EXPECT_EQ(box->Text(), u"1.000");
    const std::optional<MoShaderAnime> stored = keyHere();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->param[0], 1.0f);
    EXPECT_EQ(stored->param[2], 4.0f) << "the other parameters as they were";
}

TEST_F(ShaderEditor, AWheelNotchMovesATenthAndNothingBelowTheMinimum) {
    glow();
    TTrackBar* bar = editor->paramTrackBars[0];
    // One notch is 120, and a tenth is added to the 0.5 of the key.
    MoUiTest::Wheel(bar, 120);
    EXPECT_FLOAT_EQ(bar->Value(), 0.6f);
    bar->SetValue(-1);
    // Commits the move to the minimum right away, so the count of undo steps is taken with nothing
    // left pending.
    editor->changeValue();
    const int steps = undoSteps();
    MoUiTest::Wheel(bar, -120);
    EXPECT_EQ(bar->Value(), -1.0f);
    EXPECT_FALSE(editor->pending());
    // Longer than the 100 ms between commits, so a wrongly scheduled one would have shown up by
    // now.
    MoUiTest::ProcessEvents(150);
    EXPECT_EQ(undoSteps(), steps) << "nothing changed, nothing committed";
}

TEST_F(ShaderEditor, ANewShaderCommitsAtOnceWithItsDefaults) {
    editor->ShaderIdPopupBox->SetItemIndex(2);
    std::optional<MoShaderAnime> stored = keyHere();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, u"glow");
    EXPECT_EQ(stored->param[0], 0.25f);
    EXPECT_EQ(stored->param[2], 2.0f);
    EXPECT_EQ(editor->paramBoxes[2]->Text(), u"2.000");
    // Going back to the empty choice keeps the key and sets its parameters to zero; it does not
    // remove the key.
    editor->ShaderIdPopupBox->SetItemIndex(0);
    stored = keyHere();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, u"");
    EXPECT_EQ(stored->param, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(ShaderEditor, ADragCommitsAtMostEveryHundredMilliseconds) {
    glow();
    const int before = undoSteps();
    TTrackBar* bar = editor->paramTrackBars[2];
    const auto start = std::chrono::steady_clock::now();
    for (float v : {4.5f, 5.0f, 5.5f}) bar->SetValue(v);
    // On a slow machine the three moves may take longer than the commit interval, so the check
    // that nothing is committed yet is made only when they stayed under 90 ms.
    const bool quick = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(90);
    if (quick) {
        EXPECT_EQ(undoSteps(), before) << "the first commit waits for the timer";
    }
    EXPECT_TRUE(editor->Timer1->Enabled());
    // Polls in slices of 20 ms, at most 30 times, and ends as soon as the timer has switched
    // itself off.
    for (int i = 0; i < 30 && editor->Timer1->Enabled(); ++i) MoUiTest::ProcessEvents(20);
    // Three moves make one undo step, and it holds the last value, 5.5.
    EXPECT_EQ(undoSteps(), before + 1);
    ASSERT_TRUE(keyHere());
    EXPECT_EQ(keyHere()->param[2], 5.5f);

    // A move pending when the part changes goes to the old part.
    bar->SetValue(7);
    // The part changes while 7 is still waiting for the timer. The editor has to write it before
    // it moves on, otherwise the value would be lost or land on the new part.
    gController.SetCurrentPart(other, MoAttributeKind::invalid, false);
    EXPECT_EQ(keyHere()->param[2], 7.0f);
    EXPECT_FALSE(keyHere(other));
    EXPECT_FALSE(editor->pending());
}

TEST_F(ShaderEditor, ResetAndReload) {
    glow();
    MoUiTest::Click(editor->ButtonReset);
    // The reset goes through the same delayed commit as a drag, so the key is read after the timer
    // has stopped.
    for (int i = 0; i < 30 && editor->Timer1->Enabled(); ++i) MoUiTest::ProcessEvents(20);
    ASSERT_TRUE(keyHere());
    EXPECT_EQ(keyHere()->param, (std::array<float, 4>{0.25f, 0, 2, 0}));
    MoUiTest::Click(editor->ButtonReload);
    EXPECT_EQ(catalog.reloads, 1);
    // The list is filled again by the reload, and the shader of the key must still be the chosen
    // row.
    EXPECT_EQ(editor->ShaderIdPopupBox->ItemIndex(), 2);
}

}  // namespace
