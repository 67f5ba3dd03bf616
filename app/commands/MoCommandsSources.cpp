// Source list, cell-map view, cell and cell-tag commands: renaming through
// the rename closure, revealing a source file, the cell-map view's grid and
// zoom, the cell list's mode and selections, mask parts from cells and the
// tags of cells.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoRenameClosure.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"

#include <optional>
#include <vector>

namespace {

// The rename itself starts before any masks are set; the command name then decides which pair of
// log masks goes with it. RenameObject shares this handler but matches none of the branches, so it
// leaves the context's masks as they were.
void rename(MoCommandContext& context) {
    if (!context.project) return;
    MoStartRename(context.project, context.name, context.parameter);
    if (context.is(u"RenameAnimation"))
        context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    else if (context.is(u"RenamePart"))
        context.setMasks(MoStateLog::animePack, MoStateLog::part);
    else if (context.is(u"RenameCell"))
        context.setMasks(MoStateLog::cellMap, MoStateLog::cell);
    else if (context.is(u"RenameFile"))
        context.setMasks(MoStateLog::project, MoStateLog::file);
}

// Only the folder that holds the file opens: the file itself is never run.
void showInExplorer(MoCommandContext& context) {
    // An empty path, as well as a missing project or source list, ends the command without opening
    // anything.
    const MoSourceListHost* sourceList = MoGetControllerHosts().sourceList;
    if (!context.project || !sourceList) return;
    const UnicodeString path = sourceList->fullPathOfSelection(true);
    if (!path.IsEmpty()) MoOpenURL(path, false);
}

// The host method is a template argument, so each instantiation is a plain function that fits the
// command table. With releaseLock the GL lock is given up before the view is even looked up, so it
// is released also when no view exists. The table asks for this for the grid size, grid colour and
// background colour commands.
template <void (MoSourceObjectHost::*operation)(), bool releaseLock = false>
void cellMapViewOperation(MoCommandContext& context) {
    if (releaseLock) context.releaseGLLock();
    if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) (view->*operation)();
}

template <bool in>
void cellMapViewZoom(MoCommandContext&) {
    if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) view->zoom(in, false);
}

// The mode follows the checked state of the command and is not flipped here: checked gives mode 1,
// unchecked gives mode 0. Mode 1 is also the one in which listsCells turns the cell-tag commands
// off.
void listModeToggle(MoCommandContext& context) {
    MoCellListHost* cellList = MoGetControllerHosts().cellList;
    if (!cellList) return;
    if (MoIsCommandChecked(u"ListModeToggle")) {
        cellList->setListMode(1);
        return;
    }
    cellList->setListMode(0);
    // Back in mode 0 the source list is pointed at the controller's current cell map. Without a
    // project, cell map or source list this step is skipped, but the mode change stands.
    MoCellMap* cellMap = gController.getCellMap_();
    if (context.project && cellMap)
        if (MoSourceListHost* sourceList = MoGetControllerHosts().sourceList) sourceList->setCurrentCellMap(cellMap);
}

template <void (MoCellListHost::*operation)()>
void cellListOperation(MoCommandContext& context) {
    if (MoCellListHost* cellList = MoGetControllerHosts().cellList; cellList && context.project) (cellList->*operation)();
}

// The active cell reports its references across animations, so they are narrowed to the current
// animation and its setup animation. With no current animation nothing passes the filter, and the
// user gets the message instead of a changed selection.
void selectPartsReferringToActiveCell(MoCommandContext& context) {
    const MoCell* cell = gController.getCell_();
    if (!context.project || !cell) return;
    std::vector<MoPartAnime*> references;
    cell->getReferencingPartAnimes(&references);
    MoAnime* anime = gController.getAnimation_();
    MoAnime* setup = anime ? anime->getMySetupAnimation() : nullptr;
    std::vector<MoPart*> parts;
    for (const MoPartAnime* partAnime : references)
        if (anime && (partAnime->animation == anime || partAnime->animation == setup)) parts.push_back(partAnime->part);
    if (parts.empty())
        MoShowMessageDirect_(u"Message_InfoNoPartsReferringToActiveCellFound", MoMsgDlgType::Information,
                             MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {gMoNoArgsId});
    else
        gController.SelectParts(parts);
}

