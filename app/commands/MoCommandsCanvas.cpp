// Layout canvas view, snapping and weight-tool commands: the display
// toggles, zoom, edit modes, grid, guideline and background settings, the
// inverse-kinematics link, deformation and bone-creation modes and the
// weight-painting tools of the canvas.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/settings/MoOptions.h"

namespace {

// A display toggle: the view setting and the check mark of the command of
// the same name flip together, then the canvas redraws.
template <bool MoLayoutViewSettings::*setting>
void toggleDisplay(MoCommandContext& context) {
    // Without options there is no setting to flip, and the check mark stays as it is too.
    if (!gOptions) return;
    // A reference, so the flip below changes the stored options and not a copy.
    bool& value = gOptions->layoutViewSettings.*setting;
    value = !value;
    // The mark is set from the new value instead of being flipped on its own, so the two can't
    // drift apart: showGrid going from false to true checks LoToggleShowGrid. This works because
    // the name of the command is also the key of its mark.
    MoSetCommandChecked(context.name, value);
    // The redraw comes last so that it sees the new setting. Without a layout panel the setting
    // and the mark have still changed.
    if (MoLayoutHost* layout = MoGetControllerHosts().layout) layout->updateView();
}

// For zoom and the gizmo and vertex edit modes, which run with the GL lock left as it was; the
// context isn't used. The operation is a template argument, so each one gets a handler of the
// common signature with nothing to capture.
template <void (MoLayoutHost::*operation)()>
void keepLock(MoCommandContext&) {
    MoPerformLayoutOperation<operation>();
}

// The dialog or mode switch that follows runs without the GL lock.
template <void (MoLayoutHost::*operation)()>
void releaseLock(MoCommandContext& context) {
    // Has to come before the operation: a dialog stays open as long as the user likes, and the
    // lock would be held all that time. The lock is given up even when there is no layout panel,
    // and it isn't taken again here.
    context.releaseGLLock();
    MoPerformLayoutOperation<operation>();
}

// The brush or bone by the command's number.
template <void (MoLayoutHost::*operation)(int)>
void releaseLockByNumber(MoCommandContext& context) {
    // Same order as in releaseLock. The number reaches the panel unchanged:
    // LoManualWeightBrushGroup with parameter 2 calls ChangeManualWeightBrush(2).
    context.releaseGLLock();
    MoPerformLayoutOperation<operation>(context.parameter);
}

}  // namespace

// A panel command runs the panel's operation of its own.
#define MO_CANVAS_COMMAND(number, name, lock, operation) \
    {number, {name}, lock<&MoLayoutHost::operation>, {MO_HOST_OPERATION(layout, operation)}}

