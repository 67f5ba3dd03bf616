#pragma once
// The draw-call statistic of the layout canvas: how often the drawing state
// changed in the last pass.

struct MoDrawCallStats {
    int blend = -1;
    int state = -1;
    int colorBlend = -1;
    int texture = -1;   // the texture's name; -1: no texture
};

namespace MoAnimeNavigation {

// Render thread only.
void DrawCallCountReset();
// Counts a draw whose state differs from the last one; no texture: ignored.
void SetDrawCallStats(const MoDrawCallStats& stats);
int GetDrawCallCount();

} // namespace MoAnimeNavigation
