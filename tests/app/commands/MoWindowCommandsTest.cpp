// Window, timeline, canvas, help and editor commands run through the
// dispatcher: workspace layouts, full screen, frames, zoom by target, part
// toggles, canvas toggles and the GL lock, pages and tool windows, and the
// particle editor's rename.

#include "tests/app/commands/MoCommandTestScene.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoModel.h"
#include "platform/os/MoLaunch.h"

#include <algorithm>
#include <span>
#include <unistd.h>

namespace {

using Window = MoWindowId;

// Adds to the command scene an options file of its own, a fake timeline selection and a recorder
// in place of the system's opener, so that commands which open pages or folders start nothing on
// the machine.
class MoWindowCommands : public MoCommandScene {
protected:
    // The base goes first, because the lines below use the project and the parts it has made.
    void SetUp() override {
        MoCommandScene::SetUp();
        MoPath::createDirectory(getProductDataFolder(false));
        // The process number keeps test processes that run side by side from sharing one options
        // file.
        options.path = MoPath::combine(getProductDataFolder(false),
                                       u"options-" + IntToStr(static_cast<int>(::getpid())) + u".xml");
        // The current part is body in every test that does not change it; the visibility and
        // attribute window tests rely on that.
        project->currentPart_ = body;
        selection.count = 10;
        selection.displayed = {body, arm};
        // The opener is global and this one captures the fixture, so the former one is kept and
        // has to be put back before the fixture goes away. Returning true reports each target as
        // opened.
        previousOpener_ = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    // Undoes SetUp in reverse: the opener and the options file first, the base scene last.
    void TearDown() override {
        moSetDefaultHandlerOpener(previousOpener_);
        MoFile::del(options.path);
        MoCommandScene::TearDown();
    }
    // The shipped UI texts in English, for the commands that read them.
    void loadTexts() {
        std::string bytes;
        MoLoadTextResource(u"locale_texts", bytes);
        texts_.reset(TextResourceManager::newInstance());
        // A failure here leaves only this function, before the global is set, and the calling test
        // goes on without the texts.
        ASSERT_TRUE(texts_->initWithMemory(bytes.data(), static_cast<int>(bytes.size()), static_cast<MoLanguage>(1),
                                           true));
        // The global only borrows the table; texts_ owns it.
        gTextResourceManager = texts_.get();
    }
    // The body of a destructor runs before the members are destroyed, so the global is cleared
    // while texts_ still holds the table and never points at a deleted one.
    ~MoWindowCommands() override { gTextResourceManager = nullptr; }

    // A command and the editor operation it needs.
    struct CommandOperation {
        const char16_t* command;
        // Spelled as the dispatcher reports it after the missing prefix. It is also the expected
        // log entry when calls is empty.
        const char* operation;
        // What the recording editor logs after its prefix when that is more
        // than the operation's name (a number, a second operation).
        std::vector<std::string> calls = {};
    };
    // With an editor that keeps only its history (historyOnly, registered in
    // slot) every other command names its missing operation
    // (missing + operation); the recording editor, set by hand, gets each
    // command's own call (called + operation, or called + each of calls).
    // (MoRegisterHost reads the overrides off the editor's own class.)
    template <auto slot, typename HistoryOnly, typename Recording>
    void expectOneOperationPerCommand(std::span<const CommandOperation> cases, HistoryOnly& historyOnly,
                                      Recording& recording, std::initializer_list<std::string> history,
                                      const std::string& missing, const std::string& called) {
        // First pass: nothing is run, the dispatcher is only asked what each command lacks on an
        // editor with almost no overrides.
        MoRegisterHost<slot>(&historyOnly);
        for (const CommandOperation& c : cases) {
            SCOPED_TRACE(c.operation);
            const std::string operation = c.operation;
            const bool implemented = std::find(history.begin(), history.end(), operation) != history.end();
            // With the particle editor, EffectEditorCopy must name
            // "particleEditor.copyObjectFromTree", while EffectEditorUndo, whose operation is in
            // history, must give an empty string.
            EXPECT_EQ(MoCommandDispatcher::MissingOperation(c.command).ToUtf8(),
                      implemented ? std::string() : missing + operation);
        }
        // Second pass, with the slot set directly. This also takes the slot away from historyOnly,
        // which is a local of the calling test and would otherwise be left dangling there.
        MoGetControllerHosts().*slot = &recording;
        for (const CommandOperation& c : cases) {
            SCOPED_TRACE(c.operation);
            // Cleared for each command, so that the comparison below sees the calls of this
            // command alone.
            hosts.calls.clear();
            run(c.command);
            std::vector<std::string> calls;
            for (const std::string& call : c.calls) calls.push_back(called + call);
            // LoZoomIn has no calls of its own and expects "layout.ZoomIn"; LoTransMode lists one
            // and expects "layout.ChangeKeyControlMode(0)".
            if (calls.empty()) calls.push_back(called + c.operation);
            // Compares the whole list under the prefix, so a second, unexpected call to the editor
            // fails as well as a missing one.
            EXPECT_EQ(hosts.starting(called), calls);
        }
    }

    MoTimelineSelectionFake selection;
    // Each target handed to the opener, in order; nothing is really opened.
    std::vector<std::string> opened;

private:
    MoDefaultHandlerOpener previousOpener_;
    // Stays null in tests that do not call loadTexts.
    std::unique_ptr<TextResourceManager> texts_;
};

TEST_F(MoWindowCommands, SavedLayoutsProposeASlotNameAndNameTheirMenuItems) {
    struct Case {
        const char* what;
        const char16_t* command;
        // What the fake dialog returns as typed. Ampersands are dropped before storing: "A&B"
        // becomes "AB", and "&&" leaves nothing, so the proposal "Layout3" is stored.
        const char16_t* entered;
        const char* proposed;
        const char* stored;
    };
    // The order matters, because the cases share one set of options: the last one is proposed
    // "Work" only because the case before it stored that name in slot 1.
    const Case cases[] = {
        {"an unnamed slot proposes Layout and its number", u"SaveLayout2", u"A&B", "dialogs.inputBox(Layout2,32)", "AB"},
        {"a name of ampersands only stores the proposal", u"SaveLayout3", u"&&", "dialogs.inputBox(Layout3,32)",
         "Layout3"},
        {"a named slot", u"SaveLayout1", u"Work", "dialogs.inputBox(Layout1,32)", "Work"},
        {"a named slot proposes its name", u"SaveLayout1", u"Work", "dialogs.inputBox(Work,32)", "Work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.calls.clear();
        hosts.dialogs.inputText = c.entered;
        run(c.command);
        EXPECT_EQ(hosts.starting("dialogs."), std::vector<std::string>{c.proposed});
        // "SaveLayout" is ten characters long, so index 10 is the slot's digit: u'2' - u'0' gives
        // 2. This works for one-digit slots only.
        const int slot = c.command[10] - u'0';
        EXPECT_EQ(toUtf8String(options.workspaceLayout(slot).name), c.stored);
        // Saving and restoring are separate menu items, and both must show the name that went into
        // the options.
        EXPECT_EQ(toUtf8String(shell.CommandText(u"SaveLayout" + IntToStr(slot))), c.stored);
        EXPECT_EQ(toUtf8String(shell.CommandText(u"RestoreLayout" + IntToStr(slot))), c.stored);
    }
    // A cancelled dialog: the text typed is there, but slot 1 must keep "Work" from the table
    // above.
    hosts.dialogs.confirm = false;
    hosts.dialogs.inputText = u"Other";
    run(u"SaveLayout1");
    EXPECT_EQ(options.workspaceLayout(1).name, u"Work");
}

TEST_F(MoWindowCommands, FullScreenDisablesMinimizing) {
    // The same command switches both ways, so the second run below has to give minimizing back.
    run(u"ToggleFullScreen");
    EXPECT_TRUE(hosts.mainWindow.fullScreen);
    EXPECT_FALSE(shell.IsCommandEnabled(u"MinimizeWindow"));
    run(u"ToggleFullScreen");
    EXPECT_FALSE(hosts.mainWindow.fullScreen);
    EXPECT_TRUE(shell.IsCommandEnabled(u"MinimizeWindow"));
}

TEST_F(MoWindowCommands, DeleteFrameRemovesTheSelectedColumnsAndMovesLaterLabelsInOneStep) {
    walk->settings.frameCount = 30;
    walk->settings.endFrame = 29;
    keys(walk, body, MoAttributeKind::POSX, {5, 12, 20});
    labels(walk, {{u"start", 3}, {u"hit", 20}});
    // The selected keys run from frame 10 to 14. The whole span goes, five columns, although only
    // three keys are selected and they lie on two parts.
    selection.partKeys = {{body, 10}, {body, 14}, {arm, 12}};
    run(u"DeleteFrame");
    // 30 frames less the five columns 10 to 14.
    EXPECT_EQ(walk->settings.frameCount, 25);
    // The key at 5 lies before the span and stays, 12 lies inside and is deleted, and 20 moves
    // back by five to 15. The label at 20 moves the same way.
    EXPECT_EQ(frames(walk, body, MoAttributeKind::POSX), (std::vector<int>{5, 15}));
    EXPECT_EQ(labelFrames(walk), (std::vector<int>{3, 15}));
    // A single undo has to bring back the length, the keys and the labels together, which shows
    // that the command recorded them as one step.
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(walk->settings.frameCount, 30);
    EXPECT_EQ(frames(walk, body, MoAttributeKind::POSX), (std::vector<int>{5, 12, 20}));
    EXPECT_EQ(labelFrames(walk), (std::vector<int>{3, 20}));
}

TEST_F(MoWindowCommands, FramesOfTheSetupAnimationStayAndBeep) {
    project->currentAnime_ = setup;
    const int count = setup->settings.frameCount;
    for (const char16_t* command : {u"InsertFrame", u"DeleteFrame"}) run(command);
    // One beep for each of the two refused commands.
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_EQ(setup->settings.frameCount, count);
    // A refused command must not leave an empty undo step behind either.
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoWindowCommands, ZoomGoesToTheViewOfTheTarget) {
    struct Case {
        const char* what;
        Window form;
        // Tells the views inside the main form apart; the cases for other windows leave it empty.
        const char16_t* pane;
        const char16_t* command;
        const char* call;   // null: no view zooms
    };
    const Case cases[] = {
        {"timeline", Window::mainForm, u"FrameControl", u"ZoomIn", "timeline.chartZoomIn"},
        {"layout", Window::mainForm, u"Layout", u"ZoomOut", "layout.ZoomOut"},
        {"curve editor", Window::curveEditor, u"", u"ZoomIn", "curve.zoomChangeHV(1)"},
        {"cell-map view", Window::mainForm, u"SourceObject", u"ZoomOut", "sourceObject.zoom(0,0)"},
        {"effect editor", Window::particleEditor, u"", u"ZoomIn", nullptr},
        {"attribute panel", Window::mainForm, u"Attribute", u"ZoomIn", nullptr},
    };
    // The expected calls are read from the log of hosts.timeline, so the timeline case needs this
    // one in the slot.
    MoGetControllerHosts().timeline = &hosts.timeline;   // the recording one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.calls.clear();
        hosts.mainWindow.form = c.form;
        hosts.mainWindow.pane = c.pane;
        run(c.command);
        std::vector<std::string> zooms;
        // "oom" without its first letter matches both spellings in the log, "chartZoomIn" and
        // "zoomChangeHV", and so catches a zoom that reached the wrong view.
        for (const std::string& call : hosts.calls)
            if (call.find("oom") != std::string::npos) zooms.push_back(call);
        // The null has to be tested first, since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(zooms, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>());
    }
}

TEST_F(MoWindowCommands, SelectedPartsFollowTheCurrentPartInOneStep) {
    MoPart* leg = addPart(u"leg");
    walk->getOrCreatePartAnime(leg, -1);
    // Gives the selection mixed states. The command sets every part to the opposite of the current
    // part, body, which is shown, so all end up hidden; flipping each by itself would show arm.
    arm->show = false;
    selection.rows = {body, arm, leg};
    const int before = undoSteps();
    run(u"ToggleSelectedPartsVisibility");
    // Three rows, but one undo step.
    EXPECT_EQ(undoSteps(), before + 1);
    for (MoPart* part : {body, arm, leg}) EXPECT_FALSE(part->show) << toUtf8String(part->name);
    run(u"Undo");
    EXPECT_TRUE(body->show);
    // Undo restores each part's own state and does not simply show them all.
    EXPECT_FALSE(arm->show);
    EXPECT_TRUE(leg->show);
}

TEST_F(MoWindowCommands, LockWithChildrenLocksTheSubtreesInOneStep) {
    MoPart* hand = new MoPart();
    hand->name = u"hand";
    hand->type = MoPartType::normal;
    // Locked beforehand, so the test can tell locking the subtree from flipping each part: a flip
    // would unlock hand.
    hand->locked = true;
    MoPart* finger = new MoPart();
    finger->name = u"finger";
    finger->type = MoPartType::normal;
    {
        // Keeps the setup of the parts out of the undo history. The block ends before the command
        // runs, so that the command itself is recorded.
        MoUndoRecordingGuard recordingOff;
        pack->model->addPart(arm, hand, 3);
        pack->model->addPart(arm, finger, 3);
    }
    // Only the parent is selected; hand and finger are reached as its children, and body lies
    // outside the subtree.
    selection.rows = {arm};
    run(u"ToggleSelectedPartsLockWithChildren");
    for (MoPart* part : {arm, hand, finger}) EXPECT_TRUE(part->locked) << toUtf8String(part->name);
    EXPECT_FALSE(body->locked);
    run(u"Undo");
    EXPECT_FALSE(arm->locked);
    // Was locked before the command, so undo must leave it locked while arm and finger are
    // released.
    EXPECT_TRUE(hand->locked);
    EXPECT_FALSE(finger->locked);
}

TEST_F(MoWindowCommands, AttributeWindowsOpenOnlyForAnUnlockedCurrentPart) {
    run(u"OpenUserDataEditor");
    // The first command ran on the unlocked body and opened its window; from here on the current
    // part is locked, and the second must open nothing.
    body->locked = true;
    run(u"OpenSignalEditor");
    EXPECT_EQ(hosts.starting("attribute.openToolWindow"),
              std::vector<std::string>{"attribute.openToolWindow(" + std::to_string(int(MoAttributeKind::USER)) + ")"});
}

TEST_F(MoWindowCommands, CanvasCommandsPassTheirNumberAndLeaveTheLockAsTheirRowSays) {
    struct Case {
        const char* what;
        // The part after "@" is the number handed to the operation; without it the operation gets
        // 0.
        const char16_t* command;
        const char* call;
        // Whether the GL context lock is still held when the layout gets the call.
        bool lockHeld;
    };
    const Case cases[] = {
        {"brush by number", u"LoManualWeightBrushGroup@3", "layout.ChangeManualWeightBrush(3)", false},
        {"brush without a number", u"LoManualWeightBrushGroup", "layout.ChangeManualWeightBrush(0)", false},
        {"bone by number", u"LoManualWeightBoneGroup@2", "layout.ChangeManualWeightBone(2)", false},
        {"grid size dialog", u"LoChangeGridSize", "layout.ChangeGridSize", false},
        {"zoom", u"LoZoomIn", "layout.ZoomIn", true},
    };
    const int depth = MoGLContextLock::Depth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.calls.clear();
        run(c.command);
        EXPECT_EQ(hosts.starting("layout.").front(), c.call);
        // The depth the recording layout noted, against the depth before the command: one more for
        // the zoom, unchanged for the dialog and the manual weight commands.
        EXPECT_EQ(hosts.layout.glLockDepth, c.lockHeld ? depth + 1 : depth);
        // Whatever the command did with the lock, it must be balanced once the command has
        // returned.
        EXPECT_EQ(MoGLContextLock::Depth(), depth);
    }
}

TEST_F(MoWindowCommands, DisplayTogglesFlipTheSettingAndTheCheckMarkTogether) {
    // Read instead of assumed, so the test does not depend on the default of the setting.
    const bool shown = options.layoutViewSettings.showGrid;
    run(u"LoToggleShowGrid");
    EXPECT_EQ(options.layoutViewSettings.showGrid, !shown);
    EXPECT_EQ(shell.IsCommandChecked(u"LoToggleShowGrid"), !shown);
    // One toggle redraws the view exactly once.
    EXPECT_EQ(hosts.count("layout.updateView"), 1);
    run(u"LoToggleShowGrid");
    EXPECT_EQ(options.layoutViewSettings.showGrid, shown);
    EXPECT_EQ(shell.IsCommandChecked(u"LoToggleShowGrid"), shown);
}

TEST_F(MoWindowCommands, PagesOpenTheirTextTableAddressWithoutAProject) {
    loadTexts();
    // These commands must work with no project open. The pointer is put back before the checks, so
    // the scene is whole again when it is torn down.
    gController.project = nullptr;
    run(u"OpenFaqPage");
    run(u"Whatslabs");
    run(u"OpenFacebookGroupPage");
    gController.project = project;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.motiloom.example/en/faq/",
                                                "https://www.motiloom.example/en/labs/"}));
    // The third page opened nothing, as the two addresses above show; this proves that its command
    // ran all the same and was not merely skipped.
    EXPECT_EQ(ran().back(), "OpenFacebookGroupPage");
}

