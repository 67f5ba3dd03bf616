#pragma once
// Small pieces the part, cell and animation edits share.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"

#include <deque>
#include <vector>

class MoAnimePack;
class MoCell;
class MoPart;

// The parts an operation works on: those of the list (null: the timeline
// selection) without the ones whose ancestor was taken before, each alone or
// with its whole subtree, depth first. The root only with allowRoot.
void MoCollectTopParts(std::vector<MoPart*>& out, const std::vector<MoPart*>* parts, bool withSubtrees,
                       bool allowRoot);

// Gives a new part its part animation in every other ordinary animation of
// the pack: a CELL key for the cell, zero position keys, the default keys of
// its type when the available kinds are not empty; all at frame 0.
void MoAddPartAnimesToOtherAnimes(MoAnimePack* pack, MoPart* part, MoCell* cell, bool addPositionKeys,
                                  const std::deque<MoAttributeKind>& availableKinds);

// The pack of the controller's current animation, which records its edits;
// null without a current animation.
MoAnimePack* MoCurrentAnimePack();

// Bones and what hangs on them: armature, constraint, joint and bone point.
bool MoIsBonePartType(MoPartType type);

// The preference that gives a new part keys in the pack's other animations.
bool MoDefaultKeysForOtherAnimesWhenAddingPart();

// By name, in UTF-16 code units.
bool MoCellNameLess(const MoCell* a, const MoCell* b);
