#pragma once
// What the commands that render stand on: the project with the animation
// named on the command line, and off-screen GL, a view manager over an EGL
// view of plain values with slot 0 shown, with its orderly end (the
// player's animation and the project's textures go before the manager).

#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/gl/MoShaderMng.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoXmlTreeMemory.h"
#include "platform/gl/MoGLPlatform.h"
#include "tools/motool/MoToolProject.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

// The project, current in the controller, and its animation; either null
// when it did not open or exist (the reason on standard error). The GL
// driver loads on a thread of its own while the project is read: the first
// view waits for it, and the thread has ended before the source goes.
class MoToolRenderSource {
public:
    MoToolRenderSource(const std::string& projectPath, const std::string& animeName, const char* command)
        : driver_(loadDriver()) {
        MoGLTextureManager::instance();   // images queue their textures as the project loads
        project = MoToolOpenProject(projectPath);
        // The documents are read and nothing parses another: what their
        // trees emptied is given back before the driver and the frames
        // take their memory.
        MoGiveBackXmlTreeMemory();
        if (project) anime = MoToolFindAnime(*project, animeName, command);
    }
    MoToolRenderSource(const MoToolRenderSource&) = delete;
    MoToolRenderSource& operator=(const MoToolRenderSource&) = delete;

private:
    static std::jthread loadDriver() {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        return std::jthread([] { MoGLPlatform::PreloadDriver(); });
    }

    std::jthread driver_;   // first: it ends last

public:
    MoToolProjectPtr project;   // leaves the controller as it goes
    MoAnime* anime = nullptr;
};

class MoToolOffscreenGL {
public:
    // draw runs inside each pass that is not skipped. The frames are drawn
    // into the captures' own buffers and the view is never read: its surface
    // is of one pixel, not two more buffers of the frame's size.
    explicit MoToolOffscreenGL(std::function<void()> draw) : host_(1, 1) {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        MoShaderMng::GetSelf()->buildOnFirstUse = true;   // the tool lists no shader
        ok_ = MoGLViewManager::Init(&host_, [] { return false; }, std::move(draw), [](int, int) {}, [] {});
        if (ok_) gGLViewManager->OpenView(0);
    }
    MoToolOffscreenGL(const MoToolOffscreenGL&) = delete;
    MoToolOffscreenGL& operator=(const MoToolOffscreenGL&) = delete;
    ~MoToolOffscreenGL() {
        if (gGLViewManager) gGLViewManager->Destroy();
    }

    // False: no off-screen OpenGL.
    bool ok() const { return ok_; }
    void pass() { gGLViewManager->RenderView(0, false); }
    // Releases the player's animation and the project with its textures.
    void finish(MoToolRenderSource& source) {
        if (MoAnimePlayer::exists()) MoAnimePlayer::instance()->change(nullptr);
        source.project.reset();
        source.anime = nullptr;
        if (ok_) gGLViewManager->RenderView(0, true);   // deletes the project's textures
        MoGLTextureManager::destroy();
    }

private:
    MoGLOffscreenHost host_;
    bool ok_ = false;
};
