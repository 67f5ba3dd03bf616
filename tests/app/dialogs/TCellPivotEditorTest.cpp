// The cell editor: the pivot's pixel form, presets, typed pixels and
// values, the pointer (the first click only focuses), the arrows, the zoom
// about the centre, one undo entry per change, and a name the check
// refuses keeping the window open.

#include "app/dialogs/MoCellPivotGeometry.h"
#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TCellPivotEditorPosInputDlg.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <memory>

namespace {

// Checks the pivot editor in two layers: first the plain functions that convert, clamp and snap a
// pivot and step the zoom, then the real window driven by simulated keys, clicks and wheel turns.
// A pivot is a fraction of the cell measured from its centre with y upward, while pixels count
// from the top-left corner with y downward, so many expectations convert between the two. The
// window tests share a fixture that builds the project, cells and editor; open() hands the cell to
// the editor, and results are read from the cell, the editor's own pivot and the undo count.
TEST(CellPivotGeometry, PixelFormPresetsAndTypedPixels) {
    struct Case {
        const char* what;
        MoVector2 pivot;
        int w, h, x, y;
    };
    // The expected values follow x = round((pivot.x + 0.5) * w) and y = h - round((pivot.y + 0.5)
    // * h). In the last case both products are 2.5 and round to 3, which gives x = 3 and y = 4 - 3
    // = 1.
    const Case cases[] = {
        {"5 x 4 at the centre: round(2.5), 4 - round(2.0)", {0, 0}, 5, 4, 3, 2},
        {"top left", {-0.5f, 0.5f}, 5, 4, 0, 0},
        {"bottom right", {0.5f, -0.5f}, 5, 4, 5, 4},
        {"halves round away from zero", {-0.25f, 0.125f}, 10, 4, 3, 1},
    };
    for (const Case& c : cases) {
        const MoPivotPixels p = MoPivotToPixels(c.pivot, c.w, c.h);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }

    // The 7s are markers: a call that returns false has to leave out as it was.
    MoVector2 out(7, 7);
    EXPECT_FALSE(MoPivotFromPixelFields(5, 2, MoVector2(0, 0), 10, 4, out)) << "the current pixels write nothing";
    EXPECT_EQ(out.x, 7.0f);
    // Typed 100 in a width of 10 gives 100 / 10 - 0.5 = 9.5, so a pivot may lie far outside the
    // cell. The Y field still holds the current 2, which gives 0.5 - 2 / 4 = 0.
    ASSERT_TRUE(MoPivotFromPixelFields(100, 2, MoVector2(0, 0), 10, 4, out));
    EXPECT_EQ(out.x, 9.5f);
    EXPECT_EQ(out.y, 0.0f);
    // Unclamped this would be x = 2000 / 10 - 0.5 = 199.5 and y = 0.5 + 1000 / 4 = 250.5; a
    // negative pixel row lies above the cell, hence the positive y.
    ASSERT_TRUE(MoPivotFromPixelFields(2000, -1000, MoVector2(0, 0), 10, 4, out));
    EXPECT_EQ(out.x, 99.0f) << "held to the pivot kinds' range";
    EXPECT_EQ(out.y, 99.0f);
    EXPECT_EQ(MoClampPivot(MoVector2(150, -150)).x, 99.0f);
    EXPECT_EQ(MoClampPivot(MoVector2(150, -150)).y, -99.0f);
}

TEST(CellPivotGeometry, ZoomStaysInRangeAndKeepsTheCentre) {
    int zoom = 100;
    // A hundred steps of 20 would add 2000, more than the range holds, so the loop ends on the
    // limit and also shows that further steps stay there.
    for (int i = 0; i < 100; ++i) zoom = MoStepPivotZoom(zoom, 120);
    EXPECT_EQ(zoom, kPivotZoomMax);
    for (int i = 0; i < 100; ++i) zoom = MoStepPivotZoom(zoom, -120);
    EXPECT_EQ(zoom, kPivotZoomMin);
    // The size of the delta does not matter, just its sign: a delta of 1 moves the zoom by the
    // same 20 as a full notch of 120.
    EXPECT_EQ(MoStepPivotZoom(100, 1), 120);

    // A 50 x 40 image at (10, 20) keeps its centre (35, 40) at 200 %.
    const TPointF offset = MoZoomAboutCentre(TPointF(10, 20), 50, 40, 100, 200);
    // At 200 % the image is 100 wide, so half of it is 50 and the offset must be 35 - 50 = -15.
    // Vertically it is 40 - 40 = 0.
    EXPECT_EQ(offset.X + 50 * 2 / 2.0f, 35.0f);
    EXPECT_EQ(offset.Y + 40 * 2 / 2.0f, 40.0f);

    // The pointer one pixel right of the centre of a 10 x 4 cell at 100 %
    // snaps to the next pixel; at 1000 % ten screen points are one pixel.
    MoVector2 snapped = MoSnapPivotToPixel(1, 0, 10, 4, 10, 4);
    EXPECT_FLOAT_EQ(snapped.x, 0.1f);
    // The pointer is given relative to the centre with y downward. 14 points are 1.4 pixels and
    // snap to 1, giving 1 / 10 = 0.1; -10 points are one pixel up, giving 1 / 4 = 0.25.
    snapped = MoSnapPivotToPixel(14, -10, 100, 40, 10, 4);
    EXPECT_FLOAT_EQ(snapped.x, 0.1f);
    EXPECT_FLOAT_EQ(snapped.y, 0.25f);
}

// A cell map "body" with the current cell "c" (10 x 4) and its picture.
class CellPivotEditor_ : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        map = new MoCellMap();
        map->name = u"body";
        map->path = u"body.moce";
        project->addCellMap(map);
        cell = new MoCell();
        cell->name = u"c";
        cell->size = {10, 4};
        map->addCell(cell, nullptr);
        // A second cell that no pivot edit should touch; it also serves as the cell the open
        // window is switched to.
        other = new MoCell();
        other->name = u"d";
        map->addCell(other, nullptr);
        // The current map and cell are set directly, without going through any selection code.
        project->currentCellMap_ = map;
        project->currentCell_ = cell;
        picture = std::make_unique<TBitmap>(10, 4);
        picture->Clear(0xFF3080E0);
        editor.reset(new TCellPivotEditor(nullptr));
    }
    void TearDown() override {
        // The editor goes first, while the project, the cells and the picture it was opened with
        // still exist.
        editor.reset();
        MoDialogScene::TearDown();
    }
    // Execute is static and gets no editor, yet the tests read the result from the instance made
    // in SetUp. The picture is passed as a raw pointer, so the fixture has to keep it while the
    // window uses it.
    bool open() { return TCellPivotEditor::Execute(cell, picture.get(), nullptr); }
    std::pair<UnicodeString, UnicodeString> pixels() const {
        return {editor->PivotPixelEditX->Text(), editor->PivotPixelEditY->Text()};
    }
    // Types into a pixel field and presses Return, as a user does.
    void typePixels(TEdit* field, const char16_t* text) {
        field->SetFocus();
        // Selecting everything makes the typed text replace the old number instead of being
        // inserted into it.
        field->SelectAll();
        MoUiTest::Type(editor.get(), text);
        MoUiTest::KeyPress(editor.get(), vkReturn);
    }
    // The local point of the image area over the cell pixel (px, py)'s top-left corner.
    TPointF imagePoint(float px, float py) const {
        // The zoom is a percentage, so 400 becomes a factor of 4 screen points per cell pixel.
        const float scale = editor->zoom() * 0.01f;
        return TPointF(editor->BkGnd->Position()->X() + px * scale, editor->BkGnd->Position()->Y() + py * scale);
    }

    MoCellMap* map = nullptr;
    MoCell* cell = nullptr;
    MoCell* other = nullptr;
    std::unique_ptr<TBitmap> picture;
    std::unique_ptr<TCellPivotEditor> editor;
};

