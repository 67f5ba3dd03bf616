/*
 * Keeps the editor's current selection and spreads each change of it to the views. The selection
 * itself lives in the project, which the controller owns, and the getters read it from there. A
 * setter usually tells the before-change callbacks first, then writes to the project, then updates
 * the registered hosts, any of which may be null. The larger setters build on the smaller ones: a
 * project switch selects a cell map, cell, animation and part, and an animation switch selects a
 * part and a time. Time changes are moved to the main thread.
 */
#include "app/editing/MoController.h"

#include "app/editing/MoAnimeNavigation.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoControllerPlayerHost.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoToolWindowListeners.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/MoVolatileAttrKeyList.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTexture.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "app/settings/MoOptions.h"

#include <algorithm>
#include <set>
#include <thread>

// The controller is built first and destroyed last among the unit's statics.
MoController gController;

namespace {

// Does nothing without a shell, so the controller also works in tools that have no menus.
void setCommandEnabled(const char16_t* command, bool enabled) {
    if (MoGetShellHost()) MoGetShellHost()->SetCommandEnabled(command, enabled, false);
}

// Moves every time-aware view to the frame and refreshes the label jumps.
void broadcastFrame(int frame) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    // The frame is limited before any view sees it. With a last frame of 59, a request for 80
    // becomes 59 and one for -3 becomes 0. Without a timeline there is no upper limit.
    frame = std::max(frame, 0);
    if (MoTimelineHost* timeline = hosts.timeline) {
        frame = std::min(frame, timeline->lastFrame());
        // The lower limit is applied again because a timeline whose last frame is negative would
        // have pulled the frame below 0.
        frame = std::max(frame, 0);
        // Here and in the next two views, one that already shows the frame is left alone, which
        // saves redraws and stops a view's own change from being sent back to it. The tool windows
        // below are told every time.
        if (timeline->currentFrame() != frame) timeline->setCurrentFrame(frame, true, true);
    }
    if (MoAttributePanelHost* panel = hosts.attributePanel)
        if (panel->shownFrame() != frame) panel->changeTime(frame);
    if (MoCurveEditorHost* curves = hosts.curveEditor)
        if (curves->currentFrame() != frame) curves->setCurrentFrame(frame);
    for (MoToolWindowHost* window : MoToolWindowsHearing(MoToolWindowChange::time)) window->onChangeTime(frame);
    if (hosts.sourceObject) hosts.sourceObject->onTimeChange(frame);
    {
        MoAvoidMenuFlickerSection flicker;
        setCommandEnabled(u"AnimeMoveToPrevLabel", MoAnimeNavigation::AnimationHasPrevLabel());
        setCommandEnabled(u"AnimeMoveToNextLabel", MoAnimeNavigation::AnimationHasNextLabel());
    }
    // The animation remembers its frame, which is how SetCurrentAnime can return to it when the
    // animation is selected again.
    if (MoAnime* anime = gController.getAnimation_()) anime->currentFrame = frame;
}

} // namespace

// The player host is given a callback into SetCurrentTime, so a frame change coming from playback
// takes the same path as one made by the user.
MoController::MoController()
    : playerHost_(std::make_unique<MoControllerPlayerHost>([this](int frame) { SetCurrentTime(frame); })) {
    MoSetEditorStateSource(this);
    MoSetCaptionTitleSink(this);
}

MoController::~MoController() {
    // The registrations are withdrawn only if they still point here; another object that has taken
    // over a role keeps it.
    if (MoGetCaptionTitleSink() == this) MoSetCaptionTitleSink(nullptr);
    if (MoGetEditorStateSource() == this) MoSetEditorStateSource(nullptr);
    delete project;
    project = nullptr;
}

// ---- getters

MoAnime* MoController::getAnimation_() const { return project ? project->currentAnime_ : nullptr; }

// Like the other getters, this gives null or the invalid kind when no project is open, so callers
// can ask at any time.
MoPart* MoController::getPart_() const { return project ? project->currentPart_ : nullptr; }

MoAttributeKind MoController::getAttribute_() const {
    return project ? project->currentAttribute_ : MoAttributeKind::invalid;
}

MoCellMap* MoController::getCellMap_() const { return project ? project->currentCellMap_ : nullptr; }

MoCell* MoController::getCell_() const { return project ? project->currentCell_ : nullptr; }

MoSequence* MoController::getSequence_() const { return project ? project->currentSequence_ : nullptr; }

