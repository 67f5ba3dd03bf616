#pragma once

#include <vector>
#include "app/editing/hosts/MoHostOperations.h"

class MoAnime;
class MoPart;

// The layout panel, its information panel and the canvas logic behind it.
class MoLayoutHost {
public:
    virtual ~MoLayoutHost() = default;

    virtual void rebuild(MoAnime* anime) {}
    // Clears the part selection, reloads the canvas colours, re-applies the animation.
    virtual void resetCanvas() {}
    virtual void resetViewPosition() {}
    virtual void rebuildInfo(MoAnime* anime, bool flag) {}
    virtual void setInfoContentUsable(bool usable) {}
    // Recomputes and redraws the canvas; also after a display toggle, whose
    // view setting and check mark the command has already flipped.
    virtual void updateView() {}
    virtual void changePart(MoPart* part, int frame) {}
    virtual void onPartUpdate(MoPart* part) {}
    virtual void selectParts(const std::vector<MoPart*>& parts) {}
    virtual void updateGuideline() {}
    // The canvas's own list of selected parts.
    virtual std::vector<MoPart*>& selectedParts() = 0;
    // Rebuilds the tool pop-up after a command.
    virtual void recloneLayoutToolPopup() {}

    // ---- what commands ask of the panel, one operation per command (not
    // the canvas's drag operations, MoLayoutOperation of the canvas)
    virtual void FocusSelectionViewPosition() {}
    virtual void ToggleParentalRelation() {}
    virtual void ToggleTransLock() {}
    virtual void TogglePivotLock() {}
    virtual void ToggleRotLock() {}
    virtual void ToggleScaleLock() {}
    virtual void ToggleMaskDisp() {}
    virtual void ToggleNormalPartsLock() {}
    virtual void ToggleBoneDisp() {}
    virtual void ToggleBoneWeightLayer() {}
    virtual void ToggleAutoWeight() {}
    virtual void ToggleManualWeight() {}
    virtual void ShowManualWeightDialog() {}
    virtual void HideManualWeightDialog() {}
    virtual void ToggleShowPartName() {}
    // 0 move, 1 rotate, 2 scale: what the arrow keys change.
    virtual void ChangeKeyControlMode(int mode) {}
    // The part under the pointer behind (false) or in front of (true) the current one.
    virtual void SelectBackPart(bool forward) {}
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    virtual void SetEditModeGizmoSRT() {}
    virtual void SetEditModeGizmoScale() {}
    virtual void SetEditModeVertex() {}
    virtual void ChangeGridSize() {}
    virtual void ChangeGridColor() {}
    virtual void ShowGuidelineSettingDialog() {}
    virtual void ChangeBGColor() {}
    virtual void ChangeIKLink() {}
    virtual void ToggleDeformDragMode() {}
    virtual void ToggleBoneCreateMode() {}
    virtual void DeleteGuideline() {}
    virtual void DeleteGuidelineAll() {}
    virtual void CopyToGuidelineSetting() {}
    virtual void PasteFromGuidelineSetting() {}
    virtual void ChangeManualWeightModeDirect() {}
    virtual void CopyManualWeight() {}
    virtual void PasteManualWeight() {}
    virtual void ChangeManualWeightModeBrush() {}
    virtual void SwitchManualWeightPaintAndErase() {}
    virtual void SwitchManualWeightViewFilter() {}
    virtual void SetManualWeightCircleSizeLarge() {}
    virtual void SetManualWeightCircleSizeMedium() {}
    virtual void SetManualWeightCircleSizeSmall() {}
    virtual void EditManualWeightBrush() {}
    virtual void ChangeManualWeightBrush(int brushIndex) {}
    virtual void ChangeManualWeightBone(int boneIndex) {}
};

// The operations above, for MoHostOperations.
#define MO_LAYOUT_HOST_OPERATIONS(X)                                                                             \
    X(rebuild) X(resetCanvas) X(resetViewPosition) X(rebuildInfo) X(setInfoContentUsable) X(updateView)          \
    X(changePart) X(onPartUpdate) X(selectParts) X(updateGuideline) X(selectedParts) X(recloneLayoutToolPopup)   \
    X(FocusSelectionViewPosition) X(ToggleParentalRelation) X(ToggleTransLock) X(TogglePivotLock)               \
    X(ToggleRotLock) X(ToggleScaleLock) X(ToggleMaskDisp) X(ToggleNormalPartsLock) X(ToggleBoneDisp)           \
    X(ToggleBoneWeightLayer) X(ToggleAutoWeight) X(ToggleManualWeight) X(ShowManualWeightDialog)               \
    X(HideManualWeightDialog) X(ToggleShowPartName) X(ChangeKeyControlMode) X(SelectBackPart) X(ZoomIn)        \
    X(ZoomOut) X(SetEditModeGizmoSRT) X(SetEditModeGizmoScale) X(SetEditModeVertex) X(ChangeGridSize)          \
    X(ChangeGridColor) X(ShowGuidelineSettingDialog) X(ChangeBGColor) X(ChangeIKLink) X(ToggleDeformDragMode)  \
    X(ToggleBoneCreateMode) X(DeleteGuideline) X(DeleteGuidelineAll) X(CopyToGuidelineSetting)                 \
    X(PasteFromGuidelineSetting) X(ChangeManualWeightModeDirect) X(CopyManualWeight) X(PasteManualWeight)      \
    X(ChangeManualWeightModeBrush) X(SwitchManualWeightPaintAndErase) X(SwitchManualWeightViewFilter)          \
    X(SetManualWeightCircleSizeLarge) X(SetManualWeightCircleSizeMedium) X(SetManualWeightCircleSizeSmall)     \
    X(EditManualWeightBrush) X(ChangeManualWeightBrush) X(ChangeManualWeightBone)
MO_HOST_OPERATIONS(MoLayoutHost, MO_LAYOUT_HOST_OPERATIONS);
