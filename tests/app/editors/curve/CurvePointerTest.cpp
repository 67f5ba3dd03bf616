// The pointer on the curve editor's graph through the UI layer's test API:
// selecting, dragging keys in time or value, dragging handles with their
// partners, adding keys by double click and the menus on and off the keys
// running their commands; the value box and the curve parameter dialog; a
// picture of an edit under way and of the dialog.
#include "tests/app/editors/curve/CurveEditorScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editors/curve/MoCurveValueText.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/curve/TCurveEditorValueDlg.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/QtInput.h"
#include "tests/app/editing/MoCommandTestSupport.h"
#include "tests/app/shell/GxShellSeam.h"

#include <clocale>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using K = MoAttributeKind;
using I = MoInterpolationType;
using MoUiTest::ShownAt;

// Plays a user's mouse and keyboard on the open curve editor and checks what reaches the track,
// the selection and the undo buffer. Most tests set keys, open the track, find a point on the
// graph with at, and click or drag there; a popup menu is answered by a chooser that must be
// installed before the click. The editor works on its own copies of the keys, so values written
// straight into a keyframe count only after open is called again. Points go stale when a key
// moves, so they are taken again after an edit. One finished action should add one undo step.
class CurvePointer : public CurveFormScene {
protected:
    // A press at one point, moves in steps and a release at another, on the
    // graph image.
    void drag(TPointF from, TPointF to, TMouseButton button = mbLeft, TShiftState shift = {}, int steps = 4) {
        MoUiTest::MouseDown(form->Image1, from, button, shift);
        // The steps divide the way evenly, so 100 to 300 in four steps gives 150, 200, 250 and
        // 300. The last move is already at the end point, and the release adds no movement of its
        // own.
        for (int i = 1; i <= steps; ++i)
            MoUiTest::MouseMove(form->Image1, TPointF(from.X + (to.X - from.X) * i / steps,
                                                      from.Y + (to.Y - from.Y) * i / steps), shift);
        MoUiTest::MouseUp(form->Image1, to, button, shift);
    }
    // A missing key gives -12345, which no test stores, so the comparison fails with a readable
    // number. The track itself must exist, as it isn't checked for null.
    float valueAt(MoPart* part, K kind, int frame) {
        const MoKeyframe* k = track(part, kind)->findKeyframe(frame);
        return k ? k->value->get<float>() : -12345;
    }
    // Picks the menu item of the command from the next popup menu.
    void choose(const char16_t* command) {
        // The lambda keeps only the pointer, so command must outlive it, as a string literal does.
        // Items are found by their command tag, not by the text shown.
        MoUiTest::SetPopupMenuChooser([command](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* item : items)
                if (item->TagString() == command) return item;
            return nullptr;
        });
    }
    void SetUp() override {
        // The base builds the form that all the following lines use, so it has to run first.
        CurveFormScene::SetUp();
        // Context menus show only for a mouse event of an active application.
        gxWatchMouseEvents();
        gGxGuiShell->RegisterFormView(form);
        MoWidgetOfForm(form)->activateWindow();
        form->Activate();
        // Activation arrives as events, so they are worked off before a test sends its first
        // click.
        MoUiTest::ProcessEvents(20);
    }
    void TearDown() override {
        // The chooser is global and is removed before the scene goes, so that it can't answer a
        // menu of a later test.
        MoUiTest::SetPopupMenuChooser(nullptr);
        CurveFormScene::TearDown();
    }
};

