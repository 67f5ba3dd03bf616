/*
 * Carries the outcome of undo steps to the controller and the panels, and records the editor state
 * for new ones. A refresh pass calls some views at once and collects overlapping refreshes as
 * marks, which are carried out together near its end. Selection changes go through the
 * controller's setters, mostly after a comparison with the live value, so an unchanged selection
 * is not set again. Captured contexts are the counterpart of restored ones: what the capture
 * methods write is what the restore compares and applies. The sink keeps no state of its own; it
 * reads the controller, the options and the hosts, and checks hosts for null before using them.
 */
#include "app/editing/MoControllerViewSink.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoToolWindowListeners.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoCommand.h"

#include <vector>

namespace {

void releaseAnimeThumbnail(MoAnime* anime) {
    if (anime) anime->releaseThumbnail();
}

// Keeps the stored option and the check mark of its command in step. Without options neither is
// touched, and nothing is written to the options file here.
void applyAutoWeight(bool autoWeight) {
    if (!gOptions) return;
    gOptions->layoutViewSettings.autoWeight = autoWeight;
    if (MoGetShellHost()) MoGetShellHost()->SetCommandChecked(u"LoToggleAutoWeight", autoWeight);
}

MoProjectItem* sourceListSelection() {
    UnicodeString kindName;
    return gController.GetSourceListSelection(kindName, nullptr);
}

// Null both without a curve editor and when the editor shows no track. A non-null result therefore
// proves that the host exists, which updateViews relies on when it calls hosts.curveEditor without
// a further test.
MoAttribute* curveEditorTrack() {
    const MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor;
    return curves ? curves->attribute() : nullptr;
}

// Refreshes that several requests may ask for, carried out once at the end.
struct Marks {
    // The three row flags are passed to rebuildRows in this order, in a single call.
    bool rows1 = false;
    bool rows2 = false;
    bool rows3 = false;
    bool tree = false;
    bool chart = false;
    // The canvas takes over the parts selected in the timeline tree.
    bool layoutSelection = false;
    bool layoutRefresh = false;
    bool panels = false;
};

// The timeline goes first because the canvas selection is then read from its tree, which must
// already have its new rows.
void carryOut(const Marks& marks, MoAnime* anime) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (MoTimelineHost* timeline = hosts.timeline) {
        if (marks.rows1 || marks.rows2 || marks.rows3) timeline->rebuildRows(marks.rows1, marks.rows2, marks.rows3);
        if (marks.tree) timeline->repaintTree();
        if (marks.chart) timeline->repaintChart();
    }
    if (marks.layoutSelection && hosts.layout) {
        std::vector<MoPart*> parts;
        // Without a timeline the list stays empty, so the canvas is given an empty selection.
        if (hosts.timeline) hosts.timeline->getTreeParts(parts);
        hosts.layout->selectParts(parts);
    }
    if (marks.layoutRefresh) {
        if (hosts.layout) hosts.layout->updateView();
        releaseAnimeThumbnail(anime);
        if (hosts.layout) hosts.layout->updateGuideline();
    }
    if (marks.panels) {
        if (hosts.attributePanel) hosts.attributePanel->update();
        for (MoToolWindowHost* window : MoToolWindowsHearing(MoToolWindowChange::panels)) window->onUpdate();
        if (hosts.sourceObject) hosts.sourceObject->onUVAnimeChange();
    }
}

} // namespace

// The sink is built on the first call and lives until the program ends; callers must not delete
// it.
MoControllerViewSink* MoControllerViewSink::shared() {
    static MoControllerViewSink sink;
    return &sink;
}

