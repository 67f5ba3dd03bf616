// Cell and cell-map commands: editing, adding, duplicating and deleting
// cells, replacing and reloading the cell map's image, reloading the cell
// map, sorting the cell list and the meshes of cells.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoQueryGoNotUndoable.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"

#include <vector>

namespace {

// Judges the current cell map, whatever cells are selected. Adding, duplicating and deleting cells
// ask it before they change anything.
bool editable() { return MoCellMap::validateEditable(gController.getCellMap_()); }

void editCell(MoCommandContext&) {
    if (MoCellListHost* cellList = MoGetControllerHosts().cellList) cellList->editCell();
}

void addCell(MoCommandContext& context) {
    if (context.project && !editable()) return;
    context.setMasks(MoStateLog::cellMap, MoStateLog::cell);
    // The view creates the cell; without a source-object view nothing is added.
    if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) view->createCell(false, true);
}

// The copies go, in selection order, right after the last selected cell.
void duplicateCell(MoCommandContext& context) {
    MoCellMap* cellMap = gController.getCellMap_();
    MoCell* current = gController.getCell_();
    if (!context.project || !cellMap || !current || !editable()) return;
    const std::vector<MoCell*> cells = MoSelectedCells();
    if (cells.empty()) return;
    // Found once, before any copy goes in, and used for all of them, which keeps the copies in
    // order. With cells A B C D and A and C selected, it is D, and the list becomes A B C A' C' D.
    // Looking it up again in the loop could find a copy instead.
    MoCell* before = cellMap->nextCell(cells.back());
    std::vector<MoCell*> copies;
    MoCell* currentCopy = nullptr;
    {
        // Groups the copies for undo. The block ends the group before the list selection and the
        // current cell are changed.
        MoUndoGroupSection group;
        for (MoCell* cell : cells) {
            MoCell* copy = gEditOperations->AddCell(cell, nullptr, before);
            // A copy that couldn't be made is left out, and the rest go on.
            if (!copy) continue;
            copies.push_back(copy);
            // The current cell may stand anywhere in the selection, or outside it; in that case
            // currentCopy stays null and the current cell doesn't change.
            if (cell == current) currentCopy = copy;
        }
    }
    if (MoCellListHost* cellList = MoGetControllerHosts().cellList) cellList->setCellSelection(copies);
    if (currentCopy) gController.SetCurrentCell(currentCopy, false);
}

bool confirmDeleting(const char16_t* message) {
    // Any answer but Yes, closing the box included, keeps the cell.
    return MoShowMessageDirect_(message, MoMsgDlgType::Warning, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No,
                                MoMsgDlgBtn::Yes, {gMoNoArgsId}) == MoQueryResult::Yes;
}

// A cell with a mesh or in use is kept unless the user agrees.
void deleteCell(MoCommandContext& context) {
    if (!context.project || !editable()) return;
    MoProject* project = context.project;
    // Spans the whole loop, questions included, so that the deletions form one group for undo.
    MoUndoGroupSection group;
    // The loop runs over a vector returned by value, so deleting cells doesn't disturb it.
    for (MoCell* cell : MoSelectedCells()) {
        // A mesh cell is asked about only for its mesh, other cells only for their use, and just
        // when the check returns false. Refusing skips that one cell; the loop goes on with the
        // next.
        if (cell->ismesh) {
            if (!project->chackCellDisenabledMesh(cell) && !confirmDeleting(u"Message_InfoDeleteMeshCell")) continue;
        } else if (!project->chackDeleteUseCell(cell) && !confirmDeleting(u"Message_QueryDeleteUsingCell")) {
            continue;
        }
        gEditOperations->DeleteCell(cell, nullptr);
    }
}

// Posted to a timer instead of called, so the question comes up after the command has returned and
// not in the middle of its work.
void queueResizeQuestion() { MoPostTimerProc([] { return MoEditOperations::queryResizeAnimationsProc(gEditOperations); }, false, 1); }