// A plain click selects one key, makes it the active one and moves the program's frame to it; with
// ssCommand the click toggles a key and leaves the others alone.
TEST_F(CurvePointer, ClicksSelectAndControlClickRemoves) {
    for (int frame : {0, 10, 20}) key(body, K::POSX, frame, float(frame));
    open(body, K::POSX);
    MoUiTest::Click(form->Image1, at(u"key 10"));
    EXPECT_EQ(c().m_SelectedFrames, (std::set<int>{10}));
    EXPECT_EQ(c().m_ActiveKeyFrame, 10);
    EXPECT_EQ(timeline.frame, 10) << "the press moves the program's frame";
    // The selection is published as an object that the next line reads through, so a missing one
    // has to end the test here.
    ASSERT_NE(timeline.applied, nullptr);
    EXPECT_EQ(*timeline.applied->attributeKeys, (std::set<std::pair<K, int>>{{K::POSX, 10}})) << "published";
    MoUiTest::Click(form->Image1, at(u"key 20"), mbLeft, {ssCommand});
    EXPECT_EQ(c().m_SelectedFrames, (std::set<int>{10, 20}));
    MoUiTest::Click(form->Image1, at(u"key 10"), mbLeft, {ssCommand});
    EXPECT_EQ(c().m_SelectedFrames, (std::set<int>{20}));
    MoUiTest::Click(form->Image1, at(u"key 20"));
    EXPECT_EQ(c().m_SelectedFrames, (std::set<int>{20})) << "a plain click on a selected key keeps it";
}

TEST_F(CurvePointer, KeysDragAlongTheAxesTheyMayMoveOn) {
    // The key at 5 sits between keys at 4 and 6 and has no free frame on either side, while the
    // one at 15 has room down to 7.
    for (int frame : {4, 5, 6, 15}) key(body, K::POSX, frame, 10.0f);
    key(body, K::PRIO, 3, 0);
    open(body, K::POSX);
    // Both neighbours keyed: sideways does nothing, up changes the value.
    const TPointF five = at(u"key 5");
    drag(five, TPointF(five.X + 60, five.Y));
    EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 5), 10) << "no axis the cursor allows";
    EXPECT_FALSE(track(body, K::POSX)->findKeyframe(8));
    const int before = undoSteps();
    drag(five, TPointF(five.X, five.Y - 40));
    EXPECT_GT(valueAt(body, K::POSX, 5), 10);
    EXPECT_EQ(undoSteps(), before + 1) << "a whole drag is one step";
    // The time target stays short of the neighbouring key; released off the
    // band the key lands on it, in one step.
    const TPointF fifteen = at(u"key 15"), two = at(u"frame 4");
    MoUiTest::MouseDown(form->Image1, fifteen);
    for (int i = 1; i <= 12; ++i)
        MoUiTest::MouseMove(form->Image1, TPointF(fifteen.X + (two.X - fifteen.X) * i / 12, fifteen.Y));
    EXPECT_EQ(c().m_DragFrame, 7) << "right after the key at 6";
    const TPointF below(two.X, two.Y + 400000);
    MoUiTest::MouseMove(form->Image1, below);
    // The count is taken after the moves and just before the release, so the one step found below
    // is the release's own.
    const int steps = undoSteps();
    MoUiTest::MouseUp(form->Image1, below);
    EXPECT_TRUE(track(body, K::POSX)->findKeyframe(7));
    EXPECT_FALSE(track(body, K::POSX)->findKeyframe(15));
    EXPECT_EQ(undoSteps(), steps + 1);

    // A key without a plain number (a part colour) only moves in time.
    MoPart* arm = addPart(u"arm");
    key(arm, K::PCOL, 2, MoPartsColorAnime());
    key(arm, K::POSX, 2, 1.0f);
    open(arm, K::POSX);
    // open showed POSX, so the editor is switched to the colour track before the point of its key
    // is looked up.
    TCurveEditorForm::CurveEditor_SetAttribute(track(arm, K::PCOL), true);
    const TPointF colour = at(u"key 2");
    c().m_SelectedFrames.clear();
    MoUiTest::MouseDown(form->Image1, colour);
    // The pointer goes 30 pixels up and only 2 sideways, and still the cursor is the one for
    // moving in time, because this kind has no value to drag.
    MoUiTest::MouseMove(form->Image1, TPointF(colour.X + 2, colour.Y - 30));
    EXPECT_EQ(c().m_GraphCursor, crHSplit);
    MoUiTest::MouseUp(form->Image1, TPointF(colour.X + 2, colour.Y - 30));
}

