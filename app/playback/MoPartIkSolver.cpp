/*
 * Bends chains of parts so that the tip of an effector reaches a goal, by cyclic coordinate
 * descent: one joint at a time is turned to point the tip at the goal. MoPartUpdateConstraint
 * finds the constraint parts in a tree and runs one solver for each usable one, with the
 * constraint's position as goal and its parent as effector. The solver writes rotations straight
 * into the part states, and the matrices below a turned joint must be refreshed before the next
 * joint is measured. The remaining functions answer world scale and world-to-local questions from
 * the same states.
 */
#include "app/playback/MoPartIkSolver.h"

#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/model/MoPart.h"

#include <algorithm>
#include <cmath>

namespace {

MoAnimeDecoder* currentDecoder() { return MoAnimePlayer::instance()->decoder; }

// Part states always come from the player's current decoder.
MoPartState* stateOf(const MoPart* part) {
    MoAnimeDecoder* decoder = currentDecoder();
    return decoder && part ? decoder->getPartState(part) : nullptr;
}

float length(const MoVector3& v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
}

// A zero vector stays as it is, which avoids a division by zero.
void normalizeIfLong(MoVector3& v) {
    const float l = length(v);
    if (l > 0.0f) v = MoVector3(v.x / l, v.y / l, v.z / l);
}

MoVector3 minus(const MoVector3& a, const MoVector3& b) { return MoVector3(a.x - b.x, a.y - b.y, a.z - b.z); }

} // namespace

// Construction does the whole solve, at most 100 passes. Afterwards out holds the chain, effector
// first.
MoPartIkSolver::MoPartIkSolver(MoPart* effector, const MoVector2& target_, std::int32_t depth_,
                               std::vector<MoPart*>& out, const MoVector2& tipOffset_, IkRotationArrow limit)
    : part(effector), target(target_.x, target_.y, 0.0f), depth(depth_), tipOffset(tipOffset_.x, tipOffset_.y, 0.0f) {
    out.clear();
    buildChain();
    const auto passLength = static_cast<std::int32_t>(chain.size());
    Solver(part, part, target, 100, passLength, passLength, limit);
    out.insert(out.end(), chain.begin(), chain.end());
}

void MoPartIkSolver::buildChain() {
    chain.clear();
    if (!currentDecoder()) return;
    MoPart* p = part;
    // Depth 2 gives the effector and its parent. The chain ends early at the root, and its real
    // size then sets the pass length.
    for (std::int32_t n = depth; n > 0 && p; --n) {
        chain.push_back(p);
        p = p->parentPart();
    }
}

MoVector3 MoPartIkSolver::partWorldPosition(MoPart* joint) const {
    const MoPartState* state = stateOf(joint);
    return state ? state->getWorldPosition() : MoVector3();
}

// One joint visit per round; a pass runs from the effector towards the
// root. With an empty chain the only pass ends above the root.
void MoPartIkSolver::Solver(MoPart* joint, MoPart* effector, const MoVector3& goal, std::int32_t passesLeft,
                            std::int32_t jointsLeft, std::int32_t passLength, IkRotationArrow limit) {
    const MoPartState* effectorState = stateOf(effector);
    if (!effectorState) return;
    while (joint) {
        MoVector3 tip;
        // Measured anew at each visit, since the previous joint's turn has moved the tip.
        effectorState->worldMatrix.transformPoint(tipOffset, tip);
        if (length(minus(tip, goal)) < 1.0f) return;

        MoPartState* state = stateOf(joint);
        if (!state) return;
        const MoVector3 at = partWorldPosition(joint);
        MoVector3 a = minus(tip, at), b = minus(goal, at);
        normalizeIfLong(a);
        normalizeIfLong(b);
        // Rounding can push the dot product of two unit vectors just past 1, where acos would give
        // NaN.
        const float c = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
        float angle = static_cast<float>(std::acos(static_cast<double>(c)));
        MoVector3 n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        normalizeIfLong(n);
        if (!joint->locked && angle > 0.00001f) {
            // acos gives no direction, so the sign comes from the cross product. With the tip
            // along (1, 0) and the goal along (0, -1), n.z is -1 and the angle becomes -90
            // degrees.
            if (n.z < 0.0f) angle = -angle;
            float& rotation = state->rotation.z;
            // Radians to degrees, at most 15 per visit, so a turn of -90 is spread over several
            // passes.
            rotation += std::clamp(angle * 57.295776f, -15.0f, 15.0f);
            // The limit bounds the joint's total rotation, not this step.
            if (limit == IkRotationArrow::clockwise) rotation = std::clamp(rotation, -180.0f, 0.0f);
            else if (limit == IkRotationArrow::anticlockwise) rotation = std::clamp(rotation, 0.0f, 180.0f);
        }
        // A locked joint is not turned but still counts as a visit.
        state->updateMatrix();
        updatePartStateTree(joint);

        if (--jointsLeft != 0) {
            joint = joint->parentPart();
            continue;
        }
        // A chain of 3 joints gets 3 visits per pass, then starts again at the effector.
        if (--passesLeft == 0) return;
        jointsLeft = passLength;
        joint = effector;
    }
}

