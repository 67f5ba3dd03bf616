// The end of the program when its X display connection breaks. Left to
// themselves, Xlib (on the render thread, inside the GL driver) and Qt's X11
// back end (on the user-interface thread) call exit(), which destroys static
// objects while the other thread still draws with them and destroys native
// windows after the window system has gone: the program crashed on its way
// out. Here the first thread that finds the connection broken ends the
// process at once; nothing is destroyed and no document is touched.

#include "platform/ui/XServer.h"

#include "platform/ui/Platform.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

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
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || gConnection) return;
    gConnection = x11->connection();
    XSetIOErrorHandler(onXlibIOError);
    gPreviousMessageHandler = qInstallMessageHandler(onQtMessage);
    std::atexit(onExit);
}
