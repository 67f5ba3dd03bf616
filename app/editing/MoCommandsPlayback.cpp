// Playback, stepping, jumping between keys and labels, deselection, two
// timeline commands and the first layout-canvas commands.

#include "app/editing/MoCommandContext.h"
#include "app/editing/MoCommandDispatcher.h"
#include "app/editing/MoCommandSteps.h"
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

// Looked up at each call instead of being kept, so the handlers follow a player that is registered
// or removed later. It may be null, which is why each handler tests it and then does nothing.
MoPreviewPlayerHost* player() { return MoGetControllerHosts().player; }

// For handlers whose change shows on the canvas but which do not go through a layout operation.
void updateView() {
    if (MoLayoutHost* layout = MoGetControllerHosts().layout) layout->updateView();
}

// Serves the commands that need neither a check beforehand nor a parameter; the operation receives
// 0.
template <MoLayoutCommand operation>
void layoutOperation(MoCommandContext&) {
    MoPerformLayoutOperation(operation, 0);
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
    if (MoPreviewPlayerHost* p = player()) p->setLoop(MoIsCommandChecked(u"AnimeToggleLoop"));
}
void stepBack(MoCommandContext&) {
    // Steps are given in frames and the sign is the direction: -1 goes one frame back, and
    // stepForward passes 1.
    if (MoPreviewPlayerHost* p = player()) p->step(-1.0f);
}
void stepForward(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) p->step(1.0f);
}
void togglePlayState(MoCommandContext&) {
    if (MoPreviewPlayerHost* p = player()) {
        // The player itself is asked, not a flag kept here, so the command stays right when
        // playback was started or stopped by other means.
        if (p->isPlaying())
            p->stop();
        else
            p->play();
    }
}
void previousKey(MoCommandContext&) {
    // The jump is given the current attribute kind, so selecting another attribute can change
    // which key is reached. The label jumps below take no kind.
    MoAnimeNavigation::AnimationMoveToPrevKey(gController.getAttribute_());
    updateView();
}
void nextKey(MoCommandContext&) {
    MoAnimeNavigation::AnimationMoveToNextKey(gController.getAttribute_());
    updateView();
}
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
    // The command is shared by several windows. It acts only for the canvas and the timeline; from
    // other targets it returns with the selection unchanged.
    const bool fromTimeline = context.target == MoWindowId::frameControl;
    if (context.target != MoWindowId::layout && !fromTimeline) return;
    if (fromTimeline) {
        const MoTimelineHost* timeline = MoGetControllerHosts().timeline;
        // With the chart focused the selected part stays. When the focus is elsewhere in the
        // timeline, or there is no timeline host, the part is deselected as it is from the canvas.
        if (timeline && timeline->isChartFocused()) return;
    }
    // A null part together with the invalid kind clears the selection in the project and in all
    // the views that SetCurrentPart informs.
    gController.SetCurrentPart(nullptr, MoAttributeKind::invalid, false);
}

void treeExpandAllChildren(MoCommandContext&) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->treeExpandAllChildren();
}
void toggleChartSelection(MoCommandContext&) {
    // The time is read when the command runs, so the toggle applies to the frame shown at that
    // moment.
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline)
        timeline->toggleChartSelection(gController.getTime_());
}

template <int mode>
void keyControlMode(MoCommandContext&) {
    // The mode number is the operation's parameter: 0 for LoTransMode, 1 for LoRotationMode and 2
    // for LoScaleMode. The table lists scale before rotation, so the numbers there do not run in
    // order.
    MoPerformLayoutOperation(MoLayoutCommand::ChangeKeyControlMode, mode);
}

void toggleSetupMode(MoCommandContext& context) {
    // The mode must not change beneath an open modal dialog, and switching needs both a project
    // and a current animation.
    if (gDoesAnyDialogShowModal || !context.project || !gController.getAnimation_()) return;
    gController.ToggleSetupMode();
    const MoShellHost* shell = MoGetShellHost();
    // Without a shell the trigger is reported as unknown; the mode has been switched by then
    // either way.
    const GxCommandTrigger trigger = shell ? shell->GetLastCommandTrigger() : GxCommandTrigger::unknown;
    UnicodeString text = ToString(trigger);
    // Only a button press gets the active window added, such as "_MainWindow" after the trigger's
    // text. When no window is named, just the underscore is added.
    if (trigger == GxCommandTrigger::button) text += u"_" + MoCommandDispatcher::GetActiveTarget();
    if (MoUsageStatsHost* stats = MoGetControllerHosts().usageStats) stats->addToggleSetupTrigger(text);
}

// The selected meshes that no joint holds: their weights have no bones to
// bind to, so the binding leaves them as they are.
UnicodeString meshesWithoutJoint(const std::vector<MoPart*>& parts) {
    // Null entries and parts of other types are skipped. The separator goes in front of each name
    // but the first, so two meshes "arm" and "leg" give "arm, leg", and an empty result means that
    // every selected mesh has a joint.
    UnicodeString names;
    for (const MoPart* part : parts)
        if (part && part->type == MoPartType::mesh && !MoMeshAnimator::getParentJoint(part))
            names += (names.IsEmpty() ? u"" : u", ") + part->name;
    return names;
}

