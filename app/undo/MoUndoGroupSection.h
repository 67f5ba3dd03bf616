#pragma once
// Undo grouping held by objects, so that a group closes however its edit
// ends: a section for the length of one function, and a drag's step, which
// the view that began a drag holds until the drag ends (its release, a
// capture taken away, the view closed, an exception). Beside them, the
// views' passes held off over a batch of steps. Undo recording switched for
// a scope is MoUndoRecordingGuard (app/undo/MoUndoRecording.h), which the
// model's own floors use too.

#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"

#include <optional>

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

// An undo history that a window keeps of its own, apart from the
// documents' buffers (the particle editor's snapshots). A drag's step in it
// is one record: opened where the drag begins, its recording held off for
// the changes that follow, given back as found and the record closed where
// the drag ends.
class MoOwnUndoHistory {
public:
    virtual void openDragRecord() = 0;
    virtual void closeDragRecord() = 0;

protected:
    ~MoOwnUndoHistory() = default;
};

// The undo step of a drag, a member of the view that drags: begin at the
// press (or where the drag's first change comes), end at the release and
// wherever else the drag ends (its control hears the capture taken, the
// view goes: the destructor ends it). While it is open one level of
// grouping is open and the undo passes leave the views alone (the drag
// refreshes them itself). The drag's first change is recorded, the ones
// after it need not be (pauseRecording) until the end records the last
// value once more (resumeRecording). Ending gives recording and the views'
// passes back as it found them and closes the group, which shows what the
// drag changed (a commit may end inside a batch that holds the passes).
// A drag in a window with a history of its own takes its step there
// instead, and only there.
class MoUndoDragStep {
public:
    MoUndoDragStep() = default;
    // The step in the history the function finds, asked at the begin and
    // again at the end: a window gone meanwhile (null) closes nothing, and
    // none found at the begin opens nothing.
    explicit MoUndoDragStep(MoOwnUndoHistory* (*ownHistory)()) : ownHistory_(ownHistory) {}
    ~MoUndoDragStep() { end(); }
    MoUndoDragStep(const MoUndoDragStep&) = delete;
    MoUndoDragStep& operator=(const MoUndoDragStep&) = delete;

    // Opens the step; a step already open goes on (a commit joins the step
    // its press opened).
    void begin();
    // Nothing when no step is open.
    void end();
    bool isOpen() const { return group_.has_value() || ownOpen_; }

    // Recording off until resumeRecording or the end; a second call, or a
    // call on a step not open or in a history of the window's own, changes
    // nothing.
    void pauseRecording();
    void resumeRecording();
    bool recordingPaused() const { return paused_.has_value(); }

private:
    std::optional<MoUndoGroupSection> group_;
    std::optional<MoViewUpdatesHeld> views_;
    std::optional<MoUndoRecordingGuard> paused_;
    MoOwnUndoHistory* (*ownHistory_)() = nullptr;
    bool ownOpen_ = false;
};

// A commit that ends a drag's step however the commit is left: it joins the
// step the drag's press opened, or opens one for itself.
class MoUndoDragCommit {
public:
    explicit MoUndoDragCommit(MoUndoDragStep& step) : step_(step) { step_.begin(); }
    ~MoUndoDragCommit() { step_.end(); }
    MoUndoDragCommit(const MoUndoDragCommit&) = delete;
    MoUndoDragCommit& operator=(const MoUndoDragCommit&) = delete;

private:
    MoUndoDragStep& step_;
};
