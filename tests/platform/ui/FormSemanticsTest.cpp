// Semantics of forms and controls that the program's forms rely on:
// alignment, hit testing, capture, enabled state, modal runs.
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string rectText(const TRectF& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

struct AlignCase {
    const char* name;
    TAlignLayout align;
    TRectF margins;  // left, top, right, bottom
    TRectF padding;  // of the parent
    TRectF expected; // after the parent grew to 300 x 150
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class AlignOnResize : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignOnResize, ChildFollowsParentWithMarginsAndPadding) {
    const AlignCase& c = GetParam();
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* parent = new TLayout(&form);
    parent->SetParent(&form);
    parent->SetAlign(TAlignLayout::Client);
    parent->Padding()->SetRect(c.padding);
    auto* child = new TRectangle(&form);
    child->SetBounds(10, 10, 40, 20);
    child->Margins()->SetRect(c.margins);
    child->SetParent(parent);
    child->SetAlign(c.align);
    form.SetClientWidth(300);
    form.SetClientHeight(150);
    EXPECT_EQ(rectText(child->BoundsRect()), rectText(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlignOnResize,
    testing::Values(
        AlignCase{"Top", TAlignLayout::Top, {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 2, 297, 22}},
        AlignCase{"Bottom", TAlignLayout::Bottom, {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 126, 297, 146}},
        AlignCase{"Left", TAlignLayout::Left, {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 2, 41, 146}},
        AlignCase{"Right", TAlignLayout::Right, {1, 2, 3, 4}, {0, 0, 0, 0}, {257, 2, 297, 146}},
        AlignCase{"Client", TAlignLayout::Client, {1, 2, 3, 4}, {5, 6, 7, 8}, {6, 8, 290, 138}},
        AlignCase{"Center", TAlignLayout::Center, {0, 0, 0, 0}, {0, 0, 0, 0}, {130, 65, 170, 85}},
        AlignCase{"VertCenter", TAlignLayout::VertCenter, {4, 0, 6, 0}, {0, 0, 0, 0}, {4, 65, 294, 85}},
        AlignCase{"HorzCenter", TAlignLayout::HorzCenter, {0, 4, 0, 6}, {0, 0, 0, 0}, {130, 4, 170, 144}},
        AlignCase{"Horizontal", TAlignLayout::Horizontal, {2, 0, 2, 0}, {0, 0, 0, 0}, {2, 10, 298, 30}},
        AlignCase{"PaddedTop", TAlignLayout::Top, {0, 0, 0, 0}, {10, 20, 30, 40}, {10, 20, 270, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Align, EdgesStackInPositionOrderAndClientTakesTheRest) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* host = new TLayout(&form);
    host->SetParent(&form);
    host->SetAlign(TAlignLayout::Client);
    // As while a form resource loads: alignment waits for the design positions.
    host->BeginUpdate();
    auto make = [&](TAlignLayout a, float x, float y, float w, float h) {
        auto* r = new TRectangle(&form);
        r->SetBounds(x, y, w, h);
        r->SetParent(host);
        r->SetAlign(a);
        return r;
    };
    auto* client = make(TAlignLayout::Client, 0, 0, 10, 10);
    auto* top2 = make(TAlignLayout::Top, 0, 50, 10, 30);   // listed first, placed second (lower)
    auto* top1 = make(TAlignLayout::Top, 0, 0, 10, 20);
    auto* left = make(TAlignLayout::Left, 0, 0, 40, 10);
    left->Margins()->SetRight(5);
    auto* bottom = make(TAlignLayout::Bottom, 0, 0, 10, 25);
    host->EndUpdate();
    EXPECT_EQ(rectText(top1->BoundsRect()), rectText({0, 0, 300, 20}));
    EXPECT_EQ(rectText(top2->BoundsRect()), rectText({0, 20, 300, 50}));
    EXPECT_EQ(rectText(bottom->BoundsRect()), rectText({0, 175, 300, 200}));
    EXPECT_EQ(rectText(left->BoundsRect()), rectText({0, 50, 40, 175}));
    EXPECT_EQ(rectText(client->BoundsRect()), rectText({45, 50, 300, 175}));
    // Hiding an edge control gives its room to the client.
    top2->SetVisible(false);
    EXPECT_EQ(rectText(client->BoundsRect()), rectText({45, 20, 300, 175}));
}

TEST(Anchors, RightAndBottomAnchorsFollowTheParent) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* pinned = new TRectangle(&form);
    pinned->SetParent(&form);
    pinned->SetBounds(150, 10, 40, 20);
    pinned->SetAnchors(akTop | akRight);
    auto* stretched = new TRectangle(&form);
    stretched->SetParent(&form);
    stretched->SetBounds(10, 10, 100, 80);
    stretched->SetAnchors(akLeft | akTop | akRight | akBottom);
    form.SetClientWidth(260);
    form.SetClientHeight(130);
    EXPECT_EQ(rectText(pinned->BoundsRect()), rectText({210, 10, 250, 30}));
    EXPECT_EQ(rectText(stretched->BoundsRect()), rectText({10, 10, 170, 120}));
}

// A window passes through sizes of nothing while the window system makes
// it: the anchored controls come back to their margins, each kind of anchor
// alike (a message box's text and its check box beneath).
TEST(Anchors, ControlsKeepTheirMarginsThroughASizeOfNothing) {
    struct Case {
        const char* what;
        TAnchors anchors;
        TRectF want;   // in a parent of 827 x 90, placed at (56, 8, 301, 73) in 310 x 97
    } cases[] = {
        {"all four sides", akLeft | akTop | akRight | akBottom, {56, 8, 818, 66}},
        {"right and bottom", akRight | akBottom, {573, 1, 818, 66}},
        {"left and bottom", akLeft | akBottom, {56, 1, 301, 66}},
        {"none: the centre", TAnchors(), {314.5f, 4.5f, 559.5f, 69.5f}},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetClientWidth(310);
        form.SetClientHeight(97);
        auto* text = new TRectangle(&form);
        text->SetParent(&form);
        text->SetBounds(56, 8, 245, 65);
        text->SetAnchors(c.anchors);
        for (const auto& [w, h] : {std::pair{0, 97}, std::pair{0, 0}, std::pair{797, 97}, std::pair{827, 90}}) {
            form.SetClientWidth(w);
            form.SetClientHeight(h);
        }
        EXPECT_EQ(rectText(text->BoundsRect()), rectText(c.want)) << c.what;
    }
}

// A resource places anchored controls in their parent's designed size: the
// size the resource gives the parent, else the one its first alignment gives
// it (a client layout of a message box holding its text and check box).
TEST(Anchors, AResourcePlacesAnchoredControlsInTheParentsDesignedSize) {
    const struct {
        const char* what;
        const char16_t* layoutSize;
        // The layout inside a client-aligned rectangle: it has its default
        // size until the rectangle, held in its update while the form
        // loads, aligns it.
        bool nested;
        TRectF want;
        // After the window grew by 90 x 40.
        TRectF grown;
    } cases[] = {
        {"a layout sized by its alignment alone", u"", false, {56, 8, 301, 73}, {56, 8, 391, 113}},
        {"a layout sized by its alignment inside a rectangle aligned to the client", u"", true, {56, 8, 301, 73},
         {56, 8, 391, 113}},
        {"a layout the resource sized 310 x 120", u"Size = (310 120)", false, {56, 8, 301, 50}, {56, 8, 391, 90}},
    };
    for (const auto& c : cases) {
        TForm form(nullptr);
        const UnicodeString layout = UnicodeString(u" TLayout Text { Align = Client ") + c.layoutSize +
                                     u"\n  TRectangle Memo { Position = (56 8) Size = (245 65)"
                                     u" Anchors = [akLeft, akTop, akRight, akBottom] } }";
        form.LoadResourceText(UnicodeString(u"TForm F { ClientWidth = 310 ClientHeight = 135\n"
                                            u" TLayout Buttons { Align = Bottom Height = 38 }\n") +
                                  (c.nested ? u" TRectangle Back { Align = Client\n" + layout + u" }" : layout) +
                                  u" }",
                              u"Anchored");
        auto* memo = dynamic_cast<TControl*>(form.FindComponent(u"Memo"));
        ASSERT_NE(memo, nullptr) << c.what;
        EXPECT_EQ(rectText(memo->BoundsRect()), rectText(c.want)) << c.what;
        form.SetClientWidth(400);
        form.SetClientHeight(175);
        EXPECT_EQ(rectText(memo->BoundsRect()), rectText(c.grown)) << c.what << ": the margins it was placed with";
    }
}

struct ClickLog {
    std::vector<std::string> events;
    void watch(TControl* c, const std::string& name) {
        c->OnClick = [this, name](TObject*) { events.push_back(name); };
    }
};

TEST(HitTest, ControlsWithoutHitTestLetTheMouseThrough) {
    struct Case {
        bool topHitTest;
        bool parentHitTest;
        const char* expected;
    };
    for (Case c : {Case{true, true, "top"}, Case{false, true, "layer"}, Case{false, false, "bottom"},
                   Case{true, false, "top"}}) {
        TForm form(nullptr);
        form.SetClientWidth(100);
        form.SetClientHeight(100);
        auto* bottom = new TRectangle(&form);
        bottom->SetParent(&form);
        bottom->SetBounds(0, 0, 100, 100);
        // The top rectangle sits in a layout; a layout without hit test
        // still lets its hit-testable children take the mouse.
        auto* layer = new TLayout(&form);
        layer->SetParent(&form);
        layer->SetBounds(0, 0, 100, 100);
        layer->SetHitTest(c.parentHitTest);
        auto* top = new TRectangle(&form);
        top->SetParent(layer);
        top->SetBounds(20, 20, 40, 40);
        top->SetHitTest(c.topHitTest);
        ClickLog log;
        log.watch(bottom, "bottom");
        log.watch(top, "top");
        log.watch(layer, "layer");
        MoUiTest::Click(top);
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0], c.expected) << "top " << c.topHitTest << " parent " << c.parentHitTest;
    }
}

template <class T = TRectangle>
T* placed(TForm& form, float x, float y, float width, float height) {
    auto* c = new T(&form);
    c->SetParent(&form);
    c->SetBounds(x, y, width, height);
    return c;
}

TRectangle* rectangle(TForm& form, float x, float y, float width, float height) {
    return placed(form, x, y, width, height);
}

TEST(Capture, TheControlPressedKeepsGettingMovesOutsideAndTheRelease) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(200);
    auto* area = rectangle(form, 50, 50, 50, 50);
    auto* other = rectangle(form, 120, 120, 50, 50);
    std::vector<TPointF> moves;
    int otherMoves = 0, ups = 0;
    area->OnMouseMove = [&](TObject*, TShiftState, float x, float y) { moves.push_back({x, y}); };
    area->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float, float) { ++ups; };
    other->OnMouseMove = [&](TObject*, TShiftState, float, float) { ++otherMoves; };

    MoUiTest::MouseDown(area, {10, 10});
    EXPECT_EQ(form.Captured(), area);
    MoUiTest::MouseMoveTo(&form, {140, 140});  // over the other control
    MoUiTest::MouseMoveTo(&form, {-20, 5});    // outside the window
    MoUiTest::MouseUp(area, {-70, -45});
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[moves.size() - 2], TPointF(90, 90));
    EXPECT_EQ(moves.back(), TPointF(-70, -45));
    EXPECT_EQ(otherMoves, 0);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(form.Captured(), nullptr);
    MoUiTest::MouseMoveTo(&form, {140, 140});
    EXPECT_EQ(otherMoves, 1) << "after the release moves go to the control under the mouse";
}

