/*
 * Moves a sequence in or out of its pack, or swaps its contents, as steps that can be undone and
 * redone. Each pack call in onPerform and onRevert runs under a recording guard in an inner scope,
 * so the guard is gone before the view requests are made. The destructors read performed to tell
 * whether the pack or the record holds the sequence, and delete it only in the second case.
 */
#include "app/editing/MoSequenceUndo.h"

#include "app/editing/MoEditOperations.h"
#include "app/project/MoSequencePack.h"

MoAddSequenceUndo::MoAddSequenceUndo(MoSequencePack* pack_, const UnicodeString& name_) : pack(pack_), name(name_) {
    MoUndoRecordingGuard off;
    sequence = pack->createSequence(name, 0, true);
}

MoAddSequenceUndo::~MoAddSequenceUndo() {
    if (!performed) delete sequence;
}

void MoAddSequenceUndo::onPerform() {
    {
        MoUndoRecordingGuard off;
        pack->addSequence(sequence);
    }
    requestAddProjectItem(pack, sequence);
    requestChangeCurrentSequence(sequence);
}

void MoAddSequenceUndo::onRevert() {
    {
        MoUndoRecordingGuard off;
        pack->deleteSequence(sequence, false);
    }
    requestRemoveProjectItem(sequence);
}

MoDeleteSequenceUndo::~MoDeleteSequenceUndo() {
    if (performed) delete sequence;
}

void MoDeleteSequenceUndo::onPerform() {
    // The value deleteSequence returns is kept, because it is the sequence made current once this
    // one has left the pack.
    MoSequence* neighbour;
    {
        MoUndoRecordingGuard off;
        neighbour = pack->deleteSequence(sequence, false);
    }
    requestRemoveProjectItem(sequence);
    requestChangeCurrentSequence(neighbour);
}

void MoDeleteSequenceUndo::onRevert() {
    {
        MoUndoRecordingGuard off;
        pack->addSequence(sequence);
    }
    requestAddProjectItem(pack, sequence);
}

MoDuplicateSequenceUndo::MoDuplicateSequenceUndo(MoSequencePack* pack_, const MoSequence& source)
    : pack(pack_), copy(new MoSequence(source)) {
    // Name and index are settled once, before the copy joins the pack, so every redo brings back
    // the same ones.
    copy->name = pack->getUniqueSequenceName(source.name, false, UnicodeString());
    copy->index = pack->getUniqueSequenceIndex(source.index, -1);
}

MoDuplicateSequenceUndo::~MoDuplicateSequenceUndo() {
    if (!performed) delete copy;
}

void MoDuplicateSequenceUndo::onPerform() {
    {
        MoUndoRecordingGuard off;
        pack->addSequence(copy);
    }
    requestAddProjectItem(pack, copy);
    requestChangeCurrentSequence(copy);
}

void MoDuplicateSequenceUndo::onRevert() {
    {
        MoUndoRecordingGuard off;
        pack->deleteSequence(copy, false);
    }
    requestRemoveProjectItem(copy);
}

MoUpdateSequenceUndo::MoUpdateSequenceUndo(MoSequencePack* pack_, MoSequence* sequence_, const MoSequence& contents)
    : pack(pack_), sequence(sequence_) {
    // The old contents are read from the live sequence here, so the record must be built before
    // the sequence is changed.
    after.copy(contents);
    before.copy(*sequence);
}

void MoUpdateSequenceUndo::onPerform() {
    {
        MoUndoRecordingGuard off;
        pack->updateSequence(sequence, after);
    }
    requestChangeCurrentSequence(sequence);
}

void MoUpdateSequenceUndo::onRevert() {
    {
        MoUndoRecordingGuard off;
        pack->updateSequence(sequence, before);
    }
    requestChangeCurrentSequence(sequence);
}

// Runs after perform and revert alike, so one request covers both directions.
void MoUpdateSequenceUndo::onUpdate() { requestUpdateProjectItem(sequence); }
