// On screen under X: two GL views laid over two controls of one form, both
// drawn by the render thread, seen on the screen; and an exit() while a view
// is shown and drawn.

#include "tests/app/gl/MoGLWidgetHost.h"
#include "app/gl/MoGLViewManager.h"
#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <cstdlib>

namespace {

void pumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(GLScreenTest, RenderThreadDrawsTwoViewsOverTheirControls) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
    static int argc = 1;
    static char name[] = "test_gl_screen";
    static char* argv[] = {name, nullptr};
    MoGLPlatform::PrepareApplication();
    QApplication app(argc, argv);
    MoSetGLOnScreen(MoGLQtOnScreen());
    MoGLPlatform::UseBackend(MoGLBackend::Qt);

    QWidget form;
    form.setGeometry(40, 40, 320, 160);
    form.setStyleSheet("background: white");
    QWidget left(&form), right(&form);
    left.setGeometry(10, 20, 140, 120);
    right.setGeometry(170, 20, 140, 120);
    form.show();
    pumpFor(100);

    MoGLWidgetHost leftHost(&left), rightHost(&right);
    std::atomic<int> leftDraws{0}, rightDraws{0};
    auto clearTo = [](float r, float g, float b, std::atomic<int>& count) {
        return [r, g, b, &count] {
            glClearColor(r, g, b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ++count;
        };
    };
    auto always = [] { return true; };
    auto noResize = [](int, int) {};
    auto nothing = [] {};
    ASSERT_TRUE(MoGLViewManager::Init(&leftHost, always, clearTo(1, 0, 0, leftDraws), noResize, nothing));
    ASSERT_TRUE(gGLViewManager->InitSub(&rightHost, 3, always, clearTo(0, 0, 1, rightDraws), noResize, nothing));
    gGLViewManager->OpenView(0);
    gGLViewManager->OpenView(3);
    gGLViewManager->BeginThread();
    // The first pass loads GLEW and the shaders; then both views redraw.
    QElapsedTimer waited;
    waited.start();
    while ((leftDraws < 2 || rightDraws < 2) && waited.elapsed() < 10000)
        pumpFor(20);
    pumpFor(200);
    EXPECT_GT(leftDraws, 0);
    EXPECT_GT(rightDraws, 0);
    // Taken while the render thread keeps drawing, as a user would see it.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    gGLViewManager->EndThread();
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixelColor(origin + QPoint(x, y)); };
    EXPECT_EQ(at(80, 80), QColor(255, 0, 0));
    EXPECT_EQ(at(11, 21), QColor(255, 0, 0));
    EXPECT_EQ(at(240, 80), QColor(0, 0, 255));
    EXPECT_EQ(at(309, 139), QColor(0, 0, 255));
    EXPECT_EQ(at(160, 80), QColor(255, 255, 255));   // between the views
    EXPECT_EQ(at(80, 5), QColor(255, 255, 255));     // above them

    gGLViewManager->Destroy();
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
}

// A view made while its form is hidden (as the tool windows make theirs)
// and drawn only when its owner has something new to show (as a preview
// standing still): its first frame is drawn at the view's size, and so is
// the first one after the view shrank (which uncovers nothing), with no
// other frame asked for. Each frame paints the top-right quarter of the
// size the view last reported blue over red.
TEST(GLScreenTest, AViewDrawnOnDemandShowsItsSizeFromTheFirstFrameOn) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
    static int argc = 1;
    static char name[] = "test_gl_screen";
    static char* argv[] = {name, nullptr};
    MoGLPlatform::PrepareApplication();
    QApplication app(argc, argv);
    MoSetGLOnScreen(MoGLQtOnScreen());
    MoGLPlatform::UseBackend(MoGLBackend::Qt);

    QWidget form;
    form.setGeometry(40, 40, 300, 240);
    form.setStyleSheet("background: white");
    QWidget image(&form);
    image.setGeometry(10, 10, 256, 192);
    MoGLWidgetHost host(&image);
    std::atomic<bool> due{true};
    std::atomic<int> draws{0}, width{0}, height{0};
    auto draw = [&] {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(width / 2, height / 2, width - width / 2, height - height / 2);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ++draws;
    };
    auto resize = [&](int w, int h) {
        width = w;
        height = h;
    };
    ASSERT_TRUE(MoGLViewManager::Init(&host, [&] { return due.exchange(false); }, draw, resize, [] {}));
    gGLViewManager->OpenView(0);
    // The window system has shown the form before the first pass.
    form.show();
    pumpFor(300);
    gGLViewManager->BeginThread();
    // Drawn, then left alone long enough for any frame the view adds.
    const auto drawnAndStill = [&](int drawn) {
        QElapsedTimer waited;
        waited.start();
        while (draws <= drawn && waited.elapsed() < 10000)
            pumpFor(20);
        pumpFor(500);
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    };
    const auto at = [&](const QImage& shot, int x, int y) { return shot.pixelColor(image.mapToGlobal(QPoint(x, y))); };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    QImage shot = drawnAndStill(0);
    EXPECT_EQ(at(shot, 2, 2), red);
    EXPECT_EQ(at(shot, 253, 2), blue) << "the first frame's top-right corner";
    EXPECT_EQ(at(shot, 253, 189), red) << "the first frame's bottom-right corner";
    EXPECT_EQ(at(shot, 2, 189), red);

    const int before = draws;
    image.setGeometry(10, 10, 200, 150);
    due = true;   // the owner draws its new size once
    shot = drawnAndStill(before);
    EXPECT_EQ(at(shot, 197, 2), blue) << "the top-right corner after the view shrank";
    EXPECT_EQ(at(shot, 197, 147), red) << "the bottom-right corner after the view shrank";
    EXPECT_EQ(at(shot, 2, 2), red);

    gGLViewManager->EndThread();
    gGLViewManager->Destroy();
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
}

// Shows a view on a form, lets the render thread draw it and calls exit(1),
// as a fatal error path or a library may, without the main form's close.
[[noreturn]] void exitWithAViewDrawn() {
    static int argc = 1;
    static char name[] = "test_gl_screen";
    static char* argv[] = {name, nullptr};
    MoGLPlatform::PrepareApplication();
    new QApplication(argc, argv);   // as in the program: it lives to the end
    MoSetGLOnScreen(MoGLQtOnScreen());
    MoGLPlatform::UseBackend(MoGLBackend::Qt);
    auto* form = new QWidget;
    form->setGeometry(40, 40, 200, 120);
    auto* image = new QWidget(form);
    image->setGeometry(10, 10, 180, 100);
    form->show();
    pumpFor(100);
    auto* host = new MoGLWidgetHost(image);
    static std::atomic<int> draws{0};
    auto draw = [] {
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ++draws;
    };
    if (!MoGLViewManager::Init(host, [] { return true; }, draw, [](int, int) {}, [] {}))
        std::_Exit(3);
    gGLViewManager->OpenView(0);
    gGLViewManager->BeginThread();
    QElapsedTimer waited;
    waited.start();
    while (draws < 3 && waited.elapsed() < 10000)
        pumpFor(20);
    std::exit(draws >= 3 ? 1 : 2);
}

// The exit handlers of Qt and the GL driver ran while the render thread
// drew on, and static destruction then destroyed the views' windows after
// Qt's own globals: the process ended by a signal instead of its status.
TEST(GLScreenDeathTest, ExitWithAViewDrawnEndsWithItsStatus) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithAViewDrawn(), testing::ExitedWithCode(1), "");
}

}  // namespace
