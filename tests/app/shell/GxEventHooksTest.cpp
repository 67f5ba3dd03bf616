// Window-system events the shell looks at before the forms do, sent the way
// the user makes them through the user-interface layer's test driver.
#include "app/shell/GxImpl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <QWidget>

#include <string>

namespace {

struct MouseCall {
    TMouseButton button;
    TShiftState shift;
    float x, y;
};

class GxEventHooksTest : public GxShellTest {
public:
    void SetUp() override {
        GxShellTest::SetUp();
        GxImpl::instance().InitOSXWorkaroundForMouseEvent();
        form->SetBounds(0, 0, 400, 300);
        panel = new TRectangle(form);
        panel->SetBounds(10.5f, 10.5f, 100, 100);
        form->AddObject(panel);
        panel->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, float x, float y) {
            downs.push_back({b, s, x, y});
        };
        panel->OnMouseWheel = [this](TObject*, TShiftState, int delta, bool& handled) {
            wheels.push_back(delta);
            handled = true;
        };
        edit = new TEdit(form);
        edit->SetBounds(10, 150, 200, 24);
        form->AddObject(edit);
        form->Show();
        form->Activate();
        dispatcher.activeTarget = u"MainWindow";
        MoUiTest::ProcessEvents();
    }
    TRectangle* panel = nullptr;
    TEdit* edit = nullptr;
    std::vector<MouseCall> downs;
    std::vector<int> wheels;
};

TEST_F(GxEventHooksTest, TheMiddleButtonReachesTheControlUnderTheMouse) {
    MoUiTest::MouseDown(panel, {20.7f, 30.2f}, mbMiddle);
    ASSERT_EQ(downs.size(), 1u) << "delivered once";
    EXPECT_EQ(downs[0].button, mbMiddle);
    EXPECT_TRUE(downs[0].shift.Contains(ssMiddle));
    EXPECT_EQ(downs[0].x, 20) << "coordinates floored";
    EXPECT_EQ(downs[0].y, 30);
    MoUiTest::MouseUp(panel, {20, 30}, mbMiddle);
    downs.clear();
    MoUiTest::DoubleClick(panel, mbMiddle);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_FALSE(downs[0].shift.Contains(ssDouble));
    EXPECT_TRUE(downs[1].shift.Contains(ssDouble));
    EXPECT_TRUE(downs[1].shift.Contains(ssMiddle));
}

// A middle-button pan that the pointer takes over another control, or out
// of the window, before the release: the pressed control gets every move
// and the release, the control under the pointer nothing, and nothing
// holds the pointer afterwards, whether the pressed control captured the
// mouse and let it go (the key chart), captured it and left it to the
// release (the Cell Map pane) or never captured it (the mesh editor).
TEST_F(GxEventHooksTest, AMiddleButtonPanEndsInThePressedControlWhereverItIsReleased) {
    enum class Holds { never, untilItsRelease, leftToTheRelease };
    struct Case {
        const char* what;
        Holds holds;
        TPointF releasedAt;  // in the client area of the form
    };
    const Case cases[] = {
        {"a chart that lets its capture go, released over the tree beside it", Holds::untilItsRelease, {60, 60}},
        {"a chart that lets its capture go, released outside the window", Holds::untilItsRelease, {600, 400}},
        {"a pane that keeps its capture, released over the tree", Holds::leftToTheRelease, {60, 60}},
        {"a pane that keeps its capture, released over itself", Holds::leftToTheRelease, {260, 40}},
        {"a canvas that never captures, released over the tree", Holds::never, {60, 60}},
        {"a canvas that never captures, released outside the window", Holds::never, {600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* chart = new TRectangle(form);
        chart->SetBounds(200, 10, 150, 100);
        form->AddObject(chart);
        std::vector<UnicodeString> chartEvents, treeEvents;
        chart->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) {
            chartEvents.push_back(u"down");
            if (c.holds != Holds::never) chart->Capture();
        };
        chart->OnMouseMove = [&](TObject*, TShiftState shift, float, float) {
            if (shift.Contains(ssMiddle)) chartEvents.push_back(u"move");
        };
        chart->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, float x, float y) {
            chartEvents.push_back(button == mbMiddle ? u"up" : u"other up");
            EXPECT_EQ(x, std::floor(c.releasedAt.X - 200)) << "in the chart's own coordinates";
            EXPECT_EQ(y, std::floor(c.releasedAt.Y - 10));
            if (c.holds == Holds::untilItsRelease) chart->ReleaseCapture();
        };
        panel->OnMouseMove = [&](TObject*, TShiftState, float, float) { treeEvents.push_back(u"move"); };
        panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float, float) { treeEvents.push_back(u"up"); };

        MoUiTest::MouseDown(chart, {75, 50}, mbMiddle);
        MoUiTest::MouseMove(chart, {20, 50});
        MoUiTest::MouseMove(panel, {50, 50});
        MoUiTest::MouseMove(chart, c.releasedAt - TPointF(200, 10));
        MoUiTest::MouseUp(chart, c.releasedAt - TPointF(200, 10), mbMiddle);
        MoUiTest::ProcessEvents();

        EXPECT_EQ(chartEvents, (std::vector<UnicodeString>{u"down", u"move", u"move", u"move", u"up"}));
        EXPECT_TRUE(treeEvents.empty()) << "the control under the pointer took part of the pan";
        EXPECT_EQ(form->Captured(), nullptr) << "a control still holds the mouse";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "a window still holds the pointer";

        panel->OnMouseMove = nullptr;
        panel->OnMouseUp = nullptr;
        delete chart;
    }
}

