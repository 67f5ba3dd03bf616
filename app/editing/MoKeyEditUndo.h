#pragma once
// Undo records of the key list edits: deleting the keys at (part, frame)
// pairs and moving the selected keys of a timeline drag.

#include "app/undo/MoUndoCommand.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class MoFrameControlSelection;
class MoPartAnime;

// Performs and reverts its removal records in list order.
class MoDeleteKeysUndo : public MoUndoCommand {
public:
    ~MoDeleteKeysUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::vector<MoUndoCommand*> subRecords;   // owned
};

class MoKeyListEditUndo : public MoUndoCommand {
public:
    // The selection's span and the drag; shiftedSelection (owned) is the
    // selection after the move.
    MoKeyListEditUndo(int firstFrame, int lastFrame, int fromFrame, int toFrame, bool moveKeysBefore,
                      bool moveKeysAfter, MoFrameControlSelection* shiftedSelection);
    ~MoKeyListEditUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    // Appends one move record per kind (ascending) for the keys at the
    // (kind, frame) pairs, widened by the keys before or after the span.
    void storeKeys(MoPartAnime* partAnime, const std::vector<MoAttributeKind>& kinds,
                   const std::set<std::pair<MoAttributeKind, int>>& keys);

    std::vector<MoUndoCommand*> subRecords;   // owned
    int firstFrame;
    int lastFrame;
    int fromFrame;
    int toFrame;
    bool moveKeysBefore;
    bool moveKeysAfter;
    std::unique_ptr<MoFrameControlSelection> shiftedSelection;
};
