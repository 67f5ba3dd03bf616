#pragma once
// Replaces a mesh part's bone binding; undo gives the old one back.

#include "app/undo/MoUndoCommand.h"
#include "app/model/MoMeshBind.h"

class MoMeshWeightSetUndo : public MoUndoCommand {
public:
    // target: the binding in the model, alive as long as the command.
    MoMeshWeightSetUndo(const MoMeshBind& oldBind_, const MoMeshBind& newBind_, MoMeshBind* target_)
        : oldBind(oldBind_), newBind(newBind_), target(target_) {}
    void onPerform() override { *target = newBind; }
    void onRevert() override { *target = oldBind; }
    void onUpdate() override { requestUpdateModel(nullptr, 1); }

    MoMeshBind oldBind;
    MoMeshBind newBind;
    MoMeshBind* target;
};