// What a handler throws on the mouse path is reported as on the key path:
// the application hears it, with the form as its sender, and a pan's
// release still lets the mouse go.
TEST_F(GxEventHooksTest, WhatAMouseHandlerThrowsIsReportedAsAKeyHandlersIs) {
    std::vector<std::string> reports;  // what, and from whom when not from the form
    const TExceptionEvent previous = Application->OnException;
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        reports.push_back(std::string(e.what()) + (sender == form ? "" : " from another sender"));
    };
    edit->OnKeyDown = [](TObject*, Word&, char16_t&, TShiftState) { throw Exception(u"key"); };
    panel->OnMouseDown = [](TObject*, TMouseButton, TShiftState, float, float) { throw Exception(u"press"); };
    panel->OnMouseMove = [](TObject*, TShiftState shift, float, float) {
        if (shift.Contains(ssMiddle)) throw Exception(u"move");
    };
    panel->OnMouseUp = [](TObject*, TMouseButton, TShiftState, float, float) { throw Exception(u"release"); };
    panel->OnMouseWheel = [](TObject*, TShiftState, int, bool&) { throw Exception(u"wheel"); };

    edit->SetFocus();
    MoUiTest::KeyPress(form, vkA);
    MoUiTest::MouseDown(panel, {20, 20}, mbMiddle);
    MoUiTest::MouseMove(panel, {30, 20});
    MoUiTest::MouseUp(panel, {30, 20}, mbMiddle);
    EXPECT_EQ(form->Captured(), nullptr) << "the pan's release did not let the mouse go";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    MoUiTest::Wheel(panel, 120);
    Application->OnException = previous;

    EXPECT_EQ(reports, (std::vector<std::string>{"key", "press", "move", "release", "wheel"}));
}

TEST_F(GxEventHooksTest, AModalDialogOfAnotherFormTakesTheMiddleButtonAway) {
    TForm dialog(nullptr);
    dialog.SetBounds(500, 0, 200, 200);
    auto* button = new TRectangle(&dialog);
    button->SetBounds(10, 10, 80, 40);
    dialog.AddObject(button);
    std::vector<MouseCall> dialogDowns;
    button->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, float x, float y) {
        dialogDowns.push_back({b, s, x, y});
    };
    gGxGuiShell->RegisterFormView(&dialog);
    MoUiTest::Later([&] {
        MoUiTest::MouseDown(panel, {5, 5}, mbMiddle);
        MoUiTest::MouseUp(panel, {5, 5}, mbMiddle);
        MoUiTest::MouseDown(button, {5, 5}, mbMiddle);
        MoUiTest::MouseUp(button, {5, 5}, mbMiddle);
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_TRUE(downs.empty()) << "swallowed under the dialog";
    ASSERT_EQ(dialogDowns.size(), 1u);
    EXPECT_TRUE(dialogDowns[0].shift.Contains(ssMiddle));
    gGxGuiShell->UnregisterFormView(&dialog);
}

TEST_F(GxEventHooksTest, OneWheelStepPerEventWhateverItsSize) {
    MoUiTest::Wheel(panel, 360);
    MoUiTest::Wheel(panel, -15);
    EXPECT_EQ(wheels, (std::vector<int>{120, -120}));
    MoUiTest::Wheel(panel, 240, TShiftState{ssShift});
    EXPECT_EQ(wheels.size(), 2u) << "Shift takes the horizontal delta, which a wheel does not have";
}

TEST_F(GxEventHooksTest, BackspaceInATextFieldEditsTheFieldOnly) {
    TKeyBindingItem del;
    del.command = u"TestDel";
    GxImpl::instance().keyBindings.emplace(0x08, del);
    edit->SetText(u"abc");
    edit->SetFocus();
    edit->GoToTextEnd();
    int formKeys = 0;
    form->OnKeyDown = [&](TObject*, Word&, char16_t&, TShiftState) { ++formKeys; };
    MoUiTest::KeyPress(form, vkBack);
    EXPECT_EQ(edit->Text(), u"ab");
    EXPECT_TRUE(dispatcher.dispatched.empty());
    EXPECT_EQ(formKeys, 0) << "the key went no further";
    edit->ResetFocus();
    MoUiTest::KeyPress(form, vkBack);
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"TestDel"}) << "elsewhere it is the binding";
}

