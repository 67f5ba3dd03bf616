// Animation thumbnails rendered off screen by the GL task, from the fixture
// scene, and the preview exporter's capture rectangle and frame handling.

#include "tests/app/export/RenderJobScene.h"

#include "app/views/source/AnimeThumbnilRender.h"
#include "app/editing/MoController.h"
#include "app/export/MoPreviewExporter.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

class ThumbnailTest : public RenderJobScene {
protected:
    void SetUp() override {
        RenderJobScene::SetUp();
        gController.project = project;
        MoAnimePlayer::instance()->change(nullptr);
        sceneTurn = turn;
        // The list shows every animation of the project: the scene's, and
        // those of a stage pack whose animation is current.
        stage = new MoAnimePack();
        stage->name = u"stage";
        stage->path = u"stage.moae";
        project->addAnimePack(stage);
        stageMain = stage->createAnime(u"Main", true, false);
        project->setCurrentAnime(stageMain);
    }
    void TearDown() override {
        RenderJobScene::TearDown();
        gController.project = nullptr;
    }
    // Queues the task and runs one render pass.
    void run(AnimeThumbnilRender* task) {
        MoGLTaskRunner::myInst->Add(task);
        gGLViewManager->RenderView(0, false);
        EXPECT_FALSE(MoGLTaskRunner::myInst->isLive(task->getId()));
    }

    MoAnimePack* stage = nullptr;
    MoAnime* sceneTurn = nullptr;
    MoAnime* stageMain = nullptr;
};

TEST_F(ThumbnailTest, RendersFrameZeroOfEveryAnimationOnceAndRestoresThePlayer) {
    MoAnimePlayer::instance()->change(stageMain);
    auto* task = new AnimeThumbnilRender();   // the runner only unlinks it
    task->setAutoDelete(false);
    task->thumbSize = MoIntPoint{0, 48};
    run(task);

    // The current pack's own animation too; the scene's setup animation gets none.
    ASSERT_EQ(task->results.size(), 2u);
    EXPECT_EQ(task->results[0].first, sceneTurn);
    EXPECT_EQ(task->results[1].first, stageMain);
    EXPECT_EQ(stageMain->thumbnail, task->results[1].second);
    TBitmap* picture = task->results[0].second;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(sceneTurn->thumbnail, picture);
    EXPECT_EQ(MoAnimePlayer::instance()->anime(), stageMain);
    // The 128 x 96 canvas at row height 48.
    ASSERT_EQ(picture->Width(), 64);
    ASSERT_EQ(picture->Height(), 48);

    // Frame 0 of "Turn" over the capture's grey: the pale yellow disc, the
    // diamond's red quarter, grey corners.
    const auto channels = [&](int x, int y) {
        const TAlphaColor c = picture->Pixel(x, y);
        return std::array<int, 4>{int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), int(c >> 24)};
    };
    for (auto [x, y] : {std::pair{1, 1}, {62, 1}, {1, 46}, {62, 46}}) {
        const auto c = channels(x, y);
        EXPECT_NEAR(c[0], 128, 2) << x << "," << y;
        EXPECT_NEAR(c[1], 128, 2) << x << "," << y;
        EXPECT_NEAR(c[2], 128, 2) << x << "," << y;
        EXPECT_EQ(c[3], 255);
    }
    int yellow = 0, red = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto c = channels(x, y);
            yellow += c[0] > 200 && c[1] > 200 && c[2] < 200;
            red += c[0] > 200 && c[1] < 80 && c[2] < 80;
        }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(red, 5);

    // A second run renders nothing new and lists the same picture.
    run(task);
    ASSERT_EQ(task->results.size(), 2u);
    EXPECT_EQ(task->results[0].second, picture);
    EXPECT_EQ(sceneTurn->thumbnail, picture);
    delete task;
}

TEST_F(ThumbnailTest, ThePlayerGoesBackToWhatItPlayed) {
    // No current animation and none playing: every animation is listed
    // still, and the player goes back to none.
    project->setCurrentAnime(nullptr);
    auto* task = new AnimeThumbnilRender();
    task->setAutoDelete(false);
    run(task);
    ASSERT_EQ(task->results.size(), 2u);
    EXPECT_EQ(sceneTurn->thumbnail, task->results[0].second);
    EXPECT_EQ(MoAnimePlayer::instance()->anime(), nullptr);
    // A project without animations lists none; the player goes back to
    // the animation it played.
    MoProject empty;
    gController.project = &empty;
    MoAnimePlayer::instance()->change(sceneTurn);
    run(task);
    EXPECT_TRUE(task->results.empty());
    EXPECT_EQ(MoAnimePlayer::instance()->anime(), sceneTurn);
    gController.project = project;
    delete task;
}

