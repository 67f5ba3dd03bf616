// The layout panel over the canvas scene: its one instance and the core it
// holds, following the animation and the setup mode, the title and the
// floating bounds, its commands and their marks, the canvas's mouse, keys,
// tool popup, context menus and cursor, drops from the cell list, and the
// pictures of the docked and floating pane. Then the info pane beside it:
// size, pivot, sort mode and IK link, the expanders, the reference images.

#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TLayoutToolPopup.h"
#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/mesh/TMoManualWeightBrushSetting.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoShellFlags.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoModel.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoGLImageHost.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/QtInput.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/shell/GxShellSeam.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"
#include "tests/app/views/layout/LayoutWeightWindow.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

namespace {

// The main window as the pane sees it: the title it was given, where the
// pane floats and which pane is the target.
class PaneWindow : public MoFakeMainWindow {
public:
    using MoFakeMainWindow::MoFakeMainWindow;
    // Titles meant for other panes are dropped, so a test reads what the layout pane was last
    // given. An empty title that was set can be told from none at all, because the member starts
    // as "(never set)".
    void setPaneTitle(const UnicodeString& name, const UnicodeString& text) override {
        if (name == u"Layout") title = text;
    }
    // The pane's name is ignored here and in paneWindow, so one flag and one form answer for
    // whichever pane is asked about.
    bool isPaneFloating(const UnicodeString&) const override { return floating; }
    TCommonCustomForm* paneWindow(const UnicodeString&) const override { return window; }
    void setActiveTarget(const UnicodeString& name) override { pane = name; }
    UnicodeString title = u"(never set)";
    bool floating = false;
    TCommonCustomForm* window = nullptr;
};

// The cell list with one row being dragged.
class DraggingCellList : public MoCellListHost {
public:
    MoProjectItem* dragItemObject() const override { return dragged; }
    // Borrowed and null until a test sets it. Null stands for a drag that carries no cell, the
    // first half of the drop test.
    MoProjectItem* dragged = nullptr;
};

// Builds the path of a picture, for example <artifact folder>/forms/LayoutFloating.png.
// create_directories does nothing for a folder that already exists, so every picture may call
// this.
UnicodeString artifact(const char16_t* name) {
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    return folder + u"/" + name + u".png";
}

// Runs a real TLayoutFloating against fake hosts. The panel owns the core while it lives, so a
// test that frees the panel must set the pointer to null and leave the fixture's core alone from
// then on.
class LayoutPanelTest : public LayoutGLScene {
protected:
    // Application outlives a single test, hence the check before it is initialized. The hosts are
    // in place before makePanel, so the panel's constructor already finds the fake window and cell
    // list.
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        gxWatchMouseEvents();
        MoGetControllerHosts().mainWindow = &window;
        MoGetControllerHosts().cellList = &cellList;
        window.visiblePanes.insert("Layout");
        makePanel();
    }
    // The menu chooser goes first, since recordMenus gives it a pointer to this fixture. The panel
    // is freed while the hosts still point at live fakes, and those pointers are cleared
    // afterwards, before the fakes themselves are destroyed with the fixture.
    void TearDown() override {
        MoUiTest::SetPopupMenuChooser(nullptr);
        if (panel) panel->Free();
        MoGetControllerHosts().mainWindow = nullptr;
        MoGetControllerHosts().cellList = nullptr;
    }
    // The panel takes the scene's core: from here on the holder is its.
    void makePanel() {
        // The constructor adopts the core the scene has already made. Giving up the holder right
        // after it, without deleting anything, keeps the scene from destroying the same core a
        // second time.
        panel = new TLayoutFloating(nullptr);
        holder.release();
        // Fills the tool bar from the shell. The tool popup clones these buttons later, so without
        // this step the Space test would count none.
        gGxGuiShell->BuildToolBar(u"Layout", panel->ToolBarLayout);
        panel->SetBounds(0, 0, 640, 520);
        // Set again for each panel made, so that after a test replaces its panel the fake window
        // does not hand out the freed one.
        window.window = panel;
    }
    // Shown and active, so that context menus open at the mouse.
    void showActive() {
        panel->Show();
        MoWidgetOfForm(panel)->activateWindow();
        panel->Activate();
        MoUiTest::ProcessEvents(20);
    }
    // What the next context menu showed: its items' commands.
    void recordMenus() {
        // The list is cleared at each opening, so it describes the last menu only. Returning null
        // chooses no item: the menu is seen but none of its commands runs.
        MoUiTest::SetPopupMenuChooser([this](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            shownMenu.clear();
            for (TMenuItem* item : items) shownMenu.push_back(item->TagString());
            return nullptr;
        });
    }
    // Asks the shell and not the panel, so the tests see the state that tool bar and menus are
    // drawn from.
    bool enabled(const char16_t* command) const { return gGxGuiShell->IsCommandEnabled(command); }
    bool checked(const char16_t* command) const { return gGxGuiShell->IsCommandChecked(command); }

    PaneWindow window{&log};
    DraggingCellList cellList;
    TLayoutFloating* panel = nullptr;
    std::vector<UnicodeString> shownMenu;
};

TEST_F(LayoutPanelTest, OnePanelHoldsTheOneCoreAndDestroyingItDestroysTheCore) {
    EXPECT_EQ(LayoutFloating, panel);
    EXPECT_EQ(panel->core, &core) << "the core that existed is taken over";
    EXPECT_EQ(MoGetControllerHosts().layout, panel) << "the controller reaches the canvas through the pane";
    // The panel, not the core it stands in front of, answers every command of the layout.
    for (const MoCommandTest& test : MoCommandTests()) {
        // Walks the operations each command needs and checks those of the "layout" slot. A command
        // added to the table with a layout operation the panel does not answer fails here under
        // the operation's name.
        for (const MoHostOperationRef& operation : test.needs) {
            if (std::string(operation.slot) == "layout") {
                EXPECT_TRUE(MoHostImplements(operation)) << MoHostOperationText(operation);
            }
        }
    }
    // A second panel must be refused by throwing the int 0. Another int leaves the flag false, and
    // an exception of another type is not caught here, so both fail the test.
    bool threw = false;
    try {
        new TLayoutFloating(nullptr);
    } catch (int value) {
        threw = value == 0;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(LayoutFloating, panel) << "the first stays";

    panel->Free();
    // TearDown frees whatever panel is left, so the pointer must be null once the test has freed
    // it.
    panel = nullptr;
    EXPECT_EQ(MoLayoutCoreHolder::myInst, nullptr) << "the holder went with the core, once";
    EXPECT_EQ(MoGetControllerHosts().layout, nullptr);
    // With the layout host gone the dispatcher reports what the command lacks as slot and
    // operation, instead of calling through a dead pointer.
    EXPECT_EQ(MoCommandDispatcher::MissingOperation(u"LoZoomIn").ToUtf8(), "layout.ZoomIn");
    EXPECT_FALSE(MoEditOperations::viewToLayoutPos) << "nothing calls into the freed core";
    EXPECT_EQ(LayoutFloating, nullptr);
}

TEST_F(LayoutPanelTest, RebuildFollowsTheAnimationTheModeAndTheOptions) {
    // One option is off and the other on, so a mark that is stuck at either value, or not
    // refreshed at all, fails one of the two checks below.
    options.layoutViewSettings.showGrid = false;
    options.layoutViewSettings.boneDisp = true;
    panel->Rebuild(nullptr);
    EXPECT_FALSE(panel->ContentLayout->Enabled());
    EXPECT_FALSE(panel->ToolBarLayout->Enabled());
    EXPECT_EQ(window.title, u"") << "no animation, none played";
    EXPECT_FALSE(checked(u"LoToggleShowGrid")) << "the marks follow the options without an animation too";
    EXPECT_TRUE(checked(u"LoToggleBoneDisp"));
    EXPECT_TRUE(panel->rebuiltOnce);

    open();   // walk, outside setup mode
    EXPECT_TRUE(panel->ContentLayout->Enabled());
    EXPECT_TRUE(enabled(u"LoDeformDragMode"));
    EXPECT_FALSE(enabled(u"LoBoneCreateMode"));
    EXPECT_FALSE(enabled(u"LoToggleManualWeight"));
    EXPECT_FALSE(enabled(u"LoBtWeightSet"));

    // The same four commands are checked on both sides of the switch. Each must flip, the drag
    // mode to disabled and the bone and weight commands to enabled.
    gController.ToggleSetupMode();   // rebuilds the pane
    ASSERT_TRUE(core.isSetupModeNow());
    EXPECT_FALSE(enabled(u"LoDeformDragMode"));
    EXPECT_TRUE(enabled(u"LoBoneCreateMode"));
    EXPECT_TRUE(enabled(u"LoToggleManualWeight"));
    EXPECT_TRUE(enabled(u"LoBtWeightSet"));
}

TEST_F(LayoutPanelTest, TheTitleShowsZoomAndCanvasSize) {
    walk->settings.canvasSize = MoIntPoint(640, 480);
    // The zoom is a factor, the title a percentage: 0.5 shows as 50%. The size comes from the
    // animation's settings and not from the panel's own bounds.
    core.camera.zoom = 0.5f;
    panel->updatePaneTitle(walk);
    EXPECT_EQ(window.title, u"(50%) 640 x 480");
}

TEST_F(LayoutPanelTest, FloatingRecordsTheBoundsOnceAndRestoresThem) {
    // The height of 150 is below the minimum on purpose. The record keeps 150 as it was found
    // while the form itself grows to 200, which shows that recording comes before the correction.
    panel->SetBounds(30, 40, 500, 150);
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->floatingBounds, MoRectOf<int>(30, 40, 500, 150)) << "the first float records";
    EXPECT_EQ(panel->Height(), 200) << "never below 200";
    // Stands for the size the pane had while docked. The second float must ignore it and go back
    // to left 30 and width 500 from the record.
    panel->SetBounds(0, 0, 900, 700);   // docked meanwhile
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->Left(), 30);
    EXPECT_EQ(panel->Width(), 500);
    // The form is 200 high by now, so the record changes from 500 x 150 to 500 x 200. Docking has
    // to store the bounds before the dock changes them.
    panel->onFloatingChanged(false);
    EXPECT_EQ(panel->floatingBounds, MoRectOf<int>(30, 40, 500, 200)) << "docking records what floated";
    panel->ResetWindowSettings();
    EXPECT_EQ(panel->floatingBounds, MoRectOf<int>(0, 0, 0, 0));
}

