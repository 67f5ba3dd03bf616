/*
 * Builds a MoEffectRenderV3 behind the common interface, owned by the caller.
 */
#include "app/effectrender/MoEffectRuntime.h"

#include "app/effectrender/MoEffectRenderV3.h"

std::unique_ptr<IMoEffectRenderer> MoMakeEffectRuntime() { return std::make_unique<MoEffectRenderV3>(); }