int MoController::getTime_() const {
    // The timeline's frame comes first because it is what the user sees. The animation's
    // remembered frame stands in when there is no timeline, and 0 when there is no animation
    // either.
    if (const MoTimelineHost* timeline = MoGetControllerHosts().timeline) return timeline->currentFrame();
    const MoAnime* anime = getAnimation_();
    return anime ? anime->currentFrame : 0;
}

bool MoController::IsModeSetup() const { return project && project->setupMode_; }

// ---- the editor state

MoDocumentOwner* MoController::currentProject() const { return project; }

bool MoController::animationHasPrevLabel() const { return MoAnimeNavigation::AnimationHasPrevLabel(); }

bool MoController::animationHasNextLabel() const { return MoAnimeNavigation::AnimationHasNextLabel(); }

void MoController::collapsedSourceNodes(std::vector<UnicodeString>& animations,
                                        std::vector<UnicodeString>& sequences) const {
    // Without a source list both vectors are left as they were passed in.
    if (MoSourceListHost* sourceList = MoGetControllerHosts().sourceList) {
        sourceList->getCloseMoaeName(animations);
        sourceList->getCloseMoseName(sequences);
    }
}

// ---- setters

void MoController::notifyBeforeChange(const MoBeforeChangeList& list, const MoBeforeChangeValue& value) const {
    // While the hold is set, no callback of any list runs; SetCurrentProject uses it when it sets
    // the same project again.
    if (beforeChangeHeld_) return;
    for (const MoBeforeChangeCallback& callback : list) callback(value);
}

void MoController::addBeforeContextChange(const MoBeforeChangeCallback& callback) {
    // One callback is registered for five kinds of change. Changes of the current cell map and
    // cell are not among them and need a registration of their own.
    for (MoBeforeChangeList* list : {&onBeforeChangeProject, &onBeforeChangeAnime, &onBeforeChangePart,
                                     &onBeforeChangeAttribute, &onBeforeChangeTime})
        list->push_back(callback);
}

// Switches the editor to another project, or to none when p is null. The full switch closes and
// deletes the old project, rebuilds the views from the new one and then restores its remembered
// selection. The quiet form only exchanges the pointer, with no callbacks and no view updates. A
// later full call with the same project skips the closing part but still rebuilds everything.
void MoController::SetCurrentProject(MoProject* p, bool quiet) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    // Statistics are taken only when a project is closed with none following, and before anything
    // is torn down, since they read the project.
    if (!p && project && hosts.usageStats) hosts.usageStats->projectInfo(project);
    if (quiet) {
        // Current only for its loading code until the full switch.
        projectLoading_ = p != nullptr;
        project = p;
        return;
    }
    projectLoading_ = false;
    // The canvas draws black while the project is half switched.
    MoScopedValue<bool> display(&gGLDisplayEnabled, false);
    // The comparison is made while the old pointer is still in place. Setting the same project
    // again holds the callbacks for the whole switch, and a hold that was already set stays set.
    MoScopedValue<bool> held(&beforeChangeHeld_, beforeChangeHeld_ || p == project);
    if (p != project) {
        // The callbacks run before anything is cleared, so they can still commit pending edits to
        // the old project.
        notifyBeforeChange(onBeforeChangeProject, {p, 0});
        MoClipboard::instance().clear();
        // Clipboard, effect copy, undo history and edit status may all refer to objects of the old
        // project, so they are emptied before it is deleted.
        if (hosts.particleEditor) hosts.particleEditor->copyDataClear();
        ClearUndo();
        clearEditStatus();
        if (hosts.timeline) {
            hosts.timeline->clearActiveRowExpandState();
            hosts.timeline->clearPlayArea();
        }
        if (project) {
            project->onClose();
            if (hosts.weightPaint) hosts.weightPaint->onCloseProject();
            // The views ask the player for its animation while they rebuild.
            if (hosts.player) hosts.player->change(nullptr);
            MoProject* closed = project;
            // Cleared before the delete, so that code asking the controller for its selection from
            // here on finds no project instead of a half-destroyed one.
            project = nullptr;
            // It pointed into the closed project.
            animeBeforeSetup = nullptr;
            // The thumbnail pass renders the closed project's animations on
            // the render thread, and its results name them.
            if (hosts.cellList) hosts.cellList->releaseThumbnailRender();
            // The delete has to stay behind the steps above: the player and the thumbnail pass
            // must have let go of the animations first.
            delete closed;
        }
        if (MoGLTextureManager::exists()) MoGLTextureManager::instance()->releaseAll();
    }
    MoAvoidMenuFlickerSection flicker;
    project = p;
    if (p) {
        // The new project prepares itself before its remembered cell map and animation are read
        // below, so a change it makes to them here is taken into account.
        p->onSetCurrent();
        if (hosts.layout) hosts.layout->resetCanvas();
    }
    MoCellMap* cellMap = p ? p->currentCellMap_ : nullptr;
    MoAnime* anime = p ? p->currentAnime_ : nullptr;

    // The views get their new contents first; the setters further down then select within them.
    if (hosts.cellList) hosts.cellList->rebuild(cellMap);
    if (hosts.sourceObject) hosts.sourceObject->rebuild(cellMap);
    if (hosts.sourceList) hosts.sourceList->rebuild(p, false);
    if (hosts.layout) {
        hosts.layout->rebuild(anime);
        hosts.layout->resetViewPosition();
    }
    if (hosts.attributePanel) hosts.attributePanel->rebuild(p);
    if (hosts.timeline) hosts.timeline->rebuild(anime);
    if (hosts.curveEditor) hosts.curveEditor->rebuild(p);
    for (MoToolWindowHost* window : MoToolWindowsHearing(MoToolWindowChange::project)) window->onChangeProject(p);
    MoViewUpdater::UpdateProjectModified(p);

    // SetCurrentAnime chooses a part of its own: take the remembered one first.
    MoPart* part = p ? p->currentPart_ : nullptr;
    // The cell map goes before the cell, because setting the map rebuilds the cell list and the
    // cell has to be chosen in the rebuilt list.
    SetCurrentCellMap(cellMap, true);
    SetCurrentCell(p ? p->currentCell_ : nullptr, true);
    SetCurrentAnime(anime);
    // The part is cleared and then set again, so the views receive a real change even if the
    // remembered part is the one already selected.
    SetCurrentPart(nullptr, MoAttributeKind::invalid, false);
    SetCurrentPart(part, MoAttributeKind::invalid, false);

    if (hosts.player) hosts.player->change(anime);
    if (hosts.mainWindow) hosts.mainWindow->updateCommandStates(hosts.mainWindow->isVisible());
    // With no project an empty list is passed, which removes the tags of the closed one.
    MoViewUpdater::UpdateCellTagList(p ? p->settings_.cellTags : std::vector<MoTag>());
    if (hosts.layout) hosts.layout->updateView();
    UpdateVer4Display(p);
}

