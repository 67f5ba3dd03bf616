#include "app/undo/MoUndoGroupSection.h"

#include "app/undo/MoUndoRecording.h"

MoUndoDragStep::MoUndoDragStep() : viewUpdate_(MoUndoBuffer::setViewUpdateEnabled(false)) {}

MoUndoDragStep::~MoUndoDragStep() {
    resumeRecording();
    MoUndoBuffer::setViewUpdateEnabled(viewUpdate_);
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
