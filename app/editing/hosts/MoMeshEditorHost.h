#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoCell;

// The mesh editor, made with the main window.
class MoMeshEditorHost {
public:
    virtual ~MoMeshEditorHost() = default;

    // Opens the editor on the cell's mesh.
    virtual void open(MoCell* cell) {}

    // ---- what commands ask of the editor, one operation per command;
    // nothing while the editor has no mesh open
    virtual void funcUndo() {}
    virtual void funcRedo() {}
    virtual void funcBGColor() {}
    virtual void funcFit() {}
    virtual void funcFreeMesh() {}
    virtual void funcGridMesh() {}
    virtual void funcVertexInsert() {}
    virtual void funcVertexPushback() {}
    virtual void funcSelectAll() {}
    virtual void funcSelectAllOuterPoints() {}
    virtual void funcSelectAllInnerPoints() {}
    virtual void funcSelectClear() {}
    virtual void funcXAlign() {}
    virtual void funcYAlign() {}
    virtual void funcRotation() {}
    virtual void funcScale() {}
    virtual void funcVertexDensityUP() {}
    virtual void funcVertexDensityDOWN() {}
    virtual void funcDelete() {}
    virtual void funcOuterPointCreate() {}
    virtual void funcInnerPointCreate() {}
    virtual void funcAuto() {}
    virtual void funcManual() {}
    virtual void funcSelect() {}
};

// The operations above, for MoHostOperations.
#define MO_MESH_EDITOR_HOST_OPERATIONS(X)                                                                            \
    X(open) X(funcUndo) X(funcRedo) X(funcBGColor) X(funcFit) X(funcFreeMesh) X(funcGridMesh) X(funcVertexInsert)  \
    X(funcVertexPushback) X(funcSelectAll) X(funcSelectAllOuterPoints) X(funcSelectAllInnerPoints)                \
    X(funcSelectClear) X(funcXAlign) X(funcYAlign) X(funcRotation) X(funcScale) X(funcVertexDensityUP)            \
    X(funcVertexDensityDOWN) X(funcDelete) X(funcOuterPointCreate) X(funcInnerPointCreate) X(funcAuto)            \
    X(funcManual) X(funcSelect)
MO_HOST_OPERATIONS(MoMeshEditorHost, MO_MESH_EDITOR_HOST_OPERATIONS);