// Makes the animation current, rebuilds the views that show its parts, and then chooses a part, a
// frame and the setup mode for it. A null animation empties the views and returns before the setup
// mode is looked at.
void MoController::SetCurrentAnime(MoAnime* anime) {
    MoGLContextLock lock;
    MoControllerHosts& hosts = MoGetControllerHosts();
    MoAnime* current = getAnimation_();
    // Worked out before the project is changed, since getAnimation_ would then already return the
    // new animation. Two animations of one pack count as the same pack; a null on either side does
    // not.
    const bool samePack = anime && current && anime->animePack == current->animePack;
    // The callbacks run while the old animation is still current, so an edit they commit lands in
    // the right one.
    if (anime != current) notifyBeforeChange(onBeforeChangeAnime, {anime, 0});
    if (project) project->setCurrentAnime(anime);

    if (hosts.timeline) hosts.timeline->rebuild(anime);
    if (hosts.layout) {
        hosts.layout->rebuild(anime);
        hosts.layout->rebuildInfo(anime, true);
    }
    if (hosts.attributePanel) hosts.attributePanel->changeAnime(anime);
    if (hosts.layout) hosts.layout->setInfoContentUsable(anime && !anime->isSequenceAnime);
    if (hosts.timeline) hosts.timeline->setContentUsable(anime != nullptr);

    if (hosts.sourceList) hosts.sourceList->setCurrentAnime(anime);
    if (hosts.sourceObject) hosts.sourceObject->setCurrentAnime();
    if (hosts.curveEditor) hosts.curveEditor->reset();
    for (MoToolWindowHost* window : MoToolWindowsHearing(MoToolWindowChange::animation))
        window->onChangeAnimation(anime);

    MoPart* part = nullptr;
    // Within one pack the current part is kept. Moving to another pack selects the root part of
    // its model, or no part if there is no model. A sequence's play animation gets no part.
    if (anime && !anime->isSequenceAnime) {
        if (samePack)
            part = getPart_();
        else if (anime->model)
            part = anime->model->getRootPart();
    }
    SetCurrentPart(part, MoAttributeKind::invalid, false);

    if (hosts.player) hosts.player->change(anime);

    if (project && anime && anime->animePack && hosts.player) {
        const int depth = hosts.player->checkInstanceStack();
        // A warning only: the animation stays current. With a limit of 3, a depth of 4 is logged
        // and a depth of 3 is not.
        if (project->settings_.instanceStackMax < depth) {
            MoLogPauseCapture(true);
            MoLogId_(MoLogLevel::warning, u"WarningInstanceStackMax", {anime->animePack->path, anime->name});
            MoLogPauseCapture(false);
        }
    }

    if (hosts.cellList) hosts.cellList->animeChanged();

    int frame = 0;
    // The remembered frame may lie past an end that has since moved. With 60 frames, 75 becomes
    // 59; with 0 frames the upper limit is -1 and the outer max brings the result back to 0. The
    // value is taken before the player is stopped, so stopping cannot alter it.
    if (anime) frame = std::max(0, std::min(anime->currentFrame, anime->settings.frameCount - 1));
    if (hosts.player) hosts.player->stop();
    if (anime) SetCurrentTime(frame);

    setCommandEnabled(u"RenderAll", anime != nullptr);

    if (!anime) return;
    // Each animation carries its own setup state, so the editor's mode is brought into line with
    // the animation and not the other way round.
    if (project && anime->isSetup != IsModeSetup()) gEditOperations->ChangeAnimationSetupmode(anime->isSetup);
    // Also with the mode unchanged: a sequence's play animation takes the
    // editing commands away.
    MoViewUpdater::UpdateSetupMode();
}