TEST_F(CurvePointer, HandlesStopAtTheirLimitsAndSyncedOnesMirror) {
    MoKeyframe* first = key(body, K::POSX, 0, 0.0f, I::bezier);
    MoKeyframe* middle = key(body, K::POSX, 10, 50.0f, I::bezier);
    key(body, K::POSX, 20, 0.0f);
    middle->curve.syncStartEnd = true;
    open(body, K::POSX);
    // The start handle is stored in the key itself, but the handle arriving at a key is the endT
    // and endV of the key before it. For an end handle the frame must therefore not be the first
    // key, as there would be no owner. Offsets are in frames and values: a startT of 2 at 15
    // pixels per frame lies 30 pixels to the right.
    auto handlePoint = [&](int frame, bool start) {
        const MoKeyframe* k = track(body, K::POSX)->findKeyframe(frame);
        const MoKeyframe* owner = start ? k : track(body, K::POSX)->findPrevKeyframe(frame);
        const float t = start ? owner->curve.startT : owner->curve.endT;
        const float v = start ? owner->curve.startV : owner->curve.endV;
        const TPointF keyAt = at(u"key " + IntToStr(frame));
        return TPointF(keyAt.X + 1 + t * c().m_FrameZoom, keyAt.Y + 1 - v * c().m_ValueZoom);
    };
    // The start handle at 10, far right and far left.
    drag(handlePoint(10, true), TPointF(handlePoint(10, true).X + 2000, handlePoint(10, true).Y), mbLeft, {}, 8);
    // The limit is a frame, kFrames + 10, and startT is counted from the key, so the key's own
    // frame 10 is taken off.
    EXPECT_FLOAT_EQ(middle->curve.startT, float(kFrames + 10 - 10)) << "10 frames after the animation's end";
    EXPECT_FLOAT_EQ(first->curve.endT, -middle->curve.startT) << "the synced end handle across the key mirrors";
    // The value is put back by hand, because the handle is now far to the right, and the editor
    // takes it up only through the open that follows.
    middle->curve.startT = 2;
    open(body, K::POSX);
    drag(handlePoint(10, true), TPointF(handlePoint(10, true).X - 2000, handlePoint(10, true).Y), mbLeft, {}, 8);
    EXPECT_FLOAT_EQ(middle->curve.startT, 0) << "stops at its key";
    // A startT of 0 leaves the handle on top of its key, so it is moved away again before the next
    // drag.
    middle->curve.startT = 2;
    open(body, K::POSX);
    // The end handle arriving at 20: at its key, and 5 frames before frame 0.
    drag(handlePoint(20, false), TPointF(handlePoint(20, false).X + 2000, handlePoint(20, false).Y), mbLeft, {}, 8);
    EXPECT_FLOAT_EQ(middle->curve.endT, 0);
    middle->curve.endT = -2;
    open(body, K::POSX);
    drag(handlePoint(20, false), TPointF(handlePoint(20, false).X - 5000, handlePoint(20, false).Y), mbLeft, {}, 8);
    // The limit of frame -5 seen from the key at 20 is -5 - 20 = -25.
    EXPECT_FLOAT_EQ(middle->curve.endT, -25);
    middle->curve.endT = -2;
    open(body, K::POSX);
    // Up on a synced start handle: the partner goes down by as much.
    const float before = first->curve.endV;
    const int steps = undoSteps();
    drag(handlePoint(10, true), TPointF(handlePoint(10, true).X, handlePoint(10, true).Y - 30));
    EXPECT_GT(middle->curve.startV, 0);
    // Synced handles form a straight line through the key, so the end handle stored in the key at
    // 0 gets the same amount with the opposite sign.
    EXPECT_FLOAT_EQ(first->curve.endV, -middle->curve.startV);
    EXPECT_NE(first->curve.endV, before);
    EXPECT_EQ(undoSteps(), steps + 1) << "both keys in one step";
}

// A press on a free spot would start a selection rectangle, so the double click must add its key
// without leaving one open. The new key also becomes the whole selection.
TEST_F(CurvePointer, DoubleClickOnAFreeFrameAddsAKeyThere) {
    key(body, K::POSX, 0, 0.0f);
    key(body, K::POSX, 20, 40.0f);
    open(body, K::POSX);
    const int before = undoSteps();
    MoUiTest::DoubleClick(form->Image1, at(u"frame 5"));
    ASSERT_TRUE(track(body, K::POSX)->findKeyframe(5));
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(c().m_SelectedFrames, (std::set<int>{5}));
    EXPECT_FALSE(c().m_RectSelecting) << "no rectangle after the double click";
}