// Toggle rows name no host operation, since the setting and the mark change without a panel. The
// other rows name the panel operation that they call; LoChangeGuidelineSetting is written out
// because it names a second one, of the dialogs. Despite its name, LoToggleShowGizomoSRT is no
// display toggle: it calls SetEditModeGizmoSRT and flips no view setting here.
void MoAddCanvasCommands(MoCommandTable& table) {
    using S = MoLayoutViewSettings;
    // A macro row such as 164 expands to the number, the name list,
    // keepLock<&MoLayoutHost::ZoomIn> and the host operation ZoomIn of layout, so the handler and
    // the named operation can't differ. Row 246 may stand at the end because the finished table is
    // sorted by number.
    table.insert(table.end(), {
        {156, {u"LoToggleShowBounds"}, toggleDisplay<&S::showBounds>},
        {157, {u"LoToggleShowCanvasFrame"}, toggleDisplay<&S::showCanvasFrame>},
        {158, {u"LoToggleShowFocusFrame"}, toggleDisplay<&S::showFocusFrame>},
        {159, {u"LoToggleShowGrid"}, toggleDisplay<&S::showGrid>},
        {160, {u"LoToggleShowRuler"}, toggleDisplay<&S::showRuler>},
        {161, {u"LoToggleShowOutline"}, toggleDisplay<&S::showOutline>},
        {162, {u"LoToggleSnapToGrid"}, toggleDisplay<&S::snapToGrid>},
        {163, {u"LoToggleSnapToGuideline"}, toggleDisplay<&S::snapToGuideline>},
        MO_CANVAS_COMMAND(164, u"LoZoomIn", keepLock, ZoomIn),
        MO_CANVAS_COMMAND(165, u"LoZoomOut", keepLock, ZoomOut),
        MO_CANVAS_COMMAND(166, u"LoToggleShowGizomoSRT", keepLock, SetEditModeGizmoSRT),
        MO_CANVAS_COMMAND(167, u"LoShowGizomoScale", keepLock, SetEditModeGizmoScale),
        MO_CANVAS_COMMAND(168, u"LoVertexMode", keepLock, SetEditModeVertex),
        MO_CANVAS_COMMAND(169, u"LoChangeGridSize", releaseLock, ChangeGridSize),
        MO_CANVAS_COMMAND(170, u"LoChangeGridColor", releaseLock, ChangeGridColor),
        {171, {u"LoChangeGuidelineSetting"}, releaseLock<&MoLayoutHost::ShowGuidelineSettingDialog>,
         {MO_HOST_OPERATION(layout, ShowGuidelineSettingDialog), MO_HOST_OPERATION(dialogs, editGuidelineSettings)}},
        MO_CANVAS_COMMAND(172, u"LoChangeBGColor", releaseLock, ChangeBGColor),
        MO_CANVAS_COMMAND(173, u"LoChangeIKLink", releaseLock, ChangeIKLink),
        MO_CANVAS_COMMAND(174, u"LoDeformDragMode", releaseLock, ToggleDeformDragMode),
        MO_CANVAS_COMMAND(175, u"LoBoneCreateMode", releaseLock, ToggleBoneCreateMode),
        MO_CANVAS_COMMAND(176, u"LoDeleteGuideline", releaseLock, DeleteGuideline),
        MO_CANVAS_COMMAND(177, u"LoDeleteGuidelineAll", releaseLock, DeleteGuidelineAll),
        MO_CANVAS_COMMAND(178, u"LoCopyToGuidelineSetting", releaseLock, CopyToGuidelineSetting),
        MO_CANVAS_COMMAND(179, u"LoPasteFromGuidelineSetting", releaseLock, PasteFromGuidelineSetting),
        MO_CANVAS_COMMAND(180, u"LoChangeManualWeightModeDirect", releaseLock, ChangeManualWeightModeDirect),
        MO_CANVAS_COMMAND(181, u"LoCopyManualWeight", releaseLock, CopyManualWeight),
        MO_CANVAS_COMMAND(182, u"LoPasteManualWeight", releaseLock, PasteManualWeight),
        MO_CANVAS_COMMAND(183, u"LoChangeManualWeightModeBrush", releaseLock, ChangeManualWeightModeBrush),
        MO_CANVAS_COMMAND(184, u"LoSwitchManualWeightPaintAndErase", releaseLock, SwitchManualWeightPaintAndErase),
        MO_CANVAS_COMMAND(185, u"LoSwitchManualWeightViewFilter", releaseLock, SwitchManualWeightViewFilter),
        MO_CANVAS_COMMAND(186, u"LoSetManualWeightCircleSizeLarge", releaseLock, SetManualWeightCircleSizeLarge),
        MO_CANVAS_COMMAND(187, u"LoSetManualWeightCircleSizeMedium", releaseLock, SetManualWeightCircleSizeMedium),
        MO_CANVAS_COMMAND(188, u"LoSetManualWeightCircleSizeSmall", releaseLock, SetManualWeightCircleSizeSmall),
        MO_CANVAS_COMMAND(189, u"LoEditManualWeightBrush", releaseLock, EditManualWeightBrush),
        MO_CANVAS_COMMAND(190, u"LoManualWeightBrushGroup", releaseLockByNumber, ChangeManualWeightBrush),
        MO_CANVAS_COMMAND(191, u"LoManualWeightBoneGroup", releaseLockByNumber, ChangeManualWeightBone),
        {246, {u"LoToggleShowMovePath"}, toggleDisplay<&S::showMovePath>},
    });
}

#undef MO_CANVAS_COMMAND
