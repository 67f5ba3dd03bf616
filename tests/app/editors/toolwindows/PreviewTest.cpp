// The preview window: the zoom fitted to the canvas and its status, play
// and loop over the play range, setup animations ignored, the player host's
// answers, and the scene drawn through slot 3 off screen (EGL), read back
// over the background colour; the render thread drawing while the window
// changes (run it under ThreadSanitizer too).

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoGroupAnimeState.h"
#include "app/playback/MoPlayerHost.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Fixture that builds its parts in dependency order: options, shell, texts, GL manager, texture
// manager, player, project, and the window last. TearDown takes the window and project down while
// the GL manager still exists. turn and setup point into the project's packs, so they dangle once
// the project is deleted.
class Preview : public testing::Test {
protected:
    void SetUp() override {
        // The guard matters because SetUp runs for each test, while the application object lives
        // across all tests in the process.
        if (!Application->Initialized()) Application->Initialize();
        // The global points at a member of the fixture, so TearDown has to clear it before the
        // fixture goes.
        gOptions = &options;
        ensureProductDataFolder(false);
        GxGuiShell::InitParam shellParam;
        ASSERT_TRUE(GxGuiShell::Init(shellParam));
        texts = std::make_unique<GxTestTexts>();
        // EGL is chosen before Init so that the manager starts on contexts that need no window on
        // a screen.
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        ASSERT_TRUE(MoGLViewManager::Init(&mainView, [] { return false; }, [] {}, [](int, int) {}, [] {}));
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, false);   // the first pass checks the GL and sets the layer up
        MoGLTextureManager::instance();   // the images queue their textures as the project loads
        MoAnimePlayer::instance();          // the program makes it at its start; the view never does
        const std::string path = std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/playback/scene/scene.mopj";
        project = new MoProject(UnicodeString(path.c_str()));
        gController.project = project;
        ASSERT_TRUE(moLoadFixtureProject(*project));
        // The conditional picks which pointer receives the animation. If a pack holds several of
        // one kind, the last one visited wins.
        for (const auto& [name, pack] : project->animepacks_)
            for (const auto& [animeName, anime] : pack->animes_) (anime->isSetup ? setup : turn) = anime;
        ASSERT_NE(turn, nullptr);
        ASSERT_NE(setup, nullptr);
        preview = std::make_unique<TMoPreview>(nullptr);
    }
    void TearDown() override {
        // gtest calls TearDown even after a failed assertion in SetUp, hence the null checks. The
        // render thread stops first, so it can't draw a window or project that is being destroyed.
        if (gGLViewManager) gGLViewManager->EndThread();
        preview.reset();
        // The player outlives each test, so it must let go of the animation before the project
        // that owns it is deleted.
        MoAnimePlayer::instance()->change(nullptr);
        gController.project = nullptr;
        delete project;
        // Deleting GL textures needs a living context. This pass therefore sits between the
        // deletion of the project and Destroy.
        if (gGLViewManager) {
            gGLViewManager->RenderView(0, true);   // the project's textures go
            gGLViewManager->Destroy();
        }
        MoGLTextureManager::destroy();
        texts.reset();
        GxGuiShell::Destroy();
        GxGuiShell::ResetForTest();
        gOptions = nullptr;
    }
    // One pass of slot 3, then its picture, top row first (RGBA).
    std::vector<std::uint8_t> draw(int& width, int& height) {
        gGLViewManager->RenderView(3, false);
        // Held until the function returns, so the context work and the read of the slot's size
        // happen under one lock.
        MoGLContextLock lock;
        OpenGLContext& slot = gGLViewManager->Slot(3);
        width = slot.width;
        height = slot.height;
        std::vector<std::uint8_t> bottomUp(std::size_t(width) * height * 4), picture(bottomUp.size());
        EXPECT_TRUE(slot.Activate());
        // Waits until the GL has carried out the pending drawing commands before the pixels are
        // read.
        glFinish();
        // Rows are packed without padding, which is the layout the width * height * 4 buffer
        // assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        slot.Deactivate();
        // glReadPixels delivers the bottom row first. With a height of 192, picture row 0 is
        // copied from row 191 of the buffer.
        for (int y = 0; y < height; ++y)
            std::copy_n(&bottomUp[std::size_t(height - 1 - y) * width * 4], std::size_t(width) * 4,
                        &picture[std::size_t(y) * width * 4]);
        return picture;
    }

    MoOptions options;
    std::unique_ptr<GxTestTexts> texts;
    // The manager gets this host's address in Init, so it must stay alive until TearDown has
    // called Destroy.
    MoGLOffscreenHost mainView{64, 64};
    // Owned by the fixture and deleted in TearDown, after the window and the player have let go of
    // its animations.
    MoProject* project = nullptr;
    MoAnime* turn = nullptr;
    MoAnime* setup = nullptr;
    std::unique_ptr<TMoPreview> preview;
};