TEST_F(CurvePointer, MenusOnAndOffTheKeysRunTheirCommands) {
    key(body, K::POSX, 0, 0.0f);
    key(body, K::POSX, 12, 40.0f);
    key(body, K::POSX, 20, 0.0f);
    open(body, K::POSX);
    int before = undoSteps();
    // The menu opens and is answered within the right click, so the choice has to be set before
    // it.
    choose(u"CeDeleteKey");
    MoUiTest::Click(form->Image1, at(u"key 12"), mbRight);
    EXPECT_FALSE(track(body, K::POSX)->findKeyframe(12));
    EXPECT_EQ(undoSteps(), before + 1);

    // The count is read again, since the deletion above has already added a step.
    before = undoSteps();
    choose(u"CeAddOrMoveKeyHere");
    MoUiTest::Click(form->Image1, at(u"frame 7"), mbRight);
    EXPECT_TRUE(track(body, K::POSX)->findKeyframe(7)) << "added where the menu opened";
    EXPECT_EQ(undoSteps(), before + 1);
}

TEST_F(CurvePointer, KeyCommandsOnlyWhileTheGraphHasTheKeys) {
    key(body, K::POSX, 0, 0.0f);
    open(body, K::POSX);
    // The dispatcher goes by the window reported as current, so it is told that this is the curve
    // editor; the value is set back before the test ends.
    mainWindow.form = MoWindowId::curveEditor;
    options.logCommand = true;
    MoLogLines lines;
    form->ScrollBox1->SetFocus();
    dispatcher.dispatchCommand(u"Copy");
    form->m_ValueBox->SetFocus();
    EXPECT_FALSE(form->isShortcutkeyAcceptable()) << "the value box has the keys";
    dispatcher.dispatchCommand(u"Copy");
    mainWindow.form = MoWindowId::none;
    // Copy was sent twice, but only the one sent while the graph had the focus became
    // CopyKeyframe; the other, sent from the value box, leaves no such line.
    EXPECT_EQ(lines.starting("[cmd] "), (std::vector<std::string>{"[cmd] CopyKeyframe"}));
}

// Away to another window and back: the graph still has the keys, as a
// value box would not.
TEST_F(CurvePointer, TheGraphKeepsTheKeysWhileAnotherWindowIsActive) {
    key(body, K::POSX, 0, 0.0f);
    key(body, K::POSX, 10, 1.0f);
    open(body, K::POSX);
    TForm main(nullptr);
    main.Show();
    MoUiTest::ProcessEvents();
    ASSERT_TRUE(MoUiTest::ActivateWindow(form));
    form->ScrollBox1->SetFocus();
    // Activating the other window takes the keyboard away but must not clear the focus inside this
    // form, or the arrow key at the end would go nowhere.
    ASSERT_TRUE(MoUiTest::ActivateWindow(&main));
    EXPECT_TRUE(form->ScrollBox1->IsFocused());
    ASSERT_TRUE(MoUiTest::ActivateWindow(form));
    EXPECT_TRUE(form->isShortcutkeyAcceptable());
    timeline.frame = 4;
    TCurveEditorForm::CurveEditor_SetCurrent(4);
    MoUiTest::KeyPress(form, vkRight);
    EXPECT_EQ(timeline.frame, 5);
}

TEST_F(CurvePointer, ValueBoxTakesTypedNumbers) {
    key(body, K::POSX, 0, 5.0f);
    open(body, K::POSX);
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may reuse the memory it returns, so the old name is copied before the next call
    // changes the locale.
    const std::string saved = previous ? previous : "C";
    // The result is null when the machine lacks this locale. The cases then run in the locale
    // already set, and the log line further down says so.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    struct Case {
        const char* what;
        UnicodeString text;
        bool restrict;
        float stored;
    };
    // Text that is no number or too large for one stores 0. With whole positions 12.7 becomes 12,
    // so the fraction is cut off and not rounded to 13.
    const Case cases[] = {
        {"a point is the decimal point in any locale", u"1.5", false, 1.5f},
        {"no number", u"abc", false, 0},
        {"out of range", u"1e999", false, 0},
        {"whole X positions", u"12.7", true, 12},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        project->settings_.restrictXYAsInteger = cs.restrict;
        MoUiTest::Click(form->m_ValueBox);
        // The text is placed directly and not typed, so the keys the box would refuse play no part
        // here; Return then commits it.
        form->m_ValueBox->SetTextInternal(cs.text);
        MoUiTest::KeyPress(form, vkReturn);
        EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 0), cs.stored);
    }
    project->settings_.restrictXYAsInteger = false;
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no comma-decimal locale on this machine";

    // Signs typed into the box do nothing.
    MoUiTest::Click(form->m_ValueBox);
    form->m_ValueBox->SetTextInternal(u"7");
    MoUiTest::Type(form, u"-+");
    EXPECT_EQ(form->m_ValueBox->Text(), u"7");
}