// A form with a control that counts the captures taken from it, and
// another control beside it.
struct CaptureScene {
    CaptureScene() {
        form.SetClientWidth(200);
        form.SetClientHeight(200);
        area = rectangle(form, 50, 50, 50, 50);
        other = rectangle(form, 120, 120, 50, 50);
        area->OnCaptureLost = [this](TObject* sender) {
            ++losses;
            EXPECT_EQ(sender, area);
            EXPECT_NE(form.Captured(), area) << "told once it is gone";
        };
        form.Show();
    }
    TForm form{nullptr};
    TRectangle* area = nullptr;
    TRectangle* other = nullptr;
    int losses = 0;
};

struct CaptureCase {
    const char* what;
    std::function<void(CaptureScene&)> end;
    int losses;
};

// A capture taken from the pressed control before its release is told to
// it, once, so that a drag it began can end; the release, and the control
// letting go itself, are no loss.
TEST(Capture, TheControlHearsACaptureTakenBeforeItsRelease) {
    const CaptureCase cases[] = {
        {"the release", [](CaptureScene& s) { MoUiTest::MouseUp(s.area, {10, 10}); }, 0},
        {"the control's own release of it", [](CaptureScene& s) { s.area->ReleaseCapture(); }, 0},
        {"a modal run", [](CaptureScene&) { MoModalRun run; }, 1},
        {"a pop-up shown", [](CaptureScene&) {
             TForm popup(nullptr);
             popup.SetFormStyle(TFormStyle::Popup);
             popup.Show();
             popup.Hide();
         }, 1},
        {"the control hidden", [](CaptureScene& s) { s.area->SetVisible(false); }, 1},
        {"the control disabled", [](CaptureScene& s) { s.area->SetEnabled(false); }, 1},
        {"the form hidden", [](CaptureScene& s) { s.form.Hide(); }, 1},
        {"another control's capture", [](CaptureScene& s) { s.other->Capture(); }, 1},
        {"the control destroyed", [](CaptureScene& s) { delete s.area; }, 0},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureScene s;
        MoUiTest::MouseDown(s.area, {10, 10});
        ASSERT_EQ(s.form.Captured(), s.area);
        c.end(s);
        EXPECT_EQ(s.losses, c.losses);
        EXPECT_NE(s.form.Captured(), s.area);
        MoUiTest::ProcessEvents();
    }
}

// A press that a native window laid over the control took (a GL view)
// holds the pointer for the control as a capture does: what takes the
// pointer before that window's release is told to the control, and so is
// a press, or a move with no button held, that reaches the form (the
// release went elsewhere).
TEST(Capture, AControlHoldingThePointerForANativeWindowHearsItTaken) {
    const CaptureCase cases[] = {
        {"the window's release", [](CaptureScene& s) { s.area->ReleaseCapture(); }, 0},
        {"a modal run", [](CaptureScene&) { MoModalRun run; }, 1},
        {"the control hidden", [](CaptureScene& s) { s.area->SetVisible(false); }, 1},
        {"the form hidden", [](CaptureScene& s) { s.form.Hide(); }, 1},
        {"another control's capture", [](CaptureScene& s) { s.other->Capture(); }, 1},
        {"a press on the form",
         [](CaptureScene& s) {
             s.form.MouseDown(mbLeft, TShiftState{ssLeft}, 130, 130);
             s.form.MouseUp(mbLeft, {}, 130, 130);
         },
         1},
        {"a move over the form with no button held", [](CaptureScene& s) { s.form.MouseMove({}, 140, 140); }, 1},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureScene s;
        s.area->CaptureForNativeWindow();
        ASSERT_EQ(s.form.Captured(), s.area);
        s.form.MouseMove(TShiftState{ssLeft}, 140, 140);
        EXPECT_EQ(s.form.Captured(), s.area) << "a button still held goes on with the press";
        c.end(s);
        EXPECT_EQ(s.losses, c.losses);
        EXPECT_NE(s.form.Captured(), s.area);
        MoUiTest::ProcessEvents();
    }
}

