#pragma once
// Whether changes to the model record undo commands. While off, an edit is
// made at once and nothing can take it back: loading, reverting and the
// undo steps themselves switch it off. On from the start of the run.

// Returns the previous setting.
bool MoSetUndoRecording(bool on);
bool MoIsUndoRecording();

// The one scoped switch of undo recording: off (or on) for its scope, and
// what it found given back however the scope is left, an exception
// included. Switches nest: each gives back what the one around it set.
class MoUndoRecordingGuard {
public:
    explicit MoUndoRecordingGuard(bool on = false) : previous_(MoSetUndoRecording(on)) {}
    ~MoUndoRecordingGuard() { MoSetUndoRecording(previous_); }
    MoUndoRecordingGuard(const MoUndoRecordingGuard&) = delete;
    MoUndoRecordingGuard& operator=(const MoUndoRecordingGuard&) = delete;

private:
    bool previous_;
};
