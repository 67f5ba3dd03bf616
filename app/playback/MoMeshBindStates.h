#pragma once
// The mesh binding's exchange with the runtime meshes of the player: what
// reads or fills part states and their bone-weight records lives with the
// player, whose types they are.

#include <vector>

class MoMeshBind;
class MoMeshBindInfo;
class MoMeshPart;
class MoPartState;
struct StBoneWeight;

// Replaces the entry's influences by those of a runtime record.
void setBoneWeight(MoMeshBindInfo& info, const StBoneWeight& record);
// Fills the record from the entry's influences whose bone is among the
// states; the record holds those only, in order. Sets the entry's isBind.
void putBoneWeight(MoMeshBindInfo& info, StBoneWeight* record, const std::vector<MoPartState*>& boneStates);
// Rebuilds the binding from a runtime mesh (none: unchanged); the state's
// part gives the name.
void copyFromMoMeshPart(MoMeshBind& bind, const MoPartState* state, const MoMeshPart* mesh);
// Pushes the binding into a runtime mesh; sets each entry's isBind.
void copyToMoMeshPart(MoMeshBind& bind, MoMeshPart* mesh, const std::vector<MoPartState*>& boneStates);
