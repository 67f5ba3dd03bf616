/*
 * Lets commands drive the mesh editor without knowing its window class. A cell is handed over
 * once, through open, and the later operations take no arguments, so the implementing editor has
 * to remember the mesh, the selection and the mode they act on. They return nothing either, so a
 * caller cannot tell from the call whether an operation took effect. The same list yields the
 * virtual functions and the run-time table of names and overrides.
 */
#pragma once

#include "app/editing/hosts/MoHostOperations.h"

// A forward declaration suffices, as open only takes a pointer to it.
class MoCell;

// The operations of MoMeshEditorHost, a row each (MoHostOperations.h).
#define MO_MESH_EDITOR_HOST_OPERATIONS(OP)                                                                            \
    /* Opens the editor on the cell's mesh. */                                                                        \
    OP(void, open, (MoCell* cell), {})                                                                                \
    /* ---- what commands ask of the editor, one operation per command; */                                            \
    /* nothing while the editor has no mesh open */                                                                   \
    OP(void, funcUndo, (), {})                                                                                        \
    OP(void, funcRedo, (), {})                                                                                        \
    OP(void, funcBGColor, (), {})                                                                                     \
    OP(void, funcFit, (), {})                                                                                         \
    OP(void, funcFreeMesh, (), {})                                                                                    \
    OP(void, funcGridMesh, (), {})                                                                                    \
    OP(void, funcVertexInsert, (), {})                                                                                \
    OP(void, funcVertexPushback, (), {})                                                                              \
    OP(void, funcSelectAll, (), {})                                                                                   \
    OP(void, funcSelectAllOuterPoints, (), {})                                                                        \
    OP(void, funcSelectAllInnerPoints, (), {})                                                                        \
    OP(void, funcSelectClear, (), {})                                                                                 \
    OP(void, funcXAlign, (), {})                                                                                      \
    OP(void, funcYAlign, (), {})                                                                                      \
    OP(void, funcRotation, (), {})                                                                                    \
    OP(void, funcScale, (), {})                                                                                       \
    OP(void, funcVertexDensityUP, (), {})                                                                             \
    OP(void, funcVertexDensityDOWN, (), {})                                                                           \
    OP(void, funcDelete, (), {})                                                                                      \
    OP(void, funcOuterPointCreate, (), {})                                                                            \
    OP(void, funcInnerPointCreate, (), {})                                                                            \
    OP(void, funcAuto, (), {})                                                                                        \
    OP(void, funcManual, (), {})                                                                                      \
    OP(void, funcSelect, (), {})

// The mesh editor, made with the main window.
class MoMeshEditorHost {
public:
    // Allows an editor to be destroyed through a pointer to this interface.
    virtual ~MoMeshEditorHost() = default;

    // Every row has an empty body, so this class is not abstract: a plain MoMeshEditorHost can be
    // created and ignores each call. A window that leaves out an override therefore still
    // compiles.
    MO_MESH_EDITOR_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

// The override check makes such gaps visible. For an editor that overrides only open and funcRedo,
// overriddenBy() starts true, false, true and is false from there on, matching "open", "funcUndo",
// "funcRedo" in names(). Reordering rows shifts both results together, so look entries up by name,
// not by a fixed index.
MO_HOST_OPERATIONS(MoMeshEditorHost, MO_MESH_EDITOR_HOST_OPERATIONS);
