// Curve-editor, cell-map-view, preview and window commands: keys at the
// curve editor's context position, cells from the cell-map view, the
// preview window, workspace layouts, panes, full screen, inserting and
// deleting frames and the about box.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowLayout.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Takes its two inputs from different places: the frame from the shell's data for this command,
// the attribute kind from the track the curve editor shows.
void curveEditorDeleteKey(MoCommandContext& context) {
    MoShellHost* shell = MoGetShellHost();
    const MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor;
    const MoAttribute* track = curveEditor ? curveEditor->attribute() : nullptr;
    // Has to come before the masks are set, so that a call without a project, shell or track
    // leaves the context unchanged.
    if (!context.project || !shell || !track) return;
    context.setMasks(MoStateLog::anime, MoStateLog::time);
    gEditOperations->deleteKeyframe(shell->GetCommandData(u"CeDeleteKey").value, track->kind);
}

void curveEditorAddOrMoveKeyHere(MoCommandContext& context) {
    MoShellHost* shell = MoGetShellHost();
    MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor;
    if (!shell || !curveEditor) return;
    context.setMasks(MoStateLog::anime, MoStateLog::time);
    // The position comes from the shell's record for this command, not from the context, and is
    // passed on to the curve editor as it is.
    const GxCommandData& data = shell->GetCommandData(u"CeAddOrMoveKeyHere");
    curveEditor->addOrMoveKeyHere(data.x, data.y);
}

// The operation is a template argument, so one body with one null test serves several commands. It
// fits only operations that take no argument and return nothing, such as zoomAllKeys.
template <void (MoCurveEditorHost::*operation)()>
void curveEditorOperation(MoCommandContext&) {
    if (MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor) (curveEditor->*operation)();
}

// Whether the current cell map refuses edits (a project without a current
// cell map refuses nothing here: the view has nothing to cut cells from).
bool cellMapRefusesEdits(const MoCommandContext& context) {
    // Without an open project the validation is not even called and the answer is false.
    return context.project && !MoCellMap::validateEditable(gController.getCellMap_());
}

void createCellInView(MoCommandContext& context) {
    // A refused command returns before the masks are set, so it marks neither the cell map nor the
    // cell.
    if (cellMapRefusesEdits(context)) return;
    context.setMasks(MoStateLog::cellMap, MoStateLog::cell);
    if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) view->createCell(true, false);
}

// The same pattern as curveEditorOperation, for the cell-map view: a member pointer chosen at
// compile time, and no action when the view is absent.
template <void (MoSourceObjectHost::*operation)()>
void sourceObjectOperation(MoCommandContext&) {
    if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) (view->*operation)();
}

// Kept apart from previewOperation because the GL lock has to be released before the host is
// called.
void previewChangeBGColor(MoCommandContext& context) {
    context.releaseGLLock();
    if (MoPreviewHost* preview = MoGetControllerHosts().preview) preview->changeBGColor();
}

// Serves the zoom, stop and play commands, which need nothing but the preview host.
template <void (MoPreviewHost::*operation)()>
void previewOperation(MoCommandContext&) {
    if (MoPreviewHost* preview = MoGetControllerHosts().preview) (preview->*operation)();
}

void previewToggleLoop(MoCommandContext&) {
    // The preview is set to the state of the command's check mark instead of being inverted here.
    // The mark must therefore already hold the new state when the handler runs, and running it
    // twice with the same mark changes nothing more.
    if (MoPreviewHost* preview = MoGetControllerHosts().preview) preview->setLoop(MoIsCommandChecked(u"PreviewToggleLoop"));
}

// The number after the prefix of a name such as "SaveLayout2"; false when
// the name does not start with it.
bool slotOf(const UnicodeString& name, const UnicodeString& prefix, int& slot) {
    // On false the slot keeps the value the caller gave it, so callers must test the result before
    // they use the slot.
    if (!name.StartsWith(prefix)) return false;
    // SubString counts characters from 1. For "SaveLayout2" the prefix has 10 characters, so one
    // character is taken from position 11, which gives slot 2.
    slot = MoStringToInt(name.SubString(prefix.Length() + 1, name.Length() - prefix.Length()));
    return true;
}

