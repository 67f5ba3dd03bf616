// The canvas as the view manager's main view: when a render cycle draws,
// what it draws without a project, OpenGL 1.4 or the display switch, the
// resize's one redraw, a reloaded image's, and a shader reload that the render thread serves.

#include "app/editing/MoController.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoCellMapTexture.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/gl/MoShaderMng.h"
#include "app/views/layout/MoLayoutView.h"
#include "tests/app/editing/MoFakePreviewWindow.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <chrono>

namespace {

class LayoutViewTest : public LayoutGLScene {
protected:
    void SetUp() override { makeView(320, 240, true); }
    void TearDown() override {
        gGLDisplayEnabled = true;
        gOpenGLDrawable = true;
    }
    // Cycles until the view asks for nothing more; the number of frames.
    int drawsUntilIdle() {
        int draws = 0;
        while (draws < 5 && cycle()) ++draws;
        return draws;
    }
    bool black() const {
        for (std::size_t i = 0; i < frame.size(); i += 4)
            if (frame[i] || frame[i + 1] || frame[i + 2] || frame[i + 3] != 255) return false;
        return true;
    }
};

TEST_F(LayoutViewTest, WithoutAProjectEveryCycleDrawsBlack) {
    EXPECT_TRUE(layoutViewNeedsRedraw());
    EXPECT_TRUE(cycle());
    EXPECT_TRUE(black());
    EXPECT_TRUE(layoutViewNeedsRedraw()) << "no project: it keeps asking";

    open();
    EXPECT_GE(drawsUntilIdle(), 1);
    EXPECT_FALSE(black());
    gOpenGLDrawable = false;   // the start-up check found less than OpenGL 1.4
    core.updateView();
    EXPECT_TRUE(cycle());
    EXPECT_TRUE(black());
}

// While the next project loads (current only for its loading code), the
// canvas draws black rather than keep the closed project's last frame.
TEST_F(LayoutViewTest, AProjectStillLoadingDrawsBlack) {
    open();
    drawsUntilIdle();
    ASSERT_FALSE(black());
    MoProject* shown = gController.getProject();
    gController.SetCurrentProject(new MoProject(), true);
    EXPECT_TRUE(layoutViewNeedsRedraw());
    EXPECT_TRUE(cycle());
    EXPECT_TRUE(black());
    gController.SetCurrentProject(shown, false);   // the loaded one goes, the scene's shows again
    EXPECT_GE(drawsUntilIdle(), 1);
    EXPECT_FALSE(black());
}

TEST_F(LayoutViewTest, AResizeWhileStoppedRedrawsOnce) {
    open();
    drawsUntilIdle();
    MoFakePreviewWindow preview;
    preview.show();
    host->SetImageRect(TRectF(0, 0, 200, 100));
    EXPECT_TRUE(preview.needsRedraw) << "the preview window draws again too";
    width = 200;
    height = 100;
    EXPECT_EQ(drawsUntilIdle(), 1);
    EXPECT_EQ(frame.size(), 200u * 100 * 4);

    // Playing, every cycle draws.
    MoAnimePlayer::instance()->playing = true;
    EXPECT_TRUE(cycle());
    EXPECT_TRUE(cycle());
    MoAnimePlayer::instance()->playing = false;
}

TEST_F(LayoutViewTest, TheDisplaySwitchKeepsTheCanvasFromDrawing) {
    open();
    drawsUntilIdle();
    gGLDisplayEnabled = false;
    core.updateView();
    EXPECT_TRUE(cycle());
    EXPECT_TRUE(core.redrawRequested) << "no canvas frame was drawn";
    gGLDisplayEnabled = true;
    EXPECT_EQ(drawsUntilIdle(), 1);
    EXPECT_FALSE(core.redrawRequested);
}

TEST_F(LayoutViewTest, AReloadedCellMapImageRedrawsOnce) {
    MoCellMapTexture image;
    image.project = project;
    MoAnimePlayer::instance()->redrawRequested = false;
    image.reload(nullptr);
    EXPECT_FALSE(MoAnimePlayer::instance()->redrawRequested) << "no current animation: nothing asked";

    open();
    drawsUntilIdle();
    MoFakePreviewWindow preview;
    preview.show();
    image.reload(nullptr);
    EXPECT_TRUE(preview.needsRedraw);
    EXPECT_EQ(drawsUntilIdle(), 1);
}

TEST_F(LayoutViewTest, PendingTasksAndShaderReloadsDraw) {
    open();
    drawsUntilIdle();
    struct Once : MoGLTask {
        void Execute() override { setDone(); }
    };
    // The first display makes the runner; one made by a test before is gone.
    if (!MoGLTaskRunner::myInst) MoGLTaskRunner::myInst = new MoGLTaskRunner();
    MoGLTaskRunner::myInst->Add(new Once());
    EXPECT_EQ(drawsUntilIdle(), 1) << "the task is stepped in the frame it asked for";

    // The render thread draws for the reload, so it returns long before
    // the ten seconds after which it would give up.
    gGLViewManager->BeginThread();
    const auto start = std::chrono::steady_clock::now();
    MoShaderMng::GetSelf()->Reload();
    const auto waited = std::chrono::steady_clock::now() - start;
    gGLViewManager->EndThread();
    EXPECT_FALSE(MoShaderMng::GetSelf()->IsNeedUpdate());
    EXPECT_LT(waited, std::chrono::seconds(5));
}

} // namespace
