// Playback, stepping, jumping between keys and labels, deselection, two
// timeline commands and the first layout-canvas commands.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoWindowId.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/editing/MoAnimeNavigation.h"
#include "app/model/MoPart.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/project/MoProject.h"

namespace {

// Looks the player up again for each command instead of keeping a pointer, so a host that is set
// or removed later is noticed. The result can be null, and each caller tests it before use.
MoPreviewPlayerHost* player() { return MoGetControllerHosts().player; }

// Refreshes the layout canvas after a command that changed what it shows. Without a layout host it
// does nothing, so callers need no test of their own.
void updateView() {
    if (MoLayoutHost* layout = MoGetControllerHosts().layout) layout->updateView();
}

// Adapts a MoLayoutHost operation without arguments to the form of a command handler. The
// operation is a template argument, so each row gets its own plain function and no state is
// needed. The context is ignored.
template <void (MoLayoutHost::*operation)()>
void layoutOperation(MoCommandContext&) {
    MoPerformLayoutOperation<operation>();
}

void gotoTop(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->gotoStartFrame();
}
void stop(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->stop();
}
void play(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->play();
}
void gotoBottom(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->gotoEndFrame();
}
// The loop follows the command's check mark, which the shell has flipped.
void toggleLoop(MoCommandContext&) {
    // Sets the loop to the state of the mark instead of flipping the player's own flag, so the two
    // cannot drift apart. Flipping here as well would depend on both having started out equal.
    if (MoPreviewPlayerHost* p = player()) p->setLoop(MoIsCommandChecked(u"AnimeToggleLoop"));
}
// The sign gives the direction: -1 goes one step back, and stepForward passes +1 to the same
// function.
void stepBack(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->step(-1.0f);
}
void stepForward(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->step(1.0f);
}
// Decides by asking the player at the moment of the command, so it also works when playback was
// started or ended by something other than these commands.
void togglePlayState(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) {
        if (p->isPlaying())
            p->stop();
        else
            p->play();
    }
}
// The current attribute is handed to the search, which lets the navigation take it into account
// when it looks for a key. The layout is refreshed afterwards, since it has to show the new time.
void previousKey(MoCommandContext&) {
    MoAnimeNavigation::AnimationMoveToPrevKey(gController.getAttribute_());
    updateView();
}
void nextKey(MoCommandContext&) {
    MoAnimeNavigation::AnimationMoveToNextKey(gController.getAttribute_());
    updateView();
}
// Labels are looked up without an attribute, unlike keys. The refresh has to follow the move here
// too, or it would draw the old time.
void previousLabel(MoCommandContext&) {
    MoAnimeNavigation::AnimationMoveToPrevLabel();
    updateView();
}
void nextLabel(MoCommandContext&) {
    MoAnimeNavigation::AnimationMoveToNextLabel();
    updateView();
}

// The timeline's chart keeps its own key selection.
void deselect(MoCommandContext& context) {
    const bool fromTimeline = context.target == MoWindowId::frameControl;
    // The command has an effect only when it is aimed at the layout or the timeline; any other
    // target leaves the current part alone.
    if (context.target != MoWindowId::layout && !fromTimeline) return;
    if (fromTimeline) {
        const MoTimelineHost* timeline = MoGetControllerHosts().timeline;
        // While the chart has the focus, the current part is kept. With the focus elsewhere in the
        // timeline, or without a timeline host, the code goes on and clears it.
        if (timeline && timeline->isChartFocused()) return;
    }
    // Clears the part and the attribute together, so no attribute stays current without a part.
    gController.SetCurrentPart(nullptr, MoAttributeKind::invalid, false);
}

void treeExpandAllChildren(MoCommandContext&) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->treeExpandAllChildren();
}
// The time is read from the controller when the command runs, so the toggle applies to the frame
// that is current then.
void toggleChartSelection(MoCommandContext&) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline)
        timeline->toggleChartSelection(gController.getTime_());
}

// The mode number is fixed by the table row: translation uses 0, rotation 1 and scaling 2. The
// rows list scaling before rotation, so the numbers there run 0, 2, 1 and must not be put in
// sequence.
template <int mode>
void keyControlMode(MoCommandContext&) {
    MoPerformLayoutOperation<&MoLayoutHost::ChangeKeyControlMode>(mode);
}

