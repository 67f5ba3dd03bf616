/*
 * Stores performed commands oldest first and derives the item's modified flag by comparing the top
 * of the stack with a marker for the saved state. The marker is a command's address, kSavedAtEmpty
 * for an empty stack, or null when no state in the stack is the saved one.
 */
#include "app/editing/MoUndoBuffer.h"

#include "app/editing/MoEditOperations.h"
#include "app/editing/MoUndoCommand.h"
#include "app/serialization/MoProjectItem.h"

namespace {

// Stands for a position, not an object, and must never be dereferenced.
const MoUndoCommand* const kSavedAtEmpty = reinterpret_cast<const MoUndoCommand*>(~std::uintptr_t(0));
constexpr int kDefaultCapacity = 100;
bool gViewUpdateEnabled = true;

} // namespace

MoUndoBuffer::MoUndoBuffer(MoProjectItem* item, int capacity)
    : item_(item), capacity_(capacity > 0 ? capacity : kDefaultCapacity) {}

MoUndoBuffer::~MoUndoBuffer() { clear(); }

void MoUndoBuffer::clear() {
    while (!undoStack_.empty()) {
        delete undoStack_.back();
        undoStack_.pop_back();
    }
}

bool MoUndoBuffer::push(MoUndoCommand* command, bool performNow) {
    // Recording stays off while the command performs, so its own edits do not push further
    // commands; the caller's setting is put back at the end.
    const bool recording = MoEditOperations::setUndoRecording(false);
    if (firstPush_) {
        // An item already modified before its first command has no saved state to return to, even
        // with the stack empty.
        savedMarker_ = item_ && item_->modified ? nullptr : kSavedAtEmpty;
        firstPush_ = false;
    }
    if (static_cast<int>(undoStack_.size()) >= capacity_) {
        // A marker must not outlive its command, as a later one could get the same address. After
        // a save at empty, the 101st push at capacity 100 drops the first command, and undoing the
        // rest no longer reaches the saved state.
        if (undoStack_.front() == savedMarker_ || savedMarker_ == kSavedAtEmpty) savedMarker_ = nullptr;
        delete undoStack_.front();
        undoStack_.pop_front();
    }
    undoStack_.push_back(command);
    command->owner = this;
    if (performNow) {
        command->perform();
        updateModifiedMark();
    }
    MoEditOperations::setUndoRecording(recording);
    return true;
}

void MoUndoBuffer::updateModifiedMark() {
    const MoUndoCommand* top = undoStack_.empty() ? kSavedAtEmpty : undoStack_.back();
    if (item_) item_->setDirty(top != savedMarker_);
}

void MoUndoBuffer::markSaved() {
    if (item_) item_->setDirty(false);
    savedMarker_ = undoStack_.empty() ? kSavedAtEmpty : undoStack_.back();
    firstPush_ = false;
}

void MoUndoBuffer::markModified() {
    if (item_) item_->setDirty(true);
    savedMarker_ = nullptr;
    firstPush_ = false;
}

bool MoUndoBuffer::setViewUpdateEnabled(bool enabled) {
    const bool previous = gViewUpdateEnabled;
    gViewUpdateEnabled = enabled;
    return previous;
}

bool MoUndoBuffer::isViewUpdateEnabled() { return gViewUpdateEnabled; }
