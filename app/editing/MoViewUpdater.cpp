/*
 * Passes changes in the project, cells, effects and editor mode on to the windows that show them.
 * Each function fetches its hosts when called and skips those that are null, so it can run while a
 * window does not exist. The caption title and the context commands are reached through two
 * replaceable pointers instead of the hosts. Nothing is stored here apart from those two pointers.
 */
#include "app/editing/MoViewUpdater.h"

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

// Both pointers are borrowed: they are never deleted here, so whoever sets one must replace it
// before its object goes away.
MoCaptionTitleSink* gCaptionTitleSink = nullptr;
MoContextCommandStates* gContextCommandStates = nullptr;

void setCaptionTitle(const UnicodeString& text) {
    if (gCaptionTitleSink) gCaptionTitleSink->SetCaptionTitle(text);
}

} // namespace

// Returns the sink it replaces, so a caller can put that one back later; null detaches the title.
MoCaptionTitleSink* MoSetCaptionTitleSink(MoCaptionTitleSink* sink) { return std::exchange(gCaptionTitleSink, sink); }

MoCaptionTitleSink* MoGetCaptionTitleSink() { return gCaptionTitleSink; }

MoContextCommandStates* MoSetContextCommandStates(MoContextCommandStates* states) {
    return std::exchange(gContextCommandStates, states);
}

MoContextCommandStates* MoGetContextCommandStates() { return gContextCommandStates; }

void MoViewUpdater::UpdateSelectionDisplay() {
    if (MoAttributePanelHost* panel = MoGetControllerHosts().attributePanel) panel->updateSelectionDisplay();
}

void MoViewUpdater::UpdateProjectModified(MoProject* project) {
    if (!project) {
        setCaptionTitle(UnicodeString());
        return;
    }
    // An unsaved resource marks the whole project as modified, even when the project's own flag is
    // off. A modified project whose file is named stage, extension aside, gets the title "*
    // stage".
    const bool modified = project->modified || project->hasModifiedResource();
    setCaptionTitle((modified ? u"* " : u"") + MoPath::getFilenameWithoutExtension(project->path));
    // The title above is set even when there is no source list.
    if (MoSourceListHost* sources = MoGetControllerHosts().sourceList) {
        sources->updateAllItemStates();
        sources->updatePaneCaption(modified);
    }
}

// The two windows are checked one by one, as either can exist without the other. The flag concerns
// the cell list alone.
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

// Carries a key selection over to the curve editor, which shows one attribute kind at a time. With
// UVTX current, selected keys UVTX 3, UVTY 5 and UVTX 9 give the frames 3 and 9, in rising order
// because the set sorts by kind and then frame.
void MoViewUpdater::onChartSelectionChange(const std::set<std::pair<int, int>>&,
                                           const std::set<std::pair<MoAttributeKind, int>>& attributeKeys) {
    MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor;
    if (!curves) return;
    const MoAttributeKind kind = curves->currentAttributeKind();
    // Without a current kind the editor's selection is left as it is.
    if (kind == MoAttributeKind::invalid) return;
    std::vector<int> frames;
    for (const auto& [keyKind, frame] : attributeKeys)
        if (keyKind == kind) frames.push_back(frame);
    // Also called with no frames, when none of the selected keys is of the current kind.
    curves->setKeySelection(frames);
}

// With no project the indicator keeps its last state.
void MoViewUpdater::UpdateVer4Display(MoProject* project) {
    if (!project) return;
    MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (!mainWindow) return;
    // The two interpolation switches change no drawing a user would miss.
    const auto& settings = project->settings_;
    // Any one of these four settings is enough to show the indicator.
    mainWindow->setVer4IndicatorVisible(settings.strictVer4 || settings.dontUseMatrixForTransform ||
                                        settings.rootPartFunctionAsVer4 || settings.restrictXYAsInteger);
}

void MoViewUpdater::UpdateCellTagList(const std::vector<MoTag>& tags) {
    if (MoCellListHost* cells = MoGetControllerHosts().cellList) cells->updateTagFilter(tags);
}

// The controller calls it from its setters: it reads the editor state, which
// the controller is.
void MoViewUpdater::UpdateSetupMode() {
    // Comes first and depends on neither a project nor a timeline.
    if (gContextCommandStates) gContextCommandStates->UpdateContextCommandStates();
    const MoEditorStateSource& editor = MoEditorState();
    const bool animationMode = !editor.isModeSetup();
    const MoProject* project = MoProject::of(editor.currentProject());
    const MoAnime* anime = project ? project->currentAnime_ : nullptr;
    // Without a project or a current animation this is false, so the tool bar stays enabled then.
    const bool sequencePlayback = project && anime && anime->isSequenceAnime;

    // The command is checked in setup mode, hence the negation.
    if (MoGetShellHost()) MoGetShellHost()->SetCommandChecked(u"LoToggleSetupMode", !animationMode);

    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) {
        using Control = MoTimelineHost::Control;
        // Mode and playback limit different controls. Animation mode with an ordinary animation
        // enables all of them; with a sequence animation only FrameTimeEdit stays on. Setup mode
        // leaves only ToolBarLayout on, and with a sequence animation not even that.
        const bool editable = animationMode && !sequencePlayback;
        timeline->setControlEnabled(Control::ToolBarLayout, !sequencePlayback);
        timeline->setControlEnabled(Control::FrameTimeEdit, animationMode);
        // These change the length, range or unit of the animation's time, so they need both
        // conditions, while FrameTimeEdit above needs only animation mode.
        for (Control control : {Control::TotalFramesEdit, Control::StartFrameEdit, Control::EndFrameEdit,
                                Control::UnitTimeEdit, Control::UnitTimeDropDown})
            timeline->setControlEnabled(control, editable);
    }
}