TEST_F(CellPivotEditor_, PresetsTypedPixelsAndArrowsEachWriteOneUndoEntry) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->Caption(), u"Edit Cell");
    // A new cell has the pivot (0, 0), its centre, which is pixel (5, 2) in a cell of 10 x 4.
    EXPECT_EQ(pixels(), std::make_pair(UnicodeString(u"5"), UnicodeString(u"2")));
    EXPECT_EQ(editor->ImageSizeText->Text(), u"Size: 10 x 4");
    EXPECT_EQ(editor->ZoomRateText->Text(), u"Zoom Ratio: 100%");

    struct Step {
        const char* what;
        std::function<void()> act;
        float x, y;
        // The count is cumulative, so a step that changes nothing repeats the number of the step
        // before it.
        int undo;   // entries in the global order afterwards
    };
    const Step steps[] = {
        {"preset 8: bottom right", [&] { MoUiTest::Click(editor->PivotButton8); }, 0.5f, -0.5f, 1},
        {"preset 8 again changes nothing", [&] { MoUiTest::Click(editor->PivotButton8); }, 0.5f, -0.5f, 1},
        {"100 typed in X", [&] { typePixels(editor->PivotPixelEditX, u"100"); }, 9.5f, -0.5f, 2},
        {"the same pixels typed again", [&] { typePixels(editor->PivotPixelEditY, u"4"); }, 9.5f, -0.5f, 2},
        {"preset 4: the centre", [&] { MoUiTest::Click(editor->PivotButton4); }, 0.0f, 0.0f, 3},
        {"Up raises y by one pixel", [&] {
             // Arrow keys go to the focused control, so the image area needs the focus first. The
             // Left step that follows relies on the focus set here.
             editor->BkGndRect->SetFocus();
             MoUiTest::KeyPress(editor.get(), vkUp);
         }, 0.0f, 0.25f, 4},
        {"Left moves x by one pixel", [&] { MoUiTest::KeyPress(editor.get(), vkLeft); }, -0.1f, 0.25f, 5},
        {"Reset", [&] { MoUiTest::Click(editor->Button1); }, 0.0f, 0.0f, 6},
    };
    // The steps run in order on one cell, each starting from the pivot the previous one left; they
    // cannot be reordered or dropped singly without new expectations.
    for (const Step& step : steps) {
        step.act();
        EXPECT_FLOAT_EQ(cell->pivot.x, step.x) << step.what;
        EXPECT_FLOAT_EQ(cell->pivot.y, step.y) << step.what;
        EXPECT_EQ(globalUndoSteps(), step.undo) << step.what;
    }
    EXPECT_EQ(other->pivot.x, 0.0f) << "only the edited cell";

    // Undo puts the pivot back, and the open editor follows.
    ASSERT_TRUE(gUndoBuffer->undo());
    // The undo changes the cell, and Update makes the open window read it again. The step undone
    // is Reset, so the pivot is (-0.1, 0.25) again: x = round(0.4 * 10) = 4 and y = 4 - round(0.75
    // * 4) = 1.
    TCellPivotEditor::Update();
    EXPECT_FLOAT_EQ(editor->pivot().x, -0.1f);
    EXPECT_EQ(pixels(), std::make_pair(UnicodeString(u"4"), UnicodeString(u"1")));
}