// A control whose handlers write "control event button x,y", the release
// marked "cut off" when the layer gives it for a press whose pointer was
// taken; its clicks too.
struct PressLog {
    std::vector<std::string> events;
    static const char* name(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }
    void watch(TControl* c, const std::string& who) {
        auto at = [](float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); };
        c->OnMouseDown = [this, who, at](TObject*, TMouseButton b, TShiftState, float x, float y) {
            events.push_back(who + " down " + name(b) + " " + at(x, y));
            if (onDown) onDown(b);
        };
        c->OnMouseUp = [this, who, at, c](TObject*, TMouseButton b, TShiftState shift, float x, float y) {
            const TShiftStateItem held = b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
            events.push_back(who + " up " + name(b) + " " + at(x, y) + (c->ReleaseCutOff() ? " cut off" : "") +
                             (shift.Contains(held) ? " with its button held" : ""));
        };
        c->OnClick = [this, who](TObject*) { events.push_back(who + " click"); };
    }
    std::function<void(TMouseButton)> onDown;
};

// A press whose pointer is taken before its release ends as its release
// would, once: the control hears its mouse-up with the pressed button where
// the pointer was seen last, marked cut off, and no click. So for a press
// of the form's and for one a native window laid over the control took (a
// GL view), whatever takes the pointer; for the native window also a move
// with no button held (its release went unseen). A view's OnCaptureLost is
// heard instead.
TEST(Capture, APressWhosePointerIsTakenEndsAsItsReleaseWouldWithoutAClick) {
    struct Take {
        const char* what;
        std::function<void(CaptureScene&)> take;
        bool nativeOnly;
    } takes[] = {
        {"a modal run", [](CaptureScene&) { MoUiTest::TakePointer(MoUiTest::PointerTaker::ModalRun); }, false},
        {"a pop-up shown", [](CaptureScene&) { MoUiTest::TakePointer(MoUiTest::PointerTaker::Popup); }, false},
        {"the control hidden", [](CaptureScene& s) { s.area->SetVisible(false); }, false},
        {"the control disabled", [](CaptureScene& s) { s.area->SetEnabled(false); }, false},
        {"the form hidden", [](CaptureScene& s) { s.form.Hide(); }, false},
        {"another control's capture", [](CaptureScene& s) { s.other->Capture(); }, false},
        {"a move with no button held", [](CaptureScene& s) {
             s.form.NativeWindowPointer(s.area, MoPointerEvent::Move, mbLeft, {}, {40, 40});
         }, true},
    };
    for (const bool native : {false, true})
        for (const Take& t : takes) {
            if (t.nativeOnly && !native) continue;
            SCOPED_TRACE(std::string(native ? "a native window's press, " : "the form's press, ") + t.what);
            CaptureScene s;
            s.area->OnCaptureLost = nullptr;
            PressLog log;
            log.watch(s.area, "area");
            if (native) {
                s.form.NativeWindowPointer(s.area, MoPointerEvent::Press, mbMiddle, {ssMiddle}, {10, 10});
                s.form.NativeWindowPointer(s.area, MoPointerEvent::Move, mbLeft, {ssMiddle}, {35, 20});
            } else {
                MoUiTest::MouseDown(s.area, {10, 10}, mbMiddle);
                MoUiTest::MouseMove(s.area, {35, 20});
            }
            t.take(s);
            EXPECT_EQ(log.events, (std::vector<std::string>{"area down middle 10,10", "area up middle 35,20 cut off"}));
            EXPECT_NE(s.form.Captured(), s.area);
            MoUiTest::ProcessEvents();
        }
    // A view that ends its drag otherwise hears that instead.
    CaptureScene s;
    PressLog log;
    log.watch(s.area, "area");
    MoUiTest::MouseDown(s.area, {10, 10});
    { MoModalRun run; }
    EXPECT_EQ(s.losses, 1);
    EXPECT_EQ(log.events, std::vector<std::string>{"area down left 10,10"});
}

// The test driver's buttons as a user's: a button whose pointer the window
// system gave to something else counts as released there, so that the
// events sent after hold none; a press cut off inside the form alone
// leaves its button held until it is released.
TEST(Capture, TheDriversButtonsCountAsReleasedWhereThePointerWent) {
    const struct {
        const char* what;
        std::function<void(CaptureScene&)> take;
        bool stillHeld;
    } takes[] = {
        {"the driver's modal run", [](CaptureScene&) { MoUiTest::TakePointer(MoUiTest::PointerTaker::ModalRun); },
         false},
        {"the driver's pop-up", [](CaptureScene&) { MoUiTest::TakePointer(MoUiTest::PointerTaker::Popup); }, false},
        {"a modal run of the program's", [](CaptureScene&) { MoModalRun run; }, false},
        {"a pop-up menu of the program's", [](CaptureScene&) {
             MoUiTest::SetPopupMenuChooser([](const std::vector<TMenuItem*>&) -> TMenuItem* { return nullptr; });
             MoPopupItems({}, {0, 0}, nullptr);
             MoUiTest::SetPopupMenuChooser(nullptr);
         }, false},
        {"another control's capture", [](CaptureScene& s) { s.other->Capture(); }, true},
    };
    for (const auto& t : takes) {
        SCOPED_TRACE(t.what);
        CaptureScene s;
        std::vector<bool> held;
        const auto seen = [&](TObject*, TShiftState shift, float, float) { held.push_back(shift.Contains(ssLeft)); };
        s.area->OnMouseMove = seen;
        s.other->OnMouseMove = seen;
        MoUiTest::MouseDown(s.area, {10, 10});
        MoUiTest::MouseMove(s.area, {15, 15});
        t.take(s);
        MoUiTest::MouseMove(s.area, {20, 20});
        EXPECT_EQ(held, (std::vector<bool>{true, t.stillHeld}));
        MoUiTest::MouseUp(s.area, {20, 20});
        MoUiTest::ProcessEvents();
    }
}

// Taken while the handler of the press that took the capture runs (a
// message its command shows), the press ends once that handler has
// returned: what the press began is whole only then. Taken from the handler
// of a later press (another button's, opening a menu), it ends at once,
// before what took it shows. A control that gives the pointer to another
// from its own handler hands the press on: that one ends it.
TEST(Capture, WhenAPressCutOffByItsOwnOrALaterPressEnds) {
    CaptureScene s;
    s.area->OnCaptureLost = nullptr;
    PressLog log;
    log.watch(s.area, "area");
    log.watch(s.other, "other");
    log.onDown = [&](TMouseButton button) {
        MoModalRun run;
        log.events.push_back(button == mbLeft ? "message" : "menu");
    };
    MoUiTest::MouseDown(s.area, {10, 10});
    EXPECT_EQ(log.events, (std::vector<std::string>{"area down left 10,10", "message", "area up left 10,10 cut off"}));

    log.events.clear();
    log.onDown = [&](TMouseButton button) {
        if (button == mbLeft) return;
        MoModalRun run;
        log.events.push_back("menu");
    };
    MoUiTest::MouseDown(s.area, {10, 10});
    MoUiTest::MouseMove(s.area, {20, 30});
    MoUiTest::MouseDown(s.area, {20, 30}, mbRight);
    EXPECT_EQ(log.events, (std::vector<std::string>{"area down left 10,10", "area down right 20,30",
                                                    "area up left 20,30 cut off", "menu"}));

    log.events.clear();
    log.onDown = [&](TMouseButton) { s.other->Capture(); };
    MoUiTest::MouseDown(s.area, {10, 10});
    EXPECT_EQ(s.form.Captured(), s.other);
    MoUiTest::MouseMove(s.area, {30, 10});
    { MoModalRun run; }
    EXPECT_EQ(log.events, (std::vector<std::string>{"area down left 10,10", "other up left -40,-60 cut off"}));
}

