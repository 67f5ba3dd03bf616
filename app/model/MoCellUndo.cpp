// Undo commands of cells and of a cell map's cells, order and image.
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/serialization/MoEditorState.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Replaces a cell's content; a rename goes through the map's registry.
class MoCellModifyUndo : public MoUndoCommand {
public:
    // Both contents are copied, so the caller's values need not outlive the constructor. Whether
    // mesh weights are recalculated is also settled here, from the cell and editor state before
    // the edit.
    MoCellModifyUndo(MoCell* target, const MoCell* values)
        : target_(target), recalcWeights_(target->ismesh && MoEditorState().needsModeRecalcMeshWeights()) {
        oldValues_.copyFrom(*target);
        newValues_.copyFrom(*values);
        // A rename also touches what refers to the cell by name, so these further commands are
        // built now, while the cell still has its old name.
        if (target->name != values->name) {
            std::vector<MoAnime*> animes;
            target->getReferencingAnimes(&animes);
            // A set, because several animes of one pack may use the cell and the pack needs only
            // one dirty command.
            std::set<MoProjectItem*> packs;
            for (MoAnime* anime : animes)
                if (anime->animePack) packs.insert(anime->animePack);
            for (MoProjectItem* pack : packs) followers_.emplace_back(MoProjectItem::createSetDirtyUndo(pack));
            if (target->cellMap) renameInEmitters(target->cellMap->name, target->name, values->name);
        }
    }
    void onPerform() override { apply(newValues_, true); }
    void onRevert() override { apply(oldValues_, false); }
    void onUpdate() override {
        requestUpdateCell(target_);
        requestUpdateAnimationViews(~1u);
        if (recalcWeights_) requestRecalcMeshWeights();
    }

private:
    // The emitters of the current project's effects that draw the cell.
    void renameInEmitters(const UnicodeString& mapName, const UnicodeString& oldName, const UnicodeString& newName) {
        MoDocumentOwner* project = MoCurrentProject();
        if (!project) return;
        std::vector<MoUndoCommand*> steps;
        project->renameCellInEmitters(mapName, oldName, newName, steps);
        // The steps arrive as raw pointers and are owned by followers_ from here on.
        for (MoUndoCommand* step : steps) followers_.emplace_back(step);
    }

    void apply(const MoCell& values, bool forward) {
        const UnicodeString current = target_->name;
        bool renamed = true;
        // The rename comes before copyFrom(): once the content is copied, the cell would already
        // carry the new name and this comparison could no longer detect the change.
        if (current != values.name && !target_->setName(values.name, nullptr)) {
            writeLog(MoLogLevel::warning, u"Changing cell name was failed: %s", {values.name});
            renamed = false;
        }
        // Compared before the copy, after which the old rectangle is gone. Only a changed position
        // or size leads to new UVs and a new bitmap, and only for a cell that is in a map.
        const bool rectangleChanged = !(target_->pos == values.pos) || !(target_->size == values.size);
        target_->copyFrom(values);
        // A refused name must not reach the cell: the registry keys it by the current one.
        if (!renamed) target_->name = current;
        if (rectangleChanged && target_->cellMap) {
            target_->updateUV();
            target_->updateBitmap();
        }
        for (const auto& follower : followers_) {
            if (forward) follower->perform();
            else follower->revert();
        }
    }

    // Not owned: the cell has to outlive this command.
    MoCell* target_;
    MoCell oldValues_;
    MoCell newValues_;
    std::vector<std::unique_ptr<MoUndoCommand>> followers_;
    bool recalcWeights_;
};

// Adds a new cell to a map. The cell is created with the command, not on perform, so its pointer
// stays the same through undo and redo and later commands can refer to it.
class MoCellMapAddCellUndo : public MoUndoCommand {
public:
    MoCellMapAddCellUndo(MoCellMap* map, const MoCell* source, MoCell* before)
        : map_(map), cell_(new MoCell()), before_(before) {
        if (source) cell_->copyFrom(*source);
        // A nameless cell takes the map's name as its base. Uniqueness is then settled once, here,
        // so a redo adds the cell under the same name.
        if (cell_->name.IsEmpty()) cell_->name = map->name;
        cell_->name = map->makeUniqueCellName(cell_->name);
    }
    ~MoCellMapAddCellUndo() override {
        // After a perform the cell belongs to the map; after a revert, or if never performed,
        // nobody else holds it and it is deleted here.
        if (!performed) delete cell_;
    }
    void onPerform() override {
        map_->addCell(cell_, before_);
        cell_->updateUV();
        requestChangeCurrentCell(cell_);
    }
    void onRevert() override { map_->removeCell(cell_); }
    void onUpdate() override {
        requestUpdateCellList(map_);
        requestUpdateAnimationViews(~1u);
    }
    MoCell* cell() const { return cell_; }

private:
    MoCellMap* map_;
    MoCell* cell_;   // owned while not performed
    MoCell* before_;
};

