#pragma once
// Moves the editor's current frame to the neighbouring label or key of the
// current animation, toggles playback, and keeps the draw-call statistic of
// the layout canvas.

#include "app/foundation/MoAttributeKind.h"

struct MoDrawCallStats {
    int blend = -1;
    int state = -1;
    int colorBlend = -1;
    int texture = -1;   // the texture's name; -1: no texture
};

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

// Render thread only.
void DrawCallCountReset();
// Counts a draw whose state differs from the last one; no texture: ignored.
void SetDrawCallStats(const MoDrawCallStats& stats);
int GetDrawCallCount();

} // namespace MoAnimeNavigation