// The pass shows the player other animations: after it the canvas draws
// the frame the player showed (the timeline still reads it), not frame 0
// of a player switched back anew.
TEST_F(ThumbnailTest, APassLeavesTheCanvasAtTheFrameItShowed) {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->change(sceneTurn);
    // The canvas's own frame: the player evaluated and drawn, centred.
    const auto canvas = [&] {
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
        inPass([&] {
            const int w = int(width), h = int(height);
            glViewport(0, 0, w, h);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(-w / 2, w / 2, -h / 2, h / 2, -2048, 2048);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            player->update();
            player->draw(true);
            glFinish();
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        });
        return pixels;
    };
    player->setFrame(0);
    const std::vector<std::uint8_t> first = canvas();
    player->setFrame(7);
    const std::vector<std::uint8_t> seventh = canvas();
    ASSERT_NE(first, seventh) << "Turn moves between frames 0 and 7";

    auto* task = new AnimeThumbnilRender();
    task->setAutoDelete(false);
    task->thumbSize = MoIntPoint{0, 48};
    run(task);
    ASSERT_EQ(task->results.size(), 2u) << "both animations drawn, the player shown each";
    EXPECT_EQ(player->anime(), sceneTurn);
    EXPECT_FLOAT_EQ(player->decoder->currentFrame, 7.0f);
    const std::vector<std::uint8_t> after = canvas();
    EXPECT_TRUE(after == seventh) << "the canvas draws frame 7 again";

    TBitmap picture{int(width), int(height)};
    TBitmapData data;
    ASSERT_TRUE(picture.Map(TMapAccess::Write, data));
    for (int y = 0; y < data.Height; ++y)
        for (int x = 0; x < data.Width; ++x) {
            const std::uint8_t* p = &after[(std::size_t(data.Height - 1 - y) * data.Width + x) * 4];
            data.SetPixel(x, y, 0xFF000000u | TAlphaColor(p[0]) << 16 | TAlphaColor(p[1]) << 8 | p[2]);
        }
    picture.Unmap(data);
    std::filesystem::create_directories(std::filesystem::path(MO_ARTIFACT_DIR) / "gl");
    MoBitmapFiles::SaveToFile(picture, UnicodeString(MO_ARTIFACT_DIR "/gl/CanvasAfterThumbnailPass.png"));
    delete task;
}

TEST(ThumbnailSize, RowHeightKeepsTheCanvasAspect) {
    struct Case {
        MoIntPoint canvas, requested, expected;
    } cases[] = {
        {{320, 160}, {0, 96}, {192, 96}},
        {{320, 320}, {0, 16}, {16, 16}},
        {{128, 96}, {0, 0}, {128, 96}},
        {{320, 160}, {64, 10}, {64, 32}},   // wider than high: the width decides
        {{0, 0}, {0, 96}, {0, 0}},
    };
    for (const Case& c : cases) {
        const MoIntPoint size = AnimeThumbnilRender::ThumbnailSize(c.canvas, c.requested);
        EXPECT_EQ(size.x, c.expected.x) << c.canvas.x << "x" << c.canvas.y;
        EXPECT_EQ(size.y, c.expected.y) << c.canvas.x << "x" << c.canvas.y;
    }
}

TEST_F(ThumbnailTest, ExporterCaptureCoversTheExpandedCanvasAndKeepsThePlayersFrame) {
    MoAnime* anime = stage->createAnime(u"Wide", true, false);
    anime->settings.canvasSize = MoIntPoint{320, 240};
    anime->settings.pivot = MoVector2(0, 0);
    MoPreviewExporter exporter;
    const std::int32_t expansion[4] = {10, 0, 3, 0};
    exporter.SetTargetBitmapCanvasSize(expansion);
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->change(sceneTurn);
    inPass([&] {
        exporter.SetupCapture(anime);
        EXPECT_TRUE(exporter.IsSetUp());
        EXPECT_EQ(exporter.CaptureWidth(), 323);
        EXPECT_EQ(exporter.CaptureHeight(), 250);
        EXPECT_EQ(exporter.CaptureX(), 1);
        EXPECT_EQ(exporter.CaptureY(), -5);
        EXPECT_EQ(exporter.getBufferWidth(), 323);

        player->decoder->currentFrame = 12.6f;
        exporter.SetupCapture(nullptr);   // the player's animation
        EXPECT_EQ(exporter.CaptureWidth(), 128 + 3);
        exporter.RenderFrame(5);
        EXPECT_FLOAT_EQ(player->decoder->currentFrame, 12.0f);
        EXPECT_NE(exporter.getPixels(), nullptr);
        exporter.ReleaseBuffers();
    });
}

}  // namespace