TEST_F(LayoutPanelTest, EditModesAndTheGizmoFollowTheirCommands) {
    open();
    panel->SetEditModeGizmoSRT();
    EXPECT_EQ(core.editMode, EDITMODE_GIZMO);
    EXPECT_TRUE(checked(u"LoToggleShowGizomoSRT"));
    // Setting a mode that is already on is how it is turned off, so callers cannot use this method
    // to make sure the gizmo is on.
    panel->SetEditModeGizmoSRT();
    EXPECT_EQ(core.editMode, EDITMODE_NONE) << "the same mode twice turns the tools off";
    EXPECT_FALSE(checked(u"LoToggleShowGizomoSRT") || checked(u"LoShowGizomoScale") || checked(u"LoVertexMode"));

    // Deform dragging takes the gizmo away even while its command is checked.
    panel->SetEditModeGizmoSRT();
    // Two states are kept apart here: the checked command, which is remembered, and the core's
    // edit mode, which is EDITMODE_NONE while dragging is on. The second toggle restores the mode
    // from the remembered mark.
    panel->ToggleDeformDragMode();
    EXPECT_TRUE(checked(u"LoDeformDragMode"));
    EXPECT_FALSE(enabled(u"LoToggleShowGizomoSRT"));
    EXPECT_EQ(core.editMode, EDITMODE_NONE);
    panel->ToggleDeformDragMode();
    EXPECT_TRUE(enabled(u"LoToggleShowGizomoSRT"));
    EXPECT_EQ(core.editMode, EDITMODE_GIZMO) << "the checked gizmo comes back";
}

TEST_F(LayoutPanelTest, OptionTogglesFlipValueAndMarkTogether) {
    open();
    // The starting value is read and not assumed. Toggling twice covers both directions and leaves
    // the option as it was.
    const bool before = options.layoutViewSettings.showGrid;
    panel->ShowGrid();
    EXPECT_EQ(options.layoutViewSettings.showGrid, !before);
    EXPECT_EQ(checked(u"LoToggleShowGrid"), !before);
    panel->ShowGrid();
    EXPECT_EQ(options.layoutViewSettings.showGrid, before);
    EXPECT_EQ(checked(u"LoToggleShowGrid"), before);

    // Through the dispatcher, which reaches the panel as the layout host.
    const bool parental = core.isParentalRelation();
    // The dispatcher finds the panel through the controller's layout host, so this also covers the
    // way from a command's name to the panel's method. The core's answer and the shell's mark must
    // change together.
    MoCommandDispatcher().dispatchCommand(u"LoToggleParentalRelation");
    EXPECT_EQ(core.isParentalRelation(), !parental);
    EXPECT_EQ(checked(u"LoToggleParentalRelation"), !parental);
}

TEST_F(LayoutPanelTest, OpeningTheWeightWindowTurnsAutomaticWeightsOff) {
    // Must exist before the dialog is opened: it stands in for the weight window and records the
    // calls it gets as text, such as "Open(0)".
    LayoutWeightWindow weights;
    const MoTestFolder folder;
    const std::string logPath = folder.file("layout-panel-test.log");
    // Sends the log to a file of its own, so the count below sees the lines of this one action and
    // nothing logged earlier.
    setLogFilePath(UnicodeString::FromUtf8(logPath));
    // Switched on first, since otherwise the change to off could not be seen and the log line
    // might have no reason to appear.
    options.layoutViewSettings.autoWeight = true;
    panel->ShowManualWeightDialog();
    EXPECT_FALSE(options.layoutViewSettings.autoWeight);
    EXPECT_FALSE(checked(u"LoToggleAutoWeight"));
    EXPECT_EQ(weights.calls, std::vector<std::string>{"Open(0)"});
    std::ifstream file(logPath);
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, 1) << "one information line";
    // The path is reset while the test folder still exists, so later logging does not aim at a
    // file in a folder that belongs to a finished test.
    setLogFilePath(UnicodeString());

    panel->HideManualWeightDialog();
    EXPECT_EQ(weights.calls.back(), "Close");
}

TEST_F(LayoutPanelTest, NumberDialogsKeepTheirLimitsAndCancelChangesNothing) {
    open();
    // Takes the message boxes for the length of the test. The range message is recorded and
    // counted rather than shown to nobody.
    MoRecordingMessagePresenter messages;
    // The dialog runs modally inside ChangeGridSize and ChangeIKLink, which return after it has
    // closed. Each answer must therefore be queued with Later before the call; after it would be
    // too late.
    auto* box = new TInputBoxDlg(nullptr);
    // Typed, confirmed with the button (a value outside the limits is
    // corrected and offered again), then confirmed as corrected.
    const auto typeAndConfirm = [box](const char16_t* text) {
        MoUiTest::Later([box, text] {
            box->Edit1->SetText(text);
            // Confirming an out-of-range value corrects the text and keeps the dialog open. The
            // Return key is queued from inside this callback so that it arrives after the
            // correction and confirms the corrected number.
            MoUiTest::Click(box->Button1);
            MoUiTest::Later([box] { MoUiTest::KeyPress(box, vkReturn); });
        });
    };
    // Opening the animation may have left the pack modified. Clearing the mark makes it clear that
    // cancelling does not set it and that a changed grid size does.
    pack->setDirty(false);
    const int before = walk->settings.gridSize;
    MoUiTest::Later([box] { box->SetModalResult(mrCancel); });
    panel->ChangeGridSize();
    EXPECT_EQ(walk->settings.gridSize, before);
    EXPECT_FALSE(pack->isModified());

    // 999 is above the grid's upper limit, so the dialog offers 256, and the queued Return accepts
    // that.
    typeAndConfirm(u"999");
    panel->ChangeGridSize();
    EXPECT_EQ(walk->settings.gridSize, 256);
    EXPECT_EQ(messages.requests().size(), 1u) << "the range was shown";
    EXPECT_TRUE(pack->isModified()) << "closing asks to save it";
    EXPECT_EQ(undoSteps(), 0) << "no undo record";

    // Checks both ends of the IK range: 0 is raised to 1, and further down 40 is lowered to 16.
    // The cancelled run after them must leave the 16 alone.
    typeAndConfirm(u"0");
    panel->ChangeIKLink();
    EXPECT_EQ(core.ikDepth, 1);
    typeAndConfirm(u"40");
    panel->ChangeIKLink();
    EXPECT_EQ(core.ikDepth, 16);
    MoUiTest::Later([box] { box->SetModalResult(mrCancel); });
    panel->ChangeIKLink();
    EXPECT_EQ(core.ikDepth, 16);
    box->Free();
}

