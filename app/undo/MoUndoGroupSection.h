#pragma once
// Undo grouping held by objects, so that a group closes however its edit
// ends: a section for the length of one function, and a drag's step, which
// the view that began a drag at a press holds until the drag ends (its
// release, a capture taken away, the view closed, an exception). Beside
// them, the views' passes held off over a batch of steps.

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

// The undo passes leave the views alone while it lives, however its scope
// is left: a batch of steps whose views are refreshed once, after it. Its
// end gives the switch back as it found it, or switches the passes on
// (Afterwards::on) where a window's writes always end with them on.
class MoViewUpdatesHeld {
public:
    enum class Afterwards { asFound, on };
    explicit MoViewUpdatesHeld(Afterwards afterwards = Afterwards::asFound)
        : afterwards_(MoUndoBuffer::setViewUpdateEnabled(false) || afterwards == Afterwards::on) {}
    ~MoViewUpdatesHeld() { MoUndoBuffer::setViewUpdateEnabled(afterwards_); }
    MoViewUpdatesHeld(const MoViewUpdatesHeld&) = delete;
    MoViewUpdatesHeld& operator=(const MoViewUpdatesHeld&) = delete;

private:
    bool afterwards_;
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