TEST_F(MoWindowCommands, RevealingAFileOpensOnlyItsFolder) {
    // A file that the default handler could launch. Only its folder may reach the opener, never
    // the file's own path.
    hosts.sourceList.selectionPath = u"/projects/hero/run-me.desktop";
    run(u"ShowInExplorer");
    EXPECT_EQ(opened, std::vector<std::string>{"/projects/hero"});
    hosts.sourceList.selectionPath = u"";
    run(u"ShowInExplorer");
    // With no path selected nothing more is opened, so the count stays at one from the first run.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MoWindowCommands, ToolWindowsToggleAndApplicationActionsReachTheShell) {
    run(u"ShowPreview");
    run(u"ShowPreview");
    // The second argument is the wanted visibility: 1 on the first run, 0 on the second.
    EXPECT_EQ(hosts.starting("main.showToolWindow"),
              (std::vector<std::string>{"main.showToolWindow(" + std::to_string(int(Window::preview)) + ",1)",
                                        "main.showToolWindow(" + std::to_string(int(Window::preview)) + ",0)"}));
    for (const char16_t* command : {u"HideOthers", u"HideMotiloom", u"ShowAll", u"MinimizeWindow",
                                    u"MinimizeAllWindow", u"ZoomWindow"})
        run(command);
    EXPECT_EQ(shell.actions,
              (std::vector<UnicodeString>{u"HideOtherApplications", u"HideApplication", u"UnhideAllApplications",
                                          u"MiniaturizeMainWindow", u"MiniaturizeAllWindows", u"ZoomMainWindow"}));
}