void changeCellMapImage(MoCommandContext& context) {
    MoProject* project = context.project;
    MoCellMap* cellMap = gController.getCellMap_();
    if (!project || !cellMap) return;
    MoOpenFileDialogParams params;
    if (MoShellHost* shell = MoGetShellHost()) params.title = shell->StringTable(u"FileDialogSelectRefImageFile");
    // The file dialog opens at the present image and its extension, or else in the project's image
    // directory with png.
    if (cellMap->texture) {
        params.initialPath = cellMap->texture->absolutePath();
        params.defaultExt = MoPath::getExtension(params.initialPath, false);
    } else {
        params.initialPath = project->getBaseDirectory(MoBaseDirType::image);
        params.defaultExt = u"png";
    }
    const UnicodeString& images = MoBgImage::supportedExtensions();
    // The text before the bar is shown to the user and the part after it is the pattern list, so
    // the extensions appear twice.
    params.filter = u"Resource files (" + images + u")|" + images;
    if (!MoOpenFileDialog(params)) return;
    bool added = false;
    // added tells whether this call brought the image into the project or found it there.
    MoCellMapTexture* image = project->findOrLoadImage(params.fileName, &added, false);
    if (!image || !image->isLoaded()) return;
    if (gEditOperations->ChangeCellMapImage(image, nullptr))
        queueResizeQuestion();
    else if (added)
        gEditOperations->RemoveFromProject(image, true);
}

// Asks to save the documents before they are read again; true to go on.
bool saveBeforeReload(MoProject* project, const std::vector<MoDocumentBase*>& modified) {
    // Reading a file again would drop unsaved edits. The question covers all the documents at
    // once, with one path on each line: Yes saves every one, any other answer returns false, and
    // the callers then stop before reading anything.
    if (modified.empty()) return true;
    UnicodeString paths;
    for (const MoDocumentBase* document : modified) {
        if (!paths.IsEmpty()) paths += u"\n";
        paths += document->absolutePath();
    }
    if (MoShowMessageDirect_(u"Message_QueryNeedsToSaveBeforeReload", MoMsgDlgType::Confirmation,
                             MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {paths}) != MoQueryResult::Yes)
        return false;
    for (MoDocumentBase* document : modified) project->saveResource(document);
    return true;
}

void rebuildCellViews(MoCellMap* cellMap) {
    if (MoCellListHost* cellList = MoGetControllerHosts().cellList) cellList->rebuild(cellMap);
    if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) view->rebuild(cellMap);
}

// After a reload: nothing of the history fits the documents any more.
void afterReload(MoProject* project) {
    gController.SetDirtyObject(project, nullptr, true);
    // Empties the undo history, which is why both callers ask MoQueryGoNotUndoableCommand before
    // they start.
    gController.ClearUndo();
    queueResizeQuestion();
}

void reloadCellMap(MoCommandContext& context) {
    MoProject* project = context.project;
    MoCellMap* cellMap = gController.getCellMap_();
    // The question stands last in the condition, so the user isn't asked when there is nothing to
    // reload.
    if (!project || !cellMap || !MoQueryGoNotUndoableCommand()) return;
    std::vector<MoDocumentBase*> modified;
    if (cellMap->modified) modified.push_back(cellMap);
    if (!saveBeforeReload(project, modified)) return;
    // ReloadCellMap reads the cell map itself again; the other command using this handler,
    // ReloadCellMapImage, reads only its texture. Unsaved changes to the cell map are offered for
    // saving in both cases.
    if (context.is(u"ReloadCellMap")) {
        cellMap->reload(nullptr);
    } else {
        // Without a texture there is nothing to read, so the views and the history are left alone.
        if (!cellMap->texture) return;
        cellMap->texture->reload(nullptr);
    }
    rebuildCellViews(cellMap);
    afterReload(project);
}

void reloadImage(MoCommandContext& context) {
    MoProject* project = context.project;
    if (!project || !MoQueryGoNotUndoableCommand()) return;
    UnicodeString kind;
    MoProjectItem* item = gController.GetSourceListSelection(kind, nullptr);
    if (!item || item->classId != MoClassId::image) return;
    auto* image = static_cast<MoCellMapTexture*>(item);
    std::vector<MoDocumentBase*> modified;
    // Several cell maps can share the image. If A and B use it and only B has unsaved changes, the
    // user is asked about B alone.
    for (const auto& [path, cellMap] : project->cellmaps_)
        if (cellMap->texture == image && cellMap->modified) modified.push_back(cellMap);
    if (!saveBeforeReload(project, modified)) return;
    image->reload(nullptr);
    MoCellMap* current = gController.getCellMap_();
    // The cell views need rebuilding only when the current cell map uses this image.
    if (current && current->texture == image) rebuildCellViews(current);
    afterReload(project);
}

