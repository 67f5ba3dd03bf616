/*
 * Moves commands between an undo and a redo stack and derives the item's modified flag by
 * comparing the serial on top with the one noted at the last save. A push settles the saved state,
 * trims, stores the command and then performs it or leaves it for performPending. Steps end in
 * updateModifiedMark, which sets the flag and then runs the view passes over the request queue
 * that commands fill; inside a group that update waits until the last level closes. Group, sink
 * and view-update state is shared by all buffers.
 */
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

// Command serials count up from 1, so neither marker value meets a real one in practice.
constexpr std::uint64_t kNoSavedState = 0;
constexpr std::uint64_t kSavedAtEmpty = ~std::uint64_t(0);

bool gViewUpdateEnabled = true;
MoViewSink* gViewSink = nullptr;

int gGroupDepth = 0;
// Not owned: the group belongs to the undo stack of the buffer that opened it.
MoUndoGroupCommand* gOpenGroup = nullptr;
MoUndoBuffer* gDeferredUpdate = nullptr;

int resolveCapacity(int capacity) {
    if (capacity == 0) capacity = MoUndoBufferMax();
    return std::max(capacity, 1);
}

// Assigning through the base reference resets only the view half of the queue; the selection half
// stays for respondChangeRequests.
void clearViewRequests() { static_cast<MoViewRequests&>(MoUndoCommand::pendingRequests()) = {}; }

void clearSelectionRequests() { static_cast<MoSelectionRequests&>(MoUndoCommand::pendingRequests()) = {}; }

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
    // The process-wide pointers must not outlive the buffer, or the next push or group close would
    // follow them.
    if (gDeferredUpdate == this) gDeferredUpdate = nullptr;
    if (gOpenGroup && gOpenGroup->owner == this) gOpenGroup = nullptr;
    clear();
}

void MoUndoBuffer::clear() {
    // pending_ borrows pointers to commands the stacks own, so it is emptied before they are
    // destroyed.
    pending_.clear();
    // From the top of each stack down, the redo stack first.
    while (!redoStack_.empty()) redoStack_.pop_back();
    while (!undoStack_.empty()) undoStack_.pop_back();
    savedMarker_ = kNoSavedState;
}

void MoUndoBuffer::trimAndDropRedo() {
    if (static_cast<int>(undoStack_.size()) >= capacity_) {
        const MoUndoCommand* oldest = undoStack_.front().get();
        // With capacity 3 and serials 5, 6, 7, the next push drops 5. An empty stack then means
        // the state after 5, so a save made at empty would match wrongly, and a save at 5 has no
        // command left to match.
        if (oldest->serial == savedMarker_ || savedMarker_ == kSavedAtEmpty) savedMarker_ = kNoSavedState;
        pending_.erase(std::remove(pending_.begin(), pending_.end(), oldest), pending_.end());
        undoStack_.pop_front();
    }
    while (!redoStack_.empty()) {
        if (redoStack_.back()->serial == savedMarker_) savedMarker_ = kNoSavedState;
        redoStack_.pop_back();
    }
}

bool MoUndoBuffer::push(std::unique_ptr<MoUndoCommand> owned, bool performNow) {
    if (!owned) return false;
    MoUndoCommand* command = owned.get();
    MoUndoRecordingGuard recordingOff;
    // Must come before the stack changes: once a new serial is on top, a change made outside the
    // histories can no longer be told from this command's own.
    settleSavedState();
    // Commands that join an open group add no entry to the stack, so they need no room.
    if (!gOpenGroup) trimAndDropRedo();

    bool added = false;
    if (gGroupDepth > 0) {
        // The group entry is created by the first push, so a group opened and closed without one
        // leaves nothing to undo. The selection is stored once, for the group and not for its
        // members.
        if (!gOpenGroup) {
            auto group = std::make_unique<MoUndoGroupCommand>();
            gOpenGroup = group.get();
            gOpenGroup->owner = this;
            gOpenGroup->storeSelection();
            undoStack_.push_back(std::move(group));
            added = true;
        }
        if (gOpenGroup->owner != this)
            assertFailed(u"Unmatched undo buffer! Maybe done grouping between different files.");
        gOpenGroup->commands.push_back(std::move(owned));
    } else {
        command->storeSelection();
        undoStack_.push_back(std::move(owned));
        added = true;
    }
    command->owner = this;

    if (performNow) {
        {
            MoGLContextLock lock;
            command->perform();
        }
        performedSinceLast_ = true;
        // A group postpones the flag and the view passes to setGroupOpen, which runs them once for
        // all its commands.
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
    MoUndoCommand* command = undoStack_.back().get();
    // Moving the unique_ptr leaves the command at its address, so the raw pointer stays good. The
    // stacks are settled before updateModifiedMark reads the new top.
    redoStack_.push_back(std::move(undoStack_.back()));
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
    MoUndoCommand* command = redoStack_.back().get();
    undoStack_.push_back(std::move(redoStack_.back()));
    redoStack_.pop_back();
    command->redo();
    updateModifiedMark();
    return true;
}

bool MoUndoBuffer::atSavedState() const {
    // Saved with serial 7 on top, a push of 8 makes the item modified, and undoing 8 brings 7 back
    // and clears the flag, provided the outside state also matches.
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
    // From a saved outside state of 0, a step with serial 12 moves it to 12 and the item is
    // modified; reverting moves it back to 0, and the flag clears if the own history is at its
    // saved command too.
    outsideState_ = state;
    if (item_) item_->setDirty(!atSavedState());
}

void MoUndoBuffer::updateModifiedMark() {
    if (item_) item_->setDirty(!atSavedState());
    // While view updates are off the flag is still set, but the queued requests stay for a later
    // pass or for MoUndoBuffer_clearAllRequests.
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
    // A close without a matching open stays at 0 instead of going negative, which would swallow
    // the next open.
    gGroupDepth = std::max(gGroupDepth + (open ? 1 : -1), 0);
    if (gGroupDepth > 0) return;
    gOpenGroup = nullptr;
    if (MoUndoBuffer* deferred = gDeferredUpdate) {
        // Emptied before the call, so a group closed from within the view passes does not run the
        // same update again.
        gDeferredUpdate = nullptr;
        deferred->updateModifiedMark();
    }
}

void MoUndoBuffer::resetGroup() {
    // Whatever the depth was, 1 makes the following close the last one, so it also runs a
    // postponed update.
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
    // Cleared even when no sink is installed, so requests do not pile up without a view.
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
