#include "app/startup/MoStartup.h"

#include "app/effectrender/MoEffectRuntime.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/foundation/MoMessage.h"

MoServices::MoServices(const MoServiceOptions& options) {
    if (options.messagePresenter) {
        previousPresenter_ = MoSetMessagePresenter(options.messagePresenter);
        ownsPresenter_ = true;
    }
    // Every emitter takes its elements from these; an effect read without
    // them would lose all its particle elements on the next save.
    createEffectElementRegistry();
    previousEffectRuntime_ = MoInstallEffectRuntime();
}

MoServices::~MoServices() {
    MoSetEffectRendererMaker(previousEffectRuntime_);
    destroyEffectElementRegistry();
    if (ownsPresenter_) MoSetMessagePresenter(previousPresenter_);
}
