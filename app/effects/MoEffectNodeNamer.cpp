/*
 * Creates nodes already linked into the tree and names them afterwards, since the search for a
 * free name starts from the parent's links.
 */
#include "app/effects/MoEffectNodeNamer.h"

#include "app/effects/MoEffectNode.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Searches the scope node and its descendants only. The name stays empty when every number below 32768 is taken.
void giveFreeName(MoTreeNode* parent, MoTreeNode* node, const UnicodeString& prefix) {
    // A parent with a parent of its own searches from the tree root; a topmost parent is itself
    // the whole scope. With Particle_1 and Particle_3 taken, the new node gets Particle_2.
    MoTreeNode* scope = parent->parent && parent->root ? parent->root : parent;
    for (int n = 1; n < 32768; ++n) {
        const UnicodeString candidate = prefix + IntToStr(n);
        const bool taken =
            scope->name == candidate ||
            (scope->firstChild &&
             MoTreeNode::findNode(scope->firstChild,
                                  [](MoTreeNode* other, const UnicodeString& name) { return other->name == name; },
                                  candidate));
        if (!taken) {
            node->name = candidate;
            return;
        }
    }
}

}   // namespace

MoEffectParticlePart* MoEffectNodeNamer::createParticleNode(MoEffectNode* parent) {
    if (!parent) return nullptr;
    auto* node = new MoEffectParticlePart;
    node->insertAsLastChild(parent);
    giveFreeName(parent, node, u"Particle_");
    return node;
}

MoEffectEmitterPart* MoEffectNodeNamer::createEmitterNode(MoEffectNode* parent) {
    if (!parent) return nullptr;
    auto* node = new MoEffectEmitterPart;
    node->insertAsLastChild(parent);
    // Must follow the insertion: the particle's name is sought in the whole tree only once its
    // emitter has a parent.
    createParticleNode(node);
    giveFreeName(parent, node, u"Emitter_");
    return node;
}
