// Adding, deleting, duplicating and updating the sequences of a pack.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoSequenceUndo.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/undo/MoUndoGroupSection.h"

namespace {

// The pack of the current sequence: the one every sequence edit but adding
// works on, whatever pack the passed sequence is in.
MoSequencePack* currentSequencesPack() {
    const MoProject* project = MoEditOperations::getProject_();
    return project && project->currentSequence_ ? project->currentSequence_->pack_ : nullptr;
}

} // namespace

void MoEditOperations::AddSequence(const UnicodeString& name) {
    const MoProject* project = getProject_();
    MoSequencePack* pack = project ? project->currentSequencePack_ : nullptr;
    if (!pack) return;
    executeCommand(pack, new MoAddSequenceUndo(pack, name));
}

bool MoEditOperations::DeleteSequence(MoSequence* sequence) {
    MoSequencePack* pack = currentSequencesPack();
    if (!pack || !sequence) return false;
    MoUndoGroupSection group;
    executeCommand(pack, new MoDeleteSequenceUndo(pack, sequence));
    return true;
}

void MoEditOperations::DuplicateSequence(MoSequence* sequence) {
    MoSequencePack* pack = currentSequencesPack();
    if (!pack || !sequence) return;
    executeCommand(pack, new MoDuplicateSequenceUndo(pack, *sequence));
}

void MoEditOperations::UpdateSequence(MoSequence* sequence, const MoSequence& contents) {
    MoSequencePack* pack = currentSequencesPack();
    if (!pack || !sequence) return;
    executeCommand(pack, new MoUpdateSequenceUndo(pack, sequence, contents));
}
