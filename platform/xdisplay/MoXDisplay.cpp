/*
 * Looks up Qt's X11 interface afresh on each call and caches nothing, so a call made before the
 * application object exists does not spoil a later one.
 */
#include "platform/xdisplay/MoXDisplay.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

namespace {

// Qt's X11 side of the application.
QNativeInterface::QX11Application* x11Application() {
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

}  // namespace

void* MoXDisplay() {
    QNativeInterface::QX11Application* x11 = x11Application();
    return x11 ? x11->display() : nullptr;
}

void* MoXcbConnection() {
    QNativeInterface::QX11Application* x11 = x11Application();
    return x11 ? x11->connection() : nullptr;
}
