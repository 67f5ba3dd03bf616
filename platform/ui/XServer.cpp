// What the layer asks of the X server past Qt (XServer.h), one concern a
// section.

#include "platform/ui/XServer.h"

#include "platform/ui/Platform.h"
#include "platform/xdisplay/MoXDisplay.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

xcb_connection_t* MoXConnection() { return static_cast<xcb_connection_t*>(MoXcbConnection()); }

// --- The input focus ---

// The program's activation follows the X server's input focus. Qt takes a
// window for the focused one as soon as it asks for the focus (it reads its
// own request to the window manager back as an activation), before the
// window manager has acted. When such a window goes at once (the invisible
// modal host of a file panel, hidden 10 ms after it showed), Qt's X layer
// waits 100 ms for a FocusIn and, none coming, takes the program for
// inactive: the window manager had left the focus where it already was, on
// the main window, so no FocusIn comes ever again. The program then never
// hears that its main window is active, and keys go to the form it still
// takes for active. Whenever Qt has no shown window focused, the server is
// asked where the focus is, and a window of ours that has it is activated.

namespace {

// How often and how long to look: past Qt's 100 ms wait for a FocusIn, and
// long enough for a busy window manager to settle the focus.
constexpr int kLookInterval = 150;
constexpr int kLooks = 20;

QWindow* topLevelOf(xcb_window_t id) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && xcb_window_t(w->winId()) == id)
            return w;
    return nullptr;
}

// The shown top-level window of ours that holds the X input focus itself or
// through a child window (a GL view's), if any.
QWindow* focusedOnServer(xcb_connection_t* x) {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    xcb_window_t id = focus ? focus->focus : xcb_window_t(XCB_NONE);
    std::free(focus);
    for (int depth = 0; id != XCB_NONE && id != XCB_INPUT_FOCUS_POINTER_ROOT && depth < 16; ++depth) {
        if (QWindow* w = topLevelOf(id))
            return w->isVisible() ? w : nullptr;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr);
        const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_NONE);
        const bool top = !tree || parent == tree->root;
        std::free(tree);
        if (top)
            break;
        id = parent;
    }
    return nullptr;
}

bool qtHasShownFocus() {
    QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus->isVisible();
}

class FocusWatch {
public:
    FocusWatch() {
        timer_.setInterval(kLookInterval);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { look(); });
    }
    void start() {
        looks_ = 0;
        if (!timer_.isActive())
            timer_.start();
    }

private:
    void look() {
        xcb_connection_t* x = MoXConnection();
        if (!x || qtHasShownFocus() || ++looks_ > kLooks) {
            timer_.stop();
            return;
        }
        // A window blocked by a modal one hands the activation on to it.
        if (QWindow* focused = focusedOnServer(x))
            focused->requestActivate();
    }

    QTimer timer_;
    int looks_ = 0;
};

FocusWatch& watch() {
    static FocusWatch* w = new FocusWatch;  // lives with the event loop, to the end
    return *w;
}

}  // namespace

void MoCheckFocusOnServer() {
    if (MoXConnection() && !qtHasShownFocus())
        watch().start();
}

void MoFollowFocusOnServer() {
    if (!MoXConnection())
        return;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow*) { MoCheckFocusOnServer(); });
}

// --- Held keys ---

// A held key repeats as presses alone, as on the desktops the forms were
// made for. By default the X server sends a release before each repeated
// press, and Qt takes that release for a repeat only when the press behind
// it has already been read, which it seldom has: a form heard the key let go
// and pressed again at every repeat (the canvas's tool pop-up, open while
// Space is held, closed and opened again at the repeat rate, and a click
// meant for it could meet it closed).

void MoAskForKeyRepeatAsPresses() {
    auto* display = static_cast<Display*>(MoXDisplay());
    if (!display)
        return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
}

// --- A broken connection ---

// The end of the program when its X display connection breaks. Left to
// themselves, Xlib (on the render thread, inside the GL driver) and Qt's X11
// back end (on the user-interface thread) call exit(), which destroys static
// objects while the other thread still draws with them and destroys native
// windows after the window system has gone: the program crashed on its way
// out. Here the first thread that finds the connection broken ends the
// process at once; nothing is destroyed and no document is touched.

namespace {

std::atomic<void (*)()> gDisplayLostHandler{nullptr};
std::atomic<bool> gEnding{false};
xcb_connection_t* gConnection = nullptr;
QtMessageHandler gPreviousMessageHandler = nullptr;

[[noreturn]] void endForLostDisplay() {
    if (!gEnding.exchange(true)) {
        if (void (*handler)() = gDisplayLostHandler.load()) handler();
        _exit(1);
    }
    // Another thread is ending the process.
    for (;;) pause();
}

bool connectionBroken() { return gConnection && xcb_connection_has_error(gConnection) != 0; }

int onXlibIOError(Display*) { endForLostDisplay(); }

// Qt reports the broken connection with a warning just before its exit().
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gPreviousMessageHandler) gPreviousMessageHandler(type, context, message);
    if (type != QtDebugMsg && type != QtInfoMsg && connectionBroken()) endForLostDisplay();
}

// Any other exit() after the connection broke.
void onExit() {
    if (connectionBroken()) endForLostDisplay();
}

}  // namespace

void MoSetDisplayLostHandler(void (*handler)()) { gDisplayLostHandler.store(handler); }

void MoWatchDisplayConnection() {
    xcb_connection_t* connection = MoXConnection();
    if (!connection || gConnection) return;
    gConnection = connection;
    XSetIOErrorHandler(onXlibIOError);
    gPreviousMessageHandler = qInstallMessageHandler(onQtMessage);
    std::atexit(onExit);
}