TEST_F(CellPivotEditor_, TheFirstClickOnlyFocusesAndTheSecondMovesThePivotAtTheRelease) {
    ASSERT_TRUE(open());
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(editor->imageFocused());
    // The point is deliberately off the corner to show the snapping: 8.2 rounds to 8 and 0.8 to 1,
    // so the pivot becomes 8 / 10 - 0.5 = 0.3 and 0.5 - 1 / 4 = 0.25.
    const TPointF atPixel = imagePoint(8.2f, 0.8f);   // pixel corner (8, 1)
    MoUiTest::Click(editor->BkGndRect, atPixel);
    EXPECT_TRUE(editor->imageFocused());
    EXPECT_EQ(cell->pivot.x, 0.0f) << "the first click only focuses";
    EXPECT_EQ(globalUndoSteps(), 0);
    EXPECT_EQ(editor->VertLine->Stroke()->Color(), 0xFFFFFF00u) << "the focused cross-hair is bright";

    // Press and release are sent separately so that the state between them can be checked: the
    // editor's own pivot already moves while the cell's still waits for the release.
    MoUiTest::MouseDown(editor->BkGndRect, atPixel);
    EXPECT_FLOAT_EQ(editor->pivot().x, 0.3f) << "the drag shows the snapped pixel";
    EXPECT_EQ(cell->pivot.x, 0.0f) << "not written during the drag";
    MoUiTest::MouseUp(editor->BkGndRect, atPixel);
    EXPECT_FLOAT_EQ(cell->pivot.x, 0.3f);
    EXPECT_FLOAT_EQ(cell->pivot.y, 0.25f);
    EXPECT_EQ(globalUndoSteps(), 1);
}