TEST_F(MoWindowCommands, EffectNodesAreRenamedWithABeepForTheRootAndAnEmptyName) {
    struct Case {
        const char* what;
        const char16_t* type;
        const char16_t* entered;
        int beeps;
        // Whether the name dialog appears. The root and a missing node are refused before it, an
        // empty name only after it.
        bool asked;
        const char* renamed;
    };
    // An unchanged name counts as neither an error nor a rename: no beep and no call. The case
    // that really renames comes last, because the node's name is set only once, before the loop.
    const Case cases[] = {
        {"the root", u"Root", u"x", 1, false, nullptr},
        {"no node", u"", u"x", 1, false, nullptr},
        {"an empty name", u"Emitter", u"", 1, true, nullptr},
        {"the same name", u"Emitter", u"spark", 0, true, nullptr},
        {"a new name", u"Emitter", u"flare", 0, true, "particle.renameObjectByTree(flare)"},
    };
    hosts.particleEditor.nodeName = u"spark";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.calls.clear();
        // The counter runs on over the cases, so it is reset for each.
        beeps.beeps = 0;
        hosts.particleEditor.nodeType = c.type;
        hosts.dialogs.inputText = c.entered;
        run(u"EffectEditorRename");
        EXPECT_EQ(beeps.beeps, c.beeps);
        EXPECT_EQ(hosts.starting("dialogs.inputBox").size(), c.asked ? 1u : 0u);
        EXPECT_EQ(hosts.starting("particle.renameObjectByTree"),
                  c.renamed ? std::vector<std::string>{c.renamed} : std::vector<std::string>());
    }
}