TEST_F(Preview, TheZoomFitsTheCanvasBetweenTwoHundredFortyAndEightThousandPixels) {
    // Index 7 is 100 %, 9 is 200 % and 10 is 300 %. A canvas of 100 gives 200 pixels at index 9,
    // still under 240, and 300 at index 10.
    EXPECT_EQ(fitZoomIndex(100, 100, 7, 1, 0, 48), 10);
    // At index 10 the canvas would need 12000 pixels, above the 8192 limit. Index 9 needs 8000, or
    // 8048 with the 48 of chrome, and fits.
    EXPECT_EQ(fitZoomIndex(4000, 4000, 10, 1, 0, 48), 9);
    // This start index and the 99 below lie outside the table of zooms, so the function has to
    // bring them into range itself.
    EXPECT_EQ(fitZoomIndex(1, 1, -3, 1, 0, 0), 14) << "the largest when nothing fits";
    EXPECT_EQ(fitZoomIndex(1000000, 1000000, 99, 1, 0, 0), 0) << "the smallest when nothing fits";
    EXPECT_EQ(fitZoomIndex(100000, 10, 3, 1, 0, 0), 14) << "too short wins over too wide";
    // Too wide at 2x and too short at 1.5x: the answer comes, the lower bound kept.
    EXPECT_EQ(fitZoomIndex(99999, 96, 9, 1, 0, 48), 9);
    EXPECT_EQ(fitZoomIndex(99999, 96, 7, 1, 0, 48), 9);
    struct Case {
        const char* what;
        MoIntPoint canvas;
        int startIndex;
        int index;
        int clientWidth, clientHeight;
        const char16_t* status;
        bool zoomInEnabled;
    } cases[] = {
        {"at 100 %", {320, 240}, 7, 7, 320, 288, u"(100%) 320 x 240", true},
        {"raised until both sides reach 240", {100, 100}, 7, 10, 300, 348, u"(300%) 100 x 100", true},
        {"lowered below 8192", {4000, 4000}, 10, 9, 8000, 8048, u"(200%) 4000 x 4000", false},
    };
    EXPECT_EQ(preview->chromeHeight(), 48);
    for (const Case& c : cases) {
        // The zoom has no direct setter here, so the start index is reached in single steps from
        // wherever the previous case left it.
        SCOPED_TRACE(c.what);
        while (preview->zoomIndex() < c.startIndex) preview->zoomIn();
        while (preview->zoomIndex() > c.startIndex) preview->zoomOut();
        turn->settings.canvasSize = c.canvas;
        // Showing the animation already shown changes nothing, so it is taken away first. Setting
        // it again then makes the window fit the zoom to the new canvas size.
        preview->OnChangeAnimation(nullptr);
        preview->OnChangeAnimation(turn);
        EXPECT_EQ(preview->zoomIndex(), c.index);
        EXPECT_EQ(preview->ClientWidth(), c.clientWidth);
        EXPECT_EQ(preview->ClientHeight(), c.clientHeight);
        EXPECT_EQ(preview->MOPreviewSubStatus->Text(), c.status);
        // Zoom in is off for the 4000 canvas because the next step, 300 %, would need 12000
        // pixels.
        EXPECT_EQ(gGxGuiShell->IsCommandEnabled(u"PreviewZoomIn"), c.zoomInEnabled);
    }
    // The last case left a canvas of 4000 x 4000, and a zero width must not replace it.
    preview->OnChangeAnimationCanvasSize({0, 50});
    EXPECT_EQ(preview->canvasWidth(), 4000) << "a size of 0 keeps the one in use";
}

