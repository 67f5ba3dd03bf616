#include "app/editing/MoViewUpdater.h"

#include "app/editing/MoAnimeNavigation.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoTag.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEditorState.h"

namespace {

void setEnabled(const char16_t* command, bool enabled) {
    if (MoGetShellHost()) MoGetShellHost()->SetCommandEnabled(command, enabled, false);
}

template <std::size_t N>
void setEnabled(const char16_t* const (&commands)[N], bool enabled) {
    for (const char16_t* command : commands) setEnabled(command, enabled);
}

constexpr const char16_t* kPlaybackCommands[] = {
    u"AnimeGotoTopFrame", u"AnimeStepBack",         u"AnimeTogglePlayState", u"AnimeStop",
    u"AnimePlay",         u"AnimeStepForward",      u"AnimeGotoBottomFrame", u"AnimeToggleLoop",
};

constexpr const char16_t* kKeyJumpCommands[] = {u"AnimeMoveToPrevKey", u"AnimeMoveToNextKey"};

// Edits of the animation itself, refused in setup mode and on a sequence's
// play animation.
constexpr const char16_t* kAnimationModeCommands[] = {
    u"DeleteAnimation",
    u"RenameAnimation",
    u"OptimizeKey",
    u"ScaleAnimationLength",
    u"AnimationToSetupKey",
    u"SetupAttributeAddKeyframe",
    u"InsertFrame",
    u"DeleteFrame",
    u"ChangeInterpolationTypeNone",
    u"ChangeInterpolationTypeLinear",
    u"ChangeInterpolationTypeHermite",
    u"ChangeInterpolationTypeBezier",
    u"ChangeInterpolationTypeAcceleration",
    u"ChangeInterpolationTypeDeceleration",
};

// Edits that a sequence's play animation refuses whatever the mode.
constexpr const char16_t* kEditableAnimationCommands[] = {
    u"ResizeAnimation",
    u"ChangeCellmapReference",
    u"ChangeCellmapReferenceSelected",
    u"PartToggleVisibility",
    u"PartToggleExcludeVisibility",
    u"ToggleSelectedPartsVisibility",
    u"ToggleSelectedPartsVisibilityWithChildren",
    u"PartToggleAllVisibility",
    u"LockPart",
    u"ToggleSelectedPartsLock",
    u"ToggleSelectedPartsLockWithChildren",
    u"UnlockAllParts",
    u"HidePart",
    u"ShowHiddenParts",
    u"OptimizeKeyInParts",
    u"AddAnimation",
    u"DuplicateAnimation",
    u"AddConstPart",
    u"AddBonePointPart",
    u"CutPart",
    u"CopyPart",
    u"PastePart",
    u"DeletePart",
    u"DuplicatePart",
    u"RenamePart",
    u"SetPartColorLabelNone",
    u"SetPartColorLabelRed",
    u"SetPartColorLabelOrange",
    u"SetPartColorLabelYellow",
    u"SetPartColorLabelGreen",
    u"SetPartColorLabelBlue",
    u"SetPartColorLabelViolet",
    u"SetPartColorLabelGray",
    u"SetPartColorLabelCustom",
    u"SelectPartColorLabelNone",
    u"SelectPartColorLabelRed",
    u"SelectPartColorLabelOrange",
    u"SelectPartColorLabelYellow",
    u"SelectPartColorLabelGreen",
    u"SelectPartColorLabelBlue",
    u"SelectPartColorLabelViolet",
    u"SelectPartColorLabelGray",
    u"SelectPartColorLabelCustom",
    u"SetPartNameColor",
    u"ClearPartNameColor",
    u"ExcludeChildSelection",
    u"IncludeChildSelection",
    u"FoldAllAttributeLines",
    u"FoldOrExpand",
    u"FoldAllPartTypeNull",
    u"FoldAllPartTypeNormal",
    u"FoldAllPartTypeInstance",
    u"FoldAllPartTypeEffect",
    u"FoldAllPartTypeMask",
    u"FoldAllPartTypeJoint",
    u"FoldAllPartTypeBone",
    u"ExpandAllPartTypeNull",
    u"ExpandAllPartTypeNormal",
    u"ExpandAllPartTypeInstance",
    u"ExpandAllPartTypeEffect",
    u"ExpandAllPartTypeMask",
    u"ExpandAllPartTypeJoint",
    u"ExpandAllPartTypeBone",
    u"AddLabel",
    u"RenameLabel",
    u"DeleteLabel",
    u"DeleteLabelsInPlaybackRange",
    u"DeleteAllLabels",
    u"ClearPlayArea",
    u"SelectColumn",
    u"AddKeyframe",
    u"CutKeyframe",
    u"CutAttribute",
    u"CopyKeyframe",
    u"CopyAttribute",
    u"PasteKeyframe",
    u"PasteKeyframeInsert",
    u"DuplicatePreviousKeyframe",
    u"FlipKeyframeSelected",
    u"DeleteKeyframe",
    u"OptimizeKeyInSelection",
    u"OpenCellReferenceSelector",
    u"OpenVertexDeformationEditor",
    u"OpenColorBlendEditor",
    u"OpenUserDataEditor",
    u"OpenSignalEditor",
    u"OpenInstanceSetting",
    u"OpenEffectSetting",
    u"ExcludeBlankSelection",
    u"CurveInterpolationTypeNone",
    u"CurveInterpolationTypeLinear",
    u"CurveInterpolationTypeHermite",
    u"CurveInterpolationTypeBezier",
    u"CurveInterpolationTypeAcceleration",
    u"CurveInterpolationTypeDeceleration",
    u"CeDeleteKey",
    u"CeInputCurveParam",
    u"CopyCurveParam",
    u"PasteCurveParam",
    u"PasteCurveFlipParam",
    u"CeAddOrMoveKeyHere",
};

// Switched off on a sequence's play animation, left to their owners otherwise.
constexpr const char16_t* kPartAddCommands[] = {
    u"AddPart", u"AddEmitterPart", u"AddJointPart", u"AddBonePart", u"AddCameraPart", u"JumpToSourceAnime",
    u"ReturnTopParentAnime",
};

MoCaptionTitleSink* gCaptionTitleSink = nullptr;

void setCaptionTitle(const UnicodeString& text) {
    if (gCaptionTitleSink) gCaptionTitleSink->SetCaptionTitle(text);
}

} // namespace