void sortCellList(MoCommandContext& context) {
    if (context.project && gController.getCellMap_()) gEditOperations->SortCellList(nullptr, nullptr);
}

bool supportsMesh(const MoCommandContext& context) { return context.project && context.project->supportsFeature(u"mesh"); }

void showMeshNotice(const char16_t* message) {
    MoShowMessageDirect_(message, MoMsgDlgType::Information, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {gMoNoArgsId});
}

// Works on the current cell alone, whereas disableMeshCell goes through the whole selection.
void enableMeshCell(MoCommandContext& context) {
    if (!supportsMesh(context)) return;
    // Puts the flag and the refresh request below into one group, so that they are undone
    // together.
    MoGlobalUndoGroupSection group;
    MoCell* cell = gController.getCell_();
    if (!gController.getCellMap_() || !cell) return;
    if (context.project->chackCellEnableMesh(cell)) {
        gEditOperations->SetCellMeshFlag(cell, true);
        // On the buffer that took the flag, so that undo and redo refresh too:
        // a cell has no undo buffer of its own.
        gEditOperations->UpdateAttibuteWindowsRequest(cell->cellMap);
    } else {
        showMeshNotice(u"Message_InfoCellEnableMesh");
    }
}

// One notice for all the cells that keep their mesh.
void disableMeshCell(MoCommandContext& context) {
    if (!supportsMesh(context) || !gController.getCellMap_() || !gController.getCell_()) return;
    MoGlobalUndoGroupSection group;
    bool refused = false;
    // With three cells selected and one refused, two lose their mesh and a single notice follows
    // the loop. Unlike deleteCell, there is no question that lets the user override the check.
    for (MoCell* cell : MoSelectedCells()) {
        if (context.project->chackCellDisenabledMesh(cell)) {
            gEditOperations->SetCellMeshFlag(cell, false);
            gEditOperations->UpdateAttibuteWindowsRequest(cell->cellMap);
        } else {
            refused = true;
        }
    }
    if (refused) showMeshNotice(u"Message_InfoCellDisenabledMesh");
}

void editMeshCell(MoCommandContext& context) {
    MoCell* cell = gController.getCell_();
    if (!supportsMesh(context) || !gController.getCellMap_() || !cell) return;
    // The same check as for switching a mesh on, so a cell that couldn't take a mesh isn't opened
    // in the editor either.
    if (!context.project->chackCellEnableMesh(cell)) {
        showMeshNotice(u"Message_InfoCellEnableMesh");
        return;
    }
    if (MoMeshEditorHost* meshEditor = MoGetControllerHosts().meshEditor) meshEditor->open(cell);
}

}  // namespace

// The rows carry no context rule, so handlers that need an editable cell map test it themselves.
// Rows 90 and 91 share reloadCellMap, which compares the command's name; renaming ReloadCellMap
// here alone would make it reload the image instead.
void MoAddCellCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {85, {u"EditCell"}, editCell},
        {86, {u"AddCell"}, addCell},
        {87, {u"DuplicateCell"}, duplicateCell},
        {88, {u"DeleteCell"}, deleteCell},
        {89, {u"ChangeCellMapImage"}, changeCellMapImage},
        {90, {u"ReloadCellMap"}, reloadCellMap},
        {91, {u"ReloadCellMapImage"}, reloadCellMap},
        {92, {u"ReloadImage"}, reloadImage},
        {93, {u"SortCellList"}, sortCellList},
        {94, {u"EnableMeshCell"}, enableMeshCell},
        {95, {u"DisenabledMeshCell"}, disableMeshCell},
        {96, {u"EditMeshCell"}, editMeshCell, {MO_HOST_OPERATION(meshEditor, open)}},
    });
}