void weightSet(MoCommandContext& context) {
    // Weights are bound only in setup mode; outside it the command ends without a message.
    if (!gController.IsModeSetup()) return;
    // A selection is bound at once, without a question. With nothing selected the command would
    // touch all meshes, so that path asks first.
    if (context.project && !context.parts.empty()) {
        gEditOperations->applyMeshWeightSelection(context.parts);
        updateView();
        if (const UnicodeString unbound = meshesWithoutJoint(context.parts); !unbound.IsEmpty()) {
            MoBeep();
            // The message waits for the user, so the GL lock is given up before it opens. The
            // binding and the redraw are already done at this point; the warning only lists the
            // meshes that were left out.
            context.releaseGLLock();
            MoShowMessageDirect_(u"Message_WarningBindWeightsNeedsJoint", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {unbound});
        }
        return;
    }
    const int answer = MoShowMessageDirect_(u"Message_QueryApplyMeshWeightAll", MoMsgDlgType::Warning,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No | MoMsgDlgBtn::Cancel,
                                            MoMsgDlgBtn::None, {gMoNoArgsId});
    // No and Cancel have the same effect here: nothing is bound.
    if (answer != MoQueryResult::Yes) return;
    gEditOperations->applyMeshWeightAll();
    updateView();
}

// Shows the weight dialog when the command stays enabled and checked.
void toggleManualWeight(MoCommandContext&) {
    // The toggle has to run first, because the lines below read the command state that results
    // from it.
    MoPerformLayoutOperation(MoLayoutCommand::ToggleManualWeight, 0);
    const MoShellHost* shell = MoGetShellHost();
    // Both states must hold: a command that is checked but disabled hides the dialog, and so does
    // a missing shell.
    const bool show = shell && shell->IsCommandEnabled(u"LoToggleManualWeight") &&
                      shell->IsCommandChecked(u"LoToggleManualWeight");
    MoPerformLayoutOperation(show ? MoLayoutCommand::ShowManualWeightDialog : MoLayoutCommand::HideManualWeightDialog,
                             0);
}

void toggleShowPartName(MoCommandContext& context) {
    if (context.project) MoPerformLayoutOperation(MoLayoutCommand::ToggleShowPartName, 0);
}

// Both directions use the SelectBackPart operation; the parameter tells them apart, 0 for
// LoSelectBackPart and 1 for LoSelectForwardPart.
template <int front>
void selectBackPart(MoCommandContext& context) {
    if (context.project) MoPerformLayoutOperation(MoLayoutCommand::SelectBackPart, front);
}

}  // namespace

void MoAddPlaybackCommands(MoCommandTable& table) {
    using Op = MoLayoutCommand;
    // Appends the rows 24 to 58. The names must match the ones the shell uses, since toggleLoop
    // and toggleManualWeight ask it for a command's state by the same text.
    table.insert(table.end(), {
        {24, {u"AnimeGotoTopFrame"}, gotoTop},
        {25, {u"AnimeStop"}, stop},
        {26, {u"AnimePlay"}, play},
        {27, {u"AnimeGotoBottomFrame"}, gotoBottom},
        {28, {u"AnimeToggleLoop"}, toggleLoop},
        {29, {u"AnimeStepBack"}, stepBack},
        {30, {u"AnimeStepForward"}, stepForward},
        {31, {u"AnimeTogglePlayState"}, togglePlayState},
        {32, {u"AnimeMoveToPrevKey"}, previousKey},
        {33, {u"AnimeMoveToNextKey"}, nextKey},
        {34, {u"AnimeMoveToPrevLabel"}, previousLabel},
        {35, {u"AnimeMoveToNextLabel"}, nextLabel},
        {36, {u"Deselect"}, deselect},
        {37, {u"FcTreeExpandAllChildrenParts"}, treeExpandAllChildren},
        {38, {u"FcChartToggleSelection"}, toggleChartSelection},
        {39, {u"LoResetViewPosition"}, layoutOperation<Op::FocusSelectionViewPosition>},
        {40, {u"LoTransMode"}, keyControlMode<0>},
        {41, {u"LoScaleMode"}, keyControlMode<2>},
        {42, {u"LoRotationMode"}, keyControlMode<1>},
        {43, {u"LoToggleParentalRelation"}, layoutOperation<Op::ToggleParentalRelation>},
        {44, {u"LoToggleSetupMode"}, toggleSetupMode},
        {45, {u"LoToggleTransLock"}, layoutOperation<Op::ToggleTransLock>},
        {46, {u"LoTogglePivotLock"}, layoutOperation<Op::TogglePivotLock>},
        {47, {u"LoToggleRotLock"}, layoutOperation<Op::ToggleRotLock>},
        {48, {u"LoToggleScaleLock"}, layoutOperation<Op::ToggleScaleLock>},
        {49, {u"LoToggleMaskDisp"}, layoutOperation<Op::ToggleMaskDisp>},
        {50, {u"LoToggleNormalPartsLock"}, layoutOperation<Op::ToggleNormalPartsLock>},
        {51, {u"LoToggleBoneDisp"}, layoutOperation<Op::ToggleBoneDisp>},
        {52, {u"LoToggleWeightDisp"}, layoutOperation<Op::ToggleBoneWeightLayer>},
        {53, {u"LoBtWeightSet"}, weightSet},
        {54, {u"LoToggleAutoWeight"}, layoutOperation<Op::ToggleAutoWeight>},
        {55, {u"LoToggleManualWeight"}, toggleManualWeight},
        {56, {u"LoToggleShowPartName"}, toggleShowPartName},
        {57, {u"LoSelectBackPart"}, selectBackPart<0>},
        {58, {u"LoSelectForwardPart"}, selectBackPart<1>},
    });
}
