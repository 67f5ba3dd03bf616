#pragma once
// The canvas benchmarks' scene: the program's services, the generated
// animation of bench_playback_draw at a part count with every part
// selected, grid, ruler, canvas band, focus frames, move path and gizmo on,
// its off-screen GL view at 800 x 600 and the canvas core.

#include "app/editing/MoController.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "app/views/layout/MoLayoutCore.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>

#include <functional>
#include <map>
#include <memory>

namespace bench {

constexpr int kWidth = 800, kHeight = 600;

// Every process-wide service, as the program has them.
inline const MoServices services{MoEditorServiceOptions()};

// The fixture scene with one generated animation, its GL view and the
// canvas; made once per part count and kept for the run.
struct Scene {
    explicit Scene(int parts) {
        gOptions = &options;
        MoLayoutViewSettings& view = options.layoutViewSettings;
        view.showGrid = view.showRuler = view.showCanvasFrame = view.showFocusFrame = view.showMovePath = true;
        MoGLTextureManager::instance();
        project = std::make_unique<MoProject>(UnicodeString(std::string(MO_SOURCE_DIR) +
                                                            "/tests/data/playback/scene/scene.mopj"));
        gController.project = project.get();
        if (!project->loadFromFile()) return;
        anime = bench::buildAnimation(*project, parts);
        holder = std::make_unique<MoLayoutCoreHolder>();
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        host = std::make_unique<MoGLOffscreenHost>(float(kWidth), float(kHeight));
        MoGLViewManager::Init(
            host.get(), [] { return false; }, [this] { if (body) body(); },
            [](int w, int h) { glViewport(0, 0, w, h); }, [] {});
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, true);   // uploads the texture
        MoAnimePlayer::instance()->change(anime);
        MoLayoutCore& core = *holder->core();
        core.Rebuild(anime);
        MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
        for (int i = 0; i < decoder->getStateCount(); ++i)
            if (MoPart* part = decoder->getState(i)->part; part && !part->isRoot())
                core.partsSelecter.selectedParts.push_back(part);
        core.currentPart = core.partsSelecter.selectedParts.front();
        core.changeEditMode(EDITMODE_GIZMO);
        ok = true;
    }
    // One pass of the view with the work of a frame at the next frame.
    void frame(const std::function<void()>& work) {
        body = [&] {
            MoAnimePlayer::instance()->decoder->currentFrame = static_cast<float>(next++ % 600);
            work();
            glFinish();
        };
        gGLViewManager->RenderView(0, false);
    }

    MoOptions options;
    std::unique_ptr<MoProject> project;
    std::unique_ptr<MoLayoutCoreHolder> holder;
    std::unique_ptr<MoGLOffscreenHost> host;
    MoAnime* anime = nullptr;
    std::function<void()> body;
    int next = 0;
    bool ok = false;
};

inline Scene& scene(int parts) {
    // Kept to the end of the process: the player and the view still refer
    // to the scene while the program exits.
    static auto& scenes = *new std::map<int, std::unique_ptr<Scene>>;
    // One view manager at a time: a new part count replaces the scene.
    if (!scenes.count(parts)) {
        if (!scenes.empty()) {
            MoAnimePlayer::instance()->change(nullptr);
            if (gGLViewManager) gGLViewManager->Destroy();
            gController.project = nullptr;
            scenes.clear();
        }
        scenes[parts] = std::make_unique<Scene>(parts);
    }
    return *scenes[parts];
}

}  // namespace bench
