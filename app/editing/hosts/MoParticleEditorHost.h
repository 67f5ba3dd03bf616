#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "platform/rtl/UnicodeString.h"

class MoParticleEditorHost {
public:
    virtual ~MoParticleEditorHost() = default;

    // Drops the effect nodes copied in the editor.
    virtual void copyDataClear() {}

    // ---- what commands ask of the editor's effect tree, one operation per
    // command; nothing while the editor has no document open
    virtual void addEmitterToTree() {}
    virtual void addParticleToTree() {}
    virtual void deleteObjectFromTree() {}
    virtual void undo() {}
    virtual void redo() {}
    virtual void copyObjectFromTree() {}
    virtual void pasteObjectFromTree() {}
    virtual void duplicateObjectFromTree() {}
    // The selected node of the effect tree: its type ("Root", "Emitter",
    // ...; empty without a selection) and name.
    virtual UnicodeString currentNodeType() const { return UnicodeString(); }
    virtual UnicodeString currentNodeName() const { return UnicodeString(); }
    virtual void renameObjectByTree(const UnicodeString& name) {}
};

// The operations above, for MoHostOperations.
#define MO_PARTICLE_EDITOR_HOST_OPERATIONS(X)                                                                   \
    X(copyDataClear) X(addEmitterToTree) X(addParticleToTree) X(deleteObjectFromTree) X(undo) X(redo)        \
    X(copyObjectFromTree) X(pasteObjectFromTree) X(duplicateObjectFromTree) X(currentNodeType) X(currentNodeName) \
    X(renameObjectByTree)
MO_HOST_OPERATIONS(MoParticleEditorHost, MO_PARTICLE_EDITOR_HOST_OPERATIONS);
