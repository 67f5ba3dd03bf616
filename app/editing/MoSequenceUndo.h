#pragma once
// Undo records of the sequences of a sequence pack. A sequence object is
// never recreated: it moves between its pack and the record, so pointers to
// it stay valid across undo and redo.

#include "app/undo/MoUndoCommand.h"
#include "app/project/MoSequence.h"

class MoSequencePack;

// Adds a sequence made when the record is built; owns it while not performed.
class MoAddSequenceUndo : public MoUndoCommand {
public:
    MoAddSequenceUndo(MoSequencePack* pack, const UnicodeString& name);
    ~MoAddSequenceUndo() override;
    void onPerform() override;
    void onRevert() override;

    MoSequencePack* pack;
    UnicodeString name;
    MoSequence* sequence;
};

// Takes a sequence out of its pack; owns it while performed.
class MoDeleteSequenceUndo : public MoUndoCommand {
public:
    MoDeleteSequenceUndo(MoSequencePack* pack, MoSequence* sequence) : pack(pack), sequence(sequence) {}
    ~MoDeleteSequenceUndo() override;
    void onPerform() override;
    void onRevert() override;

    MoSequencePack* pack;
    MoSequence* sequence;
};

// Adds a copy under a free name and index; owns it while not performed.
class MoDuplicateSequenceUndo : public MoUndoCommand {
public:
    MoDuplicateSequenceUndo(MoSequencePack* pack, const MoSequence& source);
    ~MoDuplicateSequenceUndo() override;
    void onPerform() override;
    void onRevert() override;

    MoSequencePack* pack;
    MoSequence* copy;
};

// Copies new contents (name, index, type, items) into the same sequence.
class MoUpdateSequenceUndo : public MoUndoCommand {
public:
    MoUpdateSequenceUndo(MoSequencePack* pack, MoSequence* sequence, const MoSequence& contents);
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoSequencePack* pack;
    MoSequence* sequence;
    MoSequence after;
    MoSequence before;
};
