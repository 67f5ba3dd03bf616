/*
 * Keeps one process-wide pointer to the installed drawing, not owned and null until set.
 */
#include "app/effects/MoEffectDebugDraw.h"

#include <utility>

namespace {

MoEffectDebugDraw* gDebugDraw = nullptr;

} // namespace

MoEffectDebugDraw* MoSetEffectDebugDraw(MoEffectDebugDraw* draw) { return std::exchange(gDebugDraw, draw); }

MoEffectDebugDraw* MoGetEffectDebugDraw() { return gDebugDraw; }
