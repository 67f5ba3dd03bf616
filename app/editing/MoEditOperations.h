#pragma once
// The facade through which model edits pass. For now it holds the
// process-wide undo recording switch and hands commands to the undo buffer
// of the document they change.

class MoProjectItem;
class MoUndoCommand;

class MoEditOperations {
public:
    // Sets the undo recording flag and returns its previous value. Whoever
    // switches it restores the returned value before returning.
    static bool setUndoRecording(bool on);
    static bool isUndoRecording();
    // The item's undo buffer takes the command and performs it; the item is
    // marked modified. Without an item or buffer the command is applied and
    // dropped (reported), so the edit is kept but cannot be undone.
    static void executeCommand(MoProjectItem* item, MoUndoCommand* command);
};

extern MoEditOperations* gEditOperations;
