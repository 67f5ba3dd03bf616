#include "app/startup/MoServices.h"

#include "app/effectrender/MoEffectRuntime.h"
#include "app/effectrender/MoGLEffectDebugDraw.h"
#include "app/effects/MoEffectDebugDraw.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/foundation/MoFrameControlSelection.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPreferences.h"
#include "app/project/MoProjectDefaults.h"
#include "app/settings/MoOptionsSources.h"
#include "app/undo/MoViewSink.h"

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
    if (options.timelineRowSource) {
        previousRowSource_ = MoSetTimelineRowSource(options.timelineRowSource);
        ownsRowSource_ = true;
    }
    // app/undo
    if (options.viewSink) {
        previousViewSink_ = MoSetViewSink(options.viewSink);
        ownsViewSink_ = true;
    }
    // app/effects: every emitter takes its elements from these; an effect
    // read without them would lose all its particle elements on the next save.
    createEffectElementRegistry();
    // app/settings: the floors below read the preferences and the new
    // projects' defaults from the options, once start-up has loaded them.
    previousPreferences_ = MoSetPreferenceSource(&MoOptionsPreferenceSource());
    previousProjectDefaults_ = MoSetProjectDefaultsSource(&MoOptionsProjectDefaults());
    // app/effectrender
    previousEffectRuntime_ = MoSetEffectRendererMaker(&MoMakeEffectRuntime);
    previousDebugDraw_ = MoSetEffectDebugDraw(&MoGLEffectDebugDraw());
}

MoServices::~MoServices() {
    MoSetEffectDebugDraw(previousDebugDraw_);
    MoSetEffectRendererMaker(previousEffectRuntime_);
    MoSetProjectDefaultsSource(previousProjectDefaults_);
    MoSetPreferenceSource(previousPreferences_);
    destroyEffectElementRegistry();
    if (ownsViewSink_) MoSetViewSink(previousViewSink_);
    if (ownsRowSource_) MoSetTimelineRowSource(previousRowSource_);
    if (ownsFilePanel_) MoSetFilePanel(std::move(previousFilePanel_));
    if (ownsPresenter_) MoSetMessagePresenter(previousPresenter_);
}