// Each effect editor command needs its own operation of the editor, so that
// an editor without one has that command disabled and keeps the others.
TEST_F(MoWindowCommands, EffectEditorCommandsEachNeedTheirOwnOperation) {
    const CommandOperation cases[] = {
        {u"EffectEditorAddEmiter", "addEmitterToTree"},
        {u"EffectEditorAddParticle", "addParticleToTree"},
        {u"EffectEditorDeleteObject", "deleteObjectFromTree"},
        {u"EffectEditorUndo", "undo"},
        {u"EffectEditorRedo", "redo"},
        {u"EffectEditorCopy", "copyObjectFromTree"},
        {u"EffectEditorPaste", "pasteObjectFromTree"},
        {u"EffectEditorDuplicate", "duplicateObjectFromTree"},
    };
    // An editor with its history and nothing else.
    class HistoryOnly final : public MoParticleEditorHost {
    public:
        void undo() override {}
        void redo() override {}
    } historyOnly;
    // The two prefixes differ: the dispatcher reports by the name of the host's slot,
    // "particleEditor.", while the recording editor logs under "particle.".
    expectOneOperationPerCommand<&MoControllerHosts::particleEditor>(
        cases, historyOnly, hosts.particleEditor, {"undo", "redo"}, "particleEditor.", "particle.");
}

