#pragma once
// Whether changes to the model record undo commands. While off, an edit is
// made at once and nothing can take it back: loading, reverting and the
// undo steps themselves switch it off. On from the start of the run.

// Returns the previous setting.
bool MoSetUndoRecording(bool on);
bool MoIsUndoRecording();

// Switches undo recording off for its scope and gives the previous value
// back, also when the scope is left by an exception.
class MoUndoRecordingGuard {
public:
    MoUndoRecordingGuard() : previous_(MoSetUndoRecording(false)) {}
    ~MoUndoRecordingGuard() { MoSetUndoRecording(previous_); }
    MoUndoRecordingGuard(const MoUndoRecordingGuard&) = delete;
    MoUndoRecordingGuard& operator=(const MoUndoRecordingGuard&) = delete;

private:
    bool previous_;
};
