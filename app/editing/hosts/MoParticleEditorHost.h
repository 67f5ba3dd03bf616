#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "platform/rtl/UnicodeString.h"

// The operations of MoParticleEditorHost, a row each (MoHostOperations.h).
#define MO_PARTICLE_EDITOR_HOST_OPERATIONS(OP)                                                                        \
    /* Drops the effect nodes copied in the editor. */                                                                \
    OP(void, copyDataClear, (), {})                                                                                   \
    /* ---- what commands ask of the editor's effect tree, one operation per */                                       \
    /* command; nothing while the editor has no document open */                                                      \
    OP(void, addEmitterToTree, (), {})                                                                                \
    OP(void, addParticleToTree, (), {})                                                                               \
    OP(void, deleteObjectFromTree, (), {})                                                                            \
    OP(void, undo, (), {})                                                                                            \
    OP(void, redo, (), {})                                                                                            \
    OP(void, copyObjectFromTree, (), {})                                                                              \
    OP(void, pasteObjectFromTree, (), {})                                                                             \
    OP(void, duplicateObjectFromTree, (), {})                                                                         \
    /* The selected node of the effect tree: its type ("Root", "Emitter", */                                          \
    /* ...; empty without a selection) and name. */                                                                   \
    OP(UnicodeString, currentNodeType, () const, { return UnicodeString(); })                                         \
    OP(UnicodeString, currentNodeName, () const, { return UnicodeString(); })                                         \
    OP(void, renameObjectByTree, (const UnicodeString& name), {})

class MoParticleEditorHost {
public:
    virtual ~MoParticleEditorHost() = default;

    MO_PARTICLE_EDITOR_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoParticleEditorHost, MO_PARTICLE_EDITOR_HOST_OPERATIONS);
