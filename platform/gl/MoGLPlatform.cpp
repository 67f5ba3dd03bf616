#include "platform/gl/MoGLPlatform.h"

#include "platform/gl/MoGLBackends.h"

#include <GL/glew.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<MoGLBackend> gBackend{MoGLBackend::None};

MoGLBackend chooseBackend() {
    if (const char* forced = std::getenv("MOTILOOM_GL"); forced && std::strcmp(forced, "egl") == 0)
        return MoGLBackend::Egl;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString name = QGuiApplication::platformName();
        if (name != "offscreen" && name != "minimal" && name != "minimalegl")
            return MoGLBackend::Qt;
    }
    return MoGLBackend::Egl;
}

}  // namespace

void MoGLPlatform::PrepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
}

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
    return Backend() == MoGLBackend::Qt ? MoGLQtInitialize() : MoGLEglInitialize();
}

void MoGLPlatform::PreloadDriver() {
    if (Backend() == MoGLBackend::Egl) MoGLEglInitialize();
    else MoGLQtPreloadDriver();
}

std::unique_ptr<MoGLNativeView> MoGLPlatform::NewView() {
    return Backend() == MoGLBackend::Qt ? MoGLNewQtView() : MoGLNewEglView();
}

bool MoGLPlatform::IsContextCurrent() {
    return Backend() == MoGLBackend::Qt ? MoGLQtIsContextCurrent() : MoGLEglIsContextCurrent();
}

bool MoGLPlatform::IsGlewInitSuccess(unsigned int glewResult) {
    return glewResult == GLEW_OK ||
           (glewResult == GLEW_ERROR_NO_GLX_DISPLAY && Backend() == MoGLBackend::Egl);
}
