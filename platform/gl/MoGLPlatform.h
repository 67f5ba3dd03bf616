#pragma once
// The native side of the program's OpenGL views: one GL context per view and
// the surface it draws into, with two back ends.
//   Qt:  a QWindow with an OpenGL surface inside a window container, laid over
//        a control of a form; one QOpenGLContext per view.
//   EGL: Mesa's surfaceless platform with a pbuffer per view, for tests, CI
//        and exports without a display.
// The Qt one is reached only through the on-screen back end the executable
// installs (MoSetGLOnScreen).
// Every context asks for the compatibility profile: all drawing is
// fixed-function immediate mode.

#include <memory>

class QMouseEvent;
class QWidget;

enum class MoGLBackend { None, Qt, Egl };

// One mouse or wheel event over a GL view, in view pixels (y down).
struct MoGLMouseInput {
    enum Kind { Down, Up, Move, Wheel };
    enum Button { Left, Right, Middle };
    Kind kind = Move;
    Button button = Left;       // the button that went down or up
    bool leftHeld = false;      // buttons held during a move
    bool rightHeld = false;
    bool middleHeld = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    int clickCount = 1;         // 2 for the second press of a double click
    float x = 0;
    float y = 0;
    int wheelDeltaX = 0;        // raw wheel deltas, positive away from the user
    int wheelDeltaY = 0;
    // The window system's event of a button or a move, valid during the call
    // (null when the input was made up).
    QMouseEvent* event = nullptr;
};

class MoGLInputSink {
public:
    virtual ~MoGLInputSink() = default;
    virtual void glViewInput(const MoGLMouseInput& input) = 0;
};

struct MoGLPixelFormat {
    int depthBits = 24;
    int stencilBits = 8;
};

// The context and surface of one view slot. Created, placed and shown on the
// user-interface thread; Activate/Deactivate/Swap run on whichever thread
// renders, under the caller's GL lock.
class MoGLNativeView {
public:
    virtual ~MoGLNativeView() = default;

    // Creates the GL context; share gives the view whose objects this one
    // shares (textures, buffers, programs). False when no context results.
    virtual bool CreateContext(const MoGLPixelFormat& format, MoGLNativeView* share) = 0;
    // Creates (again) the native surface at x, y of the form with the given
    // size; the form is null off screen.
    virtual bool CreateView(QWidget* form, int x, int y, int width, int height) = 0;
    // Places the surface at x, y of its form, width x height pixels.
    virtual void SetViewRect(int x, int y, int width, int height) = 0;
    virtual void ShowView(bool show) = 0;
    // Moves the surface into another form.
    virtual bool AttachToForm(QWidget* form) = 0;

    // Makes the context current on the calling thread with this surface.
    virtual bool Activate() = 0;
    // Clears the calling thread's current context.
    virtual void Deactivate() = 0;
    virtual void Swap() = 0;
    // True once after the window system uncovered the surface (shown, moved
    // back on screen, a window over it gone), and once after the first frame
    // swapped in at a new size of the view: its pixels must be drawn anew.
    virtual bool TakeUncovered() { return false; }

    virtual bool HasView() const = 0;
    // Identity of the native surface, compared by the input forwarding.
    virtual const void* ViewId() const = 0;
    // Where mouse and wheel events over the surface go (may be null).
    virtual void SetInputSink(MoGLInputSink* sink) = 0;
};

// The on-screen back end, Qt's (MoGLQtOnScreen): installed by the
// executables with windows (MoServiceOptions::glOnScreen). Without it every
// view is EGL's, and nothing of the window system is linked: motool's
// commands load no Qt.
struct MoGLOnScreen {
    // Whether a Qt GUI application with a windowing platform runs.
    bool (*available)();
    int (*initialize)();
    void (*preloadDriver)();
    std::unique_ptr<MoGLNativeView> (*newView)();
    bool (*isContextCurrent)();
};

// Qt's on-screen back end.
MoGLOnScreen* MoGLQtOnScreen();
// Installs the on-screen back end (null: none); returns the one before.
MoGLOnScreen* MoSetGLOnScreen(MoGLOnScreen* onScreen);

class MoGLPlatform {
public:
    // Must run before the Qt application object exists: the user-interface
    // thread and the render thread both make contexts current.
    static void PrepareApplication();

    // The back end in use: Qt when the on-screen back end is installed and
    // available, EGL otherwise; $MOTILOOM_GL=egl forces EGL. UseBackend(Qt)
    // without an on-screen back end installed leaves EGL in use.
    static MoGLBackend Backend();
    static void UseBackend(MoGLBackend backend);

    // The platform's OpenGL initialisation: non-zero when views can be made.
    static int Initialize();
    // Loads the GL driver ahead of the first view, on any thread, so that
    // the first view's context finds it loaded (on X: set up for the
    // application's own connection). The first context waits for a preload
    // still under way.
    static void PreloadDriver();
    // Asks the software driver to build its shaders unoptimised, before it
    // is loaded and while no other thread reads the environment: for a run
    // of a few draws, where optimising them costs more time and memory than
    // it saves. The pixels are the same. A setting of the user's stays.
    static void PreferQuickShaderBuilds();

    static std::unique_ptr<MoGLNativeView> NewView();

    // Whether the calling thread has a GL context current: GL objects are
    // only created or deleted then.
    static bool IsContextCurrent();

    // glewInit's result as the program should read it: GLEW built for GLX
    // reports "no GLX display" under EGL, yet has loaded every entry point.
    static bool IsGlewInitSuccess(unsigned int glewResult);
};