// Typed, not confirmed, and left: the number is the key's value, in one
// undo step, as every tool window commits its boxes; a number left as it
// was shown stays unrounded.
TEST_F(CurvePointer, AValueTypedAndLeftIsCommittedOnce) {
    key(body, K::POSX, 10, 1.0f);
    TForm main(nullptr);
    main.SetBounds(40, 40, 300, 200);
    main.Show();
    MoUiTest::ProcessEvents();
    // An ASSERT inside a lambda leaves only the lambda, so after a failure here the case still
    // runs on to its other checks.
    const auto mainWindowClicked = [&] { ASSERT_TRUE(MoUiTest::ActivateWindow(&main)); };
    struct Case {
        const char* what;
        const char16_t* typed;   // null: nothing typed
        std::function<void()> leave;
        float stored;
        int steps;
    };
    const Case cases[] = {
        {"typed, then the main window clicked", u"12.5", mainWindowClicked, 12.5f, 1},
        {"typed, then Tab", u"7", [&] { MoUiTest::KeyPress(form, vkTab); }, 7, 1},
        {"nothing typed, then the main window clicked", nullptr, mainWindowClicked, 5.123f, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        // Each case sets the key to 5.123 again, and does so before the undo steps are counted.
        key(body, K::POSX, 0, 5.123f);
        open(body, K::POSX);
        ASSERT_TRUE(MoUiTest::ActivateWindow(form));
        MoUiTest::Click(form->m_ValueBox);
        // The box shows two decimals of 5.123. Committing the shown text unasked would turn the
        // key into 5.12, which is what the case with nothing typed guards against.
        ASSERT_EQ(form->m_ValueBox->Text(), u"5.12");
        const int before = undoSteps();
        if (cs.typed) {
            // With all the text selected the typed number replaces it; otherwise it would be
            // inserted into 5.12.
            form->m_ValueBox->SelectAll();
            MoUiTest::Type(form, cs.typed);
            ASSERT_FLOAT_EQ(valueAt(body, K::POSX, 0), 5.123f) << "nothing committed while typing";
        }
        cs.leave();
        EXPECT_FALSE(form->m_ValueBox->IsFocused());
        EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 0), cs.stored);
        EXPECT_EQ(undoSteps(), before + cs.steps);
        EXPECT_EQ(form->m_ValueBox->Text(), FormatValueText(cs.stored, false)) << "the box shows the key";
        if (cs.steps == 0) continue;
        // A single undo has to bring back 5.123, so leaving the box can't have committed the value
        // twice.
        ASSERT_TRUE(gUndoBuffer->undo());
        EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 0), 5.123f);
    }
}

// Losing the capture cancels the drag: the working copy is dropped, the key keeps its 10, and the
// move and release that come afterwards act on nothing.
TEST_F(CurvePointer, ALostCaptureChangesNothing) {
    for (int frame : {0, 10}) key(body, K::POSX, frame, 10.0f);
    open(body, K::POSX);
    const TPointF ten = at(u"key 10");
    MoUiTest::MouseDown(form->Image1, ten);
    MoUiTest::MouseMove(form->Image1, TPointF(ten.X, ten.Y - 20));
    MoUiTest::MouseMove(form->Image1, TPointF(ten.X, ten.Y - 40));
    // Without a drag really under way the checks below would pass without testing anything.
    ASSERT_TRUE(c().m_KeyDragging);
    form->Image1->ReleaseCapture();
    MoUiTest::MouseMove(form->Image1, TPointF(ten.X, ten.Y - 60));
    MoUiTest::MouseUp(form->Image1, TPointF(ten.X, ten.Y - 60));
    EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 10), 10);
    EXPECT_FALSE(c().dragging());
    EXPECT_EQ(c().m_EditKey, nullptr);
}