TEST_F(LayoutPanelTest, WithNoProjectADoubleClickOpensAProject) {
    int opens = 0;
    shell.onCommand(u"OpenProject", [&] { ++opens; });
    showActive();
    // A single click must do nothing, and the double click must send the command once, although it
    // is itself made of more than one press.
    MoUiTest::Click(panel->OpenGLDrawer);
    EXPECT_EQ(opens, 0);
    MoUiTest::DoubleClick(panel->OpenGLDrawer);
    EXPECT_EQ(opens, 1);
}

TEST_F(LayoutPanelTest, SpaceOpensTheToolPopupOnceOverTheSurfaceOnly) {
    open();
    showActive();
    panel->SetFocused(panel->OpenGLDrawer);
    Word space = vkSpace;
    char16_t blank = u' ';
    // Shift is the probe in this test. A key that reaches the core leaves EXKEY_SHIFT in
    // exKeyState, while one the panel keeps for the popup leaves it at 0.
    const TShiftState shifted{ssShift};

    // Outside the surface: no popup, and the key does not reach the core.
    MoSetMousePos(panel->OpenGLDrawer->LocalToScreen(TPointF(-20, -20)));
    core.exKeyState = 0;
    panel->OpenGLDrawerKeyDown(panel->OpenGLDrawer, space, blank, shifted);
    EXPECT_FALSE(panel->toolPopupKeyHeld);
    EXPECT_EQ(core.exKeyState, 0u);

    // The pointer's screen position, not the focus, decides whether Space opens the popup. The
    // focus is on the drawing surface in both cases.
    MoSetMousePos(panel->OpenGLDrawer->LocalToScreen(TPointF(40, 40)));
    // The first press only arms the timer and marks the key as held. The popup itself appears when
    // the timer fires, and the key is not passed on to the core.
    panel->OpenGLDrawerKeyDown(panel->OpenGLDrawer, space, blank, shifted);
    EXPECT_TRUE(panel->toolPopupKeyHeld);
    EXPECT_TRUE(panel->ToolPopupShowTimer->Enabled());
    EXPECT_EQ(core.exKeyState, 0u);
    EXPECT_GT(panel->toolPopup->CloneCount(), 20) << "the tool bar's buttons";
    // The timer shows the popup only if the layout is still the active pane, so the fake window
    // has to say so before events are processed.
    window.pane = u"Layout";
    MoUiTest::ProcessEvents(40);
    EXPECT_TRUE(panel->toolPopup->Visible()) << "shown after 10 ms while the pane has the focus";
    // Repeats go to the core.
    panel->OpenGLDrawerKeyDown(panel->OpenGLDrawer, space, blank, shifted);
    EXPECT_EQ(core.exKeyState, EXKEY_SHIFT);
    // The release hides the popup and clears the held mark. Without the latter the next Space
    // would count as a repeat and go to the core.
    panel->OpenGLDrawerKeyUp(panel->OpenGLDrawer, space, blank, {});
    EXPECT_FALSE(panel->toolPopup->Visible());
    EXPECT_FALSE(panel->toolPopupKeyHeld);

    // Another pane taking over ends the held key.
    panel->OpenGLDrawerKeyDown(panel->OpenGLDrawer, space, blank, shifted);
    ASSERT_TRUE(panel->toolPopupKeyHeld);
    // No events have run since the press, so the timer is still waiting. Cancelling must stop it
    // as well, or the popup would open over a pane that has already lost the input.
    panel->cancelMouseAndKeyOperation();
    EXPECT_FALSE(panel->toolPopupKeyHeld);
    EXPECT_FALSE(panel->ToolPopupShowTimer->Enabled());
    EXPECT_FALSE(panel->toolPopup->Visible());

    // With "nouse" Space is a key like any other; unknown values open nothing either.
    for (const char16_t* value : {u"nouse", u"onWhatever"}) {
        options.setValue<UnicodeString>(u"layout.layoutPopup", value);
        // Cleared in each round, because EXKEY_SHIFT left over from the round before would let a
        // swallowed key pass for a delivered one.
        core.exKeyState = 0;
        panel->OpenGLDrawerKeyDown(panel->OpenGLDrawer, space, blank, shifted);
        EXPECT_FALSE(panel->toolPopupKeyHeld) << toUtf8String(value);
        EXPECT_EQ(core.exKeyState, EXKEY_SHIFT) << toUtf8String(value);
    }
}

// The shown tool popup is a pop-up window: the window system gives it the
// keyboard, but its keys are the pane's it opened over. A repeat of Space
// reaches the canvas's core and the release of Space closes the popup, as
// it would over the canvas; Escape closes it too.
TEST_F(LayoutPanelTest, TheToolPopupPassesItsKeysToThePaneItOpenedOver) {
    open();
    showActive();
    panel->SetFocused(panel->OpenGLDrawer);
    MoSetMousePos(panel->OpenGLDrawer->LocalToScreen(TPointF(40, 40)));
    window.pane = u"Layout";
    const auto openPopup = [&] {
        // Fresh key variables for each opening, so nothing a handler does to them carries over to
        // the next press.
        Word space = vkSpace;
        char16_t blank = u' ';
        panel->OpenGLDrawerKeyDown(panel->OpenGLDrawer, space, blank, TShiftState{ssShift});
        MoUiTest::ProcessEvents(40);
    };
    openPopup();
    ASSERT_TRUE(panel->toolPopup->Visible());
    // Cleared after the popup has opened, so that a shift seen later can come only from the key
    // sent to the popup.
    core.exKeyState = 0;
    // KeyPress sends a press and a release. The press is the repeat that the core sees, and the
    // release is what closes the popup, so one call checks both halves.
    MoUiTest::KeyPress(panel->toolPopup, vkSpace, {ssShift});
    EXPECT_EQ(core.exKeyState, EXKEY_SHIFT) << "the repeated press went to the core";
    EXPECT_FALSE(panel->toolPopup->Visible()) << "the release closed it";
    EXPECT_FALSE(panel->toolPopupKeyHeld);

    openPopup();
    ASSERT_TRUE(panel->toolPopup->Visible());
    // Sent while Space still counts as held: Escape has to close the popup without waiting for
    // that release.
    MoUiTest::KeyPress(panel->toolPopup, vkEscape);
    EXPECT_FALSE(panel->toolPopup->Visible());
}