// The views are rebuilt even when the map is already current, so calling this again refreshes
// them. Passing false for selectInSourceList leaves the selection in the source list where it is.
void MoController::SetCurrentCellMap(MoCellMap* cellMap, bool selectInSourceList) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (cellMap != getCellMap_()) notifyBeforeChange(onBeforeChangeCellMap, {cellMap, 0});
    if (project) project->setCurrentCellMap(cellMap);
    if (hosts.sourceObject) hosts.sourceObject->rebuild(cellMap);
    if (hosts.cellList) hosts.cellList->rebuild(cellMap);
    if (selectInSourceList && hosts.sourceList) hosts.sourceList->setCurrentCellMap(cellMap);
}

void MoController::SetCurrentCell(MoCell* cell, bool flag) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    // The callback runs only for a real change, but the two views below are told every time.
    if (cell != getCell_()) notifyBeforeChange(onBeforeChangeCell, {cell, 0});
    if (project) project->setCurrentCell(cell);
    if (hosts.sourceObject) hosts.sourceObject->setCurrentCell(cell);
    if (hosts.cellList) hosts.cellList->setCurrentCell(cell, flag);
}

void MoController::SetCurrentPart(MoPart* part, MoAttributeKind kind, bool rowFlag) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (part != getPart_()) notifyBeforeChange(onBeforeChangePart, {part, 0});
    if (project) project->setCurrentPart(part);

    // With no part the row flag is forced to true, whatever the caller passed.
    if (hosts.timeline) hosts.timeline->selectPartRow(part ? rowFlag : true, part, kind);
    if (hosts.curveEditor) hosts.curveEditor->updatePart(part);
    if (hosts.attributePanel) hosts.attributePanel->changePart(part);
    // The canvas is told about the part only while the player has an animation to show it in.
    if (hosts.layout && hosts.player && hosts.player->hasAnime()) hosts.layout->changePart(part, getTime_());
    for (MoToolWindowHost* window : MoToolWindowsHearing(MoToolWindowChange::part)) window->onChangePart(part);
    if (hosts.sourceObject) hosts.sourceObject->onPartChange(part);

    MoAvoidMenuFlickerSection flicker;
    // The root part cannot be cut, duplicated or deleted. Keyframe commands have a different rule:
    // they work on the root too, but not on a locked part. With no part both groups are disabled.
    const bool partCommands = part && !part->isRoot();
    for (const char16_t* command : {u"CutPart", u"DuplicatePart", u"DeletePart"}) setCommandEnabled(command, partCommands);
    const bool keyCommands = part && !part->locked;
    for (const char16_t* command : {u"AddKeyframe", u"CutKeyframe", u"PasteKeyframe", u"PasteKeyframeInsert",
                                    u"DuplicatePreviousKeyframe", u"FlipKeyframeSelected", u"DeleteKeyframe"})
        setCommandEnabled(command, keyCommands);
}