TEST_F(Preview, PlayingStopsAtTheLastFrameWithoutLoopAndIgnoresSetupAnimations) {
    preview->OnChangeAnimation(turn);
    // Its address serves as the mark of identity: the same pointer afterwards means the window did
    // not start over with another animation.
    MoGroupAnimeState* decoder = preview->decoder();
    ASSERT_NE(decoder, nullptr);
    preview->OnChangeAnimation(setup);
    EXPECT_EQ(preview->decoder(), decoder) << "a setup animation changes nothing";
    preview->OnChangeAnimation(turn);
    EXPECT_EQ(preview->decoder(), decoder) << "nor the animation shown";
    // The larger of the two frames, so the expected end holds even when the end frame is set
    // before the start frame.
    const int last = std::max(turn->settings.startFrame, turn->settings.endFrame);
    struct Case {
        const char* what;
        bool loop;
        bool range;
        float expected;
        bool playing;
    } cases[] = {
        {"without loop: stops at the last frame", false, false, float(last), false},
        {"with loop: back to the first", true, false, float(turn->settings.startFrame), true},
        {"the player's play range, without loop", false, true, 4.0f, false},
    };
    MoAnimePlayer* player = MoAnimePlayer::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->setPlayRange(c.range, 2, 4);
        preview->setLoop(c.loop);
        // Frame 0 lies before the range 2 to 4, so play() has to move the position into the range,
        // which the check after it confirms.
        decoder->currentFrame = 0;
        preview->play();
        EXPECT_GE(decoder->currentFrame, c.range ? 2.0f : 0.0f);
        // Forty half steps cover 20 frames. With the range, playback from 2 reaches 4 after four
        // steps, and the remaining calls must leave a stopped player where it is.
        for (int i = 0; i < 40; ++i) preview->advance(0.5f);
        EXPECT_EQ(preview->isPlaying(), c.playing);
        if (!c.playing) {
            EXPECT_EQ(decoder->currentFrame, c.expected);
        }
        // After 20 looped frames the position depends on the length of the animation. Putting it
        // on the last frame makes the wrap exact: one more frame must land on the first.
        if (c.loop) {
            decoder->currentFrame = float(last);
            preview->advance(1);
            EXPECT_EQ(decoder->currentFrame, c.expected);
        }
        preview->stop();
    }
    // The player is shared by all tests in the process, so its play range is switched off again.
    player->setPlayRange(false, 0, 0);
}

