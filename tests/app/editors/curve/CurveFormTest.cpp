// The curve editor's window through the UI layer's test API: the static
// operations around its life, following the current part and the timeline's
// selection, the header, the window settings, wheel, keys and frames, and a
// picture for review.
#include "tests/app/editors/curve/CurveEditorScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoUserData.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <filesystem>

namespace {

using K = MoAttributeKind;
using I = MoInterpolationType;

using MoUiTest::ShownAt;

// Drives the curve editor's form from outside, through its static CurveEditor_ calls, its boxes
// and simulated input, and reads the results back from the track, the form and the core behind
// c(). A test puts keys on a part, calls open to show one attribute, then moves the frame or sends
// input. The frame is held twice, in the scene's timeline and in the editor, so tests set
// timeline.frame and call CurveEditor_SetCurrent together. The editor also keeps its own key list
// beside the track, so a test that changes the track directly opens it again before it looks at
// the window.
class CurveForm : public CurveFormScene {};

// Every static call has to cope with a null instance, because callers may hold on to the class
// after the form is gone. Queries answer with a neutral value (null, K::invalid or -1), and the
// setters, Reset and Close simply return.
TEST_F(CurveForm, StaticOperationsDoNothingOnceTheWindowIsGone) {
    key(body, K::POSX, 0, 1.0f);
    open(body, K::POSX);
    ASSERT_EQ(TCurveEditorForm::CurveEditor_GetAttribute(), track(body, K::POSX));
    EXPECT_EQ(MoGetControllerHosts().curveEditor, form);
    delete form;
    // delete leaves the pointer dangling, so it is cleared at once; from here on only static
    // functions are called.
    form = nullptr;
    EXPECT_EQ(CurveEditorForm, nullptr);
    EXPECT_EQ(TCurveEditorForm::m_Instance, nullptr);
    EXPECT_EQ(MoGetControllerHosts().curveEditor, nullptr);
    EXPECT_EQ(TCurveEditorForm::CurveEditor_GetAttribute(), nullptr);
    EXPECT_EQ(TCurveEditorForm::CurveEditor_GetKeySelection(), nullptr);
    EXPECT_EQ(TCurveEditorForm::CurrentAttributeKind(), K::invalid);
    EXPECT_EQ(TCurveEditorForm::LastAttributeKind(), K::invalid);
    EXPECT_EQ(TCurveEditorForm::CurveEditor_GetCurrent(), -1);
    TCurveEditorForm::CurveEditor_SetCurrent(3);
    TCurveEditorForm::CurveEditor_SetAttribute(track(body, K::POSX), true);
    TCurveEditorForm::CurveEditor_BindAttribute(track(body, K::POSX));
    TCurveEditorForm::CurveEditor_Reset();
    TCurveEditorForm::CurveEditor_Close();
    MoCurveEditorWindowSettings settings;
    TCurveEditorForm::CurveEditor_GetSettings(&settings);
    EXPECT_FALSE(settings.isVisible);
    // With no form to measure, the width reported is the one held in the static m_WindowWidth,
    // which outlives the window.
    EXPECT_EQ(settings.size.w, TCurveEditorForm::m_WindowWidth);
}

// A hidden window draws nothing: its 10 ms timer does not tick for it
// (unless a callback waits), and the next showing starts it again.
TEST_F(CurveForm, TheRedrawTimerRunsOnlyWhileTheWindowShowsOrACallbackWaits) {
    ASSERT_TRUE(form->RedrawTimer->Enabled());
    int calls = 0;
    // The callback returns false twice and true on its third call, and true is what ends it. It is
    // posted before Hide, so two or three calls are still due when the window goes.
    ASSERT_TRUE(form->PostTimerProc([&] { return ++calls == 3; }));
    form->Hide();
    // Ticks come late on a loaded machine: wait on what they do, not a time.
    EXPECT_TRUE(MoUiTest::ProcessEventsUntil([&] { return calls == 3 && !form->RedrawTimer->Enabled(); }))
        << "the waiting callback is still called, then the timer rests";
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(form->RedrawTimer->Enabled()) << "ticking for a hidden window";
    // calls stands at 3 here, so the callback posted after this Show ends on its first call, when
    // the count reaches 4.
    form->Show();
    EXPECT_TRUE(form->RedrawTimer->Enabled());
    ASSERT_TRUE(form->PostTimerProc([&] { return ++calls == 4; }));
    EXPECT_TRUE(MoUiTest::ProcessEventsUntil([&] { return calls == 4; }));
    EXPECT_EQ(calls, 4);
}

// UpdatePart looks for a track of m_LastAttributeKind on the new part and binds it only if the
// part is unlocked and the kind can be drawn as a graph. The locked part comes right after the
// case that binds, so it also proves that an earlier binding is dropped and not just left alone.
TEST_F(CurveForm, FollowsTheCurrentPartOrResets) {
    MoPart* locked = addPart(u"locked");
    locked->locked = true;
    // Both parts get a key of all four kinds, so a track exists in every case and a missing one
    // can't be the reason why nothing is bound.
    for (MoPart* part : {body, locked}) {
        key(part, K::POSX, 0, 1.0f);
        key(part, K::CELL, 0, MoCellRef());
        key(part, K::HIDE, 0, true);
        key(part, K::USER, 0, MoUserData());
    }
    const struct {
        const char* what;
        MoPart* part;
        K lastKind;
        bool bound;
    } cases[] = {
        {"an unlocked part with a track of the last kind", body, K::POSX, true},
        {"a locked part", locked, K::POSX, false},
        {"the cell kind", body, K::CELL, false},
        {"a flag kind", body, K::HIDE, false},
        {"user data", body, K::USER, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // The last kind is written straight into the core, which spares opening the window on a
        // kind it would refuse.
        c().m_LastAttributeKind = cs.lastKind;
        form->UpdatePart(cs.part);
        EXPECT_EQ(c().m_Attribute != nullptr, cs.bound);
        if (cs.bound) {
            EXPECT_EQ(c().m_Attribute, track(cs.part, cs.lastKind));
        }
    }
}

// The first user-data key makes its track, which the undo pass hands the
// editor as the track to show: the editor binds no track its kind box
// cannot name.
TEST_F(CurveForm, AFirstKeyOfAKindItCannotShowLeavesItUnbound) {
    // The controller's own undo pass, for this test alone.
    struct Installed {
        // sink must stay declared before previous: members are initialised in order of
        // declaration, and the initialiser of previous already passes the address of sink.
        MoControllerViewSink sink;
        MoViewSink* previous = MoSetViewSink(&sink);
        // The destructor puts the former sink back even when an ASSERT leaves the test early;
        // otherwise later tests would call into a sink that no longer exists.
        ~Installed() { MoSetViewSink(previous); }
    } installed;
    key(body, K::POSX, 0, 1.0f);
    open(body, K::POSX);
    ASSERT_EQ(c().m_Attribute, track(body, K::POSX));
    MoUserData data;
    data.integer = 42;
    {
        // The inner block closes the undo group before the checks, so they see the state after the
        // whole step has ended.
        MoGlobalUndoGroupSection step;
        gEditOperations->setKeyValue(K::USER, data, true, body, 0, nullptr, walk);
    }
    ASSERT_NE(track(body, K::USER), nullptr);
    // The new track must exist, or this comparison would pass for the wrong reason; that is why
    // the line before it is an ASSERT.
    EXPECT_NE(c().m_Attribute, track(body, K::USER));
    EXPECT_NE(c().m_AttributeKind, K::USER);
    // Pos counts from 1 and gives 0 when the text isn't found, so this says that the caption does
    // not name the kind.
    EXPECT_EQ(form->Caption().Pos(enumDisplayName(K::USER)), 0) << form->Caption().ToUtf8();
}

// The timeline's selection is a set of (kind, frame) pairs, and the editor takes only the pairs of
// the kind it shows. POSX has a key at 5 too, yet 5 stays out, because the pair selected there
// belongs to POSY.
TEST_F(CurveForm, KeysSelectedOnTheTimelineSelectTheSameFrames) {
    for (int frame : {3, 5, 7}) key(body, K::POSX, frame, float(frame));
    key(body, K::POSY, 5, 1.0f);
    open(body, K::POSX);
    MoViewUpdater::onChartSelectionChange({}, {{K::POSX, 3}, {K::POSX, 7}, {K::POSY, 5}});
    EXPECT_EQ(c().m_SelectedFrames, (std::set<int>{3, 7}));
    std::vector<int> frames;
    EXPECT_TRUE(form->getKeySelection(frames));
    EXPECT_EQ(frames, (std::vector<int>{3, 7}));
}

// The left box shows the type of the last key before the frame, the right box that of the first
// key at or after it. At frame 5 these are the keys at 0 and 10, at frame 10 the keys at 0 and 10
// again, and at frame 25 only the key at 20 is left. The value can be edited only on a key;
// elsewhere the box shows the curve's value, such as 5 halfway from 0 to 10.
TEST_F(CurveForm, HeaderShowsTheSegmentsAroundTheFrame) {
    key(body, K::POSX, 0, 0.0f, I::linear);
    key(body, K::POSX, 10, 10.0f, I::hermite);
    key(body, K::POSX, 20, 0.0f, I::hermite);
    open(body, K::POSX);
    auto indexOf = [&](I type) { return c().InterpolationTypeIndex(type); };
    struct Case {
        const char* what;
        int frame;
        int left, right;   // popup items, -1: disabled at item 0
        bool syncEnabled;
        UnicodeString value;
        bool valueEnabled;
    };
    // The sync box stays disabled in all five rows: the two sides differ in type or one is
    // missing, and on the last key, where both are hermite, no key follows.
    const Case cases[] = {
        {"between two keys", 5, indexOf(I::linear), indexOf(I::hermite), false, u"5", false},
        {"on the first key", 0, -1, indexOf(I::linear), false, u"0", true},
        {"on a hermite key after a linear one", 10, indexOf(I::linear), indexOf(I::hermite), false, u"10", true},
        {"on the last key", 20, indexOf(I::hermite), indexOf(I::hermite), false, u"0", true},
        {"after the last key", 25, indexOf(I::hermite), -1, false, u"0", false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        timeline.frame = cs.frame;
        TCurveEditorForm::CurveEditor_SetCurrent(cs.frame);
        EXPECT_EQ(form->m_LeftInterpolationBox->ItemIndex(), cs.left < 0 ? 0 : cs.left);
        EXPECT_EQ(form->m_LeftInterpolationBox->Enabled(), cs.left >= 0);
        EXPECT_EQ(form->m_RightInterpolationBox->ItemIndex(), cs.right < 0 ? 0 : cs.right);
        EXPECT_EQ(form->m_RightInterpolationBox->Enabled(), cs.right >= 0);
        EXPECT_EQ(form->CheckBox1->Enabled(), cs.syncEnabled);
        EXPECT_EQ(form->m_ValueBox->Text(), cs.value);
        EXPECT_EQ(form->m_ValueBox->Enabled(), cs.valueEnabled);
    }
    // A hermite key after a hermite key, with a next key: the sync box acts.
    key(body, K::POSX, 15, 3.0f, I::hermite);
    // The key at 15 went into the track behind the editor's back, so the track is opened again to
    // bring it into the editor's list.
    open(body, K::POSX);
    timeline.frame = 15;
    TCurveEditorForm::CurveEditor_SetCurrent(15);
    EXPECT_TRUE(form->CheckBox1->Enabled());
    EXPECT_EQ(form->CheckBox1->IsChecked(), track(body, K::POSX)->findKeyframe(15)->curve.syncStartEnd);
    EXPECT_EQ(form->Caption(), u"Curve Editor - " + enumDisplayName(K::POSX));
}

// The animation's change resets the editor before the part's track is
// bound, as opening a project does: the boxes still act on the keys around
// the frame, each choice one undo step, and the graph shows the new type.
TEST_F(CurveForm, TheInterpolationBoxesSetTheKeysAroundTheFrameAfterAReset) {
    key(body, K::ROTZ, 0, 30.0f);
    key(body, K::ROTZ, 10, 60.0f);
    // The key that changes isn't always the one under the frame: Left at 10 changes the key at 0,
    // where that segment starts, and Right at 4 changes the next key, at 10.
    const struct {
        const char* what;
        bool left;
        int frame;
        I chosen;
        int changed;   // the key that takes the type
    } cases[] = {
        {"Right on the key at 0", false, 0, I::bezier, 0},
        {"Left on the key at 10", true, 10, I::bezier, 0},
        {"Right between the keys", false, 4, I::hermite, 10},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // Each pass starts from two linear keys, an empty undo buffer and a reset editor, so
        // undoSteps() counts the choice alone.
        for (int frame : {0, 10}) track(body, K::ROTZ)->findKeyframe(frame)->ipType = I::linear;
        gUndoBuffer->clear();
        TCurveEditorForm::CurveEditor_Reset();
        open(body, K::ROTZ);
        timeline.frame = cs.frame;
        TCurveEditorForm::CurveEditor_SetCurrent(cs.frame);
        TPopupBox* box = cs.left ? form->m_LeftInterpolationBox : form->m_RightInterpolationBox;
        ASSERT_TRUE(box->Enabled());
        const UnicodeString name = enumDisplayName(cs.chosen);
        // The chooser has to be in place before the click, since the popup asks it while the click
        // is being handled. It matches by the displayed text, and null picks nothing.
        MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* item : items)
                if (item->Text() == name) return item;
            return nullptr;
        });
        MoUiTest::Click(box);
        // The lambda refers to name, which ends with this pass of the loop, so the chooser is
        // taken out again right after its only use.
        MoUiTest::SetPopupMenuChooser(nullptr);
        EXPECT_EQ(track(body, K::ROTZ)->findKeyframe(cs.changed)->ipType, cs.chosen);
        // 10 - changed names the other key: 10 when the key at 0 changed, 0 when the key at 10
        // did.
        EXPECT_EQ(track(body, K::ROTZ)->findKeyframe(10 - cs.changed)->ipType, I::linear) << "the other key";
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(box->Text(), name) << "the box shows the key's new type";
        EXPECT_EQ(c().m_KeyList.at(cs.changed)->ipType, cs.chosen) << "the graph shows the key the track holds";
        gUndoBuffer->undo();
        EXPECT_EQ(track(body, K::ROTZ)->findKeyframe(cs.changed)->ipType, I::linear) << "undone in one step";
    }
}