// Each mesh editor command needs its own operation of the editor, so that
// an editor without one has that command disabled and keeps the others.
TEST_F(MoWindowCommands, MeshEditorCommandsEachNeedTheirOwnOperation) {
    // The names are given without the "func" that the editor's methods carry; it is part of the
    // prefix for missing operations below, so Fit is reported as "meshEditor.funcFit".
    const CommandOperation cases[] = {
        {u"MeshEditorUndo", "Undo"},
        {u"MeshEditorRedo", "Redo"},
        {u"MeshEditorBGColor", "BGColor"},
        {u"MeshEditorFit", "Fit"},
        {u"MeshEditorFreeMesh", "FreeMesh"},
        {u"MeshEditorGridMesh", "GridMesh"},
        {u"MeshEditorVertexInsert", "VertexInsert"},
        {u"MeshEditorVertexPushback", "VertexPushback"},
        {u"MeshEditorSelectAll", "SelectAll"},
        {u"MeshEditorSelectAllOP", "SelectAllOuterPoints"},
        {u"MeshEditorSelectAllIP", "SelectAllInnerPoints"},
        {u"MeshEditorSelectClear", "SelectClear"},
        {u"MeshEditorXAlign", "XAlign"},
        {u"MeshEditorYAlign", "YAlign"},
        {u"MeshEditorRotation", "Rotation"},
        {u"MeshEditorScale", "Scale"},
        {u"MeshEditorVertexDensityUP", "VertexDensityUP"},
        {u"MeshEditorVertexDensityDOWN", "VertexDensityDOWN"},
        {u"MeshEditorDelete", "Delete"},
        {u"MeshEditorOuterPointCreate", "OuterPointCreate"},
        {u"MeshEditorInnerPointCreate", "InnerPointCreate"},
        {u"MeshEditorAuto", "Auto"},
        {u"MeshEditorManual", "Manual"},
        {u"MeshEditorSelect", "Select"},
    };
    // An editor with its history and nothing else.
    class HistoryOnly final : public MoMeshEditorHost {
    public:
        void funcUndo() override {}
        void funcRedo() override {}
    } historyOnly;
    expectOneOperationPerCommand<&MoControllerHosts::meshEditor>(
        cases, historyOnly, hosts.meshEditor, {"Undo", "Redo"}, "meshEditor.func", "mesh.");
}