// One mask part per cell without a mesh, each after the previous one, all
// selected in the same undo step.
void addMaskPartsWithSelectedCells(MoCommandContext& context) {
    MoAnime* anime = gController.getAnimation_();
    const MoCellListHost* cellList = MoGetControllerHosts().cellList;
    // Nothing is created unless the project supports the mask feature and both an animation and
    // the cell list are present.
    if (!context.project || !context.project->supportsFeature(u"mask") || !anime || !cellList) return;
    const std::vector<MoCell*> cells = cellList->selectedCells();
    if (cells.empty()) return;
    MoUndoGroupSection group;
    // The reference starts at the current part and moves on to each new part. Cells a, b and c
    // therefore give mask_a, mask_b and mask_c, each placed relative to the one before; without
    // the update all three would be placed relative to the same part.
    MoPart* reference = gController.getPart_();
    // Becomes the part made from the controller's current cell. It stays null if that cell is not
    // selected, is a mesh or yields no part.
    MoPart* focus = nullptr;
    std::vector<MoPart*> created;
    for (MoCell* cell : cells) {
        if (cell->ismesh) continue;
        MoCreatePartParams params;
        params.name = u"mask_" + cell->name;
        params.type = MoPartType::mask;
        params.target = reference;
        params.position = static_cast<MoTreeInsertPosition>(1);
        params.cell = cell;
        // Selection is left out per part because one command at the end selects the whole batch.
        params.selectNewPart = false;
        MoPart* part = gEditOperations->CreatePart(params);
        // A cell that yields no part is skipped, and the next one still attaches to the last part
        // that was created.
        if (!part) continue;
        reference = part;
        created.push_back(part);
        if (cell == gController.getCell_()) focus = part;
    }
    // This runs while the undo group is still open, which puts the selection into the same step as
    // the new parts. If every selected cell is a mesh, the current selection stays untouched.
    if (!created.empty())
        MoEditOperations::executeCommand(anime->animePack, MoController::createAddPartsSelectionUndo(created, focus));
}

// The cell-tag commands work on the cells of the current cell map only.
bool listsCells(const MoCommandContext& context) {
    // A true result also guarantees that the project and the cell list host exist; callers
    // dereference both without checking again.
    const MoCellListHost* cellList = MoGetControllerHosts().cellList;
    return context.project && cellList && cellList->listMode() != 1;
}

bool cellMapHasCells() {
    const MoCellMap* cellMap = gController.getCellMap_();
    return cellMap && !cellMap->cellList.empty();
}

// Null may be passed for a set of changes that does not apply, as the tag organizer does for
// attach. When no undo command comes back, nothing is executed. Otherwise it runs against the
// cell's own cell map, which need not be the current one.
void changeTags(MoCell* cell, const std::set<UnicodeString>* attach, const std::set<UnicodeString>* detach,
                const std::map<UnicodeString, UnicodeString>* renames) {
    if (MoUndoCommand* undo = MoProjectItem::createChangeTagsUndoEx(cell, onCellTagsChanged, attach, detach, renames))
        MoEditOperations::executeCommand(cell->cellMap, undo);
}

// A vocabulary edited in the selector stays even when the selector is
// cancelled: both go into one undo step.
void selectCellTag(MoCommandContext& context) {
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    if (!listsCells(context) || !cellMapHasCells() || !dialogs) return;
    MoTagSelectorParams params;
    params.caption = stringTableText(u"CellTagSelector_Caption");
    params.vocabulary = context.project->settings_.cellTags;
    for (MoCell* cell : MoSelectedCells()) params.items.push_back(cell);
    // Cell changes run against cell maps and the vocabulary change against the project, so a
    // global section has to span both. It is opened before the dialog and lives until the function
    // ends.
    MoGlobalUndoGroupSection global;
    const bool chosen = dialogs->selectTags(params);
    if (chosen) {
        // The views wait for the project's tag list: a cell drawn with a tag
        // the list does not hold yet would be reported as unknown.
        std::optional<MoViewUpdatesHeld> views;
        if (params.vocabularyChanged) views.emplace();
        MoUndoGroupSection group;
        // The downcast relies on the items being filled with nothing but cells above.
        for (MoProjectItem* item : params.items)
            changeTags(static_cast<MoCell*>(item), &params.attach, &params.detach, &params.renames);
    }
    if (params.vocabularyChanged)
        MoEditOperations::executeCommand(context.project, context.project->createCellTagChangeUndo(params.vocabulary));
}