// A key drag whose pointer a modal run takes is committed there, as its
// release would commit it: what the graph showed is what the track holds
// while the run's window shows, and the pointer going on afterwards drags
// nothing.
TEST_F(CurvePointer, AKeyDragCutOffByAModalRunIsCommittedThere) {
    // The keys at 9 and 11 leave no free frame beside 10, so this drag can only change the value.
    for (int frame : {9, 10, 11}) key(body, K::POSX, frame, 10.0f);
    open(body, K::POSX);
    const TPointF ten = at(u"key 10");
    const int before = undoSteps();
    MoUiTest::MouseDown(form->Image1, ten);
    MoUiTest::MouseMove(form->Image1, TPointF(ten.X, ten.Y - 20));
    MoUiTest::MouseMove(form->Image1, TPointF(ten.X, ten.Y - 40));
    ASSERT_TRUE(c().m_KeyDragging);
    ASSERT_NE(c().m_EditKey, nullptr);
    // The plotted value is read now, because the working copy it comes from ends together with the
    // drag.
    const float shown = c().GetKeyPlotValue(c().m_EditKey.get());
    ASSERT_GT(shown, 10);
    {
        // Creating the run is what ends the drag, so the track is checked inside the block, while
        // the run is still going on.
        MoModalRun run;
        EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 10), shown);
    }
    EXPECT_FALSE(c().dragging());
    EXPECT_FALSE(gIsMouseDragging);
    EXPECT_EQ(undoSteps(), before + 1);
    MoUiTest::MouseMove(form->Image1, TPointF(ten.X, ten.Y - 60));
    EXPECT_FLOAT_EQ(valueAt(body, K::POSX, 10), shown);
    // The count still includes just the one step, so the later move neither dragged the key nor
    // committed it a second time.
    EXPECT_EQ(undoSteps(), before + 1);
}

TEST_F(CurvePointer, TheCurveParameterDialog) {
    MoKeyframe* k = key(body, K::POSX, 0, 0.0f, I::bezier);
    key(body, K::POSX, 20, 10.0f);
    open(body, K::POSX);
    // The command edits the active key, which is chosen here without a click on the graph.
    c().m_ActiveKeyFrame = 0;
    auto run = [&](std::function<void(TCurveEditorValueDlg*)> typing) {
        // The dialog is modal and the command returns only when it has closed, so the typing is
        // queued first and runs inside the dialog's own event loop.
        MoUiTest::Later([typing] {
            auto* dialog = dynamic_cast<TCurveEditorValueDlg*>(Screen->ActiveForm());
            ASSERT_NE(dialog, nullptr);
            typing(dialog);
            dialog->SetModalResult(mrOk);
        });
        dispatcher.dispatchCommand(u"CeInputCurveParam");
    };
    // The signs the fields force, numbers read with a point.
    run([](TCurveEditorValueDlg* d) {
        d->EditLeftX->SetText(u"-2");
        d->EditLeftY->SetText(u"1.5");
        d->EditRightX->SetText(u"3");
        d->EditRightY->SetText(u"abc");
    });
    // The fields' signs are forced by side: a start handle lies after its key, so -2 becomes 2,
    // and an end handle lies before its key, so 3 becomes -3.
    EXPECT_FLOAT_EQ(k->curve.startT, 2);
    EXPECT_FLOAT_EQ(k->curve.startV, 1.5f);
    EXPECT_FLOAT_EQ(k->curve.endT, -3);
    EXPECT_FLOAT_EQ(k->curve.endV, 0) << "no number reads 0";
    // Kept on the band and the keyed frames.
    run([](TCurveEditorValueDlg* d) {
        d->EditLeftX->SetText(u"40");
        d->EditLeftY->SetText(u"1e999");
        d->EditRightY->SetText(u"20000");
    });
    EXPECT_FLOAT_EQ(k->curve.startT, 20) << "the last key frame minus the key's";
    EXPECT_FLOAT_EQ(k->curve.startV, 0) << "out of range reads 0";
    // endV is counted from the next key, whose value is 10, so the largest offset that stays on
    // the band is the maximum minus 10.
    EXPECT_FLOAT_EQ(k->curve.endV, c().m_MaxValue - 10) << "up to the band's maximum";
    // Reset puts the defaults in; Cancel changes nothing.
    MoUiTest::Later([] {
        auto* dialog = dynamic_cast<TCurveEditorValueDlg*>(Screen->ActiveForm());
        ASSERT_NE(dialog, nullptr);
        MoUiTest::Click(dialog->Button3);
        EXPECT_EQ(dialog->EditLeftX->Text(), u"1.00");
        EXPECT_EQ(dialog->EditRightX->Text(), u"-1.00");
        EXPECT_TRUE(MoUiTest::GrabToPng(dialog, formsArtifact(u"CurveEditorValueDlg")));
        dialog->SetModalResult(mrCancel);
    });
    dispatcher.dispatchCommand(u"CeInputCurveParam");
    EXPECT_FLOAT_EQ(k->curve.startT, 20);
}

