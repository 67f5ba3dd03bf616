// The tool windows the panel's value buttons open: a modal editor closed
// unedited makes one undo step with recording on again, and the host
// operations that open a kind's window or focus its row.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/keyeditors/TMoPartsColorEditor.h"
#include "app/editing/MoEditOperations.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

namespace {

// Connects real editor windows to the panel's window hooks, so that a press on a value button runs
// the whole path from the panel to the editor and back to the model.
class AttributeToolWindows : public AttributeScene {
protected:
    void SetUp() override {
        AttributeScene::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        picker = std::make_unique<TMoColorPicker>(nullptr);
        partsColor = std::make_unique<TMoPartsColorEditor>(nullptr);
        userData = std::make_unique<TMoV4UserDataEditor>(nullptr);
        MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
        // These hooks are global and capture this fixture, so TearDown has to clear them before
        // the windows go.
        windows.partsColor = [this](MoPartsColorAnime& value, const MoKeyEditRequest& request) {
            partsColor->Edit(value, request);
        };
        windows.userData = [this] { userData->Open(true); };
        body = addPart(u"body", MoPartType::normal);
        // Frame 2 is also the frame colourKey reads; the two must stay the same.
        show(body, 2);
    }
    void TearDown() override {
        // Cleared first, so that no hook can reach a window destroyed below.
        MoGetAttributeEditorWindows() = MoAttributeEditorWindows();
        userData.reset();
        partsColor.reset();
        picker.reset();
        AttributeScene::TearDown();
    }
    // Presses the kind's value button; `inside` runs in the window it
    // opens modally, the release comes while it is up.
    void pressButton(MoAttributeKind kind, const std::function<void()>& inside) {
        reveal(row(kind)->background);
        // Queued before the press because MouseDown does not return until the modal window has
        // closed. The callback must therefore close the window itself, or the test would hang.
        MoUiTest::Later(inside);
        MoUiTest::MouseDown(row(kind)->valueButton, TPointF(10, 10));
    }
    // Null when the part has no entry in walk, or there is no PCOL key at frame 2, or the key has
    // no value. It looks the key up anew on each call, so it can be asked again after an undo.
    const MoPartsColorAnime* colourKey() const {
        const MoPartAnime* partAnime = walk->anime(body);
        const MoKeyframe* k = partAnime ? partAnime->keyframe(MoAttributeKind::PCOL, 2) : nullptr;
        return k && k->value ? &k->value->get<MoPartsColorAnime>() : nullptr;
    }

    std::unique_ptr<TMoColorPicker> picker;
    std::unique_ptr<TMoPartsColorEditor> partsColor;
    std::unique_ptr<TMoV4UserDataEditor> userData;
    MoPart* body = nullptr;
};

// Opening the editor creates the key, so even an unedited run leaves something to undo. That one
// step must cover the creation too: a single undo removes the key altogether.
TEST_F(AttributeToolWindows, AModalEditorClosedUneditedMakesOneUndoStep) {
    bool shown = false, recordingDuring = false;
    pressButton(MoAttributeKind::PCOL, [&] {
        shown = partsColor->Visible();
        // Sampled while the window is up, since afterwards recording is on in either case.
        recordingDuring = MoEditOperations::isUndoRecording();
        MoUiTest::KeyPress(partsColor.get(), vkEscape);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(recordingDuring) << "nothing committed before the close";
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    ASSERT_NE(colourKey(), nullptr);
    EXPECT_EQ(*colourKey(), MoPartsColorAnime()) << "the key holds the value the editor opened with";
    EXPECT_EQ(undoSteps(), 1) << "the key, the close's commit and the launcher's apply: one step";
    undo();
    EXPECT_EQ(colourKey(), nullptr);
}

// The counterpart of the unedited run: the first commit switches recording off, so later changes
// in the same window add no steps, and closing switches it on again.
TEST_F(AttributeToolWindows, AnEditedRunIsOneStepAndRecordsNothingAfterItsFirstCommit) {
    bool recordingAfterEdit = true;
    pressButton(MoAttributeKind::PCOL, [&] {
        // Index 0 of the popup corresponds to the first entry of supportedPartsColorTypes, which
        // is checked below. Escape closes the window but does not take the choice back.
        partsColor->BlendTypePopupBox->SetItemIndex(0);
        recordingAfterEdit = MoEditOperations::isUndoRecording();
        MoUiTest::KeyPress(partsColor.get(), vkEscape);
    });
    EXPECT_FALSE(recordingAfterEdit);
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    ASSERT_NE(colourKey(), nullptr);
    EXPECT_EQ(colourKey()->blendType, project->supportedPartsColorTypes[0]);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(AttributeToolWindows, TheHostOpensAKindsWindowAndFocusesARow) {
    // The calls go through the host interface, as they would from code that does not know the
    // panel's class. Focusing the POSX row must work while the user data window is still open.
    MoAttributePanelHost* host = panel.get();
    host->openToolWindow(MoAttributeKind::USER);
    EXPECT_TRUE(userData->Visible());
    host->focusAttributeRow(MoAttributeKind::POSX);
    EXPECT_EQ(panel->Focused(), valueBox(MoAttributeKind::POSX));
}

}  // namespace