// Mouse events for a control's handlers alone (the shell's middle button),
// written "control event x,y".
struct HandlerLog {
    std::vector<std::string> events;
    void watch(TControl* c, const std::string& name) {
        auto log = [this, name](const char* event, float x, float y) {
            events.push_back(name + " " + event + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        };
        c->OnMouseDown = [log](TObject*, TMouseButton, TShiftState, float x, float y) { log("down", x, y); };
        c->OnMouseMove = [log](TObject*, TShiftState, float x, float y) { log("move", x, y); };
        c->OnMouseUp = [log](TObject*, TMouseButton, TShiftState, float x, float y) { log("up", x, y); };
    }
};

// A press for the handler alone holds the control it reaches, as the
// form's own presses do: the control hears every move and release wherever
// the pointer is, at its whole coordinates, until a release leaves no
// button held.
TEST(Capture, APressForTheHandlerAloneHoldsItsControlUntilNoButtonIsHeld) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(200);
    auto* area = rectangle(form, 50, 50, 50, 50);
    auto* other = rectangle(form, 120, 120, 50, 50);
    HandlerLog log;
    log.watch(area, "area");
    log.watch(other, "other");
    form.Show();
    const TShiftState middle{ssMiddle};
    auto event = [&](MoPointerEvent kind, TPointF client, bool buttonStillHeld) {
        form.MouseToHandler(kind, mbMiddle, middle, client, buttonStillHeld);
    };

    event(MoPointerEvent::Press, {60.7f, 70.2f}, true);
    EXPECT_EQ(form.Captured(), area);
    event(MoPointerEvent::Move, {140.5f, 140.5f}, true);  // over the other control
    event(MoPointerEvent::Release, {140, 140}, true);     // another button still held
    EXPECT_EQ(form.Captured(), area);
    event(MoPointerEvent::Release, {-20.5f, 5}, false);  // outside the window
    EXPECT_EQ(form.Captured(), nullptr);
    event(MoPointerEvent::Move, {140, 140}, false);
    event(MoPointerEvent::Press, {5, 5}, true);  // over no control
    EXPECT_EQ(form.Captured(), nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"area down 10,20", "area move 90,90", "area up 90,90",
                                                     "area up -71,-45", "other move 20,20"}));
}

// What such a handler throws is reported with the form as sender, and its
// release lets the mouse go all the same.
TEST(Capture, WhatAHandlerAloneThrowsIsReportedAndItsReleaseStillLetsGo) {
    TForm form(nullptr);
    form.SetClientWidth(100);
    form.SetClientHeight(100);
    auto* area = rectangle(form, 0, 0, 50, 50);
    area->OnMouseDown = [](TObject*, TMouseButton, TShiftState, float, float) { throw Exception(u"press"); };
    area->OnMouseUp = [](TObject*, TMouseButton, TShiftState, float, float) { throw Exception(u"release"); };
    std::vector<std::string> reports;
    const TExceptionEvent previous = Application->OnException;
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        reports.push_back(std::string(e.what()) + (sender == &form ? "" : " from another sender"));
    };
    form.Show();
    form.MouseToHandler(MoPointerEvent::Press, mbMiddle, TShiftState{ssMiddle}, {10, 10}, true);
    EXPECT_EQ(form.Captured(), area);
    form.MouseToHandler(MoPointerEvent::Release, mbMiddle, TShiftState{ssMiddle}, {10, 10}, false);
    Application->OnException = previous;
    EXPECT_EQ(form.Captured(), nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"press", "release"}));
}

TEST(Paint, ARepaintOfPartOfTheWindowPaintsWhatLiesThere) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    // Two boxes, the first with a child standing out of it.
    auto* left = new TPaintBox(&form);
    left->SetParent(&form);
    left->SetBounds(10, 10, 80, 80);
    auto* out = new TPaintBox(&form);
    out->SetParent(left);
    out->SetBounds(100, 0, 40, 40);
    auto* right = new TPaintBox(&form);
    right->SetParent(&form);
    right->SetBounds(200, 10, 80, 80);
    std::vector<int> paints(3);
    const std::vector<TPaintBox*> boxes{left, out, right};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->OnPaint = [&paints, i](TObject*, TCanvas*, const TRectF&) { ++paints[i]; };
    form.Show();
    MoUiTest::ProcessEvents(50);
    const auto paintedAfter = [&](const std::function<void()>& change) {
        std::fill(paints.begin(), paints.end(), 0);
        change();
        MoUiTest::ProcessEvents(50);
        return paints;
    };
    EXPECT_EQ(paintedAfter([&] { out->InvalidateRect(out->LocalRect()); }), (std::vector<int>{0, 1, 0}))
        << "a child standing out of its parent is painted where the parent is not";
    EXPECT_EQ(paintedAfter([&] { right->InvalidateRect(right->LocalRect()); }), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(paintedAfter([&] { right->Repaint(); }), (std::vector<int>{1, 1, 1})) << "the window whole";
}

TEST(Enabled, DisabledParentsDisableTheirChildren) {
    TForm form(nullptr);
    auto* panel = new TLayout(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 100, 100);
    auto* inner = new TRectangle(&form);
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 50, 50);
    inner->SetCanFocus(true);
    ClickLog log;
    log.watch(inner, "inner");
    panel->SetEnabled(false);
    EXPECT_TRUE(inner->Enabled());
    EXPECT_FALSE(inner->AbsoluteEnabled());
    MoUiTest::Click(inner);
    inner->SetFocus();
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(inner->IsFocused());
    panel->SetEnabled(true);
    MoUiTest::Click(inner);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_TRUE(inner->IsFocused()) << "a focusable control takes the focus when pressed";
}

TEST(Focus, TabMovesThroughTabStopsAndExitEnterFire) {
    TForm form(nullptr);
    std::vector<std::string> events;
    std::vector<TRectangle*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* r = new TRectangle(&form);
        r->SetParent(&form);
        r->SetBounds(0, float(30 * i), 20, 20);
        r->SetCanFocus(true);
        r->SetTabOrder(2 - i);  // reverse order of creation
        std::string name = "r" + std::to_string(i);
        r->OnEnter = [&events, name](TObject*) { events.push_back("enter " + name); };
        r->OnExit = [&events, name](TObject*) { events.push_back("exit " + name); };
        boxes.push_back(r);
    }
    boxes[2]->SetFocus();
    MoUiTest::KeyPress(&form, vkTab);
    MoUiTest::KeyPress(&form, vkTab, {ssShift});
    EXPECT_EQ(events, (std::vector<std::string>{"enter r2", "exit r2", "enter r1", "exit r1", "enter r2"}));
}

