// Modal bookkeeping, keeping windows on the screen, finding controls and
// one-pixel lines.
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellUtil.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// For the tests that create forms or ask for the real screen. The clipping test below is handed
// its screen and work area, so it does without.
struct FormsTest : testing::Test {
    void SetUp() override { Application->Initialize(); }
};

}  // namespace

// The size is settled as well as the place: at least 50 each way, and no wider than the work area.
// A window partly outside is moved only as far as needed, while one wholly outside is centred
// afresh.
TEST(MoClipWindowPosAndSize, KeepsSavedRectanglesUsable) {
    // Primary screen 1920 × 1080; the work area spans a taller second screen
    // to its right.
    const TSizeF screen(1920, 1080);
    // The values are x, y, width and height, not corners.
    const MoRectOf<int> oneScreen(0, 0, 1920, 1080), twoScreens(0, 0, 3840, 1440);
    struct Case {
        const char* what;
        MoRectOf<int> in;
        // A reference, so the area has to outlive the table; both areas are locals declared before
        // it.
        const MoRectOf<int>& area;
        MoRectOf<int> want;
    };
    // At the left -736 + 800 leaves 64 points showing, and at the right 1920 - 1856 does the same.
    // The lowest top is 1080 - 24 = 1056. Centring goes by the primary screen even when the area
    // is wider: (1920 - 800) / 2 = 560. The last case fits the area's height of 1440 but not the
    // screen's 1080, so its height becomes 1080 - 64 = 1016.
    const Case cases[] = {
        {"tiny window grows to 50 × 50 in place", {100, 200, 10, 10}, oneScreen, {100, 200, 50, 50}},
        {"inside stays", {100, 100, 800, 600}, oneScreen, {100, 100, 800, 600}},
        {"wider than the work area shrinks", {0, 0, 5000, 600}, oneScreen, {0, 0, 1920, 600}},
        {"hanging off the left keeps 64 points", {-790, 100, 800, 600}, oneScreen, {-736, 100, 800, 600}},
        {"hanging off the right keeps 64 points", {1900, 100, 800, 600}, oneScreen, {1856, 100, 800, 600}},
        {"top above the screen comes down", {100, -50, 800, 600}, oneScreen, {100, 0, 800, 600}},
        {"top too low rises", {100, 1070, 800, 600}, oneScreen, {100, 1056, 800, 600}},
        {"off the work area is centred", {5000, 3000, 800, 600}, oneScreen, {560, 208, 800, 600}},
        {"too tall and off-screen: top 64, H - 64", {5000, 100, 800, 1300}, twoScreens, {560, 64, 800, 1016}},
    };
    for (const Case& c : cases) {
        const MoRectOf<int> got = MoClipWindowPosAndSize(c.in, screen, c.area);
        EXPECT_EQ(got, c.want) << c.what << ": " << got.ToString().ToUtf8();
    }
}

TEST_F(FormsTest, FloatingRectangleNeverSavedStaysZero) {
    // All zeros stands for "never saved" and has to survive; the minimum size would otherwise turn
    // it into a 50 × 50 window. The next line shows that any other small rectangle does grow.
    EXPECT_EQ(MoClipFloatingWindowPosAndSize(MoRectOf<int>(0, 0, 0, 0)), MoRectOf<int>(0, 0, 0, 0));
    EXPECT_EQ(MoClipFloatingWindowPosAndSize(MoRectOf<int>(10, 20, 10, 10)).w, 50);
}

TEST_F(FormsTest, NestedModalRunsRestoreTheOuterDialog) {
    TForm outer(nullptr), inner(nullptr);
    outer.SetName(u"Outer");
    EXPECT_TRUE(MoIsEventMessageEnable(&outer)) << "no modal dialog: every form takes events";
    std::vector<std::pair<TCommonCustomForm*, bool>> seen;
    // Notes the top modal form and the global flag together, so the list at the end shows both at
    // each step of the nesting.
    auto look = [&] { seen.push_back({MoGetTopModalForm(), bool(gDoesAnyDialogShowModal)}); };
    // MoShowModal returns only when the dialog is done, so the steps to take during its run are
    // queued before it is called. The inner dialog is handled the same way, one level deeper.
    MoUiTest::Later([&] {
        look();
        EXPECT_FALSE(MoIsEventMessageEnable(&inner));
        EXPECT_TRUE(MoIsFormShownAsModal(&outer));
        EXPECT_TRUE(MoAppHasWindow());
        MoUiTest::Later([&] {
            look();
            EXPECT_FALSE(MoIsEventMessageEnable(&outer));
            inner.SetModalResult(mrOk);
        });
        EXPECT_EQ(MoShowModal(&inner), mrOk);
        // The inner run has ended but the outer has not: the flag must still be true and the top
        // form must be the outer one again.
        look();
        outer.SetModalResult(mrCancel);
    });
    EXPECT_EQ(MoShowModal(&outer), mrCancel);
    look();
    using Seen = std::vector<std::pair<TCommonCustomForm*, bool>>;
    // In order: outer open, inner open above it, inner closed, both closed.
    EXPECT_EQ(seen, (Seen{{&outer, true}, {&inner, true}, {&outer, true}, {nullptr, false}}));
    EXPECT_FALSE(MoIsFormShownAsModal(&outer));
    EXPECT_FALSE(MoIsFormShownAsModal(nullptr));
    EXPECT_FALSE(MoAppHasWindow());
}