TEST_F(LayoutPanelTest, ARightClickOpensTheMenuOfWhereAndHowTheCanvasIsUsed) {
    LayoutWeightWindow weights;
    open();
    showActive();
    recordMenus();
    // Returns the first command of the menu that the press opened, which is enough to tell the
    // menus apart, or an empty string if none opened. The move comes first so that the pointer is
    // where the menu is asked for.
    const auto rightClick = [&](TPointF at) {
        shownMenu.clear();
        MoUiTest::MouseMove(panel->OpenGLDrawer, at);
        MoUiTest::MouseDown(panel->OpenGLDrawer, at, mbRight);
        MoUiTest::MouseUp(panel->OpenGLDrawer, at, mbRight);
        return shownMenu.empty() ? UnicodeString() : shownMenu.front();
    };
    EXPECT_EQ(rightClick({300, 300}), u"CutPart") << "the ordinary menu";
    // From here on the settings pile up without being reset, and that is what shows the
    // precedence: the ruler's menu wins while manual weights are on, and a sequence suppresses the
    // menu with both of them still on.
    options.layoutViewSettings.manualWeight = true;
    weights.editable = true;
    EXPECT_EQ(rightClick({300, 300}), u"LoChangeManualWeightModeBrush") << "direct mode";
    weights.editable = false;
    EXPECT_EQ(rightClick({300, 300}), u"LoChangeManualWeightModeDirect") << "brush mode";
    options.layoutViewSettings.showRuler = true;
    // x = 5 lies on the ruler at the left edge, whereas the other clicks at x = 300 are well
    // inside the canvas.
    EXPECT_EQ(rightClick({5, 300}), u"LoDeleteGuideline") << "on the ruler, before the weight menus";
    walk->isSequenceAnime = true;
    EXPECT_EQ(rightClick({300, 300}), u"") << "a sequence's play animation has no menu";
    walk->isSequenceAnime = false;
}

TEST_F(LayoutPanelTest, TheBoneMenuListsTheBonesInIndexOrderEveryTime) {
    LayoutWeightWindow weights;
    weights.enable = true;
    // Given out of order on purpose. The menu must list 0, 2, 5, each command carrying the bone's
    // index after the "@" and not its row, so row 2 is "@5" and reads "tail".
    weights.bones = {{5, u"tail"}, {0, u"hip"}, {2, u"knee"}};
    // Bone 2 is the current one and lands in row 1 of the sorted list, which is why the loop
    // expects the check mark at i == 1.
    weights.bone = 2;
    for (int opening = 0; opening < 2; ++opening) {
        panel->ShowManualWeightDirectContextMenu();
        TMenuItem* group = gGxGuiShell->FindMenuItem(u"LoManualWeightBoneGroup1");
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->ItemsCount(), 3) << "no duplicates on reopening";
        const char16_t* commands[] = {u"LoManualWeightBoneGroup@0", u"LoManualWeightBoneGroup@2",
                                      u"LoManualWeightBoneGroup@5"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(group->Items(i)->TagString(), commands[i]);
            EXPECT_EQ(group->Items(i)->IsChecked(), i == 1);
        }
        EXPECT_EQ(group->Items(2)->Text(), u"tail");
    }
    EXPECT_TRUE(enabled(u"LoManualWeightBoneGroup"));
    // With no bones the old rows must be removed, not merely disabled, or the menu would go on
    // offering bones of the previous mesh.
    weights.bones.clear();
    panel->ShowManualWeightDirectContextMenu();
    EXPECT_FALSE(enabled(u"LoManualWeightBoneGroup"));
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"LoManualWeightBoneGroup1")->ItemsCount(), 0);

    // The paint/erase item names the mode it switches to.
    weights.erase = true;
    panel->ShowManualWeightBrushContextMenu();
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"LoSwitchManualWeightPaintAndErase")->Text(),
              gGxGuiShell->StringTable(u"ManualWeightPaint"));
    // The index is taken from the command's name alone. The bone list is empty by now, yet 5 still
    // reaches the weight window.
    MoCommandDispatcher().dispatchCommand(u"LoManualWeightBoneGroup@5");
    EXPECT_EQ(weights.calls.back(), "ChangeBone(5)");
}

// A press whose release the canvas never saw (a message box of the command
// it ran took the pointer) ends at the next move with no button held: the
// area selection it armed follows no pointer. A move with the button held
// goes on with the press.
TEST_F(LayoutPanelTest, APressWhoseReleaseWentElsewhereEndsAtTheNextMoveWithoutAButton) {
    open();
    showActive();
    MoGLImageHost view(panel->OpenGLDrawer);
    // Nothing is under the pointer here, so the press arms an area selection. The buttons still
    // held are passed along with each event, and the later moves are judged by them.
    view.MouseDown(MoGLMouseButton::Left, MoGLShift::Left, 100, 100);
    ASSERT_EQ(core.mouseOperation, OP_AREA_SELECT);
    view.MouseMove(MoGLShift::Left, 110, 110);
    EXPECT_EQ(core.mouseOperation, OP_AREA_SELECT) << "held: still the press";
    // The release goes to a box over the pane.
    TForm box(nullptr);
    auto* inside = new TRectangle(&box);
    inside->SetParent(&box);
    inside->SetBounds(0, 0, 50, 50);
    box.Show();
    // Sent to the rectangle on the other form, so the canvas gets no release and still believes
    // the button is down.
    MoUiTest::MouseUp(inside, {10, 10});
    box.Hide();
    // The 0 says that no button is held. This is the one sign the canvas gets that its press is
    // over, and both the operation and the undo group have to end on it.
    view.MouseMove(0, 200, 160);
    EXPECT_EQ(core.mouseOperation, OP_NONE);
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
}