TEST_F(GxEventHooksTest, EditingKeysOfATextFieldDoNotAlsoRunTheMenuCommand) {
    edit->SetText(u"hello");
    edit->SetFocus();
    edit->SelectAll();
    MoClipboardSetText(u"");
    MoUiTest::KeyPress(form, vkC, TShiftState{ssCommand});
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(MoClipboardGetText(), u"hello");
    EXPECT_TRUE(dispatcher.dispatched.empty()) << "Copy does not run";
    EXPECT_FALSE(GxImpl::instance().suppressNextMenuClick);
    // The second item of a main-menu command is the one in the main form's menu bar.
    ASSERT_TRUE(MoUiTest::ChooseMenuBarItem(form, GxImpl::instance().command(u"Save").menuItems[1].Get()));
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Save"}) << "the next menu click runs";
    // Away from a text field the key is the menu item's.
    edit->ResetFocus();
    MoUiTest::KeyPress(form, vkC, TShiftState{ssCommand});
    MoUiTest::ProcessEvents(20);
    ASSERT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"Save", u"Copy"}));
    EXPECT_EQ(dispatcher.dispatched[1].trigger, GxCommandTrigger::menuOrAccel);
}

// The program's Undo and Redo keys reach the active pane or editor from a
// one-line field too (an editor's number box among them); a memo keeps its
// own undo of the typing.
TEST_F(GxEventHooksTest, UndoAndRedoKeysInAOneLineFieldAreTheProgramsAMemoUndoesItsTyping) {
    dispatcher.activeTarget = u"EffectEditor";
    edit->SetText(u"");
    edit->SetFocus();
    MoUiTest::Type(form, u"50");
    MoUiTest::KeyPress(form, vkZ, TShiftState{ssCommand});
    MoUiTest::KeyPress(form, vkZ, TShiftState{ssCommand, ssShift});
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"Undo", u"Redo"}));
    EXPECT_EQ(edit->Text(), u"50") << "the field's typing stays";

    dispatcher.dispatched.clear();
    auto* memo = new TMemo(form);
    memo->SetBounds(220, 150, 150, 60);
    form->AddObject(memo);
    memo->SetFocus();
    MoUiTest::Type(form, u"ab");
    MoUiTest::KeyPress(form, vkZ, TShiftState{ssCommand});
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(memo->Text(), u"a");
    EXPECT_TRUE(dispatcher.dispatched.empty());
}

TEST_F(GxEventHooksTest, AKeyThatRanACommandIsUsedUp) {
    int formKeys = 0;
    form->OnKeyDown = [&](TObject*, Word&, char16_t&, TShiftState) { ++formKeys; };
    MoUiTest::KeyPress(form, vkF1 + 1);
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"LoToggleSetupMode"});
    EXPECT_EQ(formKeys, 0);
    MoUiTest::KeyPress(form, vkF1 + 7);
    EXPECT_EQ(formKeys, 1) << "a key without a binding goes on to the form";
    // Typing a space into a field types it, though Space is a menu shortcut.
    edit->SetText(u"");
    edit->SetFocus();
    MoUiTest::Type(form, u"a b");
    EXPECT_EQ(edit->Text(), u"a b");
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatched.size(), 1u);
}

// A modal window blocks the main window's menu with it: Space presses the
// dialog's focused button instead of running the menu's Space command,
// which the main window's Space runs again once the dialog is gone.
TEST_F(GxEventHooksTest, AModalDialogKeepsItsKeysFromTheMainMenu) {
    TForm dialog(nullptr);
    dialog.SetBounds(500, 0, 200, 200);
    auto* button = new TButton(&dialog);
    button->SetBounds(10, 10, 80, 24);
    dialog.AddObject(button);
    int pressed = 0;
    button->OnClick = [&](TObject*) { ++pressed; };
    MoUiTest::Later([&] {
        button->SetFocus();
        MoUiTest::KeyPress(&dialog, vkSpace);
        MoUiTest::ProcessEvents(20);
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(dispatcher.dispatched.empty());
    edit->ResetFocus();
    MoUiTest::KeyPress(form, vkSpace);
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatched.size(), 1u) << "the main window's Space is the menu's";
}

TEST_F(GxEventHooksTest, TheMainWindowTellsItsMinimiseMoveAndFilesToOpen) {
    std::vector<UnicodeString> events;
    GxImpl::instance().onWindowMiniaturize = [&](TObject*) { events.push_back(u"miniaturize"); };
    form->OnHide = [&](TObject*) { events.push_back(u"hide"); };
    form->OnShow = [&](TObject*) { events.push_back(u"show"); };
    form->SetWindowState(TWindowState::wsMinimized);
    MoUiTest::ProcessEvents();
    form->SetWindowState(TWindowState::wsNormal);
    MoUiTest::ProcessEvents();
    EXPECT_EQ(events, (std::vector<UnicodeString>{u"miniaturize", u"hide", u"show"}));

    std::vector<UnicodeString> opened;
    GxImpl::instance().onOpenFile = [&](const UnicodeString& path) { opened.push_back(path); };
    GxImpl::instance().OpenLaunchFiles({u"-style", u"/projects/hero.mopj", u"relative.mopj", u""});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], u"/projects/hero.mopj");
    EXPECT_TRUE(opened[1].StartsWith(u"/")) << "a full path";
    EXPECT_TRUE(opened[1].EndsWith(u"/relative.mopj"));
}

}  // namespace