// A window the user opens comes up above the one it is opened from and the
// others shown, also those that stay on top of the main window (a tool
// window's floating level): it takes the level of the highest shown.
TEST_F(FormsTest, AWindowTheUserOpensTakesTheLevelOfTheHighestShownWindow) {
    const struct {
        const char* what;
        TMoWindowLevel other;   // of a window shown beside the opener
        bool otherShown;
        TMoWindowLevel own;     // the level the opened window has
        TMoWindowLevel want;
    } cases[] = {
        {"beside a floating window", TMoWindowLevel::Floating, true, TMoWindowLevel::Normal, TMoWindowLevel::Floating},
        {"beside a modal panel's window", TMoWindowLevel::ModalPanel, true, TMoWindowLevel::Normal,
         TMoWindowLevel::ModalPanel},
        {"beside a floating window that is hidden", TMoWindowLevel::Floating, false, TMoWindowLevel::Normal,
         TMoWindowLevel::Normal},
        {"beside normal windows only", TMoWindowLevel::Normal, true, TMoWindowLevel::Normal, TMoWindowLevel::Normal},
        {"a floating window beside normal ones keeps its level", TMoWindowLevel::Normal, true,
         TMoWindowLevel::Floating, TMoWindowLevel::Floating},
    };
    // Fresh forms for each case, since a window left shown by an earlier one would count towards
    // the highest level.
    for (const auto& c : cases) {
        TForm opener(nullptr), other(nullptr), opened(nullptr);
        opener.Show();
        MoSetWindowLevel(&other, c.other);
        if (c.otherShown) other.Show();
        // Showing the other window may have made it the active one; the opener is made active
        // again, as it would be when the user opens something from it.
        opener.Activate();
        MoSetWindowLevel(&opened, c.own);
        MoShowWithKeyboard(&opened);
        // The wanted level is the higher of the window's own and the highest shown, so a floating
        // window is never lowered beside normal ones.
        EXPECT_EQ(MoGetWindowLevel(&opened), c.want) << c.what;
        EXPECT_TRUE(opened.Visible()) << c.what;
        EXPECT_EQ(Screen->ActiveForm(), &opened) << c.what << ": it has the keyboard";
    }
}

// Halves round away from zero: x = 2.5 covers 3..4, x = -2.5 covers -3..-2.
TEST_F(FormsTest, OnePixelLinesRoundHalvesAwayFromZero) {
    struct Case {
        const char* what;
        float at;
        int column;  // the one column filled, in the bitmap shifted by 10
    };
    for (const Case& c : {Case{"2.5", 2.5f, 13}, Case{"-2.5", -2.5f, 7}, Case{"2.4", 2.4f, 12}}) {
        TBitmap bitmap(20, 4);
        bitmap.Clear(TAlphaColors::Null);
        TCanvas* canvas = MoBitmapCanvas(bitmap);
        ASSERT_TRUE(canvas->BeginScene());
        // The shift brings negative positions into the bitmap. It also shows that rounding comes
        // before the shift: -2.5 rounds to -3 and lands in column 7, whereas rounding the shifted
        // 7.5 would give 8.
        canvas->SetMatrix(TMatrix::CreateTranslation(10, 0));
        const TBrush red(TBrushKind::Solid, 0xFFFF0000);
        MoDrawVLine(canvas, c.at, 0, 4, 1, &red);
        canvas->EndScene();
        // All 20 columns are compared, so a line smeared over two columns or drawn twice fails
        // too.
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(bitmap.Pixel(x, 1) == 0xFFFF0000, x == c.column) << c.what << " column " << x;
    }
}

TEST_F(FormsTest, ControlUnderAPointIsTheInnermostVisibleOne) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    // Inner's position is relative to Outer, which puts it at 30 to 60 in the form. Hidden has the
    // same bounds as Outer and comes later, so a search that ignored visibility could return it
    // instead.
    form.LoadResourceText(u"TForm F { ClientWidth = 300 ClientHeight = 200\n"
                          u" TRectangle Outer { Position.X = 10 Position.Y = 10 Width = 100 Height = 100\n"
                          u"  TRectangle Inner { Position.X = 20 Position.Y = 20 Width = 30 Height = 30 } }\n"
                          u" TRectangle Hidden { Position.X = 10 Position.Y = 10 Width = 100 Height = 100"
                          u" Visible = false } }",
                          u"F");
    form.Show();
    // The screen rectangles are asked for only after the form is shown and its events are handled.
    MoUiTest::ProcessEvents();
    auto* outer = MoUiTest::Find(&form, u"Outer");
    auto* inner = MoUiTest::Find(&form, u"Inner");
    const TRectF innerRect = MoGetControlScreenRect(inner);
    EXPECT_EQ(MoFindControlAt(&form, innerRect.CenterPoint()), inner);
    EXPECT_EQ(MoFindControlAt(&form, innerRect.BottomRight()), inner) << "edges count";
    EXPECT_EQ(MoFindControlAt(&form, MoGetControlScreenRect(outer).TopLeft()), outer);
    // 200 to the left of Inner is 170 left of the form's client area, where no control can be hit.
    EXPECT_EQ(MoFindControlAt(&form, TPointF(innerRect.Left - 200, innerRect.Top)), nullptr);
    EXPECT_EQ(MoGetFormPointer(inner), &form);
}
