#pragma once

#include <vector>
#include "app/editing/hosts/MoHostOperations.h"

class MoAnime;
class MoPart;

// The commands of the layout panel and its canvas core that the dispatcher
// runs (not the canvas's drag operations, MoLayoutOperation of the canvas);
// the parameter is used where the operation takes a number.
#define MO_LAYOUT_COMMANDS(X)                                                                                 \
    X(FocusSelectionViewPosition) X(ToggleParentalRelation) X(ToggleTransLock) X(TogglePivotLock)             \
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
#define MO_ENUM_ENTRY(name) name,
enum class MoLayoutCommand { MO_LAYOUT_COMMANDS(MO_ENUM_ENTRY) };
#undef MO_ENUM_ENTRY
const char* MoLayoutCommandName(MoLayoutCommand operation);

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
    // Runs one operation of the panel or its canvas core.
    virtual void perform(MoLayoutCommand operation, int parameter) {}
    // Rebuilds the tool pop-up after a command.
    virtual void recloneLayoutToolPopup() {}
};

// The operations above, for MoHostOperations.
#define MO_LAYOUT_HOST_OPERATIONS(X)                                                                    \
    X(rebuild) X(resetCanvas) X(resetViewPosition) X(rebuildInfo) X(setInfoContentUsable) X(updateView) \
    X(changePart) X(onPartUpdate) X(selectParts) X(updateGuideline) X(selectedParts) X(perform)         \
    X(recloneLayoutToolPopup)
MO_HOST_OPERATIONS(MoLayoutHost, MO_LAYOUT_HOST_OPERATIONS);