// The stored size is 120 by 40, and each side is raised to its own minimum. Reading the settings
// back gives the size the window really has, not the one that was asked for.
TEST_F(CurveForm, WindowSettingsBelowTheMinimumOpenAt300By100) {
    MoCurveEditorWindowSettings settings;
    settings.size = MoRectOf<int>(40, 50, 120, 40);
    settings.isVisible = true;
    TCurveEditorForm::CurveEditor_SetSettings(&settings);
    MoUiTest::ProcessEvents();
    EXPECT_EQ(form->Width(), 300);
    EXPECT_EQ(form->Height(), 100);
    MoCurveEditorWindowSettings read;
    TCurveEditorForm::CurveEditor_GetSettings(&read);
    EXPECT_EQ(read.size.w, 300);
    EXPECT_EQ(read.size.h, 100);
    EXPECT_TRUE(read.isVisible);
}

// 12 is not one of the zoom steps, so a notch is not counted from 12 itself: one notch up lands on
// 30 and one notch down on 15, which is still above the start.
TEST_F(CurveForm, ShiftWheelStepsTheFrameZoomOffTheLadder) {
    key(body, K::ALPH, 0, 0.5f);
    key(body, K::ALPH, 20, 1.0f);
    open(body, K::ALPH);
    for (const auto& [delta, zoom] : {std::pair{120, 30.0f}, std::pair{-120, 15.0f}}) {
        // The zoom is set back to 12 for both directions, or the second notch would start from the
        // 30 the first one left. Writing the field resizes nothing, hence the explicit
        // UpdateImageSize.
        c().m_FrameZoom = 12;
        c().UpdateImageSize();
        MoUiTest::ProcessEvents();
        MoUiTest::Wheel(form->Image1, delta, {ssShift});
        EXPECT_EQ(c().m_FrameZoom, zoom) << delta;
    }
}

