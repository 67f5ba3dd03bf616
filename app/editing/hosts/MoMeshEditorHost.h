#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoCell;

// The operations of the mesh editor that its commands run.
#define MO_MESH_EDITOR_OPERATIONS(X)                                                                              \
    X(Undo) X(Redo) X(BGColor) X(Fit) X(FreeMesh) X(GridMesh) X(VertexInsert) X(VertexPushback) X(SelectAll)    \
    X(SelectAllOuterPoints) X(SelectAllInnerPoints) X(SelectClear) X(XAlign) X(YAlign) X(Rotation) X(Scale)     \
    X(VertexDensityUP) X(VertexDensityDOWN) X(Delete) X(OuterPointCreate) X(InnerPointCreate) X(Auto) X(Manual) \
    X(Select)
#define MO_ENUM_ENTRY(name) name,
enum class MoMeshEditorOperation { MO_MESH_EDITOR_OPERATIONS(MO_ENUM_ENTRY) };
#undef MO_ENUM_ENTRY
const char* MoMeshEditorOperationName(MoMeshEditorOperation operation);

// The mesh editor, made with the main window.
class MoMeshEditorHost {
public:
    virtual ~MoMeshEditorHost() = default;

    virtual void perform(MoMeshEditorOperation operation) {}
    // Opens the editor on the cell's mesh.
    virtual void open(MoCell* cell) {}
};

// The operations above, for MoHostOperations.
#define MO_MESH_EDITOR_HOST_OPERATIONS(X) \
    X(perform) X(open)
MO_HOST_OPERATIONS(MoMeshEditorHost, MO_MESH_EDITOR_HOST_OPERATIONS);