// The right button opens the canvas's menus and never reaches the core: a
// left drag that a right press cuts off ends as its release would before
// the menu shows, for the ordinary menu, the ruler's and the two weight
// modes' menus. What the canvas shows is stored, one undo step; the
// releases the menu had, and the moves after, change nothing more.
TEST_F(LayoutPanelTest, ADragARightPressCutsOffIsStoredBeforeItsMenuShows) {
    using K = MoAttributeKind;
    LayoutWeightWindow weights;
    MoPart* box = addPart(u"box");
    // With an 800 x 600 view the layout's origin is at view (400, 300). The box, centred on x =
    // 200 and 100 wide, is centred on view x = 600, with its right edge at 650.
    key(box, K::POSX, 0, 200);
    key(box, K::SIZX, 0, 100);
    key(box, K::SIZY, 0, 100);
    MoPart* sheet = addMeshPart(u"sheet");
    open();
    showActive();
    viewSize(800, 600);
    // Sets everything a case depends on, including switching off the ruler that another case
    // turned on. The mode changes before the evaluation, and the selection comes last, so it is
    // made on parts already evaluated for that mode.
    auto modes = [&](bool weightsOn, bool editable, MoPart* current) {
        options.layoutViewSettings.showRuler = false;
        options.layoutViewSettings.manualWeight = weightsOn;
        weights.editable = editable;
        gController.ChangeSetupMode(weightsOn);
        evaluate();
        select({current}, current);
    };
    struct Case {
        // One row for each drag: how to prepare it, where it goes, and which menu must open. The
        // stored function is called again at each stage, so it has to read the current state and
        // not a value captured earlier.
        const char* what;
        std::function<void()> setUp;
        TPointF from, to;     // view points: 400 + x, 300 - y
        std::uint32_t keys;
        const char16_t* menu;  // the first command of the menu shown
        std::function<bool()> stored;
        int steps;  // of undo (the weight window keeps its own)
    } cases[] = {
        {"a scale handle, the ordinary menu", [&] { modes(false, false, box); }, {650, 300}, {700, 300}, 0,
         u"CutPart", [&] { return keyValue(box, K::SCLX, 0) == 2; }, 1},
        {"a move by 595 into the ruler (the first 6 before the drag starts), the ruler's menu",
         [&] {
             modes(false, false, box);
             options.layoutViewSettings.showRuler = true;
         },
         {600, 300}, {5, 300}, 0, u"LoDeleteGuideline", [&] { return keyValue(box, K::POSX, 0) == -389; }, 1},
        {"the weight brush, its menu", [&] { modes(true, false, sheet); }, {400, 300}, {410, 295}, 0,
         u"LoChangeManualWeightModeDirect",
         [&] { return !weights.calls.empty() && weights.calls.back() == "OnWeightPaintCommit(4)"; }, 0},
        {"a vertex rectangle, the direct weight menu", [&] { modes(true, true, sheet); }, {360, 280},
         {410, 310}, MoGLShift::Shift, u"LoChangeManualWeightModeBrush",
         [&] { return core.partsSelecter.selectedVertices == std::vector<int>{4}; }, 0},
    };
    MoGLImageHost view(panel->OpenGLDrawer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        weights.calls.clear();
        // Counted after the setup, so anything that changing mode or selection might record is not
        // mistaken for the drag's own step.
        const int before = undoSteps();
        // A move with no button comes first, as with a real pointer, so the canvas knows what it
        // is over before the press.
        view.MouseMove(c.keys, c.from.X, c.from.Y);
        view.MouseDown(MoGLMouseButton::Left, c.keys | MoGLShift::Left, c.from.X, c.from.Y);
        // A first step past the drag threshold, then the way there.
        const float dx = c.to.X - c.from.X, dy = c.to.Y - c.from.Y, length = std::hypot(dx, dy);
        // Six pixels along the line to the target, whatever its direction. This stretch starts the
        // drag and is not part of the result: from 600 to 5 the first step ends at 594, leaving 5
        // - 594 = -589, and 200 - 589 gives the -389 expected.
        view.MouseMove(c.keys | MoGLShift::Left, c.from.X + 6 * dx / length, c.from.Y + 6 * dy / length);
        view.MouseMove(c.keys | MoGLShift::Left, c.to.X, c.to.Y);
        ASSERT_NE(core.mouseOperation, OP_NONE);
        // Nothing may be stored while the drag is running. Without this check a value written too
        // early would make the later checks pass for the wrong reason.
        ASSERT_FALSE(c.stored());
        UnicodeString menu;
        bool storedAtMenu = false;
        int stepsAtMenu = 0;
        // The state is sampled inside the chooser, which runs as the menu opens. Checking after
        // the right press would not tell whether the drag was stored before the menu or after it.
        MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            menu = items.empty() ? UnicodeString() : items.front()->TagString();
            storedAtMenu = c.stored() && core.mouseOperation == OP_NONE && !MoUndoBuffer::isGrouping();
            stepsAtMenu = undoSteps();
            return nullptr;
        });
        // The menu opens where the view's press event was.
        const TPointF screen = panel->OpenGLDrawer->LocalToScreen(c.to);
        // The left button is listed among the buttons held, since it was never released. The
        // screen position matters too, because the menu opens there.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.to.X, c.to.Y), QPointF(screen.X, screen.Y),
                          Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        view.SetCurrentMouseEvent(&press);
        view.MouseDown(MoGLMouseButton::Right, c.keys | MoGLShift::Left | MoGLShift::Right, c.to.X, c.to.Y);
        // The view holds a pointer to an event that lives in this round of the loop, so it is
        // cleared before the event goes out of scope.
        view.SetCurrentMouseEvent(nullptr);
        // The chooser refers to local variables of this round and must not outlive them.
        MoUiTest::SetPopupMenuChooser(nullptr);
        EXPECT_EQ(menu, c.menu);
        EXPECT_TRUE(storedAtMenu) << "stored before the menu shows";
        // No button is held and the pointer is somewhere else. If the drag were still alive, this
        // move would shift the stored value or add another step.
        view.MouseMove(0, c.to.X + 30, c.to.Y + 20);
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(core.mouseOperation, OP_NONE);
        // The scale and the move add one undo step each. The weight cases expect 0 here, so an
        // extra step in the shared undo buffer fails as well.
        EXPECT_EQ(stepsAtMenu, before + c.steps);
        EXPECT_EQ(undoSteps(), before + c.steps) << "nothing more after the menu";
        EXPECT_FALSE(gIsMouseDragging);
    }
}

// A bone drawn from a press is one step with the drag that sets its tip,
// and its group ends with that drag also when the release never comes: a
// modal run takes the pointer, or the pane goes.
TEST_F(LayoutPanelTest, ABoneDrawnFromAPressLeavesNoGroupOpenWithoutItsRelease) {
    MoPart* shoulder = addPart(u"shoulder", MoPartType::joint);
    open();
    // Pressing on the canvas asks for the bone by command. The test answers it by adding an
    // armature as last child of the current part, which is why the shoulder is selected before
    // each press.
    shell.onCommand(u"AddBonePart", [] {
        gEditOperations->CreatePart(u"bone", MoPartType::armature, gController.getPart_(),
                                    MoTreeInsertPosition::LastChild, nullptr, nullptr, nullptr);
    });
    gController.ChangeSetupMode(true);
    options.layoutViewSettings.boneCreateMode = true;
    showActive();
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"a modal run takes the pointer", [] { MoModalRun run; }},
        {"the pane closed", [&] {
             panel->Free();
             // Closing the pane takes the core with it, so this case has to be the last. The null
             // pointer makes the check at the end of the loop, and TearDown, leave the panel
             // alone.
             panel = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewSize(800, 600);
        evaluate();
        select({shoulder}, shoulder);
        const int before = undoSteps();
        MoUiTest::MouseDown(panel->OpenGLDrawer, {100, 100});
        ASSERT_EQ(core.mouseOperation, OP_BONE_TIP);
        // A small step gets the drag going and the next one places the tip, so that the bone is
        // really being drawn when it is interrupted.
        MoUiTest::MouseMove(panel->OpenGLDrawer, {106, 106}, TShiftState{ssLeft});
        MoUiTest::MouseMove(panel->OpenGLDrawer, {130, 140}, TShiftState{ssLeft});
        // Makes sure a group was open before the interruption. Otherwise finding none afterwards
        // would prove nothing.
        ASSERT_TRUE(MoUndoBuffer::isGrouping());
        c.end();
        EXPECT_FALSE(MoUndoBuffer::isGrouping());
        // Creating the bone and dragging its tip both change the animation, but undo has to take
        // them back together.
        EXPECT_EQ(undoSteps(), before + 1) << "the bone is one step";
        // After the pane has closed there is no core left to ask, so the operation is checked only
        // while the panel exists.
        if (panel) {
            EXPECT_EQ(core.mouseOperation, OP_NONE);
        }
    }
}

// The canvas's pointer comes through its GL view, a native window of its
// own: a drag there whose pointer a modal run takes (the save question
// that Ctrl+O shows while the button is held) is committed as its release
// would commit it, before the run shows anything. The release that the
// run's window had, and the moves after, change nothing more.
TEST_F(LayoutPanelTest, ADragOnTheGLViewThatAModalRunCutsOffIsCommittedBeforeTheRunShows) {
    MoPart* part = addPart(u"part");
    // The part gets a size so that it can be hit at the view's centre, but no POSX key. Its
    // position therefore reads as NaN until the drag is stored, which shows clearly when that
    // happens.
    key(part, MoAttributeKind::SIZX, 0, 100);
    key(part, MoAttributeKind::SIZY, 0, 100);
    open();
    showActive();
    viewSize(800, 600);
    evaluate();
    select({part}, part);
    TImage* drawer = panel->OpenGLDrawer;
    // The drawing surface belongs to the panel and outlives the view made below, so its own resize
    // handler is kept and put back once that view is gone.
    const TNotifyEvent resize = drawer->OnResize;
    {
        MoGLImageHost view(drawer);
        const int before = undoSteps();
        view.MouseDown(MoGLMouseButton::Left, MoGLShift::Left, 400, 300);
        view.MouseMove(MoGLShift::Left, 395, 300);
        // The first move to 395 starts the drag and is not counted. From there to 347 is -48, the
        // key expected below.
        view.MouseMove(MoGLShift::Left, 347, 300);
        ASSERT_EQ(core.mouseOperation, OP_MOVE);
        ASSERT_TRUE(std::isnan(keyValue(part, MoAttributeKind::POSX, 0)));
        {
            // The drag has to be committed by the time this constructor returns. The checks are
            // inside the block because a commit made when the run ends would come too late.
            MoModalRun run;
            EXPECT_FLOAT_EQ(keyValue(part, MoAttributeKind::POSX, 0), -48) << "stored as the run begins";
            EXPECT_FALSE(MoUndoBuffer::isGrouping());
            EXPECT_EQ(core.mouseOperation, OP_NONE);
        }
        EXPECT_EQ(undoSteps(), before + 1);
        // A release that arrives after the commit. The operation is already over, so neither it
        // nor the move that follows may write a key or add a step.
        view.MouseUp(MoGLMouseButton::Left, MoGLShift::Left, 347, 300);
        view.MouseMove(0, 330, 310);
        EXPECT_FLOAT_EQ(keyValue(part, MoAttributeKind::POSX, 0), -48);
        EXPECT_EQ(undoSteps(), before + 1) << "one step";
    }
    drawer->OnResize = resize;
}

