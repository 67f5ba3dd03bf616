// The on-screen back end's driver, set up ahead for Qt's own connection to
// the X server: the driver's libraries and its screens for that connection
// are made once per process, on whichever thread asks first, and the first
// context on that connection finds them made. Kept apart from Qt's headers,
// which X's macros would break.

#include "platform/gl/MoGLBackends.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <mutex>

void MoGLXPrepareDisplay(void* display) {
    // A second caller waits for the first: the driver's set-up made twice
    // at once would cost both.
    static std::once_flag prepared;
    std::call_once(prepared, [display] {
        auto* x = static_cast<Display*>(display);
        const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
        int count = 0;
        if (GLXFBConfig* configs = glXChooseFBConfig(x, DefaultScreen(x), attributes, &count))
            XFree(configs);
        MoGLKeepDriverLoaded();
    });
}