// Takes a cell out of its map but keeps the object, so that undo puts back the same cell and
// pointers held by older commands stay valid.
class MoCellMapDeleteCellUndo : public MoUndoCommand {
public:
    // The successor is read while the cell is still listed; after the removal its place could not
    // be found.
    MoCellMapDeleteCellUndo(MoCellMap* map, MoCell* cell) : map_(map), cell_(cell), successor_(map->nextCell(cell)) {}
    ~MoCellMapDeleteCellUndo() override {
        // The reverse of the add command: a performed delete leaves this command as the cell's
        // owner, while a reverted one has given the cell back to the map.
        if (performed) delete cell_;
    }
    void onPerform() override {
        // The neighbours are looked up before the removal. With A, B, C in the list, deleting B
        // makes C current, and deleting C, which has no next cell, makes B current.
        MoCell* next = map_->nextCell(cell_);
        MoCell* currentAfter = next ? next : map_->prevCell(cell_);
        map_->removeCell(cell_);
        requestChangeCurrentCell(currentAfter);
    }
    void onRevert() override { map_->addCell(cell_, successor_); }
    void onUpdate() override {
        requestUpdateCellList(map_);
        requestUpdateAnimationViews(1);
    }

private:
    MoCellMap* map_;
    MoCell* cell_;   // owned while performed
    MoCell* successor_;
};

// Inserts cell before `before` (at the end when it is null or not listed).
void placeBefore(std::vector<MoCell*>& list, MoCell* cell, MoCell* before) {
    const auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
    // Searched only after the erase, which invalidates earlier iterators. In A, B, C, D, moving A
    // before D gives B, C, A, D. If before is the cell itself, it is no longer found and the cell
    // goes to the end.
    const auto at = before ? std::find(list.begin(), list.end(), before) : list.end();
    list.insert(at, cell);
}

// Changes only the order in cellList; the map's registry of cells by name is not touched.
class MoCellMapMoveCellIndexUndo : public MoUndoCommand {
public:
    // The old place is remembered as the cell that followed, not as an index. If A moves before D
    // in A, B, C, D, the remembered cell is B and undo restores the order; null means the cell was
    // last.
    MoCellMapMoveCellIndexUndo(MoCellMap* map, MoCell* cell, MoCell* before)
        : map_(map), cell_(cell), before_(before), formerSuccessor_(map->nextCell(cell)) {}
    void onPerform() override { placeBefore(map_->cellList, cell_, before_); }
    void onRevert() override { placeBefore(map_->cellList, cell_, formerSuccessor_); }
    void onUpdate() override {
        requestChangeCurrentCell(cell_);
        requestUpdateCellList(map_);
    }

private:
    MoCellMap* map_;
    MoCell* cell_;
    MoCell* before_;
    MoCell* formerSuccessor_;
};

// Sorts the cell list. A sort can move every cell, so undo writes back the whole saved order; the
// list must then hold the same cells as when the command was made.
class MoCellMapSortCellListUndo : public MoUndoCommand {
public:
    MoCellMapSortCellListUndo(MoCellMap* map, MoCellMap::CellOrder order)
        : map_(map), order_(std::move(order)), saved_(map->cellList) {}
    // Stable, so cells that compare equal keep their relative order and a redo from the same list
    // gives the same result.
    void onPerform() override { std::stable_sort(map_->cellList.begin(), map_->cellList.end(), order_); }
    void onRevert() override { map_->cellList = saved_; }
    // The current cell when the sort was made (the context keeps it) stays current.
    void onUpdate() override {
        requestChangeCurrentCell(context.cell);
        requestUpdateCellList(map_);
    }

private:
    MoCellMap* map_;
    MoCellMap::CellOrder order_;
    std::vector<MoCell*> saved_;
};

