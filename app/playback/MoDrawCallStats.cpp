/*
 * Counts how often the drawing state changes between textured draws since the last reset.
 */
#include "app/playback/MoDrawCallStats.h"

namespace MoAnimeNavigation {

namespace {

MoDrawCallStats gLastStats;
int gDrawCallCount = 0;

} // namespace

void DrawCallCountReset() {
    // The default fields are all -1, so the first textured draw after a reset counts.
    gLastStats = MoDrawCallStats();
    gDrawCallCount = 0;
}

void SetDrawCallStats(const MoDrawCallStats& stats) {
    if (stats.texture == -1) return;
    if (stats.blend != gLastStats.blend || stats.state != gLastStats.state ||
        stats.colorBlend != gLastStats.colorBlend || stats.texture != gLastStats.texture)
        ++gDrawCallCount;
    gLastStats = stats;
}

int GetDrawCallCount() { return gDrawCallCount; }

} // namespace MoAnimeNavigation
