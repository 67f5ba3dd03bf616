#pragma once
// Adds emitter and particle nodes as the last child of a parent under the
// smallest free default name of the whole tree.

class MoEffectNode;
class MoEffectEmitterPart;
class MoEffectParticlePart;

class MoEffectNodeNamer {
public:
    // Null for a null parent. The emitter comes with its first particle.
    static MoEffectEmitterPart* createEmitterNode(MoEffectNode* parent);
    static MoEffectParticlePart* createParticleNode(MoEffectNode* parent);
};
