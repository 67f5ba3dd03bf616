#pragma once
// The transform values of one part during a canvas edit: the canvas keeps
// one record of the values at the start and one of the working values that
// every drawn frame previews on the part states.

#include "app/geometry/MoVector.h"
#include "app/model/MoVertexAnime.h"

struct MoPartEditValues {
    MoVector2 positionDelta;    // added to the world position by a move preview
    MoVector2 position;         // world position of the part's origin
    MoVector2 scale;            // SCLX, SCLY; a factor from 1 for a group
    float rotation = 0.0f;      // ROTZ, degrees
    float rotationAccum = 0.0f; // degrees a rotation drag has turned
    MoVector2 size;             // SIZX, SIZY
    float matrix[16] = {};      // world matrix, row vectors, translation 12..14
    MoVertexAnime cornerOffsets;
    MoVector2 handleVertices[4];   // corner handles 0..3, layout coordinates
    MoVector2 ikTarget;
    float boneLength = 0.0f;
    MoVector2 bonePosition;
    float boneRotation = 0.0f;
};
