#include "app/commands/MoCommandDispatcher.h"

#include "app/commands/MoCommandContext.h"
#include "app/backup/MoAutoBackup.h"
#include "app/editing/MoAnimeNavigation.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoTick.h"
#include "app/model/MoAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEditorState.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Forms.h"

#include <set>
#include <string>
#include <utility>

namespace {

struct Rewrite {
    const char16_t* from;
    const char16_t* to;
};

// The first rewrite whose old name is the name applies.
void applyRewrites(UnicodeString& name, std::initializer_list<Rewrite> rewrites) {
    for (const Rewrite& rewrite : rewrites)
        if (name == rewrite.from) {
            name = rewrite.to;
            return;
        }
}

MoWindowId activeForm() {
    const MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    return mainWindow ? mainWindow->activeForm() : MoWindowId::none;
}

bool manualWeightMode() { return gOptions && gOptions->layoutViewSettings.manualWeight; }

// Stage A: the window the command is aimed at, and the renames of the
// editors that keep their own undo history.
MoWindowId findTarget(UnicodeString& name, const UnicodeString& paneName) {
    const MoWindowId form = activeForm();
    switch (form) {
    case MoWindowId::curveEditor: return form;
    case MoWindowId::meshEditor:
        applyRewrites(name, {{u"Undo", u"MeshEditorUndo"},
                             {u"Redo", u"MeshEditorRedo"},
                             {u"Delete", u"MeshEditorDelete"},
                             {u"MeshEditorVertexCreate", u"MeshEditorOuterPointCreate"},
                             {u"MeshEditorVertexFreeInsert", u"MeshEditorVertexInsert"},
                             {u"MeshEditorAllSelect", u"MeshEditorSelectAll"}});
        return MoWindowId::none;
    case MoWindowId::particleEditor:
        applyRewrites(name, {{u"Undo", u"EffectEditorUndo"}, {u"Redo", u"EffectEditorRedo"}});
        return MoWindowId::none;
    case MoWindowId::userDataEditor: return form;
    default: break;
    }
    if (form == MoWindowId::manualWeight || manualWeightMode()) {
        // While the weight window is shown its history and view take these
        // even when another window is active.
        applyRewrites(name, {{u"Undo", u"ManualWeightUndo"},
                             {u"Redo", u"ManualWeightRedo"},
                             {u"ZoomIn", u"ManualWeightZoomIn"},
                             {u"ZoomOut", u"ManualWeightZoomOut"},
                             {u"LoResetViewPosition", u"ManualWeightResetViewPosition"}});
        return form == MoWindowId::manualWeight ? form : MoWindowId::none;
    }
    if (form == MoWindowId::signalEditor || form == MoWindowId::preview) return form;
    if (const MoPaneDescription* pane = MoFindPaneDescription(paneName); pane && pane->aimedByName) return pane->id;
    const MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    return mainWindow ? mainWindow->focusedControlOwner() : MoWindowId::none;
}

// A container of the snapshot becomes the dispatch's own copy.
template <typename Container>
void adopt(Container*& container, bool& owned, Container& copy) {
    if (!container) return;
    copy = *container;
    if (owned) delete container;
    container = &copy;
    owned = false;
}

// Stage B: the timeline selection, with containers of the dispatch's own.
void takeSnapshot(MoCommandContext& context) {
    MoFrameControlSelection& snapshot = context.selection;
    gController.GetFrameControlSelection(&snapshot);
    adopt(snapshot.parts, snapshot.ownsParts, context.parts);
    adopt(snapshot.attributeKinds, snapshot.ownsAttributeKinds, context.attributeKinds);
    adopt(snapshot.partKeys, snapshot.ownsPartKeys, context.partKeys);
    adopt(snapshot.attributeKeys, snapshot.ownsAttributeKeys, context.attributeKeys);
}

bool isClipboardCommand(const UnicodeString& name) {
    return name == u"Cut" || name == u"Copy" || name == u"Paste" || name == u"Delete";
}

void renameClipboard(UnicodeString& name, const char16_t* cut, const char16_t* copy, const char16_t* paste,
                     const char16_t* remove) {
    applyRewrites(name, {{u"Cut", cut}, {u"Copy", copy}, {u"Paste", paste}, {u"Delete", remove}});
}

bool chartFocused() {
    const MoTimelineHost* timeline = MoGetControllerHosts().timeline;
    return timeline && timeline->isChartFocused();
}

bool curveEditorAcceptsKeys() {
    const MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor;
    return curveEditor && curveEditor->isShortcutkeyAcceptable();
}

// Stage C1: the clipboard commands by the target window. False refuses the
// command (after a beep where the window calls for one).
bool rewriteClipboardCommand(MoCommandContext& context) {
    UnicodeString& name = context.name;
    switch (context.target) {
    case MoWindowId::curveEditor:
        if (!curveEditorAcceptsKeys()) return false;
        renameClipboard(name, u"CutKeyframe", u"CopyKeyframe", u"PasteKeyframe", u"DeleteKeyframe");
        return true;
    case MoWindowId::sourceList: {
        UnicodeString kind;
        const MoProjectItem* item = gController.GetSourceListSelection(kind, nullptr);
        if (!item) {
            MoBeep();
            return false;
        }
        switch (item->classId) {
        case MoClassId::fileObject:
        case MoClassId::animePack:
        case MoClassId::cellMap:
        case MoClassId::effect:
        case MoClassId::sequencePack:
            renameClipboard(name, u"CutFile", u"CopyFile", u"PasteFile", u"DeleteFile");
            return true;
        case MoClassId::animation:
            if (name != u"Delete") return false;
            name = u"DeleteAnimation";
            return true;
        case MoClassId::image: return false;
        case MoClassId::sequence:
            if (name != u"Delete") return false;
            name = u"DeleteSequence";
            return true;
        default:
            assertFailed(u"invalid ID %s=%d", {UnicodeString(u"obj->classId"), static_cast<int>(item->classId)});
            return true;
        }
    }
    case MoWindowId::objectList:
        if (!context.project || !gController.getCell_()) {
            MoBeep();
            return false;
        }
        if (name != u"Delete") return false;
        name = u"DeleteCell";
        return true;
    case MoWindowId::layout:
        renameClipboard(name, u"CutPart", u"CopyPart", u"PastePart", u"DeletePart");
        return true;
    case MoWindowId::frameControl:
        if (chartFocused())
            renameClipboard(name, u"CutKeyframe", u"CopyKeyframe", u"PasteKeyframe", u"DeleteKeyframe");
        else
            renameClipboard(name, u"CutPart", u"CopyPart", u"PastePart", u"DeletePart");
        return true;
    default: MoBeep(); return false;
    }
}

// Stage C2: the curve-parameter commands by the target window.
bool rewriteCurveParamCommand(MoCommandContext& context) {
    switch (context.target) {
    case MoWindowId::curveEditor: return curveEditorAcceptsKeys();
    case MoWindowId::frameControl:
        if (!chartFocused()) return false;
        applyRewrites(context.name, {{u"CopyCurveParam", u"FcChAtCopyCurveParam"},
                                     {u"PasteCurveParam", u"FcChAtPasteCurveParam"},
                                     {u"PasteCurveFlipParam", u"FcChAtPasteCurveFlipParam"}});
        return true;
    default: MoBeep(); return false;
    }
}

bool isCurveParamCommand(const UnicodeString& name) {
    return name == u"CopyCurveParam" || name == u"PasteCurveParam" || name == u"PasteCurveFlipParam";
}

void writeLine(MoLogLevel level, const UnicodeString& text) { writeLog(level, u"%s", {text}); }

// The first missing operation of the test; each is logged once per run.
UnicodeString missingOperation(const MoCommandTest& test) {
    static std::set<std::string> logged;
    UnicodeString first;
    for (const MoHostOperationRef& operation : test.needs) {
        if (MoHostImplements(operation)) continue;
        const std::string text = MoHostOperationText(operation);
        if (logged.insert(text).second)
            writeLog(MoLogLevel::warning, u"Host operation not implemented, its commands are disabled: %s",
                     {UnicodeString::FromUtf8(text)});
        if (first.IsEmpty()) first = UnicodeString::FromUtf8(text);
    }
    return first;
}

}  // namespace