void MoController::SetCurrentAttribute(MoAttributeKind kind, bool selectRow, bool followInCurveEditor) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    // An attribute kind has no object to point to, so it travels in the number of the value, with
    // a null pointer beside it.
    if (kind != getAttribute_()) notifyBeforeChange(onBeforeChangeAttribute, {nullptr, static_cast<int>(kind)});

    // The curve editor's commands act on a kind it shows.
    const bool wanted = MoCurveEditorShowsKind(kind);
    // CopyCurveParam stands for all three curve commands, which are always switched together here;
    // the comparison avoids touching the menus when nothing changes. With no shell the state
    // counts as enabled.
    const bool now = !MoGetShellHost() || MoGetShellHost()->IsCommandEnabled(u"CopyCurveParam");
    if (wanted != now) {
        MoAvoidMenuFlickerSection flicker;
        for (const char16_t* command : {u"CopyCurveParam", u"PasteCurveParam", u"PasteCurveFlipParam"})
            setCommandEnabled(command, wanted);
    }

    if (project) project->setCurrentAttribute(kind);
    if (selectRow && hosts.timeline) hosts.timeline->selectPartRow(true, getPart_(), kind);

    if (followInCurveEditor && hosts.curveEditor) {
        // The track stays null when the animation or part is missing, the kind is not one the
        // editor shows, or the part has no animation data. Each of these cases empties the curve
        // editor instead of leaving an old curve in it.
        MoAttribute* track = nullptr;
        MoAnime* anime = getAnimation_();
        MoPart* part = getPart_();
        if (anime && part && wanted)
            if (MoPartAnime* partAnime = anime->anime(part)) track = partAnime->getAttribute(kind);
        if (track)
            hosts.curveEditor->setAttribute(track, false);
        else
            hosts.curveEditor->reset();
    }
}

void MoController::SetCurrentTime(int frame) {
    // On the main thread the change is complete when the call returns. From another thread, such
    // as one that plays, it is only posted, so getTime_ may still give the old frame right
    // afterwards.
    if (std::this_thread::get_id() == gMoMainThread) {
        changeTime(frame);
        return;
    }
    // The callbacks commit edits of tool windows and the broadcast moves
    // widgets: both belong to the user-interface thread.
    MoPostTimerProc(
        [this, frame] {
            changeTime(frame);
            return true;
        },
        true, 1);
}

void MoController::changeTime(int frame) {
    // The comparison is made when the change really runs, not when it was posted. The callbacks
    // get the requested frame, which broadcastFrame limits only afterwards.
    if (frame != getTime_()) notifyBeforeChange(onBeforeChangeTime, {nullptr, frame});
    broadcastFrame(frame);
}

void MoController::SetCurrentSequence(MoSequence* sequence) {
    MoGLContextLock lock;
    MoControllerHosts& hosts = MoGetControllerHosts();
    // Rebuilding the play animation frees its parts: a player showing it lets
    // go of them first (the source list echoes a selection made here back
    // into this call, with the animation already current).
    if (sequence && sequence->anime_ && hosts.player && getAnimation_() == sequence->anime_) hosts.player->change(nullptr);
    // The play animation is brought up to date before it is made current, so the views are built
    // from its present contents.
    if (sequence) sequence->updateAnimation();
    SetCurrentSequencePack(sequence ? sequence->pack_ : nullptr);
    if (project) project->setCurrentSequence(sequence);
    // A sequence is shown through its play animation, so the ordinary animation switch does most
    // of the work. The part, cell and cell map are then cleared, because a sequence offers none of
    // them for editing.
    SetCurrentAnime(sequence ? sequence->anime_ : nullptr);
    SetCurrentPart(nullptr, MoAttributeKind::invalid, false);
    SetCurrentCell(nullptr, true);
    SetCurrentCellMap(nullptr, true);
    if (hosts.sourceList) hosts.sourceList->setCurrentSequence(sequence);
    if (hosts.player) hosts.player->stop();
}

void MoController::SetCurrentSequencePack(MoSequencePack* pack) {
    MoGLContextLock lock;
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (project) project->setCurrentSequencePack(pack);
    if (hosts.player) hosts.player->stop();
}

void MoController::SetCurrentEffectFile(MoEffectFile* effect) {
    if (project) project->currentEffect_ = effect;
}

