#include "app/undo/MoUndoBuffer.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPreferences.h"
#include "app/undo/MoUndoBufferOwner.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"
#include "app/undo/MoViewSink.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kNoSavedState = 0;
constexpr std::uint64_t kSavedAtEmpty = ~std::uint64_t(0);

bool gViewUpdateEnabled = true;
MoViewSink* gViewSink = nullptr;

int gGroupDepth = 0;
MoUndoGroupCommand* gOpenGroup = nullptr;
MoUndoBuffer* gDeferredUpdate = nullptr;

int resolveCapacity(int capacity) {
    if (capacity == 0) capacity = MoUndoBufferMax();
    return std::max(capacity, 1);
}

void clearViewRequests() {
    MoViewUpdateRequests& r = MoUndoCommand::pendingRequests();
    r.updateModel = false;
    r.model = nullptr;
    r.modelFlags = 0;
    r.updateAnimationViews = false;
    r.animationViewFlags = 0;
    r.updateLayoutInfo = false;
    r.layoutInfoFlags = 0;
    r.addedItemParent = nullptr;
    r.addedItem = nullptr;
    r.removedItem = nullptr;
    r.partViews.clear();
    r.curveEditorAttributes.clear();
    r.curveEditorKeys.clear();
    r.curveEditorPartAnimes.clear();
    r.lastCurveEditorAttribute = nullptr;
    r.parts.clear();
    r.sourceListProject = nullptr;
    r.updatedProjectItem = nullptr;
    r.updateProjectModified = false;
    r.cells.clear();
    r.updateProjectSettings = false;
    r.updatedCellMap = nullptr;
    r.updatedCellList = nullptr;
    r.cellTagList = nullptr;
}

void clearSelectionRequests() {
    MoViewUpdateRequests& r = MoUndoCommand::pendingRequests();
    r.changeCurrentAttribute = false;
    r.currentAttribute = MoAttributeKind::invalid;
    r.currentAttributeFlags = 0;
    r.changeCurveEditorKeyList = false;
    r.curveEditorKeyList = nullptr;
    r.changeCurrentPart = false;
    r.currentPart = nullptr;
    r.changeSelection = false;
    r.selection.reset();
    r.changeAnimation = false;
    r.animation = nullptr;
    r.time = INT_MIN;
    r.changeSetupMode = false;
    r.setupMode = false;
    r.changeSequence = false;
    r.sequence = nullptr;
    r.changeCellMap = false;
    r.cellMap = nullptr;
    r.changeProjectItem = false;
    r.projectItem = nullptr;
    r.changeCell = false;
    r.cell = nullptr;
    r.changeCellSelection = false;
    r.cellSelection.clear();
    r.changeAutoWeight = false;
    r.autoWeight = false;
}

} // namespace

MoViewSink* MoSetViewSink(MoViewSink* sink) {
    MoViewSink* previous = gViewSink;
    gViewSink = sink;
    return previous;
}

MoViewSink* MoGetViewSink() { return gViewSink; }

void MoUndoBuffer_clearAllRequests() {
    clearViewRequests();
    clearSelectionRequests();
}

// Saved with an empty stack until the first push shows otherwise: an item
// that is modified then was never saved as it is.
MoUndoBuffer::MoUndoBuffer(MoUndoBufferOwner* item, int capacity)
    : item_(item), capacity_(resolveCapacity(capacity)), savedMarker_(kSavedAtEmpty) {}

MoUndoBuffer::~MoUndoBuffer() {
    if (gDeferredUpdate == this) gDeferredUpdate = nullptr;
    if (gOpenGroup && gOpenGroup->owner == this) gOpenGroup = nullptr;
    clear();
}

void MoUndoBuffer::clear() {
    pending_.clear();
    while (!redoStack_.empty()) {
        delete redoStack_.back();
        redoStack_.pop_back();
    }
    while (!undoStack_.empty()) {
        delete undoStack_.back();
        undoStack_.pop_back();
    }
    savedMarker_ = kNoSavedState;
}

void MoUndoBuffer::trimAndDropRedo() {
    if (static_cast<int>(undoStack_.size()) >= capacity_) {
        MoUndoCommand* oldest = undoStack_.front();
        if (oldest->serial == savedMarker_ || savedMarker_ == kSavedAtEmpty) savedMarker_ = kNoSavedState;
        pending_.erase(std::remove(pending_.begin(), pending_.end(), oldest), pending_.end());
        undoStack_.pop_front();
        delete oldest;
    }
    while (!redoStack_.empty()) {
        if (redoStack_.back()->serial == savedMarker_) savedMarker_ = kNoSavedState;
        delete redoStack_.back();
        redoStack_.pop_back();
    }
}

