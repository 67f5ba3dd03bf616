#include "app/undo/MoUndoGroupSection.h"

void MoUndoDragStep::begin() {
    if (isOpen()) return;
    if (ownHistory_) {
        if (MoOwnUndoHistory* history = ownHistory_()) {
            history->openDragRecord();
            ownOpen_ = true;
        }
        return;
    }
    group_.emplace();
    views_.emplace();
}

// The views' passes come back before the group closes, so that its close
// shows what the drag changed.
void MoUndoDragStep::end() {
    if (ownOpen_) {
        ownOpen_ = false;
        if (MoOwnUndoHistory* history = ownHistory_()) history->closeDragRecord();
        return;
    }
    if (!isOpen()) return;
    resumeRecording();
    views_.reset();
    group_.reset();
}

// A step not open pauses nothing: no end would give recording back.
void MoUndoDragStep::pauseRecording() {
    if (paused_ || !group_) return;
    paused_.emplace();
}

void MoUndoDragStep::resumeRecording() { paused_.reset(); }