void MoPartUpdateConstraint(MoAnimeDecoder* decoder, std::vector<MoPart*>& chains, MoPartState* start) {
    chains.clear();
    MoPart* first = nullptr;
    if (start) first = start->part;
    else if (MoPartState* root = decoder ? decoder->getRootPart() : nullptr) first = root->part;
    if (!first) return;
    std::vector<MoPart*> parts;
    MoPart::visitTree(first, [&parts](MoPart* p) {
        parts.push_back(p);
        return true;
    });
    std::vector<MoPart*> working;
    for (MoPart* constraint : parts) {
        if (constraint->type != MoPartType::constraint) continue;
        MoPartState* state = stateOf(constraint);
        MoPart* effector = constraint->parentPart();
        if (!state || !effector) continue;
        // The constraint hangs below the effector that is about to move. Its matrix is copied
        // first as the goal and put back after the solve, so the constraint stays where it was.
        const MoTransformMatrix saved = state->worldMatrix;
        std::vector<MoPart*> chain;
        // The tip is the end of the effector's bone, boneLength along its own x axis.
        MoPartIkSolver solve(effector, MoVector2(saved.m[12], saved.m[13]), constraint->IKDepth, chain,
                             MoVector2(effector->boneLength, 0.0f), constraint->IKRotationArrow);
        // Chains are simply appended, so a part shared by two constraints appears twice.
        working.insert(working.end(), chain.begin(), chain.end());
        state->worldMatrix = saved;
    }
    chains = std::move(working);
}

// Covers first, its following siblings and their descendants, parents before children. Constraints
// keep their matrix, but their children are still visited.
void updatePartStateTree(MoPart* first) {
    for (MoTreeNode* node = first; node; node = node->next) {
        auto* p = static_cast<MoPart*>(node);
        if (p->type != MoPartType::constraint)
            if (MoPartState* state = stateOf(p)) state->updateMatrix();
        if (p->firstChild) updatePartStateTree(static_cast<MoPart*>(p->firstChild));
    }
}

// Multiplies the scales from the root down to the part: a parent at 2 and a part at 0.5 give 1. A
// part without a state counts as 1.
MoVector2 MoPart_GetWorldScale(const MoPart* part) {
    if (!part) return MoVector2(1.0f, 1.0f);
    MoVector2 scale = MoPart_GetWorldScale(part->parentPart());
    if (const MoPartState* state = stateOf(part)) scale *= state->scale;
    return scale;
}

void worldToPartLocal(const MoPart* part, const MoVector2& world, MoVector2& local) {
    MoTransformMatrix m;
    if (const MoPartState* state = stateOf(part)) m = state->worldMatrix;
    // The inverse takes world to local: for a part merely shifted by (100, 50), world (130, 70)
    // becomes (30, 20).
    m.invert();
    MoVector3 p(world.x, world.y, 0.0f);
    m.transformPoint(p, p);
    local = MoVector2(p.x, p.y);
}