TEST_F(Preview, TheSceneIsDrawnOverTheBackgroundColourAndThePlayerAsksTheWindow) {
    options.previewSettings.bgColor = MoRgba<unsigned char>(0x20, 0x30, 0x40, 255);
    preview->OnChangeAnimation(turn);
    // The reference picture scene-turn-5.png shows this frame.
    preview->decoder()->currentFrame = 5;
    preview->Show();
    ASSERT_TRUE(preview->glReady());
    int width = 0, height = 0;
    std::vector<std::uint8_t> frame = draw(width, height);
    // At 150 % the height would be 144 + 48 = 192, under 240. At 200 % it is 192 + 48 = 240, so
    // the fit settles there and the slot is twice the canvas in both directions.
    ASSERT_EQ(width, 256) << "the canvas of 128 x 96 at 200 %";
    ASSERT_EQ(height, 192);
    TBitmap want;
    MoBitmapFiles::LoadFromFile(want, UnicodeString((std::string(std::getenv("MOTILOOM_TEST_DATA")) +
                                                    "/playback/scene-turn-5.png").c_str()));
    ASSERT_EQ(want.Width(), 128);
    const auto at = [&](int x, int y) { return &frame[(std::size_t(y) * width + x) * 4]; };
    // Accepts a difference of up to 24 in each of red, green and blue. Alpha is not compared.
    const auto near = [](const std::uint8_t* got, TAlphaColor colour) {
        const TAlphaColorRec c(colour);
        return std::abs(got[0] - c.R()) <= 24 && std::abs(got[1] - c.G()) <= 24 && std::abs(got[2] - c.B()) <= 24;
    };
    EXPECT_TRUE(near(at(0, 0), 0xFF203040)) << "the corner shows the background";
    EXPECT_TRUE(near(at(width - 1, height - 1), 0xFF203040));
    // The centre of a part: a reference pixel that differs from the ground
    // and whose neighbours share its colour.
    int probes = 0, matches = 0;
    // Samples every third pixel and stays two pixels inside the border, so the 5 x 5 neighbourhood
    // read below never leaves the 128 x 96 reference.
    for (int y = 2; y + 2 < 96; y += 3)
        for (int x = 2; x + 2 < 128; x += 3) {
            const TAlphaColor colour = want.Pixel(x, y);
            // The mask drops alpha, so a background pixel is skipped whatever its opacity.
            if ((colour & 0x00FFFFFF) == 0x203040) continue;
            bool flat = true;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) flat = flat && want.Pixel(x + dx, y + dy) == colour;
            if (!flat) continue;
            ++probes;
            // A reference pixel covers a 2 x 2 block at 200 %. Reference pixel (10, 20) is
            // therefore looked up at (21, 41) in the drawn frame.
            matches += near(at(2 * x + 1, 2 * y + 1), colour);
        }
    // Without this floor a blank reference would pass, since zero matches equal zero probes.
    ASSERT_GT(probes, 20) << "the reference shows parts";
    EXPECT_EQ(matches, probes) << "the parts' colours at their places";

    // The picture of the window with its frame in the image control.
    TBitmap shown(width, height);
    TBitmapData pixels;
    ASSERT_TRUE(shown.Map(TMapAccess::Write, pixels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = at(x, y);
            // Turns the bytes R, G, B into one opaque ARGB word: 0x20, 0x30, 0x40 become
            // 0xFF203040.
            pixels.SetPixel(x, y, 0xFF000000u | TAlphaColor(p[0]) << 16 | TAlphaColor(p[1]) << 8 | p[2]);
        }
    shown.Unmap(pixels);
    const std::filesystem::path artifacts(MO_ARTIFACT_DIR);
    std::filesystem::create_directories(artifacts / "gl");
    std::filesystem::create_directories(artifacts / "forms");
    MoBitmapFiles::SaveToFile(shown, UnicodeString((artifacts / "gl" / "MoPreview.png").string().c_str()));
    // The bitmap is a local that lives to the end of the test, longer than the window, which is
    // reset further down.
    preview->OpenGLDrawer->SetBitmap(&shown);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(MoUiTest::GrabToPng(preview.get(), UnicodeString((artifacts / "forms" / "MoPreview.png").string().c_str())));

    // The player's questions reach the window while it lives.
    MoPlayerHost& host = MoGetPlayerHost();
    // The pass made by draw() has used up the earlier request, so nothing is due until the player
    // asks again.
    EXPECT_FALSE(preview->previewNeedsRedraw()) << "drawn, not playing";
    MoAnimePlayer::instance()->requestRedraw();
    EXPECT_TRUE(preview->previewNeedsRedraw());
    draw(width, height);
    EXPECT_FALSE(preview->previewNeedsRedraw()) << "once";
    preview->play();
    EXPECT_TRUE(host.previewPlaying());
    // The host reference outlives the window, and its answers must fall back to false instead of
    // reaching a destroyed form.
    preview.reset();
    EXPECT_FALSE(host.previewPlaying());
    EXPECT_FALSE(host.previewRendering());
}