TEST_F(CurvePointer, ThePlayersCallbackStopsWithThePlayback) {
    key(body, K::POSX, 0, 0.0f);
    open(body, K::POSX);
    bool playing = true;
    int ticks = 0;
    // A callback that returns true is dropped, so this one goes on while playing is true and ends
    // on its first tick after that.
    ASSERT_TRUE(form->postTimerProc([&] {
        ++ticks;
        return !playing;
    }));
    MoUiTest::ProcessEvents(40);
    EXPECT_GT(ticks, 0);
    playing = false;
    MoUiTest::ProcessEvents(40);
    // The count is taken after a pause, because one more tick is still allowed once playing is
    // false.
    const int stopped = ticks;
    MoUiTest::ProcessEvents(40);
    EXPECT_EQ(ticks, stopped) << "dropped the first tick after playback stopped";
    form->Hide();
    EXPECT_FALSE(form->postTimerProc([] { return true; })) << "a closed window takes none";
}

TEST_F(CurvePointer, HeaderPopupsAndTheSyncBoxEditTheKeys) {
    key(body, K::POSX, 0, 0.0f, I::hermite);
    key(body, K::POSX, 10, 5.0f, I::hermite);
    key(body, K::POSX, 20, 0.0f);
    open(body, K::POSX);
    timeline.frame = 10;
    TCurveEditorForm::CurveEditor_SetCurrent(10);
    // The left popup: the segment arriving at the frame, the key before it.
    int before = undoSteps();
    // At frame 10 the left box stands for the segment that starts at key 0, so the choice changes
    // that key and not the one under the frame.
    form->m_LeftInterpolationBox->SetFocus();
    form->m_LeftInterpolationBox->SetItemIndex(c().InterpolationTypeIndex(I::bezier));
    EXPECT_EQ(track(body, K::POSX)->findKeyframe(0)->ipType, I::bezier);
    EXPECT_EQ(undoSteps(), before + 1);
    // The sync box edits the key at the frame while both sides are curves.
    form->m_LeftInterpolationBox->SetItemIndex(c().InterpolationTypeIndex(I::hermite));
    ASSERT_TRUE(form->CheckBox1->Enabled());
    // The present state is read and then turned round, so the check doesn't depend on what a new
    // key starts with.
    const bool synced = track(body, K::POSX)->findKeyframe(10)->curve.syncStartEnd;
    form->CheckBox1->SetFocus();
    form->CheckBox1->SetIsChecked(!synced);
    EXPECT_EQ(track(body, K::POSX)->findKeyframe(10)->curve.syncStartEnd, !synced);
    before = undoSteps();
    form->m_RightInterpolationBox->SetFocus();
    // The segment on the left is hermite again by now, so making the key at 10 linear gives the
    // two sides different types and disables the sync box.
    form->m_RightInterpolationBox->SetItemIndex(c().InterpolationTypeIndex(I::linear));
    EXPECT_EQ(track(body, K::POSX)->findKeyframe(10)->ipType, I::linear);
    EXPECT_FALSE(form->CheckBox1->Enabled()) << "the sides differ now";
    EXPECT_EQ(undoSteps(), before + 1);
}

