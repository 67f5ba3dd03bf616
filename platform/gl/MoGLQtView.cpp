// On-screen back end: a QWindow with an OpenGL surface per view, inside a
// window container that lies over the view's control on its form.

#include "platform/gl/MoGLBackends.h"

#include "platform/xdisplay/MoXDisplay.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <atomic>

namespace {

// The driver set up for the application's X connection; nothing on other
// window systems.
void prepareXDisplay() {
    if (void* display = MoXDisplay())
        MoGLXPrepareDisplay(display);
}

class GLWindow final : public QWindow {
public:
    explicit GLWindow(const QSurfaceFormat& format) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(format);
        // A click on the view leaves the keyboard with its form: the form's
        // shortcuts and the canvas's keys are the form's.
        setFlag(Qt::WindowDoesNotAcceptFocus);
    }

    MoGLInputSink* sink = nullptr;
    // The container over the form; keys that reach the view all the same
    // (a window manager may give it the keyboard) go to its window.
    QPointer<QWidget> container;
    // Set when the window system shows the surface again: X keeps no copy of
    // a covered window, so what lay over it stays on screen until a frame
    // is swapped in.
    std::atomic<bool>* uncovered = nullptr;

protected:
    void exposeEvent(QExposeEvent*) override {
        if (uncovered && isExposed())
            uncovered->store(true);
    }

    void keyPressEvent(QKeyEvent* e) override { toForm(e); }
    void keyReleaseEvent(QKeyEvent* e) override { toForm(e); }

    void mousePressEvent(QMouseEvent* e) override { forward(e, MoGLMouseInput::Down, 1); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { forward(e, MoGLMouseInput::Down, 2); }
    void mouseReleaseEvent(QMouseEvent* e) override { forward(e, MoGLMouseInput::Up, 1); }
    void mouseMoveEvent(QMouseEvent* e) override { forward(e, MoGLMouseInput::Move, 1); }

    void wheelEvent(QWheelEvent* e) override {
        if (!sink)
            return;
        MoGLMouseInput in;
        in.kind = MoGLMouseInput::Wheel;
        setModifiers(in, e->modifiers());
        in.x = static_cast<float>(e->position().x());
        in.y = static_cast<float>(e->position().y());
        in.wheelDeltaX = e->angleDelta().x();
        in.wheelDeltaY = e->angleDelta().y();
        // A vertical wheel with Shift scrolls sideways, as users of other
        // desktops expect; X11 reports it as vertical.
        if (in.shift && in.wheelDeltaX == 0) {
            in.wheelDeltaX = in.wheelDeltaY;
            in.wheelDeltaY = 0;
        }
        sink->glViewInput(in);
    }

private:
    void toForm(QKeyEvent* e) {
        if (QWidget* form = container ? container->window() : nullptr)
            QCoreApplication::sendEvent(form, e);
    }

    static void setModifiers(MoGLMouseInput& in, Qt::KeyboardModifiers m) {
        in.shift = m & Qt::ShiftModifier;
        in.ctrl = m & Qt::ControlModifier;
        in.alt = m & Qt::AltModifier;
        in.meta = m & Qt::MetaModifier;
    }

    void forward(QMouseEvent* e, MoGLMouseInput::Kind kind, int clicks) {
        if (!sink)
            return;
        MoGLMouseInput in;
        in.kind = kind;
        in.clickCount = clicks;
        switch (e->button()) {
        case Qt::RightButton: in.button = MoGLMouseInput::Right; break;
        case Qt::MiddleButton: in.button = MoGLMouseInput::Middle; break;
        default: in.button = MoGLMouseInput::Left; break;
        }
        in.leftHeld = e->buttons() & Qt::LeftButton;
        in.rightHeld = e->buttons() & Qt::RightButton;
        in.middleHeld = e->buttons() & Qt::MiddleButton;
        setModifiers(in, e->modifiers());
        in.x = static_cast<float>(e->position().x());
        in.y = static_cast<float>(e->position().y());
        in.event = e;
        sink->glViewInput(in);
    }
};

class QtView final : public MoGLNativeView {
public:
    ~QtView() override {
        destroyView();
        delete context_;
    }

