// On-screen views under X: a GL surface laid over a rectangle of a form,
// drawn from another thread and seen on the screen, with its mouse input
// handed to a sink.

#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <link.h>
#include <string>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

QApplication* guiApp() {
    static int argc = 1;
    static char name[] = "test_glplatform_screen";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        MoGLPlatform::PrepareApplication();
        return new QApplication(argc, argv);
    }();
    return app;
}

void pumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Recorder : MoGLInputSink {
    std::vector<MoGLMouseInput> inputs;
    void glViewInput(const MoGLMouseInput& in) override { inputs.push_back(in); }
};

// A form that keeps the keys it is given.
struct KeyForm : QWidget {
    std::vector<std::pair<QEvent::Type, int>> keys;
    void keyPressEvent(QKeyEvent* e) override { keys.push_back({e->type(), e->key()}); }
    void keyReleaseEvent(QKeyEvent* e) override { keys.push_back({e->type(), e->key()}); }
};

class QtViewTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
        guiApp();
        MoSetGLOnScreen(MoGLQtOnScreen());
        MoGLPlatform::UseBackend(MoGLBackend::Qt);
        ASSERT_NE(MoGLPlatform::Initialize(), 0);
        form = std::make_unique<KeyForm>();
        form->setGeometry(50, 50, 200, 120);
        form->setStyleSheet("background: white");
        form->show();
        pumpFor(100);
        view = MoGLPlatform::NewView();
        ASSERT_TRUE(view->CreateContext(MoGLPixelFormat{}, nullptr));
        ASSERT_TRUE(view->CreateView(form.get(), 20, 10, 100, 60));
        pumpFor(100);
    }

    void TearDown() override {
        view.reset();
        form.reset();
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
    }

    QWindow* window() const { return static_cast<QWindow*>(const_cast<void*>(view->ViewId())); }

    std::unique_ptr<KeyForm> form;
    std::unique_ptr<MoGLNativeView> view;
};

// The start-up sets X's driver up for the application's connection on a
// thread of its own while the user-interface thread builds the windows; the
// first view's context, made meanwhile, waits for it and then draws.
TEST(QtDriverPreload, TheFirstViewDrawsWhileAnotherThreadSetsTheDriverUp) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
    guiApp();
    MoSetGLOnScreen(MoGLQtOnScreen());
    MoGLPlatform::UseBackend(MoGLBackend::Qt);
    std::jthread preload([] { MoGLPlatform::PreloadDriver(); });
    QWidget form;
    form.setGeometry(50, 50, 120, 80);
    form.show();
    pumpFor(100);
    auto view = MoGLPlatform::NewView();
    ASSERT_TRUE(view->CreateContext(MoGLPixelFormat{}, nullptr));
    preload.join();
    ASSERT_TRUE(view->CreateView(&form, 10, 10, 64, 32));
    pumpFor(100);
    ASSERT_TRUE(view->Activate());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    view->Deactivate();
    view.reset();
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
}

// The loaded libraries whose file lies in a folder of GL drivers.
std::vector<std::string> loadedDrivers() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string::npos)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    return drivers;
}

// The X library closes its driver with the application's connection; the
// driver stays, since threads and blocks of the process still point into it
// until the process ends.
TEST(QtDriverPreload, TheDriverOutlivesTheApplicationsConnection) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
    if (QCoreApplication::instance())
        GTEST_SKIP() << "closes an application of its own: runs in a process of its own (ctest)";
    static int argc = 1;
    static char name[] = "test_glplatform_screen";
    static char* argv[] = {name, nullptr};
    MoGLPlatform::PrepareApplication();
    auto app = std::make_unique<QApplication>(argc, argv);
    MoSetGLOnScreen(MoGLQtOnScreen());
    MoGLPlatform::UseBackend(MoGLBackend::Qt);
    MoGLPlatform::PreloadDriver();
    const std::vector<std::string> drivers = loadedDrivers();
    ASSERT_FALSE(drivers.empty()) << "the X library loaded no driver";
    app.reset();
    EXPECT_EQ(loadedDrivers(), drivers);
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
}

TEST_F(QtViewTest, RenderThreadDrawsTheViewOverItsRectangleOfTheForm) {
    // The render thread keeps drawing, as the program's does, while the
    // window system settles and the screen is taken.
    std::atomic<bool> stop{false}, drawn{false};
    std::thread render([&] {
        while (!stop) {
            if (view->Activate()) {
                glClearColor(0, 1, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                view->Swap();
                view->Deactivate();
                drawn = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    });
    pumpFor(300);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    stop = true;
    render.join();
    ASSERT_TRUE(drawn);
    const QPoint origin = form->mapToGlobal(QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixelColor(origin + QPoint(x, y)); };
    EXPECT_EQ(at(70, 40), QColor(0, 255, 0));    // inside the view
    EXPECT_EQ(at(21, 11), QColor(0, 255, 0));
    EXPECT_EQ(at(10, 40), QColor(255, 255, 255)); // the form beside it
    EXPECT_EQ(at(130, 40), QColor(255, 255, 255));

    view->ShowView(false);
    pumpFor(100);
    const QImage hidden = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_EQ(hidden.pixelColor(origin + QPoint(70, 40)), QColor(255, 255, 255));
}

TEST_F(QtViewTest, MouseAndWheelEventsReachTheSinkInViewPixels) {
    Recorder sink;
    view->SetInputSink(&sink);
    QWindow* w = window();
    const QPointF p(12, 34);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QMouseEvent drag(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::MiddleButton,
                     Qt::ControlModifier);
    QWheelEvent wheel(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &dbl);
    QCoreApplication::sendEvent(w, &drag);
    QCoreApplication::sendEvent(w, &wheel);

    ASSERT_EQ(sink.inputs.size(), 4u);
    const MoGLMouseInput& a = sink.inputs[0];
    EXPECT_EQ(a.kind, MoGLMouseInput::Down);
    EXPECT_EQ(a.button, MoGLMouseInput::Right);
    EXPECT_TRUE(a.shift);
    EXPECT_EQ(a.clickCount, 1);
    EXPECT_FLOAT_EQ(a.x, 12);
    EXPECT_FLOAT_EQ(a.y, 34);
    EXPECT_EQ(sink.inputs[1].clickCount, 2);
    EXPECT_EQ(sink.inputs[2].kind, MoGLMouseInput::Move);
    EXPECT_TRUE(sink.inputs[2].middleHeld);
    EXPECT_TRUE(sink.inputs[2].ctrl);
    // Shift turns the vertical wheel sideways.
    EXPECT_EQ(sink.inputs[3].kind, MoGLMouseInput::Wheel);
    EXPECT_EQ(sink.inputs[3].wheelDeltaX, -120);
    EXPECT_EQ(sink.inputs[3].wheelDeltaY, 0);
}

// A click on the view does not take the keyboard from the form (the window
// system asks the window whether it takes the focus), and keys that reach
// the view all the same are the form's: its shortcuts and the canvas's keys.
TEST_F(QtViewTest, TheKeyboardStaysWithTheForm) {
    EXPECT_TRUE(window()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &press);
    QCoreApplication::sendEvent(window(), &release);
    using Key = std::pair<QEvent::Type, int>;
    EXPECT_EQ(form->keys, (std::vector<Key>{{QEvent::KeyPress, Qt::Key_S}, {QEvent::KeyRelease, Qt::Key_Left}}));
}

}  // namespace
