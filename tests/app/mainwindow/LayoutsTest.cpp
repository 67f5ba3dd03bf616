// Workspace layouts: the built-in arrangement, capture and apply round
// trips, the main window's states and rectangles kept on the screen.
#include "MainWindowFixture.h"

#include "app/editing/MoController.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/settings/MoWindowLayout.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>
#include <filesystem>
#include <utility>

namespace {

using LayoutsTest = MainWindowFixture;

float halfAway(double v) { return float(int(v >= 0 ? v + 0.5 : v - 0.5)); }

TEST_F(LayoutsTest, ADefaultRecordResetsToTheBuiltInArrangement) {
    // Extents unlike the built-in ones, since SetUp has already reset the window and the checks
    // would otherwise pass without any work by ApplyLayout.
    MainForm->LeftLayout->SetWidth(100);
    MainForm->RightLayout->SetWidth(200);
    MainForm->MOLayoutInfoLayout->SetHeight(90);
    if (LayoutInfoFloating) LayoutInfoFloating->setFloatingBounds(MoRectOf<int>(1, 2, 300, 400));
    MoWorkspaceLayout fresh;
    // Nothing was captured into this record, so its isDataSaved is still false and ApplyLayout
    // resets the window instead of taking the record's splitter values.
    MainForm->ApplyLayout(fresh);
    EXPECT_EQ(MainForm->LeftLayout->Width(), 260);
    EXPECT_EQ(MainForm->RightLayout->Width(), 326);
    EXPECT_EQ(MainForm->MOLayoutInfoLayout->Height(), 253);
    // This extent and the next two are shares of the parent's present size, not constants: a
    // LeftPanel 575 high gives 287.5, expected as 288.
    EXPECT_EQ(MainForm->MOSourceListLayout->Height(), halfAway(MainForm->LeftPanel->Height() / 2.0));
    EXPECT_EQ(MainForm->MOSourceObjectLayout->Width(), halfAway(MainForm->CenterLayout->Width() / 2.0));
    EXPECT_EQ(MainForm->CenterTopLayout->Height(), halfAway(MainForm->CenterPanel->Height() * 2 / 3.0));
    ASSERT_NE(FrameControlFloating, nullptr);
    EXPECT_EQ(FrameControlFloating->LeftPane->Width(), 230);
    if (LayoutInfoFloating) {
        EXPECT_EQ(LayoutInfoFloating->getFloatingBounds(), MoRectOf<int>(0, 0, 0, 0));
    }
    EXPECT_FALSE(fresh.swsMainForm.isDataSaved) << "a reset writes nothing into the record";
}

TEST_F(LayoutsTest, CaptureThenApplyKeepsEveryExtentUpToTruncation) {
    // Fractions that tell truncation from rounding: 201.75 must be stored as 201 and 180.9 as 180,
    // where rounding would give 202 and 181.
    MainForm->LeftLayout->SetWidth(201.75f);
    MainForm->RightLayout->SetWidth(300.5f);
    MainForm->MOSourceListLayout->SetHeight(222.25f);
    MainForm->MOLayoutInfoLayout->SetHeight(180.9f);
    MainForm->CenterTopLayout->SetHeight(310.4f);
    MainForm->MOSourceObjectLayout->SetWidth(240.6f);
    FrameControlFloating->LeftPane->SetWidth(211.5f);
    MoWorkspaceLayout layout;
    // Named before the capture, to show that CaptureLayout fills in the arrangement and leaves the
    // name alone.
    layout.name = u"mine";
    MainForm->CaptureLayout(layout);
    EXPECT_EQ(layout.name, u"mine");
    EXPECT_TRUE(layout.swsMainForm.isDataSaved);
    EXPECT_EQ(layout.LeftLayoutSplitter, 201);
    EXPECT_EQ(layout.RightLayoutSplitter, 300);
    EXPECT_EQ(layout.LeftPanelSplitter, 222);
    EXPECT_EQ(layout.RightPanelSplitter, 180);
    EXPECT_EQ(layout.CenterTopLayoutSplitter, 310);
    EXPECT_EQ(layout.CenterTopPanelSplitter, 240);
    EXPECT_EQ(layout.FrameControlSplitter, 211);

    // Moves the splitters away from the captured places, so the extents checked next have to come
    // from the record.
    MainForm->ResetLayoutSettings();
    MainForm->ApplyLayout(layout);
    EXPECT_EQ(MainForm->LeftLayout->Width(), 201);
    EXPECT_EQ(MainForm->RightLayout->Width(), 300);
    EXPECT_EQ(MainForm->MOSourceListLayout->Height(), 222);
    EXPECT_EQ(MainForm->MOLayoutInfoLayout->Height(), 180);
    EXPECT_EQ(MainForm->CenterTopLayout->Height(), 310);
    EXPECT_EQ(MainForm->MOSourceObjectLayout->Width(), 240);
    EXPECT_EQ(FrameControlFloating->LeftPane->Width(), 211);
    // The extents are whole numbers by now, so a second capture loses nothing more: 201 stays 201,
    // and repeated saving does not shrink a pane.
    MoWorkspaceLayout again;
    MainForm->CaptureLayout(again);
    EXPECT_EQ(again.LeftLayoutSplitter, layout.LeftLayoutSplitter);
    EXPECT_EQ(again.FrameControlSplitter, layout.FrameControlSplitter);
}

TEST_F(LayoutsTest, TheMainWindowsStates) {
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    struct Case {
        const char* what;
        bool maximized, fullScreen;
        bool wantMaximized, wantFullScreen;
    };
    // Full screen wins when both flags are set: the window must then not report itself maximised
    // as well.
    const Case cases[] = {
        {"maximised and full screen: full screen only", true, true, false, true},
        {"full screen", false, true, false, true},
        {"maximised", true, false, true, false},
        {"neither: the clipped size", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Without this return to normal, the state of one case would carry over into the next, and
        // the last case could not tell an applied state from a leftover one.
        MainForm->SetFullScreen(false);
        MainForm->SetWindowState(TWindowState::wsNormal);
        layout.swsMainForm.isMaximized = c.maximized;
        layout.swsMainForm.isFullScreen = c.fullScreen;
        // Set for each case but compared only in the last, as a maximised or full screen window
        // does not have these bounds.
        layout.swsMainForm.size = MoRectOf<int>(60, 70, 1000, 700);
        MainForm->ApplyLayout(layout);
        MoUiTest::ProcessEvents();
        EXPECT_EQ(MoIsFormMaximized(MainForm), c.wantMaximized) << c.what;
        EXPECT_EQ(MainForm->FullScreen(), c.wantFullScreen) << c.what;
        if (!c.maximized && !c.fullScreen) {
            const MoRectOf<int> want = MoClipWindowPosAndSize(MoRectOf<int>(60, 70, 1000, 700));
            EXPECT_EQ(MoRectOf<int>(MainForm->Left(), MainForm->Top(), MainForm->Width(), MainForm->Height()), want);
        }
    }
    MainForm->SetFullScreen(false);
    MainForm->SetWindowState(TWindowState::wsNormal);
}

// Restoring a preference slot clips its rectangles in the slot itself.
TEST_F(LayoutsTest, ARectangleOffEveryScreenIsClippedInTheSlot) {
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    // A maximised window would not take the saved rectangle, which the last check compares with
    // the window's bounds.
    layout.swsMainForm.isMaximized = false;
    // One rectangle lies outside the fixture's 1920 x 1080 screen on both axes; the other starts
    // on it but is far larger.
    const MoRectOf<int> away(30000, -20000, 900, 600), huge(0, 0, 90000, 90000);
    layout.swsMainForm.size = away;
    layout.swsCurveEditor.size = huge;
    layout.swsAttribute.sizeFloating = away;
    // An all-zero rectangle marks a place that was never saved; clipping it like the others could
    // turn the mark into a real position.
    layout.swsLayout.sizeFloating = MoRectOf<int>(0, 0, 0, 0);
    layout.swsManualWeight.size = away;
    gOptions->setWorkspaceLayout(2, layout);
    gController.RestoreWindowLayout(2);
    // Read back from gOptions, because the clipping shows in the stored slot and not in the local
    // record.
    const MoWorkspaceLayout& slot = gOptions->workspaceLayout(2);
    EXPECT_EQ(slot.swsMainForm.size, MoClipWindowPosAndSize(away));
    // Keeps the check above from passing merely because the clipping function handed its input
    // back unchanged.
    EXPECT_NE(slot.swsMainForm.size, away);
    EXPECT_EQ(slot.swsCurveEditor.size, MoClipWindowPosAndSize(huge));
    EXPECT_EQ(slot.swsAttribute.sizeFloating, MoClipWindowPosAndSize(away));
    EXPECT_EQ(slot.swsLayout.sizeFloating, MoRectOf<int>(0, 0, 0, 0)) << "never saved stays unsaved";
    EXPECT_EQ(slot.swsManualWeight.size, away) << "the manual weight window keeps its own";
    EXPECT_EQ(MoRectOf<int>(MainForm->Left(), MainForm->Top(), MainForm->Width(), MainForm->Height()),
              slot.swsMainForm.size);
}

TEST_F(LayoutsTest, PaneStatesAndTheirShowCommands) {
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    layout.swsLayoutInfo.isVisible = false;
    layout.swsAttribute.isVisible = false;
    layout.swsFrameControl.isFloating = true;
    layout.swsFrameControl.size = MoRectOf<int>(200, 500, 900, 300);
    // Both rectangles hold the same value, so the width check and the captured sizeFloating do not
    // depend on which of the two placed the window.
    layout.swsFrameControl.sizeFloating = MoRectOf<int>(200, 500, 900, 300);
    MainForm->ApplyLayout(layout);
    EXPECT_FALSE(MainForm->IsPaneVisible(u"LayoutInfo"));
    EXPECT_FALSE(MainForm->IsPaneFloating(u"LayoutInfo"));
    EXPECT_FALSE(MainForm->IsPaneVisible(u"Attribute"));
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowLayoutInfo"));
    EXPECT_TRUE(MainForm->IsPaneFloating(u"FrameControl"));
    EXPECT_TRUE(MainForm->IsPaneVisible(u"FrameControl"));
    EXPECT_TRUE(FrameControlFloating->Visible());
    EXPECT_EQ(FrameControlFloating->Width(), MoClipWindowPosAndSize(layout.swsFrameControl.size).w);
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"ShowFrameControl"));