// A pivot drag whose pointer a modal run or a pop-up takes is written where
// the pointer was, one undo entry, and the pointer going on afterwards moves
// the pivot no more.
TEST_F(CellPivotEditor_, APivotDragCutOffIsWrittenWhereThePointerWas) {
    ASSERT_TRUE(open());
    MoUiTest::ProcessEvents();
    // The first click is used up by taking the focus; without it the first press in the loop would
    // start no drag.
    MoUiTest::Click(editor->BkGndRect, imagePoint(1.2f, 1.2f));   // focuses
    ASSERT_TRUE(editor->imageFocused());
    struct Case {
        MoUiTest::PointerTaker taker;
        float px, py;      // the pixel corner the drag reaches
        float x, y;        // its pivot
    } cases[] = {{MoUiTest::PointerTaker::ModalRun, 8.2f, 0.8f, 0.3f, 0.25f},
                 {MoUiTest::PointerTaker::Popup, 3.2f, 2.2f, -0.2f, 0.0f}};
    // Kept outside the loop because both cases write to the same undo history: one entry after the
    // first, two after the second.
    int entries = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(MoUiTest::Name(c.taker));
        // The drag starts at corner (5, 1), pivot (0, 0.25), which differs from both targets, so
        // writing the press point instead of the last pointer position would be noticed.
        MoUiTest::MouseDown(editor->BkGndRect, imagePoint(5.2f, 1.2f));
        MoUiTest::MouseMove(editor->BkGndRect, imagePoint(c.px, c.py));
        MoUiTest::TakePointer(c.taker);
        EXPECT_FLOAT_EQ(cell->pivot.x, c.x);
        EXPECT_FLOAT_EQ(cell->pivot.y, c.y);
        EXPECT_EQ(globalUndoSteps(), ++entries);
        // No release was sent, so a drag still running would follow the pointer to corner (1, 3)
        // and show x = -0.4.
        MoUiTest::MouseMove(editor->BkGndRect, imagePoint(1.2f, 3.2f));
        EXPECT_FLOAT_EQ(editor->pivot().x, c.x) << "the drag is over";
    }
}