// Only the tags on the selected cells go; the project's vocabulary is not touched. An empty
// selection executes no command.
void clearCellTag(MoCommandContext& context) {
    if (!listsCells(context)) return;
    MoGlobalUndoGroupSection global;
    MoUndoGroupSection group;
    for (MoCell* cell : MoSelectedCells())
        if (MoUndoCommand* undo = MoProjectItem::createClearTags(cell, onCellTagsChanged))
            MoEditOperations::executeCommand(cell->cellMap, undo);
}

// The current cell map must hold cells for the organizer to open, but the result is applied to the
// cells of every cell map in the project, since they share one vocabulary. Cancelling returns
// before any undo section is opened.
void openCellTagOrganizer(MoCommandContext& context) {
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    if (!listsCells(context) || !cellMapHasCells() || !dialogs) return;
    MoTagOrganizerParams params;
    params.vocabulary = context.project->settings_.cellTags;
    params.caption = stringTableText(u"CellTagOrganizer_Caption");
    if (!dialogs->organizeTags(params)) return;
    MoGlobalUndoGroupSection global;
    {
        // The cells are drawn once the project's tag list holds their new names.
        MoViewUpdatesHeld views;
        // Each cell map gets its own undo group, and the global section around the loop ties these
        // groups to the project's command that follows.
        for (const auto& [path, cellMap] : context.project->cellmaps_) {
            MoUndoGroupSection group;
            for (MoCell* cell : cellMap->cellList) changeTags(cell, nullptr, &params.netRemoved, &params.netRenames);
        }
    }
    // The vocabulary command is issued after each accepted dialog, even if no cell needed a
    // change.
    MoEditOperations::executeCommand(context.project, context.project->createCellTagChangeUndo(params.vocabulary));
}

// The host is dereferenced without a null check of its own because listsCells is true only when it
// exists.
template <void (MoCellListHost::*operation)()>
void tagFilterOperation(MoCommandContext& context) {
    if (listsCells(context)) (MoGetControllerHosts().cellList->*operation)();
}

}  // namespace

// Rows are appended, so those already in the table stay. A row ties a number and one or more
// command names to a handler; when names share a handler, as in the rename row, it tells them
// apart through the context. There a name can also carry its own context rule, so RenamePart is
// bound to the editable rule while RenameCell is not.
void MoAddSourceCommands(MoCommandTable& table) {
    using V = MoSourceObjectHost;
    using L = MoCellListHost;
    table.insert(table.end(), {
        {197,
         {u"RenameFile", {u"RenameAnimation", MoContextRule::animationEditable}, u"RenameObject",
          {u"RenamePart", MoContextRule::editable}, u"RenameCell"},
         rename},
        {199, {u"ShowInExplorer"}, showInExplorer},
        {200, {u"CmToggleShowGrid"}, cellMapViewOperation<&V::showGrid>},
        {201, {u"CmToggleSnapToGrid"}, cellMapViewOperation<&V::toggleSnapToGrid>},
        {202, {u"SoZoomIn"}, cellMapViewZoom<true>},
        {203, {u"SoZoomOut"}, cellMapViewZoom<false>},
        {204, {u"SoChangeGridSize"}, cellMapViewOperation<&V::changeGridSize, true>},
        {205, {u"SoChangeGridColor"}, cellMapViewOperation<&V::changeGridColor, true>},
        {206, {u"SoChangeBGColor"}, cellMapViewOperation<&V::changeBGColor, true>},
        {245, {u"ListModeToggle"}, listModeToggle},
        {283, {u"SelectUnreferencedCells"}, cellListOperation<&L::selectUnreferencedCells>},
        {284, {u"SelectAllCells"}, cellListOperation<&L::selectAllCells>},
        {285, {u"SelectPartsReferringToActiveCell"}, selectPartsReferringToActiveCell},
        {286, {u"AddMaskPartsWithSelectedCells"}, addMaskPartsWithSelectedCells},
        {287, {u"ClearCellTagFilter"}, tagFilterOperation<&L::clearTagFilter>},
        {288, {u"SelectCellTag"}, selectCellTag, {MO_HOST_OPERATION(dialogs, selectTags)}},
        {289, {u"ClearCellTag"}, clearCellTag},
        {290, {u"OpenCellTagOrganizer"}, openCellTagOrganizer, {MO_HOST_OPERATION(dialogs, organizeTags)}},
        {291, {u"MoveToCellTagFilter"}, tagFilterOperation<&L::moveToTagFilter>},
    });
}
