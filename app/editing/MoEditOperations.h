#pragma once
// The facade through which model edits pass. For now it holds the
// process-wide undo recording switch, hands undo commands to the undo
// buffer of the item they change, and finds animations by name.

#include "platform/rtl/UnicodeString.h"

class MoAnime;
class MoProjectItem;
class MoUndoCommand;

class MoEditOperations {
public:
    // Sets the undo recording flag and returns its previous value. Whoever
    // switches it restores the returned value before returning.
    static bool setUndoRecording(bool on);
    static bool isUndoRecording();

    // With recording on, the item's undo buffer takes the command and
    // performs it; otherwise (or when the item keeps no undo) the command
    // is performed and destroyed. The item is then modified.
    static void executeCommand(MoProjectItem* item, MoUndoCommand* command);
    // The animation of the name in the animation pack of the name in the
    // current project, or null.
    static MoAnime* findAnime(const UnicodeString& packName, const UnicodeString& animeName);
};

extern MoEditOperations* gEditOperations;
