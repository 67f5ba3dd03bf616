#include "app/effectrender/MoEffectRuntime.h"

#include "app/effectrender/MoEffectRenderV3.h"

namespace {

std::unique_ptr<IMoEffectRenderer> makeDeterministicRuntime() { return std::make_unique<MoEffectRenderV3>(); }

} // namespace

MoEffectRendererMaker MoInstallEffectRuntime() { return MoSetEffectRendererMaker(&makeDeterministicRuntime); }