TEST_F(LayoutPanelTest, TheSameCursorTwiceChangesItOnceAndANewPanelTakesItsOwn) {
    setCanvasCursor(crHandPoint, nullptr);
    EXPECT_EQ(panel->OpenGLDrawer->Cursor(), crHandPoint);
    // Changes the cursor behind the panel's back, so that a second request for the same one shows
    // whether it was applied again or skipped.
    panel->OpenGLDrawer->SetCursor(crDefault);
    setCanvasCursor(crHandPoint, nullptr);
    EXPECT_EQ(panel->OpenGLDrawer->Cursor(), crDefault) << "nothing applied the second time";
    // A different cursor is applied at once, so the skip depends on the last request and not on
    // what the surface currently shows.
    setCanvasCursor(crArrow, nullptr);
    EXPECT_EQ(panel->OpenGLDrawer->Cursor(), crArrow);

    // What a panel applied is its own: the next panel's canvas takes the
    // cursor it starts with, also the one the last panel had.
    setCanvasCursor(crSizeAll, nullptr);
    panel->Free();
    panel = nullptr;
    // The last requested cursor outlives the panel, but the note of what was applied must not. If
    // it did, the new canvas would skip crSizeAll as already set and keep its default.
    makePanel();
    EXPECT_EQ(panel->OpenGLDrawer->Cursor(), crSizeAll);
}

TEST_F(LayoutPanelTest, ACellDroppedFromTheCellListMakesOnePartWhereItFell) {
    open();
    viewSize(800, 600);
    const std::size_t before = pack->model->getPartList().size();
    // Starts as Copy, so the None expected below must have been written by the handler and cannot
    // be the initial value.
    TDragOperation operation = TDragOperation::Copy;
    panel->ContentLayoutDragOver(panel->ContentLayout, {}, TPointF(450, 250), operation);
    EXPECT_EQ(operation, TDragOperation::None) << "nothing dragged";

    cellList.dragged = &meshCell;
    // The fractions are dropped before the conversion: 450.7 becomes 450 and 450 - 400 = 50, while
    // 250.2 becomes 250 and 300 - 250 = 50. With the fraction kept, 50.7 would miss the tolerance
    // of 0.01 below.
    panel->ContentLayoutDragOver(panel->ContentLayout, {}, TPointF(450.7f, 250.2f), operation);
    EXPECT_EQ(operation, TDragOperation::Copy);
    EXPECT_EQ(pack->model->getPartList().size(), before) << "testing adds nothing";
    panel->ContentLayoutDragDrop(panel->ContentLayout, {}, TPointF(450.7f, 250.2f));
    ASSERT_EQ(pack->model->getPartList().size(), before + 1);
    evaluate();
    // The new part has become the current one, which is how the test gets hold of it without
    // searching the list.
    MoPart* added = gController.getPart_();
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(keyValue(added, MoAttributeKind::POSX, 0), 50, 0.01) << "view 450 is layout 50";
    EXPECT_NEAR(keyValue(added, MoAttributeKind::POSY, 0), 50, 0.01);
    EXPECT_EQ(window.pane, u"Layout");
}

}  // namespace

namespace {

// The pictures: the canvas is drawn off screen at the drawing surface's
// size and shown in it, as the GL view lies over it on screen.
class LayoutPanelViewTest : public LayoutPanelTest {
protected:
    void drawCanvasIntoSurface() {
        // Lets pending layout work finish, because the surface's size is read next and decides the
        // size of everything drawn after it.
        MoUiTest::ProcessEvents(10);
        const int w = int(panel->OpenGLDrawer->Width()), h = int(panel->OpenGLDrawer->Height());
        // Made once for each test and then resized, so a test can draw the docked and the floating
        // pane one after the other.
        if (!gGLViewManager) makeView(640, 560);
        host->SetImageRect(TRectF(0, 0, float(w), float(h)));
        // The scene's own width and height have to follow the surface, since rendering and reading
        // pixels back go by them.
        width = w;
        height = h;
        viewSize(w, h);
        core.updateView();
        render();
        TBitmap bitmap(w, h);
        TBitmapData data;
        // A failed mapping ends this helper but not the test that called it; the failure is still
        // reported.
        ASSERT_TRUE(bitmap.Map(TMapAccess::Write, data));
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<std::uint8_t*>(data.GetScanline(y));
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* rgba = pixel(x, y);
                // Red and blue change places: the rendered pixel is in RGBA order and the bitmap's
                // row in BGRA. Alpha is set to 255 so that the picture is opaque whatever the
                // canvas left there.
                row[x * 4 + 0] = rgba[2];
                row[x * 4 + 1] = rgba[1];
                row[x * 4 + 2] = rgba[0];
                row[x * 4 + 3] = 255;
            }
        }
        // The written pixels are handed back to the bitmap before it is shown, and the row
        // pointers are not used after this.
        bitmap.Unmap(data);
        panel->OpenGLDrawer->SetBitmap(&bitmap);
    }
    // The view goes before the panel takes the core down.
    void TearDown() override {
        destroyView();
        LayoutPanelTest::TearDown();
    }
};

TEST(LayoutPanelHelpers, IsInsideIsHalfOpen) {
    struct Row {
        const char* what;
        int x, y;
        bool inside;
    };
    const Row rows[] = {
        {"left edge", 0, 5, true}, {"right edge", 100, 5, false}, {"last column", 99, 5, true},
        {"bottom edge", 5, 50, false}, {"above", 5, -1, false},
    };
    // The rectangle is 100 wide and 50 high from the origin. Column 99 is inside and column 100 is
    // not, so two rectangles side by side never both claim the same point.
    for (const Row& row : rows) EXPECT_EQ(IsInside(row.x, row.y, 0, 0, 100, 50), row.inside) << row.what;
    const MoVector2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(MoIsPointInPolygon(MoVector2(5, 5), 4, square));
    EXPECT_FALSE(MoIsPointInPolygon(MoVector2(15, 5), 4, square));
}

TEST_F(LayoutPanelViewTest, DockedAndFloatingPane) {
    MoPart* arm = addPart(u"arm", MoPartType::armature);
    arm->boneLength = 140;
    key(arm, MoAttributeKind::POSX, 0, -60);
    key(arm, MoAttributeKind::ROTZ, 0, 35);
    MoPart* pivot = addPart(u"pivot", MoPartType::null);
    key(pivot, MoAttributeKind::POSX, 0, 90);
    key(pivot, MoAttributeKind::POSY, 0, 40);
    options.layoutViewSettings.showRuler = true;
    open();
    select({arm}, arm);

    // The docked picture is taken first. Floating changes the bounds, so the client size is set
    // again before the second one.
    panel->SetClientWidth(420);
    panel->SetClientHeight(583);
    panel->Show();
    drawCanvasIntoSurface();
    EXPECT_TRUE(MoUiTest::GrabToPng(panel, artifact(u"LayoutFloating")));

    panel->SetClientWidth(640);
    panel->SetClientHeight(480);
    window.floating = true;
    panel->onFloatingChanged(true);
    drawCanvasIntoSurface();
    EXPECT_EQ(panel->OpenGLDrawer->Width(), 640);
    // The client area is 480 high and the strip takes 36 of it, leaving 444 for the canvas. The
    // width is not reduced.
    EXPECT_EQ(panel->OpenGLDrawer->Height(), 480 - 36) << "below the tool-bar strip";
    // Checks that the picture could be taken and written. What it shows is left to whoever looks
    // at it.
    EXPECT_TRUE(MoUiTest::GrabToPng(panel, artifact(u"LayoutFloating-floating")));
}

}  // namespace

