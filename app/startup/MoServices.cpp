#include "app/startup/MoServices.h"

#include "app/effectrender/MoEffectRuntime.h"
#include "app/effectrender/MoGLEffectDebugDraw.h"
#include "app/effects/MoEffectDebugDraw.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoShellUtil.h"
#include "app/project/MoProjectDefaults.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/settings/MoOptionsSources.h"
#include "app/undo/MoViewSink.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/UiThread.h"

#include <utility>

MoServices::MoServices(const MoServiceOptions& options) {
    // platform/rtl: the write guard tells the log what it could not write
    // and what it left as found.
    previousWriteReport_ = MoSetWriteReport(&writeLog_);
    // platform/gl
    if (options.glOnScreen) {
        previousGLOnScreen_ = MoSetGLOnScreen(options.glOnScreen);
        ownsGLOnScreen_ = true;
    }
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
    // A page or folder the desktop could not open is named to the user; the
    // opener's end is learnt on the thread that reaps it.
    previousOpenFailure_ = moSetOpenFailureListener([](const std::string& target) {
        MoQueueOnUiThread([target] { MoReportFailedOpen(UnicodeString::FromUtf8(target)); });
    });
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
    // app/editing
    if (options.projectOpener) {
        previousProjectOpener_ = MoSetProjectOpener(options.projectOpener);
        ownsProjectOpener_ = true;
    }
}

MoServices::~MoServices() {
    if (ownsProjectOpener_) MoSetProjectOpener(previousProjectOpener_);
    MoSetEffectDebugDraw(previousDebugDraw_);
    MoSetEffectRendererMaker(previousEffectRuntime_);
    MoSetProjectDefaultsSource(previousProjectDefaults_);
    MoSetPreferenceSource(previousPreferences_);
    destroyEffectElementRegistry();
    if (ownsViewSink_) MoSetViewSink(previousViewSink_);
    if (ownsRowSource_) MoSetTimelineRowSource(previousRowSource_);
    if (ownsFilePanel_) MoSetFilePanel(std::move(previousFilePanel_));
    moSetOpenFailureListener(std::move(previousOpenFailure_));
    if (ownsPresenter_) MoSetMessagePresenter(previousPresenter_);
    if (ownsGLOnScreen_) MoSetGLOnScreen(previousGLOnScreen_);
    MoSetWriteReport(previousWriteReport_);
}
