#include "app/playback/MoMeshPart.h"

#include "app/model/MoCell.h"

void MoMeshPart::makeMesh() {
    boneWeights.assign(cell ? cell->meshPointList.size() : 0, StBoneWeight());
    bound = false;
}

void MoMeshPart::updateTransformMesh() {}

void MoMeshPart::updateMatrix(const float*) {}
