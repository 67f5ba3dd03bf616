// The on-screen back end's driver, loaded ahead through a connection of its
// own to the X server: the driver's libraries stay loaded for every
// connection of the process, so the first context on Qt's connection finds
// them. Kept apart from Qt's headers, which X's macros would break.

#include "platform/gl/MoGLBackends.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

std::shared_ptr<void> MoGLXPreloadDriver() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
    int count = 0;
    if (GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count))
        XFree(configs);
    return std::shared_ptr<void>(display, [](void* d) { XCloseDisplay(static_cast<Display*>(d)); });
}
