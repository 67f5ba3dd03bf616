/*
 * Holds one process-wide maker and builds each runtime through it, or a plain IMoEffectRenderer
 * when none is set.
 */
#include "app/effects/IMoEffectRenderer.h"

#include <utility>

namespace {

MoEffectRendererMaker gMaker = nullptr;

} // namespace

MoEffectRendererMaker MoSetEffectRendererMaker(MoEffectRendererMaker maker) { return std::exchange(gMaker, maker); }

std::unique_ptr<IMoEffectRenderer> MoMakeEffectRenderer() {
    return gMaker ? gMaker() : std::make_unique<IMoEffectRenderer>();
}
