// Off-screen views: contexts share objects, any thread can draw under its
// own activation, and the read-back sees what was drawn.

#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

struct Pixel {
    unsigned char r, g, b, a;
};

Pixel readPixel(int x, int y) {
    Pixel p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

class EglViewTest : public testing::Test {
protected:
    void SetUp() override {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        ASSERT_NE(MoGLPlatform::Initialize(), 0);
    }

    std::unique_ptr<MoGLNativeView> makeView(MoGLNativeView* share, int w, int h) {
        auto view = MoGLPlatform::NewView();
        EXPECT_TRUE(view->CreateContext(MoGLPixelFormat{}, share));
        EXPECT_TRUE(view->CreateView(nullptr, 0, 0, w, h));
        return view;
    }
};

TEST_F(EglViewTest, DrawsIntoItsSurfaceWithDepthAndStencilOfTheCompatibilityProfile) {
    auto view = makeView(nullptr, 64, 32);
    ASSERT_TRUE(view->Activate());
    GLint depth = 0, stencil = 0, profile = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);

    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fixed-function immediate mode works.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0); glVertex2f(10, 0); glVertex2f(10, 10); glVertex2f(0, 10);
    glEnd();
    Pixel inside = readPixel(5, 5), outside = readPixel(40, 20);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.b, 0);
    EXPECT_EQ(outside.b, 255);
    view->Swap();
    view->Deactivate();
}

TEST_F(EglViewTest, SharedViewsSeeEachOthersTexturesAndAnotherThreadCanRender) {
    auto main = makeView(nullptr, 16, 16);
    auto sub = makeView(main.get(), 8, 8);
    ASSERT_TRUE(main->Activate());
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    main->Deactivate();

    bool isTexture = false;
    Pixel drawn{};
    std::thread render([&] {
        if (!sub->Activate())
            return;
        isTexture = glIsTexture(tex);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawn = readPixel(7, 7);
        sub->Deactivate();
    });
    render.join();
    EXPECT_TRUE(isTexture);
    EXPECT_EQ(drawn.g, 255);
}

TEST_F(EglViewTest, ResizedViewKeepsItsContextAndGetsTheNewSize) {
    auto view = makeView(nullptr, 10, 10);
    view->SetViewRect(0, 0, 40, 20);
    ASSERT_TRUE(view->Activate());
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(readPixel(39, 19).g, 255);   // outside the old 10 x 10 surface
    view->Deactivate();
}

// The start-up loads the driver on a thread of its own while the user
// interface thread builds the windows and then makes the first view.
TEST(EglDriverPreload, TheFirstViewDrawsOnceAnotherThreadLoadedTheDriver) {
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
    std::thread([] { MoGLPlatform::PreloadDriver(); }).join();
    ASSERT_NE(MoGLPlatform::Initialize(), 0);
    auto view = MoGLPlatform::NewView();
    ASSERT_TRUE(view->CreateContext(MoGLPixelFormat{}, nullptr));
    ASSERT_TRUE(view->CreateView(nullptr, 0, 0, 8, 8));
    ASSERT_TRUE(view->Activate());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(readPixel(4, 4).g, 255);
    view->Deactivate();
}

TEST(GlewResultTest, NoGlxDisplayCountsAsSuccessOnlyUnderEgl) {
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
    EXPECT_TRUE(MoGLPlatform::IsGlewInitSuccess(GLEW_OK));
    EXPECT_TRUE(MoGLPlatform::IsGlewInitSuccess(GLEW_ERROR_NO_GLX_DISPLAY));
    EXPECT_FALSE(MoGLPlatform::IsGlewInitSuccess(GLEW_ERROR_NO_GL_VERSION));
    MoGLOnScreen* before = MoSetGLOnScreen(MoGLQtOnScreen());
    MoGLPlatform::UseBackend(MoGLBackend::Qt);
    EXPECT_FALSE(MoGLPlatform::IsGlewInitSuccess(GLEW_ERROR_NO_GLX_DISPLAY));
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
    MoSetGLOnScreen(before);
}

}  // namespace