namespace {

// Answers the file dialogs: the path to choose, or cancel when empty.
class FileChooser {
public:
    FileChooser() {
        // The handler that was installed before is kept and given back by the destructor. The
        // lambda holds a pointer to this object, which therefore must stay where it is while it
        // answers.
        previous = MoSetFilePanel([this](const MoOpenFileDialogParams& params, UnicodeString& path) {
            // Keeps what the dialog was asked with, so that a test can check the filter, and
            // counts cancelled dialogs as well.
            asked = params;
            ++shown;
            path = answer;
            return !answer.IsEmpty();
        });
    }
    ~FileChooser() { MoSetFilePanel(std::move(previous)); }
    UnicodeString answer;
    MoOpenFileDialogParams asked;
    int shown = 0;
    MoFilePanel previous;
};

// The main window's container of the docked info pane.
class InfoPaneWindow : public PaneWindow {
public:
    using PaneWindow::PaneWindow;
    float paneContainerHeight(const UnicodeString&) const override { return containerHeight; }
    // Keeps the height the pane asks for and returns it at the next query, so successive resizes
    // build on each other as they would with a real container.
    void setPaneContainerHeight(const UnicodeString&, float height) override { containerHeight = height; }
    float containerHeight = 200;
};

// Tests the info pane on the plain canvas scene, without GL and without a layout panel. What the
// pane changes is therefore read straight from the animation's settings and the core.
class LayoutInfoPanelTest : public LayoutCanvasScene {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        MoGetControllerHosts().mainWindow = &window;
        info = new TLayoutInfoFloating(nullptr);
        open();
        // The animation has to be open before the pane is built from it. The content is then
        // enabled by a separate call, which Rebuild does not replace here.
        info->Rebuild(walk, true);
        info->setContentEnabled(true);
    }
    void TearDown() override {
        info->Free();
        MoGetControllerHosts().mainWindow = nullptr;
    }
    InfoPaneWindow window{&log};
    TLayoutInfoFloating* info = nullptr;
};

TEST_F(LayoutInfoPanelTest, SizeAndIKLinkAreClampedAndShownAsStored) {
    walk->settings.canvasSize = MoIntPoint(640, 480);
    info->Rebuild(walk, false);
    EXPECT_EQ(info->Edit1->Text(), u"640");
    struct Row {
        const char* what;
        TEdit* edit;
        const char16_t* typed;
        const char16_t* shown;
    };
    const Row rows[] = {
        {"width 0 becomes 1", info->Edit1, u"0", u"1"},
        {"height within the limits", info->Edit2, u"360", u"360"},
        {"IK 20 becomes 16", info->EditLoChangeIKLink, u"20", u"16"},
    };
    // Setting the text alone commits nothing. The value is taken when the field is left, so each
    // row calls the exit handler of its own field and then reads back the corrected text.
    for (const Row& row : rows) {
        row.edit->SetText(row.typed);
        if (row.edit == info->Edit1) info->Edit1Exit(row.edit);
        if (row.edit == info->Edit2) info->Edit2Exit(row.edit);
        if (row.edit == info->EditLoChangeIKLink) info->EditLoChangeIKLinkExit(row.edit);
        EXPECT_EQ(row.edit->Text(), row.shown) << row.what;
    }
    EXPECT_EQ(walk->settings.canvasSize.x, 1);
    EXPECT_EQ(walk->settings.canvasSize.y, 360);
    EXPECT_EQ(walk->settings.ik_depth, 16) << "in the animation";
    EXPECT_EQ(core.ikDepth, 16) << "and in the canvas";

    // Letters cannot be typed; five digits at most.
    info->Show();
    info->SetFocused(info->Edit1);
    info->Edit1->SetText(u"");
    // The letters are dropped one by one, which leaves 123456, and the limit of five then cuts the
    // 6.
    MoUiTest::Type(info, u"a1b23456");
    EXPECT_EQ(info->Edit1->Text(), u"12345");
}

TEST_F(LayoutInfoPanelTest, PivotButtonsShowAndChangeThePivotAtMouseDown) {
    // 0.25 matches none of the nine positions, so no button may claim it. Showing the nearest one
    // as pressed would misreport the stored pivot.
    walk->settings.pivot = MoVector2(0.25f, 0);
    info->Rebuild(walk, false);
    for (TSpeedButton* button : info->PivotButtons) EXPECT_FALSE(button->IsPressed()) << "off the grid";

    info->Show();
    const int before = undoSteps();
    // The change belongs to the press and not to the click. The release that follows must not
    // apply it again, hence the single undo step.
    MoUiTest::MouseDown(info->PivotButtons[2], TPointF(4, 4));
    EXPECT_EQ(walk->settings.pivot.x, 0.5f) << "changed as the button went down";
    EXPECT_EQ(walk->settings.pivot.y, 0.5f);
    MoUiTest::MouseUp(info->PivotButtons[2], TPointF(4, 4));
    EXPECT_EQ(undoSteps(), before + 1) << "one step for down and up";
    info->Rebuild(walk, false);
    EXPECT_TRUE(info->PivotButtons[2]->IsPressed());
}

TEST_F(LayoutInfoPanelTest, OneOfferedSortModeDisablesThePopup) {
    // The list has a fixed number of places, and -1 fills those that offer no mode. They must not
    // appear as entries, so one mode is left and there is nothing to choose.
    project->supportedSortModes = {MoSortMode::prio, static_cast<MoSortMode>(-1), static_cast<MoSortMode>(-1),
                                   static_cast<MoSortMode>(-1)};
    info->Rebuild(walk, false);
    EXPECT_EQ(info->sortModes.size(), 1u);
    EXPECT_FALSE(info->PartsSortModePopupBox->Enabled());
}

TEST_F(LayoutInfoPanelTest, ExpandersStackAndTheDockedContainerFollows) {
    window.containerHeight = 200;
    info->back.expander->SetIsExpanded(true);
    // Called directly, so the stacking and the container's height are worked out at once. The
    // opened image group adds 68 to the 200.
    info->ExpanderResize(info);
    EXPECT_EQ(window.containerHeight, 268) << "grown by the image group";
    EXPECT_EQ(info->front.expander->Position()->Y(),
              info->back.expander->Position()->Y() + info->back.expander->Height());
    // With the groups closed the content needs less than the minimum, so this checks the lower
    // bound of the height and not only that it shrinks.
    for (TExpander* expander : {info->Expander_Base, info->back.expander}) expander->SetIsExpanded(false);
    info->ExpanderResize(info);
    EXPECT_EQ(window.containerHeight, 93) << "never below three headers";
}

