#pragma once
// What the operations on project files share: they record no undo command,
// so each change to the project ends the undo history (MoController::ClearUndo,
// which also greys Undo and Redo), and the views follow through one pass over
// the queued requests.

#include "app/foundation/MoEnums.h"
#include "app/undo/MoUndoBuffer.h"

// Carries out the queued view and selection requests now.
inline void MoRunViewPasses() {
    MoUndoBuffer::updateView();
    MoUndoBuffer::respondChangeRequests();
}

// Animation packs, cell maps, effect files and sequence packs.
inline bool MoIsProjectDocumentKind(MoClassId id) {
    return id == MoClassId::animePack || id == MoClassId::cellMap || id == MoClassId::effect ||
           id == MoClassId::sequencePack;
}