    bool CreateContext(const MoGLPixelFormat& pixelFormat, MoGLNativeView* share) override {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(pixelFormat.depthBits);
        format.setStencilBufferSize(pixelFormat.stencilBits);
        format.setAlphaBufferSize(8);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        format.setSwapInterval(0);   // the render thread paces itself
        format_ = format;
        delete context_;
        prepareXDisplay();
        context_ = new QOpenGLContext;
        context_->setFormat(format);
        if (auto* shared = dynamic_cast<QtView*>(share))
            context_->setShareContext(shared->context_);
        if (!context_->create()) {
            delete context_;
            context_ = nullptr;
        }
        return context_ != nullptr;
    }

    bool CreateView(QWidget* form, int x, int y, int width, int height) override {
        destroyView();
        if (!form)
            return false;
        window_ = new GLWindow(format_);
        window_->sink = sink_;
        window_->uncovered = &uncovered_;
        container_ = QWidget::createWindowContainer(window_, form);
        window_->container = container_;
        container_->setGeometry(x, y, width, height);
        container_->setFocusPolicy(Qt::NoFocus);
        container_->show();
        // The native window must exist before the first Activate, which may
        // come while the form is still hidden. (Making the container itself
        // native would hide the GL window behind it.) A hidden container
        // passes no size on: made at the view's size, the surface is not
        // first drawn at a default size the driver keeps until a swap.
        window_->resize(width, height);
        window_->create();
        resized_ = true;
        return window_->handle() != nullptr;
    }

    void SetViewRect(int x, int y, int width, int height) override {
        if (!container_)
            return;
        if (container_->size() != QSize(width, height))
            resized_ = true;
        container_->setGeometry(x, y, width, height);
    }

    void ShowView(bool show) override {
        if (container_)
            container_->setVisible(show);
    }

    bool AttachToForm(QWidget* form) override {
        if (!container_ || !form)
            return false;
        const bool visible = container_->isVisibleTo(container_->parentWidget());
        container_->setParent(form);
        container_->setVisible(visible);
        return true;
    }

    bool Activate() override {
        if (!context_ || !window_ || !window_->handle())
            return false;
        return context_->makeCurrent(window_);
    }

    void Deactivate() override {
        if (context_)
            context_->doneCurrent();
    }

    void Swap() override {
        if (!context_ || !window_ || !window_->isExposed())
            return;
        context_->swapBuffers(window_);
        // The driver takes a new size of the surface at a swap: the frame
        // swapped in just now may have been drawn at the old one, cropped
        // and with a band never painted. The next pass draws it again.
        if (resized_.exchange(false))
            uncovered_ = true;
    }

    bool TakeUncovered() override { return uncovered_.exchange(false); }

    bool HasView() const override { return window_ != nullptr; }
    const void* ViewId() const override { return window_.data(); }

    void SetInputSink(MoGLInputSink* sink) override {
        sink_ = sink;
        if (window_)
            window_->sink = sink;
    }

private:
    void destroyView() {
        delete container_.data();   // owns the window
        container_ = nullptr;
        window_ = nullptr;
    }

    QSurfaceFormat format_;
    QOpenGLContext* context_ = nullptr;
    QPointer<GLWindow> window_;
    QPointer<QWidget> container_;
    MoGLInputSink* sink_ = nullptr;
    std::atomic<bool> uncovered_{false};
    // The view's size changed since the last swap (written by the user-
    // interface thread, taken by the render thread).
    std::atomic<bool> resized_{false};
};

}  // namespace

void MoGLPlatform::PrepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
}

MoGLOnScreen* MoGLQtOnScreen() {
    static MoGLOnScreen qt{
        [] {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
            const QString name = QGuiApplication::platformName();
            return name != "offscreen" && name != "minimal" && name != "minimalegl";
        },
        [] { return QGuiApplication::instance() ? 1 : 0; },
        [] { prepareXDisplay(); },
        []() -> std::unique_ptr<MoGLNativeView> { return std::make_unique<QtView>(); },
        [] { return QOpenGLContext::currentContext() != nullptr; },
    };
    return &qt;
}