TEST_F(LayoutInfoPanelTest, ReferenceImagesChooseShowAndRemove) {
    FileChooser files;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    // The front dialog must be tried first: cancelling it leaves playback running, whereas the
    // back dialog stops it and would hide the difference.
    player->playing = true;
    info->Button_FrontImageClick(info->front.select);   // cancelled
    EXPECT_TRUE(player->playing) << "the front dialog stops playback only for a chosen file";
    info->Button_BackImageClick(info->back.select);     // cancelled
    EXPECT_FALSE(player->playing) << "the back dialog stops playback before it opens";
    // Pos counts from 1, so this means that the filter begins with the text. The spelling has to
    // match the one the application uses.
    EXPECT_EQ(files.asked.filter.Pos(u"Resouce files ("), 1);
    EXPECT_EQ(files.shown, 2);

    // A file that cannot be loaded: kept, shown in orange.
    project->projectDirectory = u"/work/hero";
    // The file does not exist. Choosing it still stores the path, shortened by the project folder
    // to refs/missing.png, and only its colour tells the user that it could not be loaded.
    files.answer = u"/work/hero/refs/missing.png";
    info->Button_FrontImageClick(info->front.select);
    EXPECT_EQ(walk->settings.bgSettings[0].imagePath, u"refs/missing.png") << "relative to the project folder";
    info->Rebuild(walk, false);
    EXPECT_EQ(info->front.path->Text(), u"refs/missing.png");
    EXPECT_EQ(info->front.path->Color(), 0xFFFF8C00u);
    EXPECT_TRUE(info->front.remove->Enabled());
    // The back group has no image in this test. Its white path and disabled remove button show
    // that the two groups are handled separately.
    EXPECT_EQ(info->back.path->Color(), 0xFFFFFFFFu) << "an empty path is never orange";
    EXPECT_FALSE(info->back.remove->Enabled());

    // The canvas anchor 3 is the top right corner, alone pressed.
    info->Button_FrontImageCanvas1Click(info->front.canvasAnchors[2]);
    EXPECT_EQ(walk->settings.bgSettings[0].imageCanvas.x, 0.5f);
    EXPECT_EQ(walk->settings.bgSettings[0].imageCanvas.y, 0.5f);
    int pressed = 0;
    // Each pressed button adds one, so a total of 1 proves that the former anchor was released
    // when the new one was pressed.
    for (TSpeedButton* button : info->front.canvasAnchors) pressed += button->IsPressed();
    EXPECT_EQ(pressed, 1);
    info->Button_FrontImageDispClick(info->front.disp);
    EXPECT_FALSE(walk->settings.bgSettings[0].imageDisp);

    // Removing the image clears the path and also disables what makes no sense without one, the
    // anchors as well as the remove button itself.
    info->Button_FrontImageDeleteClick(info->front.remove);
    EXPECT_EQ(walk->settings.bgSettings[0].imagePath, u"");
    EXPECT_EQ(info->front.path->Text(), u"");
    EXPECT_FALSE(info->front.remove->Enabled());
    EXPECT_FALSE(info->front.canvasAnchors[0]->Enabled());
}

TEST_F(LayoutInfoPanelTest, PictureWithBothImageGroupsOpen) {
    // Has to come before the enum names are set up, because those are taken from the texts in
    // force at that moment.
    MoTestTexts texts;   // English
    initEnumDisplayNames();
    walk->settings.bgSettings[1].imagePath = u"refs/back.png";
    walk->settings.bgSettings[0].imagePath = u"refs/front.png";
    walk->settings.bgSettings[0].imagePivot = MoVector2(0, 0);
    walk->settings.canvasSize = MoIntPoint(640, 480);
    project->supportedSortModes = {MoSortMode::prio, MoSortMode::z, static_cast<MoSortMode>(-1),
                                   static_cast<MoSortMode>(-1)};
    // Both paths are set before this call, so the rebuild opens both image groups; the expectation
    // below relies on that.
    info->Rebuild(walk, true);
    info->SetClientHeight(420);
    info->Show();
    MoUiTest::ProcessEvents(10);
    EXPECT_TRUE(info->front.expander->IsExpanded() && info->back.expander->IsExpanded());
    EXPECT_TRUE(MoUiTest::GrabToPng(info, artifact(u"LayoutInfoFloating")));
}

}  // namespace

namespace {

// Bones bone_a (0) and bone_b (1) under a joint with a mesh part "skin"
// showing meshCell, every vertex weighing 50 on each.
MoPart* addBoundMesh(const std::function<MoPart*(const char16_t*, MoPartType, MoPart*)>& add,
                     const std::function<MoPart*(const char16_t*, MoPart*)>& addMesh) {
    // The bones and the mesh share one parent, the joint. The two functions are passed in because
    // the helper stands outside the fixture and cannot call its protected members.
    MoPart* joint = add(u"joint", MoPartType::joint, nullptr);
    MoPart* a = add(u"bone_a", MoPartType::armature, joint);
    MoPart* b = add(u"bone_b", MoPartType::armature, joint);
    a->boneIndex = 0;
    b->boneIndex = 1;
    MoPart* skin = addMesh(u"skin", joint);
    // One entry for each of the mesh's five vertices, in vertex order. The two weights of 50 add
    // up to 100 for each vertex.
    for (int v = 0; v < 5; ++v) {
        MoMeshBindInfo info;
        for (int bone = 0; bone < 2; ++bone) {
            MoMeshBindInfo::VerticesParam p;
            p.boneIndex = bone;
            p.weight = 50;
            info.params.push_back(p);
        }
        skin->meshBind.bindInfos.push_back(info);
    }
    return skin;
}

// A group that is not found gives an empty list, so a comparison with expected names fails cleanly
// instead of following a null pointer.
std::vector<UnicodeString> itemTexts(const char16_t* group) {
    std::vector<UnicodeString> texts;
    if (TMenuItem* item = gGxGuiShell->FindMenuItem(group))
        for (int i = 0; i < item->ItemsCount(); ++i) texts.push_back(item->Items(i)->Text());
    return texts;
}

} // namespace

// The real weight window behind the tool bar's toggle: shown in setup mode,
// hidden again, and the canvas's brush menu lists its brushes and bones.
TEST_F(LayoutPanelTest, TheWeightToggleShowsTheWeightWindowAndTheMenusListItsBrushesAndBones) {
    MoPart* skin = addBoundMesh([this](const char16_t* n, MoPartType t, MoPart* p) { return addPart(n, t, p); },
                                [this](const char16_t* n, MoPart* p) { return addMeshPart(n, p); });
    MoCommandDispatcher dispatcher;
    // Connects the shell's command to the dispatcher, so that ExecuteCommand below takes the same
    // way as a click on the tool bar's button.
    shell.onCommand(u"LoToggleManualWeight", [&] { dispatcher.dispatchCommand(u"LoToggleManualWeight"); });
    // Declared before the weight window and therefore destroyed after it.
    auto brushes = std::make_unique<TMoManualWeightBrushSetting>(nullptr);
    // This local hides the fixture's fake main window of the same name, so every use of it below
    // means the weight window.
    auto window = std::make_unique<TMoManualWeight>(nullptr);
    EXPECT_EQ(MoGetManualWeightWindow(), window.get()) << "the window registers itself";
    open();
    // The weight command is disabled outside setup mode. The bound mesh is then made the current
    // part, which gives the window its bones.
    gController.ToggleSetupMode();
    ASSERT_TRUE(core.isSetupModeNow());
    gController.SetCurrentPart(skin, MoAttributeKind::invalid, false);

    gGxGuiShell->ExecuteCommand(u"LoToggleManualWeight");
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(checked(u"LoToggleManualWeight"));
    EXPECT_TRUE(core.isManualWeightMode());
    // Weight mode being on is not enough for weights to be edited; the core also reports them as
    // enabled once a vertex is selected.
    window->OnChangeVertexSelection({0});
    EXPECT_TRUE(core.isManualWeightEnable());

    panel->ShowManualWeightBrushContextMenu();
    // No brush was added by the test, so the one listed is the one the brush settings start with.
    // The bones come in index order, as they do in the direct menu.
    EXPECT_EQ(itemTexts(u"LoManualWeightBrushGroup"), std::vector<UnicodeString>{u"NewBrush_1"});
    EXPECT_EQ(itemTexts(u"LoManualWeightBoneGroup2"), (std::vector<UnicodeString>{u"bone_a", u"bone_b"}));

    // The same command again has to hide the window and leave weight mode together; one without
    // the other would leave the canvas painting with no window to show for it.
    gGxGuiShell->ExecuteCommand(u"LoToggleManualWeight");
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(core.isManualWeightMode());
}