// A drag works on m_EditKey, a copy of the key, and the track isn't written until the drag is
// committed. The 99 set on the copy is therefore dropped by the first Escape, and the key keeps
// its 2; with no drag left, the second Escape hides the window and suspends painting.
TEST_F(CurveForm, EscapeCancelsADragThenHides) {
    key(body, K::POSX, 0, 1.0f);
    key(body, K::POSX, 10, 2.0f);
    open(body, K::POSX);
    c().StartKeyDrag(c().m_KeyList.at(10));
    c().m_EditKey->value->set<float>(99.0f);
    MoUiTest::KeyPress(form, vkEscape);
    EXPECT_FALSE(c().dragging());
    EXPECT_EQ(c().m_EditKey, nullptr);
    EXPECT_TRUE(form->Visible());
    EXPECT_FLOAT_EQ(track(body, K::POSX)->findKeyframe(10)->value->get<float>(), 2) << "the model never changed";
    MoUiTest::KeyPress(form, vkEscape);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(c().m_PaintSuspended);
}

TEST_F(CurveForm, HomeAndEndNeedAVerticalScrollBar) {
    key(body, K::MASK, 0, 20);
    key(body, K::MASK, 10, 200);
    open(body, K::MASK);
    // At one pixel per unit the whole range of the kind fits into the view, which is the state
    // without a vertical bar that the first half needs.
    c().m_ValueZoom = 1;
    c().UpdateImageSize();
    MoUiTest::ProcessEvents();
    form->ScrollBox1->SetFocus();
    ASSERT_FALSE(c().verticalBarShown()) << "0 to 255 fits";
    const TPointF before = form->ScrollBox1->ViewportPosition();
    MoUiTest::KeyPress(form, vkEnd);
    MoUiTest::KeyPress(form, vkHome);
    EXPECT_EQ(form->ScrollBox1->ViewportPosition(), before);

    // Values up to 500 no longer fit, so now the same two keys do scroll. Y grows downwards: End
    // goes to the larger Y, where the low values are, and Home to the smaller one.
    key(body, K::POSX, 0, 0.0f);
    key(body, K::POSX, 10, 500.0f);
    open(body, K::POSX);
    form->ScrollBox1->SetFocus();
    ASSERT_TRUE(c().verticalBarShown());
    MoUiTest::KeyPress(form, vkEnd);
    const float low = form->ScrollBox1->ViewportPosition().Y;
    MoUiTest::KeyPress(form, vkHome);
    EXPECT_LT(form->ScrollBox1->ViewportPosition().Y, low) << "the highest value is above the lowest";
}

