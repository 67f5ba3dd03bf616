#pragma once
// The facade through which model edits pass. For now it holds the
// process-wide undo recording switch.

class MoEditOperations {
public:
    // Sets the undo recording flag and returns its previous value. Whoever
    // switches it restores the returned value before returning.
    static bool setUndoRecording(bool on);
    static bool isUndoRecording();
};

extern MoEditOperations* gEditOperations;