// Runs from the broad rebuilds to the narrow ones, and the marks are carried out only after the
// lists, the curve editor and the cell panels are done. If a step asks for a model update with
// flag 1 and also names part views, rows2 is marked twice but the rows are rebuilt once.
void MoControllerViewSink::updateViews(const MoViewUpdateRequests& r) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    MoProject* project = gController.getProject();
    MoAnime* anime = gController.getAnimation_();
    const MoAnimePack* pack = anime ? anime->animePack : nullptr;
    MoCellMap* cellMap = gController.getCellMap_();
    Marks marks;

    if (r.updateModel) {
        if (hosts.player) hosts.player->rebuild();
        if (hosts.preview) hosts.preview->rebuild();
        for (MoToolWindowHost* window : MoToolWindowsHearing(MoToolWindowChange::model)) window->onUpdate();
        marks.layoutRefresh = marks.layoutSelection = true;
        // Without this bit the timeline keeps its rows, while the canvas is still refreshed and
        // takes the tree's selection.
        if (r.modelFlags & 1) marks.rows1 = marks.rows2 = marks.rows3 = true;
    }
    // The full project update covers the source list and the item name.
    if (r.updateProjectSettings) {
        if (project) MoViewUpdater::UpdateProject(project);
        if (hosts.mainWindow) hosts.mainWindow->updateCommandStates(true);
    } else {
        // The list shows the current project only.
        const MoDocumentOwner* shown = project;
        // The null test matters when no project is open: a request without a project would
        // otherwise equal the null current one and rebuild the list.
        if (r.sourceListProject && r.sourceListProject == shown && hosts.sourceList)
            hosts.sourceList->rebuild(project, true);
        if (MoProjectItem* item = r.updatedProjectItem) {
            // A sequence that was updated also becomes the current one. The class id is tested
            // first because the cast itself checks nothing.
            if (item->classId == MoClassId::sequence) gController.SetCurrentSequence(static_cast<MoSequence*>(item));
            // Its rows show its new name (a sequence's its number too), then
            // their marks.
            if (hosts.sourceList) {
                hosts.sourceList->renameObject(item, item->name);
                hosts.sourceList->updateObjectItem(item);
            }
        }
    }
    if (r.addedItem && hosts.sourceList) hosts.sourceList->addObject(r.addedItem, false);
    if (r.removedItem && hosts.sourceList) hosts.sourceList->removeObject(r.removedItem);
    if (r.cellTagList) MoViewUpdater::UpdateCellTagList(*r.cellTagList);
    if (r.updateAnimationViews) {
        marks.rows2 = marks.layoutRefresh = true;
        if (r.animationViewFlags & 1) marks.panels = true;
    }
    // Only whether any part view was named counts here; the rows, chart and panels are refreshed
    // as a whole.
    if (!r.partViews.empty()) marks.rows2 = marks.tree = marks.chart = marks.layoutRefresh = marks.panels = true;
    if (r.updateLayoutInfo) {
        marks.rows1 = marks.rows2 = true;
        if (hosts.layout) hosts.layout->rebuildInfo(anime, false);
        if ((r.layoutInfoFlags & 1) && hosts.attributePanel) hosts.attributePanel->refreshRowStates();
    }
    // The shown track is read again at each step: a track whose keys went
    // has left its part animation and is let go, and reloading it after
    // would bind it again, to be destroyed under the editor with its record.
    if (MoAttribute* shown = curveEditorTrack(); shown && r.curveEditorKeys.count(shown)) hosts.curveEditor->reset();
    if (MoAttribute* shown = curveEditorTrack(); shown && r.curveEditorAttributes.count(shown))
        hosts.curveEditor->setAttribute(shown, false);
    if (MoAttribute* shown = curveEditorTrack(); shown && r.curveEditorPartAnimes.count(shown->partAnime))
        hosts.curveEditor->reset();
    if (!r.curveEditorAttributes.empty()) marks.panels = true;
    // Nothing is reloaded for a cell map that is not current, since the panels show only the
    // current one. A null request is excluded, so cellMap is not null inside.
    if (r.updatedCellMap && r.updatedCellMap == cellMap) {
        if (hosts.sourceObject) hosts.sourceObject->rebuild(cellMap);
        if (hosts.cellList) hosts.cellList->rebuild(cellMap);
        std::vector<MoAnime*> users;
        cellMap->getReferencingAnimes(&users);
        // The old thumbnails are let go before the render is started, so these calls cannot
        // discard what it produces.
        for (MoAnime* user : users) releaseAnimeThumbnail(user);
        if (!users.empty() && hosts.cellList) hosts.cellList->startThumbnailRender();
    }
    if (r.updatedCellList && r.updatedCellList == cellMap && hosts.cellList) hosts.cellList->rebuild(cellMap);
    for (MoCell* cell : r.cells) MoViewUpdater::UpdateCell(cell, true);

    // The parts below are updated after this, when the rows and the canvas have already been
    // rebuilt.
    carryOut(marks, anime);

    // Parts removed from their model, or of another pack, are not shown.
    for (MoPart* part : r.parts)
        if (part && pack && part->ownerModel && part->ownerModel == pack->model) MoViewUpdater::UpdatePart(part);
    if (r.updateProjectModified) MoViewUpdater::UpdateProjectModified(project);
}

