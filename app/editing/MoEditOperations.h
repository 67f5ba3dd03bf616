#pragma once
// The one door through which panels, dialogs and commands change the model
// of the open project: each operation builds undo commands and hands them,
// with the document they change, to executeCommand.

#include "app/model/MoIntPoint.h"
#include "app/serialization/MoVector.h"
#include "platform/rtl/UnicodeString.h"

#include <set>
#include <vector>

class MoAnime;
class MoCellMap;
class MoPart;
class MoProject;
class MoProjectItem;
class MoUndoCommand;

class MoEditOperations {
public:
    // One queued animation resize: the animations no earlier request named,
    // scaled by x horizontally, y vertically and z in depth.
    struct ResizeAnimationRequest_ {
        std::vector<MoAnime*> animations;
        MoVector3 scale;
        MoCellMap* cellMap = nullptr;
    };
    // One queued cell-map resize: the size the document records and the
    // size of the image now loaded.
    struct ResizeCellMapRequest_ {
        MoIntPoint oldSize;
        MoIntPoint newSize;
        MoCellMap* cellMap = nullptr;
    };

    MoEditOperations();
    virtual ~MoEditOperations();
    MoEditOperations(const MoEditOperations&) = delete;
    MoEditOperations& operator=(const MoEditOperations&) = delete;

    // The controller's current project, null when none.
    static MoProject* getProject_();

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

    // Forgets the queued animation resizes.
    void clearResizeAnimationRequests();

    // Off: recorded commands wait in their buffer until performPending.
    static bool sDoActionNow_;

    // --- project files: import, create, delete, rename, sequences, re-pointing

    // --- animations: add, delete, batches, resizing, frames, settings, labels

    // --- parts: settings, create/delete/move, clipboard, cells, mesh weights

    // --- keys: values, requests, add/delete/move, setup keys, clipboard, flip

    std::vector<ResizeAnimationRequest_> animationRequests;
    std::set<MoAnime*> requestedAnimations;
    std::vector<ResizeCellMapRequest_> cellMapRequests;

    // What the last part copy collected; clearEditStatus forgets it.
    struct PartCopyState {
        MoAnime* anime = nullptr;
        MoPart* part = nullptr;
        std::vector<MoPart*> parts;
    };
    static PartCopyState partCopy_;
};

// Empties the part-copy state and the queued animation resizes and switches
// undo recording on. Runs at start-up and whenever the current project changes.
void clearEditStatus();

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