// Texts have at most two decimals and no trailing zeros, so 1.50 reads 1.5 and 0.001 reads 0. The
// sign flag puts a plus before positive numbers only; 0 stays bare.
TEST_F(CurvePointer, ValueTexts) {
    const struct {
        float value;
        bool sign;
        const char16_t* text;
    } cases[] = {{1.50f, false, u"1.5"}, {2.00f, false, u"2"}, {-0.25f, false, u"-0.25"}, {3, true, u"+3"},
                 {0.001f, false, u"0"}, {0.5f, true, u"+0.5"}, {-3, true, u"-3"}, {0, true, u"0"}};
    for (const auto& cs : cases) EXPECT_EQ(FormatValueText(cs.value, cs.sign), cs.text) << cs.value;
}

// The window in the middle of the user's edits: the start handle of key 10
// dragged up and right, its synced partner mirrored across the key, and a
// selection rectangle being drawn from frame 2.
TEST_F(CurvePointer, PictureOfAnEditUnderWay) {
    key(body, K::POSX, 0, 0.0f, I::bezier);
    key(body, K::POSX, 10, 60.0f, I::bezier);
    key(body, K::POSX, 20, 10.0f);
    key(body, K::POSY, 4, 30.0f);
    key(body, K::POSY, 16, -10.0f);
    open(body, K::POSX);
    const MoKeyframe* k = track(body, K::POSX)->findKeyframe(10);
    const TPointF keyAt = at(u"key 10");
    // Only startT enters the position: the handle is taken to be level with its key, which holds
    // while startV is 0.
    const TPointF handle(keyAt.X + 1 + k->curve.startT * c().m_FrameZoom, keyAt.Y + 1);
    drag(handle, TPointF(handle.X + 60, handle.Y - 50));
    const TPointF from = at(u"frame 2"), to(at(u"frame 8").X, at(u"frame 8").Y + 60);
    // The press is on a free frame and the button stays down until after the picture, so the
    // rectangle is still open when it is taken.
    MoUiTest::MouseDown(form->Image1, from);
    MoUiTest::MouseMove(form->Image1, TPointF((from.X + to.X) / 2, (from.Y + to.Y) / 2));
    MoUiTest::MouseMove(form->Image1, to);
    MoUiTest::ProcessEvents();
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(form, formsArtifact(u"CurveEditorForm-edit"));

    EXPECT_TRUE(c().m_RectSelecting);
    // The three points are looked up after the drag, so they show where the handles are now.
    const TPointF start = at(u"start handle 10"), end = at(u"end handle 10"), centre = at(u"key 10");
    EXPECT_LT(start.Y, centre.Y - 20) << "dragged up";
    EXPECT_NEAR(start.X - centre.X, centre.X - end.X, 1) << "mirrored";
    EXPECT_NEAR(start.Y - centre.Y, centre.Y - end.Y, 1) << "mirrored";
    for (TPointF p : {start, end}) {
        const TAlphaColorRec green = ShownAt(*shown, form->Image1, p);
        EXPECT_GT(green.G(), green.R() + 0x60) << p.X << ", " << p.Y;
    }
    // The rectangle tints what it covers, cyan over the grey.
    const auto cyan = [](TAlphaColorRec c) { return c.G() > c.R() + 0x20 && c.B() > c.R() + 0x20; };
    const float middle = (from.Y + to.Y) / 2;
    // The middle of the rectangle must be tinted, and points 10 pixels outside its left and right
    // edges must not, which ties the tint to the dragged area.
    EXPECT_TRUE(cyan(ShownAt(*shown, form->Image1, TPointF((from.X + to.X) / 2, middle))));
    EXPECT_FALSE(cyan(ShownAt(*shown, form->Image1, TPointF(from.X - 10, middle))));
    EXPECT_FALSE(cyan(ShownAt(*shown, form->Image1, TPointF(to.X + 10, middle))));
    MoUiTest::MouseUp(form->Image1, to);
    EXPECT_FALSE(c().m_RectSelecting);
}

}  // namespace
