#include "app/undo/MoUndoGroupSection.h"

#include "app/undo/MoUndoRecording.h"

void MoUndoDragStep::begin() {
    if (open_) return;
    viewUpdate_ = MoUndoBuffer::setViewUpdateEnabled(false);
    MoUndoBuffer::setGroupOpen(true);
    open_ = true;
}

void MoUndoDragStep::end() {
    if (!open_) return;
    open_ = false;
    resumeRecording();
    MoUndoBuffer::setViewUpdateEnabled(viewUpdate_);
    MoUndoBuffer::setGroupOpen(false);
}

void MoUndoDragStep::pauseRecording() {
    if (paused_) return;
    recording_ = MoSetUndoRecording(false);
    paused_ = true;
}

void MoUndoDragStep::resumeRecording() {
    if (!paused_) return;
    MoSetUndoRecording(recording_);
    paused_ = false;
}
