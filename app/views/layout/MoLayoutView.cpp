/*
 * Sizes, polls and paints the layout canvas. A resize informs the player and requests a redraw;
 * layoutViewNeedsRedraw collects the reasons to draw, and drawLayoutView lets the core render or
 * clears to black. The core may be absent, so it is fetched anew for each use.
 */
#include "app/views/layout/MoLayoutView.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/gl/MoShaderMng.h"
#include "app/views/layout/MoLayoutCore.h"

#include <GL/glew.h>

namespace {

MoLayoutCore* canvasCore() { return MoLayoutCoreHolder::myInst ? MoLayoutCoreHolder::myInst->core() : nullptr; }

} // namespace

void onLayoutViewResize(std::int32_t width, std::int32_t height) {
    glViewport(0, 0, width, height);
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->setScreenSize(width, height);
    player->requestRedraw();
}

bool layoutViewNeedsRedraw() {
    MoGLContextLock lock;
    if (MoShaderMng::GetSelf()->IsNeedUpdate()) return true;
    // Answering true here makes the black frame of drawLayoutView replace the old picture.
    if (!gController.getProject() || gController.isProjectLoading()) return true;
    MoAnimePlayer* player = MoAnimePlayer::exists() ? MoAnimePlayer::instance() : nullptr;
    MoLayoutCore* core = canvasCore();
    // During playback the core's request is not looked at, and the tick below decides. An early
    // return skips the tick, so its next call measures the longer time.
    if ((!player || !player->playing) && core && core->redrawRequested) return true;
    // The tick measures the time since its last call: asked only here.
    if (player && player->tick()) return true;
    return MoGLTaskRunner::myInst && MoGLTaskRunner::myInst->hasTasks();
}

void drawLayoutView() {
    // A project still loading shows nothing yet, not the closed one's frame.
    if (!gOpenGLDrawable || !MoAnimePlayer::exists() || !gController.getProject() ||
        gController.isProjectLoading()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFlush();
        return;
    }
    if (gGLDisplayEnabled) {
        if (MoLayoutCore* core = canvasCore()) core->renderFrame();
    }
    glFlush();
    MoCheckGLError();
}