// Each value has its own change flag, except the time. The outer selections are set before the
// inner ones, and each comparison reads the controller at that moment, so a part or attribute that
// an earlier setter changed is still brought to the requested value.
void MoControllerViewSink::respondChangeRequests(const MoViewUpdateRequests& r) {
    MoController& c = gController;
    MoControllerHosts& hosts = MoGetControllerHosts();
    // The cell map comes first because the cell request further down is accepted only for a cell
    // of the map that is current by then.
    if (r.changeCellMap && r.cellMap != c.getCellMap_()) c.SetCurrentCellMap(r.cellMap, true);
    if (r.changeAnimation && r.animation != c.getAnimation_()) c.SetCurrentAnime(r.animation);
    if (r.changeSequence && r.sequence != c.getSequence_()) c.SetCurrentSequence(r.sequence);
    if (r.changeCurrentPart && r.currentPart != c.getPart_())
        c.SetCurrentPart(r.currentPart, MoAttributeKind::invalid, true);
    // Bits 0 and 1 become the second and third arguments: flags of 2 give false and true, the pair
    // restoreContext passes.
    if (r.changeCurrentAttribute && r.currentAttribute != c.getAttribute_())
        c.SetCurrentAttribute(r.currentAttribute, (r.currentAttributeFlags & 1) != 0,
                              (r.currentAttributeFlags & 2) != 0);
    // INT_MIN stands for no time request, so frame 0 and negative frames can be asked for.
    if (r.time != INT_MIN && r.time != c.getTime_()) {
        c.SetCurrentTime(r.time);
        if (hosts.player) hosts.player->setFrame(r.time);
    }
    // A cell of another cell map than the current one is dropped.
    if (r.changeCell && (!r.cell || r.cell->cellMap == c.getCellMap_())) c.SetCurrentCell(r.cell, true);
    if (r.changeProjectItem && r.projectItem != sourceListSelection()) c.SetCurrentItem(r.projectItem);
    if (r.changeCurveEditorKeyList && hosts.curveEditor && r.curveEditorKeyList != curveEditorTrack())
        hosts.curveEditor->setAttribute(r.curveEditorKeyList, false);
    if (r.changeSelection && r.selection) c.SetFrameControlSelection(*r.selection);
    if (r.changeCellSelection && hosts.cellList) hosts.cellList->setCellSelection(r.cellSelection);
    // Must follow the animation request, because ChangeSetupMode chooses from the pack of the
    // current animation and may replace it. Asking for walk together with setup mode ends on a
    // setup animation of walk's pack, if there is one.
    if (r.changeSetupMode) c.ChangeSetupMode(r.setupMode);
    if (r.changeAutoWeight) applyAutoWeight(r.autoWeight);
}

// Unlike the change requests, a context has no change flags: each captured value that differs is
// put back, and a captured null clears the selection. The cell follows its cell map, and the part
// and attribute follow their animation.
void MoControllerViewSink::restoreContext(const MoUndoContext& context) {
    MoController& c = gController;
    if (!c.getProject()) return;
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (context.cellMap != c.getCellMap_()) c.SetCurrentCellMap(context.cellMap, true);
    if (context.cell != c.getCell_()) c.SetCurrentCell(context.cell, true);
    if (context.animation != c.getAnimation_()) c.SetCurrentAnime(context.animation);
    if (context.part != c.getPart_()) c.SetCurrentPart(context.part, MoAttributeKind::invalid, false);
    if (context.attribute != c.getAttribute_()) c.SetCurrentAttribute(context.attribute, false, true);
    if (context.time != c.getTime_()) c.SetCurrentTime(context.time);
    if (hosts.curveEditor && context.curveEditorAttribute != curveEditorTrack())
        hosts.curveEditor->setAttribute(context.curveEditorAttribute, false);
    // Both selections are optional. They are null unless captureSelection filled them, and the
    // live selection is then left alone.
    if (context.frameControlSelection) c.SetFrameControlSelection(*context.frameControlSelection);
    if (context.cellSelection && hosts.cellList) hosts.cellList->setCellSelection(*context.cellSelection);
    // There are only two modes, so one toggle is enough when they differ.
    if (c.IsModeSetup() != context.setupMode) c.ToggleSetupMode();
    if (context.projectItem != sourceListSelection()) c.SetCurrentItem(context.projectItem);
    if (gOptions && gOptions->layoutViewSettings.autoWeight != context.autoWeight) applyAutoWeight(context.autoWeight);
}

void MoControllerViewSink::captureContext(MoUndoContext& context) const {
    context.animation = gController.getAnimation_();
    context.part = gController.getPart_();
    context.attribute = gController.getAttribute_();
    context.cellMap = gController.getCellMap_();
    context.cell = gController.getCell_();
    context.time = gController.getTime_();
    UnicodeString kindName;
    context.projectItem = gController.GetSourceListSelection(kindName, nullptr);
    const MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor;
    context.curveEditorAttribute = curves ? curves->attribute() : nullptr;
    context.setupMode = gController.IsModeSetup();
    // False when no options exist; restoreContext skips the value in that case.
    context.autoWeight = gOptions && gOptions->layoutViewSettings.autoWeight;
}

void MoControllerViewSink::captureSelection(MoUndoContext& context) const {
    MoFrameControlSelection live;
    gController.GetFrameControlSelection(&live);
    // The context needs a copy of its own because live ends with this function.
    context.frameControlSelection.reset(live.Duplicate());
    const MoCellListHost* cells = MoGetControllerHosts().cellList;
    // Without a cell list an empty vector is stored rather than null, so a later restore applies
    // an empty selection instead of skipping it.
    context.cellSelection = std::make_unique<std::vector<MoCell*>>(cells ? cells->selectedCells()
                                                                           : std::vector<MoCell*>());
}

bool MoControllerViewSink::hasProject() const { return gController.getProject() != nullptr; }

int MoControllerViewSink::currentTime() const { return gController.getTime_(); }