// Without a TabOrder, Tab reads the form as a page: rows from the top, each
// from the left, a container's controls where the container stands; the
// controls given a TabOrder keep it among themselves. Shift+Tab walks back.
TEST(Focus, TabGoesInReadingOrderAndShiftTabBack) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto field = [&](TFmxObject* parent, const char* name, float x, float y, int order = -1) {
        auto* r = new TRectangle(&form);
        r->SetParent(parent);
        r->SetName(UnicodeString(name));
        r->SetBounds(x, y, 60, 20);
        r->SetCanFocus(true);
        if (order >= 0) r->SetTabOrder(order);
        return r;
    };
    // Made out of reading order on purpose.
    field(&form, "okButton", 200, 250);
    auto* group = new TLayout(&form);
    group->SetParent(&form);
    group->SetBounds(0, 100, 400, 100);
    field(group, "groupRight", 200, 10);
    field(group, "groupLeft", 10, 12);  // a little lower, the same row
    field(&form, "topRight", 200, 10);
    field(&form, "topLeft", 10, 10);
    field(&form, "cancelButton", 300, 250);
    auto* hidden = new TLayout(&form);
    hidden->SetParent(&form);
    hidden->SetBounds(0, 60, 100, 30);
    hidden->SetVisible(false);
    field(hidden, "onHiddenPage", 0, 0);
    auto* notStop = field(&form, "notAStop", 10, 40);
    notStop->SetTabStop(false);
    form.Show();

    auto walk = [&](TShiftState shift, int steps) {
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            MoUiTest::KeyPress(&form, vkTab, shift);
            seen.push_back(form.Focused() ? form.Focused()->Name().ToUtf8() : "none");
        }
        return seen;
    };
    const std::vector<std::string> reading{"topLeft", "topRight", "groupLeft", "groupRight", "okButton",
                                           "cancelButton"};
    EXPECT_EQ(walk({}, 6), reading);
    EXPECT_EQ(walk({}, 1), std::vector<std::string>{"topLeft"}) << "round again";
    EXPECT_EQ(walk({ssShift}, 6), (std::vector<std::string>{"cancelButton", "okButton", "groupRight", "groupLeft",
                                                            "topRight", "topLeft"}));
    // TabOrders given to two of them swap those two, in their places.
    MoUiTest::Find<TControl>(&form, u"okButton")->SetTabOrder(1);
    MoUiTest::Find<TControl>(&form, u"topRight")->SetTabOrder(2);
    form.SetFocused(nullptr);
    EXPECT_EQ(walk({}, 6), (std::vector<std::string>{"topLeft", "okButton", "groupLeft", "groupRight", "topRight",
                                                     "cancelButton"}));
}

// An expander and a tab control the form lets take the focus are reached by
// Tab; Space or Return opens and folds the expander (its content's controls
// join the Tab order when open); Left and Right turn the pages, the first
// and last tab staying put at the ends.
TEST(Focus, AFocusedExpanderFoldsByKeyAndAFocusedTabControlTurnsPages) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 400);
    auto* expander = new TExpander(&form);
    expander->SetParent(&form);
    expander->SetBounds(0, 0, 200, 100);
    expander->SetCanFocus(true);
    auto* inside = new TEdit(&form);
    inside->SetParent(expander);
    inside->SetBounds(10, 40, 100, 22);
    expander->SetIsExpanded(false);
    auto* tabs = new TTabControl(&form);
    tabs->SetParent(&form);
    tabs->SetBounds(0, 150, 300, 200);
    tabs->SetCanFocus(true);
    tabs->Add(u"one");
    tabs->Add(u"two");
    tabs->SetTabIndex(0);
    form.Show();
    EXPECT_EQ(form.TabStops(), (std::vector<TControl*>{expander, tabs})) << "folded: its content is out of reach";
    MoUiTest::KeyPress(&form, vkTab);
    ASSERT_EQ(form.Focused(), expander);
    MoUiTest::KeyPress(&form, vkSpace);
    EXPECT_TRUE(expander->IsExpanded());
    EXPECT_EQ(form.TabStops(), (std::vector<TControl*>{expander, inside, tabs}));
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_FALSE(expander->IsExpanded());
    MoUiTest::KeyPress(&form, vkTab);
    ASSERT_EQ(form.Focused(), tabs);
    int changes = 0;
    tabs->OnChange = [&](TObject*) { ++changes; };
    MoUiTest::KeyPress(&form, vkLeft);
    EXPECT_EQ(tabs->TabIndex(), 0);
    MoUiTest::KeyPress(&form, vkRight);
    EXPECT_EQ(tabs->TabIndex(), 1);
    MoUiTest::KeyPress(&form, vkRight);
    EXPECT_EQ(tabs->TabIndex(), 1);
    MoUiTest::KeyPress(&form, vkLeft);
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(form.Focused(), tabs) << "the keys stay with it";
}

// What of a control the form shows: its rectangle cut by the client area
// and by every control above it that clips, a scroll box by its viewport.
TRectF shownPart(const TCommonCustomForm& form, const TControl* control) {
    TRectF part = TRectF::Intersect(control->AbsoluteRect(), form.ClientRect());
    for (const TControl* up = control->ParentControl(); up; up = up->ParentControl()) {
        if (auto* box = dynamic_cast<const TCustomScrollBox*>(up))
            part = TRectF::Intersect(part, box->AbsoluteViewportRect());
        else if (up->ClipChildren())
            part = TRectF::Intersect(part, up->AbsoluteRect());
    }
    return part;
}

// A settings page taller than its window: a scroll box of rows, a smaller
// box of rows inside it, a field taller than the box, a button below.
struct ScrolledPage {
    TForm form{nullptr};
    TVertScrollBox* page = nullptr;
    TVertScrollBox* list = nullptr;
    std::vector<TCheckBox*> rows, inner;
    TRectangle* tall = nullptr;
    TButton* after = nullptr;

    ScrolledPage() {
        form.SetClientWidth(300);
        form.SetClientHeight(240);
        page = new TVertScrollBox(&form);
        page->SetParent(&form);
        page->SetBounds(0, 0, 300, 200);
        for (int i = 0; i < 10; ++i) rows.push_back(box(page, "row" + std::to_string(i), float(30 * i)));
        list = new TVertScrollBox(&form);
        list->SetParent(page);
        list->SetBounds(10, 300, 200, 60);
        for (int i = 0; i < 6; ++i) inner.push_back(box(list, "inner" + std::to_string(i), float(30 * i)));
        tall = new TRectangle(&form);
        tall->SetParent(page);
        tall->SetName(u"tall");
        tall->SetBounds(10, 370, 200, 260);
        tall->SetCanFocus(true);
        after = new TButton(&form);
        after->SetParent(&form);
        after->SetName(u"after");
        after->SetBounds(10, 210, 80, 22);
        form.Show();
    }
    TCheckBox* box(TFmxObject* parent, const std::string& name, float y) {
        auto* b = new TCheckBox(&form);
        b->SetParent(parent);
        b->SetName(UnicodeString::FromUtf8(name));
        b->SetBounds(10, y, 150, 22);
        return b;
    }
    // Presses the key until the control has the focus (a round at most).
    void keyTo(TControl* control, TShiftState shift = {}) {
        for (std::size_t i = 0; i <= form.TabStops().size() && form.Focused() != control; ++i)
            MoUiTest::KeyPress(&form, vkTab, shift);
        ASSERT_EQ(form.Focused(), control) << control->Name().ToUtf8() << " reached by Tab";
    }
};