// Each layout command needs its own operation of the panel, so that a
// layout host without one (the canvas core's, before the panel stands in
// front) has that command disabled and keeps the others.
TEST_F(MoWindowCommands, LayoutCommandsEachNeedTheirOwnOperation) {
    // Several commands may share one operation and differ only in its number, as the three key
    // control modes do with 0, 2 and 1, so such rows spell out the logged call.
    const CommandOperation cases[] = {
        {u"LoResetViewPosition", "FocusSelectionViewPosition"},
        {u"LoTransMode", "ChangeKeyControlMode", {"ChangeKeyControlMode(0)"}},
        {u"LoScaleMode", "ChangeKeyControlMode", {"ChangeKeyControlMode(2)"}},
        {u"LoRotationMode", "ChangeKeyControlMode", {"ChangeKeyControlMode(1)"}},
        {u"LoToggleParentalRelation", "ToggleParentalRelation"},
        {u"LoToggleTransLock", "ToggleTransLock"},
        {u"LoTogglePivotLock", "TogglePivotLock"},
        {u"LoToggleRotLock", "ToggleRotLock"},
        {u"LoToggleScaleLock", "ToggleScaleLock"},
        {u"LoToggleMaskDisp", "ToggleMaskDisp"},
        {u"LoToggleNormalPartsLock", "ToggleNormalPartsLock"},
        {u"LoToggleBoneDisp", "ToggleBoneDisp"},
        {u"LoToggleWeightDisp", "ToggleBoneWeightLayer"},
        {u"LoToggleAutoWeight", "ToggleAutoWeight"},
        // Unchecked in the shell: the weight window is hidden.
        {u"LoToggleManualWeight", "ToggleManualWeight", {"ToggleManualWeight", "HideManualWeightDialog"}},
        {u"LoToggleShowPartName", "ToggleShowPartName"},
        {u"LoSelectBackPart", "SelectBackPart", {"SelectBackPart(0)"}},
        {u"LoSelectForwardPart", "SelectBackPart", {"SelectBackPart(1)"}},
        {u"LoZoomIn", "ZoomIn"},
        {u"LoZoomOut", "ZoomOut"},
        {u"LoToggleShowGizomoSRT", "SetEditModeGizmoSRT"},
        {u"LoShowGizomoScale", "SetEditModeGizmoScale"},
        {u"LoVertexMode", "SetEditModeVertex"},
        {u"LoChangeGridSize", "ChangeGridSize"},
        {u"LoChangeGridColor", "ChangeGridColor"},
        {u"LoChangeGuidelineSetting", "ShowGuidelineSettingDialog"},
        {u"LoChangeBGColor", "ChangeBGColor"},
        {u"LoChangeIKLink", "ChangeIKLink"},
        {u"LoDeformDragMode", "ToggleDeformDragMode"},
        {u"LoBoneCreateMode", "ToggleBoneCreateMode"},
        {u"LoDeleteGuideline", "DeleteGuideline"},
        {u"LoDeleteGuidelineAll", "DeleteGuidelineAll"},
        {u"LoCopyToGuidelineSetting", "CopyToGuidelineSetting"},
        {u"LoPasteFromGuidelineSetting", "PasteFromGuidelineSetting"},
        {u"LoChangeManualWeightModeDirect", "ChangeManualWeightModeDirect"},
        {u"LoCopyManualWeight", "CopyManualWeight"},
        {u"LoPasteManualWeight", "PasteManualWeight"},
        {u"LoChangeManualWeightModeBrush", "ChangeManualWeightModeBrush"},
        {u"LoSwitchManualWeightPaintAndErase", "SwitchManualWeightPaintAndErase"},
        {u"LoSwitchManualWeightViewFilter", "SwitchManualWeightViewFilter"},
        {u"LoSetManualWeightCircleSizeLarge", "SetManualWeightCircleSizeLarge"},
        {u"LoSetManualWeightCircleSizeMedium", "SetManualWeightCircleSizeMedium"},
        {u"LoSetManualWeightCircleSizeSmall", "SetManualWeightCircleSizeSmall"},
        {u"LoEditManualWeightBrush", "EditManualWeightBrush"},
        {u"LoManualWeightBrushGroup", "ChangeManualWeightBrush", {"ChangeManualWeightBrush(0)"}},
        {u"LoManualWeightBoneGroup", "ChangeManualWeightBone", {"ChangeManualWeightBone(0)"}},
        {u"ManualWeightZoomIn", "ZoomIn"},
        {u"ManualWeightZoomOut", "ZoomOut"},
        {u"ManualWeightResetViewPosition", "FocusSelectionViewPosition"},
    };
    // A layout host with its zoom and nothing else.
    class ZoomOnly final : public MoLayoutHost {
    public:
        // Returns a reference, so the list has to be a member that lives as long as the host.
        std::vector<MoPart*>& selectedParts() override { return parts; }
        void ZoomIn() override {}
        void ZoomOut() override {}
        std::vector<MoPart*> parts;
    } zoomOnly;
    // The zoom takes the place of the history here, so the two LoZoom and the two ManualWeightZoom
    // commands must report nothing missing. Both prefixes are the same for this host.
    expectOneOperationPerCommand<&MoControllerHosts::layout>(cases, zoomOnly, hosts.layout, {"ZoomIn", "ZoomOut"},
                                                             "layout.", "layout.");
}

TEST_F(MoWindowCommands, EditorCommandsReachTheirEditorAndNothingBeforeItExists) {
    // The general Undo follows the form in front: with the mesh editor there, it must reach that
    // editor's own undo.
    hosts.mainWindow.form = Window::meshEditor;
    run(u"Undo");
    run(u"MeshEditorSelectAllOP");
    hosts.mainWindow.form = Window::mainForm;
    run(u"ManualWeightResetViewPosition");
    EXPECT_EQ(hosts.starting("mesh."), (std::vector<std::string>{"mesh.Undo", "mesh.SelectAllOuterPoints"}));
    EXPECT_EQ(hosts.count("layout.FocusSelectionViewPosition"), 1);
    // Stands for the time before the editor is created. The commands are still run and must do
    // nothing.
    MoGetControllerHosts().particleEditor = nullptr;
    hosts.calls.clear();
    for (const char16_t* command : {u"EffectEditorUndo", u"EffectEditorAddEmiter", u"EffectEditorRename"}) run(command);
    EXPECT_TRUE(hosts.starting("particle.").empty());
    // The rename must stop before asking for a name, since there is no editor to take it.
    EXPECT_TRUE(hosts.starting("dialogs.").empty());
}

}  // namespace