void saveLayout(MoCommandContext& context) {
    static const UnicodeString prefix = u"SaveLayout";
    int slot = 0;
    // One handler is registered under three names, and the name the command was called by is what
    // selects the slot.
    if (!slotOf(context.name, prefix, slot)) return;
    // The name the slot already has is proposed first. A slot without a name, or a call without
    // options, gets the table's text for "Layout" followed by the slot number.
    UnicodeString proposal = gOptions ? gOptions->workspaceLayout(slot).name : UnicodeString();
    if (proposal.IsEmpty()) proposal = stringTableText(u"Layout") + IntToMoString(slot);
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    UnicodeString name;
    if (!dialogs || !dialogs->inputBox(formatStringTableText(u"InputLayoutNameDlg"),
                                       formatStringTableText(u"InputNewNameDlgDesc"), proposal, name, 32))
        return;
    // The name becomes the text of two commands below, where an ampersand by convention marks an
    // access key, so it is taken out before the layout is stored.
    name = StringReplace(name, u"&", u"", TReplaceFlag::ReplaceAll);
    // Must follow the removal above: an entry made up only of ampersands is empty by now and falls
    // back to the proposal, just like an empty entry.
    if (name.IsEmpty()) name = proposal;
    gController.SaveWindowLayout(slot, name);
    // The save and the restore command of the slot receive the same text, so both show the new
    // name. Without a shell the layout is still saved under it.
    if (MoShellHost* shell = MoGetShellHost()) {
        shell->SetCommandText(u"SaveLayout" + IntToMoString(slot), name);
        shell->SetCommandText(u"RestoreLayout" + IntToMoString(slot), name);
    }
}

// Slot 0 can be restored but not saved through these commands: the table has a RestoreLayout0 and
// starts the saving names at 1.
void restoreLayout(MoCommandContext& context) {
    int slot = 0;
    if (slotOf(context.name, u"RestoreLayout", slot)) gController.RestoreWindowLayout(slot);
}

// One instantiation per window id; the pane's name is looked up from the id at run time.
template <MoWindowId id>
void togglePane(MoCommandContext&) {
    MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (!mainWindow) return;
    const UnicodeString pane = MoPaneName(id);
    // The new state is the opposite of what the window reports now, so no state of its own is kept
    // that could differ from the pane's, for instance after the user has closed it by other means.
    mainWindow->showPane(pane, !mainWindow->isPaneVisible(pane));
}

// Minimising makes no sense while the window fills the screen.
void toggleFullScreen(MoCommandContext&) {
    MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (!mainWindow) return;
    mainWindow->setFullScreen(!mainWindow->isFullScreen());
    // Asks the window again after the switch, so the command follows the state actually reached,
    // even if the window did not change.
    if (MoShellHost* shell = MoGetShellHost())
        shell->SetCommandEnabled(u"MinimizeWindow", !mainWindow->isFullScreen(), false);
}

// The selected key columns, else the current frame, in one undo step
// together with the labels behind them.
void insertOrDeleteFrames(MoCommandContext& context) {
    if (!context.project) return;
    const MoAnime* anime = gController.getAnimation_();
    // A setup animation is refused with a beep, before any undo group is opened.
    if (anime && anime->isSetup) {
        MoBeep();
        return;
    }
    int first = gController.getTime_();
    int count = 1;
    // A frame range counts only together with selected part or attribute keys; otherwise first and
    // count stay at the current frame and 1. A selection of 3 frames from frame 10 gives first =
    // 10 and count = 3.
    if (context.selection.frameCount > 0 && (context.hasPartKeys() || context.hasAttributeKeys())) {
        first = context.selection.firstFrame;
        count = context.selection.frameCount;
    }
    // Stays open until the function ends, so it spans the frame edit and the label shift. Without
    // it the two could be undone separately and the labels would no longer match the frames.
    MoGlobalUndoGroupSection group;
    if (context.is(u"InsertFrame")) {
        gEditOperations->InsertFrames(first, count);
        gEditOperations->shiftLabels(nullptr, first, count);
    } else {
        gEditOperations->DeleteFrames(first, count);
        // The negative count moves the labels back: deleting 3 frames from 10 on shifts them by
        // -3, where the insertion above shifts them by 3.
        gEditOperations->shiftLabels(nullptr, first, -count);
    }
}

