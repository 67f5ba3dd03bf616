#pragma once
// Inverse kinematics for the layout canvas: cyclic coordinate descent over
// a chain of parts, and the constraint parts that pull their parent's bone
// end towards themselves. Works on the part states of the player's current
// decoder only; nothing in the model changes.

#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"

#include <cstdint>
#include <vector>

class MoAnimeDecoder;
class MoPart;
class MoPartState;

class MoPartIkSolver {
public:
    // Solves at once: turns the effector and its ancestors (up to depth
    // parts) until the tip lies within 1.0 of the target or 100 passes are
    // done. chain receives the parts of the chain, effector first.
    MoPartIkSolver(MoPart* effector, const MoVector2& target, std::int32_t depth, std::vector<MoPart*>& chain,
                   const MoVector2& tipOffset, IkRotationArrow limit);
    virtual ~MoPartIkSolver() = default;
    MoPartIkSolver(const MoPartIkSolver&) = delete;
    MoPartIkSolver& operator=(const MoPartIkSolver&) = delete;

private:
    void buildChain();
    MoVector3 partWorldPosition(MoPart* part) const;
    void Solver(MoPart* joint, MoPart* effector, const MoVector3& target, std::int32_t passesLeft,
                std::int32_t jointsLeft, std::int32_t passLength, IkRotationArrow limit);

    MoPart* part = nullptr;
    MoVector3 target;
    std::int32_t depth = 0;
    std::vector<MoPart*> chain;
    MoVector3 tipOffset;
};

// Solves every constraint part below the start state's part (the whole
// model without one); chains gets every solve's chain in walk order.
void MoPartUpdateConstraint(MoAnimeDecoder* decoder, std::vector<MoPart*>& chains, MoPartState* start);

// Recomputes the matrices of the part, its later siblings and all their
// descendants (constraint parts keep theirs).
void updatePartStateTree(MoPart* first);
// The product of the scales of the part and its ancestors; (1, 1) for null.
MoVector2 MoPart_GetWorldScale(const MoPart* part);
// The world point in the part's own coordinates.
void worldToPartLocal(const MoPart* part, const MoVector2& world, MoVector2& local);