// From the pixel field Tab goes on past the presets to the image area (the
// field's typed pixels applied on the way out), which shows its mark as a
// click gives it; the arrows then move the pivot.
TEST_F(CellPivotEditor_, TabFromAPixelFieldAppliesItAndReachesTheImageArea) {
    ASSERT_TRUE(open());
    MoUiTest::ProcessEvents();
    editor->PivotPixelEditX->SetFocus();
    editor->PivotPixelEditX->SelectAll();
    // Pixel 0 is the left edge: 0 / 10 - 0.5 = -0.5. No Return follows, so the value can be
    // applied just by leaving the field.
    MoUiTest::Type(editor.get(), u"0");
    MoUiTest::KeyPress(editor.get(), vkTab);
    EXPECT_EQ(editor->Focused(), editor->PivotPixelEditY);
    EXPECT_FLOAT_EQ(cell->pivot.x, -0.5f) << "leaving by Tab applied the field";
    // The limit of 20 keeps a broken tab order from looping forever; the assertion after the loop
    // then reports it. How many controls lie in between is left open.
    for (int i = 0; i < 20 && editor->Focused() != editor->BkGndRect; ++i) MoUiTest::KeyPress(editor.get(), vkTab);
    ASSERT_EQ(editor->Focused(), editor->BkGndRect);
    EXPECT_TRUE(editor->imageFocused());
    EXPECT_EQ(editor->VertLine->Stroke()->Color(), 0xFFFFFF00u);
    MoUiTest::KeyPress(editor.get(), vkRight);
    EXPECT_FLOAT_EQ(cell->pivot.x, -0.4f);
    MoUiTest::KeyPress(editor.get(), vkTab);
    EXPECT_FALSE(editor->imageFocused()) << "left, it loses the mark";
}

TEST_F(CellPivotEditor_, WheelAndCtrlKeysZoomAboutTheCentreWithinTheRange) {
    ASSERT_TRUE(open());
    MoUiTest::ProcessEvents();
    const TRectF before = editor->BkGnd->BoundsRect();
    // Fifteen notches of 20 take the zoom from 100 to 400, which makes the 10 pixel wide image 40
    // points wide.
    for (int i = 0; i < 15; ++i) MoUiTest::Wheel(editor->BkGndRect, 120);
    EXPECT_EQ(editor->zoom(), 400);
    EXPECT_EQ(editor->ZoomRateText->Text(), u"Zoom Ratio: 400%");
    const TRectF after = editor->BkGnd->BoundsRect();
    EXPECT_FLOAT_EQ(after.Width(), 40.0f);
    EXPECT_FLOAT_EQ((after.Left + after.Right) / 2, (before.Left + before.Right) / 2);
    EXPECT_FLOAT_EQ((after.Top + after.Bottom) / 2, (before.Top + before.Bottom) / 2);

    editor->BkGndRect->SetFocus();
    MoUiTest::KeyPress(editor.get(), vkAdd, TShiftState() << ssCommand);
    EXPECT_EQ(editor->zoom(), 420);
    MoUiTest::KeyPress(editor.get(), vkMinus, TShiftState() << ssCommand);
    EXPECT_EQ(editor->zoom(), 400);
    editor->CellNameEdit->SetFocus();
    MoUiTest::KeyPress(editor.get(), vkAdd, TShiftState() << ssCommand);
    EXPECT_EQ(editor->zoom(), 400) << "keys go to the name field alone";
    // The wheel is sent to the image area and zooms although the name field has the focus. 400 +
    // 60 * 20 would be 1600, so the zoom stops at 1000.
    for (int i = 0; i < 60; ++i) MoUiTest::Wheel(editor->BkGndRect, 120);
    EXPECT_EQ(editor->zoom(), 1000);
}