// A control that takes the focus by Tab, Shift+Tab or a click shows whole
// in every scroll box it lies in (one taller than a box fills it), so the
// user sees what a key then changes. A click scrolls at the release:
// the control stays under the held button.
TEST(Focus, AControlThatTakesTheFocusIsScrolledIntoView) {
    struct Case {
        const char* what;
        std::function<TControl*(ScrolledPage&)> arrive;  // gives the focus; returns the control
    };
    const Case cases[] = {
        {"Tab past the bottom of the box", [](ScrolledPage& p) { p.keyTo(p.rows[8]); return p.rows[8]; }},
        {"Shift+Tab back above the top", [](ScrolledPage& p) {
             p.keyTo(p.after);
             p.keyTo(p.tall, {ssShift});
             p.keyTo(p.rows[1], {ssShift});
             return p.rows[1];
         }},
        {"Tab into a box inside the box", [](ScrolledPage& p) { p.keyTo(p.inner[4]); return p.inner[4]; }},
        {"Shift+Tab into a box inside the box", [](ScrolledPage& p) {
             p.keyTo(p.after);
             p.keyTo(p.inner[5], {ssShift});
             return p.inner[5];
         }},
        {"a click on a row the box shows in part", [](ScrolledPage& p) {
             TCheckBox* row = p.rows[6];  // 180..202 in a viewport of 200
             EXPECT_FALSE(shownPart(p.form, row).IsEmpty());
             const TRectF before = row->AbsoluteRect();
             MoUiTest::MouseMove(row, {10, 5});
             MoUiTest::MouseDown(row, {10, 5});
             EXPECT_EQ(p.form.Focused(), row);
             EXPECT_EQ(rectText(row->AbsoluteRect()), rectText(before)) << "still under the held button";
             MoUiTest::MouseUp(row, {10, 5});
             EXPECT_TRUE(row->IsChecked()) << "the click still lands";
             return row;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrolledPage p;
        TControl* control = c.arrive(p);
        EXPECT_EQ(p.form.Focused(), control);
        EXPECT_EQ(rectText(shownPart(p.form, control)), rectText(control->AbsoluteRect()));
    }
    // Taller than the box: its top and as much as the box holds.
    ScrolledPage p;
    p.keyTo(p.tall);
    const TRectF shown = shownPart(p.form, p.tall);
    EXPECT_EQ(shown.Top, p.tall->AbsoluteRect().Top);
    EXPECT_EQ(shown.Height(), p.page->ViewportSize().cy);
    // Taller than the box and filling it, as a canvas does: a click there
    // leaves the box where the user scrolled it.
    ScrolledPage canvas;
    canvas.page->SetViewportPosition({0, 400});  // the field spans 370..630
    MoUiTest::Click(canvas.tall, {10, 100});
    EXPECT_EQ(canvas.form.Focused(), canvas.tall);
    EXPECT_EQ(canvas.page->ViewportPosition().Y, 400);
}

// Tab passes by what the user cannot see: hidden, wholly transparent, or
// outside the window or a layout that clips it. A control a scroll box
// holds beyond its viewport is a stop: the box scrolls to it.
TEST(Focus, ControlsTheUserCannotSeeAreNoTabStops) {
    struct Case {
        const char* what;
        std::function<TControl*(ScrolledPage&)> make;  // a focusable control, a tab stop by its flags
        bool stop;
    };
    const auto field = [](ScrolledPage& p, TFmxObject* parent, float y) {
        auto* r = new TRectangle(&p.form);
        r->SetParent(parent);
        r->SetName(u"field");
        r->SetBounds(100, y, 60, 20);
        r->SetCanFocus(true);
        return r;
    };
    const auto layout = [](ScrolledPage& p, float y) {
        auto* l = new TLayout(&p.form);
        l->SetParent(&p.form);
        l->SetBounds(100, y, 100, 30);
        return l;
    };
    const Case cases[] = {
        {"hidden", [&](ScrolledPage& p) {
             TControl* c = field(p, &p.form, 205);
             c->SetVisible(false);
             return c;
         }, false},
        {"wholly transparent", [&](ScrolledPage& p) {
             TControl* c = field(p, &p.form, 205);
             c->SetOpacity(0);
             return c;
         }, false},
        {"in a wholly transparent layout", [&](ScrolledPage& p) {
             TLayout* l = layout(p, 205);
             l->SetOpacity(0);
             return field(p, l, 0);
         }, false},
        {"below the window's client area", [&](ScrolledPage& p) { return field(p, &p.form, 300); }, false},
        {"of no size", [&](ScrolledPage& p) {
             TControl* c = field(p, &p.form, 205);
             c->SetSize(0, 0);
             return c;
         }, false},
        {"outside a layout that clips", [&](ScrolledPage& p) {
             TLayout* l = layout(p, 205);
             l->SetClipChildren(true);
             return field(p, l, 40);
         }, false},
        {"outside a layout that does not clip", [&](ScrolledPage& p) { return field(p, layout(p, 180), 30); }, true},
        {"partly in the client area", [&](ScrolledPage& p) { return field(p, &p.form, 230); }, true},
        {"in a scroll box beyond its viewport", [&](ScrolledPage& p) { return field(p, p.page, 700); }, true},
        {"in a box inside the box, beyond both viewports", [&](ScrolledPage& p) { return field(p, p.list, 170); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrolledPage p;
        TControl* control = c.make(p);
        const std::vector<TControl*> stops = p.form.TabStops();
        EXPECT_EQ(std::find(stops.begin(), stops.end(), control) != stops.end(), c.stop);
        // A round of Tab: the focus only ever where the user sees it.
        for (std::size_t i = 0; i <= stops.size(); ++i) {
            MoUiTest::KeyPress(&p.form, vkTab);
            ASSERT_NE(p.form.Focused(), nullptr);
            EXPECT_FALSE(shownPart(p.form, p.form.Focused()).IsEmpty()) << p.form.Focused()->Name().ToUtf8();
        }
    }
}

TEST(Keys, FocusedControlThenFormHandlerSeeTheKey) {
    TForm form(nullptr);
    auto* box = new TRectangle(&form);
    box->SetParent(&form);
    box->SetCanFocus(true);
    box->SetFocus();
    std::vector<std::string> seen;
    box->OnKeyDown = [&](TObject*, Word& key, char16_t& ch, TShiftState) {
        seen.push_back("control " + std::to_string(key) + " " + std::to_string(int(ch)));
        if (key == vkDown)
            key = 0;  // consumed: the form does not see it
    };
    form.OnKeyDown = [&](TObject*, Word& key, char16_t& ch, TShiftState) {
        seen.push_back("form " + std::to_string(key) + " " + std::to_string(int(ch)));
    };
    MoUiTest::KeyPress(&form, vkA);
    MoUiTest::KeyPress(&form, vkDown);
    EXPECT_EQ(seen, (std::vector<std::string>{"control 65 97", "form 65 97", "control 40 0"}));
}

// A dialog that ends by Return and Escape hears them before a focused button
// or drop-down would press itself; Space still presses the button, a text
// field still has Return first (to commit what was typed), a key the dialog
// leaves goes on to the focused control, and a form without the switch
// leaves Return to the focused button.
TEST(Keys, ADialogHearsReturnAndEscapeBeforeAFocusedButtonOrDropDown) {
    struct Case {
        const char* what;
        bool dialogFirst;
        const char* focused;
        Word key;
        bool dialogTakesKey;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"Return on a button", true, "button", vkReturn, true, {"dialog"}},
        {"Escape on a button", true, "button", vkEscape, true, {"dialog"}},
        {"Space on a button", true, "button", vkSpace, true, {"button pressed"}},
        {"Return on a drop-down", true, "drop-down", vkReturn, true, {"dialog"}},
        {"Return on a pop-up box", true, "pop-up box", vkReturn, true, {"dialog"}},
        {"Return in a text field", true, "text field", vkReturn, true, {"text field", "dialog"}},
        {"Return the dialog leaves, on a button", true, "button", vkReturn, false, {"dialog", "button pressed"}},
        {"Return on a button, no switch", false, "button", vkReturn, true, {"button pressed"}},
        {"Return on a drop-down, no switch", false, "drop-down", vkReturn, true, {"drop-down opened"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        form.SetDialogKeysFirst(c.dialogFirst);
        std::vector<std::string> heard;
        auto* button = placed<TButton>(form, 10, 10, 80, 22);
        button->OnClick = [&](TObject*) { heard.push_back("button pressed"); };
        auto* dropDown = placed<TComboBox>(form, 10, 40, 120, 22);
        dropDown->Items()->Add(u"one");
        dropDown->OnPopup = [&](TObject*) { heard.push_back("drop-down opened"); };
        auto* popupBox = placed<TPopupBox>(form, 10, 70, 120, 22);
        popupBox->OnPopup = [&](TObject*) { heard.push_back("pop-up box opened"); };
        auto* field = placed<TEdit>(form, 10, 100, 120, 22);
        field->OnKeyDown = [&](TObject*, Word& key, char16_t&, TShiftState) {
            if (key == vkReturn) heard.push_back("text field");
        };
        form.OnKeyDown = [&](TObject*, Word& key, char16_t& keyChar, TShiftState) {
            if (key != vkReturn && key != vkEscape) return;
            heard.push_back("dialog");
            if (!c.dialogTakesKey) return;
            key = 0;
            keyChar = 0;
        };
        const std::map<std::string, TControl*> controls{
            {"button", button}, {"drop-down", dropDown}, {"pop-up box", popupBox}, {"text field", field}};
        form.Show();
        controls.at(c.focused)->SetFocus();
        ASSERT_EQ(form.Focused(), controls.at(c.focused));
        MoUiTest::KeyPress(&form, c.key);
        dropDown->CloseDropDown();
        EXPECT_EQ(heard, c.heard);
    }
}

class ModalForm : public TForm {
public:
    using TForm::TForm;
};

TEST(Modal, EscapeClosesAModalFormWithCancel) {
    ModalForm dialog(nullptr);
    int closes = 0;
    dialog.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    MoUiTest::Later([&] {
        EXPECT_TRUE(dialog.FormState() & fsModal);
        MoUiTest::KeyPress(&dialog, vkEscape);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_FALSE(dialog.FormState() & fsModal);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(closes, 1);
}

TEST(Modal, ResultsEndTheRunAndCloseQueryCanRefuse) {
    for (TModalResult result : {mrOk, mrCancel, mrClose}) {
        ModalForm dialog(nullptr);
        int queries = 0;
        dialog.OnCloseQuery = [&](TObject*, bool& can) { can = ++queries > 1; };
        MoUiTest::Later([&] {
            dialog.SetModalResult(result);  // refused by the first close query
            MoUiTest::Later([&] { dialog.SetModalResult(result); });
        });
        EXPECT_EQ(dialog.ShowModal(), result);
        EXPECT_EQ(queries, 2);
    }
}

TEST(Modal, NestedModalRunsKeepPumpingAndReturnInOrder) {
    ModalForm outer(nullptr), inner(nullptr);
    TTimer ticker(nullptr);
    ticker.SetInterval(5);
    int ticks = 0;
    // Timers keep firing inside the inner run: the ticker ends it.
    ticker.OnTimer = [&](TObject*) {
        if ((inner.FormState() & fsModal) && ++ticks == 2)
            inner.SetModalResult(mrOk);
    };
    std::vector<std::string> order;
    TModalResult innerResult = mrNone;
    MoUiTest::Later([&] {
        innerResult = inner.ShowModal();
        order.push_back("inner returned");
        EXPECT_TRUE(outer.FormState() & fsModal) << "the outer run is still on";
        outer.SetModalResult(mrYes);
    });
    TModalResult outerResult = outer.ShowModal();
    order.push_back("outer returned");
    EXPECT_EQ(innerResult, mrOk);
    EXPECT_EQ(outerResult, mrYes);
    EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "outer returned"}));
    EXPECT_EQ(ticks, 2);
}

TEST(Modal, OtherFormsGetNoInputWhileAModalFormRuns) {
    TForm other(nullptr);
    auto* button = new TButton(&other);
    button->SetParent(&other);
    button->SetBounds(10, 10, 80, 24);
    int clicks = 0, keys = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    other.OnKeyDown = [&](TObject*, Word&, char16_t&, TShiftState) { ++keys; };
    other.Show();
    ModalForm dialog(nullptr);
    MoUiTest::Later([&] {
        MoUiTest::Click(button);
        MoUiTest::KeyPress(&other, vkA);
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, 0);
    MoUiTest::Click(button);
    MoUiTest::KeyPress(&other, vkA);
    EXPECT_EQ(clicks, 1) << "once the modal run ended";
    EXPECT_EQ(keys, 1);
}

// After a modal run the form that opened it has the keyboard again (its
// shortcuts work without a click), whichever window the window system had
// given it to; an opener gone meanwhile is left alone.
TEST(Modal, TheFormThatOpenedAModalRunIsActiveAgainAfterIt) {
    TForm opener(nullptr), other(nullptr);
    opener.Show();
    other.Show();
    opener.Activate();
    ModalForm dialog(nullptr);
    MoUiTest::Later([&] {
        EXPECT_EQ(Screen->ActiveForm(), &dialog);
        other.Activate();
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(Screen->ActiveForm(), &opener);

    auto* gone = new TForm(nullptr);
    gone->Show();
    gone->Activate();
    MoUiTest::Later([&] {
        gone->Free();
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
}

// A form stops being the active one as it hides: its own hide handler, and
// whatever it refreshes there, already sees it inactive.
TEST(Activation, AHiddenFormIsNotActiveAlreadyInItsHideHandler) {
    TForm form(nullptr);
    bool activeInHide = true;
    form.OnHide = [&](TObject*) { activeInHide = form.Active(); };
    form.Show();
    form.Activate();
    ASSERT_TRUE(form.Active());
    form.Hide();
    EXPECT_FALSE(activeInHide);
    EXPECT_FALSE(form.Active());
}

// The window system may leave the keyboard focus with a dialog that has just
// closed (a focus change lost while it closed) and no click comes to move
// it: the keys it still gets are the active form's.
TEST(Modal, KeysThatReachAClosedDialogGoToTheActiveForm) {
    TForm opener(nullptr);
    int openerKeys = 0, dialogKeys = 0;
    opener.OnKeyDown = [&](TObject*, Word& key, char16_t&, TShiftState) { openerKeys += key == vkZ; };
    opener.Show();
    opener.Activate();
    ModalForm dialog(nullptr);
    dialog.OnKeyDown = [&](TObject*, Word&, char16_t&, TShiftState) { ++dialogKeys; };
    MoUiTest::Later([&] { dialog.SetModalResult(mrOk); });
    dialog.ShowModal();
    MoUiTest::KeyPress(&dialog, vkZ, {ssCtrl});
    EXPECT_EQ(openerKeys, 1);
    EXPECT_EQ(dialogKeys, 0);
}

// A dialog run from a press (as the attribute panel's edit buttons do) takes
// the pointer: the pressed control keeps no capture to take the next press,
// which reaches the control under it.
TEST(Modal, APressThatOpensAModalFormLeavesNoCaptureBehind) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* opener = rectangle(form, 0, 0, 50, 50);
    auto* other = rectangle(form, 100, 0, 50, 50);
    ModalForm dialog(nullptr);
    int opened = 0, otherPresses = 0;
    TControl* capturedDuringRun = opener;
    opener->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) {
        if (++opened > 1) return;
        MoUiTest::Later([&] {
            capturedDuringRun = form.Captured();
            dialog.SetModalResult(mrCancel);
        });
        dialog.ShowModal();
    };
    other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++otherPresses; };
    form.Show();
    MoUiTest::MouseDown(opener, {10, 10});
    EXPECT_EQ(capturedDuringRun, nullptr);
    EXPECT_EQ(form.Captured(), nullptr);
    MoUiTest::Click(other);
    EXPECT_EQ(otherPresses, 1);
    EXPECT_EQ(opened, 1) << "the dialog does not come back";
}

// A context menu opened from a press takes that press's release: the
// pressed control keeps no capture, and the next click reaches the control
// under it.
TEST(Capture, APressThatOpensAPopupMenuLeavesNoCaptureBehind) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* opener = rectangle(form, 0, 0, 50, 50);
    auto* other = rectangle(form, 100, 0, 50, 50);
    TMenuItem item(nullptr);
    item.SetText(u"Item");
    int otherPresses = 0;
    opener->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) {
        MoUiTest::SetPopupMenuChooser([](const std::vector<TMenuItem*>&) -> TMenuItem* { return nullptr; });
        MoPopupItems({&item}, opener->LocalToScreen({10, 10}));
        MoUiTest::SetPopupMenuChooser(nullptr);
    };
    other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++otherPresses; };
    form.Show();
    MoUiTest::MouseDown(opener, {10, 10}, mbRight);
    EXPECT_EQ(form.Captured(), nullptr);
    MoUiTest::Click(other);
    EXPECT_EQ(otherPresses, 1);
}

// A press on a window the modal run blocks (one the window manager raised
// over the modal window) brings the modal window forward again.
TEST(Modal, APressOnABlockedFormBringsTheModalFormForward) {
    TForm other(nullptr);
    other.SetClientWidth(120);
    other.SetClientHeight(60);
    auto* area = rectangle(other, 0, 0, 120, 60);
    other.Show();
    ModalForm dialog(nullptr);
    TCommonCustomForm* activeAfterPress = nullptr;
    MoUiTest::Later([&] {
        other.Activate();
        MoUiTest::Click(area);
        activeAfterPress = Screen->ActiveForm();
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(activeAfterPress, &dialog);
}

// A drop-down of a modal form is a pop-up window of its own: its list
// takes the clicks and keys of the run, and the form goes on taking input
// once it closed.
TEST(Modal, ADropDownOfAModalFormTakesClicksAndKeys) {
    ModalForm dialog(nullptr);
    dialog.SetClientWidth(200);
    dialog.SetClientHeight(120);
    auto* box = placed<TComboBox>(dialog, 10, 10, 120, 22);
    for (const char16_t* text : {u"one", u"two", u"three"}) box->Items()->Add(text);
    box->SetItemIndex(0);
    auto* cancel = placed<TButton>(dialog, 10, 80, 80, 22);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    std::vector<std::string> steps;
    MoUiTest::Later([&] {
        MoUiTest::Click(box);
        TCommonCustomForm* popup = box->ListBox()->Root();
        EXPECT_TRUE(box->IsDroppedDown());
        MoUiTest::Click(box->ListItems(2));
        steps.push_back("picked " + std::to_string(box->ItemIndex()) + (box->IsDroppedDown() ? " open" : " closed"));
        if (!box->IsDroppedDown()) MoUiTest::Click(box);
        if (popup) {
            MoUiTest::KeyPress(popup, vkUp);
            MoUiTest::KeyPress(popup, vkEscape);
        }
        steps.push_back("escaped " + std::to_string(box->ItemIndex()) + (box->IsDroppedDown() ? " open" : " closed"));
        MoUiTest::Click(cancel);
        // A run that took none of it still ends.
        box->CloseDropDown();
        if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(steps, (std::vector<std::string>{"picked 2 closed", "escaped 1 closed"}));
}

// A pop-up open when a modal run starts (a tool strip whose button opened
// the dialog, a drop-down) would take the run's input: the run closes it.
TEST(Modal, APopupOpenWhenAModalRunStartsIsClosed) {
    TForm strip(nullptr);
    strip.SetBorderStyle(TFmxFormBorderStyle::None);
    strip.SetFormStyle(TFormStyle::Popup);
    strip.SetClientWidth(100);
    strip.SetClientHeight(30);
    auto* button = placed<TButton>(strip, 0, 0, 100, 30);
    ModalForm dialog(nullptr);
    auto* ok = placed<TButton>(dialog, 10, 10, 80, 22);
    ok->SetModalResult(mrOk);
    // Before the dialog shows: the strip's grab would take its first input.
    bool stripShownWithDialog = true;
    dialog.OnShow = [&](TObject*) { stripShownWithDialog = strip.Visible(); };
    TModalResult result = mrNone;
    button->OnClick = [&](TObject*) {
        MoUiTest::Later([&] { MoUiTest::Click(ok); });
        result = dialog.ShowModal();
    };
    strip.Show();
    MoUiTest::Click(button);
    EXPECT_FALSE(stripShownWithDialog);
    EXPECT_EQ(result, mrOk) << "the dialog took the click";
    EXPECT_FALSE(strip.Visible());
}

// A pop-up sees every press while it shows: one outside it closes it, as
// does Escape; presses and keys inside reach its controls.
TEST(Popup, APressOutsideOrEscapeClosesAPopupForm) {
    TForm popup(nullptr);
    popup.SetBorderStyle(TFmxFormBorderStyle::None);
    popup.SetFormStyle(TFormStyle::Popup);
    popup.SetClientWidth(100);
    popup.SetClientHeight(40);
    auto* area = rectangle(popup, 0, 0, 100, 40);
    int presses = 0, hides = 0;
    area->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++presses; };
    popup.OnHide = [&](TObject*) { ++hides; };
    popup.Show();
    MoUiTest::Click(area);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(popup.Visible());
    MoUiTest::MouseDown(area, {150, 20});
    EXPECT_FALSE(popup.Visible()) << "a press outside closes it";
    EXPECT_EQ(presses, 1);
    popup.Show();
    MoUiTest::KeyPress(&popup, vkEscape);
    EXPECT_FALSE(popup.Visible()) << "Escape closes it";
    EXPECT_EQ(hides, 2);
}

TEST(Events, HandlersAreSavedReplacedAndRestored) {
    TForm form(nullptr);
    auto* box = new TRectangle(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 20, 20);
    struct Owner {
        int clicks = 0;
        void Clicked(TObject*) { ++clicks; }
    } a, b;
    box->OnClick = TNotifyEvent(&a, &Owner::Clicked);
    TNotifyEvent saved = box->OnClick;
    EXPECT_TRUE(saved == TNotifyEvent(&a, &Owner::Clicked));
    EXPECT_FALSE(saved == TNotifyEvent(&b, &Owner::Clicked));
    EXPECT_EQ(saved.Data(), &a);
    box->OnClick = TNotifyEvent(&b, &Owner::Clicked);
    MoUiTest::Click(box);
    box->OnClick = saved;
    MoUiTest::Click(box);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 1);
    box->OnClick = nullptr;
    EXPECT_FALSE(box->OnClick);
}

TEST(Lifetime, DestroyingAFocusedCapturedControlLeavesTheFormClean) {
    TForm form(nullptr);
    auto* box = new TRectangle(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 20, 20);
    box->SetCanFocus(true);
    MoUiTest::MouseDown(box, {5, 5});
    EXPECT_EQ(form.Focused(), box);
    EXPECT_EQ(form.Captured(), box);
    delete box;
    EXPECT_EQ(form.Focused(), nullptr);
    EXPECT_EQ(form.Captured(), nullptr);
    MoUiTest::MouseMoveTo(&form, {5, 5});
    EXPECT_EQ(form.ChildrenCount(), 0);

    // The same when the focused, captured control goes with its parent.
    auto* panel = new TLayout(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 50, 50);
    auto* inner = new TRectangle(&form);
    inner->SetParent(panel);
    inner->SetBounds(0, 0, 20, 20);
    inner->SetCanFocus(true);
    int exits = 0;
    inner->OnExit = [&](TObject*) { ++exits; };
    MoUiTest::MouseDown(inner, {5, 5});
    EXPECT_EQ(form.Focused(), inner);
    delete panel;
    EXPECT_EQ(form.Focused(), nullptr);
    EXPECT_EQ(form.Captured(), nullptr);
    EXPECT_EQ(exits, 0) << "no exit event for a control that is going away";
    MoUiTest::MouseMoveTo(&form, {5, 5});
    MoUiTest::KeyPress(&form, vkTab);
}

TEST(Lifetime, FormsRaiseOnDestroyWhenFreedByOwnerFreeOrRelease) {
    int destroyed = 0;
    auto watch = [&](TForm* f) { f->OnDestroy = [&](TObject*) { ++destroyed; }; };
    auto* owner = new TComponent(nullptr);
    watch(new TForm(owner));
    delete owner;
    EXPECT_EQ(destroyed, 1) << "by its owner";
    auto* freed = new TForm(nullptr);
    watch(freed);
    freed->Free();
    EXPECT_EQ(destroyed, 2) << "by Free";
    auto* released = new TForm(nullptr);
    watch(released);
    released->Release();
    EXPECT_EQ(destroyed, 2) << "Release waits for the event loop";
    MoUiTest::ProcessEvents();
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