void MoCommandDispatcher::OnDoCommand(const UnicodeString&) {}

void MoCommandDispatcher::dispatchCommand(const UnicodeString& command) {
    if (gAutoBackup && gAutoBackup->saving) return;
    MoCommandContext context;
    context.glLock = std::make_unique<MoGLContextLock>();

    context.name = command;
    const int at = command.Pos(u"@") - 1;
    if (at >= 1) {
        context.name = command.SubString(1, at);
        context.parameter = MoStringToInt(command.SubString(at + 2, command.Length() - at - 1));
    }
    context.project = gController.getProject();

    if (MoUsageStatsHost* stats = MoGetControllerHosts().usageStats) stats->sendCommandLog(command);
    if (const MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        context.paneName = mainWindow->activePaneName();

    context.target = findTarget(context.name, context.paneName);
    takeSnapshot(context);

    if (context.project) {
        if (isClipboardCommand(context.name)) {
            if (!rewriteClipboardCommand(context)) return;
        } else if (isCurveParamCommand(context.name)) {
            if (!rewriteCurveParamCommand(context)) return;
        }
    }

    context.targetMask = context.objectMask = 0;
    const bool logCommand = gOptions && gOptions->logCommand;
    if (logCommand) writeLine(MoLogLevel::info, u"[cmd] " + context.name);
    if (const MoCommandTest* test = MoFindCommandTest(context.name))
        test->handler(context);
    else
        writeLine(MoLogLevel::error, u"Unknown command was invoked:" + context.name);

    if (context.target == MoWindowId::layout)
        if (MoLayoutHost* layout = MoGetControllerHosts().layout) layout->recloneLayoutToolPopup();
    if (logCommand && (context.targetMask || context.objectMask)) {
        const UnicodeString object = describeEditorState(context.objectMask, context.selection);
        const UnicodeString target = describeEditorState(context.targetMask, context.selection);
        writeLine(MoLogLevel::info, u" [target]" + target + u" [object]" + object);
    }
    MoAutoBackup::lastCommandTime = MoGetTickCount();
}

UnicodeString MoCommandDispatcher::MissingOperation(const UnicodeString& command) {
    const MoCommandTest* test = MoFindCommandTest(command);
    return test ? missingOperation(*test) : UnicodeString();
}

MoCommandDispatcher::MoCommandDispatcher() : previous_(MoSetContextCommandStates(this)) {}

MoCommandDispatcher::~MoCommandDispatcher() {
    if (MoGetContextCommandStates() == this) MoSetContextCommandStates(previous_);
}

void MoCommandDispatcher::UpdateContextCommandStates() {
    MoShellHost* shell = MoGetShellHost();
    if (!shell) return;
    const MoEditorStateSource& editor = MoEditorState();
    const bool animationMode = !editor.isModeSetup();
    const MoProject* project = MoProject::of(editor.currentProject());
    const MoAnime* anime = project ? project->currentAnime_ : nullptr;
    const bool editable = !(project && anime && anime->isSequenceAnime);
    const bool playable = animationMode && project;
    // The labels are looked for only where the navigation may run.
    const bool labelBefore = playable && MoAnimeNavigation::AnimationHasPrevLabel();
    const bool labelAfter = playable && MoAnimeNavigation::AnimationHasNextLabel();
    const auto apply = [&](const MoCommandName& name, MoContextRule rule) {
        bool enabled = true;
        switch (rule) {
        case MoContextRule::none: return;
        case MoContextRule::playable: enabled = playable; break;
        case MoContextRule::navigable: enabled = playable && editable; break;
        case MoContextRule::labelBefore: enabled = labelBefore && editable; break;
        case MoContextRule::labelAfter: enabled = labelAfter && editable; break;
        case MoContextRule::animationMode: enabled = animationMode; break;
        case MoContextRule::animationEditable: enabled = animationMode && editable; break;
        case MoContextRule::editable: enabled = editable; break;
        case MoContextRule::offOnSequence:
            if (editable) return;
            enabled = false;
            break;
        }
        shell->SetCommandEnabled(name.text, enabled, false);
    };
    for (const MoCommandTest& test : MoCommandTests())
        for (const MoCommandName& name : test.names) apply(name, test.ruleOf(name));
    for (const MoCommandName& name : MoCommandsLeftUnhandled()) apply(name, name.rule);
}

void MoCommandDispatcher::DisableCommandsMissingOperations() {
    MoShellHost* shell = MoGetShellHost();
    if (!shell) return;
    for (const MoCommandTest& test : MoCommandTests())
        if (!missingOperation(test).IsEmpty())
            for (const char16_t* name : test.names) shell->SetCommandEnabled(name, false, false);
}

UnicodeString MoCommandDispatcher::GetActiveTarget() {
    const MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (!mainWindow) {
        // A main form that is no host yet holds no panes: it is only itself.
        const TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
        if (active && Application && active == Application->MainForm()) return u"MainWindow";
        return UnicodeString();
    }
    const MoWindowId form = mainWindow->activeForm();
    if (form != MoWindowId::mainForm) return MoWindowKeyTarget(form);
    const MoPaneDescription* pane = MoFindPaneDescription(mainWindow->activePaneName());
    return pane ? MoWindowKeyTarget(pane->id) : UnicodeString(u"MainWindow");
}