// With 60 pixels to a frame, frame 5 lies at 50 + 5 * 60 = 350 on the image and needs no
// scrolling, while frame 25 lies at 1550. Only a frame set from outside through
// CurveEditor_SetCurrent pulls the view along; SetCurrentFrame moves the timeline but leaves the
// view where the user put it.
TEST_F(CurveForm, ArrowKeysMoveTheFrameAndTheViewFollowsIt) {
    key(body, K::POSX, 0, 0.0f);
    key(body, K::POSX, 29, 10.0f);
    open(body, K::POSX);
    c().m_FrameZoom = 60;
    c().UpdateImageSize();
    // The horizontal position starts from 0, so the later checks can tell any scrolling from none;
    // the vertical one is kept as it is.
    form->ScrollBox1->SetViewportPosition(TPointF(0, form->ScrollBox1->ViewportPosition().Y));
    form->ScrollBox1->SetFocus();
    timeline.frame = 4;
    TCurveEditorForm::CurveEditor_SetCurrent(4);
    MoUiTest::KeyPress(form, vkRight);
    EXPECT_EQ(timeline.frame, 5);
    EXPECT_EQ(c().m_CurrentFrame, 5);
    EXPECT_EQ(form->ScrollBox1->ViewportPosition().X, 0) << "inside the middle half: no scroll";
    // A playing frame far right brings the view along; one the editor sets
    // itself does not.
    timeline.frame = 25;
    TCurveEditorForm::CurveEditor_SetCurrent(25);
    EXPECT_GT(form->ScrollBox1->ViewportPosition().X, 0);
    const float x = form->ScrollBox1->ViewportPosition().X;
    c().SetCurrentFrame(2);
    EXPECT_EQ(timeline.frame, 2);
    EXPECT_EQ(form->ScrollBox1->ViewportPosition().X, x);
}

