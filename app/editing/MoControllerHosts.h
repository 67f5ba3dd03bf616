#pragma once
// The table of the windows the controller and the view updater talk to.
// Each host interface has its own header in app/editing/hosts/; the windows
// implement them when they are created and register here; a window that
// does not exist (no main window, a tool window not opened yet) is simply
// not told. Every operation has a neutral default so that a window
// implements only what it shows.

#include <functional>

class MoAttributePanelHost;
class MoCellListHost;
class MoCurveEditorHost;
class MoDialogHost;
class MoLayoutHost;
class MoMainWindowHost;
class MoMeshEditorHost;
class MoParticleEditorHost;
class MoPreviewHost;
class MoPreviewPlayerHost;
class MoSourceListHost;
class MoSourceObjectHost;
class MoTimelineHost;
class MoTimelineRowSource;
class MoToolDialogHost;
class MoToolWindowHost;
class MoUsageStatsHost;
class MoWeightPaintHost;

// Who is there to be told; each pointer is null while its window does not
// exist, and is not owned.
struct MoControllerHosts {
    MoTimelineHost* timeline = nullptr;
    MoAttributePanelHost* attributePanel = nullptr;
    MoLayoutHost* layout = nullptr;
    MoSourceListHost* sourceList = nullptr;
    MoSourceObjectHost* sourceObject = nullptr;
    MoCellListHost* cellList = nullptr;
    MoCurveEditorHost* curveEditor = nullptr;
    MoToolWindowHost* userDataEditor = nullptr;
    MoToolWindowHost* signalEditor = nullptr;
    MoToolWindowHost* shaderEditor = nullptr;
    MoWeightPaintHost* weightPaint = nullptr;
    MoPreviewHost* preview = nullptr;
    MoParticleEditorHost* particleEditor = nullptr;
    MoMeshEditorHost* meshEditor = nullptr;
    MoMainWindowHost* mainWindow = nullptr;
    MoPreviewPlayerHost* player = nullptr;
    MoUsageStatsHost* usageStats = nullptr;
    MoDialogHost* dialogs = nullptr;
    MoToolDialogHost* toolDialogs = nullptr;
};

MoControllerHosts& MoGetControllerHosts();

// The timeline rows and play range of the registered windows, for the
// timeline selection; the controller installs it when it is created.
MoTimelineRowSource* MoHostsTimelineRowSource();

// Queues the callback on the main window's deferred-call queue; nothing
// happens without a main window.
void MoPostTimerProc(std::function<bool()> callback, bool keep, int interval);
