#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "platform/rtl/UnicodeString.h"

// The operations of the particle editor's effect tree that its commands run.
#define MO_PARTICLE_EDITOR_OPERATIONS(X)                                                                          \
    X(AddEmitter) X(AddParticle) X(DeleteObject) X(Undo) X(Redo) X(CopyObjectFromTree) X(PasteObjectFromTree)  \
    X(DuplicateObjectFromTree)
#define MO_ENUM_ENTRY(name) name,
enum class MoParticleEditorOperation { MO_PARTICLE_EDITOR_OPERATIONS(MO_ENUM_ENTRY) };
#undef MO_ENUM_ENTRY
const char* MoParticleEditorOperationName(MoParticleEditorOperation operation);

class MoParticleEditorHost {
public:
    virtual ~MoParticleEditorHost() = default;

    // Drops the effect nodes copied in the editor.
    virtual void copyDataClear() {}

    // ---- what commands ask of the editor
    virtual void perform(MoParticleEditorOperation operation) {}
    // The selected node of the effect tree: its type ("Root", "Emitter",
    // ...; empty without a selection) and name.
    virtual UnicodeString currentNodeType() const { return UnicodeString(); }
    virtual UnicodeString currentNodeName() const { return UnicodeString(); }
    virtual void renameObjectByTree(const UnicodeString& name) {}
};

// The operations above, for MoHostOperations.
#define MO_PARTICLE_EDITOR_HOST_OPERATIONS(X)                                               \
    X(copyDataClear) X(perform) X(currentNodeType) X(currentNodeName) X(renameObjectByTree)
MO_HOST_OPERATIONS(MoParticleEditorHost, MO_PARTICLE_EDITOR_HOST_OPERATIONS);