void MoController::SetCurrentItem(MoProjectItem* item) {
    if (!item) return;
    MoControllerHosts& hosts = MoGetControllerHosts();
    // The class id decides which cast is valid, so each case must match the real type of the item.
    // A pack selects its first entry in key order, and an item of another class is ignored.
    switch (item->classId) {
    case MoClassId::animation:
        SetCurrentAnime(static_cast<MoAnime*>(item));
        break;
    case MoClassId::animePack: {
        const auto& animes = static_cast<MoAnimePack*>(item)->animes_;
        SetCurrentAnime(animes.empty() ? nullptr : animes.begin()->second);
        break;
    }
    case MoClassId::cellMap:
        SetCurrentCellMap(static_cast<MoCellMap*>(item), true);
        break;
    case MoClassId::image:
        // An image has no current pointer in the controller; it is only highlighted in the source
        // list.
        if (hosts.sourceList) hosts.sourceList->setCurrentItem(item);
        break;
    case MoClassId::effect:
        SetCurrentEffectFile(static_cast<MoEffectFile*>(item));
        if (hosts.sourceList) hosts.sourceList->setCurrentItem(item);
        break;
    case MoClassId::sequence:
        SetCurrentSequence(static_cast<MoSequence*>(item));
        break;
    case MoClassId::sequencePack: {
        auto* pack = static_cast<MoSequencePack*>(item);
        SetCurrentSequencePack(pack);
        SetCurrentSequence(pack->sequences_.empty() ? nullptr : pack->sequences_.begin()->second);
        break;
    }
    default:
        break;
    }
}

// Follows the part's cell key at the current frame and makes that cell current. If there is no
// track, no value at this frame or no cell behind the reference, the present cell stays selected.
void MoController::ChangeCurrentCellReferencedFromPart(MoPart* part) {
    MoAnime* anime = getAnimation_();
    if (!part || !anime) return;
    // Declared out here so that the merged keys live as long as the track that is read from them.
    MoVolatileAttrKeyList merged;
    const MoAttribute* track =
        makeSetupMergedKeyList(&merged, part, MoAttributeKind::CELL, anime->getMySetupAnimation(), anime);
    if (!track) return;
    MoCellRef ref;
    if (!track->value(getTime_(), &ref)) return;
    MoCell* cell = ref.getCell();
    if (!cell) return;
    // The map is switched first because that rebuilds the cell list in which the cell is then
    // selected. Passing false keeps the source list's selection on what the user is working with.
    if (cell->cellMap != getCellMap_()) SetCurrentCellMap(cell->cellMap, false);
    if (cell != getCell_()) SetCurrentCell(cell, true);
}

void MoController::SetDirtyObject(MoProject* p, MoDocumentBase* item, bool modified) {
    // A null item is allowed and refreshes only the project's modified display.
    if (item) {
        item->setDirty(modified);
        MoViewUpdater::UpdateObject(item);
    }
    MoViewUpdater::UpdateProjectModified(p);
}

void MoController::OnChangeVertexSelection(const std::vector<int>& indices) {
    if (MoWeightPaintHost* window = MoGetControllerHosts().weightPaint) window->onChangeVertexSelection(indices);
}

void MoController::UpdateThumbnails() {
    if (MoCellListHost* cells = MoGetControllerHosts().cellList) cells->updateThumbnails();
}

// ---- undo command states

void MoController::ClearUndo() {
    // The commands are refreshed even when there is no buffer, so Undo and Redo never keep a state
    // from before the clear.
    if (gUndoBuffer) gUndoBuffer->clear();
    RefreshUndoRedoCommand(true);
}

void MoController::RefreshUndoRedoCommand(bool enabled) {
    const MoWeightPaintHost* weightPaint = MoGetControllerHosts().weightPaint;
    // The weight tool has a history of its own. It takes over Undo and Redo while its window is
    // active or the manual weight view is on, and the project's history is then not consulted,
    // even if it has steps.
    const bool weightHistory = (weightPaint && weightPaint->isActiveForm()) ||
                               (gOptions && gOptions->layoutViewSettings.manualWeight);
    bool undo = false;
    bool redo = false;
    if (weightHistory) {
        // With the weight view on but no weight window, both stay false and the commands are
        // disabled.
        undo = weightPaint && weightPaint->canUndo();
        redo = weightPaint && weightPaint->canRedo();
    } else if (gUndoBuffer) {
        undo = gUndoBuffer->isUndoable();
        redo = gUndoBuffer->isRedoable();
    }
    // The menu items follow along with the tool bar: a stale enabled Undo in
    // the menu would offer a step that is not there.
    setCommandEnabled(u"Undo", enabled && undo);
    setCommandEnabled(u"Redo", enabled && redo);
}