// The window as it shows a clicked key while the frame moved on: the
// header of the segment around the frame, the selected key marked apart
// from the others, its handles, and the current frame's line.
TEST_F(CurveForm, PictureForReview) {
    key(body, K::POSX, 0, 0.0f, I::bezier);
    key(body, K::POSX, 12, 80.0f, I::bezier);
    key(body, K::POSX, 24, 20.0f);
    key(body, K::POSY, 0, 40.0f);
    key(body, K::POSY, 18, -20.0f);
    open(body, K::POSX);
    form->Activate();
    MoUiTest::Click(form->Image1, at(u"key 12"));
    ASSERT_EQ(c().m_SelectedFrames, (std::set<int>{12}));
    // The frame moves on after the click, so the selected key (12) and the current frame (8) are
    // apart in the picture and their marks can't be mistaken for each other.
    timeline.frame = 8;
    TCurveEditorForm::CurveEditor_SetCurrent(8);
    const TPointF panel = form->Layout2->LocalToAbsolute(TPointF(0, 0));
    // The pointer is given a fixed place over the graph, so the lines drawn through it fall on the
    // same pixels in each run.
    mouse = TPointF(panel.X + 520, panel.Y + 160);
    MoUiTest::ProcessEvents();
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(form, formsArtifact(u"CurveEditorForm"));

    EXPECT_EQ(form->m_KindBox->Text(), u"X Position");
    EXPECT_EQ(form->m_LeftInterpolationBox->Text(), u"Bezier");
    EXPECT_EQ(form->m_RightInterpolationBox->Text(), u"Bezier");
    // A straight line from 0 to 80 over 12 frames would give 53.33 at frame 8, so 54.47 shows that
    // the box follows the bezier curve.
    EXPECT_EQ(form->m_ValueBox->Text(), u"54.47") << "the curve's value at frame 8";
    EXPECT_FALSE(form->m_ValueBox->Enabled()) << "no key at frame 8";
    // Above each key's centre its marker shows: pink, deeper for the selected one.
    auto marker = [&](const char16_t* item) {
        const TPointF p = at(item);
        return ShownAt(*shown, form->Image1, TPointF(p.X, p.Y - 2));
    };
    // Pink means full red with blue well above green: 0xFF60C0 passes, as 0xC0 is more than 0x60 +
    // 0x40, while white and the greys fail because their channels are equal.
    const auto pink = [](TAlphaColorRec c) { return c.R() == 0xFF && c.B() > c.G() + 0x40; };
    for (const char16_t* item : {u"key 0", u"key 12", u"key 24"})
        EXPECT_TRUE(pink(marker(item))) << UnicodeString(item).ToUtf8();
    EXPECT_EQ(marker(u"key 0"), marker(u"key 24"));
    EXPECT_NE(marker(u"key 12"), marker(u"key 0")) << "the selected key";
    // The handles of the curved segments in green (beside their centres:
    // the pointer's line runs through one).
    for (const char16_t* item : {u"start handle 0", u"end handle 12", u"start handle 12"}) {
        const TAlphaColorRec handle = ShownAt(*shown, form->Image1, at(item) + TPointF(2, 0));
        EXPECT_GT(handle.G(), handle.R() + 0x60) << UnicodeString(item).ToUtf8();
    }
    // The current frame's line in yellow, none at the frame after it.
    const TAlphaColorRec line = ShownAt(*shown, form->Image1, at(u"current"));
    EXPECT_GT(line.R(), 0xC0);
    EXPECT_LT(line.B(), 0x80);
    // The same height one frame further on must be plain background, which shows that the yellow
    // belongs to a line and not to the whole area.
    EXPECT_EQ(ShownAt(*shown, form->Image1, TPointF(at(u"frame 9").X, at(u"current").Y)), 0xFF353535u);
}

}  // namespace
