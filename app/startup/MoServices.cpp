#include "app/startup/MoServices.h"

#include "app/effectrender/MoEffectRuntime.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/foundation/MoMessage.h"

#include <utility>

MoServices::MoServices(const MoServiceOptions& options) {
    // app/foundation
    if (options.messagePresenter) {
        previousPresenter_ = MoSetMessagePresenter(options.messagePresenter);
        ownsPresenter_ = true;
    }
    if (options.filePanel) {
        previousFilePanel_ = MoSetFilePanel(options.filePanel);
        ownsFilePanel_ = true;
    }
    // app/effects: every emitter takes its elements from these; an effect
    // read without them would lose all its particle elements on the next save.
    createEffectElementRegistry();
    // app/effectrender
    previousEffectRuntime_ = MoSetEffectRendererMaker(&MoMakeEffectRuntime);
}

MoServices::~MoServices() {
    MoSetEffectRendererMaker(previousEffectRuntime_);
    destroyEffectElementRegistry();
    if (ownsFilePanel_) MoSetFilePanel(std::move(previousFilePanel_));
    if (ownsPresenter_) MoSetMessagePresenter(previousPresenter_);
}
