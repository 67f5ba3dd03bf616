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
    // Opens or closes one level of undo grouping: the commands executed in
    // between are one undo step with one view update, at the close.
    static void beginUndoGroup();
    static void endUndoGroup();

    // With recording on, the item's undo buffer takes the command, performs
    // it (unless sDoActionNow_ is off) and the global undo order records the
    // item; otherwise the command is performed and destroyed. The item is
    // then modified.
    static void executeCommand(MoProjectItem* item, MoUndoCommand* command);
    // The animation of the name in the animation pack of the name in the
    // current project, or null.
    static MoAnime* findAnime(const UnicodeString& packName, const UnicodeString& animeName);

    // Off: recorded commands wait in their buffer until performPending.
    static bool sDoActionNow_;
};

// Switches undo recording off for its scope and gives the previous value
// back, also when the scope is left by an exception.
class MoUndoRecordingGuard {
public:
    MoUndoRecordingGuard() : previous_(MoEditOperations::setUndoRecording(false)) {}
    ~MoUndoRecordingGuard() { MoEditOperations::setUndoRecording(previous_); }
    MoUndoRecordingGuard(const MoUndoRecordingGuard&) = delete;
    MoUndoRecordingGuard& operator=(const MoUndoRecordingGuard&) = delete;

private:
    bool previous_;
};

extern MoEditOperations* gEditOperations;
