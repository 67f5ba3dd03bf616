// Transform editing on the canvas: the working values of a running edit
// previewed on the part states of every drawn frame.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoPartIkSolver.h"
#include "app/playback/MoPartState.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoPartEditValues.h"

namespace {

void rerunDescendants(const MoPart* part) {
    if (part->firstChild) updatePartStateTree(static_cast<MoPart*>(part->firstChild));
}

void addTranslation(MoPartState* state, const MoVector2& delta) {
    for (MoTransformMatrix* m : {&state->worldMatrix, &state->drawMatrix}) {
        m->m[12] += delta.x;
        m->m[13] += delta.y;
    }
    if (state->part->type == MoPartType::camera && state->decoder) state->decoder->SetCameraMatrix(state->worldMatrix.m);
}

} // namespace

void MoLayoutCore::previewState(int operation, MoPartState* state) {
    if (!state || !state->part) return;
    const MoPartEditValues& work = *editDeltaValues;
    MoPart* part = state->part;
    MoAnimeDecoder* decoder = state->decoder;
    const auto constraintsAndMeshes = [&](bool constraints) {
        if (constraints && isAnimeModeNow() && decoder) MoPartUpdateConstraint(decoder, ikChain, state);
        if (decoder) decoder->meshUpdate();
    };
    switch (operation) {
    case OP_IK_DRAG: {
        MoPartIkSolver solve(part, work.ikTarget, ikDepth, ikChain, MoVector2(editAnchor.x, editAnchor.y),
                             IkRotationArrow::arrowfree);
        if (decoder) decoder->meshUpdate();
        break;
    }
    case OP_MOVE:
    case OP_KEY_MOVE:
    case OP_MOVE_X:
    case OP_MOVE_Y:
        addTranslation(state, work.positionDelta);
        if (parentalRelation) rerunDescendants(part);
        constraintsAndMeshes(true);
        break;
    case OP_KEY_SCALE:
    case OP_SCALE:
    case OP_SCALE_X:
    case OP_SCALE_Y:
    case OP_SCALE_XY:
        if (partsSelecter.selectedParts.size() < 2) {
            state->scale = work.scale;
            state->updateMatrix();
        } else {
            // A group scales each part by the same factor.
            const MoVector2 own = state->scale;
            state->scale = MoVector2(own.x * work.scale.x, own.y * work.scale.y);
            state->updateMatrix();
            state->scale = own;
        }
        rerunDescendants(part);
        constraintsAndMeshes(false);
        break;
    case OP_CORNER_OFFSET:
        state->vertexOffsets = work.cornerOffsets;
        state->vertKeyed = true;
        state->updateVertices();
        break;
    case OP_SIZE:
        state->size = work.size;
        state->updateVertices();
        state->updateMatrix();
        rerunDescendants(part);
        break;
    case OP_KEY_ROTATE:
    case OP_ROTATE:
        state->rotation.z = work.rotation;
        state->updateMatrix();
        rerunDescendants(part);
        constraintsAndMeshes(true);
        break;
    case OP_PIVOT: {
        const MoCell* cell = state->cell.getCell();
        if (!cell || part->type == MoPartType::mesh) break;
        // The move in the part's own axes: through the inverse of the
        // rotation and scale of its matrix.
        MoTransformMatrix axes = state->drawMatrix;
        axes.m[12] = axes.m[13] = axes.m[14] = 0.0f;
        MoVector3 local(work.positionDelta.x, work.positionDelta.y, 0.0f);
        if (axes.invert()) axes.transformPoint(local, local);
        addTranslation(state, work.positionDelta);
        if (cell->size.x != 0) state->pivotOffset.x += local.x / float(cell->size.x);
        if (cell->size.y != 0) state->pivotOffset.y += local.y / float(cell->size.y);
        state->updateVertices();
        rerunDescendants(part);
        constraintsAndMeshes(true);
        break;
    }
    default:
        break;
    }
}