TEST_F(CellPivotEditor_, TypedValuesAreHeldToTheRangeAndCancelKeepsThePivot) {
    ASSERT_TRUE(open());
    // The callback has to be set up before the click, because the click comes back only after the
    // dialog it opens has closed.
    whileShown<TCellPivotEditorPosInputDlg>([](TCellPivotEditorPosInputDlg& dialog) {
        EXPECT_EQ(dialog.Edit1->Text(), u"0.0000");
        dialog.Edit1->SetText(u"150");
        dialog.Edit2->SetText(u"-0.25");
        MoUiTest::Click(dialog.Button1);
    });
    MoUiTest::Click(editor->PositionText);
    // Just the x of 150 is out of range and cut to 99; -0.25 is taken as typed.
    EXPECT_EQ(cell->pivot.x, 99.0f);
    EXPECT_EQ(cell->pivot.y, -0.25f);
    EXPECT_EQ(editor->PositionText->Text(), u"99.0000, -0.2500");

    whileShown<TCellPivotEditorPosInputDlg>([](TCellPivotEditorPosInputDlg& dialog) {
        dialog.Edit1->SetText(u"0.5");
        MoUiTest::KeyPress(&dialog, vkEscape);
    });
    MoUiTest::Click(editor->PositionText);
    EXPECT_EQ(cell->pivot.x, 99.0f) << "Escape cancels";
    EXPECT_EQ(CellPivotEditorPosInputDlg, nullptr) << "made for one use";
}

TEST_F(CellPivotEditor_, ANameTheCheckRefusesKeepsTheWindowOpen) {
    ASSERT_TRUE(open());
    editor->CellNameEdit->SetText(u"a/b");
    // The close is asked for but refused: the window stays, the cell keeps its name, and the
    // question put to the user is recorded by the presenter.
    editor->Close();
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(cell->name, u"c");
    ASSERT_FALSE(presenter.asked.empty());
    EXPECT_EQ(presenter.asked.back(), u"Message_WarningRenameObjectName");

    editor->CellNameEdit->SetFocus();
    editor->CellNameEdit->SelectAll();
    MoUiTest::Type(editor.get(), u"arm");
    MoUiTest::KeyPress(editor.get(), vkReturn);
    EXPECT_FALSE(editor->Visible()) << "Return in the name closes";
    EXPECT_EQ(cell->name, u"arm");
}

TEST_F(CellPivotEditor_, OpenedItTakesTheKeyboardForTheNameAndShownItLeavesItWhereItIs) {
    TForm main(nullptr);
    // Another window is active first, so the editor becoming the active form can only come from
    // Execute.
    main.Show();
    main.Activate();
    ASSERT_TRUE(open());
    EXPECT_EQ(Screen->ActiveForm(), editor.get()) << "the window a user opened has the keyboard";
    EXPECT_EQ(editor->Focused(), editor->CellNameEdit);
    MoUiTest::KeyPress(editor.get(), vkA, {ssCommand});
    MoUiTest::Type(editor.get(), u"knee");
    MoUiTest::KeyPress(editor.get(), vkReturn);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(cell->name, u"knee");

    // Shown already, it follows the list's current cell without taking the
    // keyboard from the window the user works in.
    ASSERT_TRUE(open());
    main.Activate();
    // Executed on a visible window, the call switches it to the other cell but leaves the active
    // form alone.
    ASSERT_TRUE(TCellPivotEditor::Execute(other, picture.get(), nullptr));
    EXPECT_EQ(Screen->ActiveForm(), &main);
    editor->Close();
}

TEST_F(CellPivotEditor_, GrabbedAtFourHundredPercent) {
    // Size, picture and pivot are replaced before open(), since that is when the picture's pointer
    // is handed over.
    cell->size = {40, 24};
    picture = std::make_unique<TBitmap>(40, 24);
    TBitmapData data;
    ASSERT_TRUE(picture->Map(TMapAccess::Write, data));
    // Fills the quadrants like a chessboard: top left and bottom right are opaque, the other two
    // half transparent, so the grab also shows how transparency is drawn.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) data.SetPixel(x, y, (x < 20) == (y < 12) ? 0xFFE04040 : 0x8040A0E0);
    picture->Unmap(data);
    cell->pivot = MoVector2(0.25f, -0.25f);
    ASSERT_TRUE(open());
    MoUiTest::ProcessEvents();
    for (int i = 0; i < 15; ++i) MoUiTest::Wheel(editor->BkGndRect, 120);
    EXPECT_EQ(editor->zoom(), 400);
    EXPECT_TRUE(grab(editor.get(), u"CellPivotEditor"));
}

}  // namespace