// What it shares with every tool window: placed at the mouse only while
// hidden, the Show command's check mark, Escape and Close only hiding it
// (its view drawing no more); and what is its own in a workspace layout:
// left and top taken, the size left to the canvas, the zoom flag carried,
// the visibility applied when TimerShow fires.
TEST_F(Preview, ItOpensAndHidesAsEveryToolWindowAndTakesOnlyItsPlaceFromALayout) {
    preview->OnChangeAnimation(turn);
    // Checks the window's state, the view's state and the command's check mark together, since
    // each way of showing or hiding must keep the three in step.
    const auto shown = [this](bool visible) {
        EXPECT_EQ(preview->Visible(), visible);
        EXPECT_EQ(preview->previewVisible(), visible) << "the view draws while shown";
        EXPECT_EQ(gGxGuiShell->IsCommandChecked(u"ShowPreview"), visible);
    };
    MoSetMousePos(TPointF(300, 200));
    preview->Open(true);
    shown(true);
    EXPECT_EQ(preview->Left(), 300);
    EXPECT_EQ(preview->Top(), 200);
    preview->SetLeft(50);
    // The mouse moves elsewhere so that a wrong second placement would show as 400 instead of 50.
    MoSetMousePos(TPointF(400, 300));
    preview->Open(true);
    EXPECT_EQ(preview->Left(), 50) << "a shown window stays where it is";
    MoUiTest::KeyPress(preview.get(), vkEscape);
    shown(false);
    // Opened without placement: the mouse is still at 400, 300, yet the window comes back at 50.
    preview->Open(false);
    shown(true);
    EXPECT_EQ(preview->Left(), 50);
    preview->Close();
    shown(false);

    // Taken before the layout is applied, because the 900 x 800 in the record must not change
    // them.
    const int width = preview->Width(), height = preview->Height();
    MoPreviewWindowSettings record;
    record.size = MoRectOf<int>(10, 20, 900, 800);
    record.isVisible = true;
    record.isFullScreen = true;
    preview->SetWindowSettings(&record);
    EXPECT_EQ(preview->Left(), 10);
    EXPECT_EQ(preview->Top(), 20);
    EXPECT_FALSE(preview->Visible()) << "shown by the timer, not at once";
    // Runs the event loop for 700 ms, which gives TimerShow time to fire.
    MoUiTest::ProcessEvents(700);
    shown(true);
    MoWindowSettings back;
    preview->GetWindowSettings(&back);
    EXPECT_EQ(back.size, MoRectOf<int>(10, 20, width, height)) << "the size follows the canvas";
    EXPECT_TRUE(back.isVisible);
    EXPECT_TRUE(back.isFullScreen) << "carried through, never applied";
    preview->ResetWindowSettings();
    // Reset moves the window at once but leaves it visible until the timer has fired, the same
    // delay as when a layout shows it.
    EXPECT_TRUE(preview->Visible());
    MoUiTest::ProcessEvents(700);
    shown(false);
    preview->GetWindowSettings(&back);
    EXPECT_EQ(back.size, MoRectOf<int>(120, 120, width, height));
    EXPECT_FALSE(back.isFullScreen);
}

// The view's callbacks reach the window that lives: one made while another
// still lived keeps its view when the other goes.
TEST_F(Preview, AWindowMadeBeforeTheOldOneWentIsTheOneItsViewAsks) {
    auto next = std::make_unique<TMoPreview>(nullptr);
    preview.reset();
    // Destroying the older window must not clear the global that the newer one has already taken
    // over.
    EXPECT_EQ(gPreviewForm, next.get());
    preview = std::move(next);
    preview->OnChangeAnimation(turn);
    preview->Show();
    ASSERT_TRUE(preview->glReady());
    EXPECT_TRUE(gGLViewManager->Slot(3).needsRender()) << "the shown window asks to be drawn";
}

TEST_F(Preview, TheRenderThreadDrawsWhileTheWindowChanges) {
    preview->OnChangeAnimation(turn);
    preview->Show();
    preview->play();
    // From here until EndThread, drawing happens on another thread while this one keeps changing
    // the window.
    gGLViewManager->BeginThread();
    // The periods 3, 5 and 7 drift against each other, so zoom, canvas size and rebuild meet in
    // changing combinations. The window is hidden from step 10 to 14 and has no animation from
    // step 20 to 24.
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) preview->zoomIn();
        if (i % 3 == 1) preview->zoomOut();
        if (i % 5 == 0) preview->OnChangeAnimationCanvasSize({128 + i, 96});
        if (i % 7 == 0) preview->rebuild();
        MoAnimePlayer::instance()->requestRedraw();
        if (i == 10) preview->Hide();
        if (i == 15) preview->Show();
        if (i == 20) preview->OnChangeAnimation(nullptr);
        if (i == 25) preview->OnChangeAnimation(turn);
        MoUiTest::ProcessEvents();
        // Thirty pauses of 8 ms give the render thread at least 240 ms to overlap with the
        // changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    gGLViewManager->EndThread();
    // The animation came back at step 25, so a decoder should exist. The main check is that the
    // loop ends without a crash, a deadlock or a reported race.
    EXPECT_TRUE(preview->isPlaying() || preview->decoder());
}

}  // namespace