void toggleSetupMode(MoCommandContext& context) {
    // The mode is left alone while a modal dialog is open, or when there is no project or no
    // animation to switch.
    if (gDoesAnyDialogShowModal || !context.project || !gController.getAnimation_()) return;
    gController.ToggleSetupMode();
    // What follows only records how the command was triggered. The mode has already changed by
    // now, so a missing shell or statistics host does not affect the switch.
    const MoShellHost* shell = MoGetShellHost();
    const GxCommandTrigger trigger = shell ? shell->GetLastCommandTrigger() : GxCommandTrigger::unknown;
    UnicodeString text = ToString(trigger);
    // For a button the active target is added after an underscore, which keeps buttons in
    // different places apart in the statistics. Other triggers are recorded by their text alone.
    if (trigger == GxCommandTrigger::button) text += u"_" + MoCommandDispatcher::GetActiveTarget();
    if (MoUsageStatsHost* stats = MoGetControllerHosts().usageStats) stats->addToggleSetupTrigger(text);
}

// The selected meshes that no joint holds: their weights have no bones to
// bind to, so the binding leaves them as they are.
UnicodeString meshesWithoutJoint(const std::vector<MoPart*>& parts) {
    UnicodeString names;
    // Null entries and parts other than meshes are skipped. The names are joined with a comma: two
    // loose meshes called arm and leg give "arm, leg". An empty result means that no mesh needs a
    // warning.
    for (const MoPart* part : parts)
        if (part && part->type == MoPartType::mesh && !MoMeshAnimator::getParentJoint(part))
            names += (names.IsEmpty() ? u"" : u", ") + part->name;
    return names;
}

// Works in setup mode only. With parts selected it binds those at once and may warn afterwards;
// with nothing selected it first asks whether to do so for all meshes.
void weightSet(MoCommandContext& context) {
    if (!gController.IsModeSetup()) return;
    if (context.project && !context.parts.empty()) {
        gEditOperations->applyMeshWeightSelection(context.parts);
        updateView();
        // Checked after the binding, so the warning reports on a finished operation and holds
        // nothing back. The names found go into the message as its argument.
        if (const UnicodeString unbound = meshesWithoutJoint(context.parts); !unbound.IsEmpty()) {
            MoBeep();
            context.releaseGLLock();
            MoShowMessageDirect_(u"Message_WarningBindWeightsNeedsJoint", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {unbound});
        }
        // Ends the command here, so that a selection never leads on to the question about all
        // meshes.
        return;
    }
    const int answer = MoShowMessageDirect_(u"Message_QueryApplyMeshWeightAll", MoMsgDlgType::Warning,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No | MoMsgDlgBtn::Cancel,
                                            MoMsgDlgBtn::None, {gMoNoArgsId});
    // No and Cancel have the same result: no weights are changed and the view is not refreshed.
    if (answer != MoQueryResult::Yes) return;
    gEditOperations->applyMeshWeightAll();
    updateView();
}

// Shows the weight dialog when the command stays enabled and checked.
void toggleManualWeight(MoCommandContext&) {
    // The toggle must come first, because the test below reads the command's state after it.
    // Asking earlier would show or hide the dialog for the previous state.
    MoPerformLayoutOperation<&MoLayoutHost::ToggleManualWeight>();
    const MoShellHost* shell = MoGetShellHost();
    // Both conditions are needed: a command that is checked but disabled hides the dialog. Without
    // a shell the state cannot be read, and the dialog is hidden as well.
    if (shell && shell->IsCommandEnabled(u"LoToggleManualWeight") && shell->IsCommandChecked(u"LoToggleManualWeight"))
        MoPerformLayoutOperation<&MoLayoutHost::ShowManualWeightDialog>();
    else
        MoPerformLayoutOperation<&MoLayoutHost::HideManualWeightDialog>();
}

// Needs an open project, unlike the toggles that go through layoutOperation, and therefore has a
// handler of its own.
void toggleShowPartName(MoCommandContext& context) {
    if (context.project) MoPerformLayoutOperation<&MoLayoutHost::ToggleShowPartName>();
}

// Both directions use the same layout operation, and the flag passed to it tells them apart:
// LoSelectBackPart gives false and LoSelectForwardPart gives true.
template <bool forward>
void selectBackPart(MoCommandContext& context) {
    if (context.project) MoPerformLayoutOperation<&MoLayoutHost::SelectBackPart>(forward);
}

}  // namespace

// A panel command runs the panel's operation of its own.
#define MO_LAYOUT_COMMAND(number, name, operation) \
    {number, {name}, layoutOperation<&MoLayoutHost::operation>, {MO_HOST_OPERATION(layout, operation)}}