void about(MoCommandContext&) {
    if (MoDialogHost* dialogs = MoGetControllerHosts().dialogs) dialogs->showAbout();
}

}  // namespace

// Some rows list several names for one handler; those handlers read the context to learn which
// name was used, so a new name in such a row must fit that check. The editing rows at the curve
// editor and row 83 end with a context rule, and row 83 passes an empty list of host operations
// just to reach that position.
void MoAddWindowCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {59, {u"CeDeleteKey"}, curveEditorDeleteKey, {MO_HOST_OPERATION(curveEditor, attribute)},
         MoContextRule::editable},
        {60, {u"CeAddOrMoveKeyHere"}, curveEditorAddOrMoveKeyHere, {MO_HOST_OPERATION(curveEditor, addOrMoveKeyHere)},
         MoContextRule::editable},
        {61, {u"CeInputCurveParam"}, curveEditorOperation<&MoCurveEditorHost::inputCurveParam>,
         {MO_HOST_OPERATION(curveEditor, inputCurveParam)}, MoContextRule::editable},
        {62, {u"CeZoomKeysSelectedOrInPlaybackRange"},
         curveEditorOperation<&MoCurveEditorHost::zoomKeysSelectedOrInPlaybackRange>,
         {MO_HOST_OPERATION(curveEditor, zoomKeysSelectedOrInPlaybackRange)}},
        {63, {u"CeZoomAllKeys"}, curveEditorOperation<&MoCurveEditorHost::zoomAllKeys>,
         {MO_HOST_OPERATION(curveEditor, zoomAllKeys)}},
        {64, {u"CmCreateCell"}, createCellInView},
        {65, {u"CmDetachCell"}, sourceObjectOperation<&MoSourceObjectHost::detachCell>},
        {66, {u"CmInputCellPosSize"}, sourceObjectOperation<&MoSourceObjectHost::inputCellPosSize>},
        {67, {u"PreviewChangeBGColor"}, previewChangeBGColor, {MO_HOST_OPERATION(preview, changeBGColor)}},
        {68, {u"PreviewZoomIn"}, previewOperation<&MoPreviewHost::zoomIn>, {MO_HOST_OPERATION(preview, zoomIn)}},
        {69, {u"PreviewZoomOut"}, previewOperation<&MoPreviewHost::zoomOut>, {MO_HOST_OPERATION(preview, zoomOut)}},
        {70, {u"PreviewStop"}, previewOperation<&MoPreviewHost::stop>, {MO_HOST_OPERATION(preview, stop)}},
        {71, {u"PreviewPlay"}, previewOperation<&MoPreviewHost::play>, {MO_HOST_OPERATION(preview, play)}},
        {72, {u"PreviewToggleLoop"}, previewToggleLoop, {MO_HOST_OPERATION(preview, setLoop)}},
        {73, {u"SaveLayout1", u"SaveLayout2", u"SaveLayout3"}, saveLayout},
        {74, {u"RestoreLayout0", u"RestoreLayout1", u"RestoreLayout2", u"RestoreLayout3"}, restoreLayout},
        {75, {u"ShowSourceList"}, togglePane<MoWindowId::sourceList>},
        {76, {u"ShowObjectList"}, togglePane<MoWindowId::objectList>},
        {77, {u"ShowSourceObject"}, togglePane<MoWindowId::sourceObject>},
        {78, {u"ShowLayout"}, togglePane<MoWindowId::layout>},
        {79, {u"ShowFrameControl"}, togglePane<MoWindowId::frameControl>},
        {80, {u"ShowLayoutInfo"}, togglePane<MoWindowId::layoutInfo>},
        {81, {u"ShowAttribute"}, togglePane<MoWindowId::attribute>},
        {82, {u"ToggleFullScreen"}, toggleFullScreen},
        {83, {u"InsertFrame", u"DeleteFrame"}, insertOrDeleteFrames, {}, MoContextRule::animationEditable},
        {84, {u"About"}, about, {MO_HOST_OPERATION(dialogs, showAbout)}},
    });
}
