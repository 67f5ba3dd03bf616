#pragma once
// Undo grouping held by objects, so that a group closes however its edit
// ends: a section for the length of one function, and a drag's step, which
// the view that began a drag at a press holds until the drag ends (its
// release, a capture taken away, the view closed, an exception).

#include "app/undo/MoUndoBuffer.h"

// One level of undo grouping while it lives, closed however the scope is
// left, an exception included.
class MoUndoGroupSection {
public:
    MoUndoGroupSection() { MoUndoBuffer::setGroupOpen(true); }
    ~MoUndoGroupSection() { MoUndoBuffer::setGroupOpen(false); }
    MoUndoGroupSection(const MoUndoGroupSection&) = delete;
    MoUndoGroupSection& operator=(const MoUndoGroupSection&) = delete;
};

// A drag whose changes are one undo step. While it lives one level of
// grouping is open and the undo passes leave the views alone (the drag
// refreshes them itself). The drag's first change is recorded, the ones
// after it need not be (pauseRecording) until the end records the last
// value once more (resumeRecording). Destroyed, it gives recording and the
// views' passes back and closes the group, which shows what it changed.
class MoUndoDragStep {
public:
    MoUndoDragStep();
    ~MoUndoDragStep();
    MoUndoDragStep(const MoUndoDragStep&) = delete;
    MoUndoDragStep& operator=(const MoUndoDragStep&) = delete;

    // Recording off until resumeRecording; a second call changes nothing.
    void pauseRecording();
    void resumeRecording();
    bool recordingPaused() const { return paused_; }

private:
    MoUndoGroupSection group_;
    bool viewUpdate_;
    bool paused_ = false;
    bool recording_ = true;
};
