#pragma once
// What the operations on project files share: they record no undo command,
// so each change to the project ends the undo history, and the views follow
// through one pass over the queued requests.

#include "app/foundation/MoEnums.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/undo/MoUndoBuffer.h"

// Undo never reaches back across a change of the project's files.
inline void MoClearUndoOrder() {
    if (gUndoBuffer) gUndoBuffer->clear();
}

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