bool MoUndoBuffer::push(MoUndoCommand* command, bool performNow) {
    if (!command) return false;
    MoUndoRecordingGuard recordingOff;
    settleSavedState();
    if (!gOpenGroup) trimAndDropRedo();

    bool added = false;
    if (gGroupDepth > 0) {
        if (!gOpenGroup) {
            gOpenGroup = new MoUndoGroupCommand;
            gOpenGroup->owner = this;
            gOpenGroup->storeSelection();
            undoStack_.push_back(gOpenGroup);
            added = true;
        }
        if (gOpenGroup->owner != this)
            assertFailed(u"Unmatched undo buffer! Maybe done grouping between different files.");
        gOpenGroup->commands.push_back(command);
    } else {
        command->storeSelection();
        undoStack_.push_back(command);
        added = true;
    }
    command->owner = this;

    if (performNow) {
        {
            MoGLContextLock lock;
            command->perform();
        }
        performedSinceLast_ = true;
        if (gOpenGroup)
            gDeferredUpdate = this;
        else
            updateModifiedMark();
    } else {
        pending_.push_back(command);
    }
    return added;
}

void MoUndoBuffer::performPending() {
    if (pending_.empty()) return;
    {
        MoUndoRecordingGuard recordingOff;
        MoGLContextLock lock;
        for (MoUndoCommand* command : pending_) command->perform();
        performedSinceLast_ = true;
        pending_.clear();
    }
    updateModifiedMark();
}

bool MoUndoBuffer::undo() {
    MoGLContextLock lock;
    MoUndoRecordingGuard recordingOff;
    if (undoStack_.empty()) {
        MoBeep();
        return false;
    }
    MoUndoCommand* command = undoStack_.back();
    redoStack_.push_back(command);
    undoStack_.pop_back();
    command->undo();
    updateModifiedMark();
    return true;
}

bool MoUndoBuffer::redo() {
    MoGLContextLock lock;
    MoUndoRecordingGuard recordingOff;
    if (redoStack_.empty()) {
        MoBeep();
        return false;
    }
    MoUndoCommand* command = redoStack_.back();
    undoStack_.push_back(command);
    redoStack_.pop_back();
    command->redo();
    updateModifiedMark();
    return true;
}

bool MoUndoBuffer::atSavedState() const {
    const std::uint64_t top = undoStack_.empty() ? kSavedAtEmpty : undoStack_.back()->serial;
    return top == savedMarker_ && outsideState_ == savedOutsideState_;
}

void MoUndoBuffer::settleSavedState() {
    if (item_ && item_->isModified() && atSavedState()) savedMarker_ = kNoSavedState;
}

std::uint64_t MoUndoBuffer::outsideStepStart() {
    settleSavedState();
    return outsideState_;
}

void MoUndoBuffer::moveOutsideState(std::uint64_t state) {
    settleSavedState();
    outsideState_ = state;
    if (item_) item_->setDirty(!atSavedState());
}

void MoUndoBuffer::updateModifiedMark() {
    if (item_) item_->setDirty(!atSavedState());
    if (gViewUpdateEnabled) {
        // The caption and the Project pane show the project's modified state.
        MoUndoCommand::requestUpdateProjectModified();
        updateView();
        respondChangeRequests();
    }
}

void MoUndoBuffer::markSaved() {
    if (item_) item_->setDirty(false);
    savedMarker_ = undoStack_.empty() ? kSavedAtEmpty : undoStack_.back()->serial;
    savedOutsideState_ = outsideState_;
}

void MoUndoBuffer::markModified() {
    if (item_) item_->setDirty(true);
    savedMarker_ = kNoSavedState;
}

void MoUndoBuffer::setGroupOpen(bool open) {
    gGroupDepth = std::max(gGroupDepth + (open ? 1 : -1), 0);
    if (gGroupDepth > 0) return;
    gOpenGroup = nullptr;
    if (MoUndoBuffer* deferred = gDeferredUpdate) {
        gDeferredUpdate = nullptr;
        deferred->updateModifiedMark();
    }
}

void MoUndoBuffer::resetGroup() {
    gGroupDepth = 1;
    setGroupOpen(false);
}

bool MoUndoBuffer::isGrouping() { return gGroupDepth > 0; }

void MoUndoBuffer::updateView() {
    if (gViewSink) {
        if (!gViewSink->hasProject()) {
            assertFailed(u"must exist->%s", {u"gController.project", UnicodeString()});
        } else {
            MoGLContextLock lock;
            gViewSink->updateViews(MoUndoCommand::pendingRequests());
        }
    }
    clearViewRequests();
}

void MoUndoBuffer::respondChangeRequests() {
    if (gViewSink && gViewSink->hasProject()) gViewSink->respondChangeRequests(MoUndoCommand::pendingRequests());
    clearSelectionRequests();
}

bool MoUndoBuffer::setViewUpdateEnabled(bool enabled) {
    const bool previous = gViewUpdateEnabled;
    gViewUpdateEnabled = enabled;
    return previous;
}

bool MoUndoBuffer::isViewUpdateEnabled() { return gViewUpdateEnabled; }