// Appends the rows for playback, navigation and the layout. MO_LAYOUT_COMMAND builds the handler
// and the host-operation entry from one operation name, so the two cannot disagree. A handler that
// runs several operations lists each of them, as LoToggleManualWeight does with its three. Rows
// that end after the handler or the operations leave the context rule at its default.
void MoAddPlaybackCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {24, {u"AnimeGotoTopFrame"}, gotoTop, {}, MoContextRule::playable},
        {25, {u"AnimeStop"}, stop, {}, MoContextRule::playable},
        {26, {u"AnimePlay"}, play, {}, MoContextRule::playable},
        {27, {u"AnimeGotoBottomFrame"}, gotoBottom, {}, MoContextRule::playable},
        {28, {u"AnimeToggleLoop"}, toggleLoop, {}, MoContextRule::playable},
        {29, {u"AnimeStepBack"}, stepBack, {}, MoContextRule::playable},
        {30, {u"AnimeStepForward"}, stepForward, {}, MoContextRule::playable},
        {31, {u"AnimeTogglePlayState"}, togglePlayState, {}, MoContextRule::playable},
        {32, {u"AnimeMoveToPrevKey"}, previousKey, {}, MoContextRule::navigable},
        {33, {u"AnimeMoveToNextKey"}, nextKey, {}, MoContextRule::navigable},
        {34, {u"AnimeMoveToPrevLabel"}, previousLabel, {}, MoContextRule::labelBefore},
        {35, {u"AnimeMoveToNextLabel"}, nextLabel, {}, MoContextRule::labelAfter},
        {36, {u"Deselect"}, deselect},
        {37, {u"FcTreeExpandAllChildrenParts"}, treeExpandAllChildren},
        {38, {u"FcChartToggleSelection"}, toggleChartSelection},
        MO_LAYOUT_COMMAND(39, u"LoResetViewPosition", FocusSelectionViewPosition),
        {40, {u"LoTransMode"}, keyControlMode<0>, {MO_HOST_OPERATION(layout, ChangeKeyControlMode)}},
        {41, {u"LoScaleMode"}, keyControlMode<2>, {MO_HOST_OPERATION(layout, ChangeKeyControlMode)}},
        {42, {u"LoRotationMode"}, keyControlMode<1>, {MO_HOST_OPERATION(layout, ChangeKeyControlMode)}},
        MO_LAYOUT_COMMAND(43, u"LoToggleParentalRelation", ToggleParentalRelation),
        {44, {u"LoToggleSetupMode"}, toggleSetupMode},
        MO_LAYOUT_COMMAND(45, u"LoToggleTransLock", ToggleTransLock),
        MO_LAYOUT_COMMAND(46, u"LoTogglePivotLock", TogglePivotLock),
        MO_LAYOUT_COMMAND(47, u"LoToggleRotLock", ToggleRotLock),
        MO_LAYOUT_COMMAND(48, u"LoToggleScaleLock", ToggleScaleLock),
        MO_LAYOUT_COMMAND(49, u"LoToggleMaskDisp", ToggleMaskDisp),
        MO_LAYOUT_COMMAND(50, u"LoToggleNormalPartsLock", ToggleNormalPartsLock),
        MO_LAYOUT_COMMAND(51, u"LoToggleBoneDisp", ToggleBoneDisp),
        MO_LAYOUT_COMMAND(52, u"LoToggleWeightDisp", ToggleBoneWeightLayer),
        {53, {u"LoBtWeightSet"}, weightSet},
        MO_LAYOUT_COMMAND(54, u"LoToggleAutoWeight", ToggleAutoWeight),
        {55, {u"LoToggleManualWeight"}, toggleManualWeight,
         {MO_HOST_OPERATION(layout, ToggleManualWeight), MO_HOST_OPERATION(layout, ShowManualWeightDialog),
          MO_HOST_OPERATION(layout, HideManualWeightDialog)}},
        {56, {u"LoToggleShowPartName"}, toggleShowPartName, {MO_HOST_OPERATION(layout, ToggleShowPartName)}},
        {57, {u"LoSelectBackPart"}, selectBackPart<false>, {MO_HOST_OPERATION(layout, SelectBackPart)}},
        {58, {u"LoSelectForwardPart"}, selectBackPart<true>, {MO_HOST_OPERATION(layout, SelectBackPart)}},
    });
}

#undef MO_LAYOUT_COMMAND
