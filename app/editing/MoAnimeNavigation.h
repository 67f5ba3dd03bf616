#pragma once
// Moves the editor's current frame to the neighbouring label or key of the
// current animation and toggles playback. It reads the current animation and
// part of the editor state's project and tells the editor the new frame
// through the player's host, as the player does: the controller asks it
// about labels. The draw-call statistic of the layout canvas, in the same
// namespace, is the player's (MoDrawCallStats.h).

#include "app/foundation/MoAttributeKind.h"
#include "app/playback/MoDrawCallStats.h"

namespace MoAnimeNavigation {

// -1 when there is none (or no project, animation or player decoder).
int GetPrevLabelFrameofCurrentPart();
int GetNextLabelFrameofCurrentPart();
bool AnimationHasPrevLabel();
bool AnimationHasNextLabel();
void AnimationMoveToPrevLabel();
void AnimationMoveToNextLabel();

// kind -1: every kind the current part animates.
int GetPrevKeyFrameofCurrentPart(MoAttributeKind kind);
int GetNextKeyFrameofCurrentPart(MoAttributeKind kind);
void AnimationMoveToPrevKey(MoAttributeKind kind);
void AnimationMoveToNextKey(MoAttributeKind kind);

void AnimationTogglePlayState();

} // namespace MoAnimeNavigation
