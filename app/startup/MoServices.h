#pragma once
// The one start-up routine of every executable. The program, motool, the
// benchmarks and the fuzz targets install the process-wide services here, in
// one place, so that none of them can miss one. Test executables stand on
// the floor of the folder they test, below this one: their environments call
// the same installers for the services of that floor. The layering test
// mo_layers_installers keeps every installer here or in the constructor of
// the window or object it installs.

#include "app/editing/MoProjectOpener.h"
#include "app/effects/IMoEffectRenderer.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoWriteLog.h"
#include "platform/os/MoLaunch.h"

class MoEffectDebugDraw;
class MoMessagePresenter;
struct MoGLOnScreen;
class MoPreferenceSource;
class MoProjectDefaultsSource;
class MoTimelineRowSource;
class MoViewSink;

struct MoServiceOptions {
    // Every message box goes here while the services live (not owned); null
    // keeps the neutral presenter.
    MoMessagePresenter* messagePresenter = nullptr;
    // The open-file panel of the window system; empty keeps the neutral one
    // (tools without windows).
    MoFilePanel filePanel;
    // The editor's timeline rows and view pass, which the floors below read
    // and call (not owned); null leaves what is installed (executables
    // without an editor).
    MoTimelineRowSource* timelineRowSource = nullptr;
    MoViewSink* viewSink = nullptr;
    // How the edit operations open a project file handed to them; null
    // leaves what is installed.
    MoProjectOpener projectOpener = nullptr;
    // The GL views in windows (MoGLQtOnScreen) for an executable with
    // windows; null draws every view off screen and links no window system
    // (motool).
    MoGLOnScreen* glOnScreen = nullptr;
};

// The options of an executable that edits: the controller's row source and
// view sink, and the opening of a project in place of the current one.
MoServiceOptions MoEditorServiceOptions();

// Installs the services for its lifetime, lowest floor first, and removes
// them in the reverse order. One at a time per process.
class MoServices {
public:
    explicit MoServices(const MoServiceOptions& options = MoServiceOptions());
    ~MoServices();
    MoServices(const MoServices&) = delete;
    MoServices& operator=(const MoServices&) = delete;

private:
    MoMessagePresenter* previousPresenter_ = nullptr;
    bool ownsPresenter_ = false;
    MoFilePanel previousFilePanel_;
    bool ownsFilePanel_ = false;
    MoOpenFailureListener previousOpenFailure_;
    MoWriteLog writeLog_;
    MoWriteReport* previousWriteReport_ = nullptr;
    MoTimelineRowSource* previousRowSource_ = nullptr;
    bool ownsRowSource_ = false;
    MoViewSink* previousViewSink_ = nullptr;
    bool ownsViewSink_ = false;
    MoProjectOpener previousProjectOpener_ = nullptr;
    bool ownsProjectOpener_ = false;
    MoGLOnScreen* previousGLOnScreen_ = nullptr;
    bool ownsGLOnScreen_ = false;
    MoPreferenceSource* previousPreferences_ = nullptr;
    MoProjectDefaultsSource* previousProjectDefaults_ = nullptr;
    MoEffectRendererMaker previousEffectRuntime_ = nullptr;
    MoEffectDebugDraw* previousDebugDraw_ = nullptr;
};