    MoWorkspaceLayout back;
    MainForm->CaptureLayout(back);
    EXPECT_FALSE(back.swsAttribute.isVisible);
    EXPECT_TRUE(back.swsFrameControl.isFloating);
    // The rectangle ends at 1100 across and 800 down, within a 1920 x 1080 screen, so it can come
    // back exactly as saved.
    EXPECT_EQ(back.swsFrameControl.sizeFloating, layout.swsFrameControl.sizeFloating);

    MainForm->ResetLayoutSettings();
    EXPECT_TRUE(MainForm->IsPaneVisible(u"Attribute"));
    EXPECT_FALSE(MainForm->IsPaneFloating(u"FrameControl"));
}

// The main window with a saved layout applied (right column hidden, the
// timeline floating), grabbed for review with the floating window drawn
// where it lies over it.
TEST_F(LayoutsTest, ASavedLayoutAppliedGrabbedForReview) {
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    layout.swsMainForm.isMaximized = false;
    layout.swsMainForm.size = MoRectOf<int>(0, 0, 1280, 800);
    layout.swsLayoutInfo.isVisible = false;
    // Hiding both of these panes empties the right column, and RightLayout itself is then expected
    // to be hidden.
    layout.swsAttribute.isVisible = false;
    layout.swsFrameControl.isFloating = true;
    layout.swsFrameControl.size = MoRectOf<int>(300, 480, 900, 280);
    layout.swsFrameControl.sizeFloating = layout.swsFrameControl.size;
    MainForm->ApplyLayout(layout);
    MoUiTest::ProcessEvents(50);

    // Applied: no right column, the centre reaching the window's right edge;
    // the timeline's docked place gone and its window at the saved place.
    EXPECT_FALSE(MainForm->RightLayout->Visible());
    EXPECT_EQ(MainForm->CenterLayout->AbsoluteRect().Right, float(MainForm->ClientWidth()));
    EXPECT_FALSE(MainForm->MOFrameControlLayout->Visible());
    ASSERT_TRUE(FrameControlFloating->Visible());
    const MoRectOf<int> placed = MoClipWindowPosAndSize(layout.swsFrameControl.size);
    EXPECT_EQ(MoRectOf<int>(FrameControlFloating->Left(), FrameControlFloating->Top(), FrameControlFloating->Width(),
                            FrameControlFloating->Height()),
              placed);

    const std::unique_ptr<TBitmap> shot = MoUiTest::Grab(MainForm);
    const std::unique_ptr<TBitmap> floating = MoUiTest::Grab(FrameControlFloating);
    ASSERT_EQ(shot->Width(), MainForm->ClientWidth());
    ASSERT_EQ(shot->Height(), MainForm->ClientHeight());
    // The form's Left and Top are screen coordinates, while the grab starts at the main window's
    // client area. With a client origin of (0, 30), a window at (300, 480) is drawn at (300, 450).
    const TPointF origin = MainForm->ClientToScreen({0, 0});
    const float x = FrameControlFloating->Left() - origin.X, y = FrameControlFloating->Top() - origin.Y;
    ASSERT_GE(x, 0);
    // A picture reaching past the right or bottom edge would be cut off when drawn, and the corner
    // pixels compared later would lie outside the shot.
    ASSERT_LE(x + floating->Width(), shot->Width());
    ASSERT_LE(y + floating->Height(), shot->Height());
    // Taken before drawing, one pixel diagonally outside the top left corner, to show at the end
    // that the drawing did not spill over.
    const TAlphaColor aside = shot->Pixel(int(x) - 1, int(y) - 1);
    TCanvas* canvas = MoBitmapCanvas(*shot);
    canvas->BeginScene();
    // Source and target have the same size and the opacity is 1, so pixel (fx, fy) arrives
    // unscaled and unblended at (x + fx, y + fy).
    canvas->DrawBitmap(floating.get(), floating->BoundsF(), TRectF(x, y, x + floating->Width(), y + floating->Height()),
                       1, false);
    canvas->EndScene();
    const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "MainForm-Layout.png";
    MoBitmapFiles::SaveToFile(*shot, UnicodeString(file.u16string()));
    MainForm->ResetLayoutSettings();

    // The picture written is the window's, the floating window's pixels
    // where it lies and the main window's beside it.
    TBitmap written;
    // Loaded from disk instead of reusing shot, so that the comparison covers the saving too.
    MoBitmapFiles::LoadFromFile(written, UnicodeString(file.u16string()));
    ASSERT_EQ(written.Width(), shot->Width());
    ASSERT_EQ(written.Height(), shot->Height());
    const int w = floating->Width(), h = floating->Height();
    // The centre and four points one pixel in from the corners: for a 900 x 280 picture (1, 1),
    // (450, 140), (898, 1), (1, 278) and (898, 278). A shifted or scaled drawing would show there.
    for (const auto& [fx, fy] : {std::pair{1, 1}, {w / 2, h / 2}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}})
        EXPECT_EQ(written.Pixel(int(x) + fx, int(y) + fy), floating->Pixel(fx, fy)) << fx << ", " << fy;
    EXPECT_EQ(written.Pixel(int(x) - 1, int(y) - 1), aside);
}

}  // namespace