MoCaptionTitleSink* MoSetCaptionTitleSink(MoCaptionTitleSink* sink) { return std::exchange(gCaptionTitleSink, sink); }

MoCaptionTitleSink* MoGetCaptionTitleSink() { return gCaptionTitleSink; }

void MoViewUpdater::UpdateSelectionDisplay() {
    if (MoAttributePanelHost* panel = MoGetControllerHosts().attributePanel) panel->updateSelectionDisplay();
}

void MoViewUpdater::UpdateProjectModified(MoProject* project) {
    if (!project) {
        setCaptionTitle(UnicodeString());
        return;
    }
    const bool modified = project->modified || project->hasModifiedResource();
    setCaptionTitle((modified ? u"* " : u"") + MoPath::getFilenameWithoutExtension(project->path));
    if (MoSourceListHost* sources = MoGetControllerHosts().sourceList) {
        sources->updateAllItemStates();
        sources->updatePaneCaption(modified);
    }
}

void MoViewUpdater::UpdateCell(MoCell* cell, bool flag) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.cellList) hosts.cellList->updateCell(cell, flag);
    if (hosts.sourceObject) hosts.sourceObject->onCellUpdate(cell);
}

void MoViewUpdater::UpdateEffectFile(MoEffectFile* file) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.sourceList) hosts.sourceList->updateObjectItem(file);
    if (hosts.preview) hosts.preview->onUpdateEffect(file);
}

void MoViewUpdater::UpdateObject(MoProjectItem* item) {
    if (MoSourceListHost* sources = MoGetControllerHosts().sourceList) sources->updateObjectItem(item);
}

void MoViewUpdater::onChartSelectionChange(const std::set<std::pair<int, int>>&,
                                           const std::set<std::pair<MoAttributeKind, int>>& attributeKeys) {
    MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor;
    if (!curves) return;
    const MoAttributeKind kind = curves->currentAttributeKind();
    if (kind == MoAttributeKind::invalid) return;
    std::vector<int> frames;
    for (const auto& [keyKind, frame] : attributeKeys)
        if (keyKind == kind) frames.push_back(frame);
    curves->setKeySelection(frames);
}

void MoViewUpdater::UpdateVer4Display(MoProject* project) {
    if (!project) return;
    MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (!mainWindow) return;
    // The two interpolation switches change no drawing a user would miss.
    const auto& settings = project->settings_;
    mainWindow->setVer4IndicatorVisible(settings.strictVer4 || settings.dontUseMatrixForTransform ||
                                        settings.rootPartFunctionAsVer4 || settings.restrictXYAsInteger);
}

void MoViewUpdater::UpdateCellTagList(const std::vector<MoTag>& tags) {
    if (MoCellListHost* cells = MoGetControllerHosts().cellList) cells->updateTagFilter(tags);
}

// The controller calls it from its setters: it reads the editor state, which
// the controller is.
void MoViewUpdater::UpdateSetupMode() {
    const MoEditorStateSource& editor = MoEditorState();
    const bool animationMode = !editor.isModeSetup();
    const MoProject* project = MoProject::of(editor.currentProject());
    const bool projectOpen = project != nullptr;
    const MoAnime* anime = projectOpen ? project->currentAnime_ : nullptr;
    const bool sequencePlayback = projectOpen && anime && anime->isSequenceAnime;

    const bool playable = animationMode && projectOpen;
    setEnabled(kPlaybackCommands, playable);
    setEnabled(kKeyJumpCommands, playable && !sequencePlayback);
    setEnabled(u"AnimeMoveToPrevLabel",
               playable && MoAnimeNavigation::AnimationHasPrevLabel() && !sequencePlayback);
    setEnabled(u"AnimeMoveToNextLabel",
               playable && MoAnimeNavigation::AnimationHasNextLabel() && !sequencePlayback);

    setEnabled(u"MakeSpriteSheet", animationMode);
    setEnabled(kAnimationModeCommands, animationMode && !sequencePlayback);
    setEnabled(kEditableAnimationCommands, !sequencePlayback);
    if (sequencePlayback) setEnabled(kPartAddCommands, false);
    if (MoGetShellHost()) MoGetShellHost()->SetCommandChecked(u"LoToggleSetupMode", !animationMode);

    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) {
        using Control = MoTimelineHost::Control;
        const bool editable = animationMode && !sequencePlayback;
        timeline->setControlEnabled(Control::ToolBarLayout, !sequencePlayback);
        timeline->setControlEnabled(Control::FrameTimeEdit, animationMode);
        for (Control control : {Control::TotalFramesEdit, Control::StartFrameEdit, Control::EndFrameEdit,
                                Control::UnitTimeEdit, Control::UnitTimeDropDown})
            timeline->setControlEnabled(control, editable);
    }
}
