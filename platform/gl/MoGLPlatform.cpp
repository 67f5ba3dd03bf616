/*
 * Sends the platform calls to the installed on-screen back end or to EGL. The choice is made on
 * first need and cached for the process, so the on-screen table has to be installed before
 * anything asks for the back end; after that only UseBackend changes it.
 */
#include "platform/gl/MoGLPlatform.h"

#include "platform/gl/MoGLBackends.h"

#include <GL/glew.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// None means not chosen yet; storing it again makes the next Backend call choose afresh.
std::atomic<MoGLBackend> gBackend{MoGLBackend::None};
std::atomic<MoGLOnScreen*> gOnScreen{nullptr};

MoGLBackend chooseBackend() {
    // Only the exact value "egl" counts; other values are ignored.
    if (const char* forced = std::getenv("MOTILOOM_GL"); forced && std::strcmp(forced, "egl") == 0)
        return MoGLBackend::Egl;
    MoGLOnScreen* onScreen = gOnScreen.load();
    return onScreen && onScreen->available() ? MoGLBackend::Qt : MoGLBackend::Egl;
}

// The on-screen back end when it is the one in use, else null (EGL).
MoGLOnScreen* onScreenInUse() { return MoGLPlatform::Backend() == MoGLBackend::Qt ? gOnScreen.load() : nullptr; }

}  // namespace

MoGLOnScreen* MoSetGLOnScreen(MoGLOnScreen* onScreen) { return gOnScreen.exchange(onScreen); }

MoGLBackend MoGLPlatform::Backend() {
    MoGLBackend backend = gBackend.load();
    if (backend == MoGLBackend::None) {
        backend = chooseBackend();
        gBackend.store(backend);
    }
    return backend;
}

void MoGLPlatform::UseBackend(MoGLBackend backend) { gBackend.store(backend); }

int MoGLPlatform::Initialize() {
    MoGLOnScreen* onScreen = onScreenInUse();
    return onScreen ? onScreen->initialize() : MoGLEglInitialize();
}

void MoGLPlatform::PreloadDriver() {
    if (MoGLOnScreen* onScreen = onScreenInUse()) onScreen->preloadDriver();
    else MoGLEglInitialize();
}

// The final 0 keeps setenv from replacing a value already present.
void MoGLPlatform::PreferQuickShaderBuilds() { setenv("GALLIVM_PERF", "nopt", 0); }

std::unique_ptr<MoGLNativeView> MoGLPlatform::NewView() {
    MoGLOnScreen* onScreen = onScreenInUse();
    return onScreen ? onScreen->newView() : MoGLNewEglView();
}

bool MoGLPlatform::IsContextCurrent() {
    MoGLOnScreen* onScreen = onScreenInUse();
    return onScreen ? onScreen->isContextCurrent() : MoGLEglIsContextCurrent();
}

// The missing GLX display is accepted only while EGL is in use; with the on-screen back end it
// remains a failure.
bool MoGLPlatform::IsGlewInitSuccess(unsigned int glewResult) {
    return glewResult == GLEW_OK ||
           (glewResult == GLEW_ERROR_NO_GLX_DISPLAY && !onScreenInUse());
}