// Binds another image; with the scale flag the cells follow a size change,
// and undo restores every rectangle (and mesh) from the snapshot.
class MoCellMapChangeImageUndo : public MoUndoCommand {
public:
    MoCellMapChangeImageUndo(MoCellMap* map, MoCellMapTexture* image, bool scale)
        : map_(map), newImage_(image), oldImage_(map->texture), scale_(scale) {
        // Copies are stored in the iteration order of map->cells, without names;
        // onImageSizeChanged() relies on that order to pair them up again.
        for (const auto& [cellName, cell] : map->cells) {
            auto copy = std::make_unique<MoCell>();
            copy->copyFrom(*cell);
            snapshot_.push_back(std::move(copy));
        }
        if (map->project) {
            // The project's state is recorded before the image is switched, for onRevert() to
            // return to.
            MoDocumentBase& project = map->project->ownerDocument();
            projectModified_ = project.modified;
            if (MoUndoBuffer* buffer = project.undoBuffer()) projectStart_ = buffer->outsideStepStart();
        }
        // If both pointers are the same image it is counted twice here and released twice in the
        // destructor, so the count still balances.
        for (MoCellMapTexture* image : {newImage_, oldImage_})
            if (image) ++image->useCount;
    }
    ~MoCellMapChangeImageUndo() override {
        for (MoCellMapTexture* image : {newImage_, oldImage_}) {
            // The last user disposes of the image: through the project if it belongs to one,
            // otherwise directly. An image still shown by a map keeps a count above zero and
            // stays.
            if (!image || --image->useCount > 0) continue;
            if (image->project) image->project->removeImage(image);
            else delete image;
        }
    }
    void onPerform() override {
        // Set before bind(), because the size callback passed to setTexture() reads it to choose
        // between scaling and restoring.
        forward_ = true;
        bind(newImage_);
    }
    void onRevert() override {
        forward_ = false;
        bind(oldImage_);
        // The binding leaves the project's file as it was: the project's
        // mark is what its own history says, and a save made since is not
        // taken back with the image.
        if (!map_->project) return;
        // With an undo buffer the recorded position in the project's history is restored; without
        // one, the plain modified flag is put back.
        MoDocumentBase& project = map_->project->ownerDocument();
        if (MoUndoBuffer* buffer = project.undoBuffer()) buffer->moveOutsideState(projectStart_);
        else project.setDirty(projectModified_);
    }
    void onUpdate() override {
        requestUpdateModel(nullptr, 1);
        requestUpdateAnimationViews(1);
        requestUpdateCellMap(map_);
        requestUpdateSourceList(map_->project);
    }

    // Handles a size change in either direction: forward, the cells are handed to scaleCells()
    // with the scale flag; on undo, they take their saved values instead of being scaled back.
    void onImageSizeChanged(const MoIntPoint& oldSize, const MoIntPoint& newSize) {
        if (forward_) {
            map_->scaleCells(oldSize, newSize, scale_);
            return;
        }
        map_->pixelSize = newSize;
        std::size_t i = 0;
        for (const auto& [cellName, cell] : map_->cells) {
            // Cells and copies are matched by position, which needs the same cells under the same
            // names as at construction. The check stops the walk if the map has more cells than
            // the snapshot.
            if (i >= snapshot_.size()) break;
            const MoCell& saved = *snapshot_[i++];
            cell->pos = saved.pos;
            cell->size = saved.size;
            cell->updateUV();
            // Mesh points and triangles are put back together with the rectangle, since they
            // describe the same area of the image.
            if (cell->ismesh) {
                cell->innerPoint = saved.innerPoint;
                cell->outerPoint = saved.outerPoint;
                cell->meshPointList = saved.meshPointList;
                cell->meshTriList = saved.meshTriList;
            }
        }
    }

private:
    void bind(MoCellMapTexture* image) {
        map_->setTexture(image, [this](const MoIntPoint& o, const MoIntPoint& n) { onImageSizeChanged(o, n); },
                         false);
    }

    MoCellMap* map_;
    // Each counted once more by the command, so that switching back finds it.
    MoCellMapTexture* newImage_;
    MoCellMapTexture* oldImage_;
    bool scale_;
    std::vector<std::unique_ptr<MoCell>> snapshot_;
    bool forward_ = true;
    bool projectModified_ = false;
    // Stays 0 without an undo buffer, in which case onRevert() uses projectModified_ instead.
    std::uint64_t projectStart_ = 0;
};

} // namespace

MoUndoCommand* MoCell::createModifyUndo(MoCell* target, const MoCell* values) {
    return new MoCellModifyUndo(target, values);
}

MoUndoCommand* MoCellMap::createAddCellUndo(MoCellMap* map, const MoCell* source, MoCell* before, MoCell** added) {
    auto* command = new MoCellMapAddCellUndo(map, source, before);
    // The caller gets the cell before it is in the map; until the command is performed the cell
    // belongs to the command and goes away with it.
    if (added) *added = command->cell();
    return command;
}

MoUndoCommand* MoCellMap::createDeleteCellUndo(MoCellMap* map, MoCell* cell) {
    return new MoCellMapDeleteCellUndo(map, cell);
}

MoUndoCommand* MoCellMap::createMoveCellUndo(MoCellMap* map, MoCell* cell, MoCell* before) {
    return new MoCellMapMoveCellIndexUndo(map, cell, before);
}

MoUndoCommand* MoCellMap::createSortCellsUndo(MoCellMap* map, CellOrder order) {
    return new MoCellMapSortCellListUndo(map, std::move(order));
}

MoUndoCommand* MoCellMap::createChangeImageUndo(MoCellMap* map, MoCellMapTexture* image, bool scale) {
    return new MoCellMapChangeImageUndo(map, image, scale);
}
