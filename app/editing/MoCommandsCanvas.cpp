// Layout canvas view, snapping and weight-tool commands: the display
// toggles, zoom, edit modes, grid, guideline and background settings, the
// inverse-kinematics link, deformation and bone-creation modes and the
// weight-painting tools of the canvas.

#include "app/editing/MoCommandContext.h"
#include "app/editing/MoCommandSteps.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/settings/MoOptions.h"

namespace {

// A display toggle: the view setting and the check mark of the command of
// the same name flip together, then the canvas redraws.
template <bool MoLayoutViewSettings::*setting>
void toggleDisplay(MoCommandContext& context) {
    // Without options there is no setting to flip, so the check mark and the canvas are left alone
    // too.
    if (!gOptions) return;
    // The member pointer is a template argument, so each setting gets a plain function of its own
    // for the table, and the reference writes straight into the shared options.
    bool& value = gOptions->layoutViewSettings.*setting;
    value = !value;
    // The mark is set from the new value rather than flipped by itself, so a mark that was out of
    // step is corrected here. With showGrid false, the value becomes true and LoToggleShowGrid
    // ends up checked. The name comes from the context, which lets one body serve every toggle.
    MoSetCommandChecked(context.name, value);
    // The redraw comes last because the canvas has to see the new value. With no layout host the
    // setting and the mark still change.
    if (MoLayoutHost* layout = MoGetControllerHosts().layout) layout->updateView();
}

// For operations that can run with the GL lock left as it is, such as zooming and the edit modes.
// The command's parameter reaches the operation unchanged.
template <MoLayoutCommand operation>
void keepLock(MoCommandContext& context) {
    MoPerformLayoutOperation(operation, context.parameter);
}

// The dialog or mode switch that follows runs without the GL lock.
template <MoLayoutCommand operation>
void releaseLock(MoCommandContext& context) {
    // The release has to come before the operation: a dialog opened with the lock held could keep
    // another thread that wants it waiting until the user closes the dialog.
    context.releaseGLLock();
    MoPerformLayoutOperation(operation, context.parameter);
}

}  // namespace

// Appends the commands numbered 156 to 191 and 246, keeping the rows that are already in the
// table.
void MoAddCanvasCommands(MoCommandTable& table) {
    using S = MoLayoutViewSettings;
    using Op = MoLayoutCommand;
    // The handler template chosen for a row decides how it treats the lock and the settings. A
    // command that opens a dialog belongs with releaseLock, and one that only flips a bool of the
    // view settings belongs with toggleDisplay, which also needs the command name to be the one
    // the shell knows.
    table.insert(table.end(), {
        {156, {u"LoToggleShowBounds"}, toggleDisplay<&S::showBounds>},
        {157, {u"LoToggleShowCanvasFrame"}, toggleDisplay<&S::showCanvasFrame>},
        {158, {u"LoToggleShowFocusFrame"}, toggleDisplay<&S::showFocusFrame>},
        {159, {u"LoToggleShowGrid"}, toggleDisplay<&S::showGrid>},
        {160, {u"LoToggleShowRuler"}, toggleDisplay<&S::showRuler>},
        {161, {u"LoToggleShowOutline"}, toggleDisplay<&S::showOutline>},
        {162, {u"LoToggleSnapToGrid"}, toggleDisplay<&S::snapToGrid>},
        {163, {u"LoToggleSnapToGuideline"}, toggleDisplay<&S::snapToGuideline>},
        {164, {u"LoZoomIn"}, keepLock<Op::ZoomIn>},
        {165, {u"LoZoomOut"}, keepLock<Op::ZoomOut>},
        {166, {u"LoToggleShowGizomoSRT"}, keepLock<Op::SetEditModeGizmoSRT>},
        {167, {u"LoShowGizomoScale"}, keepLock<Op::SetEditModeGizmoScale>},
        {168, {u"LoVertexMode"}, keepLock<Op::SetEditModeVertex>},
        {169, {u"LoChangeGridSize"}, releaseLock<Op::ChangeGridSize>},
        {170, {u"LoChangeGridColor"}, releaseLock<Op::ChangeGridColor>},
        {171, {u"LoChangeGuidelineSetting"}, releaseLock<Op::ShowGuidelineSettingDialog>,
         {MO_HOST_OPERATION(dialogs, editGuidelineSettings)}},
        {172, {u"LoChangeBGColor"}, releaseLock<Op::ChangeBGColor>},
        {173, {u"LoChangeIKLink"}, releaseLock<Op::ChangeIKLink>},
        {174, {u"LoDeformDragMode"}, releaseLock<Op::ToggleDeformDragMode>},
        {175, {u"LoBoneCreateMode"}, releaseLock<Op::ToggleBoneCreateMode>},
        {176, {u"LoDeleteGuideline"}, releaseLock<Op::DeleteGuideline>},
        {177, {u"LoDeleteGuidelineAll"}, releaseLock<Op::DeleteGuidelineAll>},
        {178, {u"LoCopyToGuidelineSetting"}, releaseLock<Op::CopyToGuidelineSetting>},
        {179, {u"LoPasteFromGuidelineSetting"}, releaseLock<Op::PasteFromGuidelineSetting>},
        {180, {u"LoChangeManualWeightModeDirect"}, releaseLock<Op::ChangeManualWeightModeDirect>},
        {181, {u"LoCopyManualWeight"}, releaseLock<Op::CopyManualWeight>},
        {182, {u"LoPasteManualWeight"}, releaseLock<Op::PasteManualWeight>},
        {183, {u"LoChangeManualWeightModeBrush"}, releaseLock<Op::ChangeManualWeightModeBrush>},
        {184, {u"LoSwitchManualWeightPaintAndErase"}, releaseLock<Op::SwitchManualWeightPaintAndErase>},
        {185, {u"LoSwitchManualWeightViewFilter"}, releaseLock<Op::SwitchManualWeightViewFilter>},
        {186, {u"LoSetManualWeightCircleSizeLarge"}, releaseLock<Op::SetManualWeightCircleSizeLarge>},
        {187, {u"LoSetManualWeightCircleSizeMedium"}, releaseLock<Op::SetManualWeightCircleSizeMedium>},
        {188, {u"LoSetManualWeightCircleSizeSmall"}, releaseLock<Op::SetManualWeightCircleSizeSmall>},
        {189, {u"LoEditManualWeightBrush"}, releaseLock<Op::EditManualWeightBrush>},
        {190, {u"LoManualWeightBrushGroup"}, releaseLock<Op::ChangeManualWeightBrush>},
        {191, {u"LoManualWeightBoneGroup"}, releaseLock<Op::ChangeManualWeightBone>},
        {246, {u"LoToggleShowMovePath"}, toggleDisplay<&S::showMovePath>},
    });
}
